// The mouse in the world view: placing the target, the test obstacle and the robot,
// starting passes, and showing the pointer's coordinates.
#include <cmath>
#include <string>

#include "simulation/bearings.h"
#include "simulation/simulation.h"
#include "world/geometry.h"

namespace fnav {

namespace {
constexpr double SelectionTolerance = 2.31;

std::string CoordinatesText(Single X, Single Y) { return "x=" + SingleText(X) + ", y=" + SingleText(Y); }

// Inclusive, with the bounds rounded to Single as they are stored.
bool WithinTolerance(Single v, Single centre) {
  return v >= ToSingle(double(centre) - SelectionTolerance) && v <= ToSingle(double(centre) + SelectionTolerance);
}
}  // namespace

void Simulation::PicWorld_MouseDown(Integer Button, Integer /*Shift*/, Single X, Single Y) {
  if (Ending()) return;
  Canvas& world = PicWorld();
  // The action is chosen by the mode at the click, even if a command changes it
  // while the click yields.
  const Long clickMode = Mode;

  Controls.Timer1.Enabled = false;
  world.CurrentX = ToSingle(world.ScaleWidth() / 2.0);
  world.CurrentY = ToSingle(world.ScaleHeight() / 2.0);
  world.Circle(X, Y, 10, Red);  // leaves the text position at the clicked point
  world.Print("Testing");

  if (Button == 1) {
    Trail.Clear();
    Target.Init(&world, X, Y, 3.75f);
    Target.Draw(true);
    StopTimerFlag = false;
    Controls.KeyPreview = false;
  }

  switch (clickMode) {
    case mode::Run:
      if (Button == 1) {
        Target.Init(&world, X, Y, 3.75f);
        Target.Draw(true);
        StopTimerFlag = false;
        Controls.KeyPreview = false;
        mnuRunGame_Click();
      }
      break;

    case mode::Test:
      if (Button == 2) {
        Target.Init(&world, X, Y, 3.75f);
        Target.Draw(true);
        mnuRunTest_Click();
        TestLoop();
      } else if (Button == 1) {
        TestObstacle.Init(&world, X, Y, 3.75f, true, true);
        StopTimerFlag = false;
        Controls.KeyPreview = false;
        mnuRunTest_Click();
        TestLoop();
      }
      break;

    case mode::Calibrate:
    case mode::NCalibrate: {
      if (Button != 1) break;
      Integer found = -1;
      for (int i = 0; i < NumTestSlots; ++i) {
        if (WithinTolerance(X, TestPositions[i].X) && WithinTolerance(Y, TestPositions[i].Y)) {
          found = Integer(i);
          break;
        }
      }
      if (found < 0) break;

      const TestPosition P = TestPositions[found];
      world.SetFillColor(Yellow);  // the target drawing above left the fill solid
      world.Box(ToSingle(double(P.X) - SelectionTolerance), ToSingle(double(P.Y) - SelectionTolerance),
                ToSingle(double(P.X) + SelectionTolerance), ToSingle(double(P.Y) + SelectionTolerance), Red);
      Robot.SetX(P.X);
      Robot.SetY(P.Y);
      Robot.SetAngle(P.Angle);
      Robot.DrawSimple(Red);

      ShowRobotInfo(found);
      if (Ending()) return;  // the program ended inside the yield: no calibration
      if (clickMode == mode::Calibrate)
        CalibrateRobot(found);
      else
        NCalibrateRobot(found);
      break;
    }

    case mode::TrackXY: {
      Canvas& info = PicInfo();
      info.Cls();
      info.SetForeColor(Black);
      info.Print(CoordinatesText(X, Y));
      break;
    }

    default:
      break;
  }
}

void Simulation::PicWorld_MouseMove(Integer /*Button*/, Integer /*Shift*/, Single X, Single Y) {
  if (Mode != mode::TrackXY) return;
  const std::string text = CoordinatesText(X, Y);
  Canvas& world = PicWorld();
  // Not erased first: successive moves print over each other.
  world.CurrentX = 0.231f;
  world.CurrentY = 141;
  world.Print(text);
  Canvas& info = PicInfo();
  info.Cls();
  info.SetForeColor(Black);
  info.Print(text);
}

void Simulation::ShowRobotInfo(Integer RobotIndex) {
  if (RobotIndex < 0 || RobotIndex >= NumTestSlots) return;
  Canvas& world = PicWorld();
  const TestPosition P = TestPositions[RobotIndex];

  TargetFollowingFlag = false;
  ObstacleAvoidanceFlag = false;
  FuzzySpeedFlag = false;
  DataMonitorFlag = true;
  FireFlag = false;
  RotateFlag = false;
  Robot.SetFireFlag(FireFlag);

  Robot.SetX(P.X);
  Robot.SetY(P.Y);
  Robot.SetAngle(P.Angle);
  Robot.Draw();

  world.SetFillColor(Yellow);
  world.Box(ToSingle(double(P.X) - 200), ToSingle(double(P.Y) - 200), ToSingle(double(P.X) + 200),
            ToSingle(double(P.Y) + 200), Red);

  world.SetForeColor(Red);
  world.SetDrawStyle(DrawStyle::Dot);
  world.Line(Robot.GetX(), Robot.GetY(), Target.GetX(), Target.GetY());
  world.SetDrawStyle(DrawStyle::Solid);

  DrawTestScene();

  world.SetForeColor(Magenta);
  world.SetDrawStyle(DrawStyle::Solid);
  world.SetDrawWidth(1);
  world.Line(Robot.GetX(), Robot.GetY(), TestObstacle.GetX(), TestObstacle.GetY());

  const TargetBearing seen = MeasureTarget(Robot, Target);  // the side is not used here
  const Single TgtDistance = seen.TgtDistance;
  const Single TgtTheta = seen.TargetTurn.Magnitude;

  world.CurrentX = 10;
  world.CurrentY = 10;
  world.SetForeColor(Black);
  world.SetFontSize(12);
  world.Print(KeyHelpText);

  if (!PauseFlag) {
    const ObstacleBearing near = MeasureObstacle(Robot, TestObstacle, seen.RobotHeading);
    const Single Distance = near.Distance;
    const Single Theta = near.ObstacleTurn.Magnitude;

    world.SetFontSize(10);
    world.Print("Target Angle = " + SingleText(TgtTheta) + "\r" + "Obstacle Angle = " + SingleText(Theta) + "\r" +
                "Speed = " + SingleText(KeySpeed));
    world.Print("\r");
    world.SetForeColor(Blue);
    // No angle is computed for this line.
    world.Print("Angle between Target and Obstacle = " + SingleText(0));

    if (DataMonitorFlag) UpdateDataCenter(Theta, Distance, TgtTheta, TgtDistance, 0, 0, 0);
    if (LessThanConst(TgtDistance, 630)) StopTimerFlag = true;
  }

  Yield();
}

}  // namespace fnav
