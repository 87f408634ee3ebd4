#pragma once
// The rule matrix of one system: a cell per rule, rows and columns named after the
// input sets, each cell's consequent chosen from the system's singletons and, during
// a run, shaded by its firing strength at the step's inputs; below, the singletons'
// values to type.
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QWidget>

#include "fuzzy/fuzzy_views.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace fnav {
class Simulation;
}

namespace fnav::qt {

class MainWindow;

class RulesWindow final : public QWidget {
  Q_OBJECT

 public:
  RulesWindow(MainWindow& main, QWidget* parent);
  ~RulesWindow() override;

  // Brings the cells up to the system as it is and the strengths up to the last step.
  void Refresh();

  int System() const { return system_; }
  void SetSystem(int system);
  // The inference the shades show, or none before a run step steered.
  const std::optional<PointInference>& Shown() const { return shown_; }
  // The consequent box and the strength label of rule r (null past the rules).
  QComboBox* Consequent(int rule) const;
  QLabel* Strength(int rule) const;
  QLineEdit* Singleton(int index) const;
  QLabel* Message() const { return message_; }
  // Called after a change this window made, so that undo sees it at once.
  std::function<void()> Changed;

 private:
  struct Cell {
    QWidget* Frame = nullptr;
    QComboBox* Consequent = nullptr;
    QLabel* Strength = nullptr;
  };
  void Rebuild();
  void UpdateValues();
  void UpdateStrengths();
  void Report(const std::string& why);

  MainWindow& main_;
  Simulation& sim_;
  int system_ = 0;
  int builtRegions_ = -1;
  int builtSystem_ = -1;
  int builtOutputs_ = -1;
  std::uint64_t seenRevision_ = 0;
  long seenTick_ = -1;
  std::optional<PointInference> shown_;

  QComboBox* systemBox_ = nullptr;
  QWidget* matrix_ = nullptr;
  QWidget* singletons_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
  std::vector<Cell> cells_;  // by rule
  std::vector<QLineEdit*> singletonBoxes_;
  QLabel* message_ = nullptr;
  QLabel* inputs_ = nullptr;
};

}  // namespace fnav::qt
