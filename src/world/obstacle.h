#pragma once
#include "numeric/numeric.h"
#include "platform/canvas.h"
#include "world/world_context.h"

namespace fnav {

class ObstacleClass {
 public:
  ObstacleClass() = default;
  explicit ObstacleClass(const WorldContext& ctx) : ctx_(ctx) {}
  void SetContext(const WorldContext& ctx) { ctx_ = ctx; }

  void SetPerpendicularSlope(double S) { PerpendicularSlope_ = S; }
  double GetPerpendicularSlope() const { return PerpendicularSlope_; }
  void Init(Canvas* PicBx, Single xval, Single yval, Single Rval, bool ObsFillFlag, bool DynamicFlg);
  void SetX(Single xx) { X_ = xx; }
  void SetY(Single yy) { Y_ = yy; }
  Single GetX() const { return X_; }
  Single GetY() const { return Y_; }
  void Draw();
  // Direction from the given point to the centre, radians.
  Single GetAngle(Single FromX, Single FromY) const;
  bool Dynamic() const { return DynamicFlg_; }
  void Move(const Canvas& Pic);

  // Read access for the tests, the benchmarks and the checks after a storm.
  Single Radius() const { return Radius_; }
  double HeadingAngle() const { return HeadingAngle_; }
  Single Speed() const { return Speed_; }
  Single NextTurnTime() const { return NextTurnTime_; }
  bool ObsFillFlag() const { return ObsFillFlag_; }
  // For tests that need an obstacle in a given state.
  void SetMotion(double heading, Single speed) { HeadingAngle_ = heading; Speed_ = speed; }

 private:
  WorldContext ctx_;
  Single X_ = 0, Y_ = 0, Radius_ = 0;
  double HeadingAngle_ = 0;
  Single Speed_ = 0;
  Single NextTurnTime_ = 0;
  bool ObsFillFlag_ = false, DynamicFlg_ = false;
  double PerpendicularSlope_ = 0;
  Canvas* PicBx_ = nullptr;
  // Cosine and sine of the last heading direction taken: a move and the drawing after
  // it need the same pair.
  double TrigRadians_ = 0, TrigCos_ = 1, TrigSin_ = 0;
  void HeadingCosSin(double radians, double& c, double& s);
};

}  // namespace fnav
