// The timer tick that drives every mode, the menu commands, the speed bar and the
// dragging of the obstacle data frame.
#include <algorithm>
#include <string>

#include "platform/color.h"
#include "platform/version.h"
#include "simulation/simulation.h"

namespace fnav {

namespace {

// Clears the flag when the tick ends, whichever way it ends.
class TickGuard {
 public:
  // The flag is held by reference, so it must outlive the guard. Setting it here and clearing it
  // in the destructor covers the early return in the tick as well as its normal end.
  explicit TickGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~TickGuard() { flag_ = false; }
  TickGuard(const TickGuard&) = delete;
  TickGuard& operator=(const TickGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void Simulation::Timer1_Timer() {
  // A tick delivered while one is still running (in its yield or the hit wait) is
  // dropped: ticks never overlap.
  if (inTick_) return;
  // Built only after the check above, so a dropped tick cannot clear the flag that belongs to the
  // tick still running.
  TickGuard guard(inTick_);
  auto& c = Controls;

  // Both labels are hidden before the mode does its work, so one that is turned on during this
  // tick stays visible until the next.
  c.LblRobotTrapped.Visible = false;
  c.LblRobotStatus.Visible = false;

  // Stays null for a mode outside the switch, and the mode label then keeps its old text.
  const char* caption = nullptr;
  switch (Mode) {
    case mode::Run:
      SeekTargetAndAvoidObstaclesLoop_Refined();
      caption = "Run Mode";
      break;
    case mode::Test:
      PollForKeyEvents_TestMode();
      caption = "Test Mode";
      break;
    case mode::Calibrate:
      PollForKeyEvents_CalibrateMode();
      caption = "Calibrate Mode";
      break;
    case mode::NCalibrate:
      PollForKeyEvents_CalibrateMode();
      caption = "N-Calibrate Mode";
      break;
    case mode::TrackXY:
      caption = "Track Coordinates Mode";
      break;
    default:
      break;
  }
  // The mode's work can end the program, for instance through Esc in a poll; the controls are then
  // left alone.
  if (Ending()) return;
  if (caption && !Quiet) c.LblMode.Caption = caption;

  // StopTimerFlag is a request that takes effect here, after the tick's work is complete. It stays
  // set until a run command or a click in the world clears it.
  if (StopTimerFlag) c.Timer1.Enabled = false;
  // Tests the timer itself and not the flag, because a handler that ran inside a yield may have
  // disabled it directly.
  if (!c.Timer1.Enabled) c.KeyPreview = true;
}

// Common part of the run commands: restarts the timer, withdraws a pending stop and selects the
// mode for the next tick. With setsWindowFlag false, KeyPreview keeps its present value.
void Simulation::RunCommand(Long newMode, bool setsWindowFlag, MenuItemState* checked) {
  auto& c = Controls;
  if (setsWindowFlag) c.KeyPreview = true;
  c.Timer1.Enabled = true;
  StopTimerFlag = false;
  Mode = newMode;
  // Items are compared by address, so the one passed in gets the check mark and the other four
  // lose it.
  for (MenuItemState* item : {&c.mnuRunGame, &c.mnuRunTest, &c.mnuRunCalibrate, &c.mnuRunNCalibrate, &c.mnuRunTrackXY})
    item->Checked = item == checked;
}

void Simulation::mnuRunGame_Click() {
  Trail.Clear();
  RunCommand(mode::Run, true, &Controls.mnuRunGame);
}

// The same run as Game: it does not stop the obstacles (the settings window does).
void Simulation::mnuRunStaticObstacles_Click() { RunCommand(mode::Run, false, &Controls.mnuRunGame); }

void Simulation::mnuRunTest_Click() {
  RunCommand(mode::Test, true, &Controls.mnuRunTest);
  MarkTestPositions();
}

void Simulation::mnuRunCalibrate_Click() { RunCommand(mode::Calibrate, true, &Controls.mnuRunCalibrate); }

void Simulation::mnuRunNCalibrate_Click() {
  RunCommand(mode::NCalibrate, true, &Controls.mnuRunNCalibrate);
  MarkTestPositions();
}

void Simulation::mnuRunTrackXY_Click() { RunCommand(mode::TrackXY, false, &Controls.mnuRunTrackXY); }

// Moves the robot to the middle of the world, so a scale of 200 by 150 gives (100, 75). Its
// heading and speed are kept.
void Simulation::mnuOptionsInitRobotPosition_Click() {
  Trail.Clear();
  Robot.SetX(ToSingle(PicWorld().ScaleWidth() / 2.0));
  Robot.SetY(ToSingle(PicWorld().ScaleHeight() / 2.0));
}

// The timer is not disabled at once: the tick that next reaches its end does that.
void Simulation::mnuOptionsMembershipFunctions_Click() {
  StopTimerFlag = true;
  platform_.Windows.ShowMembershipFunctions();
}

void Simulation::mnuOptionsFAMMSize3x3_Click() { LoadFuzzySystems(); }

void Simulation::mnuOptionsFAMMSize5x5_Click() { LoadFuzzySystems5X5(); }

void Simulation::mnuOptionsRobotAndObstacles_Click() {
  StopTimerFlag = true;
  platform_.Windows.ShowRobotAndObstacles();
}

void Simulation::mnuOptionsIntelligentMechanisms_Click() { platform_.Windows.ShowIntelligentMechanisms(); }

void Simulation::mnuHelp_Click() {
  platform_.Alerts.MsgBox(std::string("fuzzynav ") + VersionText +
                              " \u2014 fuzzy navigation simulator\nWritten by the fuzzynav developers",
                          "fuzzynav", MsgBoxIcon::Information);
}

void Simulation::mnuFileExit_Click() { platform_.Loop.EndProgram(); }

// The value becomes the timer interval, so a larger number makes ticks rarer. The clamp turns 0
// into 1 and 400 into 150.
void Simulation::HScrSimulationSpeed_Change() {
  auto& bar = Controls.HScrSimulationSpeed;
  // The bar cannot hold a value outside its range.
  bar.Value = std::clamp(bar.Value, 1, 150);
  Controls.LblSimulationSpeed.Caption = std::to_string(bar.Value);
  Controls.Timer1.Interval = bar.Value;
}

// Shift is compared for equality, so a value of 3, with a second modifier bit set, starts no drag.
void Simulation::FraObstacle_MouseDown(Integer Button, Integer Shift, Single /*X*/, Single /*Y*/) {
  if (Button == 1 && Shift == 1) ObstacleDragFlag = true;
}

void Simulation::FraObstacle_MouseMove(Integer /*Button*/, Integer /*Shift*/, Single X, Single Y) {
  if (!ObstacleDragFlag) return;
  Controls.FraObstacle.Visible = false;
  PicWorld().Circle(X, Y, 3.75f, RGB(255, 0, 0));
}

// The release point becomes the frame's top left corner. MoveCount grows only when a drag ends,
// not on other releases.
void Simulation::FraObstacle_MouseUp(Integer /*Button*/, Integer /*Shift*/, Single X, Single Y) {
  if (!ObstacleDragFlag) return;
  ObstacleDragFlag = false;
  auto& frame = Controls.FraObstacle;
  frame.Left = X;
  frame.Top = Y;
  frame.Visible = true;
  ++frame.MoveCount;
}

}  // namespace fnav
