/*
 * Lets the user drag the vertices of one of four fuzzy systems on two pictures. A press looks for
 * a vertex and has it recorded in sim_.Edit, moves only draw a cursor line, and the release writes
 * the new position into the system and replots. The selected list item is the index of the system
 * being edited, and -1 means that none is chosen yet. Both pictures share one LastCursorX, where 0
 * stands for no line drawn.
 */
#include "simulation/fuzzy_sets_editor.h"

#include "fuzzy/exact_edits.h"
#include "platform/color.h"
#include "simulation/simulation.h"

namespace fnav {

const std::array<std::string, 4> FuzzySetsEditor::CmbTrapzPlotItems{
    "OBSTACLE: Angle (top) & Distance (bottom)",
    "TARGET: Angle (top) & Distance (bottom)",
    "SPEED-Seek: Angle (top) and Distance (bottom)",
    "SPEED-Avoid: Angle (top) and Distance (bottom) ",
};

namespace {

struct Placement {
  Single Left, Top, Width, Height;
};
// The picture boxes on the window, in twips.
constexpr Placement PicMemFuncPlacement[2] = {{1200, 1680, 11055, 2775}, {1200, 5280, 11055, 2895}};

constexpr Integer LeftButton = 1;

// Sets the resting drawing state of a picture. MouseMove changes the mode and width for its cursor
// line and has to bring them back to these values.
void PreparePicture(Canvas& pic, const Placement& at) {
  pic.Left = at.Left;
  pic.Top = at.Top;
  pic.Width = at.Width;
  pic.Height = at.Height;
  pic.SetBackColor(DarkGrey);
  pic.SetDrawWidth(2);
  pic.SetDrawStyle(DrawStyle::Solid);
  pic.SetDrawMode(DrawMode::Copy);
}

}  // namespace

FuzzySetsEditor::FuzzySetsEditor(Simulation& sim, Canvas& form, Canvas& pic0, Canvas& pic1)
    : sim_(sim), form_(form), pic0_(pic0), pic1_(pic1) {
  form_.SetScaleWidth(ClientWidth);
  form_.SetScaleHeight(ClientHeight);
  form_.SetBackColor(ButtonFace);
  form_.SetForeColor(Black);
  PreparePicture(pic0_, PicMemFuncPlacement[0]);
  PreparePicture(pic1_, PicMemFuncPlacement[1]);
  LblName.BackColor = ButtonFace;
}

void FuzzySetsEditor::SetListIndex(int index) {
  // An index outside -1 to 3 is ignored, and so is the current one, so selecting the same item
  // again does not redraw. Callers that need a fresh plot have to ask for it themselves.
  if (index < -1 || index >= static_cast<int>(CmbTrapzPlotItems.size())) return;
  if (index == listIndex_) return;
  listIndex_ = index;
  CmbTrapzPlot_Click();
}

void FuzzySetsEditor::Form_Load() {
  Visible = true;
  SetListIndex(0);
}

void FuzzySetsEditor::CmbTrapzPlot_Click() {
  form_.Cls();
  if (listIndex_ >= 0 && listIndex_ <= 3)
    sim_.FuzzySystems[listIndex_].PlotTrapzNew(form_, LblName, pic0_, pic1_);
}

void FuzzySetsEditor::PicMemFunc_MouseDown(Integer Index, Integer Button, Integer, Single X, Single Y) {
  if (Index < 0 || Index > 1 || Button != LeftButton) return;
  // The drag starts even when no vertex is hit, so the cursor line still follows the mouse.
  // PickedFlag alone decides whether the release edits anything.
  DraggingFlag[Index] = true;
  // Before the first selection there is no system to pick from.
  PickedFlag[Index] = listIndex_ >= 0 && FindPointInGraph(X, Y, Index, static_cast<Integer>(listIndex_));
}

void FuzzySetsEditor::PicMemFunc_MouseMove(Integer Index, Integer, Integer, Single X, Single) {
  if (Index < 0 || Index > 1) return;
  if (!DraggingFlag[Index]) {
    // A move without a drag forgets the old line, so the next drag starts by drawing and not by
    // erasing.
    LastCursorX = 0;
    return;
  }
  Canvas& pic = PicMemFunc(Index);
  const Single top = ToSingle(1.1);
  // Drawn in XOR so that drawing the same line again takes it away.
  pic.SetDrawMode(DrawMode::Xor);
  pic.SetDrawWidth(1);
  // Erase first, then draw. With moves to 30 and then 35, the second call draws over the line at
  // 30, which removes it, and leaves one at 35. Yellow and the width of 1 must be the same in both
  // calls for the XOR to cancel.
  if (LastCursorX != 0) pic.Line(LastCursorX, top, LastCursorX, 0, Yellow);
  LblVertex[0].Caption = Format00(X);
  pic.Line(X, top, X, 0, Yellow);
  pic.SetDrawMode(DrawMode::Copy);
  pic.SetDrawWidth(2);
  pic.SetDrawStyle(DrawStyle::Solid);
  LastCursorX = X;
}

// Only a release that ends a drag on this picture counts. The vertex takes the X of the release
// itself, not that of the last move, and the replot follows whether or not a vertex was picked.
void FuzzySetsEditor::PicMemFunc_MouseUp(Integer Index, Integer, Integer, Single X, Single) {
  if (Index < 0 || Index > 1 || !DraggingFlag[Index]) return;
  DraggingFlag[Index] = false;
  // A press that picked nothing leaves every vertex alone: the recorded one may belong
  // to an earlier pick, even on the other input.
  const bool picked = PickedFlag[Index];
  PickedFlag[Index] = false;
  EditSelection& edit = sim_.Edit;
  if (picked) edit.EditVertexX = X;
  if (picked && listIndex_ >= 0 && listIndex_ <= 3) {
    SetVertexByIndex(sim_.FuzzySystems[listIndex_], edit.EditInputIndex, edit.EditSetIndex, edit.EditVertexIndex,
                     edit.EditVertexX);
  }
  // The redraw below wipes the cursor line; a remembered position would make the next
  // drag's first move "erase" a line that is no longer there and leave a stray one.
  LastCursorX = 0;
  CmbTrapzPlot_Click();
}

// The search itself belongs to the fuzzy system, which gets both vertex labels and the shared
// selection to fill. Only its NoVertex result counts as a miss, so a vertex at position 0 is still
// a hit.
bool FuzzySetsEditor::FindPointInGraph(Single x, Single y, Integer Index, Integer FuzzyIndex) {
  if (FuzzyIndex < 0 || FuzzyIndex > 3 || Index < 0 || Index > 1) return false;
  const Single found = sim_.FuzzySystems[FuzzyIndex].FindVertexToEdit(x, y, Index, PicMemFunc(Index), LblVertex[0],
                                                                       LblVertex[1], sim_.Edit);
  return found != FuzzyClass::NoVertex;
}

void FuzzySetsEditor::CmdTest_Click() {
  // Evaluates set 2 of input 0 in system 0 at 120, whichever item is selected in the list.
  const Single degree = sim_.FuzzySystems[0].TestInputMemFcn(0, 2, 120);
  const std::string text = "IN_ANGLE, IN_LARGE, Theta = 120\rOutput = " + SingleText(degree);
  sim_.Platform().Alerts.MsgBox(text, "", MsgBoxIcon::None);
}

void FuzzySetsEditor::CmdDefault_Click() {
  sim_.LoadFuzzySystems();
  // When item 0 is already selected, this returns without drawing, so the plot call below is what
  // shows the reloaded sets.
  SetListIndex(0);
  if (listIndex_ >= 0 && listIndex_ <= 3)
    sim_.FuzzySystems[listIndex_].PlotTrapzNew(form_, LblName, pic0_, pic1_);
}

// Shared by the close button and the unload. Dropping the drag state here keeps a drag cut short
// by closing from carrying on when the editor is shown again.
void FuzzySetsEditor::Hide() {
  Visible = false;
  DraggingFlag = {false, false};
  PickedFlag = {false, false};
  LastCursorX = 0;
  sim_.Controls.KeyPreview = true;
}

void FuzzySetsEditor::CmdClose_Click() { Hide(); }

void FuzzySetsEditor::Form_Unload() { Hide(); }

void FuzzySetsEditor::ShowAgain() {
  Visible = true;
  CmbTrapzPlot_Click();
}

}  // namespace fnav
