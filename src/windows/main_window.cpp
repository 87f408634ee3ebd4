#include "windows/main_window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QElapsedTimer>
#include <QWindow>

#include "windows/canvas_widget.h"
#include "windows/design_files.h"
#include "windows/evaluate_design.h"
#include "windows/secondary_windows.h"
#include "windows/tune_dialog.h"
#include "windows/view_windows.h"

namespace fnav::qt {

namespace {

// The designed client area, in twips.
constexpr double DesignWidth = 21510;
constexpr double DesignHeight = 14700;
constexpr double TwipsPerPixel = 15;  // at 96 dots per inch
// About the screen's refresh: no picture is shown sooner after the last.
constexpr qint64 DisplayMilliseconds = 33;

constexpr const char* Caption =
    "Orvane Vehicle: 4 FLS: TARGET SEEKING, OBSTACLE AVOIDANCE, SPEED FOR SEEK, SPEED FOR AVOIDANCE";

QFont LabelFont(const char* face, double points, bool bold) { return ToQFont(CanvasFont{face, points, bold}); }

QRect Twips(int x, int y, int w, int h) { return QRect(x, y, w, h); }

}  // namespace

// The area of the main window under the menu bar; during a frame drag it holds the
// mouse, because the frame itself is hidden while it is dragged.
class Board final : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> OnResize;
  std::function<void(QEvent::Type, QMouseEvent*)> OnMouse;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (OnResize) OnResize();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (OnMouse) OnMouse(QEvent::MouseMove, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (OnMouse) OnMouse(QEvent::MouseButtonRelease, e);
  }
};

// The obstacle frame reports its mouse events to the window.
class DragFrame final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;
  std::function<void(QEvent::Type, QMouseEvent*, QPoint)> OnMouse;

 protected:
  void mousePressEvent(QMouseEvent* e) override { Report(QEvent::MouseButtonPress, e); }
  void mouseMoveEvent(QMouseEvent* e) override { Report(QEvent::MouseMove, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { Report(QEvent::MouseButtonRelease, e); }

 private:
  void Report(QEvent::Type type, QMouseEvent* e) {
    if (OnMouse) OnMouse(type, e, mapToParent(e->position().toPoint()));
  }
};

// The core asks for the secondary windows through this; they exist only once the
// simulation does, because they work on it.
class MainWindow::Requests final : public WindowRequests {
 public:
  explicit Requests(MainWindow& w) : w_(w) {}
  void ShowMembershipFunctions() override {
    if (w_.secondary_) w_.secondary_->ShowMembershipFunctions();
  }
  void ShowRobotAndObstacles() override {
    if (w_.secondary_) w_.secondary_->ShowRobotAndObstacles();
  }
  void ShowIntelligentMechanisms() override {
    if (w_.secondary_) w_.secondary_->ShowIntelligentMechanisms();
  }

 private:
  MainWindow& w_;
};

MainWindow::MainWindow() : requests_(std::make_unique<Requests>(*this)) {
  setWindowTitle(QString::fromUtf8(Caption));
  setObjectName("Form1");

  const int worldW = static_cast<int>(std::lround(0.75 * DesignWidth / TwipsPerPixel));
  const int worldH = static_cast<int>(std::lround(10780 / TwipsPerPixel));
  world_ = std::make_unique<QtCanvas>(worldW, worldH);
  info_ = std::make_unique<QtCanvas>(318, 107);
  for (auto& bar : bars_) bar = std::make_unique<QtCanvas>(17, 73);
  world_->SetBackColor(DarkGreen);
  world_->Cls();

  DataMonitorBars bars;
  for (int i = 0; i < 3; ++i) {
    bars.PicObstacleAngle[i] = bars_[0 * 3 + i].get();
    bars.PicObstacleDistance[i] = bars_[1 * 3 + i].get();
    bars.PicTargetAngle[i] = bars_[2 * 3 + i].get();
    bars.PicTargetDistance[i] = bars_[3 * 3 + i].get();
  }
  const SimulationPlatform platform{clock_, random_, keys_, loop_, alerts_, *requests_};
  sim_ = std::make_unique<Simulation>(platform, SimulationSurfaces{*world_, *info_, bars});
  secondary_ = std::make_unique<SecondaryWindows>(*sim_, this);

  BuildWidgets();
  BuildMenus();
  resize(static_cast<int>(DesignWidth / TwipsPerPixel),
         static_cast<int>(DesignHeight / TwipsPerPixel) + menuBar()->sizeHint().height());

  loop_.Mirror = [this] { Mirror(); };
  loop_.PaintNow = [this] { PaintCanvasesNow(); };
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  displayLater_.setSingleShot(true);
  connect(&displayLater_, &QTimer::timeout, this, [this] {
    if (sim_ && !loop_.Ending()) ShowDisplay();
  });
  connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
  qApp->installEventFilter(this);

  sim_->ShowMainWindow = [this] {
    shown_ = true;
    show();
  };
  sim_->Form_Load();
  Mirror();
  // After start-up: what it loaded is where undo begins.
  views_ = std::make_unique<ViewWindows>(*this);
  evaluation_ = std::make_unique<EvaluateDesign>(*this);
  AddTuneDesignAction(*this);
  files_ = std::make_unique<DesignFiles>(*this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  timer_.stop();
  if (dragGrab_) board_->releaseMouse();
  evaluation_.reset();
  files_.reset();  // writes a pending change of the design first
  views_.reset();
  secondary_.reset();
  // The widgets show the canvases and call into the simulation: they go first.
  delete takeCentralWidget();
  loop_.Mirror = nullptr;
  loop_.PaintNow = nullptr;
}

// --- Widgets ---------------------------------------------------------------------

QLabel* MainWindow::AddLabel(QWidget* parent, LabelState* state, const char* name, QRect design, const QFont& font) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(true);
  label->setFont(font);
  label->setFocusPolicy(Qt::NoFocus);
  placements_.push_back({label, design});
  labels_.push_back({state, label, {}, false});
  return label;
}

QLabel* MainWindow::AddStaticLabel(QWidget* parent, const char* caption, QRect design, Qt::Alignment align) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName("LblStatic");
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(align | Qt::AlignVCenter);
  // Its own colours, so that a frame's caption colour does not reach it.
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, ToQColor(Black));
  p.setColor(QPalette::Window, ToQColor(ButtonFace));
  label->setPalette(p);
  placements_.push_back({label, design});
  return label;
}

void MainWindow::BuildWidgets() {
  MainControls& c = sim_->Controls;
  board_ = new Board(this);
  board_->setObjectName("Board");
  board_->setFont(LabelFont("MS Sans Serif", 8.25, false));
  setCentralWidget(board_);
  const QFont plain = board_->font();
  const QFont prominent = LabelFont("@Arial Unicode MS", 15.75, true);

  worldView_ = new CanvasWidget(*world_, board_);
  worldView_->setObjectName("PicWorld");
  worldView_->setCursor(Qt::CrossCursor);
  worldView_->SetMinimumRepaintInterval(static_cast<int>(DisplayMilliseconds));
  placements_.push_back({worldView_, Twips(240, 120, static_cast<int>(0.75 * DesignWidth), 10780)});
  connect(worldView_, &CanvasWidget::MouseDown, this,
          [this](Integer b, Integer s, Single x, Single y) { Forward([&] { sim_->PicWorld_MouseDown(b, s, x, y); }); });
  connect(worldView_, &CanvasWidget::MouseMove, this,
          [this](Integer b, Integer s, Single x, Single y) { Forward([&] { sim_->PicWorld_MouseMove(b, s, x, y); }); });

  // The data monitor: three frames at the right edge, one above the other.
  const int right = 16612, frameW = 4778;
  static const char* const AngleCaptions[3] = {"SMALL", "MEDIUM", "LARGE"};
  static const char* const DistanceCaptions[3] = {"NEAR", "FAR", "VERY FAR"};
  const auto addBars = [&](QWidget* frame, int group, int top, const char* const* captions, const char* name) {
    for (int i = 0; i < 3; ++i) {
      auto* view = new CanvasWidget(*bars_[group * 3 + i], frame);
      view->setObjectName(QString("%1(%2)").arg(name).arg(i));
      view->setMouseTracking(false);
      barViews_[group * 3 + i] = view;
      const int x = 600 + i * 1500;
      placements_.push_back({view, Twips(x, top, 255, 1095)});
      AddStaticLabel(frame, captions[i], Twips(x - 470, top + 1110, 1200, 255), Qt::AlignHCenter);
    }
  };
  const auto addFrame = [&](FrameState* state, const char* name, QRect design) {
    QGroupBox* frame;
    if (state == &c.FraObstacle) {
      fraObstacle_ = new DragFrame(QString::fromStdString(state->Caption), board_);
      fraObstacle_->OnMouse = [this](QEvent::Type t, QMouseEvent* e, QPoint p) { OnFrameMouse(t, e, p); };
      frame = fraObstacle_;
    } else {
      frame = new QGroupBox(QString::fromStdString(state->Caption), board_);
    }
    frame->setObjectName(name);
    frame->setAutoFillBackground(true);
    placements_.push_back({frame, design});
    frames_.push_back({state, frame});
    return frame;
  };

  // The obstacle and the target frames: the angle row above the distance row.
  const auto addInputFrame = [&](FrameState* state, const char* name, int top, int firstGroup, LabelState* angle,
                                 const char* angleName, LabelState* distance, const char* distanceName,
                                 const char* picAngle, const char* picDistance) {
    QGroupBox* frame = addFrame(state, name, Twips(right, top, frameW, 3720));
    AddStaticLabel(frame, "ANGLE:", Twips(120, 300, 1300, 270));
    AddLabel(frame, angle, angleName, Twips(1450, 300, 1500, 270), plain);
    addBars(frame, firstGroup, 600, AngleCaptions, picAngle);
    AddStaticLabel(frame, "DISTANCE:", Twips(120, 2020, 1300, 270));
    AddLabel(frame, distance, distanceName, Twips(1450, 2020, 1500, 270), plain);
    addBars(frame, firstGroup + 1, 2320, DistanceCaptions, picDistance);
    return frame;
  };
  addInputFrame(&c.FraObstacle, "FraObstacle", 120, 0, &c.LblObstacleAngle, "LblObstacleAngle",
                &c.LblObstacleDistance, "LblObstacleDistance", "PicObstacleAngle", "PicObstacleDistance");
  fraTarget_ = addInputFrame(&c.FraTarget, "FraTarget", 3960, 2, &c.LblTargetAngle, "LblTargetAngle",
                             &c.LblTargetDistance, "LblTargetDistance", "PicTargetAngle", "PicTargetDistance");

  fraFuzzyOut_ = addFrame(&c.FraFuzzyOut, "FraFuzzyOut", Twips(right, 7800, frameW, 1560));
  static const char* const OutputCaptions[3] = {"OBSTACLE AVOIDANCE:", "TARGET FOLLOWING:", "FUZZY SPEED:"};
  for (int i = 0; i < 3; ++i) {
    AddStaticLabel(fraFuzzyOut_, OutputCaptions[i], Twips(120, 300 + i * 390, 2500, 300));
    AddLabel(fraFuzzyOut_, &c.LblFuzzyOutput[i], QString("LblFuzzyOutput(%1)").arg(i).toUtf8().constData(),
             Twips(2700, 300 + i * 390, 1900, 300), plain);
  }
  for (LabelBinding& b : labels_) {
    for (const LabelState* value : {&c.LblObstacleAngle, &c.LblObstacleDistance, &c.LblTargetAngle,
                                    &c.LblTargetDistance, &c.LblFuzzyOutput[0], &c.LblFuzzyOutput[1],
                                    &c.LblFuzzyOutput[2]})
      b.MonitorValue = b.MonitorValue || b.State == value;
  }

  infoView_ = new CanvasWidget(*info_, board_);
  infoView_->setObjectName("PicInfo");
  infoView_->setMouseTracking(false);
  placements_.push_back({infoView_, Twips(right, 9480, frameW, 1620)});

  AddLabel(board_, &c.LblSimSpd, "LblSimSpd", Twips(right, 11220, 2000, 300), plain);
  AddLabel(board_, &c.LblSimulationSpeed, "LblSimulationSpeed", Twips(right + 2100, 11220, 900, 300), plain);
  speedBar_ = new QScrollBar(Qt::Horizontal, board_);
  speedBar_->setObjectName("HScrSimulationSpeed");
  speedBar_->setFocusPolicy(Qt::NoFocus);
  const ScrollBarState& bar = c.HScrSimulationSpeed;
  speedBar_->setRange(bar.Min, bar.Max);
  speedBar_->setSingleStep(bar.SmallChange);
  speedBar_->setPageStep(bar.LargeChange);
  speedBar_->setValue(bar.Value);
  placements_.push_back({speedBar_, Twips(right, 11580, frameW, 285)});
  connect(speedBar_, &QScrollBar::valueChanged, this, [this](int value) {
    Forward([&] {
      sim_->Controls.HScrSimulationSpeed.Value = value;
      sim_->HScrSimulationSpeed_Change();
    });
  });
  AddLabel(board_, &c.LblMode, "LblMode", Twips(right, 12060, frameW, 420), LabelFont("MS Sans Serif", 12, true));

  // The status strip below the world.
  // The engines, each over its flag, in three columns across the world's width.
  const int engineW = 5290, engineX[3] = {240, 240 + engineW + 131, 240 + 2 * (engineW + 131)};
  AddLabel(board_, &c.LblFuzzyMechanisms[0], "LblFuzzyMechanisms(0)", Twips(engineX[0], 11040, engineW, 480), prominent);
  AddLabel(board_, &c.LblFuzzyMechanisms[1], "LblFuzzyMechanisms(1)", Twips(engineX[1], 11040, engineW, 480), prominent);
  AddLabel(board_, &c.LblFuzzyMechanisms[2], "LblFuzzyMechanisms(2)", Twips(engineX[2], 11040, engineW, 480), prominent);
  for (int i = 0; i < 3; ++i) labels_[labels_.size() - 1 - i].Widget->setAlignment(Qt::AlignCenter);
  AddLabel(board_, &c.LblObstacleAvoidanceFlag, "LblObstacleAvoidanceFlag", Twips(engineX[0], 11610, engineW, 300),
           plain);
  AddLabel(board_, &c.LblTargetFollowingFlag, "LblTargetFollowingFlag", Twips(engineX[1], 11610, engineW, 300), plain);
  AddLabel(board_, &c.LblFuzzySpeedFlag, "LblFuzzySpeedFlag", Twips(engineX[2], 11610, engineW, 300), plain);
  // Below the engines, each heading stands over the value it names. Columns are wide
  // enough for the longest caption in the fallback font, which runs wider than the
  // designed one.
  const int half = 7936, rightHalf = 240 + half + 120;
  // Headings in bold: at start-up the values below them still read their own names.
  QFont headingFont = plain;
  headingFont.setBold(true);
  // A heading whose value still reads the heading's own text stays hidden, so that no
  // name shows twice.
  const auto addHeading = [&](const char* text, QRect design, const LabelState* value) {
    QLabel* heading = AddStaticLabel(board_, text, design);
    heading->setFont(headingFont);
    headings_.push_back({heading, value});
  };
  addHeading("Obstacle", Twips(240, 12000, half, 270), &c.LblObstaclePosition);
  addHeading("Target Position", Twips(rightHalf, 12000, half, 270), &c.LblTargetPosition);
  AddLabel(board_, &c.LblObstaclePosition, "LblObstaclePosition", Twips(240, 12270, half, 300), plain);
  AddLabel(board_, &c.LblTargetPosition, "LblTargetPosition", Twips(rightHalf, 12270, half, 300), plain);

  struct Column {
    const char* Heading;  // null: the value names itself
    LabelState* Value;
    const char* Name;
    int Width;
  };
  const Column robot[] = {{"Angle", &c.LblAngle, "LblAngle", 1960},
                          {"Orientation", &c.LblOrientation, "LblOrientation", 1960},
                          {"New Orientation", &c.LblNewOrientationAngle, "LblNewOrientationAngle", 1960},
                          {"Speed", &c.LblSpeed, "LblSpeed", 1960},
                          {nullptr, &c.LblKeyStat, "LblKeyStat", 4000}};
  int x = 240;
  for (const Column& col : robot) {
    if (col.Heading) addHeading(col.Heading, Twips(x, 12650, col.Width, 270), col.Value);
    QLabel* value = AddLabel(board_, col.Value, col.Name, Twips(x, 12920, col.Width, 300), plain);
    if (col.Value == &c.LblKeyStat) value->setToolTip("Key pressed");
    x += col.Width + 60;
  }
  AddStaticLabel(board_,
                 "SPACE: Robot direction                    BACKSPACE:  Reverse Robot Heading Direction",
                 Twips(240, 13320, 16132, 300));
  // Headings of values this program does not measure: set apart and greyed, so that
  // none of them seems to name a value.
  static const char* const Unmeasured[] = {"Angle Difference", "New Obstacle Angle", "New Angle Diff",
                                           "SafeDistFromObstacle", "BackupFlag"};
  for (int i = 0; i < 5; ++i) {
    QLabel* heading = AddStaticLabel(board_, Unmeasured[i], Twips(240 + i * 2660, 13720, 2600, 270));
    QPalette p = heading->palette();
    p.setColor(QPalette::WindowText, ToQColor(Grey));
    heading->setPalette(p);
  }

  // The alerts stand over the world; clicks go through them to the world.
  for (auto [state, name, points] : {std::tuple{&c.LblRobotStatus, "LblRobotStatus", 72.0},
                                     std::tuple{&c.LblRobotTrapped, "LblRobotTrapped", 36.0}}) {
    QLabel* alert = AddLabel(board_, state, name, QRect(), LabelFont("@Arial Unicode MS", points, true));
    placements_.pop_back();  // centred on the world by Layout
    alert->setAlignment(Qt::AlignCenter);
    alert->setAttribute(Qt::WA_TransparentForMouseEvents);
  }

  board_->OnResize = [this] { Layout(); };
  board_->OnMouse = [this](QEvent::Type t, QMouseEvent* e) {
    if (dragGrab_) OnFrameMouse(t, e, e->position().toPoint());
  };
  for (auto& b : labels_) {
    if (b.State == &c.LblRobotStatus || b.State == &c.LblRobotTrapped) b.Widget->raise();
  }
}

void MainWindow::BuildMenus() {
  MainControls& c = sim_->Controls;
  struct Item {
    const char* Name;
    const char* Text;
    QKeySequence Shortcut;
    MenuItemState* Check;
    void (Simulation::*Command)();
  };
  const auto fill = [this](QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& item : items) {
      QAction* action = menu->addAction(QString::fromUtf8(item.Text));
      action->setObjectName(item.Name);
      if (!item.Shortcut.isEmpty()) action->setShortcut(item.Shortcut);
      if (item.Check) {
        action->setCheckable(true);
        action->setChecked(item.Check->Checked);
        checkMarks_.emplace_back(action, item.Check);
      }
      const auto command = item.Command;
      connect(action, &QAction::triggered, this, [this, command] { Forward([&] { ((*sim_).*command)(); }); });
      if (command == &Simulation::mnuOptionsInitRobotPosition_Click) initRobotPosition_ = action;
    }
  };

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("mnuFile");
  fill(file, {{"mnuFileExit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X), nullptr, &Simulation::mnuFileExit_Click}});

  QMenu* run = menuBar()->addMenu("&Run");
  run->setObjectName("mnuRun");
  fill(run, {
                {"mnuRunTest", "&Test Positions", QKeySequence(Qt::Key_F11), &c.mnuRunTest, &Simulation::mnuRunTest_Click},
                {"mnuRunGame", "&Game", QKeySequence(Qt::Key_F12), &c.mnuRunGame, &Simulation::mnuRunGame_Click},
                {"mnuRunStaticObstacles", "&Static Obstacles", {}, nullptr, &Simulation::mnuRunStaticObstacles_Click},
                {"mnuRunCalibrate", "&Calibrate", QKeySequence(Qt::SHIFT | Qt::Key_F11), &c.mnuRunCalibrate,
                 &Simulation::mnuRunCalibrate_Click},
                {"mnuRunNCalibrate", "&N-Calibrate", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11),
                 &c.mnuRunNCalibrate, &Simulation::mnuRunNCalibrate_Click},
                {"mnuRunTrackXY", "&Track XY", QKeySequence(Qt::SHIFT | Qt::Key_F12), &c.mnuRunTrackXY,
                 &Simulation::mnuRunTrackXY_Click},
            });

  QMenu* options = menuBar()->addMenu("&Options");
  options->setObjectName("mnuOptions");
  fill(options, {{"mnuOptionsInitRobotPosition", "&Initialize Robot Position", QKeySequence(Qt::Key_F3), nullptr,
                  &Simulation::mnuOptionsInitRobotPosition_Click},
                 {"mnuOptionsMembershipFunctions", "&Membership Functions", QKeySequence(Qt::Key_F4), nullptr,
                  &Simulation::mnuOptionsMembershipFunctions_Click}});
  QMenu* famm = options->addMenu("&FAMM Size");
  famm->setObjectName("mnuOptionsFAMMSize");
  fill(famm, {{"mnuOptionsFAMMSize3x3", "&3x3", {}, nullptr, &Simulation::mnuOptionsFAMMSize3x3_Click},
              {"mnuOptionsFAMMSize5x5", "&5x5", {}, nullptr, &Simulation::mnuOptionsFAMMSize5x5_Click}});
  fill(options, {{"mnuOptionsRobotAndObstacles", "&Robot and Obstacles", {}, nullptr,
                  &Simulation::mnuOptionsRobotAndObstacles_Click},
                 {"mnuOptionsIntelligentMechanisms", "&Intelligent Mechanisms", {}, nullptr,
                  &Simulation::mnuOptionsIntelligentMechanisms_Click}});

  // Help is a command of its own on the menu bar.
  QAction* help = menuBar()->addAction("&Help");
  help->setObjectName("mnuHelp");
  connect(help, &QAction::triggered, this, [this] { Forward([&] { sim_->mnuHelp_Click(); }); });
}

void MainWindow::Layout() {
  const double fx = board_->width() / DesignWidth;
  const double fy = board_->height() / DesignHeight;
  const auto scaled = [&](QRect d) {
    const int x = static_cast<int>(std::lround(d.x() * fx));
    const int y = static_cast<int>(std::lround(d.y() * fy));
    return QRect(x, y, std::max(1, static_cast<int>(std::lround((d.x() + d.width()) * fx)) - x),
                 std::max(1, static_cast<int>(std::lround((d.y() + d.height()) * fy)) - y));
  };
  for (const Placement& p : placements_) {
    QRect r = scaled(p.Design);
    // A frame the user has dragged stays where it was put.
    for (const FrameBinding& f : frames_) {
      if (f.Widget == p.Widget && f.State->MoveCount > 0) r.moveTo(p.Widget->pos());
    }
    p.Widget->setGeometry(r);
  }
  for (FrameBinding& f : frames_) {
    f.State->Left = ToSingle(f.Widget->x());
    f.State->Top = ToSingle(f.Widget->y());
  }
  const QRect world = worldView_->geometry();
  world_->Left = ToSingle(world.x());
  world_->Top = ToSingle(world.y());
  world_->Width = ToSingle(world.width());
  world_->Height = ToSingle(world.height());
  for (const LabelBinding& b : labels_) {
    if (b.State == &sim_->Controls.LblRobotStatus) PlaceAlert(b.Widget, 0.4);
    if (b.State == &sim_->Controls.LblRobotTrapped) PlaceAlert(b.Widget, 0.65);
  }
}

void MainWindow::PlaceAlert(QLabel* label, double centreY) {
  const QRect world = worldView_->geometry();
  const QSize hint = label->sizeHint() + QSize(24, 8);
  const int w = std::min(hint.width(), world.width());
  label->setGeometry(world.x() + (world.width() - w) / 2,
                     world.y() + static_cast<int>(world.height() * centreY) - hint.height() / 2, w, hint.height());
}

// --- Mirror ----------------------------------------------------------------------

void MainWindow::ApplyLabel(LabelBinding& b) {
  const LabelState& s = *b.State;
  LabelState& shown = b.Shown;
  QLabel* w = b.Widget;
  if (!b.Valid || s.Caption != shown.Caption) {
    w->setText(QString::fromStdString(s.Caption));
    shown.Caption = s.Caption;
    if (b.State == &sim_->Controls.LblRobotStatus) PlaceAlert(w, 0.4);
    if (b.State == &sim_->Controls.LblRobotTrapped) PlaceAlert(w, 0.65);
  }
  Color fore = b.MonitorValue && !monitorLive_ ? Grey : s.ForeColor;
  // Text in its own background colour is a blank box (the follow-target highlight is
  // red on red): such text is drawn white, or black on a light background.
  if (fore == s.BackColor) {
    const QColor back = ToQColor(s.BackColor);
    fore = 0.299 * back.red() + 0.587 * back.green() + 0.114 * back.blue() < 150 ? White : Black;
  }
  if (!b.Valid || fore != shown.ForeColor || s.BackColor != shown.BackColor) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(fore));
    p.setColor(QPalette::Window, ToQColor(s.BackColor));
    w->setPalette(p);
    shown.ForeColor = fore;
    shown.BackColor = s.BackColor;
  }
  if (!b.Valid || s.BorderStyle != shown.BorderStyle) {
    if (s.BorderStyle == 1) {
      w->setFrameStyle(QFrame::Box | QFrame::Plain);
      w->setLineWidth(1);
    } else {
      w->setFrameStyle(QFrame::NoFrame);
    }
    shown.BorderStyle = s.BorderStyle;
  }
  if (!b.Valid || s.Visible != shown.Visible) {
    w->setVisible(s.Visible);
    shown.Visible = s.Visible;
  }
  b.Valid = true;
}

void MainWindow::ApplyFrame(FrameBinding& b) {
  const FrameState& s = *b.State;
  QGroupBox* w = b.Widget;
  if (!b.Valid || s.ForeColor != b.ShownColor) {
    // The caption takes the frame's text colours; the labels inside carry their own.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(s.ForeColor));
    p.setColor(QPalette::Text, ToQColor(s.ForeColor));
    w->setPalette(p);
    b.ShownColor = s.ForeColor;
  }
  if (!b.Valid || s.MoveCount != b.ShownMoves) {
    if (s.MoveCount != b.ShownMoves) {
      w->move(static_cast<int>(std::lround(s.Left)), static_cast<int>(std::lround(s.Top)));
      w->raise();
      w->update();
    }
    b.ShownMoves = s.MoveCount;
  }
  if (!b.Valid || s.Visible != b.ShownVisible) {
    w->setVisible(s.Visible);
    b.ShownVisible = s.Visible;
  }
  b.Valid = true;
}

void MainWindow::ApplyWindowState() {
  const int state = sim_->Controls.WindowState;
  if (!shown_ || state == shownWindowState_) return;
  shownWindowState_ = state;
  // Without a screen to fill, the designed size is the better picture.
  const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  if (state == 2 && !offscreen) showMaximized();
  if (state == 1) showMinimized();
  if (state == 0) showNormal();
}

void MainWindow::Mirror() {
  if (!sim_) return;
  MainControls& c = sim_->Controls;
  if (loop_.Ending()) {
    timer_.stop();
    timerOn_ = false;
    displayLater_.stop();
    return;
  }
  WatchDesign();
  for (FrameBinding& b : frames_) ApplyFrame(b);
  // Qt flips a checkable action itself when it is chosen, so compare with the widget.
  for (auto& [action, state] : checkMarks_) {
    if (action->isChecked() != state->Checked) action->setChecked(state->Checked);
  }
  // Switching the timer on, or a new interval, starts a fresh wait.
  const int interval = std::max(1, c.Timer1.Interval);
  if (c.Timer1.Enabled != timerOn_ || interval != timerInterval_) {
    const bool restart = c.Timer1.Enabled && (!timerOn_ || interval != timerInterval_);
    timerOn_ = c.Timer1.Enabled;
    timerInterval_ = interval;
    tickDue_ = false;
    if (restart)
      timer_.start(interval);
    else if (!timerOn_)
      timer_.stop();
  }
  if (speedBar_->value() != c.HScrSimulationSpeed.Value) {
    const QSignalBlocker quiet(speedBar_);
    speedBar_->setValue(c.HScrSimulationSpeed.Value);
  }
  ApplyWindowState();
  ApplyMonitorLiveness();
  // Ticks faster than the screen would repaint the labels for pictures nobody sees:
  // then they are shown at the screen's pace, the last state always among them.
  const bool fast = c.Timer1.Enabled && c.Timer1.Interval < DisplayMilliseconds;
  const qint64 since = sinceDisplay_.isValid() ? sinceDisplay_.elapsed() : DisplayMilliseconds;
  if (!fast || since >= DisplayMilliseconds)
    ShowDisplay();
  else if (!displayLater_.isActive())
    displayLater_.start(static_cast<int>(DisplayMilliseconds - since));
  secondary_->Refresh();
}

void MainWindow::WatchDesign() {
  const Simulation& sim = *sim_;
  std::array<std::uint64_t, 4> revisions{};
  for (std::size_t i = 0; i < revisions.size(); ++i) revisions[i] = sim.FuzzySystems[i].Revision();
  const NavigatorSettings settings = sim.TakeSettings();
  if (revisions == seenRevisions_ && settings == seenSettings_ && sim.LoadedFamm == seenFamm_) return;
  seenRevisions_ = revisions;
  seenSettings_ = settings;
  seenFamm_ = sim.LoadedFamm;
  emit DesignChanged();
}

void MainWindow::ApplyMonitorLiveness() {
  const bool live = sim_->DataMonitorFlag;
  if (live == monitorLive_) return;
  monitorLive_ = live;
  for (CanvasWidget* bar : barViews_) bar->SetDimmed(!live);
  for (LabelBinding& b : labels_) {
    if (b.MonitorValue) ApplyLabel(b);
  }
}

void MainWindow::ShowDisplay() {
  displayLater_.stop();
  sinceDisplay_.start();
  for (LabelBinding& b : labels_) ApplyLabel(b);
  for (auto& [heading, value] : headings_) {
    const bool show = heading->text() != QString::fromStdString(value->Caption);
    if (heading->isVisibleTo(board_) != show) heading->setVisible(show);
  }
  worldView_->UpdateIfChanged();
  infoView_->UpdateIfChanged();
  for (CanvasWidget* bar : barViews_) bar->UpdateIfChanged();
}

void MainWindow::PaintCanvasesNow() {
  worldView_->RepaintIfChanged();
  infoView_->RepaintIfChanged();
  for (CanvasWidget* bar : barViews_) bar->RepaintIfChanged();
}

QLabel* MainWindow::LabelOf(const LabelState& state) const {
  for (const LabelBinding& b : labels_)
    if (b.State == &state) return b.Widget;
  return nullptr;
}

QGroupBox* MainWindow::FrameOf(const FrameState& state) const {
  for (const FrameBinding& b : frames_)
    if (b.State == &state) return b.Widget;
  return nullptr;
}

// --- Events ----------------------------------------------------------------------

template <class Handler>
void MainWindow::Forward(Handler&& handler) {
  if (!sim_ || loop_.Ending()) return;
  handler();
  Mirror();
}

bool MainWindow::Tick() {
  if (!sim_ || loop_.Ending() || !sim_->Controls.Timer1.Enabled) return false;
  if (ticking_) return false;  // ticks never overlap
  ticking_ = true;
  sim_->Timer1_Timer();
  ticking_ = false;
  ++ticksRun_;
  if (AfterTick && !loop_.Ending()) AfterTick();
  Mirror();
  // The timer came due inside this tick and was held back: it goes now, whoever
  // called for this tick, or it would wait for nothing.
  if (tickDue_) {
    tickDue_ = false;
    if (timerOn_ && !loop_.Ending() && !timer_.isActive()) QueueTick();
  }
  return true;
}

// The timer waits one interval from the start of a tick to the start of the next; a
// tick that takes longer is followed at once by the next, after the events that came
// meanwhile, as a window system's timer message waits for the handler to return.
// (A periodic timer would wait a whole interval after such a tick.)
void MainWindow::OnTimer() {
  if (!timerOn_ || !sim_ || loop_.Ending()) return;
  if (ticking_) {  // restarted inside the tick's yield: ticks never overlap
    tickDue_ = true;
    return;
  }
  QElapsedTimer started;
  started.start();
  Tick();
  if (!timerOn_ || loop_.Ending()) return;
  if (timer_.isActive()) return;  // due again, or started afresh during the tick
  const qint64 remaining = timerInterval_ - started.elapsed();
  if (remaining > 0)
    timer_.start(static_cast<int>(remaining));
  else
    QueueTick();
}

// A timer of no delay, not a posted call: the other timers of the application keep
// their turn between ticks.
void MainWindow::QueueTick() { timer_.start(0); }

bool MainWindow::FirstSight(QObject* receiver, const QEvent* event) {
  bool propagated = false;
  if (lastKey_.Event == event && lastKey_.Type == event->type() && lastKey_.Receiver && receiver != lastKey_.Receiver) {
    QObject* before = lastKey_.Receiver;
    if (receiver->isWidgetType()) {
      auto* w = static_cast<QWidget*>(receiver);
      if (before->isWindowType()) {
        propagated = w->window()->windowHandle() == before;
      } else if (before->isWidgetType()) {
        propagated = w->isAncestorOf(static_cast<QWidget*>(before));
      }
    }
  }
  lastKey_ = {event, static_cast<int>(event->type()), receiver};
  return !propagated;
}

bool MainWindow::IsOwnKeyReceiver(const QObject* receiver) const {
  if (receiver->isWidgetType()) return static_cast<const QWidget*>(receiver)->window() == this;
  if (receiver->isWindowType()) return receiver == windowHandle();
  return false;
}

bool MainWindow::OnKeyEvent(QObject* receiver, QKeyEvent* event) {
  if (!FirstSight(receiver, event)) return false;
  const bool busy = QApplication::activePopupWidget() || QApplication::activeModalWidget();
  const bool plainF3 = event->key() == Qt::Key_F3 && (event->modifiers() & ~Qt::KeypadModifier) == 0;
  if (event->type() == QEvent::ShortcutOverride) {
    // F3 is both a menu shortcut and a key of the key handler: take it as a key, and
    // run the menu command from the key press below, so each runs once per press.
    if (plainF3 && !busy && QApplication::activeWindow() == this) {
      event->accept();
      return true;
    }
    return false;
  }
  // Keys typed in the editor or a settings window are that window's: they neither act
  // on the robot nor count as held. Esc alone is still held there, so that a running
  // mode's poll ends the program from any window. A release counts wherever it lands,
  // so a key held while the user changes windows is still let go.
  const bool own = IsOwnKeyReceiver(receiver);
  const int code = VirtualKeyOf(event->key());
  if (event->type() == QEvent::KeyPress && !own && code != vk::Escape) return false;
  keys_.OnKeyEvent(*event);
  if (event->type() != QEvent::KeyPress || busy || !own || code == 0) return false;
  // Esc in the editor or a settings window is the user leaving that window, not the
  // program: its key-down ends the program only from the main window.
  if (code == vk::Escape && QApplication::activeWindow() != this) return false;
  const Integer shift = ShiftStateOf(event->modifiers());
  const bool runsMenuCommand = plainF3 && QApplication::activeWindow() == this;
  if (runsMenuCommand) Forward([&] { sim_->mnuOptionsInitRobotPosition_Click(); });
  Forward([&] { sim_->Form_KeyDown(static_cast<Integer>(code), shift); });
  return false;
}

void MainWindow::OnFrameMouse(QEvent::Type type, QMouseEvent* event, QPoint inBoard) {
  if (!sim_ || loop_.Ending()) return;
  const Integer shift = ShiftStateOf(event->modifiers());
  if (type == QEvent::MouseButtonPress) dragGrip_ = inBoard - fraObstacle_->pos();
  // The frame's top left as the pointer carries it, in the board's pixels.
  const QPoint at = inBoard - dragGrip_;
  const Single x = ToSingle(at.x()), y = ToSingle(at.y());
  switch (type) {
    case QEvent::MouseButtonPress: {
      const Integer button = ButtonCodeOf(event->button());
      Forward([&] { sim_->FraObstacle_MouseDown(button, shift, x, y); });
      if (sim_->ObstacleDragFlag && !dragGrab_) {
        board_->grabMouse();
        dragGrab_ = true;
      }
      break;
    }
    case QEvent::MouseMove: {
      const Integer buttons = ButtonCodesOf(event->buttons());
      Forward([&] { sim_->FraObstacle_MouseMove(buttons, shift, x, y); });
      break;
    }
    case QEvent::MouseButtonRelease: {
      const Integer button = ButtonCodeOf(event->button());
      Forward([&] { sim_->FraObstacle_MouseUp(button, shift, x, y); });
      if (dragGrab_ && !sim_->ObstacleDragFlag) {
        board_->releaseMouse();
        dragGrab_ = false;
      }
      break;
    }
    default:
      break;
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      return OnKeyEvent(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ApplicationDeactivate:
      keys_.ReleaseAll();
      break;
    default:
      break;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closing the main window ends the program, as Exit does.
  if (!loop_.Ending()) loop_.EndProgram();
  event->accept();
}

}  // namespace fnav::qt
