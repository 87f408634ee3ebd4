// The mouse in the world view, the robot information display, and passes nested in
// each other's yields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

// googletest builds a new fixture for each test, but loops inside a test share one simulation, so
// cases there reset what they depend on. Unlike start-up in the menu tests, the drawing from
// Form_Load is not cleared here; tests that count records clear them first.
class MouseTest : public ::testing::Test {
 protected:
  MouseTest() { sim.Form_Load(); }
  RecordingCanvas& World() { return *rig.WorldRecorder(); }
  RecordingCanvas& Info() { return *rig.InfoRecorder(); }
  // Keeps drawing order, which lets a test compare the whole sequence of printed strings at once.
  std::vector<std::string> Texts(const RecordingCanvas& c) const {
    std::vector<std::string> out;
    for (const auto& r : c.Of(Op::Text)) out.push_back(r.Text);
    return out;
  }
  bool HasText(const RecordingCanvas& c, const std::string& text) const {
    const auto t = Texts(c);
    return std::find(t.begin(), t.end(), text) != t.end();
  }

  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
};

TEST_F(MouseTest, ClickStartsWithTheRedCircleAndTesting) {
  sim.mnuRunGame_Click();
  // Set by hand so that a restart would show: starting a run clears this flag, and the right click
  // must not do that.
  sim.StopTimerFlag = true;
  World().ClearRecords();
  const Single tx = sim.Target.GetX(), ty = sim.Target.GetY();
  const long yields = rig.Loop.Yields;

  sim.PicWorld_MouseDown(2, 0, 50, 60);  // right button in Run mode: nothing more

  EXPECT_FALSE(sim.Controls.Timer1.Enabled);
  // Exactly two records, circle before text, make up the common start of a click. The timer is
  // also switched off there, and it is up to the branch for the mode to switch it on again.
  ASSERT_EQ(World().Records.size(), 2u);
  const auto& circle = World().Records[0];
  EXPECT_EQ(circle.Kind, Op::Circle);
  EXPECT_EQ(circle.R, 10);
  EXPECT_EQ(circle.LineColor, Red);
  EXPECT_EQ(circle.X1, 50);
  EXPECT_EQ(circle.Y1, 60);
  const auto& text = World().Records[1];
  EXPECT_EQ(text.Kind, Op::Text);
  EXPECT_EQ(text.Text, "Testing");
  EXPECT_EQ(text.X1, 50);
  EXPECT_EQ(text.Y1, 60);
  EXPECT_EQ(sim.Target.GetX(), tx);
  EXPECT_EQ(sim.Target.GetY(), ty);
  EXPECT_TRUE(sim.StopTimerFlag);
  EXPECT_EQ(sim.Mode, mode::Run);
  EXPECT_EQ(rig.Loop.Yields, yields);
}

// The counterpart of the right click: the timer is off and the stop flag set, and the click has to
// undo both after placing the target, without leaving Run mode.
TEST_F(MouseTest, LeftClickInRunModeMovesTheTargetAndRestartsTheRun) {
  sim.mnuRunGame_Click();
  sim.StopTimerFlag = true;
  sim.Controls.Timer1.Enabled = false;
  sim.PicWorld_MouseDown(1, 0, 150, 40);
  EXPECT_EQ(sim.Target.GetX(), 150);
  EXPECT_EQ(sim.Target.GetY(), 40);
  EXPECT_TRUE(sim.Controls.Timer1.Enabled);
  EXPECT_FALSE(sim.StopTimerFlag);
  EXPECT_EQ(sim.Mode, mode::Run);
}

TEST_F(MouseTest, TestModeClicksPlaceObjectsAndRunAPass) {
  struct Case {
    Integer Button;
    bool ObstacleMoves;
  };
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.Button);
    sim.mnuRunTest_Click();
    const Single ox = sim.TestObstacle.GetX(), oy = sim.TestObstacle.GetY();
    // A value the grid never holds in slot 0. Reading 27.5 there after the click proves the grid
    // was marked anew.
    sim.TestPositions[0].X = -1;  // the click re-marks the grid
    const long yields = rig.Loop.Yields;

    // Both coordinates are exact in binary, so they can be compared with plain equality after
    // passing through Single.
    sim.PicWorld_MouseDown(c.Button, 0, 60.5f, 70.25f);

    EXPECT_EQ(sim.Target.GetX(), 60.5f);
    EXPECT_EQ(sim.Target.GetY(), 70.25f);
    if (c.ObstacleMoves) {
      EXPECT_EQ(sim.TestObstacle.GetX(), 60.5f);
      EXPECT_EQ(sim.TestObstacle.GetY(), 70.25f);
      EXPECT_TRUE(sim.TestObstacle.ObsFillFlag());
      EXPECT_TRUE(sim.TestObstacle.Dynamic());
    } else {
      EXPECT_EQ(sim.TestObstacle.GetX(), ox);
      EXPECT_EQ(sim.TestObstacle.GetY(), oy);
    }
    EXPECT_EQ(sim.TestPositions[0].X, 27.5f);
    // A pass yields once per test slot, so the difference in yields counts passes; here it is
    // exactly one.
    EXPECT_EQ(rig.Loop.Yields - yields, NumTestSlots);
    EXPECT_TRUE(sim.Controls.Timer1.Enabled);
    EXPECT_EQ(sim.Mode, mode::Test);
  }
}

TEST_F(MouseTest, CalibrateSelectionBoundsAreInclusiveSingles) {
  // The Test command is called only to mark the grid, since the Calibrate command does not do so
  // and the slots would otherwise all lie at (0, 0).
  sim.mnuRunTest_Click();
  sim.mnuRunCalibrate_Click();
  const Single x = sim.TestPositions[21].X, y = sim.TestPositions[21].Y;  // (33.6875, 22.5)
  ASSERT_EQ(x, 33.6875f);
  struct Case {
    const char* Name;
    Single X, Y;
    bool Selects;
  };
  // Each bound is computed in double and then rounded to Single, as a click would deliver it. For
  // x = 33.6875 the right bound is 35.9975, which still selects, while 2.32 gives 36.0075, which
  // does not. The corner case shows that the two axes are tested separately: it lies farther than
  // 2.31 in a straight line.
  const Case cases[] = {
      {"on the position", x, y, true},
      {"right bound", ToSingle(x + 2.31), y, true},
      {"left bound", ToSingle(x - 2.31), y, true},
      {"lower bound", x, ToSingle(y + 2.31), true},
      {"corner", ToSingle(x + 2.31), ToSingle(y - 2.31), true},
      {"2.32 to the right", ToSingle(x + 2.32), y, false},
      {"2.32 below", x, ToSingle(y + 2.32), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Parked away from the position, so that a click which selects nothing can be told from one
    // that puts the robot on the slot.
    sim.Robot.SetX(1);
    sim.Robot.SetY(2);
    sim.Controls.LblTargetFollowingFlag.Caption = "none";
    World().ClearRecords();
    const long yields = rig.Loop.Yields;

    sim.PicWorld_MouseDown(1, 0, c.X, c.Y);

    EXPECT_EQ(sim.Target.GetX(), c.X);  // a left click moves the target in every mode
    EXPECT_FALSE(sim.Controls.Timer1.Enabled);
    if (c.Selects) {
      EXPECT_EQ(sim.Robot.GetX(), x);
      EXPECT_EQ(sim.Robot.GetY(), y);
      EXPECT_EQ(rig.Loop.Yields - yields, 2);  // the display and the calibration
      // rfind with start 0 can match only at the beginning, so this is a starts-with test.
      EXPECT_EQ(sim.Controls.LblTargetFollowingFlag.Caption.rfind("FOLLOW TARGET", 0), 0u);
      const auto boxes = World().Of(Op::Box);
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes[0].LineColor, Red);
      EXPECT_TRUE(boxes[0].Filled);
      EXPECT_EQ(boxes[0].Fill, Yellow);
      // The box reaches 2.31 to each side of the slot, the same reach as the selection: from x =
      // 31.3775 on the left to y = 24.81 at the bottom.
      EXPECT_FLOAT_EQ(float(boxes[0].X1), ToSingle(x - 2.31));
      EXPECT_FLOAT_EQ(float(boxes[0].Y2), ToSingle(y + 2.31));
    } else {
      EXPECT_EQ(sim.Robot.GetX(), 1);
      EXPECT_EQ(rig.Loop.Yields - yields, 0);
      EXPECT_EQ(sim.Controls.LblTargetFollowingFlag.Caption, "none");
      EXPECT_TRUE(World().Of(Op::Box).empty());
    }
  }
}

TEST_F(MouseTest, CalibrateSelectsTheFirstSlotWithinReach) {
  sim.mnuRunCalibrate_Click();
  sim.TestPositions[5] = TestPosition{100, 100, 0};
  sim.TestPositions[7] = TestPosition{101, 100, 0};
  // The click is 0.9 from slot 5 and only 0.1 from slot 7, yet slot 5 is taken: the search stops
  // at the first slot in reach and does not look for the nearest.
  sim.PicWorld_MouseDown(1, 0, 100.9f, 100);
  EXPECT_EQ(sim.Robot.GetX(), 100);
  // Before any grid was marked every other slot is at the corner.
  sim.PicWorld_MouseDown(1, 0, 1, 1);
  EXPECT_EQ(sim.Robot.GetX(), 0);
  EXPECT_EQ(sim.Robot.GetY(), 0);
}

TEST_F(MouseTest, CalibrateClickTwiceAddsTheTurnTwice) {
  // With every output of system 1 set to 1, the turn is one degree whichever rules fire, so the
  // headings below can be worked out by hand: 45, 44, 43.
  for (Integer k = 0; k < sim.FuzzySystems[1].NumOfOutputs(); ++k) sim.FuzzySystems[1].LoadOutputVariable(k, 1);
  sim.mnuRunTest_Click();
  sim.mnuRunCalibrate_Click();
  const Single x = sim.TestPositions[21].X, y = sim.TestPositions[21].Y;
  ASSERT_EQ(sim.RobotAngle, 45);
  // The target just east of the position: on side 0 for every heading the clicks give.
  sim.PicWorld_MouseDown(1, 0, x + 1, y);
  EXPECT_NEAR(sim.RobotAngle, 44, 1e-4);
  sim.PicWorld_MouseDown(1, 0, x + 1, y);
  EXPECT_NEAR(sim.RobotAngle, 43, 1e-4);
  EXPECT_EQ(sim.TestPositions[21].Angle, sim.RobotAngle);
  // The turn is added to what the keys left, not to the stored heading.
  sim.RobotAngle = 200;
  sim.PicWorld_MouseDown(1, 0, x + 1, y);
  EXPECT_NEAR(sim.RobotAngle, 199, 1e-4);
}

TEST_F(MouseTest, NCalibrateClickRunsThreePasses) {
  sim.mnuRunNCalibrate_Click();
  const long yields = rig.Loop.Yields;
  sim.PicWorld_MouseDown(1, 0, 27.5f, 22.5f);
  // One yield for showing the robot, then three full passes over the slots.
  EXPECT_EQ(rig.Loop.Yields - yields, 1 + 3 * NumTestSlots);
  EXPECT_FALSE(sim.Controls.Timer1.Enabled);
}

TEST_F(MouseTest, TrackXYShowsThePointer) {
  sim.mnuRunTrackXY_Click();
  struct Case {
    Single X, Y;
    const char* Text;
  };
  const Case cases[] = {{12.5f, 40, "x=12.5, y=40"}, {0.231f, 141, "x=0.231, y=141"}, {219.75f, -3, "x=219.75, y=-3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    for (Integer button : {Integer(1), Integer(2)}) {
      // Each click clears the display and writes one line, so the count of two holds only if the
      // earlier click's records are gone.
      Info().ClearRecords();
      sim.PicWorld_MouseDown(button, 0, c.X, c.Y);
      ASSERT_EQ(Info().Records.size(), 2u);
      EXPECT_EQ(Info().Records[0].Kind, Op::Clear);
      EXPECT_EQ(Info().Records[1].Text, c.Text);
      EXPECT_EQ(Info().Records[1].LineColor, Black);
      EXPECT_FALSE(sim.Controls.Timer1.Enabled);
    }
  }
}

TEST_F(MouseTest, MouseMoveWritesCoordinatesOnlyInTrackXY) {
  // The modes are assigned directly, which avoids the drawing and grid marking that the menu
  // commands could add.
  for (Long m : {mode::Run, mode::Test, mode::Calibrate, mode::NCalibrate}) {
    sim.Mode = m;
    World().ClearRecords();
    Info().ClearRecords();
    sim.PicWorld_MouseMove(0, 0, 12.5f, 40);
    EXPECT_TRUE(World().Records.empty()) << m;
    EXPECT_TRUE(Info().Records.empty()) << m;
  }
  sim.Mode = mode::TrackXY;
  World().ClearRecords();
  Info().ClearRecords();
  sim.PicWorld_MouseMove(0, 0, 12.5f, 40);
  sim.PicWorld_MouseMove(0, 0, 13, 41);
  const auto texts = World().Of(Op::Text);
  ASSERT_EQ(texts.size(), 2u);  // not erased: both at the same place
  for (const auto& t : texts) {
    EXPECT_FLOAT_EQ(float(t.X1), 0.231f);
    EXPECT_EQ(t.Y1, 141);
  }
  EXPECT_EQ(texts[0].Text, "x=12.5, y=40");
  EXPECT_TRUE(World().Of(Op::Clear).empty());
  // Each move clears the information display and writes it again, giving two records per move,
  // whereas the world view gathers both texts.
  ASSERT_EQ(Info().Records.size(), 4u);
  EXPECT_EQ(Info().Records[2].Kind, Op::Clear);
  EXPECT_EQ(Info().Records[3].Text, "x=13, y=41");
}

TEST_F(MouseTest, ShowRobotInfoDrawsTheSceneAndTheNumbers) {
  // The robot is placed on slot 4 at (100, 100). The target is 10 to its right, which gives angle
  // 0, and the obstacle is 10 above it, which gives angle 90 because y grows downwards.
  sim.Target.Init(&sim.PicWorld(), 110, 100, 3.75f);
  sim.TestObstacle.Init(&sim.PicWorld(), 100, 90, 3.75f, true, true);
  sim.TestPositions[4] = TestPosition{100, 100, 0};
  // Every flag starts opposite to what the call must leave, so none of the checks can pass by
  // chance.
  sim.TargetFollowingFlag = sim.ObstacleAvoidanceFlag = sim.FuzzySpeedFlag = true;
  sim.DataMonitorFlag = false;
  sim.StopTimerFlag = false;
  World().ClearRecords();
  const long yields = rig.Loop.Yields;

  sim.ShowRobotInfo(4);

  EXPECT_FALSE(sim.TargetFollowingFlag);
  EXPECT_FALSE(sim.ObstacleAvoidanceFlag);
  EXPECT_FALSE(sim.FuzzySpeedFlag);
  EXPECT_TRUE(sim.DataMonitorFlag);
  EXPECT_TRUE(sim.StopTimerFlag);
  EXPECT_EQ(rig.Loop.Yields - yields, 1);
  EXPECT_EQ(sim.Robot.GetX(), 100);
  // The target's letter first, then the key help and the numbers.
  const std::vector<std::string> expected{
      "X", "F2: Pause,   F6: DataMonitor,   F7: FuzzySpeed ,   F8: Obstacle Avoidance,   F9: Seek Target",
      "Target Angle = 0", "Obstacle Angle = 90", "Speed = 0", "Angle between Target and Obstacle = 0"};
  EXPECT_EQ(Texts(World()), expected);
  EXPECT_EQ(World().Of(Op::Text).back().LineColor, Blue);
  // The labels show two decimals, while the same angle printed into the world view reads just 90.
  EXPECT_EQ(sim.Controls.LblObstacleAngle.Caption, "90.00");
  EXPECT_EQ(sim.Controls.LblObstacleDistance.Caption, "10.00");
  EXPECT_EQ(sim.Controls.LblTargetAngle.Caption, "0.00");
  EXPECT_EQ(sim.Controls.LblTargetDistance.Caption, "10.00");
  // The dotted red line to the target, then the magenta one to the obstacle.
  const auto lines = World().Of(Op::Line);
  const auto dotted = std::find_if(lines.begin(), lines.end(), [](const auto& l) {
    return l.LineColor == Red && l.Style == DrawStyle::Dot && l.X2 == 110 && l.Y2 == 100;
  });
  EXPECT_NE(dotted, lines.end());
  EXPECT_EQ(lines.back().LineColor, Magenta);
  EXPECT_EQ(lines.back().Style, DrawStyle::Solid);
  EXPECT_EQ(lines.back().Y2, 90);
}

// The pause takes effect partway through: the letter and the key help are drawn and
// DataMonitorFlag is already set, but the numbers, the labels and the stop request are skipped.
TEST_F(MouseTest, ShowRobotInfoWhilePausedShowsNoNumbers) {
  sim.TestPositions[4] = TestPosition{100, 100, 0};
  sim.PauseFlag = true;
  sim.StopTimerFlag = false;
  sim.Controls.LblTargetDistance.Caption = "before";
  World().ClearRecords();
  sim.ShowRobotInfo(4);
  const std::vector<std::string> expected{
      "X", "F2: Pause,   F6: DataMonitor,   F7: FuzzySpeed ,   F8: Obstacle Avoidance,   F9: Seek Target"};
  EXPECT_EQ(Texts(World()), expected);
  EXPECT_EQ(sim.Controls.LblTargetDistance.Caption, "before");
  EXPECT_FALSE(sim.StopTimerFlag);
  EXPECT_TRUE(sim.DataMonitorFlag);
}

TEST_F(MouseTest, ClickDuringAPassRunsANestedPassThenTheOuterOneGoesOn) {
  sim.mnuRunTest_Click();
  const long base = rig.Loop.Yields;
  int deepest = 0;
  long nestedReturnedAt = -1;
  // The callback runs inside the outer pass's yield, so a click made here is handled while that
  // pass is still on the stack, much as a real event loop would deliver it.
  rig.Loop.OnYield = [&] {
    deepest = std::max(deepest, sim.PassDepth);
    if (rig.Loop.Yields - base == 100 && nestedReturnedAt < 0) {
      sim.PicWorld_MouseDown(1, 0, 70, 120);
      nestedReturnedAt = rig.Loop.Yields - base;
    }
  };
  sim.PicWorld_MouseDown(2, 0, 150, 60);

  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(sim.PassDepth, 0);
  // The nested pass runs to its end within yield 100 of the outer one, which then makes its
  // remaining NumTestSlots - 100 yields. Together they give two full passes.
  EXPECT_EQ(nestedReturnedAt, 100 + NumTestSlots);
  EXPECT_EQ(rig.Loop.Yields - base, 2 * NumTestSlots);
  // The outer click used the right button, which does not place the obstacle, so 70 can only come
  // from the nested click.
  EXPECT_EQ(sim.TestObstacle.GetX(), 70);  // the nested click's placement stays
}

TEST_F(MouseTest, EndingDuringANestedPassReturnsAllTheWayOut) {
  sim.mnuRunTest_Click();
  const long base = rig.Loop.Yields;
  long endedAt = -1;
  bool clicked = false;
  rig.Loop.OnYield = [&] {
    const long n = rig.Loop.Yields - base;
    if (n == 100 && !clicked) {
      clicked = true;
      sim.PicWorld_MouseDown(1, 0, 70, 120);
    } else if (sim.PassDepth == 2 && n == 150 && endedAt < 0) {
      // Yield 150 is 50 yields into the nested pass, so both passes are open when the program ends
      // and both have to return early.
      rig.Loop.EndProgram();
      endedAt = n;
    }
  };
  sim.PicWorld_MouseDown(2, 0, 150, 60);

  ASSERT_EQ(endedAt, 150);
  // With two passes open, at most two further yields are tolerated while they unwind.
  EXPECT_LE(rig.Loop.Yields - base - endedAt, 2);
  EXPECT_EQ(sim.PassDepth, 0);
  // Nothing more runs once the program is ending.
  const long yields = rig.Loop.Yields;
  sim.PicWorld_MouseDown(2, 0, 150, 60);
  EXPECT_EQ(rig.Loop.Yields, yields);
}

TEST_F(MouseTest, EndingWhileShowingTheRobotSkipsTheCalibration) {
  for (Long m : {mode::Calibrate, mode::NCalibrate}) {
    SCOPED_TRACE(m);
    // Ending is not undone within a simulation, so each mode needs a rig of its own.
    HeadlessRig local;
    Simulation& s = *local.Sim;
    s.Form_Load();
    s.mnuRunNCalibrate_Click();  // marks the grid
    s.Mode = m;
    // Installed only after the grid is marked. The first yield of the click, the one from showing
    // the robot, then ends the program.
    local.Loop.OnYield = [&] { local.Loop.EndProgram(); };
    const long yields = local.Loop.Yields;
    s.PicWorld_MouseDown(1, 0, 27.5f, 22.5f);
    EXPECT_EQ(local.Loop.Yields - yields, 1);
    // The caption still has its start-up text. A calibration would have replaced it with one that
    // begins with FOLLOW TARGET.
    EXPECT_EQ(s.Controls.LblTargetFollowingFlag.Caption, "TargetFollowingFlag");
    EXPECT_EQ(s.PassDepth, 0);
  }
}

}  // namespace
}  // namespace fnav
