/*
 * Checks the drawing rules of a canvas by drawing on a RecordingCanvas and reading back its
 * position, scale and records. Colours, pen, fill, font and scale are state set before a drawing
 * call, and each record keeps what it was drawn with. Drawing also moves the current position,
 * from which a following LineTo or Print starts. The WorldCanvas tests work at 5 px per unit,
 * while the CanvasScale and CanvasText tests build canvases of their own, some with y running
 * upwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/headless.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

// The world's proportions: 220 x 180 units on 1100 x 900 pixels, 5 px per unit.
class WorldCanvas : public ::testing::Test {
 protected:
  WorldCanvas() {
    pic.SetScaleWidth(220);
    pic.SetScaleHeight(180);
  }
  // GoogleTest builds a new fixture for each TEST_F, so scale, pen, position and records never
  // carry over from one test to the next.
  RecordingCanvas pic{1100, 900};
};

TEST_F(WorldCanvas, CurrentPositionAfterEachOperation) {
  struct Case {
    const char* Name;
    std::function<void(Canvas&)> Draw;
    Single X, Y;
  };
  // The position ends at the last point given: the end of a line, the second corner of a box, the
  // centre of a circle.
  const Case cases[] = {
      {"Line", [](Canvas& c) { c.Line(1, 2, 30, 40); }, 30, 40},
      {"Line coloured", [](Canvas& c) { c.Line(1, 2, 31, 41, Red); }, 31, 41},
      {"LineTo", [](Canvas& c) { c.LineTo(50, 60); }, 50, 60},
      {"Box", [](Canvas& c) { c.Box(5, 6, 70, 80); }, 70, 80},
      {"FilledBox", [](Canvas& c) { c.FilledBox(5, 6, 71, 81, Blue); }, 71, 81},
      {"Circle", [](Canvas& c) { c.Circle(100, 90, 12); }, 100, 90},
      {"PSet", [](Canvas& c) { c.PSet(7, 8, Red); }, 7, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // No case expects 11 or 12, so an operation that failed to move the position would show up.
    // The reset also keeps the cases independent of each other.
    pic.CurrentX = 11;
    pic.CurrentY = 12;
    c.Draw(pic);
    EXPECT_FLOAT_EQ(pic.CurrentX, c.X);
    EXPECT_FLOAT_EQ(pic.CurrentY, c.Y);
  }
}

TEST_F(WorldCanvas, LineToStartsAtTheCurrentPositionInTheForeColor) {
  // The first LineTo names no colour and takes the ForeColor; the second overrides it for that one
  // line.
  pic.SetForeColor(Orange);
  pic.SetDrawWidth(3);
  pic.SetDrawStyle(DrawStyle::Dot);
  pic.CurrentX = 10;
  pic.CurrentY = 20;
  pic.LineTo(30, 40);
  pic.LineTo(50, 45, Blue);
  auto lines = pic.Of(Op::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].X1, 10);
  EXPECT_EQ(lines[0].Y1, 20);
  EXPECT_EQ(lines[0].LineColor, Orange);
  EXPECT_EQ(lines[0].DrawWidth, 3);
  EXPECT_EQ(lines[0].Style, DrawStyle::Dot);
  EXPECT_EQ(lines[1].X1, 30);  // chained from the end of the first
  EXPECT_EQ(lines[1].Y1, 40);
  EXPECT_EQ(lines[1].LineColor, Blue);
}

TEST_F(WorldCanvas, FillRulesOfBoxFilledBoxAndCircle) {
  struct Case {
    const char* Name;
    FillStyle Style;
    std::function<void(Canvas&)> Draw;
    Op Kind;
    Color Outline;
    bool Filled;
    Color Fill;
  };
  // Box and Circle fill with the FillColor, Green, and only under FillStyle::Solid. FilledBox
  // fills under either style and uses its outline colour, so Green must not appear in its rows.
  const Case cases[] = {
      {"box transparent", FillStyle::Transparent, [](Canvas& c) { c.Box(0, 0, 5, 5); }, Op::Box, Black, false, 0},
      {"box solid", FillStyle::Solid, [](Canvas& c) { c.Box(0, 0, 5, 5, Grey); }, Op::Box, Grey, true, Green},
      {"filled box transparent", FillStyle::Transparent, [](Canvas& c) { c.FilledBox(0, 0, 5, 5, Red); }, Op::Box,
       Red, true, Red},
      {"filled box solid", FillStyle::Solid, [](Canvas& c) { c.FilledBox(0, 0, 5, 5); }, Op::Box, Black, true,
       Black},
      {"circle transparent", FillStyle::Transparent, [](Canvas& c) { c.Circle(5, 5, 2, Yellow); }, Op::Circle,
       Yellow, false, 0},
      {"circle solid", FillStyle::Solid, [](Canvas& c) { c.Circle(5, 5, 2); }, Op::Circle, Black, true, Green},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // One canvas serves all the cases, so without this the check for exactly one record would fail
    // from the second case on.
    pic.ClearRecords();
    pic.SetForeColor(Black);
    pic.SetFillColor(Green);
    pic.SetFillStyle(c.Style);
    c.Draw(pic);
    ASSERT_EQ(pic.Records.size(), 1u);
    const auto& r = pic.Records[0];
    EXPECT_EQ(r.Kind, c.Kind);
    EXPECT_EQ(r.LineColor, c.Outline);
    EXPECT_EQ(r.Filled, c.Filled);
    // An unfilled shape has no meaningful fill colour; the 0 in those rows only fills the column.
    if (c.Filled) {
      EXPECT_EQ(r.Fill, c.Fill);
    }
  }
}

TEST_F(WorldCanvas, ClsClearsInTheBackColorAndReturnsToTheOrigin) {
  // The corners are left, top, right, bottom. With the left at 10 and the top at 20, a Cls that
  // went back to (0, 0) would be noticed.
  pic.Scale(10, 20, 230, 200);
  pic.SetBackColor(DarkGreen);
  pic.CurrentX = 99;
  pic.CurrentY = 98;
  pic.Cls();
  // Setting the scale and the colours leaves no record, so the clear is the only one; its colour
  // is kept in LineColor.
  ASSERT_EQ(pic.Records.size(), 1u);
  EXPECT_EQ(pic.Records[0].Kind, Op::Clear);
  EXPECT_EQ(pic.Records[0].LineColor, DarkGreen);
  EXPECT_EQ(pic.CurrentX, 10);
  EXPECT_EQ(pic.CurrentY, 20);
}

TEST_F(WorldCanvas, ScaleWidthAndHeightKeepTheOrigin) {
  pic.Scale(10, 20, 30, 40);
  pic.SetScaleWidth(100);
  pic.SetScaleHeight(50);
  EXPECT_EQ(pic.ScaleLeft(), 10);
  EXPECT_EQ(pic.ScaleTop(), 20);
  EXPECT_EQ(pic.ScaleWidth(), 100);
  EXPECT_EQ(pic.ScaleHeight(), 50);
  // (110 - 10) / 100 * 1100 px = 1100, the right edge; y = 20 is the top and maps to 0.
  EXPECT_DOUBLE_EQ(pic.ToPixelX(110), 1100);
  EXPECT_DOUBLE_EQ(pic.ToPixelY(20), 0);
}

TEST(CanvasScale, UpwardYFromTheCorners) {
  RecordingCanvas bar(17, 73);
  // The top is 1 and the bottom 0, so the height is 0 - 1 = -1. That sign turns the axis over: y =
  // 0 maps to (0 - 1) / -1 * 73 = 73 px.
  bar.Scale(0, 1, 1, 0);
  EXPECT_EQ(bar.ScaleLeft(), 0);
  EXPECT_EQ(bar.ScaleTop(), 1);
  EXPECT_EQ(bar.ScaleWidth(), 1);
  EXPECT_EQ(bar.ScaleHeight(), -1);
  EXPECT_DOUBLE_EQ(bar.ToPixelY(0), 73);  // bottom edge
  EXPECT_DOUBLE_EQ(bar.ToPixelY(1), 0);   // top edge
  EXPECT_DOUBLE_EQ(bar.FromPixelY(73), 0);
}

TEST(CanvasScale, AZeroExtentIsRefused) {
  // A zero extent would turn every pixel mapping into a division by zero.
  RecordingCanvas pic(100, 100);
  pic.Scale(0, 0, 50, 40);
  pic.SetScaleWidth(0);
  // Only the extent is refused. The origin still moves to 5, while the width and height stay at
  // the last valid 50 and 40.
  pic.Scale(5, 5, 5, 5);
  EXPECT_EQ(pic.ScaleLeft(), 5);
  EXPECT_EQ(pic.ScaleWidth(), 50);
  EXPECT_EQ(pic.ScaleHeight(), 40);
}

TEST(CanvasScale, NewCanvasCountsInPixels) {
  RecordingCanvas pic(300, 120);
  EXPECT_EQ(pic.ScaleWidth(), 300);
  EXPECT_EQ(pic.ScaleHeight(), 120);
  pic.SetPixelSize(600, 240);  // resizing keeps the user scale
  EXPECT_EQ(pic.ScaleWidth(), 300);
  // 150 of 300 units is half the width, now 300 of 600 px.
  EXPECT_DOUBLE_EQ(pic.ToPixelX(150), 300);
}

TEST_F(WorldCanvas, TextMetricsAreInUserUnits) {
  // 8.25 pt: 0.6 * 11 px = 6.6 px wide per character, 13.2 px high; 5 px per unit.
  EXPECT_FLOAT_EQ(pic.TextWidth("X"), 1.32f);
  EXPECT_FLOAT_EQ(pic.TextWidth("abc"), 3.96f);
  EXPECT_FLOAT_EQ(pic.TextHeight("X"), 2.64f);
  pic.SetFontSize(15);
  EXPECT_FLOAT_EQ(pic.TextWidth("12"), 4.8f);  // 2 * 0.6 * 20 px / 5
  // 15 pt is 20 px; a line is 1.2 times that, 24 px, or 4.8 units.
  EXPECT_FLOAT_EQ(pic.TextHeight("12"), 4.8f);
  // Multi-line text: the widest line, the sum of the lines.
  EXPECT_FLOAT_EQ(pic.TextWidth("ab\rabcd"), pic.TextWidth("abcd"));
  // CR LF counts as one break, so this is two lines and not three.
  EXPECT_FLOAT_EQ(pic.TextHeight("ab\r\nabcd"), 2 * pic.TextHeight("ab"));
}

TEST(CanvasText, HeightIsPositiveOnAnUpwardScale) {
  RecordingCanvas bar(100, 100);
  // The scale height is -1 here, so dividing by it without taking the magnitude would give
  // negative text heights.
  bar.Scale(0, 1, 1, 0);
  EXPECT_GT(bar.TextHeight("X"), 0);
  EXPECT_GT(bar.TextWidth("X"), 0);
}

TEST_F(WorldCanvas, PrintStartsANewLineAtEachCarriageReturn) {
  // The left edge, 10, differs from the starting x of 50. This tells apart the first line, which
  // begins at the current position, from the later ones, which begin at the left edge.
  pic.Scale(10, 0, 230, 180);
  pic.SetForeColor(White);
  pic.SetFontName("Verdana");
  pic.SetFontBold(true);
  pic.CurrentX = 50;
  pic.CurrentY = 20;
  // Measured after the font is set and before printing, so it is the line height that Print uses.
  const Single line = pic.TextHeight("X");
  pic.Print("ab\rcd\r\nef");
  auto texts = pic.Of(Op::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].Text, "ab");
  EXPECT_EQ(texts[0].X1, 50);
  EXPECT_EQ(texts[0].Y1, 20);
  EXPECT_EQ(texts[1].Text, "cd");
  EXPECT_EQ(texts[1].X1, 10);
  EXPECT_FLOAT_EQ(texts[1].Y1, 20 + line);
  EXPECT_EQ(texts[2].Text, "ef");
  EXPECT_FLOAT_EQ(texts[2].Y1, 20 + 2 * line);
  EXPECT_EQ(texts[2].LineColor, White);
  EXPECT_EQ(texts[2].Font.Name, "Verdana");
  EXPECT_TRUE(texts[2].Font.Bold);
  // Afterwards at the left edge, one line below the last.
  EXPECT_EQ(pic.CurrentX, 10);
  EXPECT_FLOAT_EQ(pic.CurrentY, 20 + 3 * line);
}

TEST(CanvasText, PrintMovesDownTheScreenOnAnUpwardScale) {
  RecordingCanvas pic(100, 100);
  pic.Scale(0, 100, 100, 0);
  pic.CurrentX = 40;
  pic.CurrentY = 80;
  // One unit is one pixel here and a line is 13.2 px high, so moving down the screen lowers y from
  // 80 to 66.8.
  pic.Print("X");
  EXPECT_EQ(pic.CurrentX, 0);
  EXPECT_LT(pic.CurrentY, 80);
  EXPECT_FLOAT_EQ(pic.CurrentY, 80 - pic.TextHeight("X"));
}

TEST_F(WorldCanvas, PrintNumberHasABlankForTheSignAndOneAfter) {
  pic.PrintNumber(12);
  pic.PrintNumber(-3);
  auto texts = pic.Of(Op::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, " 12 ");
  EXPECT_EQ(texts[1].Text, "-3 ");
}

TEST_F(WorldCanvas, RecordsCarryTheStateTheyWereDrawnWith) {
  pic.SetDrawMode(DrawMode::Xor);
  pic.SetDrawWidth(0);  // a width below one is one pixel
  pic.PSet(3, 4, Magenta);
  // at() throws when nothing was recorded, which fails the test instead of reading past the end.
  const auto& r = pic.Records.at(0);
  EXPECT_EQ(r.Kind, Op::Point);
  EXPECT_EQ(r.LineColor, Magenta);
  EXPECT_EQ(r.Mode, DrawMode::Xor);
  EXPECT_EQ(r.DrawWidth, 1);
}

}  // namespace
}  // namespace fnav
