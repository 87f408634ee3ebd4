#pragma once
// The simulator's main window as one object: the shared state, the world, the fuzzy
// systems, the test grid and the controls model, with the window's procedures and
// event handlers under their own names. The Qt window only forwards to it.
//
// Handlers yield to the event loop (passes, the run step, the hit wait), so other
// handlers run inside them. Rules that keep this safe: no iterator or reference into
// shared state is held across a yield, every loop returns when the program is ending,
// and timer ticks never overlap.
#include <array>
#include <functional>
#include <vector>

#include "design/design.h"
#include "fuzzy/fuzzy_class.h"
#include "knowledge/navigator_systems.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/platform.h"
#include "rendering/data_monitor.h"
#include "rendering/robot_trail.h"
#include "world/obstacle.h"
#include "world/robot.h"
#include "world/target.h"

namespace fnav {

struct TestPosition {
  Single X = 0, Y = 0, Angle = 0;
};
constexpr int NumTestSlots = 568;

// Modes of the timer tick.
namespace mode {
constexpr Long Run = 1, Test = 2, Calibrate = 3, NCalibrate = 5, TrackXY = 6;
}

struct SimulationPlatform {
  fnav::Clock& Clock;
  RandomSource& Random;
  KeyState& Keys;
  EventLoop& Loop;
  fnav::Alerts& Alerts;
  WindowRequests& Windows;
};

struct SimulationSurfaces {
  Canvas& PicWorld;
  Canvas& PicInfo;
  DataMonitorBars Bars;
};

// The quantities of the last run step, kept for the command-line tool and the tests.
struct StepQuantities {
  Single TgtDistance = 0, Distance = 0, TgtTheta = 0, Theta = 0;
  Single FuzzyOut_TargetFollowing = 0, FuzzyOut_ObstacleAvoidance = 0, FSpeed = 0;
  bool Steered = false;  // false when the step began with StopTimerFlag set
  bool Avoided = false;  // obstacle avoidance set the heading
  bool Measured = false;  // Distance is to an obstacle in use (none in use: nothing measured)
};

class Simulation {
 public:
  Simulation(const SimulationPlatform& platform, const SimulationSurfaces& surfaces);
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // --- Start-up -------------------------------------------------------------------
  void Form_Load();
  // Called by Form_Load where the main window is shown (step 3).
  std::function<void()> ShowMainWindow;

  // --- Knowledge ------------------------------------------------------------------
  void LoadFuzzySystems();
  void LoadFuzzySystems5X5();

  // --- The design as one value --------------------------------------------------------
  // The systems and settings in use now.
  Design TakeDesign() const;
  NavigatorSettings TakeSettings() const;
  // Replaces every system and setting at once. The caller has checked the design.
  void ApplyDesign(const Design& design);

  // --- Run step -------------------------------------------------------------------
  void SeekTargetAndAvoidObstaclesLoop_Refined();
  void FindNearestObstacle(Integer X, Integer Y, Integer& Index) const;
  void MoveObstacles();
  void PaintWorld();
  void DrawAllCandidateWaypoints();
  void UpdateDataCenter(Single Theta, Single Distance, Single TgtTheta, Single TgtDistance,
                        Single FuzzyOut_ObstacleAvoidance, Single FuzzyOut_TargetFollowing, Single FSpeed);
  void InitDataCenter();

  // --- Keyboard -------------------------------------------------------------------
  void Form_KeyDown(Integer KeyCode, Integer Shift);
  void PollForKeyEvents();
  void PollForKeyEvents_TestMode();
  void PollForKeyEvents_CalibrateMode();

  // --- Timer, menus, speed bar, frame drag ----------------------------------------
  void Timer1_Timer();
  void mnuFileExit_Click();
  void mnuHelp_Click();
  void mnuRunTest_Click();
  void mnuRunGame_Click();
  void mnuRunStaticObstacles_Click();
  void mnuRunCalibrate_Click();
  void mnuRunNCalibrate_Click();
  void mnuRunTrackXY_Click();
  void mnuOptionsInitRobotPosition_Click();
  void mnuOptionsMembershipFunctions_Click();
  void mnuOptionsFAMMSize3x3_Click();
  void mnuOptionsFAMMSize5x5_Click();
  void mnuOptionsRobotAndObstacles_Click();
  void mnuOptionsIntelligentMechanisms_Click();
  // The window writes the bar's new value into Controls.HScrSimulationSpeed first.
  void HScrSimulationSpeed_Change();
  void FraObstacle_MouseDown(Integer Button, Integer Shift, Single X, Single Y);
  void FraObstacle_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
  void FraObstacle_MouseUp(Integer Button, Integer Shift, Single X, Single Y);

  // --- Mouse in the world, test grid, calibration ---------------------------------
  void PicWorld_MouseDown(Integer Button, Integer Shift, Single X, Single Y);
  void PicWorld_MouseMove(Integer Button, Integer Shift, Single X, Single Y);
  void ShowRobotInfo(Integer RobotIndex);
  void MarkTestPositions();
  void TestLoop();
  void CalibrateRobot(Integer& RobotIndex);
  void NCalibrateRobot(Integer& RobotIndex);

  // --- Platform helpers -------------------------------------------------------------
  // Yields once; true when the program is ending and the caller must return.
  bool Yield();
  bool Ending() const { return platform_.Loop.Ending(); }
  // Waits for elapsed clock time without handling events (the 0.5 s key waits).
  void WaitSeconds(double seconds);
  const SimulationPlatform& Platform() const { return platform_; }
  Canvas& PicWorld() { return surfaces_.PicWorld; }
  Canvas& PicInfo() { return surfaces_.PicInfo; }

  // --- Shared state ---------------------------------------------------------------
  MainControls Controls;

  RobotClass Robot;
  TargetClass Target;
  ObstacleClass TestObstacle;
  std::vector<ObstacleClass> Obstacle;  // never resized after start-up
  FuzzySystemArray FuzzySystems;
  std::array<TestPosition, NumTestSlots> TestPositions{};
  EditSelection Edit;

  Long Mode = 0;
  bool StopTimerFlag = false;
  bool PauseFlag = false;
  Single AngleStep = 0;
  Single RobotAngle = 0;
  Single KeySpeed = 0;
  bool FireFlag = false;
  bool RotateFlag = false;
  bool ObstacleDragFlag = false;
  bool DataMonitorFlag = false;
  Integer NearestObstacleIndex = 0;
  bool TargetFollowingFlag = false;
  bool ObstacleAvoidanceFlag = false;
  bool FuzzySpeedFlag = false;
  bool SeekSpeedFlag = false;
  bool AvoidSpeedFlag = false;
  Integer MaxSpeed = 0;
  Integer NumOfObstacles = 0;  // the consumers never read past Obstacle.size()
  Integer MaxDistFrmObstacles = 0;
  bool StopWhenHitFlag = false;
  bool CandidateWaypointsFlag = false;
  bool MoveObstaclesFlag = false;
  bool HitWaitFlag = false;
  // 3 or 5: which knowledge LoadFuzzySystems or LoadFuzzySystems5X5 loaded last.
  int LoadedFamm = 3;

  StepQuantities LastStep;
  // Presentation off: the run step and the tick change the same state and draw, label
  // and report nothing. For batches of episodes that nobody watches.
  bool Quiet = false;
  // The robot's path in the run, when the user has switched it on.
  RobotTrail Trail;
  // Nesting depth of passes (test loop, calibrations) currently running.
  int PassDepth = 0;

 private:
  // Shared by the Run menu commands.
  void RunCommand(Long newMode, bool setsWindowFlag, MenuItemState* checked);
  // The target, the test obstacle and its yellow ring, as the test modes draw them.
  void DrawTestScene();
  // One position of a test pass (TestLoop step 2); stopDistance is 7.29 or 630.
  // It never yields: the caller yields once after it, paused or not.
  void EvaluateTestPosition(int slot, double stopDistance, Single& FuzzyOut_TargetFollowing,
                            Single& FuzzyOut_ObstacleAvoidance, Single& FSpeed);
  // The three polls share their keys; the Test and Calibrate polls differ in the
  // status text only.
  void PollKeys(bool runMode);
  Integer ObstaclesInUse() const;

  SimulationPlatform platform_;
  SimulationSurfaces surfaces_;
  DataMonitor monitor_;
  bool inTick_ = false;
};

}  // namespace fnav
