/*
 * Checks what Form_Load leaves behind: obstacle layout, settings and control values, use of random
 * numbers, and drawing on the world canvas. The first two tests use Started, which has already run
 * Form_Load, and read the result. The last two hold the rig themselves, since they must copy the
 * generator or set ShowMainWindow before Form_Load runs. Obstacle order links the tests: the
 * expected values treat 0 to 17 as dynamic and 18 to 77 as the fixed border.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/color.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

// rig must stay declared before sim: members are built in that order, and sim refers to an object
// reached through rig.
struct Started {
  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
  Started() { sim.Form_Load(); }
};

TEST(StartUp, ObstaclesStandAtTheirCentres) {
  Started s;
  ASSERT_EQ(s.sim.NumOfObstacles, 78);
  // One slot more than the count: 0 to 77 are in use and 78 is left over.
  ASSERT_EQ(s.sim.Obstacle.size(), 79u);
  struct Case {
    int index;
    Single x, y;
    bool dynamic;
  };
  // From 18 on the border goes in pairs, top then bottom, 220 / 15 = 14.666667 apart: 48 is column
  // (48 - 18) / 2 = 15, at x = 220. From 50 the pairs are left then right, 12 apart: 76 is row (76
  // - 50) / 2 = 13, at y = 12 + 13 * 12 = 168.
  const Case cases[] = {
      {0, 115, 40, true},  {3, 11, 40, true},   {4, 11, 40, true},   {8, 3, 45, true},     {17, 25, 15, true},
      {18, 0, 0, false},   {19, 0, 180, false}, {20, 14.666667f, 0, false}, {48, 220, 0, false},
      {49, 220, 180, false}, {50, 0, 12, false}, {51, 220, 12, false}, {76, 0, 168, false}, {77, 220, 168, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const ObstacleClass& o = s.sim.Obstacle[c.index];
    EXPECT_FLOAT_EQ(o.GetX(), c.x);
    EXPECT_FLOAT_EQ(o.GetY(), c.y);
    EXPECT_EQ(o.Dynamic(), c.dynamic);
    EXPECT_FLOAT_EQ(o.Radius(), 3.75f);
    EXPECT_FALSE(o.ObsFillFlag());
  }
}

TEST(StartUp, SettingsAndObjects) {
  Started s;
  Simulation& sim = s.sim;
  EXPECT_EQ(sim.PicWorld().ScaleWidth(), 220);
  EXPECT_EQ(sim.PicWorld().ScaleHeight(), 180);
  EXPECT_EQ(sim.PicWorld().ScaleLeft(), 0);
  EXPECT_EQ(sim.PicWorld().ScaleTop(), 0);
  EXPECT_EQ(sim.MaxDistFrmObstacles, 19);  // 18.51 stored into an Integer
  EXPECT_EQ(sim.MaxSpeed, 25);
  EXPECT_EQ(sim.Mode, mode::TrackXY);
  EXPECT_TRUE(sim.TargetFollowingFlag);
  EXPECT_TRUE(sim.ObstacleAvoidanceFlag);
  EXPECT_FALSE(sim.FuzzySpeedFlag);
  EXPECT_TRUE(sim.SeekSpeedFlag);
  EXPECT_TRUE(sim.AvoidSpeedFlag);
  EXPECT_TRUE(sim.DataMonitorFlag);
  EXPECT_FALSE(sim.StopWhenHitFlag);
  EXPECT_TRUE(sim.MoveObstaclesFlag);
  EXPECT_TRUE(sim.CandidateWaypointsFlag);
  EXPECT_FALSE(sim.StopTimerFlag);
  EXPECT_EQ(sim.AngleStep, 2.0f);
  EXPECT_EQ(sim.RobotAngle, 45.0f);

  EXPECT_EQ(sim.Robot.GetX(), 80);
  EXPECT_EQ(sim.Robot.GetY(), 55);
  EXPECT_EQ(sim.Robot.GetAngle(), 45);
  EXPECT_EQ(sim.Robot.GetSpeed(), 4);
  EXPECT_EQ(sim.Robot.PicBx(), &sim.PicWorld());
  EXPECT_EQ(sim.Target.GetX(), 120);
  EXPECT_EQ(sim.Target.GetY(), 90);
  EXPECT_EQ(sim.Target.Radius(), 3.75f);
  // From (80, 55) to (120, 90): sqrt(40 * 40 + 35 * 35) = 53.15.
  EXPECT_NEAR(sim.Robot.GetDistanceFromTarget(sim.Target.GetX(), sim.Target.GetY()), 53.15, 0.005);
  EXPECT_EQ(sim.TestObstacle.GetX(), 123);
  EXPECT_EQ(sim.TestObstacle.GetY(), 45);
  EXPECT_TRUE(sim.TestObstacle.Dynamic());

  // The 3x3 systems are loaded.
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(sim.FuzzySystems[k].NumOfRules(), 9);
  }

  const MainControls& c = sim.Controls;
  EXPECT_FALSE(c.LblRobotTrapped.Visible);
  EXPECT_EQ(c.HScrSimulationSpeed.Value, 1);
  EXPECT_EQ(c.LblSimulationSpeed.Caption, "1");
  EXPECT_TRUE(c.Timer1.Enabled);
  EXPECT_EQ(c.Timer1.Interval, 100);  // the bar did not fire a change
  EXPECT_EQ(c.WindowState, 2);
  EXPECT_FALSE(c.KeyPreview);
}

// Every obstacle's Init draws its speed and heading; start-up does not re-seed, so the
// test obstacle takes the generator's first two numbers and obstacle i the next ones.
TEST(StartUp, DrawsFromTheUnseededRandomSourceInInitOrder) {
  HeadlessRig rig;
  // Must be copied before Form_Load, which advances rig.Random.
  LcgRandom expected = rig.Random;  // same initial state
  rig.Sim->Form_Load();
  Simulation& sim = *rig.Sim;

  const auto next = [&] { return static_cast<double>(expected.Rnd()); };
  next();
  next();  // the test obstacle
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(i);
    const double speed = next(), heading = next();
    EXPECT_EQ(sim.Obstacle[i].Speed(), ToSingle(speed * 7.5));
    EXPECT_NEAR(sim.Obstacle[i].HeadingAngle(), heading * 180, 1e-9);
  }
  // Border obstacles use up two numbers each as well, so start-up makes 2 + 18 * 2 + 60 * 2 = 158
  // draws. Comparing the final states catches a draw too many or too few.
  for (int i = 18; i < 78; ++i) {
    next();
    next();
  }
  EXPECT_EQ(rig.Random.State(), expected.State());
}

TEST(StartUp, DrawsTheGridThenShowsTheWindowThenMarksTheBorder) {
  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
  RecordingCanvas& world = *rig.WorldRecorder();
  std::size_t recordsWhenShown = 0;
  int shown = 0;
  sim.ShowMainWindow = [&] {
    ++shown;
    // Counted during the call: 169 means the grid was complete and no circle had been drawn yet.
    recordsWhenShown = world.Records.size();
  };
  sim.Form_Load();

  EXPECT_EQ(shown, 1);
  const auto boxes = world.Of(Op::Box);
  // 13 columns by 13 rows. Cells are 220 / 12 wide and 15 high, so 12 of each already fill the 220
  // by 180 world.
  ASSERT_EQ(boxes.size(), 169u);
  EXPECT_EQ(recordsWhenShown, 169u);
  for (const auto& b : boxes) {
    EXPECT_EQ(b.LineColor, Grey);
    EXPECT_FALSE(b.Filled);
  }
  EXPECT_FLOAT_EQ(boxes.front().X1, 0);
  EXPECT_FLOAT_EQ(boxes.front().Y1, 0);
  EXPECT_NEAR(boxes.front().X2, 220.0 / 12, 1e-5);
  EXPECT_NEAR(boxes.front().Y2, 15, 1e-5);
  // One row and one column lie beyond the world.
  EXPECT_NEAR(boxes.back().X1, 220, 1e-4);
  EXPECT_NEAR(boxes.back().Y2, 195, 1e-4);

  const auto circles = world.Of(Op::Circle);
  ASSERT_EQ(circles.size(), 60u);
  int black = 0, red = 0, blue = 0;
  for (const auto& c : circles) {
    EXPECT_DOUBLE_EQ(c.R, 1.2f);
    EXPECT_EQ(c.DrawWidth, 2);
    black += c.LineColor == Black;
    red += c.LineColor == RGB(255, 0, 0);
    blue += c.LineColor == RGB(0, 0, 255);
  }
  EXPECT_EQ(black, 32);
  EXPECT_EQ(red, 14);
  EXPECT_EQ(blue, 14);
  // Each mark stands on the obstacle created with it.
  EXPECT_EQ(circles[0].X1, 0);
  // circles[k] belongs to obstacle 18 + k, so 1 is obstacle 19 and 32 is obstacle 50.
  EXPECT_EQ(circles[1].Y1, 180);
  EXPECT_EQ(circles[32].LineColor, RGB(255, 0, 0));
  EXPECT_EQ(circles[32].Y1, 12);
  EXPECT_EQ(circles[33].X1, 220);
}

}  // namespace
}  // namespace fnav
