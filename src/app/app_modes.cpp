#include "app/app_modes.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include "app/exit_scripts.h"
#include "windows/canvas_widget.h"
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

void SendMouse(CanvasWidget* view, QEvent::Type type, double worldX, double worldY, Qt::MouseButtons buttons) {
  const QPointF local(worldX * view->width() / view->Surface().ScaleWidth(),
                      worldY * view->height() / view->Surface().ScaleHeight());
  QMouseEvent event(type, local, view->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
}

void SendKey(QWidget* target, QEvent::Type type, int key) {
  QKeyEvent event(type, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// Handles events until the program ends or the time is up.
void WaitForEnd(MainWindow& window, int milliseconds) {
  const QDeadlineTimer deadline(milliseconds);
  while (!window.Loop().Ending() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

// Test mode; a click starts a pass, a second click inside it a nested pass, and Esc,
// held inside the nested pass, is seen by the next timer tick's key poll.
void NestedEsc(MainWindow& window) {
  FastestSpeed(window);
  Trigger(window, "mnuRunTest");
  CanvasWidget* world = window.WorldView();
  QTimer::singleShot(0, &window, [&window, world] {
    SendMouse(world, QEvent::MouseButtonRelease, 60, 60, Qt::NoButton);
    QTimer::singleShot(0, &window, [&window] {
      const int depth = window.Sim().PassDepth;
      SendKey(&window, QEvent::KeyPress, Qt::Key_Escape);
      WaitForEnd(window, 5000);
      std::printf("nested-esc: Esc pressed at pass depth %d; ending=%d\n", depth, window.Loop().Ending() ? 1 : 0);
      std::fflush(stdout);
    });
    SendMouse(world, QEvent::MouseButtonPress, 150, 120, Qt::LeftButton);
  });
  SendMouse(world, QEvent::MouseButtonPress, 60, 60, Qt::LeftButton);
}

// A run that hits an obstacle at once and waits for P; Exit is chosen during the wait.
void ExitInHitWait(MainWindow& window) {
  Simulation& sim = window.Sim();
  sim.MoveObstaclesFlag = false;
  sim.StopWhenHitFlag = true;
  sim.Robot.SetX(sim.Obstacle[0].GetX());
  sim.Robot.SetY(sim.Obstacle[0].GetY());
  sim.Robot.SetSpeed(0);
  FastestSpeed(window);
  auto* watch = new QTimer(&window);
  QObject::connect(watch, &QTimer::timeout, &window, [&window, watch] {
    if (!window.Sim().HitWaitFlag) return;
    watch->stop();
    Say("exit-in-hit-wait: waiting after the hit; choosing Exit");
    Trigger(window, "mnuFileExit");
  });
  watch->start(5);
  Trigger(window, "mnuRunGame");
}

}  // namespace

int TakeScreenshot(MainWindow& window, const QString& file, int ticks) {
  window.Sim().mnuRunGame_Click();
  window.Mirror();
  for (int i = 0; i < ticks; ++i) window.Tick();  // a stopped timer makes it a no-op
  const QPixmap picture = window.grab();
  if (!picture.save(file, "PNG")) {
    std::fprintf(stderr, "fuzzynav: cannot write the picture to '%s'\n", file.toLocal8Bit().constData());
    return 1;
  }
  return 0;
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
  std::printf("ticks=%ld seconds=%.3f ticks_per_second=%.1f peak_rss_mb=%.1f world=%dx%d\n", ticks, elapsed,
              ticks / elapsed, PeakResidentMegabytes(), window.WorldCanvas().PixelWidth(),
              window.WorldCanvas().PixelHeight());
  window.AfterTick = nullptr;
  return 0;
}

int StartScript(MainWindow& window, const QString& name) {
  std::function<void(MainWindow&)> script;
  if (name == "nested-esc") script = NestedEsc;
  if (name == "exit-in-hit-wait") script = ExitInHitWait;
  if (!script) script = EndingScript(name);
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
