// Designs are saved under the extension the installed MIME type and desktop entry know,
// so that a saved design opens in fuzzynav from a file manager.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include <functional>

#include "windows/main_window.h"
#include "windows/tune_dialog.h"

namespace fnav::qt {
namespace {

// Every place that saves a whole design, up to the press that opens its file dialog.
struct SaveDoor {
  const char* Name;
  std::function<QPushButton*(MainWindow&)> Prepare;  // the button to press; none: File > Save Design As
  friend void PrintTo(const SaveDoor& d, std::ostream* os) { *os << d.Name; }
};

// A tune of nothing but the start design, so that there is a best design to save.
QPushButton* TunedSaveButton(MainWindow& window) {
  window.findChild<QAction*>("mnuRunTuneDesign")->trigger();
  auto* d = window.findChild<TuneDialog*>("frmTuneDesign");
  if (!d) return nullptr;
  for (int k = 0; k < 4; ++k) d->SystemBox(k)->setChecked(k == 1);
  d->TargetBox()->setCurrentIndex(2);
  d->BudgetBox()->setValue(0);
  d->EpisodesBox()->setValue(1);
  d->MaxTicksBox()->setValue(20);
  QSignalSpy finished(d, &TuneDialog::Finished);
  d->StartButton()->click();
  if (finished.count() == 0 && !finished.wait(60000)) return nullptr;
  return d->SaveButton()->isEnabled() ? d->SaveButton() : nullptr;
}

class DesignFileTypeTest : public ::testing::TestWithParam<SaveDoor> {};

TEST_P(DesignFileTypeTest, OffersTheDesktopsExtension) {
  QCoreApplication::setApplicationName(QString("fuzzynav-design-type-%1").arg(QCoreApplication::applicationPid()));
  MainWindow window;
  QPushButton* button = GetParam().Prepare ? GetParam().Prepare(window) : nullptr;
  QAction* saveAs = window.findChild<QAction*>("mnuFileSaveDesignAs");
  ASSERT_TRUE(GetParam().Prepare ? button != nullptr : saveAs != nullptr);
  QString suffix, name;
  QStringList filters;
  bool seen = false;
  // The dialog is modal: read it from inside its own loop, then close it unsaved.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      seen = true;
      suffix = dialog->defaultSuffix();
      filters = dialog->nameFilters();
      name = dialog->selectedFiles().value(0);
      dialog->reject();
    }
  });
  poll.start(10);
  QTimer::singleShot(5000, [] {
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
  if (button)
    button->click();
  else
    saveAs->trigger();
  ASSERT_TRUE(seen);
  EXPECT_EQ(suffix, "fuzzynav");
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters.first().contains("*.fuzzynav")) << filters.first().toStdString();
  EXPECT_FALSE(name.endsWith(".json")) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Doors, DesignFileTypeTest,
                         ::testing::Values(SaveDoor{"SaveDesignAs", nullptr}, SaveDoor{"TuneSaveBest", TunedSaveButton}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace fnav::qt
