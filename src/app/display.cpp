/*
 * Works through the environment and Qt's platform list: the off-screen platform is appended before
 * the application object exists, and the platform in use is compared with it afterwards. The
 * result of the first step must be passed to the second, since it tells a fallback from a user's
 * own choice.
 */
#include "app/display.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QList>

namespace fnav::qt {

namespace {

// The toolkit's own choice when QT_QPA_PLATFORM is not set: X11, or Wayland in a Wayland
// session other than GNOME's.
QByteArray SessionPlatform() {
  if (qgetenv("XDG_SESSION_TYPE") != "wayland") return "xcb";
  const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP").toLower() + qgetenv("XDG_SESSION_DESKTOP").toLower();
  return desktops.contains("gnome") ? "xcb" : "wayland";
}

}  // namespace

bool PutOffscreenBehind() {
  QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
  if (platforms.isEmpty()) platforms = SessionPlatform();
  // An entry may carry arguments after a colon, so just the part before it is compared.
  for (const QByteArray& p : platforms.split(';'))
    if (p.split(':').first() == "offscreen") return false;
  // Qt tries the list from left to right, so "xcb" becomes "xcb;offscreen" and the last entry is a
  // fallback.
  qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");
  return true;
}

bool FellBackOffscreen(bool offscreenBehind) {
  return offscreenBehind && QGuiApplication::platformName() == "offscreen";
}

QString NoDisplayMessage() {
  const QString hint = "; use --screenshot FILE to draw off screen";
  const QByteArray x11 = qgetenv("DISPLAY"), wayland = qgetenv("WAYLAND_DISPLAY");
  if (!x11.isEmpty()) return QString("cannot open the display '%1'").arg(QString::fromLocal8Bit(x11)) + hint;
  if (!wayland.isEmpty()) return QString("cannot open the display '%1'").arg(QString::fromLocal8Bit(wayland)) + hint;
  return "cannot open a display (DISPLAY is not set)" + hint;
}

}  // namespace fnav::qt
