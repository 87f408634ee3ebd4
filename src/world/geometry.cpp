/*
 * Works out directions, distances and shortest turns in double and rounds the results to Single.
 */
#include "world/geometry.h"

#include <cmath>

namespace fnav {

Single GetAngleBetweenPoints(Single X1, Single Y1, Single X2, Single Y2) {
  const Single dx = ToSingle(static_cast<double>(X2) - X1);
  const Single dy = ToSingle(static_cast<double>(Y1) - Y2);  // upward
  if (dx == 0) {
    // Straight above or below has no quotient; the limits of the general rule stand in.
    if (dy > 0) return ToSingle(PiConst / 2);
    if (dy < 0) return ToSingle(3 * PiConst / 2);
    return 0;
  }
  // The arctangent covers only the right half plane, so the signs of dx and dy choose the
  // quadrant. With dx = -1 and dy = 1, t is about -0.785 and the result about 2.356.
  const double t = ToSingle(std::atan(static_cast<double>(dy) / dx));
  if (dx < 0 && dy > 0) return ToSingle(PiConst - std::fabs(t));
  if (dx < 0 && dy < 0) return ToSingle(std::fabs(t) + PiConst);
  if (dx < 0) return ToSingle(PiConst);
  if (dy < 0) return ToSingle(TwoPiConst - std::fabs(t));
  return ToSingle(t);
}

Single GetDistanceBetweenPoints(Single X1, Single Y1, Single X2, Single Y2) {
  const double dx = static_cast<double>(X1) - X2;
  const double dy = static_cast<double>(Y1) - Y2;
  return ToSingle(std::sqrt(dx * dx + dy * dy));
}

Turn ShortestTurn(double d) {
  const double a = std::fabs(d);
  const double b = 360.0 - a;
  // For d = 270, a is 270 and b is 90, so the turn is 90 on side 0; d = 10 gives 10 on side 1.
  const bool direct = a <= b;
  const int side = ((d > 0 && direct) || (d <= 0 && !direct)) ? 1 : 0;
  return Turn{ToSingle(direct ? a : b), side};
}

}  // namespace fnav
