// Membership-function plots with their value scales, and picking a vertex on a plot.
#include <cmath>

#include "fuzzy/fuzzy_class.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/controls.h"

namespace fnav {

namespace {

// The top of every plot: membership 1.1, so a shoulder's flat top stays visible.
inline Single PlotTop() { return ToSingle(1.1); }

// Half the mean width of a set: the space left around the sets on each side of a plot.
Single PlotMargin(const TrapzMemFcn& first, const TrapzMemFcn& last, Integer regions) {
  return std::fabs(ToSingle((static_cast<double>(first.A) - last.B) / regions / 2));
}

}  // namespace

void FuzzyClass::PlotRange(Integer Input, Single& XMin, Single& XMax) const {
  const Integer R = NumOfInputRegions_ < 1 ? Integer{1} : NumOfInputRegions_;
  const TrapzMemFcn& first = InputMemFcns_[Input][0];
  const TrapzMemFcn& last = InputMemFcns_[Input][R - 1];
  const Single margin = PlotMargin(first, last, R);
  XMin = ToSingle(static_cast<double>(first.A) - margin);
  XMax = ToSingle(static_cast<double>(margin) + last.B);
  // Edits can bring the last set's B onto the first set's A; a plot without width
  // would have no scale, so it is opened one unit to each side.
  if (!(XMin != XMax)) {
    XMin = ToSingle(static_cast<double>(XMin) - 1);
    XMax = ToSingle(static_cast<double>(XMax) + 1);
  }
}

void FuzzyClass::PlotTrapzNew(Canvas& Frm, LabelState& Lbl, Canvas& Pic1, Canvas& Pic2) {
  Lbl.Caption = SystemName_;
  const Integer R = NumOfInputRegions_;
  Canvas* pictures[2] = {&Pic1, &Pic2};
  for (Integer v = 0; v < 2; ++v) {
    Canvas& pic = *pictures[v];
    Single XMin = 0, XMax = 0;
    PlotRange(v, XMin, XMax);
    pic.Cls();
    pic.Scale(XMin, PlotTop(), XMax, 0);
    for (Integer s = 0; s < R && s < MaxSets; ++s) {
      TrapzMemFcn& m = InputMemFcns_[v][s];
      switch (m.Tp) {
        case 0:  // left shoulder
          m.YA = 1;
          m.YB = 0;
          pic.Line(XMin, 1, m.A, 1, Yellow);
          pic.LineTo(m.B, 0, Yellow);
          break;
        case 2:  // right shoulder
          m.YA = 0;
          m.YB = 1;
          pic.Line(m.A, 0, m.B, 1, Yellow);
          pic.LineTo(XMax, 1, Yellow);
          break;
        default:  // trapezoid
          m.YA = 0;
          m.YB = 1;
          m.YC = 1;
          m.YD = 0;
          pic.Line(m.A, 0, m.B, 1, Yellow);
          pic.LineTo(m.C, 1, Yellow);
          pic.LineTo(m.D, 0, Yellow);
          break;
      }
    }
    MemFuncShowBoundariesNew(Frm, pic, XMin, XMax);
  }
}

void FuzzyClass::MemFuncShowBoundariesNew(Canvas& MainFrm, const Canvas& PicBox, Single XMin, Single XMax) {
  const Single left = PicBox.Left, top = PicBox.Top, width = PicBox.Width, height = PicBox.Height;

  // Membership scale down the left edge: 1.10 at the top to 0.00 at the bottom.
  const Single bottom = ToSingle(static_cast<double>(top) + height);
  const Single yStep = ToSingle(std::fabs(static_cast<double>(top) - bottom) / 11);
  int k = 0;
  for (Single y = top; y <= bottom; y = ToSingle(static_cast<double>(y) + yStep), ++k) {
    const Single w1 = MainFrm.TextWidth("-0.00-");
    const Single w2 = MainFrm.TextWidth("-0.0-");
    MainFrm.Line(ToSingle(static_cast<double>(left) - w1 + w2), y, left, y);
    MainFrm.CurrentX = ToSingle(static_cast<double>(left) - w1);
    MainFrm.CurrentY = ToSingle(y - MainFrm.TextHeight("0") / 2.0);
    // Tenths counted down from eleven, so the last label is 0.00 and never -0.00.
    MainFrm.Print(Format00(ToSingle((11 - k) / 10.0)));
    // A picture of no height would never leave its first tick.
    if (!(yStep > 0)) break;
  }

  // Input scale under the bottom edge: eleven ticks from XMin to XMax.
  const Single tickEnd = ToSingle(static_cast<double>(bottom) + MainFrm.TextHeight(";"));
  const Single xStep = ToSingle(std::fabs(width / 10.0));
  const Single valueStep = ToSingle((static_cast<double>(XMax) - XMin) / 10);
  const Single right = ToSingle(static_cast<double>(left) + width);
  Single value = XMin;
  for (Single x = left; x <= right; x = ToSingle(static_cast<double>(x) + xStep)) {
    MainFrm.Line(x, bottom, x, tickEnd);
    const std::string text = Format00(value);
    MainFrm.CurrentX = ToSingle(x - MainFrm.TextWidth(text) / 2.0);
    MainFrm.CurrentY = ToSingle(static_cast<double>(bottom) + MainFrm.TextHeight("0"));
    MainFrm.Print(text);
    value = ToSingle(static_cast<double>(value) + valueStep);
    if (!(xStep > 0)) break;
  }
}

Single FuzzyClass::FindVertexToEdit(Single x, Single y, Integer Index, Canvas& PicBox, LabelState& LblX,
                                    LabelState& LblY, EditSelection& Edit) {
  const Integer R = NumOfInputRegions_;
  if (R < 1 || Index < 0 || Index >= MaxInputs) return NoVertex;
  const double yTolerance = ToSingle(0.1);
  const Single xTolerance = std::fabs(
      ToSingle((static_cast<double>(InputMemFcns_[Index][0].A) - InputMemFcns_[Index][R - 1].B) / R / 20));
  for (Integer s = 0; s < R && s < MaxSets; ++s) {
    const TrapzMemFcn& m = InputMemFcns_[Index][s];
    const Single vxs[4] = {m.A, m.B, m.C, m.D};
    const Single vys[4] = {m.YA, m.YB, m.YC, m.YD};
    for (Integer vertex = 0; vertex < 4; ++vertex) {
      const Single vx = vxs[vertex], vy = vys[vertex];
      const bool hit = ToSingle(static_cast<double>(vx) - xTolerance) <= x &&
                       x <= ToSingle(static_cast<double>(vx) + xTolerance) &&
                       ToSingle(vy - yTolerance) <= y && y <= ToSingle(vy + yTolerance);
      if (!hit) continue;
      Edit.EditInputIndex = Index;
      Edit.EditSetIndex = s;
      Edit.EditVertexIndex = vertex;
      Edit.EditTrapzTp = m.Tp;
      Edit.EditVertexX = vx;
      Edit.EditVertexY = vy;
      PicBox.Circle(vx, vy, xTolerance, Blue);
      LblX.Caption = Format000(vx);
      LblY.Caption = Format000(vy);
      return vx;
    }
  }
  return NoVertex;
}

}  // namespace fnav
