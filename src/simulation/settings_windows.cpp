/*
 * Carries values between the simulation's shared state and the controls of two settings windows.
 * In the first, a bar's change handler writes its number to the simulation at once, while the
 * check boxes wait for O&K. Code that moves a bar goes through SetValue, SetMin or SetMax, which
 * keep the value in range and run that same handler when it changes. The second window holds only
 * check boxes and writes nothing before O&K. Both must be loaded before O&K, since it applies
 * whatever the controls and copies hold.
 */
#include "simulation/settings_windows.h"

#include <algorithm>
#include <limits>

#include "simulation/simulation.h"

namespace fnav {

namespace {

// A bar shows its value as text and the shared number is read back from that text,
// which for a bar's whole-number value is the value itself.
Integer ShowBarValue(const ScrollBarState& bar, LabelState& label) {
  label.Caption = std::to_string(bar.Value);
  return static_cast<Integer>(std::stoi(label.Caption));
}

int Checked(bool flag) { return flag ? 1 : 0; }

}  // namespace

// --- Robot and obstacle settings ------------------------------------------------------

RobotObstacleSettings::RobotObstacleSettings(Simulation& sim) : sim_(sim) {}

// The number of obstacles created, capped at the largest Integer so that the cast cannot change
// the value.
Integer RobotObstacleSettings::ObstacleLimit() const {
  const std::size_t created = sim_.Obstacle.size();
  return static_cast<Integer>(std::min<std::size_t>(created, std::numeric_limits<Integer>::max()));
}

// The inner max keeps the upper bound from falling below the lower one, which std::clamp requires.
// An unchanged value returns early and runs no handler, so callers that need the label refreshed
// must set it themselves.
void RobotObstacleSettings::SetValue(ScrollBarState& bar, int value) {
  value = std::clamp(value, bar.Min, std::max(bar.Min, bar.Max));
  if (value == bar.Value) return;
  bar.Value = value;
  Changed(bar);
}

// A minimum above the maximum pulls the maximum up with it. Passing the old value through SetValue
// then moves it into the new range and runs the handler if it had to move.
void RobotObstacleSettings::SetMin(ScrollBarState& bar, int min) {
  bar.Min = min;
  if (bar.Max < min) bar.Max = min;
  SetValue(bar, bar.Value);
}

void RobotObstacleSettings::SetMax(ScrollBarState& bar, int max) {
  bar.Max = max;
  if (bar.Min > max) bar.Min = max;
  SetValue(bar, bar.Value);
}

// The bar is recognised by its address, so it must be one of this object's own members, not a
// copy.
void RobotObstacleSettings::Changed(ScrollBarState& bar) {
  if (&bar == &HScroll1) HScroll1_Change();
  else if (&bar == &HScrNumOfObstacles) HScrNumOfObstacles_Change();
  else if (&bar == &HScrMaxDistFromObstacles) HScrMaxDistFromObstacles_Change();
}

void RobotObstacleSettings::Form_Load() {
  SpeedCopy = sim_.MaxSpeed;
  // Written here because SetValue runs no handler when the speed equals the bar's present value,
  // such as 0 in a new window.
  LblMaxObsSpeed.Caption = std::to_string(SpeedCopy);
  // The bar's range applies to the simulation too: a MaxSpeed of 200 is clamped to 150, and the
  // handler stores 150 back.
  SetValue(HScroll1, SpeedCopy);

  ChkMoveObstacles.Value = Checked(sim_.MoveObstaclesFlag);
  ChkStopWhenHit.Value = Checked(sim_.StopWhenHitFlag);
  ChkCandidateWaypoints.Value = Checked(sim_.CandidateWaypointsFlag);

  // The count is assigned before the range of 0..18, so a larger count (all obstacles,
  // as after start-up) is pulled down to 18 by the new maximum, and that change of the
  // bar applies 18 at once.
  CountCopy = sim_.NumOfObstacles;
  LblNumOfObstacles.Caption = std::to_string(CountCopy);
  SetValue(HScrNumOfObstacles, CountCopy);
  SetMax(HScrNumOfObstacles, 18);
  SetMin(HScrNumOfObstacles, 0);

  DistanceCopy = sim_.MaxDistFrmObstacles;
  LblMaxDistFromObstacles.Caption = std::to_string(DistanceCopy);
  SetValue(HScrMaxDistFromObstacles, DistanceCopy);
  // A distance of 0 becomes 1 here, and the handler passes it on to the simulation.
  SetMin(HScrMaxDistFromObstacles, 1);
  SetMax(HScrMaxDistFromObstacles, 10000);
}

void RobotObstacleSettings::HScroll1_Change() {
  sim_.MaxSpeed = ShowBarValue(HScroll1, LblMaxObsSpeed);
  SpeedCopy = sim_.MaxSpeed;
}

void RobotObstacleSettings::HScrNumOfObstacles_Change() {
  // Limited to the obstacles that exist: with 12 created, a bar at 15 stores 12.
  sim_.NumOfObstacles = std::min(ShowBarValue(HScrNumOfObstacles, LblNumOfObstacles), ObstacleLimit());
  CountCopy = sim_.NumOfObstacles;
}

void RobotObstacleSettings::HScrMaxDistFromObstacles_Change() {
  sim_.MaxDistFrmObstacles = ShowBarValue(HScrMaxDistFromObstacles, LblMaxDistFromObstacles);
  DistanceCopy = sim_.MaxDistFrmObstacles;
}

void RobotObstacleSettings::CmdDefault_Click() {
  sim_.MaxSpeed = 25;
  sim_.NumOfObstacles = 6;
  // CInt rounds to a whole number, giving 12.
  sim_.MaxDistFrmObstacles = CInt(11.56);

  SpeedCopy = sim_.MaxSpeed;
  LblMaxObsSpeed.Caption = std::to_string(SpeedCopy);
  // If the bar already stands at the default no handler runs, which is why the number, copy and
  // label are set directly first.
  SetValue(HScroll1, SpeedCopy);

  CountCopy = sim_.NumOfObstacles;
  LblNumOfObstacles.Caption = std::to_string(CountCopy);
  SetValue(HScrNumOfObstacles, CountCopy);

  DistanceCopy = sim_.MaxDistFrmObstacles;
  LblMaxDistFromObstacles.Caption = std::to_string(DistanceCopy);
  SetValue(HScrMaxDistFromObstacles, DistanceCopy);
}

// The bars' numbers are written again from their copies, but the check boxes reach the simulation
// only here.
void RobotObstacleSettings::CmdOK_Click() {
  sim_.MaxSpeed = SpeedCopy;
  sim_.NumOfObstacles = std::clamp<Integer>(CountCopy, 0, ObstacleLimit());
  sim_.MaxDistFrmObstacles = DistanceCopy;
  sim_.StopWhenHitFlag = ChkStopWhenHit.Value == 1;
  sim_.MoveObstaclesFlag = ChkMoveObstacles.Value == 1;
  sim_.CandidateWaypointsFlag = ChkCandidateWaypoints.Value == 1;
  Unloaded = true;
}

void RobotObstacleSettings::CmdCancel_Click() { Unloaded = true; }

void RobotObstacleSettings::Form_Unload() { Unloaded = true; }

// --- Fuzzy engine activation ----------------------------------------------------------

void EngineActivation::Form_Load() {
  // The copies and boxes are filled from the simulation, so the window opens showing the engines
  // in use.
  TargetFollowingCopy = sim_.TargetFollowingFlag;
  ObstacleAvoidanceCopy = sim_.ObstacleAvoidanceFlag;
  SeekSpeedCopy = sim_.SeekSpeedFlag;
  AvoidSpeedCopy = sim_.AvoidSpeedFlag;
  ChkSeek.Value = Checked(TargetFollowingCopy);
  ChkSeekSpeed.Value = Checked(SeekSpeedCopy);
  ChkAvoid.Value = Checked(ObstacleAvoidanceCopy);
  ChkAvoidSpeed.Value = Checked(AvoidSpeedCopy);
}

// The only place where this window changes the simulation, so closing it in another way leaves all
// four flags as they were.
void EngineActivation::CmdOK_Click() {
  TargetFollowingCopy = ChkSeek.Value == 1;
  SeekSpeedCopy = ChkSeekSpeed.Value == 1;
  ObstacleAvoidanceCopy = ChkAvoid.Value == 1;
  AvoidSpeedCopy = ChkAvoidSpeed.Value == 1;
  sim_.TargetFollowingFlag = TargetFollowingCopy;
  sim_.ObstacleAvoidanceFlag = ObstacleAvoidanceCopy;
  sim_.SeekSpeedFlag = SeekSpeedCopy;
  sim_.AvoidSpeedFlag = AvoidSpeedCopy;
  Unloaded = true;
}

void EngineActivation::Command1_Click() { Unloaded = true; }

void EngineActivation::Form_Unload() { Unloaded = true; }

}  // namespace fnav
