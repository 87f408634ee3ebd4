/*
 * Puts the fuzzy sets editor on screen as a fixed-size Qt window whose state lives in the core
 * object, not in the widgets. Mouse, list and button events go to the core first; apart from
 * closing, each then runs Mirror, which copies captions, the list choice and changed drawings back
 * to the widgets. The core draws into three canvases owned here: two are shown by child views, the
 * third is painted on the window itself. Open runs the core's load, while Reopen brings back a
 * window that was only hidden.
 */
#include "windows/fuzzy_sets_window.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include "simulation/simulation.h"
#include "windows/canvas_widget.h"

namespace fnav::qt {

namespace {

// Converts designed twips to the nearest whole pixel at 15 twips each: 11055 becomes 737 and 2775
// becomes 185.
int Pixels(double twips) { return static_cast<int>(std::lround(twips / FuzzySetsWindow::TwipsPerPixel)); }

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The core is handed the three canvases, so they must stay declared before core_ in the class:
// members are built in declaration order and destroyed in reverse.
FuzzySetsWindow::FuzzySetsWindow(Simulation& sim, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window),
      mainWindow_(mainWindow),
      form_(Pixels(FuzzySetsEditor::ClientWidth), Pixels(FuzzySetsEditor::ClientHeight)),
      pic0_(Pixels(11055), Pixels(2775)),
      pic1_(Pixels(11055), Pixels(2895)),
      core_(std::make_unique<FuzzySetsEditor>(sim, form_, pic0_, pic1_)) {
  setObjectName("Form2");
  setWindowTitle(FuzzySetsEditor::Caption);
  setFixedSize(Pixels(FuzzySetsEditor::ClientWidth), Pixels(FuzzySetsEditor::ClientHeight));
  // A real close deletes the window and the core with it; the CLOSE button only hides it, so the
  // editor's state survives for Reopen.
  setAttribute(Qt::WA_DeleteOnClose);
  // paintEvent covers the whole rectangle with the form's image, so Qt need not clear the
  // background first.
  setAttribute(Qt::WA_OpaquePaintEvent);

  lblName_ = AddLabel(core_->LblName, "LblName", Design(840, 240, 10215, 375));
  lblName_->setFont(ToQFont(CanvasFont{"Tahoma", 12, true}));
  // The values keep their designed place; each caption is as wide as its text and ends
  // just before its value, since the fallback font is wider than the designed one and
  // "vx:" ran into its value.
  const auto addVertex = [this](const LabelState& caption, const char* captionName, const LabelState& value,
                                const char* valueName, int valueLeft) {
    QLabel* v = AddLabel(value, valueName, Design(valueLeft, 840, 1095, 255));
    // The caption starts with an empty rectangle because its width is known only once the label
    // exists. With a value at x = 456 and a caption 20 pixels wide, the 4-pixel gap puts the
    // caption at 432.
    QLabel* c = AddLabel(caption, captionName, QRect());
    const int width = c->sizeHint().width();
    c->setGeometry(v->x() - Pixels(60) - width, v->y(), width, v->height());
    return v;
  };
  lblVertex_[0] = addVertex(core_->Label1, "Label1", core_->LblVertex[0], "LblVertex0", 6840);
  lblVertex_[1] = addVertex(core_->Label2, "Label2", core_->LblVertex[1], "LblVertex1", 8520);

  const QRect pictures[2] = {Design(1200, 1680, 11055, 2775), Design(1200, 5280, 11055, 2895)};
  for (int i = 0; i < 2; ++i) {
    auto* view = new CanvasWidget(i == 0 ? pic0_ : pic1_, this);
    view->setObjectName(QStringLiteral("PicMemFunc%1").arg(i));
    view->setGeometry(pictures[i]);
    // Captured by value in the handlers below, which run long after the loop variable is gone; it
    // tells the core which plot was touched.
    const Integer index = static_cast<Integer>(i);
    connect(view, &CanvasWidget::MouseDown, this, [this, index](Integer b, Integer s, Single x, Single y) {
      core_->PicMemFunc_MouseDown(index, b, s, x, y);
      Mirror();
    });
    connect(view, &CanvasWidget::MouseMove, this, [this, index](Integer b, Integer s, Single x, Single y) {
      core_->PicMemFunc_MouseMove(index, b, s, x, y);
      Mirror();
    });
    connect(view, &CanvasWidget::MouseUp, this, [this, index](Integer b, Integer s, Single x, Single y) {
      core_->PicMemFunc_MouseUp(index, b, s, x, y);
      Mirror();
    });
    views_[i] = view;
  }

  cmbTrapzPlot_ = new QComboBox(this);
  cmbTrapzPlot_->setObjectName("CmbTrapzPlot");
  for (const std::string& item : FuzzySetsEditor::CmbTrapzPlotItems) cmbTrapzPlot_->addItem(Text(item));
  // Qt selects the first item added to an empty combo box; -1 undoes that until Mirror applies the
  // core's own choice.
  cmbTrapzPlot_->setCurrentIndex(-1);
  // Wide enough for the longest item in the font at hand, short of the buttons.
  cmbTrapzPlot_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  const QRect listAt = Design(240, 9240, 4095, 315);
  // The list starts at pixel 16 and must end by 480, leaving 464. The clamp needs this to stay at
  // least the designed width of 273, so check both when moving the list or the buttons.
  const int listRoom = Pixels(7320 - 120) - listAt.x();
  cmbTrapzPlot_->setGeometry(listAt.x(), listAt.y(),
                             std::clamp(cmbTrapzPlot_->sizeHint().width(), listAt.width(), listRoom), listAt.height());
  cmbTrapzPlot_->view()->setMinimumWidth(cmbTrapzPlot_->view()->sizeHintForColumn(0) + 8);
  // Choosing the shown item again redraws it, as a click on the list does.
  connect(cmbTrapzPlot_, &QComboBox::activated, this, [this](int index) {
    if (index == core_->ListIndex())
      core_->CmbTrapzPlot_Click();
    else
      core_->SetListIndex(index);
    Mirror();
  });

  auto addButton = [this](const char* caption, const char* name, QRect at, void (FuzzySetsEditor::*handler)()) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(name);
    button->setGeometry(at);
    connect(button, &QPushButton::clicked, this, [this, handler] {
      // &Test waits in a message box, during which the window may close and go.
      const QPointer<FuzzySetsWindow> alive(this);
      (core_.get()->*handler)();
      if (alive) Mirror();
    });
    return button;
  };
  cmdTest_ = addButton(FuzzySetsEditor::CmdTestCaption, "CmdTest", Design(7320, 9240, 1575, 375),
                       &FuzzySetsEditor::CmdTest_Click);
  cmdDefault_ = addButton(FuzzySetsEditor::CmdDefaultCaption, "CmdDefault", Design(9120, 9240, 1455, 375),
                          &FuzzySetsEditor::CmdDefault_Click);
  // Not made with addButton, because this handler hides the window and brings the main window
  // forward instead of ending in Mirror.
  cmdClose_ = new QPushButton(QString::fromUtf8(FuzzySetsEditor::CmdCloseCaption), this);
  cmdClose_->setObjectName("CmdClose");
  cmdClose_->setGeometry(Design(10800, 9240, 1575, 375));
  connect(cmdClose_, &QPushButton::clicked, this, [this] {
    core_->CmdClose_Click();
    ReleaseMouse();
    hide();
    ShowMainWindow();
  });
}

FuzzySetsWindow::~FuzzySetsWindow() = default;

// Position and size are rounded separately: Design(7320, 9240, 1575, 375) gives a 105 by 25
// rectangle at (488, 616).
QRect FuzzySetsWindow::Design(int left, int top, int width, int height) const {
  return QRect(Pixels(left), Pixels(top), Pixels(width), Pixels(height));
}

QLabel* FuzzySetsWindow::AddLabel(const LabelState& state, const char* name, QRect at) {
  auto* label = new QLabel(Text(state.Caption), this);
  label->setObjectName(name);
  label->setGeometry(at);
  return label;
}

void FuzzySetsWindow::Open() {
  show();
  raise();
  activateWindow();
  // Mirror has to follow the load, or the widgets would still show what the constructor gave them.
  core_->Form_Load();
  Mirror();
}

void FuzzySetsWindow::Reopen() {
  show();
  raise();
  activateWindow();
  core_->ShowAgain();
  Mirror();
}

// Compares before it writes, so it can run after each mouse move without needless repaints.
void FuzzySetsWindow::Mirror() {
  const auto apply = [](QLabel* label, const LabelState& state) {
    const QString text = Text(state.Caption);
    if (label->text() != text) label->setText(text);
  };
  apply(lblName_, core_->LblName);
  apply(lblVertex_[0], core_->LblVertex[0]);
  apply(lblVertex_[1], core_->LblVertex[1]);
  if (cmbTrapzPlot_->currentIndex() != core_->ListIndex()) {
    // Bringing the box in line with the core is not a user's choice, so its signals stay quiet
    // meanwhile.
    const QSignalBlocker block(cmbTrapzPlot_);
    cmbTrapzPlot_->setCurrentIndex(core_->ListIndex());
  }
  for (CanvasWidget* view : views_) view->UpdateIfChanged();
  // update() only queues a paint. formShown_ changes in paintEvent, not here, so the request is
  // repeated until the drawing has really been shown.
  if (form_.Generation() != formShown_) update();
}

void FuzzySetsWindow::paintEvent(QPaintEvent*) {
  formShown_ = form_.Generation();
  QPainter p(this);
  p.drawImage(rect(), form_.Image());
  // The etched separators under the name and above the list: dark grey, grey, white.
  const QColor etch[3] = {QColor(64, 64, 64), QColor(128, 128, 128), QColor(255, 255, 255)};
  // Drawn after the image so that it cannot cover them. Each separator is three rows of one pixel:
  // 1320 twips gives rows 88 to 90, and 9000 gives 600 to 602.
  for (int top : {1320, 9000}) {
    for (int k = 0; k < 3; ++k) {
      p.setPen(etch[k]);
      const int y = Pixels(top) + k;
      p.drawLine(Pixels(120), y, width() - Pixels(120), y);
    }
  }
}

void FuzzySetsWindow::ReleaseMouse() {
  // Releases the mouse only if one of the two plots holds it, so a grab by another widget is left
  // alone.
  for (CanvasWidget* view : views_)
    if (QWidget::mouseGrabber() == view) view->releaseMouse();
}

void FuzzySetsWindow::ShowMainWindow() {
  // The window may be created without a main window; then there is nothing to bring forward.
  if (!mainWindow_) return;
  mainWindow_->show();
  mainWindow_->raise();
  mainWindow_->activateWindow();
}

void FuzzySetsWindow::hideEvent(QHideEvent* event) {
  // A drag whose release will never arrive here must not hold the mouse.
  ReleaseMouse();
  QWidget::hideEvent(event);
}

// Runs for a real close, not for the CLOSE button, which calls hide(). Accepting the event lets Qt
// delete this window, so the core's unload has to come first, and pointers kept elsewhere must not
// be used afterwards.
void FuzzySetsWindow::closeEvent(QCloseEvent* event) {
  core_->Form_Unload();
  ReleaseMouse();
  ShowMainWindow();
  event->accept();
}

}  // namespace fnav::qt
