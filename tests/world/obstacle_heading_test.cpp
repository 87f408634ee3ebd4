// An obstacle's drawing after a move, whatever its heading did in between, is the
// drawing of an obstacle that stands there with that heading and never moved.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless.h"
#include "world/geometry.h"
#include "world/obstacle.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

std::vector<RecordingCanvas::Record> Lines(const RecordingCanvas& c) { return c.Of(Op::Line); }

TEST(ObstacleHeading, DrawingAfterAMoveMatchesAFreshObstacle) {
  struct Case {
    const char* Name;
    double MoveHeading, DrawHeading;
    Single Speed;
  };
  const Case cases[] = {
      {"same heading", 37.25, 37.25, 2},
      {"turned between", 37.25, 211.5, 2},
      {"backwards", 300, 300, -1.5f},
      {"zero, then minus zero", 0.0, -0.0, 3},
      {"minus zero, then zero", -0.0, 0.0, 3},
      {"a large heading", 12345.678, 12345.678, 1},
      {"headings a Single apart", 90.0, std::nextafter(90.0f, 100.0f), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RecordingCanvas moved(1100, 900), fresh(1100, 900);
    for (RecordingCanvas* pic : {&moved, &fresh}) {
      pic->SetScaleWidth(220);
      pic->SetScaleHeight(180);
    }
    // No clock or random source: the obstacle only travels.
    ObstacleClass a, b;
    a.Init(&moved, 50, 60, 4, false, true);
    a.SetMotion(c.MoveHeading, c.Speed);
    a.Move(moved);
    a.SetMotion(c.DrawHeading, c.Speed);
    a.Draw();

    b.Init(&fresh, a.GetX(), a.GetY(), 4, false, true);
    b.SetMotion(c.DrawHeading, c.Speed);
    b.Draw();

    const auto la = Lines(moved), lb = Lines(fresh);
    ASSERT_EQ(la.size(), lb.size());
    for (std::size_t k = 0; k < la.size(); ++k) {
      SCOPED_TRACE(k);
      // Bit for bit: the arrow's ends are where a fresh computation puts them.
      EXPECT_EQ(la[k].X1, lb[k].X1);
      EXPECT_EQ(la[k].Y1, lb[k].Y1);
      EXPECT_EQ(la[k].X2, lb[k].X2);
      EXPECT_EQ(la[k].Y2, lb[k].Y2);
    }
  }
}

// Every point of the arrow is a Single, and the points built from it start from that
// Single, not from the double it was rounded from. The expected values go through
// volatile Singles so that no optimisation can skip a rounding here.
TEST(ObstacleHeading, ArrowPointsAreBuiltFromRoundedSingles) {
  struct Case {
    Single X, Y, Radius;
    double Heading;
    Single Speed;
  };
  const Case cases[] = {{54.3f, 42.7f, 3.75f, 37.3, 2}, {100.1f, 12.9f, 4, 211.7, -1.5f}, {7.7f, 170.3f, 5.5f, 1234.5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Heading);
    RecordingCanvas pic(1100, 900);
    pic.SetScaleWidth(220);
    pic.SetScaleHeight(180);
    ObstacleClass o;
    o.Init(&pic, c.X, c.Y, c.Radius, false, true);
    o.SetMotion(c.Heading, c.Speed);
    o.Draw();

    const double a = DegreesToRadians(ToSingle(c.Heading));
    const double cs = std::cos(a), sn = std::sin(a), h = c.Radius / 2.0, dir = c.Speed > 0 ? 1.0 : -1.0;
    const double a1 = DegreesToRadians(c.Heading - 90.0), a2 = DegreesToRadians(c.Heading + 90.0);
    volatile Single ax = ToSingle(c.X + dir * 3.75 * cs), ay = ToSingle(c.Y + dir * 3.75 * sn);
    volatile Single bx = ToSingle(c.X - dir * h * cs), by = ToSingle(c.Y - dir * h * sn);
    volatile Single p1x = ToSingle(bx + dir * h * std::cos(a1)), p1y = ToSingle(by + dir * h * std::sin(a1));
    volatile Single p2x = ToSingle(bx + dir * h * std::cos(a2)), p2y = ToSingle(by + dir * h * std::sin(a2));
    volatile Single t1x = ToSingle(ax + 0.5625 * cs), t1y = ToSingle(ay + 0.5625 * sn);
    volatile Single t2x = ToSingle(ax - 0.5625 * cs), t2y = ToSingle(ay - 0.5625 * sn);
    const Single expected[5][4] = {{ax, ay, p1x, p1y},
                                   {ax, ay, p2x, p2y},
                                   {p1x, p1y, p2x, p2y},
                                   {ax, ay, bx, by},
                                   {t1x, t1y, t2x, t2y}};
    const auto lines = Lines(pic);
    ASSERT_EQ(lines.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(lines[k].X1, expected[k][0]);
      EXPECT_EQ(lines[k].Y1, expected[k][1]);
      EXPECT_EQ(lines[k].X2, expected[k][2]);
      EXPECT_EQ(lines[k].Y2, expected[k][3]);
    }
  }
}

// The move itself goes along the heading it has at that moment.
TEST(ObstacleHeading, EachMoveUsesTheCurrentHeading) {
  RecordingCanvas pic(1100, 900);
  pic.SetScaleWidth(220);
  pic.SetScaleHeight(180);
  ObstacleClass o;
  o.Init(&pic, 100, 90, 4, false, true);
  o.SetMotion(0, 2);
  o.Move(pic);
  EXPECT_FLOAT_EQ(o.GetX(), 102);
  EXPECT_FLOAT_EQ(o.GetY(), 90);
  o.SetMotion(90, 2);  // 3.14 / 2 radians: nearly straight down
  o.Move(pic);
  EXPECT_NEAR(o.GetX(), 102 + 2 * std::cos(1.57), 1e-5);
  EXPECT_NEAR(o.GetY(), 90 + 2 * std::sin(1.57), 1e-5);
  o.SetMotion(0, 2);
  o.Move(pic);
  EXPECT_NEAR(o.GetX(), 104 + 2 * std::cos(1.57), 1e-5);
}

}  // namespace
}  // namespace fnav
