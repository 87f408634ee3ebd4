#pragma once
// Run → Evaluate Design…: a batch of seeded episodes of the design in use, run on
// worker threads while the window stays responsive, with a progress dialog that can be
// cancelled; then the summary and a picture of every episode's path with a histogram
// of ticks to arrival (the same picture `batch --plot` writes).
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "evaluation/batch.h"
#include "evaluation/batch_plot.h"

#include <QLabel>
#include <QProgressDialog>

namespace fnav::qt {

class MainWindow;

struct EvaluationRequest {
  long Episodes = 100;
  double Seed = 1;
  int Threads = 0;  // all cores
  WorldOptions World;
};

// The picture of a finished evaluation.
class BatchPlotView final : public QWidget {
 public:
  BatchPlotView(const BatchPlot& plot, QWidget* parent);
  QSize sizeHint() const override { return {900, 560}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const BatchPlot& plot_;
};

class EvaluationResults final : public QDialog {
 public:
  EvaluationResults(const BatchSummary& summary, std::unique_ptr<BatchPlot> plot, QWidget* parent);
  const BatchSummary& Summary() const { return summary_; }
  QLabel* SummaryLabel() const { return text_; }
  // Writes the picture as SVG; the error, empty on success.
  QString SaveSvg(const QString& path) const;

 private:
  BatchSummary summary_;
  std::unique_ptr<BatchPlot> plot_;
  QLabel* text_;
};

class EvaluateDesign final : public QObject {
  Q_OBJECT

 public:
  // Adds Run → Evaluate Design… to the main window's Run menu.
  explicit EvaluateDesign(MainWindow& main);
  ~EvaluateDesign() override;  // cancels a running evaluation and waits for its threads

  // The dialog that asks for the episodes and the world, then starts.
  void Open();
  // Stops the live run and starts the batch on the design in use now.
  void Start(const EvaluationRequest& request);
  void Cancel();
  bool Running() const { return job_ != nullptr; }
  long Done() const;
  QDialog* Dialog() const { return dialog_; }
  QProgressDialog* Progress() const { return progress_; }
  EvaluationResults* Results() const { return results_; }

 private:
  struct Job;
  void Poll();
  void Finish();

  MainWindow& main_;
  std::unique_ptr<Job> job_;
  QTimer poll_;
  QPointer<QDialog> dialog_;
  QPointer<QProgressDialog> progress_;
  QPointer<EvaluationResults> results_;
  EvaluationRequest last_;  // the dialog offers the last choices again
  bool started_ = false;
};

}  // namespace fnav::qt
