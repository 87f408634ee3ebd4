/*
 * Drives the simulation's menu commands, timer, speed bar and obstacle frame without a real
 * window, by calling the event handlers directly and reading back controls, flags and recorded
 * drawing. Commands only set state: a run command picks the mode and switches the timer on, and
 * the work happens in the ticks that follow. Stopping is a request as well, since a set
 * StopTimerFlag takes effect at the next tick. Table-driven tests build a new Window for each
 * case, so no case sees what an earlier one left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/color.h"
#include "platform/version.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

// The rig is declared first because sim and world are references into it and members are
// initialised in declaration order. Records are cleared after Form_Load, so a test counts only the
// drawing it causes itself.
struct Window {
  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
  RecordingCanvas& world = *rig.WorldRecorder();
  Window() {
    sim.Form_Load();
    world.ClearRecords();
  }
};

TEST(RunCommands, ModeTimerCheckMarksAndWindowFlag) {
  using Item = MenuItemState MainControls::*;
  // Item is a pointer to member, so one table row can name the menu entry whose check mark it
  // expects. Static Obstacles has no entry of its own here: it runs in Run mode under the Game
  // mark and differs from Game in leaving KeyPreview off.
  struct Case {
    const char* name;
    void (Simulation::*command)();
    Long mode;
    Item checked;
    bool keyPreview;
    bool marksTestPositions;
  };
  const Case cases[] = {
      {"Game", &Simulation::mnuRunGame_Click, mode::Run, &MainControls::mnuRunGame, true, false},
      {"Static Obstacles", &Simulation::mnuRunStaticObstacles_Click, mode::Run, &MainControls::mnuRunGame, false, false},
      {"Test Positions", &Simulation::mnuRunTest_Click, mode::Test, &MainControls::mnuRunTest, true, true},
      {"Calibrate", &Simulation::mnuRunCalibrate_Click, mode::Calibrate, &MainControls::mnuRunCalibrate, true, false},
      {"N-Calibrate", &Simulation::mnuRunNCalibrate_Click, mode::NCalibrate, &MainControls::mnuRunNCalibrate, true,
       true},
      {"Track XY", &Simulation::mnuRunTrackXY_Click, mode::TrackXY, &MainControls::mnuRunTrackXY, false, false},
  };
  const Item items[] = {&MainControls::mnuRunGame, &MainControls::mnuRunTest, &MainControls::mnuRunCalibrate,
                        &MainControls::mnuRunNCalibrate, &MainControls::mnuRunTrackXY};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    // A stopped run with every mark set and the window flag off.
    w.sim.StopTimerFlag = true;
    w.sim.Controls.Timer1.Enabled = false;
    // An interval no command would plausibly choose: finding 37 afterwards shows that starting a
    // run leaves the speed setting alone.
    w.sim.Controls.Timer1.Interval = 37;
    // With all five marks set beforehand, a command passes only if it also clears the four marks
    // that are not its own.
    for (Item i : items) (w.sim.Controls.*i).Checked = true;
    w.sim.Robot.Init(&w.sim.PicWorld(), 33, 44, 12, 3);

    (w.sim.*c.command)();

    EXPECT_EQ(w.sim.Mode, c.mode);
    EXPECT_FALSE(w.sim.StopTimerFlag);
    EXPECT_TRUE(w.sim.Controls.Timer1.Enabled);
    EXPECT_EQ(w.sim.Controls.Timer1.Interval, 37);
    EXPECT_EQ(w.sim.Controls.KeyPreview, c.keyPreview);
    for (Item i : items) EXPECT_EQ((w.sim.Controls.*i).Checked, i == c.checked);
    // Slots of the test grid hold 0 until the grid is marked, so a nonzero X in slot 0 tells that
    // the command marked it.
    EXPECT_EQ(w.sim.TestPositions[0].X != 0, c.marksTestPositions);
    // The run goes on from where it is.
    EXPECT_EQ(w.sim.Robot.GetX(), 33);
    EXPECT_EQ(w.sim.Robot.GetAngle(), 12);
  }
}

TEST(TimerTick, DispatchesByMode) {
  struct Case {
    Long mode;
    const char* caption;
    std::size_t clears;  // the run step repaints the world
    const char* status;  // the timed polls print where they are
  };
  // Mode 4 matches none of the named modes, and the caption staying at "before" shows that such a
  // tick picks no branch yet still hides both robot labels and keeps the timer on.
  const Case cases[] = {
      {mode::Run, "Run Mode", 1, ""},
      {mode::Test, "Test Mode", 0, "Polling for key events - Test mode"},
      {mode::Calibrate, "Calibrate Mode", 0, "Polling for key events - Calibrate mode"},
      {mode::NCalibrate, "N-Calibrate Mode", 0, "Polling for key events - Calibrate mode"},
      {mode::TrackXY, "Track Coordinates Mode", 0, ""},
      {4, "before", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Window w;
    // The mode is assigned directly rather than through a menu command, so that only the tick's
    // own effects are seen.
    w.sim.Mode = c.mode;
    w.sim.Controls.LblMode.Caption = "before";
    w.sim.Controls.LblRobotStatus.Visible = true;
    w.sim.Controls.LblRobotTrapped.Visible = true;
    w.sim.Timer1_Timer();
    EXPECT_EQ(w.sim.Controls.LblMode.Caption, c.caption);
    EXPECT_FALSE(w.sim.Controls.LblRobotStatus.Visible);
    EXPECT_FALSE(w.sim.Controls.LblRobotTrapped.Visible);
    EXPECT_EQ(w.world.Of(Op::Clear).size(), c.clears);
    EXPECT_EQ(w.sim.LastStep.Steered, c.mode == mode::Run);
    const auto texts = w.world.Of(Op::Text);
    // Text is checked exactly for the timed polls and must be absent in the other modes, except
    // Run, whose step may print text that this test does not pin down.
    if (*c.status) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].Text, c.status);
    } else if (c.mode != mode::Run) {
      EXPECT_TRUE(texts.empty());
    }
    EXPECT_TRUE(w.sim.Controls.Timer1.Enabled);
    EXPECT_FALSE(w.sim.Controls.KeyPreview);
  }
}

TEST(TimerTick, SwitchesItselfOffWhenAskedAndLetsKeysThrough) {
  Window w;
  // Nothing stops when the flag is set. The next tick still arrives, sees the flag, disables the
  // timer and turns KeyPreview on, which the ticks of a going run leave off.
  w.sim.StopTimerFlag = true;
  w.sim.Timer1_Timer();
  EXPECT_FALSE(w.sim.Controls.Timer1.Enabled);
  EXPECT_TRUE(w.sim.Controls.KeyPreview);
  EXPECT_FALSE(w.rig.Tick());  // a switched-off timer delivers nothing
}

TEST(TimerTick, AGameRunsToTheTargetAndStopsThere) {
  Window w;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(w.rig.Tick());  // Track XY: nothing moves
  EXPECT_EQ(w.sim.Robot.GetX(), 80);
  EXPECT_EQ(w.sim.Controls.LblMode.Caption, "Track Coordinates Mode");

  w.sim.mnuRunGame_Click();
  // The bound keeps a run that never arrives from hanging the test: ticks then reaches 5000 and
  // the assertion below fails.
  int ticks = 0;
  while (w.rig.Tick() && ticks < 5000) ++ticks;
  ASSERT_LT(ticks, 5000);
  EXPECT_EQ(w.sim.Controls.LblMode.Caption, "Run Mode");
  EXPECT_LT(w.sim.LastStep.TgtDistance, ToSingle(7.28));
  EXPECT_FALSE(w.sim.Controls.Timer1.Enabled);

  // Game again goes on from there and stops at once while the target is that near.
  w.sim.mnuRunGame_Click();
  EXPECT_TRUE(w.rig.Tick());
  // The restarted run takes one step before its distance is known, and that step may leave the
  // robot on either side of 7.28, so the stop is required only when it is still below.
  if (w.sim.LastStep.TgtDistance < ToSingle(7.28)) {
    EXPECT_FALSE(w.sim.Controls.Timer1.Enabled);
  }
}

TEST(Options, Commands) {
  struct Case {
    const char* name;
    void (Simulation::*command)();
    bool stops;
    int membership, robotAndObstacles, intelligent;
  };
  const Case cases[] = {
      {"Membership Functions", &Simulation::mnuOptionsMembershipFunctions_Click, true, 1, 0, 0},
      {"Robot and Obstacles", &Simulation::mnuOptionsRobotAndObstacles_Click, true, 0, 1, 0},
      {"Intelligent Mechanisms", &Simulation::mnuOptionsIntelligentMechanisms_Click, false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    // Starting a game first clears StopTimerFlag, so a set flag after the option command can only
    // come from that command.
    w.sim.mnuRunGame_Click();
    (w.sim.*c.command)();
    EXPECT_EQ(w.sim.StopTimerFlag, c.stops);
    EXPECT_EQ(w.rig.Windows.MembershipFunctions, c.membership);
    EXPECT_EQ(w.rig.Windows.RobotAndObstacles, c.robotAndObstacles);
    EXPECT_EQ(w.rig.Windows.IntelligentMechanisms, c.intelligent);
    // A stopping run ends after one more tick.
    EXPECT_TRUE(w.rig.Tick());
    EXPECT_EQ(w.sim.Controls.Timer1.Enabled, !c.stops);
  }
}

TEST(Options, InitialiseRobotPositionMovesOnlyTheCentre) {
  Window w;
  // RobotAngle is kept apart from the heading inside Robot. The command sets the latter to 45 and
  // must leave this 17 as it is.
  w.sim.RobotAngle = 17;
  w.sim.mnuOptionsInitRobotPosition_Click();
  EXPECT_EQ(w.sim.Robot.GetX(), 110);
  EXPECT_EQ(w.sim.Robot.GetY(), 90);
  EXPECT_EQ(w.sim.Robot.GetAngle(), 45);
  EXPECT_EQ(w.sim.Robot.GetSpeed(), 4);
  EXPECT_EQ(w.sim.RobotAngle, 17);
  EXPECT_TRUE(w.world.Records.empty());
}

TEST(Options, FammSizeReplacesTheSystems) {
  Window w;
  w.sim.mnuOptionsFAMMSize5x5_Click();
  EXPECT_EQ(w.sim.FuzzySystems[0].Get_No_Of_Inp_Regions(), 5);
  EXPECT_EQ(w.sim.FuzzySystems[1].NumOfRules(), 25);
  EXPECT_EQ(w.sim.FuzzySystems[2].Get_No_Of_Inp_Regions(), 3);
  // A marker value in system 2, which has 3 regions even under 5x5. Its disappearance shows that
  // choosing a size rebuilds that system too, not just those whose size differs.
  w.sim.FuzzySystems[2].Set_VertexA(0, 0, -999);
  w.sim.mnuOptionsFAMMSize3x3_Click();
  EXPECT_EQ(w.sim.FuzzySystems[0].Get_No_Of_Inp_Regions(), 3);
  EXPECT_NE(w.sim.FuzzySystems[2].InputMemFcn(0, 0).A, -999);  // edits are discarded
  EXPECT_TRUE(w.sim.Controls.mnuRunGame.Checked);
}

TEST(Options, HelpAndExit) {
  Window w;
  w.sim.mnuHelp_Click();
  ASSERT_EQ(w.rig.Alerts.Messages.size(), 1u);
  const auto& m = w.rig.Alerts.Messages[0];
  EXPECT_EQ(m.Icon, MsgBoxIcon::Information);
  EXPECT_EQ(m.Title, "fuzzynav");
  EXPECT_EQ(m.Text.find("fuzzynav"), 0u);
  EXPECT_NE(m.Text.find('\n'), std::string::npos);  // title line and credit line
  // If the version were absent, find would return npos, the largest value, and the comparison
  // would fail, so this checks presence as well as position.
  EXPECT_LT(m.Text.find(std::string(" ") + VersionText + " "), m.Text.find('\n'));  // the version on the title line
  EXPECT_FALSE(w.sim.Ending());

  w.sim.mnuFileExit_Click();
  EXPECT_TRUE(w.sim.Ending());
}

TEST(SpeedBar, SetsTheCaptionAndTheInterval) {
  struct Case {
    int value, shown;
  };
  // The handler limits the value to 1 through 150: 0 and -5 become 1, while 151 and 100000 become
  // 150. Bar, caption and interval must then agree on the limited number.
  const Case cases[] = {{1, 1}, {75, 75}, {150, 150}, {0, 1}, {-5, 1}, {151, 150}, {100000, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Window w;
    w.sim.Controls.HScrSimulationSpeed.Value = c.value;
    w.sim.HScrSimulationSpeed_Change();
    EXPECT_EQ(w.sim.Controls.HScrSimulationSpeed.Value, c.shown);
    EXPECT_EQ(w.sim.Controls.LblSimulationSpeed.Caption, std::to_string(c.shown));
    EXPECT_EQ(w.sim.Controls.Timer1.Interval, c.shown);
  }
}

TEST(SpeedBar, TheTickAdvancesTheClockByTheInterval) {
  Window w;
  w.sim.Controls.HScrSimulationSpeed.Value = 150;
  w.sim.HScrSimulationSpeed_Change();
  const double before = w.rig.Clock.Now();
  w.rig.Tick();
  // The interval counts milliseconds and the clock seconds, so 150 advances it by 0.150.
  EXPECT_NEAR(w.rig.Clock.Now() - before, 0.150, 1e-9);
}

TEST(FrameDrag, OnlyShiftWithTheLeftButtonDrags) {
  struct Case {
    Integer button, shift;
    bool drags;
  };
  // Button and shift are compared as whole values, not tested bit by bit: button 3 and shift 3
  // both contain the bit for 1 and are still refused.
  const Case cases[] = {{1, 1, true}, {1, 0, false}, {2, 1, false}, {1, 3, false}, {1, 2, false}, {3, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.button) + "/" + std::to_string(c.shift));
    Window w;
    w.sim.Controls.FraObstacle.Left = 500;
    w.sim.Controls.FraObstacle.Top = 600;
    w.sim.FraObstacle_MouseDown(c.button, c.shift, 10, 20);
    EXPECT_EQ(w.sim.ObstacleDragFlag, c.drags);
    w.sim.FraObstacle_MouseMove(c.button, c.shift, 30, 40);
    // Taken before the button is released, so it holds only what the move drew.
    const auto circles = w.world.Of(Op::Circle);
    EXPECT_EQ(w.sim.Controls.FraObstacle.Visible, !c.drags);
    w.sim.FraObstacle_MouseUp(c.button, c.shift, 700, 800);
    const auto& frame = w.sim.Controls.FraObstacle;
    // Releasing the button ends in the same state whether or not a drag was under way; only a real
    // drag also moves the frame, and in a single move to the release point.
    EXPECT_FALSE(w.sim.ObstacleDragFlag);
    EXPECT_TRUE(frame.Visible);
    if (c.drags) {
      ASSERT_EQ(circles.size(), 1u);
      EXPECT_EQ(circles[0].X1, 30);
      EXPECT_EQ(circles[0].Y1, 40);
      EXPECT_DOUBLE_EQ(circles[0].R, 3.75);
      EXPECT_EQ(circles[0].LineColor, RGB(255, 0, 0));
      EXPECT_EQ(frame.Left, 700);
      EXPECT_EQ(frame.Top, 800);
      EXPECT_EQ(frame.MoveCount, 1);
    } else {
      EXPECT_TRUE(circles.empty());
      EXPECT_EQ(frame.Left, 500);
      EXPECT_EQ(frame.Top, 600);
      EXPECT_EQ(frame.MoveCount, 0);
    }
  }
}

}  // namespace
}  // namespace fnav
