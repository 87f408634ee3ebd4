// Designs are saved under the extension the installed MIME type and desktop entry know,
// so that a saved design opens in fuzzynav from a file manager.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include "windows/main_window.h"

namespace fnav::qt {
namespace {

TEST(DesignFileTypeTest, SaveAsOffersTheDesktopsExtension) {
  QCoreApplication::setApplicationName(QString("fuzzynav-design-type-%1").arg(QCoreApplication::applicationPid()));
  MainWindow window;
  QAction* saveAs = window.findChild<QAction*>("mnuFileSaveDesignAs");
  ASSERT_NE(saveAs, nullptr);
  QString suffix;
  QStringList filters;
  bool seen = false;
  // The dialog is modal: read it from inside its own loop, then close it unsaved.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      seen = true;
      suffix = dialog->defaultSuffix();
      filters = dialog->nameFilters();
      dialog->reject();
    }
  });
  poll.start(10);
  QTimer::singleShot(5000, [] {
    if (auto* w = QApplication::activeModalWidget()) w->close();
  });
  saveAs->trigger();
  ASSERT_TRUE(seen);
  EXPECT_EQ(suffix, "fuzzynav");
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters.first().contains("*.fuzzynav")) << filters.first().toStdString();
}

}  // namespace
}  // namespace fnav::qt
