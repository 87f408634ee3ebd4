#include "windows/secondary_windows.h"

#include <QPointer>

#include "simulation/simulation.h"
#include "windows/fuzzy_sets_window.h"
#include "windows/settings_dialogs.h"

namespace fnav::qt {

// The windows delete themselves when unloaded (close box, O&K, &Cancel); the guarded
// pointers then read null and the next opening creates the window anew.
struct SecondaryWindows::Impl {
  Simulation& Sim;
  QWidget* MainWindow;
  QPointer<FuzzySetsWindow> Form2;
  QPointer<RobotObstacleWindow> Form3;
  QPointer<EngineActivationWindow> Form4;
};

SecondaryWindows::SecondaryWindows(Simulation& sim, QWidget* mainWindow)
    : impl_(std::make_unique<Impl>(Impl{sim, mainWindow, {}, {}, {}})) {}

SecondaryWindows::~SecondaryWindows() {
  // Before the simulation they work on goes.
  delete impl_->Form2.data();
  delete impl_->Form3.data();
  delete impl_->Form4.data();
}

void SecondaryWindows::ShowMembershipFunctions() {
  if (!impl_->Form2) {
    impl_->Form2 = new FuzzySetsWindow(impl_->Sim, impl_->MainWindow);
    impl_->Form2->Open();
  } else if (!impl_->Form2->isVisible()) {
    impl_->Form2->Reopen();
  } else {
    impl_->Form2->raise();
    impl_->Form2->activateWindow();
  }
}

// A settings window already open is brought forward as it stands; a new one loads
// from the shared values.
void SecondaryWindows::ShowRobotAndObstacles() {
  if (!impl_->Form3) {
    impl_->Form3 = new RobotObstacleWindow(impl_->Sim, impl_->MainWindow);
    impl_->Form3->Open();
  } else {
    impl_->Form3->show();
    impl_->Form3->raise();
    impl_->Form3->activateWindow();
  }
}

void SecondaryWindows::ShowIntelligentMechanisms() {
  if (!impl_->Form4) {
    impl_->Form4 = new EngineActivationWindow(impl_->Sim, impl_->MainWindow);
    impl_->Form4->Open();
  } else {
    impl_->Form4->show();
    impl_->Form4->raise();
    impl_->Form4->activateWindow();
  }
}

void SecondaryWindows::Refresh() {
  if (impl_->Form2) impl_->Form2->Mirror();
  if (impl_->Form3) impl_->Form3->Mirror();
  if (impl_->Form4) impl_->Form4->Mirror();
}

QWidget* SecondaryWindows::FuzzySets() const { return impl_->Form2; }
QWidget* SecondaryWindows::RobotAndObstacles() const { return impl_->Form3; }
QWidget* SecondaryWindows::EngineActivation() const { return impl_->Form4; }

}  // namespace fnav::qt
