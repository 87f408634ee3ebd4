/*
 * Carries out the core's clock, key-state, event-loop and alert interfaces with Qt calls. Key
 * events are turned into integer key codes, and those codes are what the held-key set stores. The
 * clock adds a monotonic timer's reading to a stored wall time and takes a new wall time after a
 * second. The event loop runs its two optional hooks before it yields or sleeps, so the screen is
 * current while the program waits.
 */
#include "windows/qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTime>
#include <QWidget>

namespace fnav::qt {

Single QtClock::Timer() {
  constexpr qint64 ResyncMilliseconds = 1000;
  constexpr double SecondsPerDay = 86400;
  if (!sinceSync_.isValid() || sinceSync_.elapsed() >= ResyncMilliseconds) {
    syncedSeconds_ = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    sinceSync_.start();
  }
  // Synced at 86399.8 with 0.5 s elapsed, this gives 86400.3, which wraps to 0.3. That step back
  // is far more than one second, so the check below lets midnight through and holds back only
  // small corrections.
  double now = syncedSeconds_ + sinceSync_.nsecsElapsed() / 1e9;
  if (now >= SecondsPerDay) now -= SecondsPerDay;
  // The two clocks differ by a few milliseconds at a resync; time must not run
  // backwards for that, or a wait would take it for midnight.
  if (now < last_ && last_ - now < 1.0) now = last_;
  last_ = now;
  return ToSingle(now);
}

// Letters and digits give their ASCII codes and function keys count up from 112, so F5 gives 116.
int VirtualKeyOf(int qtKey) {
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

Integer ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  Integer shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= 1;
  if (modifiers & Qt::ControlModifier) shift |= 2;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

void QtKeyState::OnKeyEvent(const QKeyEvent& event) {
  // Some platforms report auto-repeat as release and press pairs, which would briefly drop a key
  // that is still down.
  if (event.isAutoRepeat()) return;
  const int code = VirtualKeyOf(event.key());
  if (code == 0) return;
  if (event.type() == QEvent::KeyPress) Press(code);
  if (event.type() == QEvent::KeyRelease) Release(code);
}

void QtEventLoop::DoEvents() {
  if (Mirror) Mirror();
  QCoreApplication::processEvents();
}

void QtEventLoop::WaitForEvents() {
  if (Mirror) Mirror();
  // Blocks until an event arrives, so Mirror has to run first or the latest changes would stay off
  // the screen meanwhile.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtEventLoop::Pause(int milliseconds) {
  if (PaintNow) PaintNow();
  // Sleeps without handling events. The test also keeps a negative value from becoming a huge
  // unsigned one.
  if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void QtEventLoop::EndProgram() {
  if (ending_) return;
  ending_ = true;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  }
  // Only asks the event loop to leave; control returns to the caller, and Ending() is true from
  // here on.
  QCoreApplication::exit(0);
}

void QtAlerts::Beep() { QApplication::beep(); }

void QtAlerts::MsgBox(std::string_view text, std::string_view title, MsgBoxIcon icon) {
  QMessageBox::Icon qicon = QMessageBox::NoIcon;
  if (icon == MsgBoxIcon::Critical) qicon = QMessageBox::Critical;
  if (icon == MsgBoxIcon::Information) qicon = QMessageBox::Information;
  QString caption = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
  if (caption.isEmpty()) caption = QCoreApplication::applicationName();
  // On the heap: the box is a child of the active window, which may close and delete
  // itself while the box waits, taking the box with it.
  QPointer<QMessageBox> box =
      new QMessageBox(qicon, caption, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                      QMessageBox::Ok, QApplication::activeWindow());
  box->exec();
  // The QPointer is null if the parent already took the box with it, and deleting null does
  // nothing.
  delete box.data();
}

}  // namespace fnav::qt
