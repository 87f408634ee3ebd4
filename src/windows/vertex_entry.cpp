/*
 * Lets the value of the vertex picked last be typed instead of dragged. NotePress records the
 * system a pick was made in, Mirror opens the field only while that system is the one shown, and
 * Apply, run on Enter, hands the text to EnterVertex and then brings the editor's label and plot
 * into line. The selection itself lives in sim_.Edit; this class keeps the picked system and what
 * it last showed.
 */
#include "windows/vertex_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "fuzzy/exact_edits.h"
#include "simulation/simulation.h"
#include "windows/fuzzy_sets_window.h"

namespace fnav::qt {

namespace {

int Pixels(int twips) { return twips / FuzzySetsWindow::TwipsPerPixel; }

// Also the mark in shownTarget_ that the field is closed, so Mirror clears the field once and not
// on every call.
const QString NoTarget = "pick a vertex:";

}  // namespace

VertexEntry::VertexEntry(Simulation& sim, FuzzySetsWindow& editor) : QWidget(&editor), sim_(sim), editor_(editor) {
  setObjectName("VertexEntry");
  // Right of the vy value, clear of every designed control.
  setGeometry(Pixels(9720), Pixels(780), Pixels(2940), Pixels(330));
  target_ = new QLabel(this);
  target_->setObjectName("LblVertexTarget");
  field_ = new QLineEdit(this);
  field_->setObjectName("TxtVertexValue");
  field_->setToolTip("Type the vertex's value and press Enter");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(target_);
  row->addWidget(field_, 1);
  // A child of the editor, not of this widget, because it lies below the row this widget covers.
  message_ = new QLabel(&editor);
  message_->setObjectName("LblVertexMessage");
  message_->setTextFormat(Qt::PlainText);
  message_->setGeometry(Pixels(6600), Pixels(1110), Pixels(6060), Pixels(210));
  QPalette p = message_->palette();
  p.setColor(QPalette::WindowText, Qt::darkRed);
  message_->setPalette(p);
  connect(field_, &QLineEdit::returnPressed, this, [this] { Apply(); });
  // Both are shown explicitly: Qt leaves a child hidden when it is added to a parent already on
  // screen.
  show();
  message_->show();
  Mirror();
}

void VertexEntry::Mirror() {
  const FuzzySetsEditor& core = editor_.Core();
  const int list = core.ListIndex();
  const EditSelection& e = sim_.Edit;
  // The recorded vertex belongs to the system it was picked in.
  if (list < 0 || list > 3 || list != pickedSystem_) {
    if (shownTarget_ != NoTarget) {
      shownTarget_ = NoTarget;
      shownValue_.clear();
      ShowTarget(NoTarget);
      field_->clear();
    }
    field_->setEnabled(false);
    return;
  }
  field_->setEnabled(true);
  const FuzzyClass& system = sim_.FuzzySystems[list];
  const TrapzMemFcn& set = system.InputMemFcn(e.EditInputIndex, e.EditSetIndex);
  const Single values[4] = {set.A, set.B, set.C, set.D};
  // An index outside 0 to 3 falls back to the first corner, which keeps the read of values in
  // bounds.
  const int vertex = e.EditVertexIndex >= 0 && e.EditVertexIndex < 4 ? e.EditVertexIndex : 0;
  const QString target = QString("%1 of set %2 (%3):")
                             .arg(VertexName(vertex))
                             .arg(e.EditSetIndex)
                             .arg(e.EditInputIndex == 0 ? "top" : "bottom");
  const QString value = QString::fromStdString(SingleText(values[vertex]));
  // What the user typed stays until another vertex is picked or this one moves.
  if (target != shownTarget_ || value != shownValue_) {
    shownTarget_ = target;
    shownValue_ = value;
    ShowTarget(target);
    field_->setText(value);
    field_->setModified(false);
  }
}

// The caption keeps the width of its text; the field takes what is left of the row.
void VertexEntry::ShowTarget(const QString& text) {
  target_->setText(text);
  target_->setMinimumWidth(target_->sizeHint().width());
}

void VertexEntry::NotePress(int picture) {
  const FuzzySetsEditor& core = editor_.Core();
  // A press that picked nothing leaves the earlier pick in force.
  if (picture >= 0 && picture < 2 && core.PickedFlag[picture]) pickedSystem_ = core.ListIndex();
  Mirror();
}

void VertexEntry::Apply() {
  FuzzySetsEditor& core = editor_.Core();
  const int list = core.ListIndex();
  // The list may have moved to another system since the last Mirror, so the test is repeated
  // before anything is written.
  if (list < 0 || list > 3 || list != pickedSystem_) return;
  EditSelection& e = sim_.Edit;
  const std::string text = field_->text().toStdString();
  const std::string why = EnterVertex(sim_.FuzzySystems[list], e.EditInputIndex, e.EditSetIndex, e.EditVertexIndex, text);
  if (!why.empty()) {
    message_->setText("Not applied: " + QString::fromStdString(why));
    return;
  }
  message_->clear();
  // Read back from the set and not from the text, so the selection and the label hold the value as
  // stored.
  const TrapzMemFcn& set = sim_.FuzzySystems[list].InputMemFcn(e.EditInputIndex, e.EditSetIndex);
  const Single values[4] = {set.A, set.B, set.C, set.D};
  e.EditVertexX = values[e.EditVertexIndex];
  core.LblVertex[0].Caption = Format000(e.EditVertexX);
  // The plot is drawn afresh, as after a drag: a cursor line drawn before is gone.
  core.LastCursorX = 0;
  core.CmbTrapzPlot_Click();
  field_->setModified(false);
  editor_.Mirror();
  // When the stored value reads the same as the one shown before, the typed text stays as it is.
  Mirror();
  if (Changed) Changed();
}

}  // namespace fnav::qt
