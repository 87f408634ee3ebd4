// Calibrating one test position, and three passes over the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

// The two sizes are far apart, so a change in heading tells which engines took part and with which
// sign: -1 is a target on the left alone, -1 + 100 = 99 is a target and an obstacle both on the
// left.
constexpr Single TargetOut = 1, ObstacleOut = 100;

// Writes one value into every output variable of the engine, so that its result no longer depends
// on the angle and distance it is given. The expected turns below count on this.
void MakeConstant(FuzzyClass& system, Single value) {
  for (Integer k = 0; k < system.NumOfOutputs(); ++k) system.LoadOutputVariable(k, value);
}

class CalibrationTest : public ::testing::Test {
 protected:
  // Runs after the member initialisers at the end of the class, so sim is already bound here.
  // Google Test builds a new fixture for each TEST_F, so no test sees the state another one left.
  CalibrationTest() { sim.Form_Load(); }
  void UseConstantTurns() {
    MakeConstant(sim.FuzzySystems[0], ObstacleOut);
    MakeConstant(sim.FuzzySystems[1], TargetOut);
  }
  void Place(Single tx, Single ty, Single ox, Single oy) {
    sim.Target.Init(&sim.PicWorld(), tx, ty, 3.75f);
    sim.TestObstacle.Init(&sim.PicWorld(), ox, oy, 3.75f, true, true);
  }
  // Gives each label a caption and colours that the calibration does not write, so a label it
  // skipped can be told from one it rewrote, and a text colour it left alone shows as DarkGrey.
  void MarkLabels() {
    // Pointers, because a braced list of the labels themselves would hold copies and the marks
    // would be lost.
    for (LabelState* l : {&sim.Controls.LblTargetFollowingFlag, &sim.Controls.LblTargetPosition,
                          &sim.Controls.LblFuzzySpeedFlag, &sim.Controls.LblObstacleAvoidanceFlag,
                          &sim.Controls.LblObstaclePosition}) {
      *l = LabelState{"untouched", /*ForeColor*/ DarkGrey, /*BackColor*/ Cyan};
    }
  }

  HeadlessRig rig;
  // Has to stay below rig: members are initialised in the order of declaration, and this reference
  // is taken from the rig.
  Simulation& sim = *rig.Sim;
};

struct LabelExpect {
  const char* Caption;
  // Background first, then text, the reverse of the order in which MarkLabels fills a LabelState:
  // {"...", Blue, White} means white text on blue.
  Color Back, Fore;
};

void ExpectLabel(const LabelState& l, const LabelExpect& e, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(l.Caption, e.Caption);
  EXPECT_EQ(l.BackColor, e.Back);
  EXPECT_EQ(l.ForeColor, e.Fore);
}

TEST_F(CalibrationTest, LabelsAndTurnsFollowTheSidesAndTheAngleGap) {
  UseConstantTurns();
  // The robot at (100, 100) facing east (stored heading 0).
  constexpr LabelExpect Untouched{"untouched", Cyan, DarkGrey};
  constexpr LabelExpect Grey{"", LightGrey, DarkGrey};  // text colour left as it was
  struct Case {
    const char* Name;
    Single Tx, Ty, Ox, Oy;
    LabelExpect TargetPosition, ObstacleAvoidance, ObstaclePosition;
    // Expected change of RobotAngle: a target on the right adds 1 and one on the left subtracts 1,
    // while an avoided obstacle pushes the other way by 100.
    double Added;
  };
  // Distances and angles are taken from (100, 100). The avoidance range is 19 and exclusive: x =
  // 119 is not avoided, x = 118.9 is. An obstacle at (110, 95) lies at atan(5 / 10) = 26.565
  // degrees; one at (105, 110) is only 11.2 away but at 63.4 degrees, too far from the target's 0.
  const Case cases[] = {
      {"target on side 1, obstacle far", 110, 110, 100, 170,
       {"FOLLOW TARGET @RIGHT SIDE: angle = 45.000", Blue, White}, Grey, Untouched, +1},
      {"target on side 0, obstacle far", 110, 90, 100, 170,
       {"FOLLOW TARGET @LEFT SIDE: angle = 45.000", Red, White}, Grey, Untouched, -1},
      {"obstacle close on side 0", 130, 70, 110, 95,
       {"FOLLOW TARGET @LEFT SIDE: angle = 45.000", Red, White}, {"AVOID OBSTACLE", Yellow, Red},
       {"AVOID OBSTACLE @LEFT SIDE, angle= 26.565", Red, White}, -1 + 100},
      {"obstacle close on side 1", 130, 130, 110, 105,
       {"FOLLOW TARGET @RIGHT SIDE: angle = 45.000", Blue, White}, {"AVOID OBSTACLE", Yellow, Red},
       {"AVOID OBSTACLE @RIGHT SIDE, angle= 26.565", Blue, White}, +1 - 100},
      {"obstacle close but 63 degrees from the target's angle", 130, 100, 105, 110,
       {"FOLLOW TARGET @LEFT SIDE: angle = 0.000", Red, White}, Grey, Untouched, -1},
      {"obstacle exactly at the avoidance range", 150, 100, 119, 100,
       {"FOLLOW TARGET @LEFT SIDE: angle = 0.000", Red, White}, Grey, Untouched, -1},
      // Unlike the test pass, an obstacle beyond the target is still avoided.
      {"obstacle beyond a nearer target", 110, 100, 118.9f, 100,
       {"FOLLOW TARGET @LEFT SIDE: angle = 0.000", Red, White}, {"AVOID OBSTACLE", Yellow, Red},
       {"AVOID OBSTACLE @LEFT SIDE, angle= 0.000", Red, White}, -1 + 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MarkLabels();
    Place(c.Tx, c.Ty, c.Ox, c.Oy);
    // The pass writes the new heading back into the slot, so the slot has to be reset for each
    // case.
    sim.TestPositions[3] = TestPosition{100, 100, 0};
    // Differs from the stored heading on purpose. The captions show angles measured from the
    // slot's 0, while the turn is added to these 20 degrees: the first case reads 45.000 and ends
    // at 21.
    sim.RobotAngle = 20;
    sim.StopTimerFlag = false;
    const long yields = rig.Loop.Yields;
    Integer slot = 3;

    sim.CalibrateRobot(slot);

    EXPECT_NEAR(sim.RobotAngle - 20.0, c.Added, 1e-3);
    EXPECT_EQ(sim.TestPositions[3].Angle, sim.RobotAngle);
    ExpectLabel(sim.Controls.LblTargetPosition, c.TargetPosition, "LblTargetPosition");
    ExpectLabel(sim.Controls.LblObstacleAvoidanceFlag, c.ObstacleAvoidance, "LblObstacleAvoidanceFlag");
    ExpectLabel(sim.Controls.LblObstaclePosition, c.ObstaclePosition, "LblObstaclePosition");
    EXPECT_EQ(sim.Controls.LblTargetFollowingFlag.Caption.rfind("FOLLOW TARGET: angle difference = ", 0), 0u);
    // White although MarkLabels set DarkGrey: the pass rewrites this label's text colour, which it
    // does not do for a grey avoidance label.
    ExpectLabel(sim.Controls.LblFuzzySpeedFlag, {"", LightGrey, White}, "LblFuzzySpeedFlag");
    EXPECT_TRUE(sim.StopTimerFlag);  // every distance in the world is below 630
    EXPECT_EQ(rig.Loop.Yields - yields, 1);
    EXPECT_EQ(sim.PassDepth, 0);
  }
}

TEST_F(CalibrationTest, WritesTheEnginesAndTheMonitor) {
  UseConstantTurns();
  // These three start out opposite to what the pass must leave, so the checks below prove that it
  // wrote them.
  sim.FuzzySpeedFlag = true;
  sim.TargetFollowingFlag = false;
  sim.DataMonitorFlag = false;
  Place(110, 90, 100, 170);
  sim.TestPositions[0] = TestPosition{100, 100, 0};
  Integer slot = 0;
  sim.CalibrateRobot(slot);

  EXPECT_FALSE(sim.FuzzySpeedFlag);
  EXPECT_TRUE(sim.TargetFollowingFlag);
  EXPECT_TRUE(sim.ObstacleAvoidanceFlag);
  EXPECT_TRUE(sim.DataMonitorFlag);
  ExpectLabel(sim.Controls.LblTargetFollowingFlag, {"FOLLOW TARGET: angle difference = 45.000", Yellow, Red},
              "LblTargetFollowingFlag");
  // The negated target output; no obstacle output and no speed.
  EXPECT_EQ(sim.Controls.LblFuzzyOutput[1].Caption, "-1.0000");
  EXPECT_EQ(sim.Controls.LblFuzzyOutput[0].Caption, "0.0000");
  EXPECT_EQ(sim.Controls.LblFuzzyOutput[2].Caption, "0.0000");
  EXPECT_EQ(sim.Controls.LblTargetAngle.Caption, "45.00");
}

TEST_F(CalibrationTest, PausedCalibrationRedrawsButChangesNothing) {
  UseConstantTurns();
  MarkLabels();
  Place(110, 110, 110, 95);
  // A heading other than RobotAngle, so that a pass which copied 20 into the slot would be
  // noticed.
  sim.TestPositions[9] = TestPosition{100, 100, 12};
  sim.RobotAngle = 20;
  sim.PauseFlag = true;
  // Drops what was drawn while loading, so the shapes found below can only come from this pass.
  rig.WorldRecorder()->ClearRecords();
  const long yields = rig.Loop.Yields;
  Integer slot = 9;

  sim.CalibrateRobot(slot);

  EXPECT_EQ(rig.Loop.Yields - yields, 1);
  EXPECT_EQ(sim.RobotAngle, 20);
  EXPECT_EQ(sim.TestPositions[9].Angle, 12);
  EXPECT_EQ(sim.Controls.LblTargetPosition.Caption, "untouched");
  EXPECT_EQ(sim.Controls.LblObstacleAvoidanceFlag.Caption, "untouched");
  EXPECT_FALSE(sim.StopTimerFlag);
  // The robot, the big box, the target and the ring were still drawn.
  bool box = false, target = false, ring = false;
  for (const auto& r : rig.WorldRecorder()->Records) {
    if (r.Kind == RecordingCanvas::Op::Box && r.LineColor == Red && r.X1 == -100 && r.Y2 == 300) box = true;
    // The obstacle is at x = 110 too, so the position alone would not identify the target; the red
    // fill has to match as well.
    if (r.Kind == RecordingCanvas::Op::Circle && r.Fill == Red && r.Filled && r.X1 == 110) target = true;
    if (r.Kind == RecordingCanvas::Op::Circle && r.R == 4 && r.LineColor == Yellow) ring = true;
  }
  EXPECT_TRUE(box);
  EXPECT_TRUE(target);
  EXPECT_TRUE(ring);
}

TEST_F(CalibrationTest, SlotOutsideTheGridIsIgnored) {
  sim.RobotAngle = 20;
  // The slots run from 0 to 567, so 568 is the first index past the end.
  for (Integer bad : {Integer(-1), Integer(568), Integer(32767)}) {
    Integer slot = bad;
    sim.CalibrateRobot(slot);
    EXPECT_EQ(sim.RobotAngle, 20);
    EXPECT_EQ(sim.Controls.LblTargetFollowingFlag.Caption, "TargetFollowingFlag");
  }
}

TEST_F(CalibrationTest, NCalibrateVisitsAllSlotsThreeTimes) {
  sim.mnuRunNCalibrate_Click();
  sim.FuzzySpeedFlag = true;
  sim.DataMonitorFlag = true;
  rig.WorldRecorder()->ClearRecords();
  const long yields = rig.Loop.Yields;
  Integer unused = 0;

  sim.NCalibrateRobot(unused);

  // One yield for each position visited: 3 * 568 = 1704.
  EXPECT_EQ(rig.Loop.Yields - yields, 3 * NumTestSlots);
  EXPECT_FALSE(sim.FuzzySpeedFlag);
  EXPECT_FALSE(sim.DataMonitorFlag);
  EXPECT_TRUE(sim.StopTimerFlag);
  EXPECT_EQ(sim.PassDepth, 0);
  // The robot symbol in the top left corner once per pass: slot 567.
  int corner = 0;
  // The radius is compared with a tolerance because a Single cannot hold 1.16 exactly.
  for (const auto& r : rig.WorldRecorder()->Of(RecordingCanvas::Op::Circle))
    if (std::fabs(r.R - 1.16) < 1e-4 && r.X1 == 0 && r.Y1 == 0) ++corner;
  EXPECT_EQ(corner, 3);
}

TEST_F(CalibrationTest, NCalibrateIsThreeConsecutiveTestPasses) {
  HeadlessRig other;
  Simulation& twin = *other.Sim;
  twin.Form_Load();
  // Both simulations enter the same mode from the same loaded state, so the way the passes are
  // started is the only difference between them.
  sim.mnuRunTest_Click();
  twin.mnuRunTest_Click();

  Integer unused = 0;
  sim.NCalibrateRobot(unused);
  for (int pass = 0; pass < 3; ++pass) twin.TestLoop();

  // Without a heading that moved away from 45, the equalities below would also hold for two runs
  // that never steered.
  EXPECT_NE(sim.RobotAngle, 45);
  EXPECT_EQ(sim.RobotAngle, twin.RobotAngle);
  EXPECT_EQ(sim.Robot.GetNewOrientationAngle(), twin.Robot.GetNewOrientationAngle());
  for (int i = 0; i < NumTestSlots; ++i) ASSERT_EQ(sim.TestPositions[i].Angle, twin.TestPositions[i].Angle) << i;
}

TEST_F(CalibrationTest, NCalibratePassStartsWhereThePreviousEnded) {
  sim.mnuRunNCalibrate_Click();
  // After the first pass, switch both engines off: the later passes then only carry
  // the heading the first one left.
  const long base = rig.Loop.Yields;
  Single carried = 0;
  rig.Loop.OnYield = [&] {
    // The yield count already includes the current yield when the hook runs, so this lets through
    // just the last yield of the first pass.
    if (rig.Loop.Yields - base != NumTestSlots) return;
    carried = sim.RobotAngle;
    sim.Form_KeyDown(vk::F8, 0);
    sim.Form_KeyDown(vk::F9, 0);
  };
  Integer unused = 0;
  sim.NCalibrateRobot(unused);

  ASSERT_NE(carried, 45);
  EXPECT_EQ(sim.TestPositions[0].Angle, carried);
  EXPECT_EQ(sim.TestPositions[567].Angle, carried);
  EXPECT_EQ(sim.RobotAngle, carried);
}

TEST_F(CalibrationTest, NCalibrateOutputsCarryOverFromOnePassToTheNext) {
  sim.mnuRunNCalibrate_Click();
  // The monitor on for the last position of the first pass; then both engines off, so
  // the first position of the second pass computes nothing and shows what is carried.
  const long base = rig.Loop.Yields;
  std::string lastOfFirstPass;
  rig.Loop.OnYield = [&] {
    const long done = rig.Loop.Yields - base;
    // The yield before the last position: switched on here, the monitor shows that position's
    // output, which the next yield then reads.
    if (done == NumTestSlots - 1) sim.DataMonitorFlag = true;
    if (done == NumTestSlots) {
      lastOfFirstPass = sim.Controls.LblFuzzyOutput[1].Caption;
      sim.Form_KeyDown(vk::F8, 0);
      sim.Form_KeyDown(vk::F9, 0);
      // Overwritten so that the final check cannot pass on a caption left from the first pass; the
      // second pass has to write the value again.
      sim.Controls.LblFuzzyOutput[1].Caption = "untouched";
    }
    // Off again after one position, which keeps the rest of the run from replacing the caption
    // under test.
    if (done == NumTestSlots + 1) sim.DataMonitorFlag = false;
  };
  Integer unused = 0;
  sim.NCalibrateRobot(unused);

  ASSERT_FALSE(lastOfFirstPass.empty());
  // A zero could not be told from outputs that were reset between the passes.
  ASSERT_NE(lastOfFirstPass, "0.0000");
  EXPECT_EQ(sim.Controls.LblFuzzyOutput[1].Caption, lastOfFirstPass);
}

}  // namespace
}  // namespace fnav
