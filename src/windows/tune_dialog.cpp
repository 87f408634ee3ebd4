/*
 * Searches for a better fuzzy design on a worker thread while the dialog plots the best cost so
 * far. Start takes a copy of the simulator's design and the settings from the widgets, and the
 * worker runs RunTune on those copies. The worker touches no widget: it posts OnCandidate and
 * OnFinished to the dialog's thread, and shares only the cancel flag, which Cancel, closing and
 * the destructor raise. OnFinished joins the thread and keeps the result, which Apply puts into
 * the simulator and SaveBest writes to a file.
 */
#include "windows/tune_dialog.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

#include "design/design_file.h"
#include "windows/design_files.h"
#include "windows/main_window.h"

namespace fnav::qt {

namespace {

// The index is the system number passed to TuneSpace; the ampersand makes that digit the keyboard
// shortcut.
const char* const SystemNames[4] = {"&0 obstacle avoidance", "&1 target following", "&2 seeking speed",
                                    "&3 avoidance speed"};

// Costs reach 0 only in theory; the floor keeps the logarithm finite.
double PlotValue(double cost) { return std::log10(std::max(cost, 1e-6)); }

}  // namespace

BestCostPlot::BestCostPlot(QWidget* parent) : QWidget(parent) {
  setObjectName("plotTuneBestCost");
  setMinimumSize(240, 120);
}

void BestCostPlot::Clear() {
  points_.clear();
  update();
}

// Expects the best cost so far, one call per scored design in order, since the position in points_
// becomes the horizontal axis.
void BestCostPlot::Add(double bestCost) {
  points_.push_back(bestCost);
  update();
}

// Draws the costs on a logarithmic axis scaled to the points at hand, so early large drops and
// late small gains both stay visible.
void BestCostPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  // The left margin of 48 pixels holds the cost labels and the bottom one of 20 the candidate
  // count.
  const QRectF area = QRectF(rect()).adjusted(48, 8, -8, -20);
  p.setPen(palette().text().color());
  p.drawRect(area);
  if (points_.empty()) {
    p.drawText(area, Qt::AlignCenter, tr("best cost against candidates"));
    return;
  }
  double low = PlotValue(points_.front()), high = low;
  for (double c : points_) {
    low = std::min(low, PlotValue(c));
    high = std::max(high, PlotValue(c));
  }
  // A flat curve would make the height division below divide by zero. Widening by half a decade
  // each way puts it in the middle: a constant cost of 100 gives 1.5 to 2.5, labelled 31.6 and
  // 316.
  if (high - low < 1e-9) low -= 0.5, high += 0.5;
  // At least 1, so that a single point lands on the left edge instead of dividing by zero.
  const double last = static_cast<double>(std::max<std::size_t>(points_.size() - 1, 1));
  // Maps point i to the widget; y is subtracted from the bottom because Qt's y grows downwards.
  // With five points, i = 2 lies at 2 / 4, half the width.
  const auto at = [&](std::size_t i) {
    return QPointF(area.left() + area.width() * static_cast<double>(i) / last,
                   area.bottom() - area.height() * (PlotValue(points_[i]) - low) / (high - low));
  };
  // The labels undo the logarithm, so they read as costs.
  p.drawText(QRectF(0, area.top() - 6, 46, 14), Qt::AlignRight, QString::number(std::pow(10, high), 'g', 3));
  p.drawText(QRectF(0, area.bottom() - 8, 46, 14), Qt::AlignRight, QString::number(std::pow(10, low), 'g', 3));
  // The first point is left out of the count.
  p.drawText(QRectF(area.left(), area.bottom() + 2, area.width(), 16), Qt::AlignRight,
             tr("%1 candidates").arg(points_.size() - 1));
  QPainterPath path(at(0));
  for (std::size_t i = 1; i < points_.size(); ++i) path.lineTo(at(i));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 40, 40), 2));
  p.drawPath(path);
}

TuneDialog::TuneDialog(MainWindow& window) : QDialog(&window), window_(window) {
  setObjectName("frmTuneDesign");
  setWindowTitle(tr("Tune Design"));

  auto* systems = new QGroupBox(tr("Systems"), this);
  auto* systemsLayout = new QVBoxLayout(systems);
  for (int k = 0; k < 4; ++k) {
    systems_[k] = new QCheckBox(tr(SystemNames[k]), systems);
    systems_[k]->setObjectName(QString("chkTuneSystem%1").arg(k));
    systems_[k]->setChecked(true);
    systemsLayout->addWidget(systems_[k]);
  }

  auto* form = new QFormLayout;
  target_ = new QComboBox(this);
  target_->setObjectName("cmbTuneTarget");
  target_->addItems({tr("sets and singletons"), tr("sets"), tr("singletons")});
  form->addRow(tr("T&une:"), target_);
  algorithm_ = new QComboBox(this);
  algorithm_->setObjectName("cmbTuneAlgorithm");
  // The name goes in untranslated because Start hands the selected text back as
  // settings.Algorithm.
  for (const TuneAlgorithm& a : TuneAlgorithms()) {
    algorithm_->addItem(a.Name);
    algorithm_->setItemData(algorithm_->count() - 1, QString(a.Description), Qt::ToolTipRole);
  }
  form->addRow(tr("&Algorithm:"), algorithm_);
  const auto spin = [this](const char* name, int lo, int hi, int value) {
    auto* box = new QSpinBox(this);
    box->setObjectName(name);
    box->setRange(lo, hi);
    box->setValue(value);
    return box;
  };
  // A budget of 0 is allowed and scores only the start design.
  budget_ = spin("spnTuneBudget", 0, 1000000, static_cast<int>(TuneSettings{}.Budget));
  form->addRow(tr("&Budget (candidates):"), budget_);
  episodes_ = spin("spnTuneEpisodes", 1, 1000000, 64);
  form->addRow(tr("Ep&isodes per candidate:"), episodes_);
  // One seed serves twice in Start: for the search itself and as the first seed of the episodes.
  seed_ = new QDoubleSpinBox(this);
  seed_->setObjectName("spnTuneSeed");
  seed_->setDecimals(0);
  seed_->setRange(-1e9, 1e9);
  seed_->setValue(1);
  form->addRow(tr("See&d:"), seed_);
  maxTicks_ = spin("spnTuneMaxTicks", 1, 1000000, 2000);
  form->addRow(tr("&Ticks per episode at most:"), maxTicks_);
  // Starts from the simulator's current number when the dialog is built; later changes there do
  // not reach this box.
  obstacles_ = spin("spnTuneObstacles", 0, 78, window_.Sim().NumOfObstacles);
  form->addRow(tr("&Obstacles:"), obstacles_);
  randomTarget_ = new QCheckBox(tr("&Random target per episode"), this);
  randomTarget_->setObjectName("chkTuneRandomTarget");
  randomTarget_->setChecked(true);
  form->addRow(randomTarget_);
  stopWhenHit_ = new QCheckBox(tr("Stop an episode when &hit"), this);
  stopWhenHit_->setObjectName("chkTuneStopWhenHit");
  stopWhenHit_->setChecked(window_.Sim().StopWhenHitFlag);
  form->addRow(stopWhenHit_);
  // Qt shows the special text in place of the minimum, so "all cores" stands for the 0 that Start
  // passes on.
  threads_ = spin("spnTuneThreads", 0, 4096, 0);
  threads_->setSpecialValueText(tr("all cores"));
  form->addRow(tr("Thr&eads:"), threads_);

  plot_ = new BestCostPlot(this);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("prgTune");
  status_ = new QLabel(tr("Choose what to tune and press Start."), this);
  status_->setObjectName("lblTuneStatus");
  status_->setWordWrap(true);

  start_ = new QPushButton(tr("&Start"), this);
  start_->setObjectName("cmdTuneStart");
  start_->setDefault(true);
  cancel_ = new QPushButton(tr("&Cancel"), this);
  cancel_->setObjectName("cmdTuneCancel");
  apply_ = new QPushButton(tr("A&pply Best"), this);
  apply_->setObjectName("cmdTuneApply");
  apply_->setToolTip(tr("Put the best design found into the simulator (one change, undoable)"));
  save_ = new QPushButton(tr("Sa&ve Best As..."), this);
  save_->setObjectName("cmdTuneSave");
  // An empty path means the file choice was cancelled, and an empty error means the file was
  // written.
  connect(save_, &QPushButton::clicked, this, [this] {
    const QString path = ChooseDesignToSave(this, tr("Save Best Design"), "tuned.fuzzynav");
    if (path.isEmpty()) return;
    const QString error = SaveBest(path);
    if (!error.isEmpty()) QMessageBox::warning(this, tr("Save Best Design"), error);
  });
  auto* close = new QPushButton(tr("C&lose"), this);
  close->setObjectName("cmdTuneClose");
  connect(start_, &QPushButton::clicked, this, &TuneDialog::Start);
  connect(cancel_, &QPushButton::clicked, this, &TuneDialog::Cancel);
  connect(apply_, &QPushButton::clicked, this, &TuneDialog::Apply);
  connect(close, &QPushButton::clicked, this, &QDialog::close);

  auto* top = new QHBoxLayout;
  top->addWidget(systems);
  top->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  buttons->addWidget(apply_);
  buttons->addWidget(save_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(plot_, 1);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  // SetRunning only ever turns Apply and Save off, so both are disabled separately until there is
  // a result.
  SetRunning(false);
  apply_->setEnabled(false);
  save_->setEnabled(false);
}

TuneDialog::~TuneDialog() { StopWorker(); }

// Raises the flag before joining, otherwise the join would wait for the whole search. The join is
// required: destroying a joinable std::thread ends the program, and the worker uses this dialog's
// members. It blocks until the worker returns.
void TuneDialog::StopWorker() {
  cancel_flag_ = true;
  if (worker_.joinable()) worker_.join();
}

// Locks the inputs during a run so that they keep showing the settings in use. At the end Apply
// and Save stay off; OnFinished enables them according to the result.
void TuneDialog::SetRunning(bool running) {
  start_->setEnabled(!running);
  cancel_->setEnabled(running);
  for (QWidget* w : std::initializer_list<QWidget*>{target_, algorithm_, budget_, episodes_, seed_, maxTicks_,
                                                     obstacles_, randomTarget_, stopWhenHit_, threads_})
    w->setEnabled(!running);
  for (QCheckBox* box : systems_) box->setEnabled(!running);
  if (running) apply_->setEnabled(false), save_->setEnabled(false);
}

void TuneDialog::Start() {
  if (Running() || window_.Loop().Ending()) return;
  std::vector<int> systems;
  for (int k = 0; k < 4; ++k)
    if (systems_[k]->isChecked()) systems.push_back(k);
  if (systems.empty()) {
    status_->setText(tr("Choose at least one system to tune."));
    return;
  }
  // Assigning to a std::thread that is still joinable would end the program.
  if (worker_.joinable()) worker_.join();

  // As Evaluate Design and the settings windows do: a running mode stops after its tick.
  window_.Sim().StopTimerFlag = true;
  window_.Mirror();
  // Taken on this thread, before the worker exists, so the search works on a snapshot and does not
  // read the simulator.
  const Design start = window_.Sim().TakeDesign();
  // Follows the order of the items in the target box; index 0 falls through to Both.
  const TuneTarget target = target_->currentIndex() == 1   ? TuneTarget::Sets
                            : target_->currentIndex() == 2 ? TuneTarget::Singletons
                                                           : TuneTarget::Both;
  TuneSettings settings;
  settings.Budget = budget_->value();
  settings.Algorithm = algorithm_->currentText().toStdString();
  settings.Seed = seed_->value();
  TuneWorkload workload;
  workload.Episodes = episodes_->value();
  workload.FirstSeed = seed_->value();
  workload.Threads = threads_->value();
  workload.World.MaxTicks = maxTicks_->value();
  workload.World.Obstacles = static_cast<Integer>(obstacles_->value());
  workload.World.RandomTarget = randomTarget_->isChecked();
  workload.World.StopWhenHit = stopWhenHit_->isChecked();

  plot_->Clear();
  total_ = settings.Budget;
  // The maximum is at least 1, since a range of 0 to 0 turns a progress bar into a busy indicator;
  // a budget of 0 gives 0 to 1.
  progress_->setRange(0, static_cast<int>(std::clamp(settings.Budget, 1L, 1000000L)));
  progress_->setValue(0);
  status_->setText(settings.Budget == 0 ? tr("Scoring the start design only (budget 0)...") : tr("Scoring the start design..."));
  // The old result and flags are cleared before the thread starts; a flag left raised by an
  // earlier Cancel would stop the new search at once.
  result_.reset();
  cancel_flag_ = false;
  finished_ = false;
  SetRunning(true);

  // The inputs are captured by value, so the worker has its own copies after Start returns.
  worker_ = std::thread([this, start, systems, target, settings, workload] {
    std::optional<TuneResult> result;
    QString error;
    try {
      // Built inside the try block, so a failure here is also reported through OnFinished; an
      // exception leaving the thread function would end the program.
      const TuneSpace space(start, systems, target);
      result = RunTune(
          start, space, settings, BatchEvaluator(workload, &cancel_flag_),
          [this](const TuneCandidate& c) {
            // Queued to the dialog's thread, with the two numbers copied because the candidate
            // reference need not outlive the callback. Calls still pending when the dialog is
            // destroyed are dropped by Qt.
            QMetaObject::invokeMethod(
                this, [this, e = c.Evaluation, b = c.BestCost] { OnCandidate(e, b); }, Qt::QueuedConnection);
          },
          &cancel_flag_);
    } catch (const std::exception& e) {
      error = QString::fromUtf8(e.what());
    }
    // Posted after success, cancellation or a caught error alike, as this call is what unlocks the
    // dialog.
    QMetaObject::invokeMethod(
        this, [this, result, error] { OnFinished(result, error); }, Qt::QueuedConnection);
  });
}

// Only asks for the end: the inputs stay locked until the worker notices the flag and OnFinished
// arrives.
void TuneDialog::Cancel() {
  if (!Running()) return;
  cancel_flag_ = true;
  status_->setText(tr("Cancelling after the current candidate..."));
}

void TuneDialog::OnCandidate(long evaluation, double bestCost) {
  plot_->Add(bestCost);
  // Capped at the maximum because QProgressBar ignores values outside its range.
  progress_->setValue(static_cast<int>(std::min<long>(evaluation, progress_->maximum())));
  status_->setText(tr("%1 of %2 candidates, best cost %3")
                       .arg(evaluation)
                       .arg(total_)
                       .arg(bestCost, 0, 'g', 6));
}

// Runs on the dialog's thread. An error text comes first, then a result whose start design was
// scored, and what remains counts as cancelled too early.
void TuneDialog::OnFinished(std::optional<TuneResult> result, QString error) {
  // Posting this call was the worker's last step, so the join hardly waits.
  if (worker_.joinable()) worker_.join();
  finished_ = true;
  // Must precede the enabling of Apply and Save below.
  SetRunning(false);
  result_ = std::move(result);
  if (!error.isEmpty()) {
    status_->setText(tr("Tuning failed: %1").arg(error));
  } else if (result_ && result_->Start.Episodes > 0) {
    const TuneResult& r = *result_;
    status_->setText(tr("%1 after %2 candidates: cost %3 -> %4, arrival rate %5% -> %6%.")
                         .arg(QString::fromStdString(r.Ending))
                         .arg(r.Evaluations)
                         .arg(r.Start.Cost, 0, 'g', 6)
                         .arg(r.BestMetrics.Cost, 0, 'g', 6)
                         .arg(100 * r.Start.ArrivalRate(), 0, 'f', 1)
                         .arg(100 * r.BestMetrics.ArrivalRate(), 0, 'f', 1));
    // Apply is offered only if the best came from an evaluation after number 0; saving is possible
    // either way.
    apply_->setEnabled(r.BestEvaluation > 0);
    save_->setEnabled(true);
  } else {
    status_->setText(tr("Cancelled before the start design was scored."));
    // Dropped so that Apply and SaveBest do not use a result without scores.
    result_.reset();
  }
  // Sent last, when buttons, status and result are already settled.
  emit Finished();
}

// Keeps result_ after applying, so the best design can still be saved; only the Apply button goes
// off.
void TuneDialog::Apply() {
  if (!result_ || Running() || window_.Sim().Ending()) return;
  window_.Sim().ApplyDesign(result_->Best);
  window_.Mirror();
  status_->setText(tr("The best design is in use."));
  apply_->setEnabled(false);
}

// Returns an empty string on success and otherwise a text to show.
QString TuneDialog::SaveBest(const QString& path) const {
  if (!result_) return tr("There is no tuned design to save.");
  const std::string text = WriteDesign(result_->Best);
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failed open or
  // short write leaves an existing file as it was. The tests below run in that order, and commit
  // is reached only after every byte was accepted.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) !=
                                              static_cast<qint64>(text.size()) || !file.commit())
    return tr("%1: %2").arg(path, file.errorString());
  return {};
}

void TuneDialog::closeEvent(QCloseEvent* event) {
  // Closing stops a search: nothing keeps working in a window nobody sees.
  if (Running()) Cancel();
  QDialog::closeEvent(event);
}

// Needs the Run menu to exist already under its object name; without it no action is added.
void AddTuneDesignAction(MainWindow& window) {
  QMenu* run = window.menuBar()->findChild<QMenu*>("mnuRun");
  if (!run) return;
  QAction* action = run->addAction(QObject::tr("T&une Design..."));
  action->setObjectName("mnuRunTuneDesign");
  action->setStatusTip(QObject::tr("Search the sets and singletons for a navigator that arrives more often and sooner"));
  QObject::connect(action, &QAction::triggered, &window, [&window] {
    // Looks the dialog up by the object name its constructor sets, so a closed one comes back with
    // its settings, plot and result, and a second is not created.
    auto* dialog = window.findChild<TuneDialog*>("frmTuneDesign", Qt::FindDirectChildrenOnly);
    if (!dialog) dialog = new TuneDialog(window);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  });
}

}  // namespace fnav::qt
