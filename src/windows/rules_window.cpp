/*
 * Shows one of four fuzzy systems as a matrix of rules, each with a box for its output and a label
 * for its firing strength, above a row of editable singleton values. Refresh compares the system's
 * shape, revision and tick count with those last shown and runs only the updates that are due.
 * Edits go straight to the simulation's system; the reason for a refusal appears in the message
 * line, and the optional Changed callback is told of each attempt. The window keeps references to
 * the main window and its simulation, so both must outlive it.
 */
#include "windows/rules_window.h"

#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "fuzzy/exact_edits.h"
#include "simulation/design_history.h"
#include "simulation/simulation.h"
#include "windows/control_surface_window.h"
#include "windows/main_window.h"

namespace fnav::qt {

namespace {

// Five significant digits: 0.123456 becomes 0.12346, and 1234567 becomes 1.2346e+06.
QString Number(double v) { return QString::number(v, 'g', 5); }

QString SingletonItem(int index, Single value) { return QString("%1: %2").arg(index).arg(Number(value)); }

// White for a rule that does not fire, deepening to orange as it fires fully.
QColor Shade(double strength) {
  // Written as a negation so that NaN comes out white along with zero and negative strengths.
  if (!(strength > 0)) return QColor(255, 255, 255);
  const double s = std::min(1.0, strength);
  // A strength of 0.5 gives green 197 and blue 137; full strength gives 140 and 20.
  return QColor(255, static_cast<int>(255 - 115 * s), static_cast<int>(255 - 235 * s));
}

}  // namespace

RulesWindow::RulesWindow(MainWindow& main, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), sim_(main.Sim()) {
  setObjectName("Rules");
  setWindowTitle("Rules");
  systemBox_ = new QComboBox(this);
  systemBox_->setObjectName("CmbRulesSystem");
  for (int k = 0; k < 4; ++k) systemBox_->addItem(QString("%1  %2").arg(k).arg(OutputTitle(k)));
  // The activated signal comes only from a user's choice, so SetSystem can set the index itself
  // without being called again.
  connect(systemBox_, &QComboBox::activated, this, [this](int k) { SetSystem(k); });
  message_ = new QLabel(" ", this);
  message_->setObjectName("LblRulesMessage");
  // Plain text shows a reason that contains markup characters as it is written.
  message_->setTextFormat(Qt::PlainText);
  inputs_ = new QLabel(this);
  inputs_->setObjectName("LblRulesInputs");
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("System:", this));
  top->addWidget(systemBox_);
  top->addStretch();
  layout_ = new QVBoxLayout(this);
  layout_->addLayout(top);
  layout_->addWidget(inputs_);
  layout_->addWidget(message_);
  layout_->addStretch(1);
  resize(720, 320);
  // Has to come last: it inserts the matrix into layout_ and writes to the labels created above.
  Refresh();
}

RulesWindow::~RulesWindow() = default;

// Ignores numbers outside 0 to 3. For a new system, Refresh finds that it differs from the one
// built and replaces the widgets.
void RulesWindow::SetSystem(int system) {
  if (system < 0 || system > 3) return;
  if (systemBox_->currentIndex() != system) systemBox_->setCurrentIndex(system);
  system_ = system;
  Refresh();
}

// This and the two lookups below return null for an index out of range. Don't keep the pointers: a
// rebuild replaces the widgets and schedules the old ones for deletion.
QComboBox* RulesWindow::Consequent(int rule) const {
  return rule >= 0 && rule < static_cast<int>(cells_.size()) ? cells_[rule].Consequent : nullptr;
}
QLabel* RulesWindow::Strength(int rule) const {
  return rule >= 0 && rule < static_cast<int>(cells_.size()) ? cells_[rule].Strength : nullptr;
}
QLineEdit* RulesWindow::Singleton(int index) const {
  return index >= 0 && index < static_cast<int>(singletonBoxes_.size()) ? singletonBoxes_[index] : nullptr;
}

// An empty reason means the edit was accepted, and it also clears an earlier refusal.
void RulesWindow::Report(const std::string& why) {
  message_->setText(why.empty() ? QString(" ") : "Not applied: " + QString::fromStdString(why));
  QPalette p = message_->palette();
  p.setColor(QPalette::WindowText, why.empty() ? Qt::black : Qt::darkRed);
  message_->setPalette(p);
}

// Cheap when nothing has changed. The order matters: Rebuild resets the seen revision and tick, so
// the two checks after it can fill the new, still empty widgets.
void RulesWindow::Refresh() {
  const FuzzyClass& system = sim_.FuzzySystems[system_];
  if (builtSystem_ != system_ || builtRegions_ != system.Get_No_Of_Inp_Regions() ||
      builtOutputs_ != system.NumOfOutputs() || static_cast<int>(cells_.size()) != system.NumOfRules())
    Rebuild();
  if (seenRevision_ != system.Revision()) {
    seenRevision_ = system.Revision();
    UpdateValues();
    seenTick_ = -1;  // the strengths follow the new knowledge too
  }
  // Tests for a difference, not for growth, so a tick count that starts again from a lower number
  // also brings an update.
  if (main_.TicksRun() != seenTick_) {
    seenTick_ = main_.TicksRun();
    UpdateStrengths();
  }
}

// Widgets are replaced only when the matrix changes shape; the old ones go once the
// event that led here is done with them (a choice in one of their boxes, say).
void RulesWindow::Rebuild() {
  const FuzzyClass& system = sim_.FuzzySystems[system_];
  const int regions = system.Get_No_Of_Inp_Regions();
  builtSystem_ = system_;
  builtRegions_ = regions;
  builtOutputs_ = system.NumOfOutputs();
  seenRevision_ = 0;
  seenTick_ = -1;
  if (matrix_) matrix_->deleteLater();
  if (singletons_) singletons_->deleteLater();
  // Drops the pointers to the old widgets at once, although the widgets themselves live on until
  // the event loop deletes them.
  cells_.assign(system.NumOfRules() > 0 ? system.NumOfRules() : 0, Cell{});
  singletonBoxes_.clear();

  matrix_ = new QWidget(this);
  matrix_->setObjectName("RuleMatrix");
  auto* grid = new QGridLayout(matrix_);
  grid->setSpacing(2);
  grid->addWidget(new QLabel("distance \\ angle", matrix_), 0, 0);
  for (int x = 0; x < regions; ++x) {
    auto* head = new QLabel(QString::fromStdString(SetName(0, x, regions)), matrix_);
    head->setAlignment(Qt::AlignCenter);
    grid->addWidget(head, 0, x + 1);
  }
  // The farthest distance set on top, as the FAMM is written down.
  for (int y = 0; y < regions; ++y)
    grid->addWidget(new QLabel(QString::fromStdString(SetName(1, y, regions)), matrix_), regions - y, 0);
  for (int r = 0; r < static_cast<int>(cells_.size()); ++r) {
    const FuzzyRule& rule = system.Rule(r);
    Cell& cell = cells_[r];
    cell.Frame = new QWidget(matrix_);
    cell.Frame->setObjectName(QString("Rule%1").arg(r));
    // Without this the frame would not paint the background colour that UpdateStrengths puts in
    // its palette.
    cell.Frame->setAutoFillBackground(true);
    auto* box = new QVBoxLayout(cell.Frame);
    box->setContentsMargins(4, 2, 4, 2);
    cell.Consequent = new QComboBox(cell.Frame);
    cell.Consequent->setObjectName(QString("CmbRule%1").arg(r));
    for (int k = 0; k < system.NumOfOutputs() && k < MaxOutputs; ++k)
      cell.Consequent->addItem(SingletonItem(k, system.OutputValue(k)));
    cell.Strength = new QLabel(cell.Frame);
    cell.Strength->setObjectName(QString("LblStrength%1").arg(r));
    cell.Strength->setAlignment(Qt::AlignCenter);
    box->addWidget(cell.Consequent);
    box->addWidget(cell.Strength);
    const int x = static_cast<int>(rule.SetIndex[0]), y = static_cast<int>(rule.SetIndex[1]);
    // The first set index picks the column and the second the row, counted from the bottom; row 0
    // and column 0 hold the headings. With 5 regions, a rule with indexes 2 and 4 lands in row 1,
    // column 3.
    grid->addWidget(cell.Frame, regions - y, x + 1);
    // Captures the rule's number and not its cell, because the local references end with this
    // function and cells_ is refilled by each rebuild.
    connect(cell.Consequent, &QComboBox::activated, this, [this, r](int output) {
      Report(ChooseRuleOutput(sim_.FuzzySystems[system_], static_cast<Integer>(r), static_cast<Integer>(output)));
      if (Changed) Changed();
    });
  }
  // Position 1 is just below the system row; the singletons then go in at 2, which pushes the
  // input and message labels down.
  layout_->insertWidget(1, matrix_);

  singletons_ = new QWidget(this);
  singletons_->setObjectName("Singletons");
  auto* row = new QHBoxLayout(singletons_);
  row->addWidget(new QLabel("Singletons:", singletons_));
  for (int k = 0; k < system.NumOfOutputs() && k < MaxOutputs; ++k) {
    row->addWidget(new QLabel(QString("%1:").arg(k), singletons_));
    auto* edit = new QLineEdit(singletons_);
    edit->setObjectName(QString("TxtSingleton%1").arg(k));
    edit->setMaximumWidth(70);
    singletonBoxes_.push_back(edit);
    row->addWidget(edit);
    // Only Return or Enter applies a value; leaving the box does not.
    connect(edit, &QLineEdit::returnPressed, this, [this, k, edit] {
      Report(EnterSingleton(sim_.FuzzySystems[system_], static_cast<Integer>(k), edit->text().toStdString()));
      if (Changed) Changed();
      Refresh();
    });
  }
  row->addStretch();
  layout_->insertWidget(2, singletons_);
}

void RulesWindow::UpdateValues() {
  const FuzzyClass& system = sim_.FuzzySystems[system_];
  for (int r = 0; r < static_cast<int>(cells_.size()); ++r) {
    QComboBox* box = cells_[r].Consequent;
    // Keeps the box's signals quiet while its items and index are set from the system, so an
    // update can't pass for a user's choice.
    const QSignalBlocker quiet(box);
    for (int k = 0; k < box->count(); ++k) {
      const QString item = SingletonItem(k, system.OutputValue(k));
      if (box->itemText(k) != item) box->setItemText(k, item);
    }
    const int output = static_cast<int>(system.Rule(r).OutputIndex);
    if (box->currentIndex() != output) box->setCurrentIndex(output);
  }
  for (int k = 0; k < static_cast<int>(singletonBoxes_.size()); ++k) {
    QLineEdit* edit = singletonBoxes_[k];
    const QString value = Number(system.OutputValue(k));
    // A value being typed is not overwritten.
    if (edit->hasFocus() && edit->isModified()) continue;
    if (edit->text() != value) edit->setText(value);
    // Needed even when the text already matches: a value typed back to the same text would
    // otherwise stay marked as modified, and the box would be skipped while it has the focus.
    edit->setModified(false);
  }
}

// Runs the present rules at the inputs of the last step, so after an edit the strengths are those
// of the edited system at that point. Without a valid, finite point the earlier result is dropped.
void RulesWindow::UpdateStrengths() {
  const OperatingPoint op = OperatingPointOf(sim_.LastStep, system_);
  if (op.Valid && std::isfinite(op.X) && std::isfinite(op.Y))
    shown_ = InferAt(sim_.FuzzySystems[system_], op.X, op.Y);
  else
    shown_.reset();
  for (int r = 0; r < static_cast<int>(cells_.size()); ++r) {
    Cell& cell = cells_[r];
    const bool known = shown_ && r < static_cast<int>(shown_->Rules.size());
    const double strength = known ? shown_->Rules[r].Strength : 0;
    // A dash means that no strength is known, while a rule known not to fire shows 0; both are
    // white.
    const QString text = known ? Number(strength) : QString("-");
    if (cell.Strength->text() != text) cell.Strength->setText(text);
    QPalette p = cell.Frame->palette();
    const QColor shade = Shade(strength);
    if (p.color(QPalette::Window) != shade) {
      p.setColor(QPalette::Window, shade);
      cell.Frame->setPalette(p);
    }
  }
  // The four-argument form of arg fills all the places in one pass, so a percent sign in a title
  // is not taken for a place marker.
  const QString at = shown_ ? QString("Firing strengths at the last step's inputs: %1 = %2, %3 = %4")
                                  .arg(InputTitle(system_, 0), Number(shown_->X), InputTitle(system_, 1),
                                       Number(shown_->Y))
                            : QString("Firing strengths appear once a run step has steered.");
  if (inputs_->text() != at) inputs_->setText(at);
}

}  // namespace fnav::qt
