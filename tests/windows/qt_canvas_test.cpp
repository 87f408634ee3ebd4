/*
 * Draws on a canvas in scale units and reads single pixels back to see where the colour landed.
 * Most tests take a 1100 by 900 canvas through SetUpWorld, which makes one unit 5 pixels both
 * ways, so an expected pixel is five times the world coordinate. Each test makes its own canvas,
 * so a draw mode, style or width set in one cannot reach another. The rest check fonts, system
 * colours and the generation counter.
 */
#include "windows/qt_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QGuiApplication>
#include <QPalette>

namespace fnav::qt {
namespace {

// The alpha byte is masked off here and in Rgb() alike: qRgb sets it to 255, so masking one side
// alone would make equal colours differ.
QRgb At(const QtCanvas& c, int x, int y) { return c.Image().pixel(x, y) & 0xFFFFFF; }
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFF; }

int CountInColumn(const QtCanvas& c, int x, QRgb colour) {
  int n = 0;
  for (int y = 0; y < c.PixelHeight(); ++y) n += At(c, x, y) == colour;
  return n;
}

// The world: 220 by 180 units on 1100 by 900 pixels, dark green.
void SetUpWorld(QtCanvas& w) {
  w.SetScaleWidth(220);
  w.SetScaleHeight(180);
  // The colour is set before Cls, which paints the ground that the tests later expect to be dark
  // green.
  w.SetBackColor(DarkGreen);
  w.Cls();
}

TEST(QtCanvasTest, FilledBoxOnABarRisesToTheDegree) {
  // The data monitor's bars: x 0..1 left to right, y 0 at the bottom and 1 at the top.
  const struct {
    double degree;
  } cases[] = {{0}, {0.25}, {0.5}, {0.8}, {1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degree);
    QtCanvas bar(17, 73);
    bar.Scale(0, 1, 1, 0);
    bar.Cls();
    bar.FilledBox(0, 0, 1, ToSingle(c.degree), Red);
    // The columns are the left edge, the middle and the right edge. 73 rows times 0.25 is 18.25,
    // not a whole row, hence the tolerance of one.
    for (int x : {0, 8, 16}) EXPECT_NEAR(CountInColumn(bar, x, Rgb(255, 0, 0)), 73 * c.degree, 1.0);
    if (c.degree > 0) {
      EXPECT_EQ(At(bar, 8, 72), Rgb(255, 0, 0)) << "the bar stands on the bottom edge";
    }
  }
}

TEST(QtCanvasTest, XorLineDrawnTwiceLeavesThePictureAsItWas) {
  QtCanvas w(1100, 900);
  SetUpWorld(w);
  w.Circle(100, 90, 20, Red);
  // A deep copy, so the drawing that follows cannot change the picture compared against.
  const QImage before = w.Image().copy();
  w.SetDrawMode(DrawMode::Xor);
  w.Line(10, 5, 200, 170, Yellow);
  EXPECT_NE(w.Image(), before);
  // Yellow over dark green: the pen's bits flip the background's.
  EXPECT_EQ(At(w, 50, 25), Rgb(255, 255 ^ 128, 0));
  // Xor undoes itself only if the second line covers exactly the same pixels as the first.
  w.Line(10, 5, 200, 170, Yellow);
  EXPECT_EQ(w.Image(), before);
}

TEST(QtCanvasTest, CircleRadiusIsInHorizontalUnitsAndFillsInsideItsOutline) {
  QtCanvas w(1100, 900);
  SetUpWorld(w);
  w.SetFillStyle(FillStyle::Solid);
  w.SetFillColor(Red);
  w.SetDrawWidth(2);
  w.Circle(100, 90, 10, Black);  // 10 units = 50 pixels
  EXPECT_EQ(At(w, 500, 450), Rgb(255, 0, 0));
  EXPECT_EQ(At(w, 500 + 50, 450), Rgb(0, 0, 0));
  EXPECT_EQ(At(w, 500, 450 - 50), Rgb(0, 0, 0));
  // Three pixels past the radius is beyond the outer half of the 2-pixel pen, so the ground shows.
  EXPECT_EQ(At(w, 500 + 53, 450), Rgb(0, 128, 0));
  EXPECT_EQ(w.CurrentX, 100);
  EXPECT_EQ(w.CurrentY, 90);

  w.SetFillStyle(FillStyle::Transparent);
  // Clears the red disc, which would otherwise still fill the centre pixel checked below.
  w.Cls();
  w.SetDrawWidth(1);
  w.Circle(100, 90, 10, Black);
  EXPECT_EQ(At(w, 500, 450), Rgb(0, 128, 0)) << "a transparent circle is an outline only";
  EXPECT_EQ(At(w, 550, 450), Rgb(0, 0, 0));
}

TEST(QtCanvasTest, OutlinedBoxFillsItsInsideOnlyWhenTheFillStyleIsSolid) {
  for (FillStyle style : {FillStyle::Solid, FillStyle::Transparent}) {
    SCOPED_TRACE(static_cast<int>(style));
    QtCanvas w(1100, 900);
    SetUpWorld(w);
    w.SetFillStyle(style);
    w.SetFillColor(Yellow);
    // Covers pixels 100 to 200 both ways, so (150, 150) is well inside the outline.
    w.Box(20, 20, 40, 40, Red);
    EXPECT_EQ(At(w, 100, 100), Rgb(255, 0, 0));  // the corner
    EXPECT_EQ(At(w, 150, 100), Rgb(255, 0, 0));  // the top edge
    EXPECT_EQ(At(w, 150, 150), style == FillStyle::Solid ? Rgb(255, 255, 0) : Rgb(0, 128, 0));
  }
}

TEST(QtCanvasTest, ShapesFarOutsideAreClippedAndNonFiniteOnesIgnored) {
  QtCanvas w(1100, 900);
  SetUpWorld(w);
  // The calibration display's box reaches 200 units beyond the world on every side.
  w.SetFillStyle(FillStyle::Solid);
  w.SetFillColor(Yellow);
  // The edges fall at pixels -450 and 1550 across, -550 and 1450 down. The red outline is out of
  // sight, so the picture's corners must show the fill.
  w.Box(-90, -110, 310, 290, Red);
  EXPECT_EQ(At(w, 0, 0), Rgb(255, 255, 0));
  EXPECT_EQ(At(w, 1099, 899), Rgb(255, 255, 0));
  // The ends lie 5e9 pixels out, more than a 32-bit int holds, yet the visible part must run from
  // the first column to the last.
  w.Line(-1e9f, 90, 1e9f, 90, Blue);
  EXPECT_EQ(At(w, 0, 450), Rgb(0, 0, 255));
  EXPECT_EQ(At(w, 1099, 450), Rgb(0, 0, 255));
  const QImage before = w.Image().copy();
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  w.Line(nan, 0, 10, 10, Black);
  w.Circle(nan, 50, 3, Black);
  w.Circle(50, 50, std::numeric_limits<Single>::infinity(), Black);
  w.PSet(nan, nan, Black);
  // Finite, but wholly outside the picture, so it must leave no mark either.
  w.Circle(5000, 5000, 3, Black);
  EXPECT_EQ(w.Image(), before);
}

TEST(QtCanvasTest, DottedLineLeavesGapsAndASolidOneNone) {
  for (DrawStyle style : {DrawStyle::Solid, DrawStyle::Dot}) {
    SCOPED_TRACE(static_cast<int>(style));
    QtCanvas w(1100, 900);
    SetUpWorld(w);
    w.SetDrawStyle(style);
    w.Line(10, 50, 110, 50, Red);
    int red = 0;
    // Both ends count: 10 and 110 units are columns 50 and 550, which makes 501. A dotted line
    // colours about half, with some slack for where the pattern starts and stops.
    for (int x = 50; x <= 550; ++x) red += At(w, x, 250) == Rgb(255, 0, 0);
    if (style == DrawStyle::Solid)
      EXPECT_EQ(red, 501);
    else
      EXPECT_NEAR(red, 250, 3);
  }
}

TEST(QtCanvasTest, WidePointsAndLinesAreAsWideAsTheDrawWidth) {
  QtCanvas w(1100, 900);
  SetUpWorld(w);
  w.SetDrawWidth(5);
  // The draw width is in pixels, not units: 5 wide around column 500 reaches 502 but not 504.
  w.PSet(100, 90, Red);
  EXPECT_EQ(At(w, 500, 450), Rgb(255, 0, 0));
  EXPECT_EQ(At(w, 502, 450), Rgb(255, 0, 0));
  EXPECT_EQ(At(w, 504, 450), Rgb(0, 128, 0));
  w.Cls();
  w.Line(20, 100, 200, 100, Cyan);  // horizontal: the width runs down the screen
  int cyan = 0;
  for (int y = 490; y <= 510; ++y) cyan += At(w, 550, y) == Rgb(0, 255, 255);
  EXPECT_EQ(cyan, 5);
}

TEST(QtCanvasTest, PrintDrawsTheTextBelowAndRightOfTheCurrentPosition) {
  QtCanvas w(1100, 900);
  SetUpWorld(w);
  w.SetFontSize(12);
  w.CurrentX = 100;
  w.CurrentY = 90;
  w.SetForeColor(White);
  w.Print("HHHH");
  const double width = w.TextWidth("HHHH"), height = w.TextHeight("HHHH");
  EXPECT_GT(width, w.TextWidth("HH"));
  EXPECT_NEAR(w.CurrentY, 90 + height, 1e-3);
  // Print ends like a line of text: x returns to 0 and y moves down by one text height.
  EXPECT_EQ(w.CurrentX, 0);
  int white = 0, elsewhere = 0;
  for (int y = 0; y < 900; ++y) {
    for (int x = 0; x < 1100; ++x) {
      if (At(w, x, y) != Rgb(255, 255, 255)) continue;
      // The measured size is in units, so it is multiplied by 5, with one pixel of slack for
      // rounding.
      const bool inside = x >= 500 && x <= 500 + width * 5 + 1 && y >= 450 && y <= 450 + height * 5 + 1;
      (inside ? white : elsewhere)++;
    }
  }
  // Without this, a Print that drew nothing would pass the check for stray pixels.
  EXPECT_GT(white, 20);
  EXPECT_EQ(elsewhere, 0);
}

TEST(QtCanvasTest, MissingFacesFallBackToDejaVuSans) {
  EXPECT_EQ(ResolveFamily("No Such Face Anywhere"), "DejaVu Sans");
  EXPECT_EQ(ResolveFamily("@No Such Face Anywhere"), "DejaVu Sans");
  // Needs DejaVu Sans Mono installed, since a missing face would give DejaVu Sans as above.
  EXPECT_EQ(ResolveFamily("@DejaVu Sans Mono"), "DejaVu Sans Mono") << "the '@' of a vertical face is dropped";
  const QFont bold = ToQFont(CanvasFont{"@Arial Unicode MS", 15.75, true});
  EXPECT_TRUE(bold.bold());
  EXPECT_DOUBLE_EQ(bold.pointSizeF(), 15.75);
}

TEST(QtCanvasTest, ResizeKeepsTheScaleAndThePicture) {
  QtCanvas w(1100, 900);
  SetUpWorld(w);
  w.FilledBox(0, 0, 110, 180, Red);  // the left half
  // Now 550 / 220 = 2.5 pixels to the unit. The red half's edge moves from column 550 to 275,
  // which lies between the two columns checked.
  w.Resize(550, 450);
  EXPECT_EQ(w.ScaleWidth(), 220);
  EXPECT_EQ(w.ScaleHeight(), 180);
  EXPECT_EQ(w.Image().size(), QSize(550, 450));
  EXPECT_EQ(At(w, 100, 200), Rgb(255, 0, 0));
  EXPECT_EQ(At(w, 450, 200), Rgb(0, 128, 0));
  EXPECT_DOUBLE_EQ(w.FromPixelX(275), 110);
  w.Circle(200, 20, 2, Black);
  EXPECT_EQ(At(w, 500 + 5, 50), Rgb(0, 0, 0)) << "2 units are 5 pixels at the new size";
}

TEST(QtCanvasTest, ButtonFaceIsThePalettesButtonColour) {
  // Compared with the running palette because this colour has no fixed value, unlike the plain RGB
  // one below.
  EXPECT_EQ(ToQColor(ButtonFace), QGuiApplication::palette().color(QPalette::Button));
  EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
}

TEST(QtCanvasTest, GenerationGrowsWithEveryDrawing) {
  QtCanvas w(1100, 900);
  SetUpWorld(w);
  const unsigned long g = w.Generation();
  w.PSet(1, 1, Red);
  EXPECT_GT(w.Generation(), g);
  const unsigned long h = w.Generation();
  (void)w.TextWidth("x");
  EXPECT_EQ(w.Generation(), h) << "measuring draws nothing";
}

}  // namespace
}  // namespace fnav::qt
