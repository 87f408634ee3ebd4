/*
 * Builds two fixed-layout settings windows, each a thin skin over a core object that holds the
 * captions, the values and the button logic. A user event goes to the core first; After then
 * copies the core's state back to the widgets through Mirror and closes the window once the core
 * reports Unloaded. The mirroring_ flag keeps that copying from being taken for new user input.
 * Open must follow construction, because it runs the core's load and fills in the values before
 * the window appears.
 */
#include "windows/settings_dialogs.h"

#include <cmath>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "simulation/simulation.h"

namespace fnav::qt {

namespace {

// The layout numbers and the cores' ClientWidth and ClientHeight are in twips and pass through
// this ratio before they reach Qt.
constexpr int TwipsPerPixel = 15;

// Rounds to the nearest pixel: 1335 twips give 89, and 200 twips (13.33) give 13.
int Pixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }

// Each of the four numbers is rounded by itself, so a right or bottom edge can differ by a pixel
// from the rounded sum in twips.
QRect Design(int left, int top, int width, int height) {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The parent owns the label, so callers may drop the result when the caption never changes. The
// object name lets findChild reach it. A boxed label gets a sunken, centred panel and shows a
// value.
QLabel* AddLabel(QWidget* parent, const LabelState& state, const char* name, QRect at, bool boxed = false) {
  auto* label = new QLabel(Text(state.Caption), parent);
  label->setObjectName(name);
  label->setGeometry(at);
  if (boxed) {
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
  }
  return label;
}

// Range, steps and value are left at Qt's defaults here; ApplyBar sets them on the first Mirror.
QScrollBar* AddBar(QWidget* parent, const char* name, QRect at) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setGeometry(at);
  return bar;
}

// Only the caption is taken from the state; the check mark waits for ApplyCheckBox.
QCheckBox* AddCheckBox(QWidget* parent, const CheckBoxState& state, const char* name, QRect at) {
  auto* box = new QCheckBox(Text(state.Caption), parent);
  box->setObjectName(name);
  box->setGeometry(at);
  return box;
}

QPushButton* AddButton(QWidget* parent, const ButtonState& state, const char* name, QRect at) {
  auto* button = new QPushButton(Text(state.Caption), parent);
  button->setObjectName(name);
  button->setGeometry(at);
  if (!state.ToolTip.empty()) button->setToolTip(Text(state.ToolTip));
  return button;
}

// Mirror also runs on every refresh while the window is open, so the text is set only when it
// differs.
void ApplyLabel(QLabel* label, const LabelState& state) {
  const QString text = Text(state.Caption);
  if (label->text() != text) label->setText(text);
}

// Range comes before value, because setValue clamps to the range in force: with an old range of 0
// to 99, a new value of 150 would end as 99. Signals are blocked since setRange can itself move
// the value and report a change nobody made.
void ApplyBar(QScrollBar* bar, const ScrollBarState& state) {
  const QSignalBlocker block(bar);
  bar->setRange(state.Min, state.Max);
  bar->setSingleStep(state.SmallChange);
  bar->setPageStep(state.LargeChange);
  bar->setValue(state.Value);
}

// A Value of exactly 1 shows as checked and anything else as unchecked, matching the 1 and 0 the
// toggled handlers write.
void ApplyCheckBox(QCheckBox* box, const CheckBoxState& state) {
  const QSignalBlocker block(box);
  box->setChecked(state.Value == 1);
}

void ShowOnTop(QWidget* w) {
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

// --- Form3 --------------------------------------------------------------------------------

RobotObstacleWindow::RobotObstacleWindow(Simulation& sim, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), core_(std::make_unique<RobotObstacleSettings>(sim)) {
  setObjectName("Form3");
  setWindowTitle(RobotObstacleSettings::Caption);
  setFixedSize(Pixels(RobotObstacleSettings::ClientWidth), Pixels(RobotObstacleSettings::ClientHeight));
  // Closing also deletes the window, and its core with it; the owner must hold it through a
  // guarded pointer such as QPointer.
  setAttribute(Qt::WA_DeleteOnClose);
  RobotObstacleSettings& c = *core_;

  // Label1, Label2 and Label3 are fixed captions and are not kept; the boxed labels are kept
  // because Mirror rewrites them.
  AddLabel(this, c.Label1, "Label1", Design(240, 240, 2520, 255));
  lblMaxObsSpeed_ = AddLabel(this, c.LblMaxObsSpeed, "LblMaxObsSpeed", Design(2880, 200, 1335, 315), true);
  hScroll1_ = AddBar(this, "HScroll1", Design(240, 600, 6105, 255));
  AddLabel(this, c.Label3, "Label3", Design(240, 1020, 2520, 255));
  lblNumOfObstacles_ = AddLabel(this, c.LblNumOfObstacles, "LblNumOfObstacles", Design(2880, 980, 1335, 315), true);
  hScrNumOfObstacles_ = AddBar(this, "HScrNumOfObstacles", Design(240, 1380, 6105, 255));

  // Children of the frame are placed relative to it: the bar at 120 inside a frame at 120 starts
  // at 240 in the window, in line with the two bars above.
  auto* frame = new QGroupBox(Text(c.Frame1.Caption), this);
  frame->setObjectName("Frame1");
  frame->setGeometry(Design(120, 1800, 6345, 1095));
  AddLabel(frame, c.Label2, "Label2", Design(120, 300, 2880, 255));
  lblMaxDistFromObstacles_ =
      AddLabel(frame, c.LblMaxDistFromObstacles, "LblMaxDistFromObstacles", Design(3120, 260, 1335, 315), true);
  hScrMaxDistFromObstacles_ = AddBar(frame, "HScrMaxDistFromObstacles", Design(120, 700, 6105, 255));

  chkStopWhenHit_ = AddCheckBox(this, c.ChkStopWhenHit, "ChkStopWhenHit", Design(240, 3000, 3000, 255));
  chkMoveObstacles_ = AddCheckBox(this, c.ChkMoveObstacles, "ChkMoveObstacles", Design(240, 3300, 3000, 255));
  chkCandidateWaypoints_ =
      AddCheckBox(this, c.ChkCandidateWaypoints, "ChkCandidateWaypoints", Design(3480, 3000, 2880, 255));

  // The three buttons leave equal gaps of 870 twips, and the last ends at 4890 + 1455 = 6345, the
  // right edge of the bars.
  cmdCancel_ = AddButton(this, c.CmdCancel, "CmdCancel", Design(240, 3720, 1455, 375));
  cmdDefault_ = AddButton(this, c.CmdDefault, "CmdDefault", Design(2565, 3720, 1455, 375));
  cmdOK_ = AddButton(this, c.CmdOK, "CmdOK", Design(4890, 3720, 1455, 375));

  // Ties a bar to one scroll bar state of the core through a pointer to member, so one handler
  // serves all three. The inner lambda copies that pointer, as onBar itself is gone when the
  // signal fires. The value goes through SetValue, and After then shows whatever the core made of
  // it, labels included.
  const auto onBar = [this](QScrollBar* bar, ScrollBarState RobotObstacleSettings::*state) {
    connect(bar, &QScrollBar::valueChanged, this, [this, state](int value) {
      if (mirroring_) return;
      core_->SetValue((*core_).*state, value);
      After();
    });
  };
  onBar(hScroll1_, &RobotObstacleSettings::HScroll1);
  onBar(hScrNumOfObstacles_, &RobotObstacleSettings::HScrNumOfObstacles);
  onBar(hScrMaxDistFromObstacles_, &RobotObstacleSettings::HScrMaxDistFromObstacles);

  // Unlike the bars, a check box writes its Value straight into the core state, as 1 or 0.
  const auto onCheck = [this](QCheckBox* box, CheckBoxState RobotObstacleSettings::*state) {
    connect(box, &QCheckBox::toggled, this, [this, state](bool checked) {
      if (mirroring_) return;
      ((*core_).*state).Value = checked ? 1 : 0;
      After();
    });
  };
  onCheck(chkStopWhenHit_, &RobotObstacleSettings::ChkStopWhenHit);
  onCheck(chkMoveObstacles_, &RobotObstacleSettings::ChkMoveObstacles);
  onCheck(chkCandidateWaypoints_, &RobotObstacleSettings::ChkCandidateWaypoints);

  // The buttons decide nothing here: the core's handler runs, and After closes the window only if
  // that handler left the core unloaded.
  connect(cmdCancel_, &QPushButton::clicked, this, [this] {
    core_->CmdCancel_Click();
    After();
  });
  connect(cmdDefault_, &QPushButton::clicked, this, [this] {
    core_->CmdDefault_Click();
    After();
  });
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    core_->CmdOK_Click();
    After();
  });
}

RobotObstacleWindow::~RobotObstacleWindow() = default;

// The load must come first, since Mirror copies what it set; showing last avoids a flash of empty
// controls.
void RobotObstacleWindow::Open() {
  core_->Form_Load();
  Mirror();
  ShowOnTop(this);
}

// Copies from core to widgets only, so calling it repeatedly changes no setting. A control added
// to this window needs a line here to follow the core.
void RobotObstacleWindow::Mirror() {
  mirroring_ = true;
  const RobotObstacleSettings& c = *core_;
  ApplyLabel(lblMaxObsSpeed_, c.LblMaxObsSpeed);
  ApplyLabel(lblNumOfObstacles_, c.LblNumOfObstacles);
  ApplyLabel(lblMaxDistFromObstacles_, c.LblMaxDistFromObstacles);
  ApplyBar(hScroll1_, c.HScroll1);
  ApplyBar(hScrNumOfObstacles_, c.HScrNumOfObstacles);
  ApplyBar(hScrMaxDistFromObstacles_, c.HScrMaxDistFromObstacles);
  ApplyCheckBox(chkStopWhenHit_, c.ChkStopWhenHit);
  ApplyCheckBox(chkMoveObstacles_, c.ChkMoveObstacles);
  ApplyCheckBox(chkCandidateWaypoints_, c.ChkCandidateWaypoints);
  mirroring_ = false;
}

// May close the window, and so schedule its deletion; handlers call it as their last step.
void RobotObstacleWindow::After() {
  Mirror();
  if (core_->Unloaded) close();
}

// Reached both from the close box and from After. In the second case the core is already unloaded,
// and the test keeps Form_Unload from running a second time.
void RobotObstacleWindow::closeEvent(QCloseEvent* event) {
  if (!core_->Unloaded) core_->Form_Unload();
  event->accept();
}

// --- Form4 --------------------------------------------------------------------------------

EngineActivationWindow::EngineActivationWindow(Simulation& sim, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), core_(std::make_unique<EngineActivation>(sim)) {
  setObjectName("Form4");
  setWindowTitle(EngineActivation::Caption);
  setFixedSize(Pixels(EngineActivation::ClientWidth), Pixels(EngineActivation::ClientHeight));
  setAttribute(Qt::WA_DeleteOnClose);
  EngineActivation& c = *core_;

  auto* frame = new QGroupBox(Text(c.Frame1.Caption), this);
  frame->setObjectName("Frame1");
  frame->setGeometry(Design(60, 60, 3360, 1860));
  chkSeek_ = AddCheckBox(frame, c.ChkSeek, "ChkSeek", Design(120, 360, 3180, 255));
  chkSeekSpeed_ = AddCheckBox(frame, c.ChkSeekSpeed, "ChkSeekSpeed", Design(120, 720, 3180, 255));
  chkAvoid_ = AddCheckBox(frame, c.ChkAvoid, "ChkAvoid", Design(120, 1080, 3180, 255));
  chkAvoidSpeed_ = AddCheckBox(frame, c.ChkAvoidSpeed, "ChkAvoidSpeed", Design(120, 1440, 3180, 255));
  command1_ = AddButton(this, c.Command1, "Command1", Design(120, 2100, 1335, 375));
  cmdOK_ = AddButton(this, c.CmdOK, "CmdOK", Design(2025, 2100, 1335, 375));

  // The same binding as in the other window: the state member is chosen by pointer, and changes
  // made by Mirror are ignored.
  const auto onCheck = [this](QCheckBox* box, CheckBoxState EngineActivation::*state) {
    connect(box, &QCheckBox::toggled, this, [this, state](bool checked) {
      if (mirroring_) return;
      ((*core_).*state).Value = checked ? 1 : 0;
      After();
    });
  };
  onCheck(chkSeek_, &EngineActivation::ChkSeek);
  onCheck(chkSeekSpeed_, &EngineActivation::ChkSeekSpeed);
  onCheck(chkAvoid_, &EngineActivation::ChkAvoid);
  onCheck(chkAvoidSpeed_, &EngineActivation::ChkAvoidSpeed);

  connect(command1_, &QPushButton::clicked, this, [this] {
    core_->Command1_Click();
    After();
  });
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    core_->CmdOK_Click();
    After();
  });
}

EngineActivationWindow::~EngineActivationWindow() = default;

void EngineActivationWindow::Open() {
  core_->Form_Load();
  Mirror();
  ShowOnTop(this);
}

// Only the four check marks can change after construction; the captions were set once.
void EngineActivationWindow::Mirror() {
  mirroring_ = true;
  const EngineActivation& c = *core_;
  ApplyCheckBox(chkSeek_, c.ChkSeek);
  ApplyCheckBox(chkSeekSpeed_, c.ChkSeekSpeed);
  ApplyCheckBox(chkAvoid_, c.ChkAvoid);
  ApplyCheckBox(chkAvoidSpeed_, c.ChkAvoidSpeed);
  mirroring_ = false;
}

void EngineActivationWindow::After() {
  Mirror();
  if (core_->Unloaded) close();
}

// Runs the core's unload only when the window itself starts the closing.
void EngineActivationWindow::closeEvent(QCloseEvent* event) {
  if (!core_->Unloaded) core_->Form_Unload();
  event->accept();
}

}  // namespace fnav::qt
