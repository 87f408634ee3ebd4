#include "windows/secondary_windows.h"

#include <QPointer>
#include <QWidget>

#include "simulation/simulation.h"

namespace fnav::qt {

struct SecondaryWindows::Impl {
  Simulation& Sim;
  QWidget* MainWindow;
  QPointer<QWidget> FuzzySets, RobotAndObstacles, EngineActivation;

  QWidget* Open(QPointer<QWidget>& slot, const char* caption) {
    if (!slot) {
      slot = new QWidget(MainWindow, Qt::Window);
      slot->setAttribute(Qt::WA_DeleteOnClose);
      slot->setWindowTitle(QString::fromUtf8(caption));
    }
    slot->show();
    slot->raise();
    return slot;
  }
};

SecondaryWindows::SecondaryWindows(Simulation& sim, QWidget* mainWindow)
    : impl_(std::make_unique<Impl>(Impl{sim, mainWindow, {}, {}, {}})) {}

SecondaryWindows::~SecondaryWindows() {
  for (QPointer<QWidget>* w : {&impl_->FuzzySets, &impl_->RobotAndObstacles, &impl_->EngineActivation})
    if (*w) delete w->data();
}

void SecondaryWindows::ShowMembershipFunctions() { impl_->Open(impl_->FuzzySets, "FUZZY SETS"); }
void SecondaryWindows::ShowRobotAndObstacles() {
  impl_->Open(impl_->RobotAndObstacles, "ROBOT & OBSTACLE SETTINGS");
}
void SecondaryWindows::ShowIntelligentMechanisms() {
  impl_->Open(impl_->EngineActivation, "Activate Fuzzy Engines");
}

void SecondaryWindows::Refresh() {}

QWidget* SecondaryWindows::FuzzySets() const { return impl_->FuzzySets; }
QWidget* SecondaryWindows::RobotAndObstacles() const { return impl_->RobotAndObstacles; }
QWidget* SecondaryWindows::EngineActivation() const { return impl_->EngineActivation; }

}  // namespace fnav::qt
