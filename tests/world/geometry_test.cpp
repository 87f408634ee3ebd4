/*
 * Checks the angle, distance and turn arithmetic against tables of inputs and expected Singles.
 * Each table row runs under a SCOPED_TRACE, so a failure names its row and the loop goes on to the
 * next. Some comparisons allow a few units of rounding, while others are exact and fix the
 * rounding steps themselves as well as the value.
 */
#include "world/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fnav {
namespace {

TEST(GetAngleBetweenPoints, DirectionsFromAPoint) {
  struct Case {
    Single X2, Y2;
    Single Expected;
  };
  // From (10, 10); y grows down the screen, directions are counted with y upward.
  const Case cases[] = {
      {20, 10, 0},                                 // east
      {20, 0, 0.7853982f},                         // north-east
      {0, 0, 2.3561945f},                          // north-west
      {0, 20, 3.9269907f},                         // south-west
      {20, 20, 5.497787f},                         // south-east
      {0, 10, 3.1415927f},                         // west
      {10, 0, ToSingle(3.1415926535 / 2)},         // straight above
      {10, 20, ToSingle(3 * 3.1415926535 / 2)},    // straight below
      {10, 10, 0},                                 // the same point
      {30, 0, ToSingle(std::atan(0.5))},           // shallow, first quadrant
      {9, 20, ToSingle(std::atan(10.0) + 3.1415926535)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "to (" << c.X2 << ", " << c.Y2 << ")");
    const Single a = GetAngleBetweenPoints(10, 10, c.X2, c.Y2);
    EXPECT_TRUE(std::isfinite(a));
    EXPECT_FLOAT_EQ(a, c.Expected);
    EXPECT_GE(a, 0);
    // The slack leaves room for a direction just short of a full turn that rounds up in a Single.
    EXPECT_LT(a, ToSingle(6.283185307) + 1e-6f);
  }
}

TEST(GetAngleBetweenPoints, SameXBetweenFarApartPointsIsStillVertical) {
  // Coordinates whose difference rounds away in a Single still give a direction.
  EXPECT_FLOAT_EQ(GetAngleBetweenPoints(1e8f, 5, 1e8f + 1, 0), ToSingle(3.1415926535 / 2));
}

TEST(GetDistanceBetweenPoints, EuclideanDistance) {
  struct Case {
    Single X1, Y1, X2, Y2, Expected;
  };
  const Case cases[] = {{0, 0, 3, 4, 5}, {3, 4, 0, 0, 5}, {-1, -1, 2, 3, 5}, {7, 7, 7, 7, 0}, {0, 0, 220, 180, 284.25340f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_FLOAT_EQ(GetDistanceBetweenPoints(c.X1, c.Y1, c.X2, c.Y2), c.Expected);
  }
}

// In these rows the side is 1 for a D above 0 up to 180 and for a D below -180, otherwise 0. Past
// a half turn the way round changes: 300 becomes 360 - 300 = 60 on side 0.
TEST(ShortestTurn, MagnitudeAndSide) {
  struct Case {
    double D;
    Single Magnitude;
    int Side;
  };
  const Case cases[] = {{30, 30, 1},   {-30, 30, 0},  {300, 60, 0}, {-300, 60, 1}, {180, 180, 1},
                        {-180, 180, 0}, {0, 0, 0},    {359, 1, 0},  {-359, 1, 1},  {181, 179, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.D);
    const Turn t = ShortestTurn(c.D);
    EXPECT_FLOAT_EQ(t.Magnitude, c.Magnitude);
    EXPECT_EQ(t.Side, c.Side);
  }
  // Exact equality: the magnitude has to be the double rounded once to a Single.
  EXPECT_EQ(ShortestTurn(12.3456789).Magnitude, ToSingle(12.3456789));
}

// With 3.14 in place of pi, 90 degrees gives 1.57 and not 1.5708, so a more precise constant would
// fail these exact comparisons.
TEST(DegreesToRadians, UsesTheFactorThreePointOneFour) {
  EXPECT_EQ(DegreesToRadians(90), ToSingle(1.57));
  EXPECT_EQ(DegreesToRadians(180), ToSingle(3.14));
  EXPECT_EQ(DegreesToRadians(-35), ToSingle(-35 * 3.14 / 180));
}

}  // namespace
}  // namespace fnav
