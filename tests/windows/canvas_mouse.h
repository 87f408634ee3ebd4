#pragma once
// Mouse events on a canvas view at points given in the canvas's own units, placed to
// a fraction of a pixel so that the view reads back the very value.
#include <QApplication>
#include <QMouseEvent>

#include "windows/canvas_widget.h"

namespace fnav::qt::testing {

inline void SendMouse(CanvasWidget* view, QEvent::Type type, double x, double y, Qt::MouseButton button,
                      Qt::MouseButtons held) {
  const QtCanvas& c = view->Surface();
  const QPointF local(c.ToPixelX(x) * view->width() / c.PixelWidth(), c.ToPixelY(y) * view->height() / c.PixelHeight());
  QMouseEvent event(type, local, view->mapToGlobal(local), button, held, Qt::NoModifier);
  QApplication::sendEvent(view, &event);
}

inline void Press(CanvasWidget* v, double x, double y) {
  SendMouse(v, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}
inline void Move(CanvasWidget* v, double x, double y) {
  SendMouse(v, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
}
inline void Release(CanvasWidget* v, double x, double y) {
  SendMouse(v, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

// A left-button drag from a vertex sideways to toX, moving at membership 0.5.
inline void Drag(CanvasWidget* v, double fromX, double fromY, double toX) {
  Press(v, fromX, fromY);
  Move(v, (fromX + toX) / 2, 0.5);
  Move(v, toX, 0.5);
  Release(v, toX, 0.5);
}

}  // namespace fnav::qt::testing
