// Keys: one action per key-down event, and the polls that act on every key held at
// the moment of the poll (so a held key repeats once per poll).
#include <cmath>

#include "numeric/numeric.h"
#include "platform/color.h"
#include "simulation/simulation.h"
#include "world/geometry.h"

namespace fnav {

namespace {

// Whole degrees from -359 to 359: rounded half to even, then the remainder of 360 with
// the dividend's sign. fmod is exact for every double, so an angle that has grown far
// beyond any integer type still wraps correctly.
Single Wrap(double a) {
  if (!std::isfinite(a)) return 0;  // a broken heading restarts at east
  const double whole = std::nearbyint(a);
  const double r = std::fmod(whole, 360.0);
  return ToSingle(r == 0 ? 0.0 : r);  // no "-0" in the labels
}

constexpr double KeyWaitSeconds = 0.5;

}  // namespace

void Simulation::Form_KeyDown(Integer KeyCode, Integer /*Shift*/) {
  switch (KeyCode) {
    case vk::P:
      HitWaitFlag = !HitWaitFlag;
      break;
    case vk::B:
      Robot.SetSpeed(0);
      break;
    case vk::F2:
      PauseFlag = !PauseFlag;
      if (PauseFlag) StopTimerFlag = true;
      break;
    case vk::F3:
      Robot.SetSpeed(-KeySpeed);
      break;
    case vk::F7:
      FuzzySpeedFlag = !FuzzySpeedFlag;
      if (!FuzzySpeedFlag) {
        SeekSpeedFlag = false;
        AvoidSpeedFlag = false;
      }
      break;
    case vk::F8:
      ObstacleAvoidanceFlag = !ObstacleAvoidanceFlag;
      Controls.FraObstacle.ForeColor = ObstacleAvoidanceFlag ? Red : Black;
      break;
    case vk::F9:
      TargetFollowingFlag = !TargetFollowingFlag;
      if (TargetFollowingFlag) Controls.LblKeyStat.Caption = "Follow target";
      Controls.FraTarget.ForeColor = TargetFollowingFlag ? Red : Black;
      break;
    case vk::Up:
      Robot.SetSpeed(ToSingle(static_cast<double>(Robot.GetSpeed()) + 1));
      break;
    case vk::Down:
      Robot.SetSpeed(ToSingle(static_cast<double>(Robot.GetSpeed()) - 1));
      break;
    case vk::Escape:
      // The polls end the program on Esc only while a mode runs; in Track XY, with the
      // timer stopped or in the wait after a hit no poll comes, and Esc must still quit.
      platform_.Loop.EndProgram();
      break;
    default:
      break;
  }
}

void Simulation::PollForKeyEvents() { PollKeys(true); }

void Simulation::PollForKeyEvents_TestMode() {
  Canvas& world = PicWorld();
  world.CurrentX = 0;
  world.CurrentY = 142;
  world.Print("Polling for key events - Test mode");
  PollKeys(false);
}

void Simulation::PollForKeyEvents_CalibrateMode() {
  // Shown where the Test poll shows its text, inside the world.
  Canvas& world = PicWorld();
  world.CurrentX = 0;
  world.CurrentY = 142;
  world.Print("Polling for key events - Calibrate mode");
  PollKeys(false);
}

void Simulation::PollKeys(bool runMode) {
  const KeyState& keys = platform_.Keys;
  auto& c = Controls;
  // The timer-driven polls step the speed by whole units.
  const double speedStep = runMode ? 0.5 : 1.0;

  if (keys.IsKeyDown(vk::Left)) {
    c.LblKeyStat.Caption = "Left arrow key";
    RobotAngle = Wrap(static_cast<double>(RobotAngle) - AngleStep);
    Robot.SetAngle(RobotAngle);
  }
  if (keys.IsKeyDown(vk::Right)) {
    c.LblKeyStat.Caption = "Right arrow key";
    RobotAngle = Wrap(static_cast<double>(AngleStep) + RobotAngle);
    Robot.SetAngle(RobotAngle);
  }
  if (keys.IsKeyDown(vk::Up)) {
    if (KeySpeed < 500) KeySpeed = ToSingle(KeySpeed + speedStep);
    Robot.SetSpeed(KeySpeed);
    c.LblKeyStat.Caption = "Up arrow key";
  }
  if (keys.IsKeyDown(vk::Down)) {
    KeySpeed = ToSingle(KeySpeed - speedStep);
    Robot.SetSpeed(KeySpeed);
    c.LblKeyStat.Caption = "Down arrow key";
  }
  if (keys.IsKeyDown(vk::Space)) {
    FireFlag = true;
    Robot.SetFireFlag(FireFlag);
  }
  if (runMode && keys.IsKeyDown(vk::Back)) Robot.ReverseHeadingDirection();
  if (keys.IsKeyDown(vk::Control)) {
    RotateFlag = true;
    Robot.SetRotateFlag(RotateFlag);
  }
  if (!runMode && keys.IsKeyDown(vk::F3)) {
    const double r1 = platform_.Random.Rnd();
    const double r2 = platform_.Random.Rnd();
    Target.Init(&PicWorld(), ToSingle(100 + 100 * r1), ToSingle(50 + 40 * r2), 3.75f);
    WaitSeconds(KeyWaitSeconds);  // so that a short press acts once
  }
  if (keys.IsKeyDown(vk::F6)) {
    DataMonitorFlag = !DataMonitorFlag;
    WaitSeconds(KeyWaitSeconds);
    c.FraObstacle.Visible = DataMonitorFlag;
    c.FraTarget.Visible = DataMonitorFlag;
    c.FraFuzzyOut.Visible = DataMonitorFlag;
  }
  if (keys.IsKeyDown(vk::F10)) StopTimerFlag = true;
  if (keys.IsKeyDown(vk::Escape)) {
    platform_.Loop.EndProgram();
    return;
  }

  if (Quiet) return;  // the texts below are all it has left to do
  c.LblAngle.Caption = Format00(Robot.GetAngle());
  c.LblOrientation.Caption = FormatFixed(Robot.GetOrientationAngle() * 180.0 / PiConst, 2);
  c.LblNewOrientationAngle.Caption = FormatFixed(Robot.GetNewOrientationAngle() * 180.0 / PiConst, 2);
  c.LblSpeed.Caption = Format00(Robot.GetSpeed());
}

}  // namespace fnav
