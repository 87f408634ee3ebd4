/*
 * Paints a small world on a recording canvas and compares the recorded drawing operations with the
 * expected sequence, positions, colours and fonts. The fixture sets up a wandering obstacle on
 * either side of a fixed one, plus a target. PaintWorld clears, moves the wanderers if asked and
 * draws them, then adds edge marks, the target and the grid. Several tests reach a record by its
 * index, so a change in the order or number of operations has to be followed in ExpectedKinds and
 * in those index sums.
 */
#include "rendering/world_painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

class PaintWorldTest : public ::testing::Test {
 protected:
  PaintWorldTest() {
    // 1100 by 900 pixels show 220 by 180 units, so one unit is 5 pixels in both directions. The
    // text positions expected below depend on this ratio.
    world.SetScaleWidth(220);
    world.SetScaleHeight(180);
    world.SetBackColor(DarkGreen);
    const WorldContext ctx{&random, &clock, nullptr};
    // Two wanderers around a fixed one; the clock is past their turning times.
    Add(ctx, 50, 50, true);
    // The fixed obstacle gets a speed like the others and sits on the world's edge, so neither its
    // motion nor the border may make it move.
    Add(ctx, 0, 0, false);
    Add(ctx, 150, 120, true);
    clock.Set(2000);
    target.Init(&world, 200, 20, 5);
  }
  void Add(const WorldContext& ctx, Single x, Single y, bool dynamic) {
    ObstacleClass o(ctx);
    o.Init(&world, x, y, 4, false, dynamic);
    // Direction 0 at speed 2: one move takes x from 50 to 52 and leaves y alone.
    o.SetMotion(0, 2);
    obstacles.push_back(o);
  }
  std::vector<Op> Kinds() const {
    std::vector<Op> kinds;
    for (const auto& r : world.Records) kinds.push_back(r.Kind);
    return kinds;
  }
  RecordingCanvas world{1100, 900};
  LcgRandom random;
  ManualClock clock{1000};
  std::vector<ObstacleClass> obstacles;
  TargetClass target;
};

// The operations of one PaintWorld call in order. Each wanderer adds 8, and the rest is constant:
// 1 clear, 64 edge marks, 2 for the target and 338 for the grid. With two wanderers that makes
// 421. Fixed obstacles add nothing.
std::vector<Op> ExpectedKinds(int dynamicObstacles) {
  std::vector<Op> kinds{Op::Clear};
  for (int i = 0; i < dynamicObstacles; ++i) {
    kinds.push_back(Op::Circle);                    // the ring
    kinds.insert(kinds.end(), 5, Op::Line);         // the arrow
    kinds.insert(kinds.end(), {Op::Circle, Op::Text});  // the yellow ring and the number
  }
  // 16 positions along the width, each marked at top and bottom, and 16 along the height, each
  // marked left and right.
  kinds.insert(kinds.end(), 64, Op::Circle);  // edge marks
  kinds.insert(kinds.end(), {Op::Circle, Op::Text});  // target
  for (int i = 0; i < 169; ++i) kinds.insert(kinds.end(), {Op::Box, Op::Circle});
  return kinds;
}

TEST_F(PaintWorldTest, DrawsInTheGivenOrder) {
  PaintWorld(world, obstacles, 3, target, true);
  EXPECT_EQ(Kinds(), ExpectedKinds(2));
  EXPECT_EQ(world.Records[0].LineColor, DarkGreen);
}

TEST_F(PaintWorldTest, MovesOnlyTheWanderersAndOnlyWhenAsked) {
  // The first call draws without moving, so the second accounts for the whole step from 50 to 52.
  PaintWorld(world, obstacles, 3, target, false);
  EXPECT_FLOAT_EQ(obstacles[0].GetX(), 50);
  EXPECT_FLOAT_EQ(obstacles[2].GetX(), 150);
  PaintWorld(world, obstacles, 3, target, true);
  EXPECT_FLOAT_EQ(obstacles[0].GetX(), 52);
  EXPECT_FLOAT_EQ(obstacles[1].GetX(), 0);  // fixed, though on the edge
  EXPECT_FLOAT_EQ(obstacles[1].Speed(), 2);
  EXPECT_FLOAT_EQ(obstacles[2].GetX(), 152);
}

TEST_F(PaintWorldTest, NumbersEachWanderer) {
  PaintWorld(world, obstacles, 3, target, true);
  const auto texts = world.Of(Op::Text);
  ASSERT_EQ(texts.size(), 3u);  // two numbers and the target's letter
  // The numbers are positions in the array, so the wanderers are 0 and 2 and the fixed obstacle's
  // 1 is skipped. The text starts one and a half digit sizes before the centre: 1.5 * 1.6 = 2.4 to
  // the left and 1.5 * 3.2 = 4.8 up. The centre is the one after the move, 52 and not 50.
  struct Case {
    std::size_t Text;
    const char* Printed;
    Single X, Y;
  };
  // Bold Verdana 10: "0" is 8 px wide, 16 px high, that is 1.6 by 3.2 units.
  const Case cases[] = {{0, " 0 ", 52 - 2.4f, 50 - 4.8f}, {1, " 2 ", 152 - 2.4f, 120 - 4.8f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Printed);
    const auto& t = texts[c.Text];
    EXPECT_EQ(t.Text, c.Printed);
    EXPECT_FLOAT_EQ(t.X1, c.X);
    EXPECT_FLOAT_EQ(t.Y1, c.Y);
    EXPECT_EQ(t.LineColor, White);
    EXPECT_EQ(t.Font.Name, "Verdana");
    EXPECT_TRUE(t.Font.Bold);
    EXPECT_EQ(t.Font.Size, 10);
  }
  // The yellow ring after each obstacle drawing.
  const auto& ring = world.Records[1 + 1 + 5];
  // The index counts the clear, the first wanderer's ring and the five lines of its arrow, so this
  // is record 7. Its radius is the obstacle's own.
  EXPECT_EQ(ring.Kind, Op::Circle);
  EXPECT_EQ(ring.LineColor, Yellow);
  EXPECT_FLOAT_EQ(ring.R, 4);
  EXPECT_FALSE(ring.Filled);
  EXPECT_EQ(ring.DrawWidth, 1);
}

TEST_F(PaintWorldTest, EdgeMarksAndGrid) {
  PaintWorld(world, obstacles, 3, target, true);
  // The edge marks start after the clear and two wanderers of 8 operations each, at record 17.
  const std::size_t edge = 1 + 2 * 8;
  for (int k = 0; k <= 15; ++k) {
    SCOPED_TRACE(k);
    // The first 32 marks alternate between top and bottom, the next 32 between left and right.
    // Marks lie 220 / 15, about 14.67, apart along the width and 12 along the height, and k = 15
    // lands on the far corner.
    const auto& top = world.Records[edge + 2 * k];
    const auto& bottom = world.Records[edge + 2 * k + 1];
    EXPECT_NEAR(top.X1, k * 220.0 / 15, 1e-4);
    EXPECT_EQ(top.Y1, 0);
    EXPECT_EQ(top.LineColor, Black);
    EXPECT_EQ(bottom.Y1, 180);
    EXPECT_EQ(bottom.LineColor, Black);
    const auto& left = world.Records[edge + 32 + 2 * k];
    const auto& right = world.Records[edge + 32 + 2 * k + 1];
    EXPECT_EQ(left.X1, 0);
    EXPECT_NEAR(left.Y1, k * 12.0, 1e-4);
    EXPECT_EQ(left.LineColor, Red);
    EXPECT_EQ(right.X1, 220);
    EXPECT_EQ(right.LineColor, Blue);
    EXPECT_FLOAT_EQ(top.R, 1.2f);
    EXPECT_EQ(top.DrawWidth, 2);
    EXPECT_FALSE(top.Filled);  // the obstacles left the fill transparent
  }

  const auto boxes = world.Of(Op::Box);
  ASSERT_EQ(boxes.size(), 169u);
  for (int r = 0; r <= 12; ++r) {
    for (int q = 0; q <= 12; ++q) {
      SCOPED_TRACE(::testing::Message() << "row " << r << " column " << q);
      // Boxes come row by row, 13 to a row. The cells are a twelfth of the world wide and high, so
      // the thirteenth column begins at 220, the right edge, and the thirteenth row at 180.
      const auto& b = boxes[13 * r + q];
      EXPECT_NEAR(b.X1, q * 220.0 / 12, 1e-3);
      EXPECT_NEAR(b.X2, (q + 1) * 220.0 / 12, 1e-3);
      EXPECT_NEAR(b.Y1, r * 15.0, 1e-4);
      EXPECT_NEAR(b.Y2, r * 15.0 + 15, 1e-4);
      EXPECT_EQ(b.LineColor, Grey);
      EXPECT_FALSE(b.Filled);
      EXPECT_EQ(b.DrawWidth, 1);
    }
  }
  // The blue circles all sit on the top edge, one at each column's left side.
  const auto& lastCircle = world.Records.back();
  // This circle belongs to the last row and column. Its x is 12 * 220 / 12 = 220, while y stays 0
  // although its box starts at 180.
  EXPECT_EQ(lastCircle.Kind, Op::Circle);
  EXPECT_EQ(lastCircle.LineColor, Blue);
  EXPECT_EQ(lastCircle.Y1, 0);
  EXPECT_NEAR(lastCircle.X1, 220, 1e-3);
  EXPECT_FLOAT_EQ(lastCircle.R, 1.2f);

  // What stays on the canvas afterwards.
  EXPECT_EQ(world.ForeColor(), Black);
  EXPECT_EQ(world.FillStyle(), FillStyle::Transparent);
  EXPECT_EQ(world.DrawWidth(), 1);
  EXPECT_EQ(world.Font().Name, "Verdana");
}

TEST_F(PaintWorldTest, WithoutWanderersTheNumberFontIsNotApplied) {
  std::vector<ObstacleClass> fixed{obstacles[1]};
  // Set beforehand to see what the painter leaves alone: with no wanderer to draw, nothing turns
  // the fill transparent before the edge marks.
  world.SetFillStyle(FillStyle::Solid);
  world.SetFillColor(Red);
  PaintWorld(world, fixed, 1, target, true);
  EXPECT_EQ(Kinds(), ExpectedKinds(0));
  const auto texts = world.Of(Op::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, "X");
  // The font is still the canvas default, since the change to Verdana comes with drawing a number.
  // The letter is centred on the target by half its size: 1.32 / 2 = 0.66 and 2.64 / 2 = 1.32.
  EXPECT_EQ(texts[0].Font.Name, "MS Sans Serif");
  EXPECT_FALSE(texts[0].Font.Bold);
  // Measured in the default 8.25 pt font: 1.32 by 2.64 units.
  EXPECT_NEAR(texts[0].X1, 200 - 0.66, 1e-4);
  EXPECT_NEAR(texts[0].Y1, 20 - 1.32, 1e-4);
  // The edge marks take the fill the canvas had.
  EXPECT_TRUE(world.Records[1].Filled);
}

TEST_F(PaintWorldTest, OnlyTheCountedObstaclesAndNeverBeyondTheArray) {
  PaintWorld(world, obstacles, 1, target, true);
  EXPECT_EQ(Kinds(), ExpectedKinds(1));
  EXPECT_FLOAT_EQ(obstacles[2].GetX(), 150);  // not counted: not moved either

  world.ClearRecords();
  // The count may exceed the array: 30 is cut to the three obstacles there are, two of them
  // wanderers. An empty array with count 18 and a count of -1 both draw no obstacle, yet the
  // marks, target and grid still appear.
  PaintWorld(world, obstacles, 30, target, true);
  EXPECT_EQ(Kinds(), ExpectedKinds(2));

  std::vector<ObstacleClass> none;
  world.ClearRecords();
  PaintWorld(world, none, 18, target, true);
  EXPECT_EQ(Kinds(), ExpectedKinds(0));
  world.ClearRecords();
  PaintWorld(world, obstacles, -1, target, true);
  EXPECT_EQ(Kinds(), ExpectedKinds(0));
}

TEST_F(PaintWorldTest, MoveObstaclesMovesEachWandererOnce) {
  // The moving step by itself: positions change as in a painting that moves, but nothing is drawn.
  MoveObstacles(obstacles, 3, world);
  EXPECT_FLOAT_EQ(obstacles[0].GetX(), 52);
  EXPECT_FLOAT_EQ(obstacles[1].GetX(), 0);
  EXPECT_FLOAT_EQ(obstacles[2].GetX(), 152);
  EXPECT_TRUE(world.Records.empty());
}

}  // namespace
}  // namespace fnav
