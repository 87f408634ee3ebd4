// fuzzynav: the desktop simulator. Without options it opens the main window; the
// options make a picture of it, measure its tick rate or run a scripted session.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include "app/app_modes.h"
#include "platform/version.h"
#include "windows/main_window.h"

namespace {

// The non-interactive modes need no screen: without one, Qt draws off screen.
void ChoosePlatform() {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// In the non-interactive modes standard error carries only the program's own report;
// the toolkit's notes about the off-screen platform would bury it.
void QuietToolkitNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

int Fail(const QString& message) {
  std::fprintf(stderr, "fuzzynav: %s\n", message.toLocal8Bit().constData());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The options are read before the toolkit starts, so that a wrong one is reported
  // even where no screen could be opened.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setApplicationDescription("Fuzzy navigation simulator");
  const QCommandLineOption help({"h", "help"}, "Show this help.");
  const QCommandLineOption screenshot("screenshot", "Save a picture of the window after a short run.", "FILE");
  const QCommandLineOption ticks("ticks", "Timer ticks to run before the picture (default 50).", "N", "50");
  const QCommandLineOption measure("measure-ticks", "Run Game at 1 ms for SECONDS and print the tick rate.",
                                   "SECONDS");
  const QCommandLineOption script("script", "Run a scripted session (for the tests).", "NAME");
  const QCommandLineOption version("version", "Show the version.");
  parser.addOptions({help, version, screenshot, ticks, measure, script});
  if (!parser.parse(arguments)) return Fail(parser.errorText());
  if (parser.isSet(help)) {
    // Without an application object yet, Qt cannot know the program's name.
    std::fputs(parser.helpText().replace("<executable_name>", "fuzzynav").toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("fuzzynav %s\n", fnav::VersionText);
    return 0;
  }
  if (!parser.positionalArguments().isEmpty())
    return Fail(QString("unexpected argument '%1'").arg(parser.positionalArguments().first()));

  bool ok = true;
  const int tickCount = parser.value(ticks).toInt(&ok);
  if (!ok || tickCount < 0)
    return Fail(QString("--ticks needs a whole number of 0 or more, not '%1'").arg(parser.value(ticks)));
  double seconds = 0;
  if (parser.isSet(measure)) {
    seconds = parser.value(measure).toDouble(&ok);
    if (!ok || !(seconds > 0))
      return Fail(QString("--measure-ticks needs a positive number of seconds, not '%1'").arg(parser.value(measure)));
  }

  if (parser.isSet(screenshot) || parser.isSet(measure) || parser.isSet(script)) {
    ChoosePlatform();
    qInstallMessageHandler(QuietToolkitNotes);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("fuzzynav");

  fnav::qt::MainWindow window;
  if (parser.isSet(screenshot)) return fnav::qt::TakeScreenshot(window, parser.value(screenshot), tickCount);
  if (parser.isSet(measure)) return fnav::qt::MeasureTicks(window, seconds);
  if (parser.isSet(script) && fnav::qt::StartScript(window, parser.value(script)) < 0)
    return Fail(QString("unknown script '%1'").arg(parser.value(script)));
  return QApplication::exec();
}
