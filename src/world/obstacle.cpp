/*
 * Sets up, moves and draws a round obstacle. Init gives it a random speed and heading, Move
 * changes the heading, reverses the speed at the edges and advances the centre, and Draw shows the
 * circle with an arrow along the direction of travel. The clock and the random source come from
 * the context, which must be set before Init for the random start to take effect.
 */
#include "world/obstacle.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "world/geometry.h"

namespace fnav {

void ObstacleClass::Init(Canvas* PicBx, Single xval, Single yval, Single Rval, bool ObsFillFlag, bool DynamicFlg) {
  DynamicFlg_ = DynamicFlg;
  PicBx_ = PicBx;
  X_ = xval;
  Y_ = yval;
  Radius_ = Rval;
  const double now = ctx_.Clock != nullptr ? ctx_.Clock->Timer() : 0.0;
  NextTurnTime_ = ToSingle(now + 5.0);
  // Speed is drawn before heading; swapping them would give a different obstacle from the same
  // random sequence. Draws of 0.5 and 0.5 give speed 3.75 and heading 90. Without a source both
  // are 0.
  const double r1 = ctx_.Random != nullptr ? ctx_.Random->Rnd() : 0.0;
  Speed_ = ToSingle(r1 * 7.5);
  const double r2 = ctx_.Random != nullptr ? ctx_.Random->Rnd() : 0.0;
  HeadingAngle_ = r2 * 180.0;
  ObsFillFlag_ = ObsFillFlag;
}

Single ObstacleClass::GetAngle(Single FromX, Single FromY) const {
  return GetAngleBetweenPoints(FromX, FromY, X_, Y_);
}

// The key is compared bit for bit, so that -0 and NaN are taken afresh.
void ObstacleClass::HeadingCosSin(double radians, double& c, double& s) {
  if (std::bit_cast<std::uint64_t>(radians) != std::bit_cast<std::uint64_t>(TrigRadians_)) {
    TrigRadians_ = radians;
    TrigCos_ = std::cos(radians);
    TrigSin_ = std::sin(radians);
  }
  c = TrigCos_;
  s = TrigSin_;
}

void ObstacleClass::Move(const Canvas& Pic) {
  if (!DynamicFlg_) return;
  // Wandering needs a clock and a random source; without them the obstacle only travels.
  if (ctx_.Clock != nullptr && ctx_.Random != nullptr) {
    RandomSource& rnd = *ctx_.Random;
    const Single now = ctx_.Clock->Timer();
    if (now < NextTurnTime_) {
      HeadingAngle_ += rnd.Rnd() * 7.0;
      rnd.Randomize(now);
      // Separate locals fix the order of the draws. The first picks the direction and the second
      // the size: 0.8 and 0.4 add 6 degrees, while exactly 0.5 subtracts.
      const Single r2 = rnd.Rnd();
      const double r3 = rnd.Rnd();
      HeadingAngle_ = r2 > 0.5f ? HeadingAngle_ + r3 * 15.0 : HeadingAngle_ - r3 * 15.0;
      NextTurnTime_ = ToSingle(now + rnd.Rnd() * 15.0);
    }
  }
  // The centre itself must reach an edge; touching counts.
  if (X_ <= Pic.ScaleLeft() || X_ >= Pic.ScaleWidth() || Y_ <= Pic.ScaleTop() || Y_ >= Pic.ScaleHeight()) {
    // The heading stays as it is; the obstacle backs away along the same line.
    Speed_ = -Speed_;
  }
  double c, s;
  HeadingCosSin(DegreesToRadians(ToSingle(HeadingAngle_)), c, s);
  X_ = ToSingle(X_ + Speed_ * c);
  // The sine is added to Y directly, so heading 90 increases Y, whereas GetAngle counts its angles
  // with y upward.
  Y_ = ToSingle(Y_ + Speed_ * s);
}

void ObstacleClass::Draw() {
  if (PicBx_ == nullptr) return;
  Canvas& pic = *PicBx_;
  pic.SetForeColor(Blue);
  if (ObsFillFlag_) {
    pic.SetFillStyle(FillStyle::Solid);
    pic.SetFillColor(Orange);
    pic.SetForeColor(Yellow);
    pic.Circle(X_, Y_, Radius_);
  }
  // The outline is yellow over a filled obstacle and blue otherwise, from the colour set last
  // above.
  pic.SetFillStyle(FillStyle::Transparent);
  pic.SetDrawWidth(1);
  pic.Circle(X_, Y_, Radius_);

  double c, s;
  HeadingCosSin(DegreesToRadians(ToSingle(HeadingAngle_)), c, s);
  const double h = Radius_ / 2.0;
  const double a1 = DegreesToRadians(HeadingAngle_ - 90.0);
  const double a2 = DegreesToRadians(HeadingAngle_ + 90.0);
  // The arrow points the way the obstacle travels, so a negative speed turns it round.
  const double dir = Speed_ > 0 ? 1.0 : -1.0;
  // The tip lies 3.75 from the centre whatever the radius, while the base scales with it. Radius
  // 10 at the origin, heading 0 and positive speed give the tip (3.75, 0) and base corners near
  // (-5, -5) and (-5, 5). Zero speed is drawn like a negative one.
  const Single ax = ToSingle(X_ + dir * 3.75 * c), ay = ToSingle(Y_ + dir * 3.75 * s);
  const Single bx = ToSingle(X_ - dir * h * c), by = ToSingle(Y_ - dir * h * s);
  const Single p1x = ToSingle(bx + dir * h * std::cos(a1)), p1y = ToSingle(by + dir * h * std::sin(a1));
  const Single p2x = ToSingle(bx + dir * h * std::cos(a2)), p2y = ToSingle(by + dir * h * std::sin(a2));

  pic.SetForeColor(Red);
  pic.SetDrawWidth(4);
  pic.Line(ax, ay, p1x, p1y);
  pic.Line(ax, ay, p2x, p2y);
  pic.Line(p1x, p1y, p2x, p2y);
  pic.SetDrawWidth(1);
  pic.SetForeColor(LightGrey);
  pic.Line(ax, ay, bx, by);
  pic.SetForeColor(Blue);
  pic.SetDrawWidth(2);
  // A short stroke through the tip, 0.5625 to either side along the heading.
  pic.Line(ToSingle(ax + 0.5625 * c), ToSingle(ay + 0.5625 * s), ToSingle(ax - 0.5625 * c),
           ToSingle(ay - 0.5625 * s));
}

}  // namespace fnav
