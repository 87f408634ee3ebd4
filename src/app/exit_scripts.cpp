#include "app/exit_scripts.h"

#include <cstdio>
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "windows/canvas_widget.h"
#include "windows/fuzzy_sets_window.h"
#include "windows/main_window.h"
#include "windows/secondary_windows.h"

namespace fnav::qt {

namespace {

using Step = std::function<void()>;

void Say(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

QAction* Action(MainWindow& window, const char* name) { return window.findChild<QAction*>(name); }

void Trigger(MainWindow& window, const char* name) {
  if (QAction* a = Action(window, name)) a->trigger();
}

// The bar already shows 1, so it is moved away and back, as a user would.
void FastestSpeed(MainWindow& window) {
  window.SpeedBar()->setValue(2);
  window.SpeedBar()->setValue(1);
}

// Keys go where the user types: the focus widget of the active window.
void SendKey(MainWindow& window, QEvent::Type type, int key) {
  QWidget* to = QApplication::focusWidget();
  if (!to) to = QApplication::activeWindow();
  if (!to) to = &window;
  QKeyEvent event(type, key, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &event);
}

// A point in a canvas's user units, placed to a fraction of a pixel.
QPointF CanvasPoint(CanvasWidget* view, double x, double y) {
  const QtCanvas& c = view->Surface();
  return QPointF(c.ToPixelX(x) * view->width() / std::max(c.PixelWidth(), 1),
                 c.ToPixelY(y) * view->height() / std::max(c.PixelHeight(), 1));
}

void SendMouse(CanvasWidget* view, QEvent::Type type, double x, double y, Qt::MouseButton button,
               Qt::MouseButtons held) {
  const QPointF local = CanvasPoint(view, x, y);
  QMouseEvent event(type, local, view->mapToGlobal(local), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &event);
}

// The ways of ending. Each says what it does, then does it; how long the program took
// from there to leave its event loop is said when it leaves.
struct Ending {
  std::string Script;
  std::string Way;
  std::shared_ptr<QElapsedTimer> Since = std::make_shared<QElapsedTimer>();

  void Arm() const {
    const std::string script = Script, way = Way;
    const auto since = Since;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [script, way, since] {
      const double ms = since->isValid() ? since->nsecsElapsed() / 1e6 : -1;
      std::printf("%s: left the event loop %.1f ms after the %s\n", script.c_str(), ms, way.c_str());
      std::fflush(stdout);
    });
  }

  void Now(MainWindow& window, const std::string& situation) const {
    Say(Script + ": " + situation + "; ending with " + Way);
    Since->start();
    if (Way == "esc") {
      // Esc is a polled key: it is held until the next poll sees it.
      SendKey(window, QEvent::KeyPress, Qt::Key_Escape);
    } else if (Way == "exit") {
      Trigger(window, "mnuFileExit");
    } else if (Way == "close") {
      window.close();  // the main window's close box
    } else {
      // The command the Ctrl+X shortcut runs, found by its key.
      for (QAction* a : window.findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_X)) {
          a->trigger();
          break;
        }
    }
  }
};

// Test mode; a click starts a pass, a click inside its first yield a second pass, and
// one inside that a third. `then` runs inside the third pass.
void InNestedPasses(MainWindow& window, Step then) {
  FastestSpeed(window);
  Trigger(window, "mnuRunTest");
  CanvasWidget* world = window.WorldView();
  const auto click = [world](double x, double y) {
    SendMouse(world, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
    SendMouse(world, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
  };
  QTimer::singleShot(0, &window, [&window, click, then] {
    QTimer::singleShot(0, &window, [&window, click, then] {
      QTimer::singleShot(0, &window, then);
      click(150, 120);
    });
    click(110, 90);
  });
  click(60, 60);
}

// A run that hits an obstacle at once and waits for P; `then` runs during the wait.
void InHitWait(MainWindow& window, Step then) {
  Simulation& sim = window.Sim();
  sim.MoveObstaclesFlag = false;
  sim.StopWhenHitFlag = true;
  sim.Robot.SetX(sim.Obstacle[0].GetX());
  sim.Robot.SetY(sim.Obstacle[0].GetY());
  sim.Robot.SetSpeed(0);
  FastestSpeed(window);
  auto* watch = new QTimer(&window);
  QObject::connect(watch, &QTimer::timeout, &window, [&window, watch, then] {
    if (!window.Sim().HitWaitFlag) return;
    watch->stop();
    watch->deleteLater();
    then();
  });
  watch->start(5);
  Trigger(window, "mnuRunGame");
}

FuzzySetsWindow* Editor(MainWindow& window) { return qobject_cast<FuzzySetsWindow*>(window.Secondary().FuzzySets()); }

// The sets editor open over a Test-mode run (so that the key poll runs), with the
// obstacle system's right shoulder corner taken and half dragged.
void InEditorDrag(MainWindow& window, Step then) {
  Trigger(window, "mnuOptionsMembershipFunctions");
  FastestSpeed(window);
  Trigger(window, "mnuRunTest");
  FuzzySetsWindow* editor = Editor(window);
  if (!editor) return Say("no sets editor");
  editor->activateWindow();
  QApplication::setActiveWindow(editor);
  CanvasWidget* upper = editor->PicMemFunc(0);
  upper->setFocus();
  SendMouse(upper, QEvent::MouseButtonPress, 48, 1, Qt::LeftButton, Qt::LeftButton);
  SendMouse(upper, QEvent::MouseMove, 46, 0.5, Qt::NoButton, Qt::LeftButton);
  SendMouse(upper, QEvent::MouseMove, 45, 0.5, Qt::NoButton, Qt::LeftButton);
  then();
}

// Every window open, a run going on in the main window, far from its target so that it
// does not arrive and stop.
void WithAllWindows(MainWindow& window, Step then) {
  Simulation& sim = window.Sim();
  sim.Robot.SetX(20);
  sim.Robot.SetY(20);
  sim.Target.Init(&sim.PicWorld(), 200, 160, 3.75f);
  Trigger(window, "mnuOptionsMembershipFunctions");
  Trigger(window, "mnuOptionsRobotAndObstacles");
  Trigger(window, "mnuOptionsIntelligentMechanisms");
  FastestSpeed(window);
  Trigger(window, "mnuRunGame");
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  QTimer::singleShot(0, &window, then);
}

int VisibleWindows() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) ++n;
  return n;
}

// Sits still for a while, then chooses Exit.
void Idle(MainWindow& window, const char* name, Step setUp) {
  setUp();
  QTimer::singleShot(IdleSeconds * 1000, &window, [&window, name] {
    Say(std::string(name) + ": idle time over; choosing Exit");
    Trigger(window, "mnuFileExit");
  });
}

}  // namespace

std::function<void(MainWindow&)> EndingScript(const QString& name) {
  const std::string script = name.toStdString();
  if (script == "idle-hitwait") {
    return [](MainWindow& w) {
      Idle(w, "idle-hitwait", [&w] { InHitWait(w, [] { Say("idle-hitwait: waiting after the hit"); }); });
    };
  }
  if (script == "idle-trackxy") {
    return [](MainWindow& w) { Idle(w, "idle-trackxy", [] { Say("idle-trackxy: Track XY at the start-up interval"); }); };
  }
  if (script == "idle-trackxy-fast") {
    return [](MainWindow& w) {
      Idle(w, "idle-trackxy-fast", [&w] {
        FastestSpeed(w);
        Trigger(w, "mnuRunTrackXY");
        Say("idle-trackxy-fast: Track XY at a 1 ms interval");
      });
    };
  }

  const QStringList parts = name.split('-');
  if (parts.size() != 3 || parts[0] != "end") return nullptr;
  const std::string situation = parts[1].toStdString(), way = parts[2].toStdString();
  if (way != "esc" && way != "exit" && way != "ctrlx" && way != "close") return nullptr;
  const Ending ending{script, way};

  if (situation == "nested") {
    return [ending](MainWindow& w) {
      ending.Arm();
      InNestedPasses(w, [&w, ending] {
        ending.Now(w, "in a pass at depth " + std::to_string(w.Sim().PassDepth));
      });
    };
  }
  if (situation == "hitwait") {
    return [ending](MainWindow& w) {
      ending.Arm();
      InHitWait(w, [&w, ending] {
        const std::string shown = w.Sim().Controls.LblRobotStatus.Visible ? "shown" : "hidden";
        ending.Now(w, "waiting after the hit, \"Robot Hit!\" " + shown);
      });
    };
  }
  if (situation == "drag") {
    return [ending](MainWindow& w) {
      ending.Arm();
      InEditorDrag(w, [&w, ending] {
        FuzzySetsWindow* editor = Editor(w);
        const bool dragging = editor && editor->Core().DraggingFlag[0];
        ending.Now(w, std::string("a vertex ") + (dragging ? "held" : "not held") + " in the sets editor");
      });
    };
  }
  if (situation == "windows") {
    return [ending](MainWindow& w) {
      ending.Arm();
      WithAllWindows(w, [&w, ending] {
        ending.Now(w, std::to_string(VisibleWindows()) + " windows open during a run");
      });
    };
  }
  return nullptr;
}

}  // namespace fnav::qt
