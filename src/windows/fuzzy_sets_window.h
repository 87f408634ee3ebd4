#pragma once
// Form2, the fuzzy sets editor's window: the two plots, the value scales drawn on the
// window itself, the labels, the list and the buttons. Every event goes to the core's
// FuzzySetsEditor; the widgets mirror its state afterwards.
#include <array>
#include <memory>

#include <QWidget>

#include "simulation/fuzzy_sets_editor.h"
#include "windows/qt_canvas.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace fnav {
class Simulation;
}

namespace fnav::qt {

class CanvasWidget;

class FuzzySetsWindow final : public QWidget {
  Q_OBJECT

 public:
  // Twips per pixel of the designed layout.
  static constexpr int TwipsPerPixel = 15;

  FuzzySetsWindow(Simulation& sim, QWidget* mainWindow);
  ~FuzzySetsWindow() override;

  FuzzySetsEditor& Core() { return *core_; }
  // Shows the window and runs its load (the first opening).
  void Open();
  // Shows the window hidden by "&CLOSE" again, with the plots redrawn.
  void Reopen();
  // Applies the core's labels, list and drawings to the widgets.
  void Mirror();

  CanvasWidget* PicMemFunc(int index) const { return views_[index]; }
  QComboBox* CmbTrapzPlot() const { return cmbTrapzPlot_; }
  QLabel* LblName() const { return lblName_; }
  QLabel* LblVertex(int index) const { return lblVertex_[index]; }
  QPushButton* CmdTest() const { return cmdTest_; }
  QPushButton* CmdDefault() const { return cmdDefault_; }
  QPushButton* CmdClose() const { return cmdClose_; }
  QtCanvas& FormCanvas() { return form_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QRect Design(int left, int top, int width, int height) const;
  QLabel* AddLabel(const LabelState& state, const char* name, QRect at);
  void ReleaseMouse();
  void ShowMainWindow();

  QWidget* mainWindow_;
  QtCanvas form_;
  QtCanvas pic0_;
  QtCanvas pic1_;
  std::unique_ptr<FuzzySetsEditor> core_;
  std::array<CanvasWidget*, 2> views_{};
  QLabel* lblName_ = nullptr;
  std::array<QLabel*, 2> lblVertex_{};
  QComboBox* cmbTrapzPlot_ = nullptr;
  QPushButton* cmdTest_ = nullptr;
  QPushButton* cmdDefault_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
  unsigned long formShown_ = ~0UL;
};

}  // namespace fnav::qt
