/*
 * Moves, turns and draws one robot. Angle_ is in degrees and is converted to radians before each
 * sine and cosine; positions are worked out in double and narrowed to Single when stored.
 * MoveObject either steps along the heading or bounces off a wall. The orientation angles are
 * derived from the heading point by Draw, DrawSimple, Orient and ReverseHeadingDirection; the
 * other methods leave them as they were.
 */
#include "world/robot.h"

#include <cmath>

#include "world/geometry.h"

namespace fnav {

namespace {
// Body radius of the drawings, length of the heading line and margin at the walls.
constexpr double BodyRadius = 3.75;

struct Point {
  Single X, Y;
};

Point OnCircle(Single x, Single y, double radius, Single angle) {
  return {ToSingle(x + radius * std::cos(angle)), ToSingle(y + radius * std::sin(angle))};
}
}  // namespace

void RobotClass::Init(Canvas* PicBx, Single x, Single y, Single Ang, Single Spd) {
  PicBx_ = PicBx;
  X_ = x;
  Y_ = y;
  Angle_ = Ang;
  Speed_ = Spd;
}

Single RobotClass::GetDistanceFromObstacle(Single ObsX, Single ObsY) const {
  return GetDistanceBetweenPoints(X_, Y_, ObsX, ObsY);
}

Single RobotClass::GetDistanceFromTarget(Single Tx, Single Ty) const {
  return GetDistanceBetweenPoints(X_, Y_, Tx, Ty);
}

void RobotClass::HeadingPoint(Single& Hx, Single& Hy) const {
  const Point h = OnCircle(X_, Y_, BodyRadius, DegreesToRadians(Angle_));
  Hx = h.X;
  Hy = h.Y;
}

// OrientationAngle_ is a slope in radians, so opposite headings share a value: at 45 degrees rise
// and run are both about -2.65, at 225 both are about 2.65, and each gives pi/4.
void RobotClass::UpdateOrientation(Single Hx, Single Hy) {
  NewOrientationAngle_ = GetAngleBetweenPoints(X_, Y_, Hx, Hy);
  const double rise = static_cast<double>(Y_) - Hy;
  const double run = static_cast<double>(X_) - Hx;
  if (run == 0) {
    // A vertical heading line: the limits of the arctangent, never a NaN.
    OrientationAngle_ = rise > 0 ? ToSingle(PiConst / 2) : rise < 0 ? ToSingle(-PiConst / 2) : 0;
  } else {
    OrientationAngle_ = ToSingle(std::atan(rise / run));
  }
}

// The sum is not wrapped, so 270 becomes 450. The orientation angles are refreshed here, without
// waiting for the next Draw or Orient.
void RobotClass::ReverseHeadingDirection() {
  Angle_ = ToSingle(static_cast<double>(Angle_) + 180.0);
  Single hx, hy;
  HeadingPoint(hx, hy);
  UpdateOrientation(hx, hy);
}

void RobotClass::MoveObject() {
  const Single a = DegreesToRadians(Angle_);
  const Single nx = ToSingle(Speed_ * std::cos(static_cast<double>(a)) + X_);
  const Single ny = ToSingle(Speed_ * std::sin(static_cast<double>(a)) + Y_);
  if (PicBx_ == nullptr) {  // no world yet: nothing to bump into
    X_ = nx;
    Y_ = ny;
    return;
  }
  const double w = PicBx_->ScaleWidth();
  const double h = PicBx_->ScaleHeight();
  // The walls are tested on where the robot is, not where the step would take it.
  bool wall = true;
  // One wall is handled per call, x before y, and the planned step is dropped. At width 300 an X_
  // of 297 is past 296.25 and goes back to 289.5; an X_ of 2 goes to 7.5.
  if (X_ > ToSingle(w - BodyRadius)) {
    X_ = ToSingle(X_ - 2 * BodyRadius);
  } else if (X_ < ToSingle(BodyRadius)) {
    X_ = ToSingle(2 * BodyRadius);
  } else if (Y_ > ToSingle(h - BodyRadius)) {
    Y_ = ToSingle(Y_ - 2 * BodyRadius);
  } else if (Y_ < ToSingle(BodyRadius)) {
    Y_ = ToSingle(2 * BodyRadius);
  } else {
    wall = false;
    X_ = nx;
    Y_ = ny;
  }
  // A random number is drawn only at a wall, so the wall hits decide how far the sequence
  // advances. An Rnd of 0.5 gives 5 and turns by -45; 0.4 gives 4 and turns by +45.
  if (wall && ctx_.Random != nullptr) {
    const Single r = ToSingle(ctx_.Random->Rnd() * 10.0);
    Angle_ = ToSingle(static_cast<double>(Angle_) + (r >= 5 ? -45.0 : 45.0));
  }
}

// Turns the position about (XOffset, YOffset) and leaves Angle_ alone: (20, 0) turned by 90 about
// (10, 0) lands on (10, 10).
void RobotClass::Rotate(Single Angle, Single XOffset, Single YOffset) {
  const double r = DegreesToRadians(Angle);
  const double c = std::cos(r), s = std::sin(r);
  // Copied first, because the new Y_ needs the X_ from before the turn.
  const double x0 = X_, y0 = Y_;
  X_ = ToSingle((1 - c) * XOffset + YOffset * s + (x0 * c - y0 * s));
  Y_ = ToSingle((1 - c) * YOffset - XOffset * s + (y0 * c + x0 * s));
}

void RobotClass::Fire() {
  if (PicBx_ == nullptr) return;
  Canvas& pic = *PicBx_;
  const Single a = DegreesToRadians(Angle_);
  const double c = std::cos(static_cast<double>(a)), s = std::sin(static_cast<double>(a));
  Point p = OnCircle(X_, Y_, BodyRadius, a);
  pic.SetDrawWidth(1);
  // The 30 rings start at the heading point, 15 apart; each is redrawn in black before the next
  // one appears.
  for (int ring = 0; ring < 30; ++ring) {
    pic.SetForeColor(Red);
    pic.Circle(p.X, p.Y, 10);
    const Point next{ToSingle(p.X + 15 * c), ToSingle(p.Y + 15 * s)};
    // A short frame, shown without handling events.
    if (ctx_.Loop != nullptr) ctx_.Loop->Pause(10);
    pic.SetForeColor(Black);
    pic.Circle(p.X, p.Y, 10);
    p = next;
  }
}

void RobotClass::Draw() {
  Single hx, hy;
  HeadingPoint(hx, hy);
  if (PicBx_ != nullptr) {
    PicBx_->SetForeColor(Black);
    PicBx_->SetDrawWidth(1);
    PicBx_->Line(X_, Y_, hx, hy);
  }
  // Runs before the null check, so the angles come out the same with or without a canvas.
  UpdateOrientation(hx, hy);
  if (PicBx_ == nullptr) return;
  Canvas& pic = *PicBx_;
  pic.SetDrawWidth(3);
  pic.SetForeColor(Black);
  const double angle = Angle_;
  Point corner[4];
  // Listed in order round the body, -135 being 225, so joining each corner to the next and the
  // last to the first gives sides that do not cross.
  const double offsets[4] = {-35, 35, 135, -135};
  for (int k = 0; k < 4; ++k) corner[k] = OnCircle(X_, Y_, BodyRadius, DegreesToRadians(angle + offsets[k]));
  for (int k = 0; k < 4; ++k) {
    const Point& from = corner[k];
    const Point& to = corner[(k + 1) % 4];
    pic.Line(from.X, from.Y, to.X, to.Y);
  }
}

void RobotClass::Orient() {
  Single hx, hy;
  HeadingPoint(hx, hy);
  UpdateOrientation(hx, hy);
}

void RobotClass::DrawSimple(Color LineColor) {
  Single hx, hy;
  HeadingPoint(hx, hy);
  if (PicBx_ != nullptr) {
    PicBx_->SetForeColor(LineColor);
    PicBx_->SetDrawWidth(2);
    PicBx_->Line(X_, Y_, hx, hy);
  }
  UpdateOrientation(hx, hy);
  if (PicBx_ == nullptr) return;
  Canvas& pic = *PicBx_;
  pic.SetFillStyle(FillStyle::Solid);
  pic.SetFillColor(Green);
  pic.SetForeColor(Black);
  pic.SetDrawWidth(1);
  pic.Circle(X_, Y_, 1.16f);
  pic.SetDrawWidth(2);
  pic.PSet(hx, hy, Red);
  pic.SetDrawWidth(1);
}

}  // namespace fnav
