#pragma once
// The fuzzy sets editor (Form2) without its window: one navigator system at a time,
// its angle input plotted on the upper picture and its distance input on the lower
// one, with a vertex moved sideways by a left-button drag. The window layer forwards
// every event here and mirrors the labels and the list.
#include <array>
#include <string>

#include "numeric/numeric.h"
#include "platform/canvas.h"
#include "platform/controls.h"

namespace fnav {

class Simulation;

class FuzzySetsEditor {
 public:
  // form is the window's own surface (the value scales, in twips); pic0 and pic1 are
  // the two picture boxes. The editor sets their scales, colours and placement.
  FuzzySetsEditor(Simulation& sim, Canvas& form, Canvas& pic0, Canvas& pic1);
  FuzzySetsEditor(const FuzzySetsEditor&) = delete;
  FuzzySetsEditor& operator=(const FuzzySetsEditor&) = delete;

  static constexpr const char* Caption = "FUZZY SETS";
  static constexpr Single ClientWidth = 12795, ClientHeight = 9750;  // twips
  // The list's items; an item's position is the index into FuzzySystems.
  static const std::array<std::string, 4> CmbTrapzPlotItems;
  static constexpr const char* CmdTestCaption = "&Test";
  static constexpr const char* CmdDefaultCaption = "&Default";
  static constexpr const char* CmdCloseCaption = "&CLOSE";

  // Labels written by the editor; Label1 and Label2 never change.
  LabelState LblName;
  LabelState Label1{"vx:"};
  LabelState Label2{"vy:"};
  std::array<LabelState, 2> LblVertex;

  // The list's selection, -1 before the first one.
  int ListIndex() const { return listIndex_; }
  // Selecting an item as the user or the code does: a change runs CmbTrapzPlot_Click.
  void SetListIndex(int index);

  std::array<bool, 2> DraggingFlag{};
  // Whether the press of the drag in progress on each picture picked a vertex.
  std::array<bool, 2> PickedFlag{};
  Single LastCursorX = 0;
  bool Visible = false;

  // Handlers.
  void Form_Load();
  void CmbTrapzPlot_Click();
  void PicMemFunc_MouseDown(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
  void PicMemFunc_MouseMove(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
  void PicMemFunc_MouseUp(Integer Index, Integer Button, Integer Shift, Single X, Single Y);
  // True when a vertex was found and recorded for the release.
  bool FindPointInGraph(Single x, Single y, Integer Index, Integer FuzzyIndex);
  void CmdTest_Click();
  void CmdDefault_Click();
  void CmdClose_Click();
  void Form_Unload();
  // Showing the hidden editor again redraws it, so the plots follow systems that were
  // reloaded meanwhile (FAMM size, another editor's default).
  void ShowAgain();

  Canvas& Form() { return form_; }
  Canvas& PicMemFunc(Integer index) { return index == 0 ? pic0_ : pic1_; }

 private:
  void Hide();

  Simulation& sim_;
  Canvas& form_;
  Canvas& pic0_;
  Canvas& pic1_;
  int listIndex_ = -1;
};

}  // namespace fnav
