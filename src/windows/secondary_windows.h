#pragma once
// The three modeless windows the main window opens: the fuzzy sets editor (Form2),
// the robot and obstacle settings (Form3) and the fuzzy engine activation (Form4).
#include <memory>

#include <QWidget>

#include "platform/platform.h"

namespace fnav {
class Simulation;
}

namespace fnav::qt {

class SecondaryWindows final : public WindowRequests {
 public:
  SecondaryWindows(Simulation& sim, QWidget* mainWindow);
  ~SecondaryWindows() override;

  void ShowMembershipFunctions() override;
  void ShowRobotAndObstacles() override;
  void ShowIntelligentMechanisms() override;

  // Applies the core's state of the open windows to their widgets (at every yield).
  void Refresh();

  // The open windows, or null (for the tests).
  QWidget* FuzzySets() const;
  QWidget* RobotAndObstacles() const;
  QWidget* EngineActivation() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fnav::qt
