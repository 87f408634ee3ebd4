#pragma once
// Form1, the simulator's main window: the world, the data monitor, the status labels,
// the menus, the speed bar and the timer. It owns the Simulation and forwards every
// event to the core's handler of the same name, then mirrors the core's controls into
// its widgets.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "platform/controls.h"
#include "simulation/simulation.h"
#include "windows/qt_canvas.h"
#include "windows/qt_platform.h"

class QAction;
class QGroupBox;
class QLabel;
class QScrollBar;

namespace fnav::qt {

class CanvasWidget;
class DesignFiles;
class SecondaryWindows;
class ViewWindows;
class EvaluateDesign;
class Board;
class DragFrame;

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // Creates the simulation and runs its start-up, which shows the window.
  MainWindow();
  ~MainWindow() override;

  Simulation& Sim() { return *sim_; }
  SecondaryWindows& Secondary() { return *secondary_; }
  ViewWindows& Views() { return *views_; }
  EvaluateDesign& Evaluation() { return *evaluation_; }
  DesignFiles& Files() { return *files_; }
  QtKeyState& Keys() { return keys_; }
  QtEventLoop& Loop() { return loop_; }
  QtCanvas& WorldCanvas() { return *world_; }
  QtCanvas& BarCanvas(int group, int index) { return *bars_[group * 3 + index]; }

  // Applies the core's controls to the widgets; only what changed is touched.
  void Mirror();
  // One timer tick as the timer delivers it; false (and nothing done) when the timer
  // is off or the program is ending.
  bool Tick();
  // Ticks that ran (not counting those dropped because one was still running).
  long TicksRun() const { return ticksRun_; }
  // Called after each tick that ran, before the mirror.
  std::function<void()> AfterTick;

  // The widgets that show a control of the core, or null.
  QLabel* LabelOf(const LabelState& state) const;
  QGroupBox* FrameOf(const FrameState& state) const;
  CanvasWidget* WorldView() const { return worldView_; }
  CanvasWidget* InfoView() const { return infoView_; }
  QScrollBar* SpeedBar() const { return speedBar_; }
  // Timer1 as the window runs it: on or off, and its interval in milliseconds.
  bool TimerRunning() const { return timerOn_; }
  int TimerInterval() const { return timerInterval_; }

 signals:
  // The design in use changed: a vertex, a rule, a singleton, a setting or all of
  // them. Noticed when the window mirrors the core, so once per handler or yield.
  void DesignChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct LabelBinding {
    LabelState* State;
    QLabel* Widget;
    LabelState Shown;
    bool Valid = false;
    bool MonitorValue = false;  // greyed while the data monitor is not updated
  };
  struct FrameBinding {
    FrameState* State;
    QGroupBox* Widget;
    Color ShownColor = -1;
    bool ShownVisible = true;
    int ShownMoves = 0;
    bool Valid = false;
  };
  struct Placement {
    QWidget* Widget;
    QRect Design;  // twips, in the parent's coordinates
  };
  // A key event arrives at the filter once for each object it passes on its way from
  // the window to the focus widget and its parents; only the first counts.
  struct KeyEventSeen {
    const QEvent* Event = nullptr;
    int Type = 0;
    QPointer<QObject> Receiver;
  };

  void BuildWidgets();
  void BuildMenus();
  QLabel* AddLabel(QWidget* parent, LabelState* state, const char* name, QRect design, const QFont& font);
  QLabel* AddStaticLabel(QWidget* parent, const char* caption, QRect design, Qt::Alignment align = Qt::AlignLeft);
  void Layout();
  void PlaceAlert(QLabel* label, double centreY);
  void ApplyLabel(LabelBinding& b);
  void ApplyFrame(FrameBinding& b);
  void ApplyWindowState();
  // Greys the monitor's values and bars while DataMonitorFlag is off: they are stale.
  void ApplyMonitorLiveness();
  void ShowDisplay();
  void PaintCanvasesNow();
  void WatchDesign();

  // Runs a core handler unless the program is ending, then mirrors.
  template <class Handler>
  void Forward(Handler&& handler);
  bool OnKeyEvent(QObject* receiver, QKeyEvent* event);
  bool FirstSight(QObject* receiver, const QEvent* event);
  // The main window itself, one of its widgets, or its window-system window.
  bool IsOwnKeyReceiver(const QObject* receiver) const;
  void OnFrameMouse(QEvent::Type type, QMouseEvent* event, QPoint inBoard);
  void OnTimer();
  void QueueTick();

  // Platform, canvases, simulation: destroyed in the reverse order, the windows that
  // use the simulation first.
  QtClock clock_;
  LcgRandom random_;
  QtKeyState keys_;
  QtEventLoop loop_;
  QtAlerts alerts_;
  class Requests;
  std::unique_ptr<Requests> requests_;
  std::unique_ptr<QtCanvas> world_, info_;
  std::array<std::unique_ptr<QtCanvas>, 12> bars_;
  std::unique_ptr<Simulation> sim_;
  std::unique_ptr<SecondaryWindows> secondary_;
  std::unique_ptr<ViewWindows> views_;
  std::unique_ptr<EvaluateDesign> evaluation_;
  std::unique_ptr<DesignFiles> files_;

  QTimer timer_;
  QTimer displayLater_;
  QElapsedTimer sinceDisplay_;
  Board* board_ = nullptr;
  CanvasWidget* worldView_ = nullptr;
  CanvasWidget* infoView_ = nullptr;
  std::array<CanvasWidget*, 12> barViews_{};
  DragFrame* fraObstacle_ = nullptr;
  QGroupBox* fraTarget_ = nullptr;
  QGroupBox* fraFuzzyOut_ = nullptr;
  QScrollBar* speedBar_ = nullptr;
  QAction* initRobotPosition_ = nullptr;
  std::vector<std::pair<QAction*, MenuItemState*>> checkMarks_;
  std::vector<LabelBinding> labels_;
  std::vector<std::pair<QLabel*, const LabelState*>> headings_;
  std::vector<FrameBinding> frames_;
  std::vector<Placement> placements_;
  KeyEventSeen lastKey_;
  bool monitorLive_ = true;
  QPoint dragGrip_;        // where the obstacle frame was taken, inside the frame
  bool dragGrab_ = false;  // the board holds the mouse for a frame drag
  int shownWindowState_ = -1;
  long ticksRun_ = 0;
  bool ticking_ = false;
  bool tickDue_ = false;
  bool timerOn_ = false;
  int timerInterval_ = 0;
  bool shown_ = false;
  std::array<std::uint64_t, 4> seenRevisions_{};
  NavigatorSettings seenSettings_;
  int seenFamm_ = 0;
};

}  // namespace fnav::qt
