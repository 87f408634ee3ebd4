#pragma once
// Shows a QtCanvas and reports the mouse in the canvas's user units. The canvas image
// follows the widget's size, so the user scale always spans the whole widget.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include "numeric/numeric.h"
#include "windows/qt_canvas.h"

namespace fnav::qt {

class CanvasWidget final : public QWidget {
  Q_OBJECT

 public:
  explicit CanvasWidget(QtCanvas& canvas, QWidget* parent = nullptr);

  QtCanvas& Surface() { return canvas_; }
  // Schedules a repaint when the canvas drew since it was last shown; true if so.
  // Repaints come no closer together than the minimum interval: a run at 1 ms draws
  // far more pictures than a screen shows.
  bool UpdateIfChanged();
  void SetMinimumRepaintInterval(int milliseconds) { minInterval_ = milliseconds; }
  // Paints at once when the canvas drew since it was last shown.
  void RepaintIfChanged();
  // Dimmed, the picture shows faded under a veil of the window's colour: its values are
  // no longer kept up to date.
  void SetDimmed(bool dimmed);
  bool Dimmed() const { return dimmed_; }
  // A widget position in the canvas's user units.
  double UserX(double widgetX) const;
  double UserY(double widgetY) const;

 signals:
  // Button: 1 left, 2 right, 4 middle (for a move, the buttons held); Shift: 1 Shift,
  // 2 Ctrl, 4 Alt; X, Y in user units.
  void MouseDown(fnav::Integer Button, fnav::Integer Shift, fnav::Single X, fnav::Single Y);
  void MouseMove(fnav::Integer Button, fnav::Integer Shift, fnav::Single X, fnav::Single Y);
  void MouseUp(fnav::Integer Button, fnav::Integer Shift, fnav::Single X, fnav::Single Y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QtCanvas& canvas_;
  unsigned long shown_ = ~0UL;
  int minInterval_ = 0;
  bool dimmed_ = false;
  QElapsedTimer sincePaint_;
  QTimer later_;
};

// The mouse button code of a Qt button (1 left, 2 right, 4 middle, 0 other).
Integer ButtonCodeOf(Qt::MouseButton button);
Integer ButtonCodesOf(Qt::MouseButtons buttons);

}  // namespace fnav::qt
