#pragma once
// The controls that the core writes: plain data that the window layer mirrors into its
// widgets after every handler and at every yield. Names are those of the controls.
#include <array>
#include <string>

#include "numeric/numeric.h"
#include "platform/color.h"

namespace fnav {

struct LabelState {
  std::string Caption;
  Color ForeColor = Black;
  Color BackColor = ButtonFace;
  int BorderStyle = 0;  // 0 none, 1 single
  bool Visible = true;
};

struct FrameState {
  std::string Caption;
  Color ForeColor = Black;
  bool Visible = true;
  // Position in the main window's units; set by the window at layout and by the drag.
  Single Left = 0, Top = 0;
  int MoveCount = 0;  // grows each time the core moves the frame
};

struct TimerState {
  bool Enabled = true;
  int Interval = 100;  // milliseconds
};

struct ScrollBarState {
  int Value = 1, Min = 1, Max = 150, SmallChange = 1, LargeChange = 5;
};

struct MenuItemState {
  bool Checked = false;
};

struct MainControls {
  LabelState LblMode;
  LabelState LblSimSpd{"Simulation Speed:"};
  LabelState LblSimulationSpeed{"SSpeed"};
  ScrollBarState HScrSimulationSpeed;
  std::array<LabelState, 3> LblFuzzyMechanisms{LabelState{"Avoid Obstacles +", RGB(128, 128, 255)},
                                               LabelState{"Follow Target +", RGB(255, 0, 0)},
                                               LabelState{"Fuzzy Speed +", RGB(0, 192, 0)}};
  LabelState LblTargetFollowingFlag{"TargetFollowingFlag"};
  LabelState LblObstacleAvoidanceFlag{"ObstacleAvoidanceFlag"};
  LabelState LblFuzzySpeedFlag{"FuzzySpeedFlag"};
  LabelState LblTargetPosition{"Target Position"};
  LabelState LblObstaclePosition{"Obstacle Position"};
  LabelState LblRobotStatus{"Robot Hit!", Red, ButtonFace, 0, false};
  LabelState LblRobotTrapped{"Robot Trapped!", RGB(255, 128, 0), ButtonFace, 0, false};
  LabelState LblKeyStat{"Key Pressed"};
  LabelState LblAngle{"Angle"};
  LabelState LblSpeed{"Speed"};
  LabelState LblOrientation{"Orientation"};
  LabelState LblNewOrientationAngle{"New Orientation"};

  // Data monitor.
  FrameState FraObstacle{"OBSTACLE"};
  FrameState FraTarget{"TARGET"};
  FrameState FraFuzzyOut{"FUZZY OUT: (TURNING ANGLE, SPEED)"};
  LabelState LblObstacleAngle, LblObstacleDistance, LblTargetAngle, LblTargetDistance;
  std::array<LabelState, 3> LblFuzzyOutput;

  TimerState Timer1;

  MenuItemState mnuRunTest, mnuRunGame{true}, mnuRunCalibrate, mnuRunNCalibrate, mnuRunTrackXY;

  // The two window properties set at the end of start-up and by the run commands:
  // the window state (2 = maximised) and whether keys reach the window before its
  // controls. Keys always reach the key handler, so neither can disable input.
  int WindowState = 0;
  bool KeyPreview = false;
};

}  // namespace fnav
