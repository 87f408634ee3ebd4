/*
 * Checks the robot's movement, wall correction, orientation and drawing against a recording
 * canvas. MoveObject changes the position and angle but does not refresh the orientation as the
 * drawing calls do; those derive it from the rounded end of the heading line.
 * ReverseHeadingDirection derives it too, without drawing. The scripted random source picks the
 * side of a wall turn, and the event loop supplies the pauses in Fire. Each of canvas, random
 * source and loop may be absent, and the robot then skips just the part that depends on it.
 */
#include "world/robot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless.h"
#include "world/geometry.h"
#include "world/scripted_random.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;
using testing::ScriptedRandom;

class RobotTest : public ::testing::Test {
 protected:
  RobotTest() {
    world.SetScaleWidth(220);
    world.SetScaleHeight(180);
  }
  RobotClass Make(Single x, Single y, Single angle, Single speed) {
    RobotClass robot(WorldContext{&random, &clock, &loop});
    robot.Init(&world, x, y, angle, speed);
    return robot;
  }
  RecordingCanvas world{1100, 900};
  ScriptedRandom random;
  ManualClock clock;
  // The loop is given the clock so that its pauses move the clock on, which lets the Fire test
  // measure time without waiting.
  HeadlessEventLoop loop{&clock};
};

TEST_F(RobotTest, MoveObjectStepsOrCorrectsAtTheWalls) {
  struct Case {
    const char* Name;
    Single X, Y, Angle, Speed;
    Single Rnd;  // the draw for a wall turn
    Single ExpectedX, ExpectedY, ExpectedAngle;
  };
  // Contact is tested before the step, at 3.75 from an edge and strictly: 216.25 still steps to
  // 217.25, while 217 is corrected. A correction replaces the step: the right and bottom walls
  // take 7.5 off the coordinate, the left and top walls set it to 7.5. A draw below one half adds
  // 45 degrees, otherwise 45 are taken off. In a corner only x is corrected in that move.
  const Case cases[] = {
      {"east", 100, 90, 0, 4, 0, 104, 90, 0},
      {"south drifts right", 100, 90, 90, 4, 0, 100.00318f, 94, 90},
      {"backwards", 100, 90, 0, -4, 0, 96, 90, 0},
      {"right wall", 217, 90, 0, 4, 0.7f, 209.5f, 90, -45},
      {"right wall turning the other way", 217, 90, 10, 4, 0.3f, 209.5f, 90, 55},
      {"a draw of one half turns left", 217, 90, 0, 4, 0.5f, 209.5f, 90, -45},
      {"just inside the right wall", 216.25f, 90, 0, 1, 0, 217.25f, 90, 0},
      {"left wall at exactly 3.75 is no contact", 3.75f, 90, 0, 4, 0, 7.75f, 90, 0},
      {"left wall", 3.7f, 90, 180, 4, 0.2f, 7.5f, 90, 225},
      {"bottom wall", 100, 177, 90, 4, 0.9f, 100, 169.5f, 45},
      {"top wall", 100, 3, 270, 4, 0.1f, 100, 7.5f, 315},
      {"backwards into the wall is corrected the same", 217, 90, 180, -4, 0.7f, 209.5f, 90, 135},
      {"x before y in a corner", 217, 177, 0, 4, 0.7f, 209.5f, 177, -45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    random.Values = {c.Rnd};
    RobotClass robot = Make(c.X, c.Y, c.Angle, c.Speed);
    robot.MoveObject();
    EXPECT_FLOAT_EQ(robot.GetX(), c.ExpectedX);
    EXPECT_FLOAT_EQ(robot.GetY(), c.ExpectedY);
    EXPECT_FLOAT_EQ(robot.GetAngle(), c.ExpectedAngle);
    EXPECT_FLOAT_EQ(robot.GetSpeed(), c.Speed);
  }
}

// With a width of 100 the limit is 100 - 3.75 = 96.25, so 98 counts as contact and goes back by
// 7.5 to 90.5.
TEST_F(RobotTest, WallsFollowTheCanvasScale) {
  world.SetScaleWidth(100);
  RobotClass robot = Make(98, 50, 0, 1);
  robot.MoveObject();
  EXPECT_FLOAT_EQ(robot.GetX(), 90.5f);
}

// The position is still corrected without a random source; only the 45 degree turn is left out.
TEST_F(RobotTest, NoRandomSourceMeansNoWallTurn) {
  RobotClass robot;
  robot.Init(&world, 217, 90, 30, 4);
  robot.MoveObject();
  EXPECT_FLOAT_EQ(robot.GetX(), 209.5f);
  EXPECT_FLOAT_EQ(robot.GetAngle(), 30);
}

// The two angles count differently: at 45 degrees the orientation is 0.785, the slope on the
// screen, and the new orientation is 2 pi - 0.785 = 5.498, counted with y upward. They come from
// the rounded line ends, hence 1.5700009 and not 1.57.
TEST_F(RobotTest, OrientationFollowsTheDrawnHeadingLine) {
  struct Case {
    Single Angle;
    Single Hx, Hy;
    Single NewOrientation, Orientation;
  };
  const Case cases[] = {
      {0, 103.75f, 90, 0, 0},
      {90, 100.00298f, 93.75f, 4.7131844f, 1.5700009f},
      {45, 102.6527f, 92.650597f, 5.4981842f, 0.7850011f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle);
    world.ClearRecords();
    RobotClass robot = Make(100, 90, c.Angle, 0);
    robot.Draw();
    EXPECT_FLOAT_EQ(robot.GetNewOrientationAngle(), c.NewOrientation);
    EXPECT_FLOAT_EQ(robot.GetOrientationAngle(), c.Orientation);
    const auto lines = world.Of(Op::Line);
    ASSERT_FALSE(lines.empty());
    EXPECT_FLOAT_EQ(lines[0].X1, 100);
    EXPECT_FLOAT_EQ(lines[0].Y1, 90);
    EXPECT_FLOAT_EQ(lines[0].X2, c.Hx);
    EXPECT_FLOAT_EQ(lines[0].Y2, c.Hy);
  }
}

TEST_F(RobotTest, VerticalHeadingLineNeverGivesNaN) {
  // Far from the origin the heading line's tiny x offset rounds away in a Single.
  struct Case {
    Single X, Y, Angle;
    Single Orientation, NewOrientation;
  };
  // Singles near 1e6 are 0.0625 apart, so the x offset of about 0.003 vanishes and a plain slope
  // would divide by zero. Near 1e9 they are 64 apart, so the y offset of 3.75 vanishes as well and
  // both angles are 0.
  const Case cases[] = {
      {1e6f, 90, 90, ToSingle(-3.1415926535 / 2), ToSingle(3 * 3.1415926535 / 2)},  // down the screen
      {1e6f, 90, 270, ToSingle(3.1415926535 / 2), ToSingle(3.1415926535 / 2)},       // up the screen
      {1e9f, 1e9f, 90, 0, 0},  // the heading point coincides with the centre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Angle);
    RobotClass robot = Make(c.X, c.Y, c.Angle, 0);
    robot.DrawSimple(Black);
    EXPECT_TRUE(std::isfinite(robot.GetOrientationAngle()));
    EXPECT_FLOAT_EQ(robot.GetOrientationAngle(), c.Orientation);
    EXPECT_FLOAT_EQ(robot.GetNewOrientationAngle(), c.NewOrientation);
  }
}

TEST_F(RobotTest, ReverseHeadingDirectionTurnsWithoutDrawingOrMoving) {
  RobotClass robot = Make(100, 90, 0, 3);
  robot.ReverseHeadingDirection();
  EXPECT_FLOAT_EQ(robot.GetAngle(), 180);
  // Slightly more than pi, because 180 degrees becomes 3.14 radians and the heading point ends up
  // about 0.006 below the centre.
  EXPECT_FLOAT_EQ(robot.GetNewOrientationAngle(), 3.1431856f);
  EXPECT_FLOAT_EQ(robot.GetX(), 100);
  EXPECT_FLOAT_EQ(robot.GetY(), 90);
  EXPECT_TRUE(world.Records.empty());
  robot.ReverseHeadingDirection();
  EXPECT_FLOAT_EQ(robot.GetAngle(), 360);  // never normalised
}

// The orientation is a stored value, so after SetAngle it stays stale until the robot is drawn
// again.
TEST_F(RobotTest, SetAngleLeavesTheOrientationOfTheLastDrawing) {
  RobotClass robot = Make(100, 90, 45, 0);
  robot.Draw();
  robot.SetAngle(0);
  EXPECT_FLOAT_EQ(robot.GetNewOrientationAngle(), 5.4981842f);
  robot.Draw();
  EXPECT_FLOAT_EQ(robot.GetNewOrientationAngle(), 0);
}

TEST_F(RobotTest, InitKeepsOrientationAndFlags) {
  RobotClass robot = Make(100, 90, 45, 0);
  robot.Draw();
  robot.SetFireFlag(true);
  robot.SetRotateFlag(true);
  // Init without an angle and speed resets both to 0. The orientation and the flags survive, so
  // using a robot again does not clear them.
  robot.Init(&world, 10, 20);
  EXPECT_FLOAT_EQ(robot.GetX(), 10);
  EXPECT_FLOAT_EQ(robot.GetY(), 20);
  EXPECT_FLOAT_EQ(robot.GetAngle(), 0);
  EXPECT_FLOAT_EQ(robot.GetSpeed(), 0);
  EXPECT_FLOAT_EQ(robot.GetNewOrientationAngle(), 5.4981842f);
  EXPECT_TRUE(robot.GetFireFlag());
  EXPECT_TRUE(robot.GetRotateFlag());
}

// Rotate moves the centre only; the robot's own angle stays 30. A positive angle turns clockwise
// on the screen, and the opposite angle undoes it because both use the same factor.
TEST_F(RobotTest, RotateTurnsTheCentreAboutAPoint) {
  RobotClass robot = Make(60, 50, 30, 0);
  robot.Rotate(90, 50, 50);
  // 10 east of the pivot ends up 10 south of it (y down), short of a right angle by the 3.14 factor.
  const double r = ToSingle(1.57);
  EXPECT_NEAR(robot.GetX(), 50 + 10 * std::cos(r), 1e-4);
  EXPECT_NEAR(robot.GetY(), 50 + 10 * std::sin(r), 1e-4);
  EXPECT_GT(robot.GetY(), 59.99f);
  EXPECT_FLOAT_EQ(robot.GetAngle(), 30);

  RobotClass back = Make(robot.GetX(), robot.GetY(), 0, 0);
  back.Rotate(-90, 50, 50);
  EXPECT_NEAR(back.GetX(), 60, 1e-4);
  EXPECT_NEAR(back.GetY(), 50, 1e-4);
}

TEST_F(RobotTest, DrawShowsTheHeadingLineAndTheBody) {
  RobotClass robot = Make(100, 90, 0, 0);
  robot.Draw();
  const auto lines = world.Of(Op::Line);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].DrawWidth, 1);
  EXPECT_EQ(lines[0].LineColor, Black);
  const Single corners[4][2] = {{103.07f, 87.85f}, {103.07f, 92.15f}, {97.35f, 92.65f}, {97.35f, 87.35f}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const auto& edge = lines[1 + k];
    EXPECT_EQ(edge.DrawWidth, 3);
    EXPECT_EQ(edge.LineColor, Black);
    EXPECT_NEAR(edge.X1, corners[k][0], 0.01);
    EXPECT_NEAR(edge.Y1, corners[k][1], 0.01);
    EXPECT_NEAR(edge.X2, corners[(k + 1) % 4][0], 0.01);
    EXPECT_NEAR(edge.Y2, corners[(k + 1) % 4][1], 0.01);
  }
}

// The records are in drawing order: heading line, body, then the tip point on top. The draw width
// goes back to 1 but the fill stays solid green, so code that draws an open circle next has to set
// the fill style itself.
TEST_F(RobotTest, DrawSimpleLeavesASolidGreenFill) {
  world.SetFillStyle(FillStyle::Transparent);
  RobotClass robot = Make(100, 90, 0, 0);
  robot.DrawSimple(Blue);
  ASSERT_EQ(world.Records.size(), 3u);
  const auto& line = world.Records[0];
  EXPECT_EQ(line.Kind, Op::Line);
  EXPECT_EQ(line.LineColor, Blue);
  EXPECT_EQ(line.DrawWidth, 2);
  const auto& body = world.Records[1];
  EXPECT_EQ(body.Kind, Op::Circle);
  EXPECT_FLOAT_EQ(body.R, 1.16f);
  EXPECT_EQ(body.LineColor, Black);
  EXPECT_TRUE(body.Filled);
  EXPECT_EQ(body.Fill, Green);
  EXPECT_EQ(body.DrawWidth, 1);
  const auto& tip = world.Records[2];
  EXPECT_EQ(tip.Kind, Op::Point);
  EXPECT_EQ(tip.LineColor, Red);
  EXPECT_EQ(tip.DrawWidth, 2);
  EXPECT_FLOAT_EQ(tip.X1, 103.75f);
  EXPECT_FLOAT_EQ(tip.Y1, 90);
  EXPECT_EQ(world.DrawWidth(), 1);

  world.Circle(50, 50, 3);  // the next circle comes out green
  EXPECT_TRUE(world.Records.back().Filled);
  EXPECT_EQ(world.Records.back().Fill, Green);
}

// Each ring is two records at the same place, red and then black, so ring n is at indices 2n and
// 2n + 1. The first sits on the heading point at 103.75 and each next one 15 further, so the last,
// at 538.75, is far outside the canvas scale.
TEST_F(RobotTest, FireShowsThirtyRingsAlongTheHeading) {
  RobotClass robot = Make(100, 90, 0, 2);
  const double start = clock.Now();
  robot.Fire();
  const auto circles = world.Of(Op::Circle);
  ASSERT_EQ(circles.size(), 60u);
  for (int ring = 0; ring < 30; ++ring) {
    SCOPED_TRACE(ring);
    const auto& shown = circles[2 * ring];
    const auto& erased = circles[2 * ring + 1];
    EXPECT_EQ(shown.LineColor, Red);
    EXPECT_EQ(erased.LineColor, Black);
    EXPECT_EQ(shown.X1, erased.X1);
    EXPECT_FLOAT_EQ(shown.R, 10);
    EXPECT_EQ(shown.DrawWidth, 1);
    EXPECT_NEAR(shown.X1, 103.75 + 15 * ring, 1e-3);
    EXPECT_FLOAT_EQ(shown.Y1, 90);
  }
  EXPECT_EQ(loop.PausedMilliseconds, 300);
  EXPECT_NEAR(clock.Now() - start, 0.3, 1e-9);
  EXPECT_EQ(loop.Yields, 0);  // no events while the shot is shown
  EXPECT_FLOAT_EQ(robot.GetX(), 100);
  EXPECT_FLOAT_EQ(robot.GetAngle(), 0);
}

// With no canvas, Draw still derives the orientation, and MoveObject has no walls to test: y = 0
// would count as contact on a canvas, but here the robot just steps down by 2.
TEST(RobotWithoutWorld, OperationsDoNotCrash) {
  RobotClass robot;
  robot.SetAngle(90);
  robot.Draw();
  EXPECT_FLOAT_EQ(robot.GetNewOrientationAngle(), 4.7131844f);  // still derived
  robot.DrawSimple(Red);
  robot.Fire();
  robot.SetSpeed(2);
  robot.SetX(10);
  robot.MoveObject();
  EXPECT_NEAR(robot.GetY(), 2, 1e-5);

  RecordingCanvas world(1100, 900);
  // A canvas without a loop still gets all 60 circles; only the pauses between them fall away.
  RobotClass noLoop;
  noLoop.Init(&world, 100, 90);
  noLoop.Fire();
  EXPECT_EQ(world.Of(RecordingCanvas::Op::Circle).size(), 60u);
}

TEST_F(RobotTest, DistancesFromTheCentre) {
  RobotClass robot = Make(10, 20, 0, 0);
  EXPECT_FLOAT_EQ(robot.GetDistanceFromObstacle(13, 24), 5);
  EXPECT_FLOAT_EQ(robot.GetDistanceFromTarget(10, 8), 12);
}

}  // namespace
}  // namespace fnav
