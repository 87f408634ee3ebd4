#pragma once
// The robot and obstacle settings (Form3) and the fuzzy engine activation (Form4)
// without their windows: the controls as plain data and the handlers under their own
// names. The window layer writes a control's new value first, then calls its handler,
// and closes the window once Unloaded is set.
#include <string>

#include "numeric/numeric.h"
#include "platform/controls.h"

namespace fnav {

class Simulation;

struct CheckBoxState {
  std::string Caption;
  int Value = 0;  // 0 unchecked, 1 checked
};

struct ButtonState {
  std::string Caption;
  std::string ToolTip;
};

class RobotObstacleSettings {
 public:
  explicit RobotObstacleSettings(Simulation& sim);
  RobotObstacleSettings(const RobotObstacleSettings&) = delete;
  RobotObstacleSettings& operator=(const RobotObstacleSettings&) = delete;

  static constexpr const char* Caption = "ROBOT & OBSTACLE SETTINGS";
  static constexpr Single ClientWidth = 6585, ClientHeight = 4275;  // twips

  LabelState Label1{"OBSTACLE SPEED :"};
  LabelState LblMaxObsSpeed{"MaxSpeed"};
  ScrollBarState HScroll1{0, 0, 150, 1, 5};
  LabelState Label3{"NO. OF OBSTACLES :"};
  LabelState LblNumOfObstacles{"NumOfObstacles"};
  ScrollBarState HScrNumOfObstacles{0, 0, 150, 1, 5};
  FrameState Frame1{"EMERGENCY PARAMETERS"};
  LabelState Label2{"MAX DIST. FROM OBSTACLES :"};
  LabelState LblMaxDistFromObstacles{"MaxDistFrmObstacles"};
  ScrollBarState HScrMaxDistFromObstacles{0, 0, 10000, 1, 5};
  CheckBoxState ChkStopWhenHit{"Stop simulation when hit"};
  CheckBoxState ChkMoveObstacles{"Allow Obstacles to move"};
  CheckBoxState ChkCandidateWaypoints{"Candidate Waypoints"};
  ButtonState CmdCancel{"&Cancel", "Close without applying the check boxes; the bars' changes are already applied"};
  ButtonState CmdDefault{"&Default", ""};
  ButtonState CmdOK{"O&K", ""};

  // The working copies of the three numbers.
  Integer SpeedCopy = 0, CountCopy = 0, DistanceCopy = 0;
  // Set by O&K, &Cancel and the close box; the window layer then closes the window.
  bool Unloaded = false;

  void Form_Load();
  void HScroll1_Change();
  void HScrNumOfObstacles_Change();
  void HScrMaxDistFromObstacles_Change();
  void CmdDefault_Click();
  void CmdOK_Click();
  void CmdCancel_Click();
  void Form_Unload();

  // A bar's value, minimum and maximum as the code assigns them: the value is kept
  // inside the range, and every change of the value runs the bar's change handler.
  void SetValue(ScrollBarState& bar, int value);
  void SetMin(ScrollBarState& bar, int min);
  void SetMax(ScrollBarState& bar, int max);

 private:
  void Changed(ScrollBarState& bar);
  Integer ObstacleLimit() const;

  Simulation& sim_;
};

class EngineActivation {
 public:
  explicit EngineActivation(Simulation& sim) : sim_(sim) {}
  EngineActivation(const EngineActivation&) = delete;
  EngineActivation& operator=(const EngineActivation&) = delete;

  static constexpr const char* Caption = "Activate Fuzzy Engines";
  static constexpr Single ClientWidth = 3480, ClientHeight = 2625;  // twips

  FrameState Frame1{"Fuzzy Engines"};
  CheckBoxState ChkSeek{"Seek Target"};
  CheckBoxState ChkSeekSpeed{"Seeking Speed Adjustment"};
  CheckBoxState ChkAvoid{"Avoid Obstacles"};
  CheckBoxState ChkAvoidSpeed{"Avoidance Speed Adjustment"};
  ButtonState Command1{"&Cancel", ""};
  ButtonState CmdOK{"O&K", ""};

  // The working copies, in the order target following, obstacle avoidance, seeking
  // speed, avoidance speed.
  bool TargetFollowingCopy = false, ObstacleAvoidanceCopy = false, SeekSpeedCopy = false, AvoidSpeedCopy = false;
  bool Unloaded = false;

  void Form_Load();
  void CmdOK_Click();
  void Command1_Click();
  void Form_Unload();

 private:
  Simulation& sim_;
};

}  // namespace fnav
