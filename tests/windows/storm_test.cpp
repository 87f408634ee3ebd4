// A seeded storm of user input on the real windows: keys held and released, clicks and
// drags in the world in every mode, every menu command, the editor's drags and
// buttons, the settings windows' controls, the speed bar, windows opened and closed.
// The driver is a chain of zero-time timers, so its events also land inside the
// yields of running passes, of the hit wait and of modal message boxes, as a user's
// would. Afterwards every number of the world and of the fuzzy systems must be finite
// and the program must still run.
//
// Replay one seed: FUZZYNAV_STORM_SEED=<n> [FUZZYNAV_STORM_EVENTS=<count>]
// [FUZZYNAV_STORM_VERBOSE=1 prints every event as it happens].
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "windows/canvas_widget.h"
#include "windows/control_surface_window.h"
#include "windows/rules_window.h"
#include "windows/vertex_entry.h"
#include "windows/view_windows.h"
#include "windows/fuzzy_sets_window.h"
#include "windows/main_window.h"
#include "windows/secondary_windows.h"
#include "windows/settings_dialogs.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZYNAV_STORM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define FUZZYNAV_STORM_ASAN 1
#endif
#ifdef FUZZYNAV_STORM_ASAN
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif

namespace fnav::qt {
namespace {

// The last events, kept where a crash handler can still print them.
class CrashLog {
 public:
  static constexpr int Size = 24;
  static constexpr int Width = 160;

  static void Begin(unsigned seed) {
    seed_ = seed;
    count_ = 0;
    installed_ = true;
  }
  static void End() { installed_ = false; }
  static void Note(const std::string& text) {
    char* slot = lines_[count_ % Size];
    std::snprintf(slot, Width, "  %s\n", text.c_str());
    ++count_;
  }
  // Async-signal-safe: only write(2) on what is already formatted.
  static void Dump() {
    if (!installed_) return;
    char head[96];
    const int n = std::snprintf(head, sizeof head, "\nstorm seed %u crashed; its last events:\n", seed_);
    Write(head, n);
    const long first = count_ > Size ? count_ - Size : 0;
    for (long i = first; i < count_; ++i) Write(lines_[i % Size], static_cast<int>(std::strlen(lines_[i % Size])));
  }
  static void OnSignal(int sig) {
    Dump();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
  }

 private:
  static void Write(const char* text, int n) {
    if (n > 0 && ::write(2, text, static_cast<size_t>(n)) < 0) return;
  }
  static inline char lines_[Size][Width] = {};
  static inline long count_ = 0;
  static inline unsigned seed_ = 0;
  static inline bool installed_ = false;
};

void SendMouse(QWidget* to, QEvent::Type type, QPointF local, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent event(type, local, to->mapToGlobal(local), button, held, modifiers);
  QApplication::sendEvent(to, &event);
}

// A point given in a canvas's user units, placed to a fraction of a pixel.
QPointF CanvasPoint(CanvasWidget* view, double x, double y) {
  const QtCanvas& c = view->Surface();
  return QPointF(c.ToPixelX(x) * view->width() / std::max(c.PixelWidth(), 1),
                 c.ToPixelY(y) * view->height() / std::max(c.PixelHeight(), 1));
}

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

struct KeyInfo {
  Qt::Key Key;
  const char* Name;
};
// Every key of the key tables and the menus' shortcuts, but not Esc: ending the program
// is tested in child processes.
constexpr KeyInfo Keys[] = {
    {Qt::Key_Left, "Left"}, {Qt::Key_Right, "Right"},   {Qt::Key_Up, "Up"},     {Qt::Key_Down, "Down"},
    {Qt::Key_Space, "Space"}, {Qt::Key_Backspace, "Backspace"}, {Qt::Key_Control, "Ctrl"},
    {Qt::Key_F2, "F2"},     {Qt::Key_F3, "F3"},         {Qt::Key_F6, "F6"},     {Qt::Key_F7, "F7"},
    {Qt::Key_F8, "F8"},     {Qt::Key_F9, "F9"},         {Qt::Key_F10, "F10"},   {Qt::Key_B, "B"},
    {Qt::Key_P, "P"},       {Qt::Key_F4, "F4"},         {Qt::Key_F11, "F11"},   {Qt::Key_F12, "F12"},
};
// The shortcuts with modifiers: Calibrate, N-Calibrate, Track XY.
struct ChordInfo {
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
  const char* Name;
};
const ChordInfo Chords[] = {
    {Qt::Key_F11, Qt::ShiftModifier, "Shift+F11"},
    {Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+F11"},
    {Qt::Key_F12, Qt::ShiftModifier, "Shift+F12"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
};

const char* KeyName(Qt::Key key) {
  for (const KeyInfo& k : Keys)
    if (k.Key == key) return k.Name;
  return "?";
}

// Keys whose polls pause without handling events (half a second after F3 and F6, the
// shot's animation for Space); holding them across a poll is rationed so that a storm
// stays short.
bool WaitsInPoll(Qt::Key key) { return key == Qt::Key_F3 || key == Qt::Key_F6 || key == Qt::Key_Space; }

class Storm {
 public:
  Storm(MainWindow& main, unsigned seed, long events, bool verbose)
      : main_(main), sim_(main.Sim()), rng_(seed), targetRng_(seed), seed_(seed), total_(events), verbose_(verbose) {
    for (QAction* a : main_.findChildren<QAction*>()) {
      const QString name = a->objectName();
      // Save Picture's file dialog is left out: the storm saves through the window's own call.
      // So is Evaluate Design's dialog: its batch runs on threads of its own and has tests of its own.
      if (name.startsWith("mnu") && name != "mnuFileExit" && name != "mnuViewSavePicture" &&
          name != "mnuRunEvaluateDesign")
        actions_.push_back(a);
    }
    CrashLog::Begin(seed);
    clock_.start();
  }
  ~Storm() { CrashLog::End(); }

  long Index() const { return index_; }
  bool Done() const { return index_ >= total_; }
  const std::string& Failure() const { return failure_; }
  int DeepestNesting() const { return deepest_; }
  long EventsInHitWait() const { return inHitWait_; }
  long BoxesAnswered() const { return boxesAnswered_; }
  long Passes() const { return passesStarted_; }
  int ActionCount() const { return static_cast<int>(actions_.size()); }

  std::string History() const {
    std::string s;
    for (const std::string& line : history_) s += "  " + line + "\n";
    return s;
  }

  // One step of the chain: an event, the checks, and the next step scheduled.
  // The next step is scheduled before this one's event, which may not return for a
  // while (a pass, a message box, the wait after a hit).
  void Step() {
    if (Done() || !failure_.empty()) return;
    current_ = index_++;
    const Draw d = Next();
    const int wait = d.Kind >= IdleKinds ? 1 + Pick(d.U[0], 8) : d.U[5] < 0.8 ? 0 : 1 + Pick(d.U[4], 3);
    if (!Done()) QTimer::singleShot(wait, &main_, [this] { Step(); });
    Perform(d);
    Check();
  }

  // After the storm: nothing held, no drag open, the run's wait released.
  void LetGo() {
    for (int key : std::vector<int>(held_.begin(), held_.end())) QTest::keyRelease(&main_, static_cast<Qt::Key>(key));
    held_.clear();
    if (QWidget* grabber = QWidget::mouseGrabber())
      SendMouse(grabber, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton);
  }

  // Checks of everything the storm must never break, after each event.
  void Check() {
    if (!failure_.empty()) return;
    const auto fail = [&](const std::string& what) {
      failure_ = what + " after event #" + std::to_string(current_) + " (" + last_ + ")";
    };
    const auto finite = [](double v) { return std::isfinite(v); };
    const RobotClass& r = sim_.Robot;
    if (!finite(r.GetX()) || !finite(r.GetY()) || !finite(r.GetAngle()) || !finite(r.GetSpeed()) ||
        !finite(r.GetOrientationAngle()) || !finite(r.GetNewOrientationAngle()))
      return fail("the robot has a number that is not finite: x=" + Num(r.GetX()) + " y=" + Num(r.GetY()) +
                  " angle=" + Num(r.GetAngle()) + " speed=" + Num(r.GetSpeed()));
    if (!finite(sim_.Target.GetX()) || !finite(sim_.Target.GetY())) return fail("the target is not finite");
    if (!finite(sim_.TestObstacle.GetX()) || !finite(sim_.TestObstacle.GetY()))
      return fail("the test obstacle is not finite");
    for (size_t i = 0; i < sim_.Obstacle.size(); ++i)
      if (!finite(sim_.Obstacle[i].GetX()) || !finite(sim_.Obstacle[i].GetY()))
        return fail("obstacle " + std::to_string(i) + " is not finite");
    if (!finite(sim_.RobotAngle) || !finite(sim_.KeySpeed)) return fail("RobotAngle or KeySpeed is not finite");
    for (int k = 0; k < 4; ++k)
      for (Integer v = 0; v < MaxInputs; ++v)
        for (Integer s = 0; s < MaxSets; ++s) {
          const TrapzMemFcn& m = sim_.FuzzySystems[k].InputMemFcn(v, s);
          for (double value : {m.A, m.B, m.C, m.D, m.RisingSlope, m.FallingSlope})
            if (!finite(value))
              return fail("system " + std::to_string(k) + " input " + std::to_string(v) + " set " +
                          std::to_string(s) + " has a number that is not finite");
        }
    if (sim_.PassDepth > deepest_) deepest_ = sim_.PassDepth;
    if (sim_.HitWaitFlag) ++inHitWait_;
  }

 private:
  // Draws a fixed number of values per event, so that a seed names the same sequence of
  // attempts whatever the windows' state makes of them.
  struct Draw {
    int Kind;
    std::array<double, 6> U;
  };
  Draw Next() {
    Draw d{static_cast<int>(rng_() % 1000), {}};
    for (double& u : d.U) u = std::uniform_real_distribution<double>(0, 1)(rng_);
    return d;
  }
  static int Pick(double u, int n) { return std::min(n - 1, static_cast<int>(u * n)); }

  void Log(const std::string& text) {
    last_ = text;
    const std::string line = "#" + std::to_string(current_) + " [mode " + std::to_string(sim_.Mode) + ", depth " +
                             std::to_string(sim_.PassDepth) + "] " + text;
    history_.push_back(line);
    if (history_.size() > 20) history_.pop_front();
    CrashLog::Note(line);
    if (verbose_) {
      std::fprintf(stderr, "%8.3f s %s\n", clock_.nsecsElapsed() / 1e9, line.c_str());
      std::fflush(stderr);
    }
  }

  void Perform(const Draw& d) {
    // A message box holds the user's hands: the only thing to do is to answer it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (d.U[0] < 0.6) {
        Log("answer the message box '" + modal->windowTitle().toStdString() + "'");
        ++boxesAnswered_;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
          box->done(QMessageBox::Ok);
        else
          modal->close();
      } else {
        Log("wait with a message box open");
      }
      return;
    }
    // Rationed holds end with their release as the very next event.
    if (pendingRelease_ != 0) {
      const auto key = static_cast<Qt::Key>(pendingRelease_);
      pendingRelease_ = 0;
      Release(key);
      return;
    }
    const int k = d.Kind;
    if (k < 260) KeyEvent(d);
    else if (k < 420) WorldMouse(d);
    else if (k < 520) MenuAction(d);
    else if (k < 650) EditorEvent(d);
    else if (k < 740) SettingsEvent(d);
    else if (k < 780) EnginesEvent(d);
    else if (k < 830) SpeedBar(d);
    else if (k < 870) FrameDrag(d);
    else if (k < 900) Chord(d);
    else if (k < IdleKinds) ViewEvent(d);
    else Log("let time pass");
  }

  void Press(Qt::Key key, const char* name) {
    Log(std::string("press ") + name);
    held_.push_back(key);
    QTest::keyPress(Target(), key);
  }
  void Release(Qt::Key key) {
    const auto at = std::find(held_.begin(), held_.end(), static_cast<int>(key));
    if (at != held_.end()) held_.erase(at);
    Log(std::string("release ") + KeyName(key));
    QTest::keyRelease(Target(), key);
  }
  // Keys go mostly to the main window, otherwise to whichever window is active.
  QWidget* Target() {
    QWidget* w = QApplication::activeWindow();
    const bool elsewhere = std::uniform_int_distribution<int>(0, 3)(targetRng_) == 0;
    return elsewhere && w && w->isVisible() ? w : &main_;
  }

  void KeyEvent(const Draw& d) {
    const KeyInfo& key = Keys[Pick(d.U[0], static_cast<int>(std::size(Keys)))];
    const bool held = std::find(held_.begin(), held_.end(), static_cast<int>(key.Key)) != held_.end();
    if (held) return Release(key.Key);
    if (WaitsInPoll(key.Key)) {
      // A short press acts once; only a few are held long enough for the poll to see.
      Press(key.Key, key.Name);
      if (d.U[1] < 0.9 || slowHolds_ >= MaxSlowHolds) {
        Release(key.Key);
      } else {
        ++slowHolds_;
        pendingRelease_ = key.Key;
      }
      return;
    }
    Press(key.Key, key.Name);
    if (d.U[1] < 0.5) Release(key.Key);  // a tap; otherwise held until drawn again
  }

  void Chord(const Draw& d) {
    const ChordInfo& c = Chords[Pick(d.U[0], static_cast<int>(std::size(Chords)))];
    Log(std::string("shortcut ") + c.Name);
    QTest::keyClick(Target(), c.Key, c.Modifiers);
  }

  // The views, the editor's field and undo/redo, the latter also in the middle of an
  // editor drag and (by the chain's timing) inside running passes.
  void ViewEvent(const Draw& d) {
    ViewWindows& views = main_.Views();
    const int what = Pick(d.U[0], 12);
    static const char* const Texts[] = {"12.5", "-3", "abc", "", "nan", "1e40", "inf", " 7 ", "1e-30", "30"};
    const char* text = Texts[Pick(d.U[1], static_cast<int>(std::size(Texts)))];
    if (what == 0) return Log("undo"), views.Undo();
    if (what == 1) return Log("redo"), views.Redo();
    if (what == 2) {
      FuzzySetsWindow* editor = Editor();
      if (!editor) return Log("undo mid-drag without the editor (skipped)");
      CanvasWidget* view = editor->PicMemFunc(Pick(d.U[2], 2));
      QPointer<CanvasWidget> guard = view;
      Log("editor drag with undo and redo in its middle");
      const QPointF from(view->width() * d.U[3], view->height() * 0.5), to(view->width() * d.U[4], view->height() * 0.5);
      SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
      if (guard) SendMouse(view, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
      views.Undo();
      if (d.U[5] < 0.5) views.Redo();
      if (guard) SendMouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
      if (guard) SendMouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
      return;
    }
    if (what == 3) {
      VertexEntry* entry = views.Entry();
      if (!entry || !entry->isVisible()) return Log("vertex entry without the editor (skipped)");
      Log(std::string("type '") + text + "' into the vertex field");
      entry->Field()->setText(text);
      QTest::keyClick(entry->Field(), Qt::Key_Return);
      return;
    }
    if (what == 4) return Log("trail toggled"), views.SetTrail(!sim_.Trail.Enabled());
    if (what == 5) {
      static const ViewWindows::Picture Kinds[] = {ViewWindows::Picture::World, ViewWindows::Picture::MainWindow,
                                                   ViewWindows::Picture::Surface, ViewWindows::Picture::SurfaceGrid};
      const int kind = Pick(d.U[2], 4);
      const bool bad = d.U[3] < 0.3;
      const QString path = bad ? "/proc/no/such/dir/picture.png" : pictures_.filePath(QString("p%1").arg(kind));
      Log("save picture kind " + std::to_string(kind) + (bad ? " where it cannot be written" : ""));
      const QString error = views.SavePicture(Kinds[kind], path);
      if (bad && error.isEmpty()) failure_ = "a picture was 'saved' under /proc";
      return;
    }
    ControlSurfaceWindow* surface = views.Surface();
    RulesWindow* rules = views.Rules();
    if (what <= 8) {
      if (!surface || !surface->isVisible()) return Log("open the control surface"), views.ShowSurface();
      SurfacePlot* plot = surface->Plot();
      const QPointF at(plot->width() * d.U[2], plot->height() * d.U[3]);
      if (what == 6) {
        Log("surface: hover and click");
        SendMouse(plot, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        SendMouse(plot, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        SendMouse(plot, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
      } else if (what == 7) {
        Log("surface: system " + std::to_string(Pick(d.U[2], 4)));
        surface->SetSystem(Pick(d.U[2], 4));
      } else if (d.U[4] < 0.3) {
        Log("surface: the editor's ranges");
        surface->DefaultRanges();
      } else {
        const double a = (d.U[2] - 0.3) * 400, b = (d.U[3] - 0.3) * 400;
        Log("surface: ranges " + Num(a) + ".." + Num(b));
        surface->SetRanges(ToSingle(a), ToSingle(b), ToSingle(b), ToSingle(a + 1));
      }
      return;
    }
    if (!rules || !rules->isVisible()) return Log("open the rules"), views.ShowRules();
    if (what == 9) {
      QComboBox* box = rules->Consequent(Pick(d.U[2], 25));
      if (!box) return Log("rules: no such cell (skipped)");
      const int output = Pick(d.U[3], box->count());
      Log("rules: consequent " + std::to_string(output));
      box->setCurrentIndex(output);
      emit box->activated(output);
      return;
    }
    if (what == 10) {
      QLineEdit* edit = rules->Singleton(Pick(d.U[2], 7));
      if (!edit) return Log("rules: no such singleton (skipped)");
      Log(std::string("rules: singleton '") + text + "'");
      edit->setText(text);
      QTest::keyClick(edit, Qt::Key_Return);
      return;
    }
    Log("close a view");
    if (d.U[2] < 0.5) {
      if (surface) surface->close();
    } else if (rules) {
      rules->close();
    }
  }

  void WorldMouse(const Draw& d) {
    CanvasWidget* world = main_.WorldView();
    // Mostly inside the world, sometimes just past its edges; in the calibration modes
    // often on a test position, so that one is selected.
    double x = -15 + d.U[1] * 250, y = -15 + d.U[2] * 210;
    if ((sim_.Mode == mode::Calibrate || sim_.Mode == mode::NCalibrate) && d.U[3] < 0.6) {
      const TestPosition& p = sim_.TestPositions[Pick(d.U[4], NumTestSlots)];
      x = p.X + (d.U[1] - 0.5) * 4;
      y = p.Y + (d.U[2] - 0.5) * 4;
    }
    const bool right = d.U[0] < 0.3;
    // Passes nest inside each other's yields; a user cannot click faster than a few
    // deep, and the stack is finite.
    const bool startsPass = (sim_.Mode == mode::Test || sim_.Mode == mode::NCalibrate ||
                             (sim_.Mode == mode::Calibrate && !right));
    if (startsPass && sim_.PassDepth >= MaxNesting) {
      Log("move over the world at " + Num(x) + "," + Num(y) + " (passes deep enough)");
      SendMouse(world, QEvent::MouseMove, CanvasPoint(world, x, y), Qt::NoButton, Qt::NoButton);
      return;
    }
    const int shape = Pick(d.U[5], 3);
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    if (shape == 0) {
      Log("move over the world at " + Num(x) + "," + Num(y));
      SendMouse(world, QEvent::MouseMove, CanvasPoint(world, x, y), Qt::NoButton, Qt::NoButton);
      return;
    }
    if (startsPass) ++passesStarted_;
    Log(std::string(right ? "right" : "left") + (shape == 1 ? " click" : " drag") + " in the world at " + Num(x) +
        "," + Num(y));
    QPointer<CanvasWidget> guard = world;
    SendMouse(world, QEvent::MouseButtonPress, CanvasPoint(world, x, y), button, button);
    if (!guard || Done()) return;
    if (shape == 2) {
      for (int i = 1; i <= 3 && guard; ++i)
        SendMouse(world, QEvent::MouseMove, CanvasPoint(world, x + i * 7 * (d.U[3] - 0.5), y + i * 5), Qt::NoButton,
                  button);
    }
    if (guard) SendMouse(world, QEvent::MouseButtonRelease, CanvasPoint(world, x, y), button, Qt::NoButton);
  }

  void MenuAction(const Draw& d) {
    QAction* a = actions_[Pick(d.U[0], static_cast<int>(actions_.size()))];
    Log("menu " + a->objectName().toStdString());
    a->trigger();
  }

  FuzzySetsWindow* Editor() {
    auto* e = qobject_cast<FuzzySetsWindow*>(main_.Secondary().FuzzySets());
    return e && e->isVisible() ? e : nullptr;
  }

  void EditorEvent(const Draw& d) {
    FuzzySetsWindow* editor = Editor();
    if (!editor) {
      Log("open the sets editor");
      main_.findChild<QAction*>("mnuOptionsMembershipFunctions")->trigger();
      return;
    }
    const int what = Pick(d.U[0], 20);
    if (what < 12) return EditorDrag(editor, d);
    if (what < 14) {
      const int index = Pick(d.U[1], 4);
      Log("choose system " + std::to_string(index) + " in the editor's list");
      editor->CmbTrapzPlot()->setCurrentIndex(index);
      emit editor->CmbTrapzPlot()->activated(index);
      return;
    }
    if (what < 15) {
      Log("editor &Test");
      editor->CmdTest()->click();
      return;
    }
    if (what < 17) {
      Log("editor &Default");
      editor->CmdDefault()->click();
      return;
    }
    if (what < 18) {
      Log("editor &CLOSE");
      editor->CmdClose()->click();
      return;
    }
    if (what < 19) {
      Log("editor close box");
      editor->close();
      return;
    }
    Log("editor press and release on empty plot space");
    CanvasWidget* view = editor->PicMemFunc(Pick(d.U[1], 2));
    const QPointF at(view->width() * d.U[2], view->height() * d.U[3]);
    SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }

  // A drag that takes a vertex of the shown system and puts it on a neighbour, just
  // past it, far past it or outside the plot.
  void EditorDrag(FuzzySetsWindow* editor, const Draw& d) {
    const int system = editor->Core().ListIndex();
    if (system < 0 || system > 3) return Log("editor drag with nothing selected (skipped)");
    const int plot = Pick(d.U[1], 2);
    FuzzyClass& f = sim_.FuzzySystems[system];
    const int sets = std::max<int>(1, f.Get_No_Of_Inp_Regions());
    const int set = Pick(d.U[2], sets);
    const int vertex = Pick(d.U[3], 4);
    const TrapzMemFcn& m = f.InputMemFcn(static_cast<Integer>(plot), static_cast<Integer>(set));
    const std::array<double, 4> xs{m.A, m.B, m.C, m.D};
    const std::array<double, 4> ys{m.YA, m.YB, m.YC, m.YD};
    const double from = xs[vertex], fromY = ys[vertex];
    const int neighbour = vertex == 0 ? 1 : vertex == 3 ? 2 : (d.U[4] < 0.5 ? vertex - 1 : vertex + 1);
    const double span = std::max(1.0, std::fabs(static_cast<double>(m.D) - m.A));
    double to = xs[neighbour];
    const int where = Pick(d.U[5], 5);
    if (where == 1) to += (xs[neighbour] - from >= 0 ? 1 : -1) * 0.001;  // just past
    if (where == 2) to += (xs[neighbour] - from >= 0 ? 1 : -1) * span;  // far past
    if (where == 3) to = xs[3 - vertex];                                 // onto the far corner
    if (where == 4) to = from + (d.U[4] - 0.5) * 40 * span;              // well outside the plot
    CanvasWidget* view = editor->PicMemFunc(plot);
    Log("editor drag in system " + std::to_string(system) + " plot " + std::to_string(plot) + " set " +
        std::to_string(set) + " vertex " + "ABCD"[vertex] + " from " + Num(from) + " to " + Num(to));
    QPointer<CanvasWidget> guard = view;
    SendMouse(view, QEvent::MouseButtonPress, CanvasPoint(view, from, fromY), Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 3 && guard; ++i)
      SendMouse(view, QEvent::MouseMove, CanvasPoint(view, from + (to - from) * i / 3, 0.5), Qt::NoButton,
                Qt::LeftButton);
    if (guard) SendMouse(view, QEvent::MouseButtonRelease, CanvasPoint(view, to, 0.5), Qt::LeftButton, Qt::NoButton);
  }

  void SettingsEvent(const Draw& d) {
    auto* w = qobject_cast<RobotObstacleWindow*>(main_.Secondary().RobotAndObstacles());
    if (!w || !w->isVisible()) {
      Log("menu mnuOptionsRobotAndObstacles");
      main_.findChild<QAction*>("mnuOptionsRobotAndObstacles")->trigger();
      return;
    }
    const int what = Pick(d.U[0], 13);
    QScrollBar* bars[3] = {w->HScroll1(), w->HScrNumOfObstacles(), w->HScrMaxDistFromObstacles()};
    if (what < 6) {
      QScrollBar* bar = bars[Pick(d.U[1], 3)];
      if (d.U[2] < 0.5) {
        const int value = bar->minimum() + Pick(d.U[3], bar->maximum() - bar->minimum() + 1);
        Log("settings bar " + bar->objectName().toStdString() + " to " + std::to_string(value));
        bar->setValue(value);
      } else {
        static constexpr QAbstractSlider::SliderAction Steps[] = {
            QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepSub,
            QAbstractSlider::SliderPageStepAdd, QAbstractSlider::SliderPageStepSub, QAbstractSlider::SliderToMinimum,
            QAbstractSlider::SliderToMaximum};
        const int step = Pick(d.U[3], 6);
        Log("settings bar " + bar->objectName().toStdString() + " step " + std::to_string(step));
        bar->triggerAction(Steps[step]);
      }
      return;
    }
    QCheckBox* boxes[3] = {w->ChkStopWhenHit(), w->ChkMoveObstacles(), w->ChkCandidateWaypoints()};
    if (what < 9) {
      QCheckBox* box = boxes[what - 6];
      Log("settings check box " + box->objectName().toStdString());
      box->click();
      return;
    }
    QPointer<RobotObstacleWindow> guard = w;
    if (what == 9) Log("settings &Cancel"), w->CmdCancel()->click();
    if (what == 10) Log("settings &Default"), w->CmdDefault()->click();
    if (what == 11) Log("settings O&K"), w->CmdOK()->click();
    if (what == 12) Log("settings close box"), w->close();
  }

  void EnginesEvent(const Draw& d) {
    auto* w = qobject_cast<EngineActivationWindow*>(main_.Secondary().EngineActivation());
    if (!w || !w->isVisible()) {
      Log("menu mnuOptionsIntelligentMechanisms");
      main_.findChild<QAction*>("mnuOptionsIntelligentMechanisms")->trigger();
      return;
    }
    const int what = Pick(d.U[0], 7);
    QCheckBox* boxes[4] = {w->ChkSeek(), w->ChkSeekSpeed(), w->ChkAvoid(), w->ChkAvoidSpeed()};
    if (what < 4) {
      Log("engines check box " + boxes[what]->objectName().toStdString());
      boxes[what]->click();
      return;
    }
    if (what == 4) Log("engines &Cancel"), w->Command1()->click();
    if (what == 5) Log("engines O&K"), w->CmdOK()->click();
    if (what == 6) Log("engines close box"), w->close();
  }

  void SpeedBar(const Draw& d) {
    QScrollBar* bar = main_.SpeedBar();
    // Mostly fast, so that runs move during the storm.
    const int value = d.U[0] < 0.85 ? 1 + Pick(d.U[1], 5) : 1 + Pick(d.U[1], 150);
    Log("speed bar to " + std::to_string(value));
    bar->setValue(value);
  }

  void FrameDrag(const Draw& d) {
    QGroupBox* frame = main_.FrameOf(sim_.Controls.FraObstacle);
    if (!frame) return;
    const bool shift = d.U[0] < 0.7;
    const QPoint grip(10 + Pick(d.U[1], 40), 10 + Pick(d.U[2], 20));
    const QPoint by(Pick(d.U[3], 400) - 200, Pick(d.U[4], 300) - 150);
    Log(std::string(shift ? "shift-" : "plain ") + "drag of the obstacle frame by " + std::to_string(by.x()) + "," +
        std::to_string(by.y()));
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    SendMouse(frame, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton, mods);
    for (int i = 1; i <= 3; ++i) {
      QWidget* to = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : frame;
      const QPoint at = to->mapFromGlobal(frame->mapToGlobal(grip) + by * i / 3);
      SendMouse(to, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton, mods);
    }
    QWidget* to = QWidget::mouseGrabber() ? QWidget::mouseGrabber() : frame;
    const QPoint at = to->mapFromGlobal(frame->mapToGlobal(grip) + by);
    SendMouse(to, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, mods);
  }

  static constexpr int MaxNesting = 4;
  static constexpr int MaxSlowHolds = 3;
  static constexpr int IdleKinds = 950;  // draws of Kind from here on only let time pass

  MainWindow& main_;
  Simulation& sim_;
  std::mt19937 rng_;
  std::minstd_rand targetRng_;
  unsigned seed_;
  long total_;
  bool verbose_;
  long index_ = 0;
  long current_ = 0;
  std::vector<QAction*> actions_;
  QTemporaryDir pictures_;
  std::vector<int> held_;
  int pendingRelease_ = 0;
  int slowHolds_ = 0;
  int deepest_ = 0;
  long passesStarted_ = 0;
  long inHitWait_ = 0;
  long boxesAnswered_ = 0;
  std::deque<std::string> history_;
  std::string last_;
  std::string failure_;
  QElapsedTimer clock_;
};

long EnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v, &end, 10);
  return end && *end == '\0' ? n : fallback;
}

class StormTest : public ::testing::TestWithParam<unsigned> {
 protected:
  static constexpr long Events = 3000;

  void SetUp() override {
#ifdef FUZZYNAV_STORM_ASAN
    __sanitizer_set_death_callback(&CrashLog::Dump);
#endif
    std::signal(SIGSEGV, &CrashLog::OnSignal);
    std::signal(SIGABRT, &CrashLog::OnSignal);
    std::signal(SIGFPE, &CrashLog::OnSignal);
  }
  void TearDown() override {
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
  }
};

// The message boxes and the run's wait after a hit are answered by this once the storm
// is over, and a storm that does not end is stopped with its history.
class Rescuer {
 public:
  Rescuer(MainWindow& main, const Storm& storm, int seconds) : deadline_(seconds * 1000) {
    QObject::connect(&timer_, &QTimer::timeout, [&main, &storm, this] {
      if (deadline_.hasExpired()) {
        std::fprintf(stderr, "storm seed stalled at event #%ld; its last events:\n%s", storm.Index(),
                     storm.History().c_str());
        std::abort();
      }
      if (!storm.Done()) return;
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Ok);
      if (main.Sim().HitWaitFlag) QTest::keyClick(&main, Qt::Key_P);
    });
    timer_.start(5);
  }

 private:
  QTimer timer_;
  QDeadlineTimer deadline_;
};

TEST_P(StormTest, TheWindowsSurviveASeededStormAndStillRun) {
  const auto seed = static_cast<unsigned>(EnvNumber("FUZZYNAV_STORM_SEED", GetParam()));
  const long events = EnvNumber("FUZZYNAV_STORM_EVENTS", Events);
  const bool verbose = EnvNumber("FUZZYNAV_STORM_VERBOSE", 0) != 0;
  SCOPED_TRACE("storm seed " + std::to_string(seed) + " (replay with FUZZYNAV_STORM_SEED=" + std::to_string(seed) +
               ")");

  MainWindow main;
  main.activateWindow();
  QApplication::setActiveWindow(&main);
  Storm storm(main, seed, events, verbose);
  // The design file commands take part too: the storm closes their dialogs unanswered.
  ASSERT_EQ(storm.ActionCount(), 25) << "every menu command but Exit, Save Picture and Evaluate Design takes part";
  const Design atStart = main.Sim().TakeDesign();
  Rescuer rescuer(main, storm, 240);

  QTimer::singleShot(0, &main, [&storm] { storm.Step(); });
  // The storm runs inside this loop and inside the passes it starts; it returns here once
  // every pass it started has finished.
  while (!storm.Done() && storm.Failure().empty())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  storm.LetGo();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  storm.Check();
  ASSERT_TRUE(storm.Failure().empty()) << storm.Failure() << "\nlast events:\n" << storm.History();
  ASSERT_FALSE(main.Loop().Ending()) << "\nlast events:\n" << storm.History();
  EXPECT_EQ(main.Sim().PassDepth, 0);
  EXPECT_GT(storm.Passes(), 0) << "the storm started no pass";
  std::printf("storm seed %u: %ld events, %ld passes started, nested up to %d deep, %ld events with "
              "HitWaitFlag set, %ld message boxes answered\n",
              seed, storm.Index(), storm.Passes(), storm.DeepestNesting(), storm.EventsInHitWait(),
              storm.BoxesAnswered());

  Simulation& sim = main.Sim();
  // Every system gives a finite output all over its inputs, in and out of range.
  for (int k = 0; k < 4; ++k)
    for (int angle = -40; angle <= 400; angle += 8)
      for (int distance = -20; distance <= 400; distance += 6) {
        const std::array<Single, 2> inputs{ToSingle(angle), ToSingle(distance)};
        const Single out = sim.FuzzySystems[k].Fuzzy_System(inputs);
        ASSERT_TRUE(std::isfinite(out)) << "system " << k << " at " << angle << ", " << distance << "\nlast events:\n"
                                        << storm.History();
      }

  // Undo takes every change of the storm back to the start-up knowledge bit for bit,
  // and redo as far as the storm had left the history brings its end back.
  ViewWindows& views = main.Views();
  views.Flush();
  const Design atEnd = sim.TakeDesign();
  const bool whole = views.Stack().undoLimit() == 0 || views.Stack().count() < views.Stack().undoLimit();
  std::printf("storm seed %u: %d undo steps\n", seed, views.Stack().count());
  const int steps = views.Stack().count(), reached = views.Stack().index();
  while (views.Stack().canUndo()) views.Undo();
  EXPECT_EQ(views.Stack().count(), steps) << "undoing made steps of its own";
  const auto sameKnowledge = [](const Design& a, const Design& b) { return SameKnowledge(a, b); };
  if (whole) {
    EXPECT_TRUE(sameKnowledge(sim.TakeDesign(), atStart)) << "undo did not lead back to the start";
  }
  while (views.Stack().index() < reached) views.Redo();
  EXPECT_TRUE(sameKnowledge(sim.TakeDesign(), atEnd)) << "redo did not lead back to the end";

  // The program still answers: Track XY from the menu, then a run tick from Game.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != &main && w->isVisible()) w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  main.findChild<QAction*>("mnuRunTrackXY")->trigger();
  EXPECT_EQ(sim.Mode, mode::TrackXY);
  EXPECT_TRUE(main.findChild<QAction*>("mnuRunTrackXY")->isChecked());
  sim.PauseFlag = false;
  sim.StopWhenHitFlag = false;
  sim.Target.Init(&sim.PicWorld(), 200, 160, 3.75f);
  sim.Robot.SetX(40);
  sim.Robot.SetY(40);
  sim.Robot.SetSpeed(2);
  main.findChild<QAction*>("mnuRunGame")->trigger();
  EXPECT_EQ(sim.Mode, mode::Run);
  const long ticks = main.TicksRun();
  ASSERT_TRUE(main.Tick()) << "the timer is off or a tick is still running after the storm";
  EXPECT_EQ(main.TicksRun(), ticks + 1);
  EXPECT_EQ(sim.Controls.LblMode.Caption, "Run Mode");
  EXPECT_TRUE(sim.Robot.GetX() != 40 || sim.Robot.GetY() != 40) << "the run step did not move the robot";
}

INSTANTIATE_TEST_SUITE_P(Seeds, StormTest, ::testing::Values(1u, 20240607u, 77777u));

}  // namespace
}  // namespace fnav::qt
