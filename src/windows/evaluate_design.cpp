/*
 * Runs a batch of seeded episodes of the design in use on a worker thread and shows the outcome as
 * text, paths and a histogram. Open gathers a request in a dialog, Start copies the design into a
 * Job and launches its thread, and a timer on the window's thread calls Poll until the worker
 * reports the end. Finish then joins the thread and hands the summary and plot to an
 * EvaluationResults window. While the worker runs, the two threads communicate only through the
 * job's atomics; its results are read after the join.
 */
#include "windows/evaluate_design.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

#include "windows/main_window.h"

namespace fnav::qt {

// What one batch needs, with its own copies of the design and the request, so later changes to the
// simulation do not reach a running batch. The worker holds a plain pointer to the job, so it must
// be joined before the job is destroyed.
struct EvaluateDesign::Job {
  Design Navigator;
  EvaluationRequest Request;
  std::atomic<bool> CancelFlag{false};
  std::atomic<bool> Finished{false};
  // Only a count for the progress bar. No other data is read on the strength of it, so relaxed
  // order is enough.
  std::atomic<long> Done{0};
  // Written by the worker until Finished, then read by the window.
  SummaryBuilder Summary;
  std::unique_ptr<BatchPlot> Plot;
  // Carries an exception over to the window's thread; one that left the thread function would end
  // the program.
  std::exception_ptr Failure;
  std::thread Worker;

  void Run() {
    try {
      RunBatch(Navigator, Request.World, Request.Seed, 0, Request.Episodes, Request.Threads,
               [this](const EpisodeResult& r) {
                 Summary.Add(r);
                 Plot->Add(r);
                 Done.fetch_add(1, std::memory_order_relaxed);
               },
               &CancelFlag);
    } catch (...) {
      Failure = std::current_exception();
    }
    // Must stay the last step. The release store pairs with the acquire load in Poll, which makes
    // the results or the failure visible there. It is also reached after an exception or a cancel,
    // so Poll gets to clean up in those cases too.
    Finished.store(true, std::memory_order_release);
  }
};

// Without a mnuRun menu the command is left out, but the timer is still set up, so Start works
// when called directly.
EvaluateDesign::EvaluateDesign(MainWindow& main) : QObject(&main), main_(main) {
  QMenu* run = main.menuBar()->findChild<QMenu*>("mnuRun");
  if (run) {
    run->addSeparator();
    QAction* evaluate = run->addAction("&Evaluate Design...");
    evaluate->setObjectName("mnuRunEvaluateDesign");
    evaluate->setStatusTip("Run seeded episodes of the design in use and show their outcomes");
    connect(evaluate, &QAction::triggered, this, &EvaluateDesign::Open);
  }
  poll_.setInterval(50);
  connect(&poll_, &QTimer::timeout, this, &EvaluateDesign::Poll);
}

// Setting the flag first lets the batch stop early and shortens the wait. The join cannot be left
// out: destroying a joinable std::thread terminates the program.
EvaluateDesign::~EvaluateDesign() {
  if (job_) {
    job_->CancelFlag = true;
    job_->Worker.join();
  }
}

long EvaluateDesign::Done() const { return job_ ? job_->Done.load(std::memory_order_relaxed) : 0; }

// Only builds and shows the dialog; the work begins in Start when the user accepts. Episodes,
// ticks, target choice and seed begin with the values of the last request.
void EvaluateDesign::Open() {
  if (main_.Loop().Ending() || Running()) return;
  if (dialog_ && dialog_->isVisible()) {  // a closed one may wait to be deleted
    dialog_->raise();
    return;
  }
  Simulation& sim = main_.Sim();
  auto* dialog = new QDialog(&main_);
  dialog_ = dialog;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle("Evaluate Design");
  auto* form = new QFormLayout;
  auto* episodes = new QSpinBox;
  episodes->setObjectName("episodes");
  episodes->setRange(1, 10000000);
  episodes->setValue(static_cast<int>(last_.Episodes));
  auto* ticks = new QSpinBox;
  ticks->setObjectName("ticks");
  ticks->setRange(1, 1000000);
  ticks->setValue(static_cast<int>(last_.World.MaxTicks));
  auto* obstacles = new QSpinBox;
  obstacles->setObjectName("obstacles");
  obstacles->setRange(0, 78);
  // Taken from the simulation at each opening, not from the last request, and clamped to the box's
  // range.
  obstacles->setValue(std::clamp<int>(sim.NumOfObstacles, 0, 78));
  auto* target = new QComboBox;
  target->setObjectName("target");
  char here[64];
  std::snprintf(here, sizeof here, "The target where it is (%.1f, %.1f)", static_cast<double>(sim.Target.GetX()),
                static_cast<double>(sim.Target.GetY()));
  target->addItems({here, "A random target for each episode"});
  target->setCurrentIndex(last_.World.RandomTarget ? 1 : 0);
  auto* stopWhenHit = new QCheckBox("End an episode when the robot hits an obstacle");
  stopWhenHit->setObjectName("stopWhenHit");
  // The run's own setting until the user has chosen here once.
  stopWhenHit->setChecked(started_ ? last_.World.StopWhenHit : sim.StopWhenHitFlag);
  auto* seed = new QDoubleSpinBox;
  seed->setObjectName("seed");
  seed->setDecimals(0);
  seed->setRange(-1e9, 1e9);
  seed->setValue(last_.Seed);
  form->addRow("&Episodes:", episodes);
  form->addRow("&Ticks per episode at most:", ticks);
  form->addRow("&Obstacles in use:", obstacles);
  form->addRow("T&arget:", target);
  form->addRow("", stopWhenHit);
  form->addRow("&Seed of episode 0:", seed);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText("E&valuate");
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // The target is copied now because the dialog does not block the run. The batch then uses the
  // position named in the dialog even if the target has moved since.
  const Single tx = sim.Target.GetX(), ty = sim.Target.GetY();
  // The input widgets belong to the dialog, so the copied pointers hold here: accept() closes the
  // dialog, but its deletion waits for the event loop. Target is set only for the fixed choice.
  connect(buttons, &QDialogButtonBox::accepted, dialog, [=, this] {
    EvaluationRequest r;
    r.Episodes = episodes->value();
    r.Seed = seed->value();
    r.World.MaxTicks = ticks->value();
    r.World.Obstacles = static_cast<Integer>(obstacles->value());
    r.World.RandomTarget = target->currentIndex() == 1;
    if (!r.World.RandomTarget) r.World.Target = std::pair<Single, Single>{tx, ty};
    r.World.StopWhenHit = stopWhenHit->isChecked();
    dialog->accept();
    Start(r);
  });
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(new QLabel("Seeded episodes of the design in use, as Game runs them without drawing."));
  layout->addLayout(form);
  layout->addWidget(buttons);
  dialog->show();
}

// The conditions are tested again because the loop may have begun to end, or another batch to run,
// while the dialog was open.
void EvaluateDesign::Start(const EvaluationRequest& request) {
  if (main_.Loop().Ending() || Running()) return;
  Simulation& sim = main_.Sim();
  // As the settings windows do: a running mode stops after its tick.
  sim.StopTimerFlag = true;
  main_.Mirror();
  last_ = request;
  started_ = true;
  if (results_) results_->close();

  job_ = std::make_unique<Job>();
  job_->Navigator = sim.TakeDesign();
  // The dialog's choice, both ways: a batch's own switch only ever turns hits on.
  job_->Navigator.Settings.StopWhenHitFlag = request.World.StopWhenHit;
  job_->Request = request;
  // The plot draws the paths, so recording is switched on in the job's copy only; last_ keeps the
  // request as it was given.
  job_->Request.World.RecordPath = true;
  job_->Plot = std::make_unique<BatchPlot>();

  auto* progress = new QProgressDialog("Running episodes...", "Cancel", 0, static_cast<int>(request.Episodes), &main_);
  progress_ = progress;
  progress->setObjectName("evaluationProgress");
  progress->setWindowTitle("Evaluate Design");
  progress->setAttribute(Qt::WA_DeleteOnClose);
  progress->setWindowModality(Qt::WindowModal);
  progress->setMinimumDuration(0);
  // By default the dialog would reset and hide itself on reaching its maximum. With both switched
  // off it stays until Finish closes it, after the worker has ended.
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  connect(progress, &QProgressDialog::canceled, this, &EvaluateDesign::Cancel);
  progress->show();

  Job* job = job_.get();
  job->Worker = std::thread([job] { job->Run(); });
  poll_.start();
}

// Only asks the worker to stop. The job stays until Poll sees Finished, and Finish then discards
// the results.
void EvaluateDesign::Cancel() {
  if (job_) job_->CancelFlag = true;
}

void EvaluateDesign::Poll() {
  if (!job_) return;
  // The cancel button and Esc reach the dialog's cancel, which signals only for the button.
  if (progress_ && progress_->wasCanceled()) Cancel();
  if (progress_) progress_->setValue(static_cast<int>(Done()));
  if (job_->Finished.load(std::memory_order_acquire)) Finish();
}

void EvaluateDesign::Finish() {
  poll_.stop();
  job_->Worker.join();
  // The job leaves job_ before the progress dialog closes. QProgressDialog emits canceled on
  // closing, and Cancel would otherwise set CancelFlag on a completed batch, whose results would
  // then be dropped below.
  std::unique_ptr<Job> job = std::move(job_);
  if (progress_) progress_->close();
  if (main_.Loop().Ending()) return;
  // Tested before the cancel flag, so a failure is reported even if the user had also cancelled.
  if (job->Failure) {
    try {
      std::rethrow_exception(job->Failure);
    } catch (const std::exception& e) {
      QMessageBox::warning(&main_, "Evaluate Design", QString("The evaluation failed: ") + e.what());
    }
    return;
  }
  if (job->CancelFlag) return;  // cancelled: nothing half-done is shown
  auto* results = new EvaluationResults(job->Summary.Summary(), std::move(job->Plot), &main_);
  results_ = results;
  results->show();
}

// --- Results --------------------------------------------------------------------------

namespace {

// The single-value calls use up %1 to %7 and the last call fills %8 to %12, so the arguments must
// keep the order of the text. Rates are fractions: 0.875 is shown as 87.5%. Values that are absent
// read "none".
QString SummaryText(const BatchSummary& s) {
  const auto opt = [](const std::optional<double>& v, int decimals) {
    return v ? QString::number(*v, 'f', decimals) : QString("none");
  };
  return QString("%1 episodes: %2 arrived (%3%, 95% interval %4% to %5%), %6 hit, %7 timed out\n"
                 "Ticks to arrival: median %8, mean %9. Mean path length %10.\n"
                 "Clearance: mean %11, smallest %12.")
      .arg(s.Episodes)
      .arg(s.Arrived)
      .arg(100 * s.ArrivalRate, 0, 'f', 1)
      .arg(100 * s.ArrivalInterval.Low, 0, 'f', 1)
      .arg(100 * s.ArrivalInterval.High, 0, 'f', 1)
      .arg(s.Hits)
      .arg(s.Timeouts)
      .arg(opt(s.MedianTicksToArrival, 1), opt(s.MeanTicksToArrival, 1), opt(s.MeanPathLength, 1),
           opt(s.MeanClearance, 2), opt(s.MinClearance, 2));
}

QColor Colour(Outcome o) { return QColor(OutcomeColour(o)); }

}  // namespace

BatchPlotView::BatchPlotView(const BatchPlot& plot, QWidget* parent) : QWidget(parent), plot_(plot) {
  setMinimumSize(600, 360);
}

void BatchPlotView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  // The world keeps its 220 x 180 shape in the left part; the histogram fills the rest.
  const double histW = width() * 0.3;
  // One scale for both directions keeps the shape. At the minimum size of 600 x 360, histW is 180,
  // the width allows 390 / 220 = 1.77 and the height 340 / 180 = 1.89; the smaller is taken, so
  // the world is about 390 x 319 pixels.
  const double scale = std::min((width() - histW - 30) / 220.0, (height() - 20) / 180.0);
  const QRectF world(10, 10, 220 * scale, 180 * scale);
  p.fillRect(world, QColor(0xf4, 0xf7, 0xf0));
  p.setPen(Qt::black);
  p.drawRect(world);
  for (const BatchPlot::Trace& t : plot_.Traces()) {
    // The path below starts at the first point, so a trace without points has to be skipped.
    if (t.Points.empty()) continue;
    QColor c = Colour(t.Result);
    c.setAlphaF(0.5);
    p.setPen(QPen(c, 1));
    QPainterPath path(QPointF(world.x() + t.Points[0].first * scale, world.y() + t.Points[0].second * scale));
    for (const auto& [x, y] : t.Points) path.lineTo(world.x() + x * scale, world.y() + y * scale);
    p.drawPath(path);
  }
  // Placed from the world's real right edge, so it moves left when the height limits the scale. At
  // 600 x 360 it runs from 420 to 590.
  const QRectF hist(world.right() + 20, 30, histW - 10, height() - 60);
  p.setPen(Qt::black);
  p.drawRect(hist);
  const std::vector<long> bins = plot_.Histogram();
  // The tallest bin fills the height: counts of 2, 5 and 10 give bars of 20%, 50% and 100%. The
  // floor of 1 avoids dividing by zero when no bin has an entry.
  const long top = std::max<long>(1, *std::max_element(bins.begin(), bins.end()));
  const double barW = hist.width() / static_cast<double>(bins.size());
  for (std::size_t k = 0; k < bins.size(); ++k) {
    const double h = hist.height() * static_cast<double>(bins[k]) / static_cast<double>(top);
    p.fillRect(QRectF(hist.x() + k * barW, hist.bottom() - h, barW - 1, h), Colour(Outcome::Arrived));
  }
  p.drawText(QPointF(hist.x(), hist.y() - 6), "Ticks to arrival");
  p.drawText(QPointF(hist.x(), hist.bottom() + 16), "0");
  // The axis ends where the last bin ends: ten bins 50 ticks wide would read "500 ticks".
  p.drawText(QRectF(hist.x(), hist.bottom() + 2, hist.width(), 18), Qt::AlignRight,
             QString::number(plot_.BinWidth() * static_cast<long>(bins.size())) + " ticks");
}

EvaluationResults::EvaluationResults(const BatchSummary& summary, std::unique_ptr<BatchPlot> plot, QWidget* parent)
    : QDialog(parent), summary_(summary), plot_(std::move(plot)) {
  setObjectName("evaluationResults");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Evaluation of the design");
  text_ = new QLabel(SummaryText(summary_));
  text_->setObjectName("summary");
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // When fewer paths were kept than episodes ran, the legend says so: 200 traces of 1000 episodes
  // add "(the first 200 drawn)". Otherwise %4 is empty.
  auto* legend = new QLabel(QString("Paths: <span style='color:%1'>arrived</span>, <span style='color:%2'>hit</span>, "
                                    "<span style='color:%3'>timed out</span>%4")
                                .arg(OutcomeColour(Outcome::Arrived), OutcomeColour(Outcome::Hit),
                                     OutcomeColour(Outcome::Timeout),
                                     static_cast<long>(plot_->Traces().size()) < plot_->Episodes()
                                         ? QString(" (the first %1 drawn)").arg(plot_->Traces().size())
                                         : QString()));
  auto* save = new QPushButton("&Save Picture...");
  auto* close = new QPushButton("&Close");
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  connect(save, &QPushButton::clicked, this, [this] {
    const QString path = QFileDialog::getSaveFileName(this, "Save Picture", "evaluation.svg", "SVG pictures (*.svg)");
    if (path.isEmpty()) return;
    const QString error = SaveSvg(path);
    if (!error.isEmpty()) QMessageBox::warning(this, "Save Picture", error);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(legend, 1);
  buttons->addWidget(save);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(new BatchPlotView(*plot_, this), 1);
  layout->addLayout(buttons);
}

// Writes the same plot and summary that the window shows. The conditions run in order and stop at
// the first failure, so errorString tells of that step; without a commit an existing file keeps
// its content. Returns an empty string on success.
QString EvaluationResults::SaveSvg(const QString& path) const {
  QSaveFile file(path);
  const std::string svg = plot_->Svg(summary_);
  if (!file.open(QIODevice::WriteOnly) || file.write(svg.data(), static_cast<qint64>(svg.size())) !=
                                              static_cast<qint64>(svg.size()) ||
      !file.commit())
    return path + ": " + file.errorString();
  return {};
}

}  // namespace fnav::qt
