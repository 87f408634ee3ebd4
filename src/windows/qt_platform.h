#pragma once
// The platform interfaces of the core over Qt: the wall clock, the held-key set fed by
// the window's key events, the event loop and the alerts.
#include <functional>
#include <set>

#include <QElapsedTimer>
#include <QKeyEvent>

#include "platform/platform.h"

namespace fnav::qt {

// Local time of day from a monotonic clock set against the wall clock now and then:
// reading local time is slow, and the obstacles read the clock every tick.
class QtClock final : public Clock {
 public:
  Single Timer() override;

 private:
  QElapsedTimer sinceSync_;
  double syncedSeconds_ = 0;
  double last_ = -1;
};

// The virtual-key code of a Qt key, 0 for a key without one.
int VirtualKeyOf(int qtKey);
// The shift state of a key or mouse event: 1 Shift, 2 Ctrl, 4 Alt.
Integer ShiftStateOf(Qt::KeyboardModifiers modifiers);

class QtKeyState final : public KeyState {
 public:
  bool IsKeyDown(int virtualKey) const override { return held_.count(virtualKey) != 0; }
  // Press and release events; auto-repeated ones say nothing new about what is held.
  void OnKeyEvent(const QKeyEvent& event);
  void Press(int virtualKey) { held_.insert(virtualKey); }
  void Release(int virtualKey) { held_.erase(virtualKey); }
  // When the application loses the keyboard its releases go elsewhere, so nothing is
  // held any more as far as it can tell.
  void ReleaseAll() { held_.clear(); }

 private:
  std::set<int> held_;
};

class QtEventLoop final : public EventLoop {
 public:
  // Applies the core's controls to the widgets and hands changed canvases to the
  // screen; runs before every yield.
  std::function<void()> Mirror;
  // Paints the changed canvases at once (the non-yielding pauses).
  std::function<void()> PaintNow;

  void DoEvents() override;
  void WaitForEvents() override;
  void Pause(int milliseconds) override;
  void EndProgram() override;
  bool Ending() const override { return ending_; }

 private:
  bool ending_ = false;
};

class QtAlerts final : public Alerts {
 public:
  void Beep() override;
  void MsgBox(std::string_view text, std::string_view title, MsgBoxIcon icon) override;
};

}  // namespace fnav::qt
