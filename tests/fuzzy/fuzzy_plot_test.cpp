/*
 * Checks how FuzzyClass draws its membership functions on recording canvases and how a given point
 * is matched to a drawn vertex. Plotting scales each picture to the range of one input, draws the
 * shapes there, writes the tick scales on the form and stores the drawn height of each vertex in
 * the membership records. Picking compares against those stored heights, so a system has to be
 * plotted before its raised vertices can be found, and plotted again after an edit. The plot range
 * and the reach of a pick both derive from the span between the first set's A and the last set's
 * B.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fuzzy/fuzzy_class.h"
#include "knowledge/navigator_systems.h"
#include "platform/controls.h"
#include "platform/headless.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

// The editor's window in twips with its two picture boxes placed on it.
struct PlotSurfaces {
  // These sizes give 15 twips per pixel on the form, 12795 / 853 and 9750 / 650. The pictures keep
  // the same ratio, for example 11055 / 737 and 2775 / 185 for the upper one, so a change to one
  // size needs the matching change to the other.
  PlotSurfaces() {
    form.SetScaleWidth(12795);
    form.SetScaleHeight(9750);
    Place(pic1, 1200, 1680, 11055, 2775);
    Place(pic2, 1200, 5280, 11055, 2895);
  }
  static void Place(Canvas& pic, Single left, Single top, Single width, Single height) {
    pic.Left = left;
    pic.Top = top;
    pic.Width = width;
    pic.Height = height;
  }
  RecordingCanvas form{853, 650};
  RecordingCanvas pic1{737, 185};
  RecordingCanvas pic2{737, 193};
  LabelState name;
};

// Labels keep the order in which Of returns them; the scale tests index into the result by
// position.
std::vector<std::string> Texts(const RecordingCanvas& c) {
  std::vector<std::string> out;
  for (const auto& r : c.Of(Op::Text)) out.push_back(r.Text);
  return out;
}

// The margin on each side is (last B - first A) / (2 * number of sets). For the 3x3 obstacle angle
// that is (48 - 19.81) / 6 = 4.70, which gives 15.11 and 52.70. For the 5x5 obstacle distance it
// is (2600 - 1171) / 10 = 142.9.
TEST(PlotRange, SpansTheSetsWithHalfAMeanSetWidthEachSide) {
  FuzzySystemArray three, five;
  LoadFuzzySystems(three);
  LoadFuzzySystems(five);
  LoadFuzzySystems5X5(five);
  struct Case {
    const char* Name;
    const FuzzyClass& System;
    Integer Input;
    double XMin, XMax, Tolerance;
  };
  const Case cases[] = {
      {"3x3 obstacle angle", three[0], 0, 15.11, 52.70, 0.005},
      {"3x3 obstacle distance", three[0], 1, 14.69, 23.91, 0.005},
      {"3x3 seek speed angle", three[2], 0, 18.18 - 45.82 / 6, 64 + 45.82 / 6, 0.001},
      {"5x5 obstacle distance", five[0], 1, 1028.1, 2742.9, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Single xmin = 0, xmax = 0;
    c.System.PlotRange(c.Input, xmin, xmax);
    EXPECT_NEAR(xmin, c.XMin, c.Tolerance);
    EXPECT_NEAR(xmax, c.XMax, c.Tolerance);
  }
}

// The last B equals the first A, so the span is 30 - 30 = 0 and a margin taken from it is 0 too. A
// scale without width cannot be mapped to finite pixels, so the range has to open on both sides of
// 30.
TEST(PlotRange, AnInputWhoseSetsMeetInOnePointStillHasAWidth) {
  FuzzyClass system;
  system.Init("Collapsed", 0, 1, 2, 3, 7);
  system.LoadInputMemFcn(0, 0, 30, 40, 0, 0, 0);
  system.LoadInputMemFcn(0, 1, 30, 35, 36, 40, 1);
  system.LoadInputMemFcn(0, 2, 20, 30, 0, 0, 2);  // last B on first A
  Single xmin = 0, xmax = 0;
  system.PlotRange(0, xmin, xmax);
  EXPECT_LT(xmin, 30);
  EXPECT_GT(xmax, 30);

  PlotSurfaces s;
  system.PlotTrapzNew(s.form, s.name, s.pic1, s.pic2);
  for (const auto& r : s.pic1.Of(Op::Line)) {
    EXPECT_TRUE(std::isfinite(s.pic1.ToPixelX(r.X1)));
    EXPECT_TRUE(std::isfinite(s.pic1.ToPixelX(r.X2)));
  }
}

class ObstaclePlot : public ::testing::Test {
 protected:
  // Loading comes first because the plot works from the loaded sets and name. A new fixture is
  // built for each test, so records and drawn heights do not carry over between tests.
  ObstaclePlot() {
    LoadFuzzySystems(systems);
    systems[0].PlotTrapzNew(s.form, s.name, s.pic1, s.pic2);
  }
  FuzzyClass& Obstacle() { return systems[0]; }
  FuzzySystemArray systems;
  PlotSurfaces s;
};

TEST_F(ObstaclePlot, DrawsEachInputOnItsPictureWithTheNameInTheLabel) {
  EXPECT_EQ(s.name.Caption, "OBSTACLE: Angle and Distance");
  struct Case {
    const char* Name;
    const RecordingCanvas& Pic;
    double XMin, XMax;
  };
  const Case cases[] = {{"angle", s.pic1, 15.11, 52.70}, {"distance", s.pic2, 14.69, 23.91}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_FALSE(c.Pic.Records.empty());
    // The clear has to be the first record: a later one would wipe shapes already drawn, and none
    // at all would leave the previous system's shapes underneath.
    EXPECT_EQ(c.Pic.Records.front().Kind, Op::Clear);
    EXPECT_NEAR(c.Pic.ScaleLeft(), c.XMin, 0.005);
    EXPECT_NEAR(c.Pic.ScaleLeft() + c.Pic.ScaleWidth(), c.XMax, 0.005);
    // The vertical scale runs from 1.1 at the top to 0 at the bottom, so ScaleHeight is negative
    // (-1.1) and full membership sits a little below the top edge.
    EXPECT_FLOAT_EQ(c.Pic.ScaleTop(), 1.1f);
    EXPECT_FLOAT_EQ(c.Pic.ScaleTop() + c.Pic.ScaleHeight(), 0);
    // A left shoulder and a right shoulder of two lines each, a trapezoid of three.
    const auto lines = c.Pic.Of(Op::Line);
    ASSERT_EQ(lines.size(), 7u);
    for (const auto& line : lines) EXPECT_EQ(line.LineColor, Yellow);
  }
  // The angle's shoulders run out to the plot's edges at full height.
  const auto lines = s.pic1.Of(Op::Line);
  // Lines come in set order: 0 and 1 are the left shoulder, 2 to 4 the trapezoid, 5 and 6 the
  // right shoulder.
  EXPECT_FLOAT_EQ(lines[0].X1, s.pic1.ScaleLeft());
  EXPECT_EQ(lines[0].Y1, 1);
  EXPECT_FLOAT_EQ(lines[0].X2, 19.81f);
  EXPECT_FLOAT_EQ(lines[1].X1, 19.81f);  // on from where the first line ended
  EXPECT_FLOAT_EQ(lines[1].X2, 32);
  EXPECT_EQ(lines[1].Y2, 0);
  EXPECT_FLOAT_EQ(lines[5].X1, 36);
  EXPECT_FLOAT_EQ(lines[5].X2, 48);
  EXPECT_FLOAT_EQ(lines[6].X2, s.pic1.ScaleLeft() + s.pic1.ScaleWidth());
  EXPECT_EQ(lines[6].Y2, 1);
}

// Drawing also writes to the system: it fills in the vertex heights that FindVertexToEdit later
// compares with. Shape 0 is high at A, shape 1 at B and C, shape 2 at B alone. The 99 loaded as C
// of the right shoulder is no drawn corner and keeps height 0.
TEST_F(ObstaclePlot, WritesTheHeightsAtWhichEachShapeIsDrawn) {
  FuzzyClass fresh;
  fresh.Init("Fresh", 0, 1, 2, 3, 7);
  fresh.LoadInputMemFcn(0, 0, 10, 20, 0, 0, 0);
  fresh.LoadInputMemFcn(0, 1, 10, 20, 30, 40, 1);
  fresh.LoadInputMemFcn(0, 2, 30, 40, 99, 0, 2);
  for (Integer set = 0; set < 3; ++set) {
    const TrapzMemFcn& m = fresh.InputMemFcn(0, set);
    EXPECT_EQ(m.YA + m.YB + m.YC + m.YD, 0) << "built sets carry no heights";
  }
  fresh.PlotTrapzNew(s.form, s.name, s.pic1, s.pic2);
  struct Case {
    Integer Set;
    Single YA, YB, YC, YD;
  };
  const Case cases[] = {{0, 1, 0, 0, 0}, {1, 0, 1, 1, 0}, {2, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Set);
    const TrapzMemFcn& m = fresh.InputMemFcn(0, c.Set);
    EXPECT_EQ(m.YA, c.YA);
    EXPECT_EQ(m.YB, c.YB);
    EXPECT_EQ(m.YC, c.YC);
    EXPECT_EQ(m.YD, c.YD);
  }
}

TEST_F(ObstaclePlot, PrintsTwelveMembershipAndElevenInputLabelsPerPicture) {
  const std::vector<std::string> texts = Texts(s.form);
  ASSERT_EQ(texts.size(), 2u * (12 + 11));
  const std::vector<std::string> membership = {"1.10", "1.00", "0.90", "0.80", "0.70", "0.60",
                                               "0.50", "0.40", "0.30", "0.20", "0.10", "0.00"};
  for (int picture = 0; picture < 2; ++picture) {
    SCOPED_TRACE(picture);
    const auto first = texts.begin() + picture * 23;
    EXPECT_EQ(std::vector<std::string>(first, first + 12), membership);
  }
  // Of the 23 labels of a picture, 12 is the first input label and 22 the last, so they show the
  // two ends of the plot range. Adding 23 reaches the same labels of the lower picture.
  EXPECT_EQ(texts[12], "15.11");
  EXPECT_EQ(texts[22], "52.70");
  EXPECT_EQ(texts[23 + 12], "14.69");
  EXPECT_EQ(texts[23 + 22], "23.91");
  for (const auto& r : s.form.Of(Op::Text)) EXPECT_EQ(r.LineColor, s.form.ForeColor());
}

TEST_F(ObstaclePlot, PlacesTheScalesAlongThePictureEdges) {
  const auto lines = s.form.Of(Op::Line);
  const auto texts = s.form.Of(Op::Text);
  ASSERT_EQ(lines.size(), 2u * 23);
  // A membership label starts w1 left of the picture, and its tick starts w2 to the right of that
  // point. The tick is therefore w1 - w2 long and ends on the picture's edge.
  const double w1 = s.form.TextWidth("-0.00-"), w2 = s.form.TextWidth("-0.0-");
  const double halfDigit = s.form.TextHeight("0") / 2.0;
  // Membership ticks end at the picture's left edge, from its top to its bottom.
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(lines[k].X1, 1200 - w1 + w2, 0.01);
    EXPECT_EQ(lines[k].X2, 1200);
    EXPECT_EQ(lines[k].Y1, lines[k].Y2);
    // Twelve ticks leave eleven gaps of 2775 / 11 = 252.27 twips, so the tick for 1.00 (k = 1)
    // lies at 1932.27.
    EXPECT_NEAR(lines[k].Y1, 1680 + k * 2775.0 / 11, 0.01);
    EXPECT_NEAR(texts[k].X1, 1200 - w1, 0.01);
    EXPECT_NEAR(texts[k].Y1, lines[k].Y1 - halfDigit, 0.01);
  }
  EXPECT_NEAR(lines[11].Y1, 1680 + 2775, 0.01);
  // Input ticks hang from the bottom edge, each label centred under its tick.
  const double tickLength = s.form.TextHeight(";");
  for (int k = 12; k < 23; ++k) {
    SCOPED_TRACE(k);
    // Eleven ticks leave ten gaps of 11055 / 10 = 1105.5 twips, from 1200 to 12255. They start at
    // the picture's bottom, 1680 + 2775 = 4455.
    EXPECT_NEAR(lines[k].X1, 1200 + (k - 12) * 1105.5, 0.01);
    EXPECT_EQ(lines[k].X1, lines[k].X2);
    EXPECT_EQ(lines[k].Y1, 4455);
    EXPECT_NEAR(lines[k].Y2, 4455 + tickLength, 0.01);
    EXPECT_NEAR(texts[k].X1, lines[k].X1 - s.form.TextWidth(texts[k].Text) / 2, 0.01);
    EXPECT_NEAR(texts[k].Y1, 4455 + 2 * halfDigit, 0.01);
  }
  EXPECT_EQ(lines[23].X2, 1200);  // the lower picture's scale follows
  EXPECT_NEAR(lines[23].Y1, 5280, 0.01);
}

// The picture's position and size are never assigned here. Both scales must then stop after their
// first label, 1.10 for membership and 0.00 for the input range 0 to 10, instead of running on
// without advancing.
TEST(MemFuncShowBoundariesNew, APictureWithoutPlacementPrintsOneLabelPerScale) {
  RecordingCanvas form{853, 650};
  RecordingCanvas unplaced{100, 100};
  FuzzyClass system;
  system.MemFuncShowBoundariesNew(form, unplaced, 0, 10);
  EXPECT_EQ(Texts(form), (std::vector<std::string>{"1.10", "0.00"}));
}

TEST(PlotTrapzNew, DrawsFiveSetsPerPictureFor5x5) {
  FuzzySystemArray systems;
  LoadFuzzySystems(systems);
  LoadFuzzySystems5X5(systems);
  PlotSurfaces s;
  systems[0].PlotTrapzNew(s.form, s.name, s.pic1, s.pic2);
  EXPECT_EQ(s.name.Caption, "Obstacle Distance and Obstacle Angle");
  // Two shoulders of two lines and three trapezoids of three.
  EXPECT_EQ(s.pic1.Of(Op::Line).size(), 13u);
  EXPECT_EQ(s.pic2.Of(Op::Line).size(), 13u);
  EXPECT_NEAR(s.pic2.ScaleLeft(), 1028.1, 0.01);
  EXPECT_NEAR(s.pic2.ScaleLeft() + s.pic2.ScaleWidth(), 2742.9, 0.01);
  // Sets 1 to 3 are the trapezoids and are raised at C; set 4 is the right shoulder and is raised
  // at B. This shows that the heights are stored for the two added sets as well.
  for (Integer set = 1; set < 4; ++set) EXPECT_EQ(systems[0].InputMemFcn(1, set).YC, 1);
  EXPECT_EQ(systems[0].InputMemFcn(1, 4).YB, 1);
}

// --- Picking ------------------------------------------------------------------------

class Picking : public ::testing::Test {
 protected:
  Picking() {
    LoadFuzzySystems(systems);
    // Sets whose vertices meet, for the order of the search.
    FuzzyClass& meet = systems[3];
    meet.Init("Meeting vertices", 0, 1, 2, 3, 7);
    meet.LoadInputMemFcn(0, 0, 0, 10, 20, 30, 1);    // D at 30 ...
    meet.LoadInputMemFcn(0, 1, 30, 40, 50, 55, 1);   // ... meets A at 30
    meet.LoadInputMemFcn(0, 2, 60, 70, 60.1f, 0, 2); // C stored next to A
    // The span of input 1 is 10 - 5, so the reach is 5 / 3 / 20 = 0.083. A point at 8.05 is then
    // within reach of both B at 8 and C at 8.1, and only the search order decides.
    meet.LoadInputMemFcn(1, 0, 5, 8, 8.1f, 0, 0);    // C stored next to B
    meet.LoadInputMemFcn(1, 1, 5, 8, 9, 10, 1);
    meet.LoadInputMemFcn(1, 2, 9, 10, 0, 0, 2);
    // Each system needs its own plot, because that is what stores its vertex heights. The pictures
    // keep the scale of the last system plotted, and their records are cleared so that later ones
    // come from picking or from a new plot.
    for (FuzzyClass& system : systems) system.PlotTrapzNew(s.form, s.name, s.pic1, s.pic2);
    s.pic1.ClearRecords();
    s.pic2.ClearRecords();
  }
  FuzzySystemArray systems;
  PlotSurfaces s;
  EditSelection edit;
  LabelState lblX{"x before"}, lblY{"y before"};
};

TEST_F(Picking, FindsTheFirstVertexWithinReach) {
  // The horizontal reach is a twentieth of the mean set width, here 28.19 / 3 / 20 = 0.47. The
  // difference is taken as first A minus last B and is negative, hence the fabs. Rounding to
  // Single matters, since two cases sit exactly on the limit and one a single float step beyond
  // it. The vertical reach is 0.1 whatever the system.
  const Single obstacleTolerance = std::fabs(ToSingle((19.81f - 48.0) / 3 / 20));
  struct Case {
    const char* Name;
    int System;
    Integer Input;
    Single X, Y;
    Integer Set, Vertex;  // Vertex -1: nothing within reach
    Single VX, VY;
  };
  const Case cases[] = {
      {"left shoulder's foot", 0, 0, 32.3f, 0.05f, 0, 1, 32, 0},
      {"right shoulder's corner", 0, 0, 48, 1, 2, 1, 48, 1},
      {"trapezoid's top corner", 0, 1, 20.9f, 0.95f, 1, 2, 20.81f, 1},
      {"exactly the tolerance to the right", 0, 0, ToSingle(32.0 + obstacleTolerance), 0, 0, 1, 32, 0},
      {"exactly the tolerance to the left", 0, 0, ToSingle(32.0 - obstacleTolerance), 0, 0, 1, 32, 0},
      {"just beyond the tolerance", 0, 0, std::nextafter(ToSingle(32.0 + obstacleTolerance), 100.0f), 0, 0, -1, 0, 0},
      {"0.1 above the height", 0, 0, 32, ToSingle(0.1), 0, 1, 32, 0},
      {"0.11 above the height", 0, 0, 32, 0.11f, 0, -1, 0, 0},
      {"0.11 below the height", 0, 0, 48, 0.89f, 0, -1, 0, 0},
      {"a shoulder's unused C at height 0", 0, 0, 76, 0, 2, 2, 76, 0},
      {"far from every vertex", 0, 0, 26, 0.5f, 0, -1, 0, 0},
      {"lower set wins", 3, 0, 30, 0, 0, 3, 30, 0},
      {"A before C", 3, 0, 60.05f, 0, 2, 0, 60, 0},
      {"B before C", 3, 1, 8.05f, 0, 0, 1, 8, 0},
      {"the other input's vertices are not candidates", 0, 1, 32, 0, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Filled with recognizable values so that a miss which resets or partly writes the selection
    // is noticed.
    EditSelection before{4, 4, 3, 123, 0.5f, 1};
    edit = before;
    lblX.Caption = "x before";
    lblY.Caption = "y before";
    RecordingCanvas& pic = c.Input == 0 ? s.pic1 : s.pic2;
    pic.ClearRecords();
    const Single found = systems[c.System].FindVertexToEdit(c.X, c.Y, c.Input, pic, lblX, lblY, edit);
    if (c.Vertex < 0) {
      EXPECT_EQ(found, -9999);
      EXPECT_TRUE(pic.Records.empty());
      EXPECT_EQ(edit.EditInputIndex, before.EditInputIndex);
      EXPECT_EQ(edit.EditSetIndex, before.EditSetIndex);
      EXPECT_EQ(edit.EditVertexIndex, before.EditVertexIndex);
      EXPECT_EQ(edit.EditVertexX, before.EditVertexX);
      EXPECT_EQ(edit.EditVertexY, before.EditVertexY);
      EXPECT_EQ(edit.EditTrapzTp, before.EditTrapzTp);
      EXPECT_EQ(lblX.Caption, "x before");
      EXPECT_EQ(lblY.Caption, "y before");
      continue;
    }
    // A hit returns the vertex's own X, not the X asked for: 32.3 gives 32.
    EXPECT_EQ(found, c.VX);
    EXPECT_EQ(edit.EditInputIndex, c.Input);
    EXPECT_EQ(edit.EditSetIndex, c.Set);
    EXPECT_EQ(edit.EditVertexIndex, c.Vertex);
    EXPECT_EQ(edit.EditVertexX, c.VX);
    EXPECT_EQ(edit.EditVertexY, c.VY);
    EXPECT_EQ(edit.EditTrapzTp, systems[c.System].InputMemFcn(c.Input, c.Set).Tp);
    EXPECT_EQ(lblX.Caption, Format000(c.VX));
    EXPECT_EQ(lblY.Caption, Format000(c.VY));
  }
}

TEST_F(Picking, CirclesThePickedVertexInBlueOneTenthOfTheMarginWide) {
  const Single found = systems[0].FindVertexToEdit(32.3f, 0.05f, 0, s.pic1, lblX, lblY, edit);
  EXPECT_EQ(found, 32);
  const auto circles = s.pic1.Of(RecordingCanvas::Op::Circle);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_EQ(circles[0].X1, 32);
  EXPECT_EQ(circles[0].Y1, 0);
  // The margin is 28.19 / 6 = 4.698, and a tenth of it equals the horizontal reach of a pick.
  EXPECT_NEAR(circles[0].R, 0.47, 0.001);
  EXPECT_EQ(circles[0].LineColor, Blue);
  EXPECT_FALSE(circles[0].Filled);
  EXPECT_EQ(lblX.Caption, "32.000");
  EXPECT_EQ(lblY.Caption, "0.000");
  EXPECT_EQ(s.pic1.Records.size(), 1u);
  EXPECT_TRUE(s.pic2.Records.empty());
}

TEST_F(Picking, ASetEditedSinceItsLastDrawingIsPickedAtHeightZero) {
  systems[0].Set_VertexB(0, 2, 44);  // rebuilt: heights back to 0
  // The picture still shows this corner at height 1, but the stored height is 0 until the next
  // plot. The point at 1 therefore misses by more than 0.1, while the one at 0 hits.
  EXPECT_EQ(systems[0].FindVertexToEdit(44, 1, 0, s.pic1, lblX, lblY, edit), -9999);
  EXPECT_EQ(systems[0].FindVertexToEdit(44, 0, 0, s.pic1, lblX, lblY, edit), 44);
  systems[0].PlotTrapzNew(s.form, s.name, s.pic1, s.pic2);
  EXPECT_EQ(systems[0].FindVertexToEdit(44, 1, 0, s.pic1, lblX, lblY, edit), 44);
  EXPECT_EQ(edit.EditVertexY, 1);
}

}  // namespace
}  // namespace fnav
