/*
 * Keeps the position, heading and speed of one robot, along with the canvas and platform services
 * it works with. MoveObject and Rotate change the position, while the orientation angles are
 * brought up to date only by Draw, DrawSimple, Orient or ReverseHeadingDirection.
 */
#pragma once
#include "numeric/numeric.h"
#include "platform/canvas.h"
#include "world/world_context.h"

namespace fnav {

class RobotClass {
 public:
  RobotClass() = default;
  explicit RobotClass(const WorldContext& ctx) : ctx_(ctx) {}
  void SetContext(const WorldContext& ctx) { ctx_ = ctx; }

  // Leaves the context, both flags and the orientation angles as they were.
  void Init(Canvas* PicBx, Single x, Single y, Single Ang = 0, Single Spd = 0);
  void SetX(Single x) { X_ = x; }
  void SetY(Single y) { Y_ = y; }
  Single GetX() const { return X_; }
  Single GetY() const { return Y_; }
  Single GetAngle() const { return Angle_; }
  Single GetOrientationAngle() const { return OrientationAngle_; }
  Single GetNewOrientationAngle() const { return NewOrientationAngle_; }
  Single GetDistanceFromObstacle(Single ObsX, Single ObsY) const;
  Single GetDistanceFromTarget(Single Tx, Single Ty) const;
  Single GetSpeed() const { return Speed_; }
  void SetFireFlag(bool Flag) { FireFlag_ = Flag; }
  void SetRotateFlag(bool Flag) { RotateFlag_ = Flag; }
  bool GetFireFlag() const { return FireFlag_; }
  bool GetRotateFlag() const { return RotateFlag_; }
  void SetAngle(Single A) { Angle_ = A; }
  void SetSpeed(Single S) { Speed_ = S; }
  // With the sign changed, MoveObject steps backwards along the same Angle_.
  void ReverseSpeed() { Speed_ = -Speed_; }
  void ReverseHeadingDirection();
  void MoveObject();
  void Rotate(Single Angle, Single XOffset, Single YOffset);
  void Fire();
  void Draw();
  // What Draw does besides drawing: the heading it leaves for the next step.
  void Orient();
  void DrawSimple(Color LineColor);
  Canvas* PicBx() const { return PicBx_; }

 private:
  void HeadingPoint(Single& Hx, Single& Hy) const;
  void UpdateOrientation(Single Hx, Single Hy);

  WorldContext ctx_;
  Single X_ = 0, Y_ = 0, Angle_ = 0, Speed_ = 0;
  // Out of date after SetAngle or a turn at a wall, until the next Orient or drawing.
  Single OrientationAngle_ = 0, NewOrientationAngle_ = 0;
  bool FireFlag_ = false, RotateFlag_ = false;
  // Borrowed, not owned; null switches off both the drawing and the walls.
  Canvas* PicBx_ = nullptr;
};

}  // namespace fnav
