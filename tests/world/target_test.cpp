/*
 * Checks how a target draws itself and reports directions by running it against a recording canvas
 * and reading back the logged operations. The fixture scales the canvas and places the target on
 * it; each drawing test then sets canvas state, calls Draw and inspects the records. The angle
 * test passes a null canvas instead.
 */
#include "world/target.h"

#include <gtest/gtest.h>

#include "platform/headless.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

class TargetTest : public ::testing::Test {
 protected:
  TargetTest() {
    world.SetScaleWidth(220);
    world.SetScaleHeight(180);
    target.Init(&world, 150, 60, 5);
  }
  // Declared before the target, which is given its address, so it is destroyed after it.
  RecordingCanvas world{1100, 900};
  TargetClass target;
};

TEST_F(TargetTest, RedDiscWithABlackRing) {
  // Starts from the opposite fill style, so the solid disc must come from Draw itself.
  world.SetFillStyle(FillStyle::Transparent);
  target.Draw(false);
  const auto circles = world.Of(Op::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_FLOAT_EQ(circles[0].X1, 150);
  EXPECT_FLOAT_EQ(circles[0].Y1, 60);
  EXPECT_FLOAT_EQ(circles[0].R, 5);
  EXPECT_EQ(circles[0].LineColor, Black);
  EXPECT_EQ(circles[0].DrawWidth, 2);
  EXPECT_TRUE(circles[0].Filled);
  EXPECT_EQ(circles[0].Fill, Red);
  // Left behind for whatever is drawn next.
  EXPECT_EQ(world.FillStyle(), FillStyle::Solid);
  EXPECT_EQ(world.FillColor(), Red);
  EXPECT_EQ(world.DrawWidth(), 2);
}

TEST_F(TargetTest, LetterIsMeasuredInThePreviousFont) {
  struct Case {
    double FontBefore;
    Single X, Y;  // where the letter's top left lands
  };
  // "X" is 0.6 em wide and 1.2 em high; the world has 5 pixels per unit.
  const Case cases[] = {
      {8.25, 150 - 1.32f / 2, 60 - 2.64f / 2},
      {14, 150 - 2.24f / 2, 60 - 4.48f / 2},  // centred exactly
      {20, 150 - 3.2f / 2, 60 - 6.4f / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.FontBefore);
    // Without this, the second pass would find two texts and fail the count.
    world.ClearRecords();
    world.SetFontSize(c.FontBefore);
    world.SetForeColor(White);
    target.Draw(false);
    const auto texts = world.Of(Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "X");
    EXPECT_NEAR(texts[0].X1, c.X, 1e-4);
    EXPECT_NEAR(texts[0].Y1, c.Y, 1e-4);
    EXPECT_EQ(texts[0].Font.Size, 14);
    EXPECT_EQ(texts[0].LineColor, Black);
  }
}

TEST_F(TargetTest, TheFlagDoesNotChangeThePicture) {
  RecordingCanvas other(1100, 900);
  other.SetScaleWidth(220);
  other.SetScaleHeight(180);
  TargetClass twin;
  twin.Init(&other, 150, 60, 5);
  target.Draw(false);
  twin.Draw(true);
  // Must stop on a mismatch, since the loop indexes both lists.
  ASSERT_EQ(world.Records.size(), other.Records.size());
  for (std::size_t i = 0; i < world.Records.size(); ++i) {
    SCOPED_TRACE(i);
    const auto &a = world.Records[i], &b = other.Records[i];
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.X1, b.X1);
    EXPECT_EQ(a.Y1, b.Y1);
    EXPECT_EQ(a.R, b.R);
    EXPECT_EQ(a.LineColor, b.LineColor);
    EXPECT_EQ(a.Filled, b.Filled);
    EXPECT_EQ(a.Fill, b.Fill);
    EXPECT_EQ(a.Text, b.Text);
  }
}

TEST(TargetGetAngle, DirectionFromAPoint) {
  TargetClass target;
  target.Init(nullptr, 60, 40, 3);
  // Y grows downward: the target is 10 right and 10 up, giving pi/4.
  EXPECT_FLOAT_EQ(target.GetAngle(50, 50), 0.7853982f);
  // Directly above, with no horizontal distance, gives pi/2.
  EXPECT_FLOAT_EQ(target.GetAngle(60, 50), ToSingle(3.1415926535 / 2));
  target.Draw(true);  // not placed on a canvas: nothing happens
  EXPECT_FLOAT_EQ(target.Radius(), 3);
}

}  // namespace
}  // namespace fnav
