/*
 * Checks the candidate waypoints, two points on either side of an obstacle across the line from
 * the robot to it. Scene places the robot and the given obstacles, then hands over empty
 * recordings of the world and info canvases. The tests call DrawAllCandidateWaypoints, or the full
 * step in the last one, and compare the recorded lines, points and panel text with values worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/color.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

struct Scene {
  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
  RecordingCanvas& world = *rig.WorldRecorder();
  RecordingCanvas& info = *rig.InfoRecorder();

  explicit Scene(const std::vector<std::array<Single, 2>>& obstacles) {
    sim.Form_Load();
    sim.Robot.Init(&sim.PicWorld(), 80, 55, 0, 4);
    for (std::size_t i = 0; i < obstacles.size(); ++i)
      sim.Obstacle[i].Init(&sim.PicWorld(), obstacles[i][0], obstacles[i][1], 3.75f, false, true);
    // Slots past the list keep the obstacles Form_Load put there; lowering the count takes them
    // out of use.
    sim.NumOfObstacles = static_cast<Integer>(obstacles.size());
    // Cleared last, so that nothing drawn by Form_Load or the Init calls is counted in a test.
    world.ClearRecords();
    info.ClearRecords();
  }
};

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x1 - x2, y1 - y2); }

TEST(CandidateWaypoints, AcrossTheLineOfSight) {
  struct Case {
    const char* name;
    Single ox, oy;
    double p1x, p1y, p2x, p2y;
  };
  // For the obstacle at (115, 40) the line of sight rises 15 over 35, an angle of 23.2 degrees, so
  // the perpendicular is at 113.2. With y growing downwards, P1 = (115 - 15 * cos 113.2, 40 + 15 *
  // sin 113.2) = (120.91, 53.79), and P2 is the same offset with both signs turned.
  const Case cases[] = {
      {"up and to the right", 115, 40, 120.91, 53.79, 109.09, 26.21},
      {"straight to the right", 115, 55, 115, 70, 115, 40},  // P1 below, P2 above
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s({{c.ox, c.oy}});
    s.sim.DrawAllCandidateWaypoints();

    const auto lines = s.world.Of(Op::Line);
    ASSERT_EQ(lines.size(), 1u);
    const auto& l = lines[0];
    EXPECT_NEAR(l.X1, c.p1x, 0.005);
    EXPECT_NEAR(l.Y1, c.p1y, 0.005);
    EXPECT_NEAR(l.X2, c.p2x, 0.005);
    EXPECT_NEAR(l.Y2, c.p2y, 0.005);
    EXPECT_NEAR(Distance(l.X1, l.Y1, c.ox, c.oy), 15, 1e-4);
    EXPECT_NEAR(Distance(l.X2, l.Y2, c.ox, c.oy), 15, 1e-4);
    EXPECT_EQ(l.LineColor, Cyan);
    EXPECT_EQ(l.DrawWidth, 2);

    const auto points = s.world.Of(Op::Point);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].X1, l.X1);
    EXPECT_EQ(points[0].Y1, l.Y1);
    EXPECT_EQ(points[1].X1, l.X2);
    EXPECT_EQ(points[1].Y1, l.Y2);
    for (const auto& p : points) {
      EXPECT_EQ(p.LineColor, RGB(255, 0, 0));
      EXPECT_EQ(p.DrawWidth, 5);
    }
    // The width set for the points stays on the canvas, so whatever is drawn next must set its
    // own.
    EXPECT_EQ(s.sim.PicWorld().DrawWidth(), 5);
  }
}

TEST(CandidateWaypoints, ReportsTheConstructionOnTheInfoPanel) {
  Scene s({{115, 40}});
  s.sim.DrawAllCandidateWaypoints();
  const auto& r = s.info.Records;
  // One clear followed by five lines of text, hence the i + 1 below.
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].Kind, Op::Clear);
  const char* expected[] = {
      "Rx = 80, Ry = 55",
      "Ox = 115, Oy = 40",
      "Angle from Robot to obstacle = 23.19859 deg",  // a Single: 7 digits
      "Perpendicular Angle = 113.1985912323 deg",     // a Double: up to 15
      ",or 1.97568812556635 radians",
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i + 1].Kind, Op::Text);
    EXPECT_EQ(r[i + 1].Text, expected[i]);
    EXPECT_EQ(r[i + 1].X1, 0);
  }
  EXPECT_GT(r[2].Y1, r[1].Y1);  // one line each
  // The value is the perpendicular's angle in radians, not a slope: 113.1985912323 degrees is
  // 1.975688.
  EXPECT_NEAR(s.sim.Obstacle[0].GetPerpendicularSlope(), 113.1985912323 * 3.1415926535 / 180, 1e-9);
}

TEST(CandidateWaypoints, ThePanelShowsTheLastObstacleInUse) {
  Scene s({{115, 40}, {30, 100}, {150, 150}, {60, 20}});
  s.sim.NumOfObstacles = 3;  // the fourth is not in use
  s.sim.DrawAllCandidateWaypoints();
  // What stays on the panel: everything after its last clear.
  const auto& r = s.info.Records;
  // r.size() stands for "no clear found", which the assertion after the loop rejects.
  std::size_t lastClear = r.size();
  for (std::size_t i = 0; i < r.size(); ++i)
    if (r[i].Kind == Op::Clear) lastClear = i;
  ASSERT_LT(lastClear, r.size());
  ASSERT_EQ(r.size() - lastClear, 6u);
  EXPECT_EQ(r[lastClear + 1].Text, "Rx = 80, Ry = 55");
  EXPECT_EQ(r[lastClear + 2].Text, "Ox = 150, Oy = 150");
  EXPECT_EQ(s.world.Of(Op::Line).size(), 3u);
  // Still 0 because the fourth obstacle is past the count and its angle was never worked out.
  EXPECT_EQ(s.sim.Obstacle[3].GetPerpendicularSlope(), 0);
  EXPECT_NE(s.sim.Obstacle[2].GetPerpendicularSlope(), 0);
}

TEST(CandidateWaypoints, NoObstacleInUseDrawsNothing) {
  Scene s({});
  s.sim.NumOfObstacles = 0;
  s.sim.PicInfo().Print("kept");
  s.sim.DrawAllCandidateWaypoints();
  EXPECT_TRUE(s.world.Records.empty());
  // The earlier text as sole record shows that the panel was neither cleared nor written to.
  ASSERT_EQ(s.info.Records.size(), 1u);
  EXPECT_EQ(s.info.Records[0].Text, "kept");
}

TEST(CandidateWaypoints, TheStepDrawsThemOnlyWhenAsked) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Scene s({{115, 40}, {30, 100}});
    s.sim.MoveObstaclesFlag = false;
    s.sim.CandidateWaypointsFlag = on;
    s.sim.SeekTargetAndAvoidObstaclesLoop_Refined();
    int cyan = 0;
    // Filtered by colour so that other lines the step may draw do not count; two obstacles in use
    // give two.
    for (const auto& l : s.world.Of(Op::Line)) cyan += l.LineColor == Cyan;
    EXPECT_EQ(cyan, on ? 2 : 0);
  }
}

}  // namespace
}  // namespace fnav
