#pragma once
// Run > Tune Design...: the systems and parameters to tune, the budget and the batch,
// a search in worker threads with a live plot of the best cost, and the result applied
// to the simulation as one change of the design (so one step of undo).
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QDialog>
#include <QWidget>

#include "evaluation/tune_batch.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace fnav::qt {

class MainWindow;

// The best cost against the candidates scored, on a logarithmic scale: costs run from
// whole missed episodes down to fractions of one.
class BestCostPlot final : public QWidget {
  Q_OBJECT

 public:
  explicit BestCostPlot(QWidget* parent = nullptr);
  void Clear();
  void Add(double bestCost);
  const std::vector<double>& Points() const { return points_; }
  QSize sizeHint() const override { return {360, 160}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::vector<double> points_;
};

class TuneDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit TuneDialog(MainWindow& window);
  ~TuneDialog() override;  // cancels a search still running and waits for it

  bool Running() const { return worker_.joinable() && !finished_; }
  // The result of the last search that finished, cancelled or not.
  const std::optional<TuneResult>& Result() const { return result_; }

  // Writes the best design whole to path as a design file; the reason when it could not.
  QString SaveBest(const QString& path) const;

  // The controls, for the tests.
  QCheckBox* SystemBox(int k) const { return systems_[k]; }
  QComboBox* TargetBox() const { return target_; }
  QSpinBox* BudgetBox() const { return budget_; }
  QComboBox* AlgorithmBox() const { return algorithm_; }
  QSpinBox* EpisodesBox() const { return episodes_; }
  QDoubleSpinBox* SeedBox() const { return seed_; }
  QSpinBox* MaxTicksBox() const { return maxTicks_; }
  QSpinBox* ObstaclesBox() const { return obstacles_; }
  QCheckBox* RandomTargetBox() const { return randomTarget_; }
  QCheckBox* StopWhenHitBox() const { return stopWhenHit_; }
  QSpinBox* ThreadsBox() const { return threads_; }
  QPushButton* StartButton() const { return start_; }
  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* ApplyButton() const { return apply_; }
  QPushButton* SaveButton() const { return save_; }
  QLabel* StatusLabel() const { return status_; }
  BestCostPlot* Plot() const { return plot_; }

 signals:
  void Finished();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start();
  void Cancel();
  void Apply();
  void OnCandidate(long evaluation, double bestCost);
  void OnFinished(std::optional<TuneResult> result, QString error);
  void StopWorker();
  void SetRunning(bool running);

  MainWindow& window_;
  QCheckBox* systems_[4] = {};
  QComboBox* target_ = nullptr;
  QSpinBox* budget_ = nullptr;
  QComboBox* algorithm_ = nullptr;
  QSpinBox* episodes_ = nullptr;
  QDoubleSpinBox* seed_ = nullptr;
  QSpinBox* maxTicks_ = nullptr;
  QSpinBox* obstacles_ = nullptr;
  QCheckBox* randomTarget_ = nullptr;
  QCheckBox* stopWhenHit_ = nullptr;
  QSpinBox* threads_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* save_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  BestCostPlot* plot_ = nullptr;

  long total_ = 0;  // the budget of the search in hand
  std::thread worker_;
  std::atomic<bool> cancel_flag_{false};
  bool finished_ = true;
  std::optional<TuneResult> result_;
};

// Adds Run > Tune Design... at the end of the Run menu; the dialog is made on first use
// and reused.
void AddTuneDesignAction(MainWindow& window);

}  // namespace fnav::qt
