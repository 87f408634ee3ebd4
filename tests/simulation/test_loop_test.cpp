// The test grid and the test pass.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/headless.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

constexpr Single TargetOut = 1, ObstacleOut = 100, SeekSpeedOut = 7, AvoidSpeedOut = 9;

// Every rule of a system gives the same output, so what a pass added to the heading
// tells which steps ran: the target step adds +-1, the obstacle step +-100.
void MakeConstant(FuzzyClass& system, Single value) {
  for (Integer k = 0; k < system.NumOfOutputs(); ++k) system.LoadOutputVariable(k, value);
}

class TestLoopTest : public ::testing::Test {
 protected:
  TestLoopTest() { sim.Form_Load(); }

  void UseConstantSystems() {
    MakeConstant(sim.FuzzySystems[0], ObstacleOut);
    MakeConstant(sim.FuzzySystems[1], TargetOut);
    MakeConstant(sim.FuzzySystems[2], SeekSpeedOut);
    MakeConstant(sim.FuzzySystems[3], AvoidSpeedOut);
  }
  // Every slot at the same place, with the given stored heading.
  void FillSlots(Single x, Single y, Single angle = 0) {
    for (auto& p : sim.TestPositions) p = TestPosition{x, y, angle};
  }
  void Place(Single tx, Single ty, Single ox, Single oy) {
    sim.Target.Init(&sim.PicWorld(), tx, ty, 3.75f);
    sim.TestObstacle.Init(&sim.PicWorld(), ox, oy, 3.75f, true, true);
  }
  // Calls `action` at the n-th yield of the pass that starts now (1 = after slot 0).
  void AtYield(long n, std::function<void()> action) {
    const long base = rig.Loop.Yields;
    rig.Loop.OnYield = [this, base, n, action] {
      if (rig.Loop.Yields - base == n) action();
    };
  }
  long Count(RecordingCanvas::Op kind, Single radius, Color fill) const {
    long n = 0;
    for (const auto& r : rig.WorldRecorder()->Of(kind))
      if (std::fabs(r.R - radius) < 1e-4 && r.Filled && r.Fill == fill) ++n;
    return n;
  }

  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
};

TEST_F(TestLoopTest, GridHas567PositionsColumnByColumnAndLeavesTheLastSlot) {
  sim.TestPositions[567] = TestPosition{5, 6, 7};
  sim.MarkTestPositions();

  struct Case {
    int Slot;
    Single X, Y;
  };
  const Case cases[] = {{0, 27.5f, 22.5f}, {1, 27.5f, 29.25f}, {20, 27.5f, 157.5f},
                        {21, 33.6875f, 22.5f}, {566, 188.375f, 157.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Slot);
    EXPECT_FLOAT_EQ(sim.TestPositions[c.Slot].X, c.X);
    EXPECT_FLOAT_EQ(sim.TestPositions[c.Slot].Y, c.Y);
  }
  for (int i = 0; i < 567; ++i) {
    // X accumulated column by column, 21 rows each; every stored heading starts at 0.
    ASSERT_EQ(sim.TestPositions[i].Angle, 0) << i;
    if (i % 21 != 0) {
      ASSERT_EQ(sim.TestPositions[i].X, sim.TestPositions[i - 1].X) << i;
      ASSERT_GT(sim.TestPositions[i].Y, sim.TestPositions[i - 1].Y) << i;
    }
  }
  EXPECT_EQ(sim.TestPositions[567].X, 5);
  EXPECT_EQ(sim.TestPositions[567].Y, 6);
  EXPECT_EQ(sim.TestPositions[567].Angle, 7);

  // One blue dot per position (the red points are the robot's), every one of them
  // three pixels wide, though the robot drawn after each dot leaves the width at 1.
  std::vector<RecordingCanvas::Record> dots;
  for (const auto& r : rig.WorldRecorder()->Of(RecordingCanvas::Op::Point))
    if (r.LineColor == Blue) dots.push_back(r);
  ASSERT_EQ(dots.size(), 567u);
  for (std::size_t i = 0; i < dots.size(); ++i) ASSERT_EQ(dots[i].DrawWidth, 3) << "dot " << i;
  EXPECT_FLOAT_EQ(float(dots[21].X1), 33.6875f);
}

TEST_F(TestLoopTest, GridNeverWritesPastTheLastSlot) {
  // So thin a world that the row step rounds to 0: one point would repeat forever.
  sim.PicWorld().SetScaleHeight(1e-44f);
  sim.MarkTestPositions();
  long dots = 0;
  for (const auto& r : rig.WorldRecorder()->Of(RecordingCanvas::Op::Point))
    if (r.LineColor == Blue) ++dots;
  EXPECT_EQ(dots, NumTestSlots);
  EXPECT_EQ(sim.TestPositions[567].X, 27.5f);
}

TEST_F(TestLoopTest, StepsRunOnlyUnderTheirStrictConditions) {
  UseConstantSystems();
  // The robot at (100, 100); which steps the first position runs.
  struct Case {
    const char* Name;
    Single Tx, Ty, Ox, Oy;
    bool TargetStep, ObstacleStep;
  };
  const Case cases[] = {
      {"obstacle far", 160, 100, 100, 160, true, false},
      {"obstacle exactly 9.25 away", 160, 100, 90.75f, 100, false, true},
      {"obstacle 9.3 away", 160, 100, 90.7f, 100, true, true},
      {"obstacle straight east", 160, 100, 115, 100, false, true},
      {"obstacle 0.38 degrees north of east", 160, 100, 115, 99.9f, false, true},
      {"obstacle 0.76 degrees north of east", 160, 100, 115, 99.8f, true, true},
      {"obstacle exactly at the avoidance range", 160, 100, 81, 100, true, false},
      {"obstacle just inside the avoidance range", 160, 100, 81.1f, 100, true, true},
      {"obstacle as far as the target", 115, 100, 85, 100, true, false},
      {"obstacle farther than the target", 114, 100, 85, 100, true, false},
      {"obstacle closer than the target", 116, 100, 85, 100, true, true},
      {"neither step", 103, 100, 95, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FillSlots(100, 100, 33);
    Place(c.Tx, c.Ty, c.Ox, c.Oy);
    sim.RobotAngle = 10;
    sim.TestLoop();
    const double added = sim.TestPositions[0].Angle - 10.0;
    const long hundreds = std::lround(added / ObstacleOut);
    EXPECT_EQ(hundreds != 0, c.ObstacleStep) << added;
    EXPECT_NEAR(std::fabs(added - hundreds * ObstacleOut), c.TargetStep ? 1.0 : 0.0, 1e-3) << added;
  }
}

TEST_F(TestLoopTest, HeadingCarriesFromPositionToPosition) {
  UseConstantSystems();
  FillSlots(100, 100, 33);
  Place(160, 100, 100, 160);  // only the target step runs
  sim.RobotAngle = 10;
  sim.TestLoop();
  // Each position adds one target output to what the previous one left.
  EXPECT_NEAR(std::fabs(sim.TestPositions[0].Angle - 10.0), 1.0, 1e-3);
  for (int i = 1; i < NumTestSlots; ++i)
    ASSERT_NEAR(std::fabs(sim.TestPositions[i].Angle - sim.TestPositions[i - 1].Angle), 1.0, 1e-3) << i;
  EXPECT_EQ(sim.RobotAngle, sim.TestPositions[567].Angle);
  EXPECT_EQ(sim.Robot.GetAngle(), sim.RobotAngle);
}

TEST_F(TestLoopTest, HeadingIsMeasuredFromTheLineDrawnLastNotTheStoredAngle) {
  UseConstantSystems();
  // Drawn last facing east; the first slot's stored heading faces south.
  sim.Robot.SetAngle(0);
  sim.Robot.DrawSimple(Black);
  FillSlots(100, 100, 0);
  sim.TestPositions[0].Angle = 90;
  Place(100, 40, 200, 170);  // target straight north, obstacle far
  sim.RobotAngle = 10;
  sim.TestLoop();
  // From east, north is on side 0: the target output is subtracted. From south it
  // would be 180 degrees on side 1 and added.
  EXPECT_NEAR(sim.TestPositions[0].Angle, 9.0, 1e-4);
}

TEST_F(TestLoopTest, PausedPassVisitsEveryPositionButComputesNothing) {
  UseConstantSystems();
  for (int i = 0; i < NumTestSlots; ++i) sim.TestPositions[i] = TestPosition{100, 100, Single(i)};
  Place(160, 100, 110, 100);
  sim.RobotAngle = 10;
  sim.PauseFlag = true;
  const long yields = rig.Loop.Yields;
  rig.WorldRecorder()->ClearRecords();

  sim.TestLoop();

  EXPECT_EQ(rig.Loop.Yields - yields, NumTestSlots);
  for (int i = 0; i < NumTestSlots; ++i) ASSERT_EQ(sim.TestPositions[i].Angle, Single(i));
  EXPECT_EQ(sim.RobotAngle, 10);
  EXPECT_FALSE(sim.StopTimerFlag);
  // Target, obstacle and ring at every position; no robot symbol anywhere.
  EXPECT_EQ(Count(RecordingCanvas::Op::Circle, 3.75f, Red), NumTestSlots);
  EXPECT_EQ(Count(RecordingCanvas::Op::Circle, 1.16f, Green), 0);
  long rings = 0;
  for (const auto& r : rig.WorldRecorder()->Of(RecordingCanvas::Op::Circle))
    if (r.R == 4 && r.LineColor == Yellow && r.DrawWidth == 4) ++rings;
  EXPECT_EQ(rings, NumTestSlots);
}

TEST_F(TestLoopTest, PassSetsTheEnginesAndDrawsARobotAtEveryPosition) {
  sim.FuzzySpeedFlag = true;
  sim.TargetFollowingFlag = false;
  sim.ObstacleAvoidanceFlag = false;
  sim.DataMonitorFlag = true;
  sim.MarkTestPositions();
  rig.WorldRecorder()->ClearRecords();
  const long yields = rig.Loop.Yields;

  sim.TestLoop();

  EXPECT_FALSE(sim.FuzzySpeedFlag);
  EXPECT_TRUE(sim.TargetFollowingFlag);
  EXPECT_TRUE(sim.ObstacleAvoidanceFlag);
  EXPECT_FALSE(sim.DataMonitorFlag);
  EXPECT_EQ(rig.Loop.Yields - yields, NumTestSlots);
  EXPECT_EQ(sim.PassDepth, 0);
  const auto robots = [&] {
    std::vector<RecordingCanvas::Record> out;
    for (const auto& r : rig.WorldRecorder()->Of(RecordingCanvas::Op::Circle))
      if (std::fabs(r.R - 1.16) < 1e-4) out.push_back(r);
    return out;
  }();
  ASSERT_EQ(robots.size(), size_t(NumTestSlots));
  EXPECT_FLOAT_EQ(float(robots[0].X1), 27.5f);
  EXPECT_FLOAT_EQ(float(robots[0].Y1), 22.5f);
  // The slot the grid never fills is evaluated in the top left corner.
  EXPECT_EQ(robots[567].X1, 0);
  EXPECT_EQ(robots[567].Y1, 0);
}

TEST_F(TestLoopTest, SpeedIsSetOnlyAfterF7DuringThePass) {
  UseConstantSystems();
  FillSlots(100, 100);
  Place(160, 100, 100, 160);  // target step only: the seeking speed
  sim.Robot.SetSpeed(4);
  sim.TestLoop();
  EXPECT_EQ(sim.Robot.GetSpeed(), 4);

  Single speedBeforeKey = -1;
  AtYield(100, [&] {
    speedBeforeKey = sim.Robot.GetSpeed();
    sim.Form_KeyDown(vk::F7, 0);
  });
  sim.TestLoop();
  EXPECT_EQ(speedBeforeKey, 4);
  EXPECT_TRUE(sim.FuzzySpeedFlag);
  EXPECT_NEAR(sim.Robot.GetSpeed(), SeekSpeedOut, 1e-4);
}

TEST_F(TestLoopTest, OutputsStartAtZeroInEveryPass) {
  UseConstantSystems();
  FillSlots(100, 100);
  Place(160, 100, 100, 160);
  sim.TestLoop();  // leaves a target output behind
  // The next pass's positions run no step; the monitor shows what the pass holds.
  Place(103, 100, 95, 100);
  AtYield(1, [&] { sim.DataMonitorFlag = true; });
  sim.TestLoop();
  EXPECT_EQ(sim.Controls.LblFuzzyOutput[1].Caption, "0.0000");
  EXPECT_EQ(sim.Controls.LblFuzzyOutput[0].Caption, "0.0000");
  EXPECT_EQ(sim.Controls.LblFuzzyOutput[2].Caption, "0.0000");
}

TEST_F(TestLoopTest, KeysActFromTheNextPosition) {
  UseConstantSystems();
  enum class After { Unchanged, Frozen };
  struct Case {
    const char* Name;
    int Key;
    Single Tx, Ty, Ox, Oy;  // geometry in which only the step the key stops runs
    After Expect;
  };
  const Case cases[] = {
      {"F2 pauses", vk::F2, 160, 100, 100, 160, After::Unchanged},
      {"F9 stops target following", vk::F9, 160, 100, 100, 160, After::Frozen},
      {"F8 stops obstacle avoidance", vk::F8, 160, 100, 115, 100, After::Frozen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    sim.PauseFlag = false;
    sim.StopTimerFlag = false;
    FillSlots(100, 100, -7);
    Place(c.Tx, c.Ty, c.Ox, c.Oy);
    sim.RobotAngle = 10;
    AtYield(100, [&] { sim.Form_KeyDown(Integer(c.Key), 0); });
    sim.TestLoop();
    rig.Loop.OnYield = nullptr;

    EXPECT_NE(sim.TestPositions[99].Angle, sim.TestPositions[98].Angle);
    const Single expected = c.Expect == After::Unchanged ? Single(-7) : sim.TestPositions[99].Angle;
    for (int i = 100; i < NumTestSlots; ++i) ASSERT_EQ(sim.TestPositions[i].Angle, expected) << i;
    if (c.Key == vk::F2) {
      EXPECT_TRUE(sim.StopTimerFlag);
    }
  }
}

TEST_F(TestLoopTest, TimerStopsOnlyCloserThan729) {
  struct Case {
    Single TargetX;
    bool Stops;
  };
  const Case cases[] = {{7.29f, false}, {std::nextafter(7.29f, 0.0f), true}, {7.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.TargetX);
    sim.StopTimerFlag = false;
    FillSlots(0, 50);
    Place(c.TargetX, 50, 200, 170);
    sim.TestLoop();
    EXPECT_EQ(sim.StopTimerFlag, c.Stops);
  }
}

TEST_F(TestLoopTest, WindowsOpenedDuringAPassChangeOnlyWhatTheNextPositionsRead) {
  sim.mnuRunTest_Click();
  const long base = rig.Loop.Yields;
  rig.Loop.OnYield = [&] {
    const long n = rig.Loop.Yields - base;
    if (n == 50) sim.mnuOptionsRobotAndObstacles_Click();
    if (n == 60) sim.mnuOptionsMembershipFunctions_Click();
    if (n == 70) sim.mnuOptionsFAMMSize5x5_Click();
    if (n == 80) sim.MaxDistFrmObstacles = 0;
    if (n == 90) sim.NumOfObstacles = 0;
  };
  sim.TestLoop();
  EXPECT_EQ(rig.Loop.Yields - base, NumTestSlots);
  EXPECT_TRUE(sim.StopTimerFlag);  // the opened windows stop the mode
  for (const auto& p : sim.TestPositions) ASSERT_TRUE(std::isfinite(p.Angle));
}

}  // namespace
}  // namespace fnav
