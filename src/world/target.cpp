#include "world/target.h"

#include "world/geometry.h"

namespace fnav {

void TargetClass::Init(Canvas* PicBx, Single xval, Single yval, Single Rval) {
  PicBx_ = PicBx;
  X_ = xval;
  Y_ = yval;
  Radius_ = Rval;
}

Single TargetClass::GetAngle(Single FromX, Single FromY) const {
  return GetAngleBetweenPoints(FromX, FromY, X_, Y_);
}

void TargetClass::Draw(bool /*FillColorFlag*/) {
  if (PicBx_ == nullptr) return;
  Canvas& pic = *PicBx_;
  pic.SetDrawWidth(2);
  pic.SetFillStyle(FillStyle::Solid);
  pic.SetFillColor(Red);
  pic.SetForeColor(Black);
  pic.Circle(X_, Y_, Radius_);
  // Measured in the font left by the previous drawing, before the letter's own size is set.
  pic.CurrentX = ToSingle(X_ - pic.TextWidth("X") / 2.0);
  pic.CurrentY = ToSingle(Y_ - pic.TextHeight("X") / 2.0);
  pic.SetForeColor(Black);
  pic.SetFontSize(14);
  pic.Print("X");
}

}  // namespace fnav
