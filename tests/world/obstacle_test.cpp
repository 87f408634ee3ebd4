/*
 * Drives obstacles with scripted random draws and a hand-set clock, then checks their state and
 * the drawing calls recorded by the canvas. Init draws a speed and heading and sets a turning time
 * from the clock. Move may then turn the obstacle, reverses its speed at an edge and takes a step.
 * Tests that need a known motion call SetMotion after Init, because Init would overwrite it. The
 * position of the clock relative to the turning time decides whether a move consumes random draws,
 * so the order of clock changes matters throughout.
 */
#include "world/obstacle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "world/geometry.h"
#include "world/scripted_random.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;
using testing::ScriptedRandom;

// The canvas, random source and clock are members because the obstacles are handed their
// addresses; they have to outlive any obstacle that is still moved or drawn.
class ObstacleTest : public ::testing::Test {
 protected:
  ObstacleTest() {
    world.SetScaleWidth(220);
    world.SetScaleHeight(180);
  }
  // An obstacle that no longer turns: the clock is past its turning time.
  ObstacleClass Travelling(Single x, Single y, double heading, Single speed, bool filled = false) {
    ObstacleClass obstacle(WorldContext{&random, &clock, nullptr});
    // Init sets the turning time to 1005 from this reading, so the later 2000 is well past it and
    // Move makes no turn.
    clock.Set(1000);
    obstacle.Init(&world, x, y, 4, filled, true);
    obstacle.SetMotion(heading, speed);
    clock.Set(2000);
    // Assigning in place keeps the address the obstacle was given, while the draw count starts
    // again without the draws made by Init.
    random = ScriptedRandom();
    return obstacle;
  }
  RecordingCanvas world{1100, 900};
  ScriptedRandom random;
  ManualClock clock{1000};
};

// The two scripted draws are told apart by their results: 0.4 gives speed 3 and 0.5 gives heading
// 90. The turning time is the clock's 1000 plus 5; it takes no third draw.
TEST_F(ObstacleTest, InitDrawsSpeedThenHeading) {
  random = ScriptedRandom({0.4f, 0.5f});
  ObstacleClass obstacle(WorldContext{&random, &clock, nullptr});
  obstacle.Init(&world, 30, 40, 4, true, true);
  EXPECT_FLOAT_EQ(obstacle.GetX(), 30);
  EXPECT_FLOAT_EQ(obstacle.GetY(), 40);
  EXPECT_FLOAT_EQ(obstacle.Radius(), 4);
  EXPECT_FLOAT_EQ(obstacle.Speed(), 3);
  EXPECT_DOUBLE_EQ(obstacle.HeadingAngle(), 90);
  EXPECT_FLOAT_EQ(obstacle.NextTurnTime(), 1005);
  EXPECT_TRUE(obstacle.ObsFillFlag());
  EXPECT_TRUE(obstacle.Dynamic());
  EXPECT_EQ(random.Draws, 2);
}

// A moving obstacle at this place and time would turn, reverse and step. Here the draw count stays
// at the two from Init and no re-seed happens, so Move leaves the random sequence untouched for
// other users.
TEST_F(ObstacleTest, AFixedObstacleNeverMoves) {
  random = ScriptedRandom({0.4f, 0.5f});
  ObstacleClass obstacle(WorldContext{&random, &clock, nullptr});
  obstacle.Init(&world, 0, 90, 4, false, false);  // on the edge, inside its turning time
  for (int i = 0; i < 3; ++i) obstacle.Move(world);
  EXPECT_FLOAT_EQ(obstacle.GetX(), 0);
  EXPECT_FLOAT_EQ(obstacle.GetY(), 90);
  EXPECT_FLOAT_EQ(obstacle.Speed(), 3);
  EXPECT_DOUBLE_EQ(obstacle.HeadingAngle(), 90);
  EXPECT_EQ(random.Draws, 2);
  EXPECT_TRUE(random.Seeds.empty());
}

// Contact is judged on the centre, without the radius, and includes the edge itself: 0 reverses,
// 0.01 does not. The reversal comes before the step, so from x = 0 with speed 2 the speed becomes
// -2 and the new x is -2.
TEST_F(ObstacleTest, EdgesReverseTheSpeedWhenTheCentreTouchesThem) {
  struct Case {
    Single X, Y;
    bool Reversed;
  };
  const Case cases[] = {{0, 90, true},       {220, 90, true},    {0.01f, 90, false}, {219.99f, 90, false},
                        {100, 0, true},      {100, 180, true},   {100, 0.01f, false}, {100, 179.99f, false},
                        {-5, 90, true},      {100, 200, true},   {100, 90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << c.X << ", " << c.Y << ")");
    ObstacleClass obstacle = Travelling(c.X, c.Y, 0, 2);
    obstacle.Move(world);
    const Single speed = c.Reversed ? -2.0f : 2.0f;
    EXPECT_FLOAT_EQ(obstacle.Speed(), speed);
    EXPECT_FLOAT_EQ(obstacle.GetX(), c.X + speed);  // heading 0 travels along x only
    EXPECT_FLOAT_EQ(obstacle.GetY(), c.Y);
  }
}

// The speed reverses on both moves, since the centre is beyond the edge each time: -5 goes to -7
// with speed -2, then back to -5 with speed 2.
TEST_F(ObstacleTest, OutsideTheEdgeItJitters) {
  ObstacleClass obstacle = Travelling(-5, 90, 0, 2);
  obstacle.Move(world);
  EXPECT_FLOAT_EQ(obstacle.GetX(), -7);
  obstacle.Move(world);
  EXPECT_FLOAT_EQ(obstacle.GetX(), -5);
}

TEST_F(ObstacleTest, EdgesFollowTheCanvasScale) {
  world.Scale(50, 50, 150, 150);  // right edge at ScaleWidth, 100
  ObstacleClass obstacle = Travelling(100, 90, 0, 2);
  obstacle.Move(world);
  EXPECT_FLOAT_EQ(obstacle.Speed(), -2);
  // Here x = 70 lies clear of both side edges; it is y = 50 that touches the top of the scale. The
  // reversal still shows in a motion along x, because one signed speed serves both axes.
  ObstacleClass low = Travelling(70, 50, 0, 2);
  low.Move(world);
  EXPECT_FLOAT_EQ(low.Speed(), -2);
}

TEST_F(ObstacleTest, HeadingsInTheScreenConvention) {
  ObstacleClass east = Travelling(100, 90, 0, 2);
  east.Move(world);
  EXPECT_FLOAT_EQ(east.GetX(), 102);
  EXPECT_FLOAT_EQ(east.GetY(), 90);
  // Heading 90 adds to y, which is downward on the screen. The factor 3.14 leaves a small x drift
  // of 2 * cos(1.57), about 0.0016.
  ObstacleClass south = Travelling(100, 90, 90, 2);
  south.Move(world);
  EXPECT_FLOAT_EQ(south.GetX(), ToSingle(100 + 2 * std::cos(ToSingle(1.57))));
  EXPECT_FLOAT_EQ(south.GetY(), 92);
}

TEST_F(ObstacleTest, TurningDrawsInOrderAndReseedsFromTheClock) {
  struct Case {
    const char* Name;
    std::vector<Single> Draws;  // r1, r2, r3, r4
    double Heading;
    Single NextTurnTime;
  };
  // The first two rows differ only in r2, which picks the sign of a step of 3 around 13.5: 16.5 or
  // 10.5. The last draw sets the wait: 0.4 gives 6 after the clock's 1000.25, and 0 gives no wait
  // at all.
  const Case cases[] = {
      {"r2 above one half turns right", {0.5f, 0.75f, 0.2f, 0.4f}, 16.5, 1006.25f},
      {"r2 of one half turns left", {0.5f, 0.5f, 0.2f, 0.4f}, 10.5, 1006.25f},
      {"r2 below one half turns left", {0, 0.25f, 0.6f, 0}, 1, 1000.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    random = ScriptedRandom({0, 0});
    ObstacleClass obstacle(WorldContext{&random, &clock, nullptr});
    clock.Set(1000);
    obstacle.Init(&world, 100, 90, 4, false, true);
    obstacle.SetMotion(10, 0);
    random = ScriptedRandom(c.Draws);
    clock.Set(1000.25);
    obstacle.Move(world);
    EXPECT_NEAR(obstacle.HeadingAngle(), c.Heading, 1e-6);
    EXPECT_FLOAT_EQ(obstacle.NextTurnTime(), c.NextTurnTime);
    EXPECT_EQ(random.Draws, 4);
    ASSERT_EQ(random.Seeds.size(), 1u);
    EXPECT_EQ(random.Seeds[0], 1000.25);
    // Re-seeding at any other point would change which draws depend on the clock reading.
    EXPECT_EQ(random.SeededAtDraw[0], 1);  // after r1, before r2
    // A speed of 0 turns but stays.
    EXPECT_FLOAT_EQ(obstacle.GetX(), 100);
    EXPECT_FLOAT_EQ(obstacle.GetY(), 90);
  }
}

// Init draws zeros here and the turning time is still 1005, so that first wait does not depend on
// the draws. The comparison is strict: 1005 leaves the generator alone, 1004.75 takes four draws.
TEST_F(ObstacleTest, TurnsOnlyWhileTheClockIsBeforeTheTurningTime) {
  random = ScriptedRandom({0, 0});
  ObstacleClass obstacle(WorldContext{&random, &clock, nullptr});
  clock.Set(1000);
  obstacle.Init(&world, 100, 90, 4, false, true);
  obstacle.SetMotion(10, 0);
  random = ScriptedRandom({0.5f});

  clock.Set(1005);  // exactly at the turning time: no turn
  obstacle.Move(world);
  EXPECT_DOUBLE_EQ(obstacle.HeadingAngle(), 10);
  EXPECT_EQ(random.Draws, 0);

  clock.Set(1004.75);
  obstacle.Move(world);
  EXPECT_NE(obstacle.HeadingAngle(), 10);
  EXPECT_EQ(random.Draws, 4);
}

TEST_F(ObstacleTest, TheReseedTiesTheTurnToTheClockAndTheState) {
  auto turned = [&](std::uint32_t state, double now) {
    // This generator ends with the lambda, so the returned obstacles are only read through their
    // getters and never moved again.
    LcgRandom rnd(state);
    ObstacleClass obstacle(WorldContext{&rnd, &clock, nullptr});
    clock.Set(1000);
    obstacle.Init(&world, 100, 90, 4, false, true);
    obstacle.SetMotion(10, 0);
    clock.Set(now);
    obstacle.Move(world);
    return obstacle;
  };
  const ObstacleClass a = turned(1, 1000.5), b = turned(777777, 1000.5), c = turned(1, 1000.75);
  // The same clock reading does not make two generators draw alike after the re-seed.
  EXPECT_NE(a.NextTurnTime(), b.NextTurnTime());
  EXPECT_NE(a.HeadingAngle(), b.HeadingAngle());
  // Another clock, another turn.
  EXPECT_NE(a.NextTurnTime(), c.NextTurnTime());
  // The same state and the same clock reading repeat the turn, which keeps a run reproducible.
  const ObstacleClass again = turned(1, 1000.5);
  EXPECT_DOUBLE_EQ(a.HeadingAngle(), again.HeadingAngle());
  EXPECT_FLOAT_EQ(a.NextTurnTime(), again.NextTurnTime());
}

TEST_F(ObstacleTest, ObstaclesMovedAtOneClockReadingTurnApart) {
  // One tick moves every obstacle with the same clock reading and one shared generator.
  LcgRandom rnd(12345);
  // The vector copies one prototype, so all 17 obstacles share the generator and the clock. With
  // equal positions, headings and zero speed, only the draws can set them apart.
  std::vector<ObstacleClass> obstacles(17, ObstacleClass(WorldContext{&rnd, &clock, nullptr}));
  clock.Set(1000);
  for (ObstacleClass& o : obstacles) {
    o.Init(&world, 100, 90, 4, false, true);
    o.SetMotion(0, 0);
  }
  std::vector<double> turns;
  std::vector<Single> nextTurns;
  for (int tick = 0; tick < 3; ++tick) {
    clock.Set(1000.25 + tick * 0.05);
    turns.clear();
    nextTurns.clear();
    for (ObstacleClass& o : obstacles) {
      const double before = o.HeadingAngle();
      o.Move(world);
      // The change is compared, not the heading itself: after the first tick the headings differ
      // anyway and would hide equal turns.
      turns.push_back(o.HeadingAngle() - before);
      nextTurns.push_back(o.NextTurnTime());
    }
    SCOPED_TRACE(tick);
    std::sort(turns.begin(), turns.end());
    // Sorting puts equal values side by side, so adjacent_find returns end() only when there are
    // no duplicates. An obstacle past its turning time adds a turn of 0, and two of those in one
    // tick would fail here.
    EXPECT_EQ(std::adjacent_find(turns.begin(), turns.end()), turns.end());
    std::sort(nextTurns.begin(), nextTurns.end());
    EXPECT_EQ(std::adjacent_find(nextTurns.begin(), nextTurns.end()), nextTurns.end());
  }
}

// Without a random source Init leaves the speed at 0, and without a clock Move skips the turn but
// still steps: x goes from 100 to 101.
TEST(ObstacleWithoutPlatform, NoClockOrRandomMeansNoTurn) {
  RecordingCanvas world(1100, 900);
  world.SetScaleWidth(220);
  world.SetScaleHeight(180);
  ObstacleClass obstacle;
  obstacle.Init(&world, 100, 90, 4, true, true);
  EXPECT_FLOAT_EQ(obstacle.Speed(), 0);
  obstacle.SetMotion(0, 1);
  obstacle.Move(world);
  EXPECT_DOUBLE_EQ(obstacle.HeadingAngle(), 0);
  EXPECT_FLOAT_EQ(obstacle.GetX(), 101);

  ObstacleClass unplaced;
  unplaced.Draw();  // no canvas yet: nothing to draw on
}

TEST(ObstacleGetAngle, DirectionFromAPointToTheCentre) {
  struct Case {
    Single X, Y, Expected;
  };
  const Case cases[] = {{60, 50, 0}, {60, 40, 0.7853982f}, {40, 50, 3.1415927f}, {50, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    ObstacleClass obstacle;
    // A null canvas is accepted by Init, as the angle needs only the centre. The direction counts
    // y upward, so a centre at (60, 40) lies at a quarter of pi from (50, 50).
    obstacle.Init(nullptr, c.X, c.Y, 4, false, false);
    EXPECT_FLOAT_EQ(obstacle.GetAngle(50, 50), c.Expected);
  }
  ObstacleClass o;
  o.SetX(5);
  EXPECT_FLOAT_EQ(o.GetX(), 5);
}

// A filled obstacle takes two circles of the same radius, a solid one and then an outline. Both
// kinds leave the canvas with a transparent fill style, so a later circle does not pick up the
// orange.
TEST_F(ObstacleTest, FilledAndUnfilledRings) {
  struct Case {
    bool Filled;
    std::vector<Color> Outlines;
    std::vector<bool> Fills;
  };
  const Case cases[] = {{true, {Yellow, Yellow}, {true, false}}, {false, {Blue}, {false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Filled);
    world.ClearRecords();
    world.SetFillStyle(FillStyle::Solid);  // the unfilled ring must not inherit a fill
    ObstacleClass obstacle = Travelling(100, 90, 0, 2, c.Filled);
    obstacle.Draw();
    const auto circles = world.Of(Op::Circle);
    ASSERT_EQ(circles.size(), c.Outlines.size());
    for (std::size_t i = 0; i < circles.size(); ++i) {
      EXPECT_EQ(circles[i].LineColor, c.Outlines[i]);
      EXPECT_EQ(circles[i].Filled, c.Fills[i]);
      EXPECT_FLOAT_EQ(circles[i].R, 4);
    }
    if (c.Filled) {
      EXPECT_EQ(circles[0].Fill, Orange);
    }
    EXPECT_EQ(circles.back().DrawWidth, 1);
    EXPECT_EQ(world.FillStyle(), FillStyle::Transparent);
  }
}

TEST_F(ObstacleTest, TheArrowPointsTheWayItTravels) {
  struct Case {
    const char* Name;
    Single Speed;
    Single Ax, Bx, PBaseX, P1y, P2y;
  };
  // Heading 0 at (100, 90), radius 4: half radius 2, apex 3.75 from the centre.
  const double side = 2 * std::cos(ToSingle(-1.57));
  // Going forwards, the apex is 100 + 3.75 and the base centre 100 - 2. Only a speed above 0
  // counts as forwards, so 0 shares the mirrored row of -1, where P1 and P2 also swap their y
  // values.
  const Case cases[] = {
      {"forwards", 2, 103.75f, 98, ToSingle(98 + side), 88, 92},
      {"standing still points backwards", 0, 96.25f, 102, ToSingle(102 - side), 92, 88},
      {"backwards", -1, 96.25f, 102, ToSingle(102 - side), 92, 88},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    world.ClearRecords();
    ObstacleClass obstacle = Travelling(100, 90, 0, c.Speed);
    obstacle.Draw();
    const auto lines = world.Of(Op::Line);
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lines[i].LineColor, Red);
      EXPECT_EQ(lines[i].DrawWidth, 4);
    }
    // A to P1, A to P2, P1 to P2.
    EXPECT_FLOAT_EQ(lines[0].X1, c.Ax);
    EXPECT_FLOAT_EQ(lines[0].Y1, 90);
    EXPECT_FLOAT_EQ(lines[0].X2, c.PBaseX);
    EXPECT_FLOAT_EQ(lines[0].Y2, c.P1y);
    EXPECT_FLOAT_EQ(lines[1].X2, c.PBaseX);
    EXPECT_FLOAT_EQ(lines[1].Y2, c.P2y);
    EXPECT_FLOAT_EQ(lines[2].Y1, c.P1y);
    EXPECT_FLOAT_EQ(lines[2].Y2, c.P2y);
    // The axis in light grey, A to B.
    EXPECT_EQ(lines[3].LineColor, LightGrey);
    EXPECT_EQ(lines[3].DrawWidth, 1);
    EXPECT_FLOAT_EQ(lines[3].X1, c.Ax);
    EXPECT_FLOAT_EQ(lines[3].X2, c.Bx);
    // The blue stroke across the apex, along the heading.
    EXPECT_EQ(lines[4].LineColor, Blue);
    EXPECT_EQ(lines[4].DrawWidth, 2);
    // The stroke's ends are offset along the heading, not the travel direction, so the plus end
    // comes first even for the backwards arrow.
    EXPECT_FLOAT_EQ(lines[4].X1, c.Ax + 0.5625f);
    EXPECT_FLOAT_EQ(lines[4].X2, c.Ax - 0.5625f);
    EXPECT_FLOAT_EQ(lines[4].Y1, 90);
  }
}

}  // namespace
}  // namespace fnav
