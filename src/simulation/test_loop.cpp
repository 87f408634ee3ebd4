// The test grid and the pass that evaluates the navigator once at every grid position.
#include <array>
#include <cmath>

#include "simulation/pass_depth_guard.h"
#include "simulation/bearings.h"
#include "simulation/simulation.h"
#include "world/geometry.h"

namespace fnav {

void Simulation::MarkTestPositions() {
  Canvas& world = PicWorld();
  const Single MarginX = ToSingle(world.ScaleWidth() / 8.0);
  const Single MarginY = ToSingle(world.ScaleHeight() / 8.0);

  world.Cls();
  int Slot = 0;
  world.SetDrawWidth(3);
  world.Cls();

  const Single XEnd = ToSingle(double(world.ScaleLeft()) + world.ScaleWidth() - MarginX);
  const Single XStep = ToSingle((double(world.ScaleWidth()) - 2.0 * MarginX) / 20.0 * 0.75);
  // The standard world gives 567 points. A degenerate scale (zero step) would repeat
  // one point forever, so the grid also ends when the slots run out.
  for (Single X = MarginX; X <= XEnd && Slot < NumTestSlots; X = ToSingle(double(X) + XStep)) {
    const Single YEnd = ToSingle(double(world.ScaleTop()) + world.ScaleHeight() - MarginY);
    const Single YStep = ToSingle(std::fabs(double(world.ScaleHeight()) - 2.0 * MarginY) / 20.0);
    for (Single Y = MarginY; Y <= YEnd && Slot < NumTestSlots; Y = ToSingle(double(Y) + YStep)) {
      // Every dot three pixels wide: the robot drawn after it leaves the width at 1,
      // and a one-pixel dot is near invisible, yet Calibrate needs a click on it.
      world.SetDrawWidth(3);
      world.PSet(X, Y, Blue);
      TestPositions[Slot] = TestPosition{X, Y, 0};
      // Drawn at the robot's own place, not at the grid point: one grey robot over the grid.
      Robot.DrawSimple(LightGrey);
      ++Slot;
    }
  }
}

void Simulation::DrawTestScene() {
  Canvas& world = PicWorld();
  Target.Draw(false);
  TestObstacle.Draw();
  world.SetForeColor(Yellow);
  world.SetDrawWidth(4);
  world.Circle(TestObstacle.GetX(), TestObstacle.GetY(), 4);
}

void Simulation::EvaluateTestPosition(int slot, double stopDistance, Single& FuzzyOut_TargetFollowing,
                                      Single& FuzzyOut_ObstacleAvoidance, Single& FSpeed) {
  FireFlag = false;
  RotateFlag = false;
  Robot.SetFireFlag(FireFlag);

  Robot.SetX(TestPositions[slot].X);
  Robot.SetY(TestPositions[slot].Y);
  Robot.SetAngle(TestPositions[slot].Angle);

  DrawTestScene();

  // The heading is that of the line drawn last: the previous position's new heading.
  const TargetBearing seen = MeasureTarget(Robot, Target);
  const Single TgtDistance = seen.TgtDistance;
  const Turn target = seen.TargetTurn;
  const Single TgtTheta = target.Magnitude;

  if (PauseFlag) return;  // the caller still yields for this position

  const ObstacleBearing near = MeasureObstacle(Robot, TestObstacle, seen.RobotHeading);
  const Single Distance = near.Distance;
  const double ObstacleDirection = near.ObstacleDirection;
  const Turn obstacle = near.ObstacleTurn;
  const Single Theta = obstacle.Magnitude;

  if (Distance > ToSingle(9.25) && ObstacleDirection > 0.4 && TargetFollowingFlag) {
    const std::array<Single, 2> Inputs{TgtTheta, TgtDistance};
    FuzzyOut_TargetFollowing = FuzzySystems[1].Fuzzy_System(Inputs);
    if (target.Side == 0) FuzzyOut_TargetFollowing = -FuzzyOut_TargetFollowing;
    RobotAngle = ToSingle(double(RobotAngle) + FuzzyOut_TargetFollowing);
    if (FuzzySpeedFlag) {
      FSpeed = FuzzySystems[2].Fuzzy_System(Inputs);
      Robot.SetSpeed(FSpeed);
    }
  }

  if (Distance < Single(MaxDistFrmObstacles) && Distance < TgtDistance && ObstacleAvoidanceFlag) {
    const std::array<Single, 2> Inputs{Theta, Distance};
    FuzzyOut_ObstacleAvoidance = FuzzySystems[0].Fuzzy_System(Inputs);
    if (obstacle.Side == 1) FuzzyOut_ObstacleAvoidance = -FuzzyOut_ObstacleAvoidance;
    RobotAngle = ToSingle(double(RobotAngle) + FuzzyOut_ObstacleAvoidance);
    if (FuzzySpeedFlag) {
      FSpeed = FuzzySystems[3].Fuzzy_System(Inputs);
      Robot.SetSpeed(FSpeed);
    }
  }

  Robot.SetAngle(RobotAngle);
  TestPositions[slot].Angle = RobotAngle;
  Robot.DrawSimple(Black);

  if (DataMonitorFlag)
    UpdateDataCenter(Theta, Distance, TgtTheta, TgtDistance, FuzzyOut_ObstacleAvoidance, FuzzyOut_TargetFollowing,
                     FSpeed);
  if (LessThanConst(TgtDistance, stopDistance)) StopTimerFlag = true;
}

void Simulation::TestLoop() {
  PassDepthGuard running(*this);
  FuzzySpeedFlag = false;
  TargetFollowingFlag = true;
  ObstacleAvoidanceFlag = true;
  DataMonitorFlag = false;

  Single FuzzyOut_TargetFollowing = 0, FuzzyOut_ObstacleAvoidance = 0, FSpeed = 0;
  for (int i = 0; i < NumTestSlots; ++i) {
    EvaluateTestPosition(i, 7.29, FuzzyOut_TargetFollowing, FuzzyOut_ObstacleAvoidance, FSpeed);
    // Keys, ticks and clicks run here; a click starts a nested pass that finishes first.
    if (Yield()) return;
  }
}

}  // namespace fnav
