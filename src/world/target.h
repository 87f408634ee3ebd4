/*
 * Holds the centre and radius of a round target, draws it in red with an X, and gives the angle to
 * it from a point.
 */
#pragma once
#include "numeric/numeric.h"
#include "platform/canvas.h"

namespace fnav {

class TargetClass {
 public:
  void Init(Canvas* PicBx, Single xval, Single yval, Single Rval);
  Single GetX() const { return X_; }
  Single GetY() const { return Y_; }
  Single Radius() const { return Radius_; }
  void Draw(bool FillColorFlag);
  Single GetAngle(Single FromX, Single FromY) const;

 private:
  Single X_ = 0, Y_ = 0, Radius_ = 0;
  Canvas* PicBx_ = nullptr;
};

}  // namespace fnav
