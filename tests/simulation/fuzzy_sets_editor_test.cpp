/*
 * Drives the fuzzy sets editor with mouse events on recording canvases and checks both what it
 * draws and what it changes in the simulation. A press near a vertex picks it, moves drag an XOR
 * cursor line and update the labels, and the release writes the new x into the simulation's own
 * fuzzy system and redraws the plot. The picked vertex is held in the simulation's Edit, the drag
 * state in the editor's DraggingFlag and LastCursorX. Picking relies on the heights that drawing
 * stores in the sets, so a system has to be plotted before its vertices can be picked.
 */
#include "simulation/fuzzy_sets_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "design/design.h"
#include "knowledge/navigator_systems.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;
constexpr Integer Left = 1, RightButton = 2;

// The x of every XOR line still on a picture: each XOR line drawn twice is gone again,
// and a clear wipes all of them.
std::vector<double> VisibleCursorLines(const RecordingCanvas& pic) {
  // Counts are keyed by x. After moves to 46 and then 43.5, the line at 46 has been drawn twice
  // and the one at 43.5 once, so just 43.5 is left.
  std::map<double, int> count;
  for (const auto& r : pic.Records) {
    if (r.Kind == Op::Clear) count.clear();
    if (r.Kind == Op::Line && r.Mode == DrawMode::Xor) ++count[r.X1];
  }
  std::vector<double> visible;
  // The map iterates in ascending x, so the result is sorted whatever the drawing order was.
  for (const auto& [x, n] : count)
    if (n % 2 == 1) visible.push_back(x);
  return visible;
}

class Editor : public ::testing::Test {
 protected:
  Editor() {
    // The editor plots the simulation's systems as it loads, so the simulation is loaded first.
    rig.Sim->Form_Load();
    editor.Form_Load();
  }
  Simulation& Sim() { return *rig.Sim; }
  const TrapzMemFcn& Set(int system, Integer input, Integer set) {
    return Sim().FuzzySystems[system].InputMemFcn(input, set);
  }
  // Plays a whole left-button drag. The moves and the release use height 0.5 whatever the vertex's
  // height is, since a drag changes the x alone. An empty through gives a press followed directly
  // by a release.
  void Drag(Integer index, Single fromX, Single fromY, std::vector<Single> through, Single toX) {
    editor.PicMemFunc_MouseDown(index, Left, 0, fromX, fromY);
    for (Single x : through) editor.PicMemFunc_MouseMove(index, Left, 0, x, 0.5f);
    editor.PicMemFunc_MouseUp(index, Left, 0, toX, 0.5f);
  }
  // Every system answers with a finite value everywhere on a grid around its sets.
  void ExpectNavigatorFinite() {
    // Covers 111 angles by 121 distances for each of the four systems. The ASSERT leaves this
    // helper at the first bad value but does not stop the test that called it.
    for (int k = 0; k < 4; ++k) {
      for (int angle = -20; angle <= 200; angle += 2) {
        for (double distance = 0; distance <= 60; distance += 0.5) {
          const std::array<Single, 2> inputs{ToSingle(angle), ToSingle(distance)};
          const Single out = Sim().FuzzySystems[k].Fuzzy_System(inputs);
          ASSERT_TRUE(std::isfinite(out)) << "system " << k << " at " << angle << ", " << distance;
        }
      }
    }
  }

  HeadlessRig rig;
  RecordingCanvas form{853, 650};
  RecordingCanvas pic0{737, 185};
  RecordingCanvas pic1{737, 193};
  // Declared last because it is built from the rig's simulation and the three canvases above, and
  // so it is also destroyed before them.
  FuzzySetsEditor editor{*rig.Sim, form, pic0, pic1};
};

TEST_F(Editor, OpensOnTheObstacleSystem) {
  EXPECT_TRUE(editor.Visible);
  EXPECT_EQ(editor.ListIndex(), 0);
  EXPECT_EQ(editor.LblName.Caption, "OBSTACLE: Angle and Distance");
  // The angle plot reaches about 4.70 beyond the shoulders' corners at 19.81 and 48, which is a
  // sixth of the 28.19 between them.
  EXPECT_NEAR(pic0.ScaleLeft(), 15.11, 0.005);
  EXPECT_NEAR(pic0.ScaleLeft() + pic0.ScaleWidth(), 52.70, 0.005);
  EXPECT_NEAR(pic1.ScaleLeft(), 14.69, 0.005);
  EXPECT_NEAR(pic1.ScaleLeft() + pic1.ScaleWidth(), 23.91, 0.005);
  for (RecordingCanvas* pic : {&pic0, &pic1}) {
    ASSERT_FALSE(pic->Records.empty());
    EXPECT_EQ(pic->Records.front().Kind, Op::Clear);
    EXPECT_EQ(pic->Records.front().LineColor, DarkGrey);
    for (const auto& line : pic->Of(Op::Line)) EXPECT_EQ(line.DrawWidth, 2);
  }
  // The scales of both pictures, on a window cleared first.
  EXPECT_EQ(form.Records.front().Kind, Op::Clear);
  EXPECT_EQ(form.Of(Op::Text).size(), 46u);
}

TEST_F(Editor, ChoosingAnotherItemDrawsThatSystem) {
  struct Case {
    int Item;
    const char* Name;
  };
  // The order makes every choice a real change: the editor opens on item 0, and no item follows
  // itself.
  const Case cases[] = {{2, "ROBOT SPEED SETTING - Target Seeking"},
                        {3, "ROBOT SPEED SETTING - Obstacle Avoidance"},
                        {1, "TARGET: Angle and Distance"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    form.ClearRecords();
    editor.SetListIndex(c.Item);
    EXPECT_EQ(editor.LblName.Caption, c.Name);
    ASSERT_FALSE(form.Records.empty());
    EXPECT_EQ(form.Records.front().Kind, Op::Clear);
    Single xmin = 0, xmax = 0;
    Sim().FuzzySystems[c.Item].PlotRange(0, xmin, xmax);
    EXPECT_EQ(pic0.ScaleLeft(), xmin);
  }
  EXPECT_EQ(FuzzySetsEditor::CmbTrapzPlotItems[3].back(), ' ');
}

TEST_F(Editor, DraggingTheRightShouldersCornerMovesItForTheNavigator) {
  // The right shoulder rises from its foot at 36 to its corner at 48, so 44 has degree (44 - 36) /
  // (48 - 36) = 2/3. Once the corner is dragged to 44 the same angle has degree 1.
  EXPECT_NEAR(Sim().FuzzySystems[0].TestInputMemFcn(0, 2, 44), 2.0 / 3, 1e-6);
  Drag(0, 48, 1, {47, 45.5f, 44}, 44);
  const TrapzMemFcn& moved = Set(0, 0, 2);
  EXPECT_EQ(moved.Tp, 2);
  EXPECT_EQ(moved.A, 36);
  EXPECT_EQ(moved.B, 44);
  EXPECT_EQ(Sim().Edit.EditVertexX, 44);
  EXPECT_EQ(editor.LblVertex[0].Caption, "44.00");
  EXPECT_EQ(editor.LblVertex[1].Caption, "1.000");
  // Redrawn with the new corner, which is pickable again at full height.
  const auto lines = pic0.Of(Op::Line);
  // The last set drawn is the right shoulder, made of two lines. The one before last is its rising
  // edge, which must end at the new corner (44, 1).
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].X2, 44);
  EXPECT_EQ(lines[lines.size() - 2].Y2, 1);
  EXPECT_EQ(moved.YB, 1);
  // The running navigator holds the same systems.
  EXPECT_EQ(Sim().FuzzySystems[0].TestInputMemFcn(0, 2, 44), 1);
  // Angle 45 is past the moved corner at 44 and just where the middle trapezoid reaches zero. With
  // the corner still at 48 its degree would be 9 / 12 = 0.75, so the denominator of 1 shows that
  // the inference uses the edited set.
  const std::array<Single, 2> inputs{45, 30};  // only rule (X 2, Y 2) fires, with degree 1 now
  Sim().FuzzySystems[0].Fuzzy_System(inputs);
  EXPECT_FLOAT_EQ(Sim().FuzzySystems[0].GetFuzzyOutDenominator(), 1);
}

TEST_F(Editor, AReleaseMovesOnlyAVertexItsPressPicked) {
  struct Case {
    const char* Name;
    int Item;
    bool PickFirst;  // a pick and release on the angle plot's vertex B of set 2 before
    Integer Picture;
    Single PressX, PressY, ReleaseX;
    bool Moves;  // vertex B of set 2 of the angle input to ReleaseX
  };
  // In the first case 48.2 is close enough to the corner at 48 to pick it, and the release stores
  // its own x, so even a click without a move shifts the vertex to 48.2. The other cases press
  // where no vertex is near; an earlier pick, on this plot or the other, must not be moved by
  // their release.
  const Case cases[] = {
      {"press and release on the vertex", 0, false, 0, 48.2f, 1, 48.2f, true},
      {"nothing picked yet", 0, false, 0, 26, 0.5f, 25, false},
      {"nothing picked yet, in another system", 2, false, 0, 26, 0.5f, 25, false},
      {"empty space on the distance plot after a pick on the angle plot", 0, true, 1, 16.19f, 0.5f, 16.19f, false},
      {"empty space on the angle plot after a pick there", 0, true, 0, 26, 0.5f, 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Sim().LoadFuzzySystems();
    // Drops the pick left by the previous case, so that the cases with nothing picked really start
    // without one.
    Sim().Edit = EditSelection{};
    editor.SetListIndex(c.Item);
    editor.CmbTrapzPlot_Click();  // the reloaded sets carry no drawn heights yet
    if (c.PickFirst) Drag(0, 48, 1, {}, 48);
    // Taken after the optional first pick, whose release already wrote to the system, so the
    // comparison below sees just the press and release under test.
    const FuzzySystemArray before = Sim().FuzzySystems;
    editor.PicMemFunc_MouseDown(c.Picture, Left, 0, c.PressX, c.PressY);
    editor.PicMemFunc_MouseUp(c.Picture, Left, 0, c.ReleaseX, c.PressY);
    EXPECT_FALSE(editor.DraggingFlag[c.Picture]);
    if (c.Moves) {
      EXPECT_EQ(Set(c.Item, 0, 2).B, c.ReleaseX);
      continue;
    }
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(SameSystem(Sim().FuzzySystems[k], before[k])) << "system " << k;
    EXPECT_TRUE(VisibleCursorLines(c.Picture == 0 ? pic0 : pic1).empty());
  }
}

TEST_F(Editor, ARightButtonOrAReleaseWithoutPressChangesNothing) {
  editor.PicMemFunc_MouseDown(0, RightButton, 0, 48, 1);
  EXPECT_FALSE(editor.DraggingFlag[0]);
  // Had the right-button press picked the corner, this release would have moved it from 48 to 40.
  // The next line releases the left button on a picture that was never pressed.
  editor.PicMemFunc_MouseUp(0, RightButton, 0, 40, 1);
  editor.PicMemFunc_MouseUp(1, Left, 0, 20, 1);
  FuzzySystemArray defaults;
  LoadFuzzySystems(defaults);
  for (Integer input = 0; input < 2; ++input)
    for (Integer set = 0; set < 3; ++set) {
      EXPECT_EQ(Set(0, input, set).A, defaults[0].InputMemFcn(input, set).A);
      EXPECT_EQ(Set(0, input, set).B, defaults[0].InputMemFcn(input, set).B);
    }
  EXPECT_TRUE(pic0.Of(Op::Circle).empty());
}

TEST_F(Editor, DraggingShowsExactlyOneCursorLineAtThePointer) {
  // Two drags, the second straight after the first with no move in between.
  for (int drag = 0; drag < 2; ++drag) {
    SCOPED_TRACE(drag);
    editor.PicMemFunc_MouseDown(0, Left, 0, 48, 1);
    for (Single x : {46.0f, 43.5f, 44.0f, 41.25f}) {
      editor.PicMemFunc_MouseMove(0, Left, 0, x, 0.7f);
      EXPECT_EQ(VisibleCursorLines(pic0), std::vector<double>{x});
      EXPECT_EQ(editor.LblVertex[0].Caption, Format00(x));
      EXPECT_EQ(editor.LastCursorX, x);
      // The pen must be back to its normal mode, width and style after each cursor line; a plot
      // drawn with XOR left on would wipe itself out where its lines cross.
      EXPECT_EQ(pic0.DrawMode(), DrawMode::Copy);
      EXPECT_EQ(pic0.DrawWidth(), 2);
      EXPECT_EQ(pic0.DrawStyle(), DrawStyle::Solid);
    }
    const auto cursor = pic0.Of(Op::Line).back();
    EXPECT_EQ(cursor.Mode, DrawMode::Xor);
    EXPECT_EQ(cursor.DrawWidth, 1);
    EXPECT_EQ(cursor.LineColor, Yellow);
    // The cursor runs from 0 to slightly above the full membership height of 1, so it stays
    // visible over the tops of the sets.
    EXPECT_FLOAT_EQ(cursor.Y1, 1.1f);
    EXPECT_EQ(cursor.Y2, 0);
    // The release at 48 puts the corner back where the second drag presses, so that drag can pick
    // it again.
    editor.PicMemFunc_MouseUp(0, Left, 0, 48, 0.7f);
    EXPECT_TRUE(VisibleCursorLines(pic0).empty());
  }
  EXPECT_TRUE(VisibleCursorLines(pic1).empty());
}

TEST_F(Editor, AMoveWithoutDraggingDrawsNothingAndForgetsTheCursor) {
  // A remembered cursor that is no longer on the picture must be dropped: erasing it by XOR at the
  // next drag would draw a stray line at 30 instead.
  editor.LastCursorX = 30;
  pic0.ClearRecords();
  editor.PicMemFunc_MouseMove(0, 0, 0, 33, 0.5f);
  EXPECT_EQ(editor.LastCursorX, 0);
  EXPECT_TRUE(pic0.Records.empty());
}

TEST_F(Editor, TestShowsTheDegreeOfAngle120InTheLargeAngleSet) {
  struct Case {
    const char* Name;
    Single LargeB;
    const char* Text;
  };
  // Angle 120 is past the corner at 48, hence degree 1. With the corner at 200 it lies on the
  // rising edge: (120 - 36) / (200 - 36) = 84 / 164 = 0.5121951.
  const Case cases[] = {
      {"defaults", 48, "IN_ANGLE, IN_LARGE, Theta = 120\rOutput = 1"},
      {"shoulder rising to 200", 200, "IN_ANGLE, IN_LARGE, Theta = 120\rOutput = 0.5121951"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Sim().FuzzySystems[0].Set_VertexB(0, 2, c.LargeB);
    rig.Alerts.Messages.clear();
    editor.CmdTest_Click();
    ASSERT_EQ(rig.Alerts.Messages.size(), 1u);
    EXPECT_EQ(rig.Alerts.Messages[0].Text, c.Text);
    EXPECT_EQ(rig.Alerts.Messages[0].Title, "");
    EXPECT_EQ(rig.Alerts.Messages[0].Icon, MsgBoxIcon::None);
  }
}

TEST_F(Editor, DefaultRestoresEveryBuiltInValueAndShowsSystemZero) {
  Drag(0, 48, 1, {44}, 44);
  editor.SetListIndex(2);
  Drag(1, 25.8f, 1, {30}, 30);
  // Loads systems with five sets per input on top of the two edits, so the default has to restore
  // the number of sets and rules, 3 and 9, and not just the vertex values.
  Sim().LoadFuzzySystems5X5();
  editor.CmdDefault_Click();

  EXPECT_EQ(editor.ListIndex(), 0);
  EXPECT_EQ(editor.LblName.Caption, "OBSTACLE: Angle and Distance");
  EXPECT_NEAR(pic0.ScaleLeft(), 15.11, 0.005);
  FuzzySystemArray defaults;
  LoadFuzzySystems(defaults);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const FuzzyClass& got = Sim().FuzzySystems[k];
    const FuzzyClass& want = defaults[k];
    EXPECT_EQ(got.SystemName(), want.SystemName());
    EXPECT_EQ(got.Get_No_Of_Inp_Regions(), 3);
    EXPECT_EQ(got.NumOfRules(), 9);
    for (Integer input = 0; input < 2; ++input)
      for (Integer set = 0; set < 3; ++set) {
        const TrapzMemFcn &g = got.InputMemFcn(input, set), &w = want.InputMemFcn(input, set);
        EXPECT_EQ(g.Tp, w.Tp);
        EXPECT_EQ(g.A, w.A);
        EXPECT_EQ(g.B, w.B);
        EXPECT_EQ(g.C, w.C);
        EXPECT_EQ(g.D, w.D);
        // The slopes are held beside the vertices, so a restore that reset only A to D could leave
        // them stale.
        EXPECT_EQ(g.RisingSlope, w.RisingSlope);
        EXPECT_EQ(g.FallingSlope, w.FallingSlope);
      }
    for (Integer r = 0; r < 9; ++r) EXPECT_EQ(got.Rule(r).OutputIndex, want.Rule(r).OutputIndex);
    for (Integer o = 0; o < 7; ++o) EXPECT_EQ(got.OutputValue(o), want.OutputValue(o));
  }
  // Drawn afresh, so the restored corner is pickable at its drawn height.
  editor.PicMemFunc_MouseDown(0, Left, 0, 48, 1);
  EXPECT_EQ(Sim().Edit.EditVertexX, 48);
  EXPECT_EQ(Sim().Edit.EditVertexY, 1);
}

TEST_F(Editor, ReleasingOntoTheNeighbouringVertexKeepsTheEditorAndNavigatorSound) {
  struct Case {
    const char* Name;
    Integer Picture;
    Single PressX, PressY, ReleaseX;  // the release lands on the edge's other end
  };
  // Feet are pressed at height 0 and corners at height 1. The release makes both ends of an edge
  // share one x, which leaves the edge no width to take a slope from; a plain division would give
  // infinity there and could spread NaN through the inference.
  const Case cases[] = {
      {"left shoulder's foot onto its corner", 0, 32, 0, 19.81f},
      {"trapezoid's corner onto its foot", 0, 30, 1, 19},
      {"trapezoid's D onto its C", 0, 45, 0, 34},
      {"right shoulder's corner onto its foot", 0, 48, 1, 36},
      {"distance trapezoid's C onto its D", 1, 20.81f, 1, 22.76f},
      {"distance right shoulder's foot onto its corner", 1, 20.51f, 0, 22.76f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    editor.CmdDefault_Click();
    Drag(c.Picture, c.PressX, c.PressY, {c.ReleaseX}, c.ReleaseX);
    const TrapzMemFcn& edited = Set(0, c.Picture, Sim().Edit.EditSetIndex);
    EXPECT_TRUE(std::isfinite(edited.RisingSlope));
    EXPECT_TRUE(std::isfinite(edited.FallingSlope));
    ExpectNavigatorFinite();
    // Still usable: the plot has a scale, and the moved vertex is picked where it now
    // stands and dragged back.
    EXPECT_TRUE(std::isfinite(pic0.ScaleWidth()) && pic0.ScaleWidth() != 0);
    EXPECT_TRUE(std::isfinite(pic1.ScaleWidth()) && pic1.ScaleWidth() != 0);
    // Two vertices now stand at about the same x, so the press repeats the original height to pick
    // the one that was moved.
    Drag(c.Picture, c.ReleaseX, c.PressY, {c.PressX}, c.PressX);
    EXPECT_EQ(Sim().Edit.EditVertexX, c.PressX);
    ExpectNavigatorFinite();
  }
}

TEST_F(Editor, ClosingHidesAndLetsKeysReachTheMainWindow) {
  struct Case {
    const char* Name;
    void (FuzzySetsEditor::*Close)();
  };
  const Case cases[] = {{"&CLOSE", &FuzzySetsEditor::CmdClose_Click}, {"close box", &FuzzySetsEditor::Form_Unload}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    editor.Form_Load();
    // Set to false beforehand, so the check below proves that closing turned it on.
    Sim().Controls.KeyPreview = false;
    editor.PicMemFunc_MouseDown(0, Left, 0, 48, 1);  // closed in the middle of a drag
    (editor.*c.Close)();
    EXPECT_FALSE(editor.Visible);
    EXPECT_TRUE(Sim().Controls.KeyPreview);
    EXPECT_FALSE(editor.DraggingFlag[0]);
    pic0.ClearRecords();
    // The button still counts as held here, so the move stays without effect only because closing
    // ended the drag.
    editor.PicMemFunc_MouseMove(0, Left, 0, 40, 0.5f);
    EXPECT_TRUE(pic0.Records.empty());
  }
}

TEST_F(Editor, ShowingTheHiddenEditorAgainDrawsTheSystemsAsTheyAreNow) {
  editor.SetListIndex(1);
  editor.CmdClose_Click();
  Sim().mnuOptionsFAMMSize5x5_Click();
  editor.ShowAgain();
  EXPECT_TRUE(editor.Visible);
  EXPECT_EQ(editor.ListIndex(), 1);
  EXPECT_EQ(editor.LblName.Caption, "Target Distance and Target Angle");
  // Five sets: two shoulders of two lines and three trapezoids of three.
  std::size_t lines = 0;
  // Walks back from the newest record to the last clear, which leaves just the latest redraw: 2 *
  // 2 + 3 * 3 = 13 records.
  for (auto it = pic0.Records.rbegin(); it != pic0.Records.rend() && it->Kind != Op::Clear; ++it) ++lines;
  EXPECT_EQ(lines, 13u);
}

}  // namespace
}  // namespace fnav
