// fuzzynav: the desktop simulator. Without options it opens the main window; the
// options make a picture of it, measure its tick rate or run a scripted session.
#include <cstdio>
#include <string_view>

#include <QApplication>
#include <QCommandLineParser>

#include "app/app_modes.h"
#include "windows/main_window.h"

namespace {

// The non-interactive modes need no screen: without one, Qt draws off screen.
void ChoosePlatform(int argc, char* argv[]) {
  bool batch = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    for (std::string_view option : {"--screenshot", "--measure-ticks", "--script"})
      if (arg.substr(0, option.size()) == option) batch = true;
  }
  if (batch && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

int Fail(const QString& message) {
  std::fprintf(stderr, "fuzzynav: %s\n", message.toLocal8Bit().constData());
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  ChoosePlatform(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName("fuzzynav");

  QCommandLineParser parser;
  parser.setApplicationDescription("Fuzzy navigation simulator");
  parser.addHelpOption();
  const QCommandLineOption screenshot("screenshot", "Save a picture of the window after a short run.", "FILE");
  const QCommandLineOption ticks("ticks", "Timer ticks to run before the picture (default 50).", "N", "50");
  const QCommandLineOption measure("measure-ticks", "Run Game at 1 ms for SECONDS and print the tick rate.",
                                   "SECONDS");
  const QCommandLineOption script("script", "Run a scripted session (for the tests).", "NAME");
  parser.addOptions({screenshot, ticks, measure, script});
  parser.process(app);

  bool ok = true;
  const int tickCount = parser.value(ticks).toInt(&ok);
  if (!ok || tickCount < 0) return Fail(QString("--ticks needs a whole number of 0 or more, not '%1'").arg(parser.value(ticks)));
  double seconds = 0;
  if (parser.isSet(measure)) {
    seconds = parser.value(measure).toDouble(&ok);
    if (!ok || !(seconds > 0)) return Fail(QString("--measure-ticks needs a positive number of seconds, not '%1'").arg(parser.value(measure)));
  }

  fnav::qt::MainWindow window;
  if (parser.isSet(screenshot)) return fnav::qt::TakeScreenshot(window, parser.value(screenshot), tickCount);
  if (parser.isSet(measure)) return fnav::qt::MeasureTicks(window, seconds);
  if (parser.isSet(script) && fnav::qt::StartScript(window, parser.value(script)) < 0)
    return Fail(QString("unknown script '%1'").arg(parser.value(script)));
  return QApplication::exec();
}
