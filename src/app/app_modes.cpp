#include "app/app_modes.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>
#include <QScrollBar>
#include <QTimer>

#include "app/exit_scripts.h"
#include "windows/main_window.h"

namespace fnav::qt {

namespace {

// Peak resident memory in megabytes, from the kernel's account of this process.
double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The interval of 1 ms, set the way a user does it: the bar already shows 1, so it
// is moved away and back.
void FastestSpeed(MainWindow& window) {
  window.SpeedBar()->setValue(2);
  window.SpeedBar()->setValue(1);
}

void Trigger(MainWindow& window, const char* action) {
  if (auto* a = window.findChild<QAction*>(action)) a->trigger();
}

}  // namespace

int TakeScreenshot(MainWindow& window, const QString& file, const QByteArray& format, int ticks) {
  window.Sim().mnuRunGame_Click();
  window.Mirror();
  for (int i = 0; i < ticks; ++i) window.Tick();  // a stopped timer makes it a no-op
  const QImage picture = window.grab().toImage();
  QSaveFile out(file);
  QString reason;
  if (!out.open(QIODevice::WriteOnly)) {
    reason = out.errorString();
  } else {
    QImageWriter writer(&out, format);
    if (!writer.write(picture)) {
      reason = writer.errorString();
      out.cancelWriting();
    } else if (!out.commit()) {
      reason = out.errorString();
    }
  }
  if (reason.isEmpty()) return 0;
  std::fprintf(stderr, "fuzzynav: cannot write the picture to '%s': %s\n", file.toLocal8Bit().constData(),
               reason.toLocal8Bit().constData());
  return 1;
}

int MeasureTicks(MainWindow& window, double seconds) {
  Simulation& sim = window.Sim();
  FastestSpeed(window);
  // On arrival the run stops; a click elsewhere sets a new target, as a user would.
  int corner = 0;
  window.AfterTick = [&sim, &corner] {
    if (sim.Controls.Timer1.Enabled) return;
    static constexpr Single Targets[][2] = {{30, 150}, {190, 30}, {190, 150}, {30, 30}};
    const auto& t = Targets[corner++ % 4];
    sim.PicWorld_MouseDown(1, 0, t[0], t[1]);
  };
  Trigger(window, "mnuRunGame");
  const long before = window.TicksRun();
  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &window, [] { QCoreApplication::exit(0); });
  QApplication::exec();
  const double elapsed = clock.nsecsElapsed() / 1e9;
  const long ticks = window.TicksRun() - before;
  char line[200];
  std::snprintf(line, sizeof line, "ticks=%ld seconds=%.3f ticks_per_second=%.1f peak_rss_mb=%.1f world=%dx%d\n", ticks,
                elapsed, ticks / elapsed, PeakResidentMegabytes(), window.WorldCanvas().PixelWidth(),
                window.WorldCanvas().PixelHeight());
  window.AfterTick = nullptr;
  std::cout << line;  // a failed write is the caller's to report
  return 0;
}

int StartScript(MainWindow& window, const QString& name) {
  const std::function<void(MainWindow&)> script = EndingScript(name);
  if (!script) return -1;
  QTimer::singleShot(0, &window, [&window, script] { script(window); });
  // A script that does not end the program is a failure, not a hang.
  QTimer::singleShot(20000, &window, [] {
    std::fprintf(stderr, "fuzzynav: the script did not end the program\n");
    QCoreApplication::exit(3);
  });
  return 0;
}

}  // namespace fnav::qt
