#pragma once
// Form3 (robot and obstacle settings) and Form4 (fuzzy engine activation): modeless
// windows that forward every event to the core's RobotObstacleSettings and
// EngineActivation and mirror their controls. Each is created when opened and deletes
// itself once the core says it is unloaded.
#include <memory>

#include <QWidget>

#include "simulation/settings_windows.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace fnav {
class Simulation;
}

namespace fnav::qt {

class RobotObstacleWindow final : public QWidget {
  Q_OBJECT

 public:
  RobotObstacleWindow(Simulation& sim, QWidget* mainWindow);
  ~RobotObstacleWindow() override;

  RobotObstacleSettings& Core() { return *core_; }
  // Shows the window and runs its load.
  void Open();
  void Mirror();

  QScrollBar* HScroll1() const { return hScroll1_; }
  QScrollBar* HScrNumOfObstacles() const { return hScrNumOfObstacles_; }
  QScrollBar* HScrMaxDistFromObstacles() const { return hScrMaxDistFromObstacles_; }
  QLabel* LblMaxObsSpeed() const { return lblMaxObsSpeed_; }
  QLabel* LblNumOfObstacles() const { return lblNumOfObstacles_; }
  QLabel* LblMaxDistFromObstacles() const { return lblMaxDistFromObstacles_; }
  QCheckBox* ChkStopWhenHit() const { return chkStopWhenHit_; }
  QCheckBox* ChkMoveObstacles() const { return chkMoveObstacles_; }
  QCheckBox* ChkCandidateWaypoints() const { return chkCandidateWaypoints_; }
  QPushButton* CmdCancel() const { return cmdCancel_; }
  QPushButton* CmdDefault() const { return cmdDefault_; }
  QPushButton* CmdOK() const { return cmdOK_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // After a handler: mirror, and close once the core has unloaded.
  void After();

  std::unique_ptr<RobotObstacleSettings> core_;
  QScrollBar* hScroll1_ = nullptr;
  QScrollBar* hScrNumOfObstacles_ = nullptr;
  QScrollBar* hScrMaxDistFromObstacles_ = nullptr;
  QLabel* lblMaxObsSpeed_ = nullptr;
  QLabel* lblNumOfObstacles_ = nullptr;
  QLabel* lblMaxDistFromObstacles_ = nullptr;
  QCheckBox* chkStopWhenHit_ = nullptr;
  QCheckBox* chkMoveObstacles_ = nullptr;
  QCheckBox* chkCandidateWaypoints_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QPushButton* cmdDefault_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  bool mirroring_ = false;
};

class EngineActivationWindow final : public QWidget {
  Q_OBJECT

 public:
  EngineActivationWindow(Simulation& sim, QWidget* mainWindow);
  ~EngineActivationWindow() override;

  EngineActivation& Core() { return *core_; }
  void Open();
  void Mirror();

  QCheckBox* ChkSeek() const { return chkSeek_; }
  QCheckBox* ChkSeekSpeed() const { return chkSeekSpeed_; }
  QCheckBox* ChkAvoid() const { return chkAvoid_; }
  QCheckBox* ChkAvoidSpeed() const { return chkAvoidSpeed_; }
  QPushButton* Command1() const { return command1_; }
  QPushButton* CmdOK() const { return cmdOK_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void After();

  std::unique_ptr<EngineActivation> core_;
  QCheckBox* chkSeek_ = nullptr;
  QCheckBox* chkSeekSpeed_ = nullptr;
  QCheckBox* chkAvoid_ = nullptr;
  QCheckBox* chkAvoidSpeed_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  bool mirroring_ = false;
};

}  // namespace fnav::qt
