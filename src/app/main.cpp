// fuzzynav: the desktop simulator. Without options it opens the main window; the
// options make a picture of it, measure its tick rate or run a scripted session.
#include <cstdio>
#include <iostream>

#include <QApplication>
#include <QFile>
#include <QStringList>

#include "app/app_modes.h"
#include "app/app_options.h"
#include "app/display.h"
#include "design/design_file.h"
#include "platform/standard_output.h"
#include "platform/version.h"
#include "windows/design_files.h"
#include "windows/main_window.h"

namespace {

// While the toolkit starts, and in the non-interactive modes throughout, standard error
// carries only the program's own report: the toolkit's notes about a display it could
// not open, or about the off-screen platform, would bury it.
void QuietToolkitNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int Fail(const QString& message, int status) {
  std::fprintf(stderr, "fuzzynav: %s\n", message.toLocal8Bit().constData());
  return status;
}

int Run(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  fnav::qt::AppRequest request;
  const QString refused = fnav::qt::ReadRequest(arguments, request);
  if (!refused.isEmpty()) return Fail(refused, 2);
  using fnav::qt::AppMode;
  if (request.Mode == AppMode::Help) {
    std::cout << request.Text.toLocal8Bit().constData();
    return 0;
  }
  if (request.Mode == AppMode::Version) {
    std::cout << "fuzzynav " << fnav::VersionText << "\n";
    return 0;
  }

  // A design that cannot be used is refused before any window opens.
  if (!request.Design.isEmpty()) {
    try {
      const std::string path = QFile::encodeName(request.Design).toStdString();
      fnav::ReadDesign(fnav::ReadBoundedFile(path), path);
    } catch (const fnav::DesignError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  }

  const bool offscreenBehind = fnav::qt::PutOffscreenBehind();
  const QtMessageHandler toolkitNotes = qInstallMessageHandler(QuietToolkitNotes);
  QApplication app(argc, argv);
  QApplication::setApplicationName("fuzzynav");
  if (request.Mode == AppMode::Window) {
    if (fnav::qt::FellBackOffscreen(offscreenBehind)) return Fail(fnav::qt::NoDisplayMessage(), 1);
    qInstallMessageHandler(toolkitNotes);
  }

  fnav::qt::MainWindow window;
  window.Files().SetRemembering(request.Mode == AppMode::Window);
  if (!request.Design.isEmpty() && !window.Files().OpenDesign(request.Design, true)) return 2;
  switch (request.Mode) {
    case AppMode::Screenshot:
      return fnav::qt::TakeScreenshot(window, request.File, request.Format, request.Ticks);
    case AppMode::MeasureTicks:
      return fnav::qt::MeasureTicks(window, request.Seconds);
    case AppMode::Script:
      if (fnav::qt::StartScript(window, request.Script) < 0) return Fail(QString("unknown script '%1'").arg(request.Script), 2);
      break;
    default:
      break;
  }
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  // What the program prints is its result: a write that fails is a failure.
  fnav::GuardedStandardOutput out;
  int status = 0;
  try {
    status = Run(argc, argv);
  } catch (const std::ios_base::failure&) {
    if (!out.Failed()) throw;
  }
  const int written = out.Finish("fuzzynav");
  return status != 0 ? status : written;
}
