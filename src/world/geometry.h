#pragma once
// Directions and distances between points, and the shortest turn between a heading
// and a direction.
#include "numeric/numeric.h"

namespace fnav {

constexpr double PiConst = 3.1415926535;     // the constant the callers convert with
constexpr double TwoPiConst = 6.283185307;

// Heading degrees to radians with the factor 3.14 / 180, rounded to Single. Inline: a
// step makes dozens of these, and the call cost more than the arithmetic.
inline Single DegreesToRadians(double A) { return ToSingle(A * 3.14 / 180.0); }

// Direction from point 1 to point 2, radians counter-clockwise from east with y taken
// upward, 0 up to 6.283185307. Points with the same x: pi/2 when point 2 is above,
// 3*pi/2 below, and 0 when the points coincide.
Single GetAngleBetweenPoints(Single X1, Single Y1, Single X2, Single Y2);
Single GetDistanceBetweenPoints(Single X1, Single Y1, Single X2, Single Y2);

// The turn from a heading to a direction, both in degrees: d = heading - direction.
struct Turn {
  Single Magnitude;  // 0 to 180
  int Side;          // 1 "RIGHT SIDE", 0 "LEFT SIDE"
};
Turn ShortestTurn(double d);

}  // namespace fnav
