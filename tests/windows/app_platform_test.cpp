// The desktop program where no display can be opened, and where its output cannot be
// written: one line and a status, never the toolkit's abort or a silent success.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace fnav::qt {
namespace {

// A display number no X server listens on.
QString DeadDisplay() {
  // A socket or a lock file alone marks a number as taken. With neither file for 4711 the result
  // is ":4711"; if one exists, 4712 is tried next.
  for (int n = 4711;; ++n)
    if (!QFile::exists(QString("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
      return QString(":%1").arg(n);
}

// Out and Err are kept apart because a measurement prints on standard output while its standard
// error must stay empty.
struct Outcome {
  int Status = -1;
  QByteArray Out, Err;
};

// The environment is used exactly as given, so each case decides alone which display variables the
// program sees.
Outcome RunApp(const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess app;
  app.setProcessEnvironment(env);
  app.start(FUZZYNAV_APP_PATH, arguments);
  if (!app.waitForFinished(20000)) app.kill();
  Outcome o;
  o.Status = app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
  o.Out = app.readAllStandardOutput();
  o.Err = app.readAllStandardError();
  return o;
}

TEST(AppPlatformTest, WithoutADisplayTheWindowSaysWhyAndThePicturesAreDrawnOffScreen) {
  QTemporaryDir dir;
  const QString dead = DeadDisplay();
  // The rows cross what is asked for (window, picture, measurement) with the display setting. Only
  // the window rows fail; the others must end with 0 and no warning at all, even where xcb is
  // named.
  const struct {
    const char* name;
    const char* platform;  // QT_QPA_PLATFORM, or unset
    bool display;          // DISPLAY set to a dead display, or unset
    QStringList arguments;
    int status;
    QByteArray err;  // standard error, whole
  } cases[] = {
      {"window, dead display", nullptr, true, {}, 1,
       "fuzzynav: cannot open the display '" + dead.toLocal8Bit() + "'; use --screenshot FILE to draw off screen\n"},
      {"window, no display", nullptr, false, {}, 1,
       "fuzzynav: cannot open a display (DISPLAY is not set); use --screenshot FILE to draw off screen\n"},
      {"window, X11 asked for", "xcb", true, {}, 1,
       "fuzzynav: cannot open the display '" + dead.toLocal8Bit() + "'; use --screenshot FILE to draw off screen\n"},
      {"picture, dead display", nullptr, true, {"--screenshot", dir.filePath("dead.png"), "--ticks", "2"}, 0, ""},
      {"picture, X11 asked for", "xcb", true, {"--screenshot", dir.filePath("xcb.png"), "--ticks", "2"}, 0, ""},
      {"picture, no display", nullptr, false, {"--screenshot", dir.filePath("none.png"), "--ticks", "2"}, 0, ""},
      {"measurement, dead display", nullptr, true, {"--measure-ticks", "0.2"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inherited values would decide the outcome: an offscreen platform set for the test run would
    // let the window cases open, and a Wayland session could offer a working display.
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.remove("XDG_SESSION_TYPE");
    if (c.platform) env.insert("QT_QPA_PLATFORM", c.platform);
    if (c.display)
      env.insert("DISPLAY", dead);
    else
      env.remove("DISPLAY");
    const Outcome o = RunApp(c.arguments, env);
    EXPECT_EQ(o.Status, c.status);
    EXPECT_EQ(o.Err, c.err);
    // value(0) gives an empty string for the window cases, which have no arguments, where [0]
    // would be out of range. The file name follows at index 1, and a missing or unreadable picture
    // loads as a null image.
    if (c.arguments.value(0) == "--screenshot") {
      EXPECT_FALSE(QImage(c.arguments[1]).isNull());
    }
    if (c.arguments.value(0) == "--measure-ticks") {
      EXPECT_TRUE(o.Out.startsWith("ticks=")) << o.Out.toStdString();
    }
  }
}

TEST(AppPlatformTest, AnOutputThatCannotBeWrittenIsOneLineAndStatusOne) {
  // Writes to /dev/full fail as on a full disk, while >&- starts the program with standard output
  // closed. The two give different system errors, and the message must carry the right one.
  const struct {
    QStringList arguments;
    const char* sink;  // shell redirection of standard output
    const char* reason;
  } cases[] = {
      {{"--help"}, ">/dev/full", "No space left on device"},
      {{"--help"}, ">&-", "Bad file descriptor"},
      {{"--version"}, ">/dev/full", "No space left on device"},
      {{"--measure-ticks", "0.2"}, ">/dev/full", "No space left on device"},
      {{"--measure-ticks", "0.2"}, ">&-", "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.arguments.join(" ") + " " + c.sink).toStdString());
    // After -c and the script, sh takes the next argument as $0 and the rest as "$@", so the first
    // case runs the program with --help and its output sent to /dev/full. The quotes keep paths
    // with spaces whole, and exec replaces the shell, so the exit code is the program's own.
    QStringList shell{"-c", QString("exec \"$0\" \"$@\" %1").arg(c.sink), FUZZYNAV_APP_PATH};
    shell << c.arguments;
    QProcess app;
    app.start("sh", shell);
    ASSERT_TRUE(app.waitForFinished(20000));
    EXPECT_EQ(app.exitCode(), 1);
    EXPECT_EQ(app.readAllStandardError(), QByteArray("fuzzynav: cannot write the output: ") + c.reason + "\n");
  }
}

}  // namespace
}  // namespace fnav::qt
