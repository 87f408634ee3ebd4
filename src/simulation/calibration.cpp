// Detailed evaluation of one chosen test position, and three passes over the grid.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "simulation/pass_depth_guard.h"
#include "simulation/bearings.h"
#include "simulation/simulation.h"
#include "world/geometry.h"

namespace fnav {

namespace {
void SetLabel(LabelState& label, Color back, Color fore, std::string caption) {
  label.BackColor = back;
  label.ForeColor = fore;
  label.Caption = std::move(caption);
}
}  // namespace

// Evaluates the chosen slot and turns the robot there without driving it. Both engines add their
// turns to RobotAngle, unlike the run step, where avoidance replaces the turn towards the target.
// The result is written back to the slot, so the index must name an existing one.
void Simulation::CalibrateRobot(Integer& RobotIndex) {
  // The mouse passes only slots it found; anything else would read past the grid.
  if (RobotIndex < 0 || RobotIndex >= NumTestSlots) return;
  PassDepthGuard running(*this);
  Canvas& world = PicWorld();
  const int slot = RobotIndex;

  FuzzySpeedFlag = false;
  TargetFollowingFlag = true;
  ObstacleAvoidanceFlag = true;
  DataMonitorFlag = true;

  FireFlag = false;
  RotateFlag = false;
  Robot.SetFireFlag(FireFlag);

  const TestPosition P = TestPositions[slot];
  Robot.SetX(P.X);
  Robot.SetY(P.Y);
  Robot.SetAngle(P.Angle);
  // This has to come before MeasureTarget, which takes the robot's heading from that orientation.
  Robot.Draw();  // also takes the orientation from P.Angle

  // Reaches beyond the world on every side: with a solid fill it paints the whole view.
  world.Box(ToSingle(double(P.X) - 200), ToSingle(double(P.Y) - 200), ToSingle(double(P.X) + 200),
            ToSingle(double(P.Y) + 200), Red);

  DrawTestScene();

  const TargetBearing seen = MeasureTarget(Robot, Target);
  const Single TgtDistance = seen.TgtDistance;
  const Turn target = seen.TargetTurn;
  const Single TgtTheta = target.Magnitude;

  // A pause leaves after the scene is drawn but before any engine runs, so RobotAngle, the slot
  // and the labels set below keep their values.
  if (PauseFlag) {
    Yield();
    return;
  }

  // An engine that is not consulted shows as 0 in the data monitor.
  Single FuzzyOut_TargetFollowing = 0, FuzzyOut_ObstacleAvoidance = 0;
  const Single FSpeed = 0;  // the speed systems are not consulted here

  if (TargetFollowingFlag) {
    SetLabel(Controls.LblTargetFollowingFlag, Yellow, Red, "FOLLOW TARGET: angle difference = " + Format000(TgtTheta));
    const std::array<Single, 2> Inputs{TgtTheta, TgtDistance};
    FuzzyOut_TargetFollowing = FuzzySystems[1].Fuzzy_System(Inputs);
    if (target.Side == 1) {
      SetLabel(Controls.LblTargetPosition, Blue, White, "FOLLOW TARGET @RIGHT SIDE: angle = " + Format000(TgtTheta));
    } else {
      SetLabel(Controls.LblTargetPosition, Red, White, "FOLLOW TARGET @LEFT SIDE: angle = " + Format000(TgtTheta));
      // The engine's output carries no side, so the sign is set here. An output of 12 for a target
      // on the left takes a RobotAngle of 90 to 78.
      FuzzyOut_TargetFollowing = -FuzzyOut_TargetFollowing;
    }
    RobotAngle = ToSingle(double(RobotAngle) + FuzzyOut_TargetFollowing);
    SetLabel(Controls.LblFuzzySpeedFlag, LightGrey, White, "");
  }

  // Uses the heading measured with the target, so both turns start from the same direction.
  const ObstacleBearing near = MeasureObstacle(Robot, TestObstacle, seen.RobotHeading);
  const Single Distance = near.Distance;
  const Turn obstacle = near.ObstacleTurn;
  const Single Theta = obstacle.Magnitude;

  // Both angles are magnitudes, so the sides do not count: 20 degrees to the right and 30 to the
  // left give a gap of 10, which is under the limit of 35.
  const Single angleGap = ToSingle(std::fabs(double(Theta) - double(TgtTheta)));
  if (Distance < Single(MaxDistFrmObstacles) && angleGap < 35 && ObstacleAvoidanceFlag) {
    SetLabel(Controls.LblObstacleAvoidanceFlag, Yellow, Red, "AVOID OBSTACLE");
    Controls.LblObstaclePosition.ForeColor = Black;
    Controls.LblObstaclePosition.Caption = "AVOID OBSTACLE at " + SingleText(Theta);
    const std::array<Single, 2> Inputs{Theta, Distance};
    FuzzyOut_ObstacleAvoidance = FuzzySystems[0].Fuzzy_System(Inputs);
    if (obstacle.Side == 1) {
      SetLabel(Controls.LblObstaclePosition, Blue, White, "AVOID OBSTACLE @RIGHT SIDE, angle= " + Format000(Theta));
      // The signs are the reverse of target following, so the robot turns away. In the example
      // above, an output of 20 for an obstacle on the left then takes 78 to 98.
      FuzzyOut_ObstacleAvoidance = -FuzzyOut_ObstacleAvoidance;
    } else {
      SetLabel(Controls.LblObstaclePosition, Red, White, "AVOID OBSTACLE @LEFT SIDE, angle= " + Format000(Theta));
    }
    RobotAngle = ToSingle(double(RobotAngle) + FuzzyOut_ObstacleAvoidance);
    SetLabel(Controls.LblFuzzySpeedFlag, LightGrey, White, "");
  } else {
    Controls.LblObstacleAvoidanceFlag.BackColor = LightGrey;
    Controls.LblObstacleAvoidanceFlag.Caption.clear();
  }

  Robot.SetAngle(RobotAngle);
  // The next call for this slot places the robot with this angle.
  TestPositions[slot].Angle = RobotAngle;
  Robot.DrawSimple(Black);

  if (DataMonitorFlag)
    UpdateDataCenter(Theta, Distance, TgtTheta, TgtDistance, FuzzyOut_ObstacleAvoidance, FuzzyOut_TargetFollowing,
                     FSpeed);
  // The distance measured before the turn still holds, because the robot's position is not changed
  // after it.
  if (LessThanConst(TgtDistance, 630)) StopTimerFlag = true;
  Yield();
}

// Evaluates every slot in three passes, whatever index is given, with the data monitor off.
void Simulation::NCalibrateRobot(Integer& /*RobotIndex*/) {
  PassDepthGuard running(*this);
  FuzzySpeedFlag = false;
  TargetFollowingFlag = true;
  ObstacleAvoidanceFlag = true;
  DataMonitorFlag = false;

  // The heading, the drawn orientation and the outputs are not reset: each pass starts
  // where the previous one ended.
  Single FuzzyOut_TargetFollowing = 0, FuzzyOut_ObstacleAvoidance = 0, FSpeed = 0;
  for (int pass = 1; pass <= 3; ++pass) {
    for (int i = 0; i < NumTestSlots; ++i) {
      EvaluateTestPosition(i, 630, FuzzyOut_TargetFollowing, FuzzyOut_ObstacleAvoidance, FSpeed);
      // Checked after each slot, so a true result gives up the remaining slots and passes at once.
      if (Yield()) return;
    }
  }
}

}  // namespace fnav
