/*
 * Checks RobotTrail first by itself, with points added by hand and drawn on a recording canvas,
 * then inside a simulation driven step by step. The trail records and draws while enabled, and
 * switching it off empties it. The fixture loads the form, holds the obstacles still and starts
 * the game, so the steps differ only by what a test does to the trail or the robot.
 */
#include "rendering/robot_trail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/headless.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

TEST(RobotTrail, OffItRecordsAndDrawsNothing) {
  RobotTrail trail;
  RecordingCanvas canvas;
  trail.Add(1, 1);
  trail.Add(5, 5);
  trail.Draw(canvas);
  EXPECT_TRUE(trail.Points().empty());
  EXPECT_TRUE(canvas.Records.empty());
}

TEST(RobotTrail, OnItDrawsThePathWithGapsForJumpsAndLeavesTheCanvasState) {
  RobotTrail trail;
  trail.SetEnabled(true);
  // 10.05 is too near to 10 and is dropped, which leaves 10, 12, 14, 100 and 101. Of the four
  // steps between them 14 to 100 is a jump, so three lines remain: 10 to 12, 12 to 14 and 100 to
  // 101.
  for (Single x : {10.0f, 10.05f, 12.0f, 14.0f, 100.0f, 101.0f}) trail.Add(x, 20);
  trail.Add(std::nanf(""), 20);
  ASSERT_EQ(trail.Points().size(), 5u) << "the too-near point and the NaN are skipped";
  RecordingCanvas canvas;
  // Unusual settings on purpose: Draw uses its own solid style and must put these back, along with
  // the current position.
  canvas.SetDrawStyle(DrawStyle::Dot);
  canvas.SetDrawWidth(3);
  canvas.CurrentX = 7;
  canvas.CurrentY = 8;
  trail.Draw(canvas);
  const auto lines = canvas.Of(Op::Line);
  ASSERT_EQ(lines.size(), 3u) << "the jump from 14 to 100 is a gap";
  EXPECT_EQ(lines[0].Style, DrawStyle::Solid);
  EXPECT_EQ(canvas.DrawStyle(), DrawStyle::Dot);
  EXPECT_EQ(canvas.DrawWidth(), 3);
  EXPECT_EQ(canvas.CurrentX, 7);
  EXPECT_EQ(canvas.CurrentY, 8);
  trail.SetEnabled(false);
  EXPECT_TRUE(trail.Points().empty());
}

TEST(RobotTrail, KeepsABoundedNumberOfPoints) {
  RobotTrail trail;
  trail.SetEnabled(true);
  // Walks along rows of 200 points one unit apart, so no point is dropped for being too near its
  // predecessor. The 500 extra points force the trail past its limit.
  for (std::size_t i = 0; i < RobotTrail::MaxPoints + 500; ++i) trail.Add(static_cast<Single>(i % 200), static_cast<Single>(i / 200));
  EXPECT_LE(trail.Points().size(), RobotTrail::MaxPoints);
  // The newest point must still be there, so room is made by giving up others.
  EXPECT_EQ(trail.Points().back().X, static_cast<Single>((RobotTrail::MaxPoints + 499) % 200));
}

// In the run: the path grows each step while on; F3, a new target and Game clear it;
// off, the step draws exactly what it drew without it.
class TrailInTheRun : public ::testing::Test {
 protected:
  TrailInTheRun() {
    sim.Form_Load();
    sim.MoveObstaclesFlag = false;
    sim.mnuRunGame_Click();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) sim.SeekTargetAndAvoidObstaclesLoop_Refined();
  }
  HeadlessRig rig;
  // Bound to the rig's simulation, so rig has to be declared first.
  Simulation& sim = *rig.Sim;
};

TEST_F(TrailInTheRun, GrowsWhileOnAndIsClearedByF3ANewTargetAndGame) {
  sim.Trail.SetEnabled(true);
  const struct {
    const char* What;
    std::function<void(Simulation&)> Clear;
  } cases[] = {
      {"F3", [](Simulation& s) { s.mnuOptionsInitRobotPosition_Click(); }},
      {"a new target", [](Simulation& s) { s.PicWorld_MouseDown(1, 0, 150, 120); }},
      {"Game", [](Simulation& s) { s.mnuRunGame_Click(); }},
  };
  for (const auto& c : cases) {
    // The cases share one simulation; running state and speed are set again so that none depends
    // on what the action before it left behind.
    sim.StopTimerFlag = false;
    sim.Robot.SetSpeed(3);
    Steps(5);
    // Fewer than the five steps taken, because a step adds no point when the robot is still too
    // near the last one.
    EXPECT_GE(sim.Trail.Points().size(), 3u) << c.What;
    c.Clear(sim);
    EXPECT_TRUE(sim.Trail.Points().empty()) << c.What;
  }
}

TEST_F(TrailInTheRun, OffTheWorldIsDrawnAsWithoutIt) {
  // Two rigs from the same start: one never had the trail, one had it on and off.
  HeadlessRig other;
  other.Sim->Form_Load();
  other.Sim->MoveObstaclesFlag = false;
  other.Sim->mnuRunGame_Click();
  // Switched on and off again without a step between, so a trace of having been on would show as a
  // difference from the other rig.
  sim.Trail.SetEnabled(true);
  sim.Trail.SetEnabled(false);
  for (int i = 0; i < 6; ++i) {
    sim.SeekTargetAndAvoidObstaclesLoop_Refined();
    other.Sim->SeekTargetAndAvoidObstaclesLoop_Refined();
  }
  const auto& a = rig.WorldRecorder()->Records;
  const auto& b = other.WorldRecorder()->Records;
  // Fatal, because the loop below indexes both lists by the size of the first.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].Kind, b[i].Kind) << i;
    EXPECT_EQ(a[i].X1, b[i].X1) << i;
    EXPECT_EQ(a[i].Y2, b[i].Y2) << i;
    EXPECT_EQ(a[i].LineColor, b[i].LineColor) << i;
  }
}

}  // namespace
}  // namespace fnav
