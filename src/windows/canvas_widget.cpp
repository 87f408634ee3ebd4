/*
 * Paints the canvas image into the widget and turns Qt mouse events into signals in user units.
 * The canvas's generation number drives repainting: paintEvent stores the one it shows, and
 * UpdateIfChanged and RepaintIfChanged do nothing while it is unchanged. The first spaces its
 * repaints with a single-shot timer; the second paints at once.
 */
#include "windows/canvas_widget.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "windows/qt_platform.h"

namespace fnav::qt {

Integer ButtonCodeOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

Integer ButtonCodesOf(Qt::MouseButtons buttons) {
  Integer codes = 0;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (buttons & b) codes |= ButtonCodeOf(b);
  return codes;
}

CanvasWidget::CanvasWidget(QtCanvas& canvas, QWidget* parent) : QWidget(parent), canvas_(canvas) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);  // moves are reported without a button held, too
  setFocusPolicy(Qt::NoFocus);
  later_.setSingleShot(true);
  connect(&later_, &QTimer::timeout, this, [this] { update(); });
}

// With a minimum interval of 40 ms and 15 ms since the last paint, later_ starts for 25 ms.
// Further calls leave a running timer alone, so steady drawing cannot keep putting the repaint
// off.
bool CanvasWidget::UpdateIfChanged() {
  if (canvas_.Generation() == shown_) return false;
  const qint64 wait = sincePaint_.isValid() ? minInterval_ - sincePaint_.elapsed() : 0;
  if (wait <= 0) {
    later_.stop();
    update();
  } else if (!later_.isActive()) {
    later_.start(static_cast<int>(wait));
  }
  return true;
}

void CanvasWidget::RepaintIfChanged() {
  if (canvas_.Generation() != shown_ && isVisible()) repaint();
}

// Goes through image pixels, as image and widget can differ in size; the floor of 1 avoids
// dividing by a zero width.
double CanvasWidget::UserX(double widgetX) const {
  return canvas_.FromPixelX(widgetX * canvas_.PixelWidth() / std::max(width(), 1));
}

double CanvasWidget::UserY(double widgetY) const {
  return canvas_.FromPixelY(widgetY * canvas_.PixelHeight() / std::max(height(), 1));
}

void CanvasWidget::paintEvent(QPaintEvent*) {
  shown_ = canvas_.Generation();
  sincePaint_.start();
  QPainter p(this);
  const QImage& image = canvas_.Image();
  if (image.size() == size())
    p.drawImage(0, 0, image);
  else
    p.drawImage(rect(), image);
  if (dimmed_) p.fillRect(rect(), QColor(240, 240, 240, 190));
}

void CanvasWidget::SetDimmed(bool dimmed) {
  if (dimmed == dimmed_) return;
  dimmed_ = dimmed;
  update();
}

void CanvasWidget::resizeEvent(QResizeEvent*) { canvas_.Resize(width(), height()); }

void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit MouseDown(ButtonCodeOf(event->button()), ShiftStateOf(event->modifiers()), ToSingle(UserX(pos.x())),
                 ToSingle(UserY(pos.y())));
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  // A move has no button of its own, so the held ones are combined: left and right give 3.
  emit MouseMove(ButtonCodesOf(event->buttons()), ShiftStateOf(event->modifiers()), ToSingle(UserX(pos.x())),
                 ToSingle(UserY(pos.y())));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit MouseUp(ButtonCodeOf(event->button()), ShiftStateOf(event->modifiers()), ToSingle(UserX(pos.x())),
               ToSingle(UserY(pos.y())));
}

}  // namespace fnav::qt
