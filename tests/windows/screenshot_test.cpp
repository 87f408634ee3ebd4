/*
 * Runs the program as a child process and judges it from outside, by its exit code, its standard
 * error and the picture files it leaves. Pictures go to a temporary directory that is removed when
 * the test ends. A MainWindow built in the test process serves as the measure for picture sizes
 * and for where the world lies, so both processes must lay their windows out alike.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "windows/canvas_widget.h"
#include "windows/main_window.h"

namespace fnav::qt {
namespace {

// Wide limits let slightly blended reds pass, while the ground below must match exactly.
bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool IsDarkGreen(QRgb p) { return (p & 0xFFFFFF) == 0x008000; }

TEST(ScreenshotTest, SavesTheWholeWindowWithTheWorldAndTheTarget) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("shot.png");
  QProcess app;
  app.start(FUZZYNAV_APP_PATH, {"--screenshot", file, "--ticks", "5"});
  // Also false when the program could not be started, so a wrong path fails here and not at the
  // exit code.
  ASSERT_TRUE(app.waitForFinished(15000));
  EXPECT_EQ(app.exitCode(), 0);
  EXPECT_TRUE(app.readAllStandardError().isEmpty());
  const QImage shot(file);
  ASSERT_FALSE(shot.isNull());

  // The program lays its window out as this one does.
  MainWindow reference;
  EXPECT_EQ(shot.size(), reference.size());
  // The picture covers the whole window, so the world's corner is needed in window coordinates.
  const QRect world(reference.WorldView()->mapTo(&reference, QPoint(0, 0)), reference.WorldView()->size());

  long green = 0;
  for (int y = world.top(); y <= world.bottom(); ++y)
    for (int x = world.left(); x <= world.right(); ++x) green += IsDarkGreen(shot.pixel(x, y));
  // Well under the full area, as whatever is drawn on the ground hides part of it.
  EXPECT_GT(green, 0.6 * world.width() * world.height()) << "the world's ground shows where nothing is drawn";
  EXPECT_FALSE(IsDarkGreen(shot.pixel(world.left() - 5, world.top() + 50))) << "and only inside the world";

  // The target stays where start-up put it, (120, 90), a red disc of radius 3.75.
  const double unit = world.width() / 220.0;
  // Height has its own scale, because the view's width and height need not give exactly the same
  // pixels per unit.
  const QPointF centre(world.left() + 120 * unit, world.top() + 90 * world.height() / 180.0);
  int red = 0;
  for (int k = 0; k < 16; ++k) {
    const double a = k * 2 * M_PI / 16;
    // Sixteen points on a ring at 0.65 of the radius, about 2.4 units from the centre and so well
    // inside the disc.
    const QPoint p = (centre + QPointF(std::cos(a), std::sin(a)) * 0.65 * 3.75 * unit).toPoint();
    red += IsRed(shot.pixel(p));
  }
  // Up to five of the sixteen points may be covered by something drawn over the target.
  EXPECT_GE(red, 11);
  // 1.6 times the radius is 6 units from the centre, clear of the rim at 3.75.
  EXPECT_FALSE(IsRed(shot.pixel((centre + QPointF(3.75 * unit * 1.6, 0)).toPoint())));
}

TEST(ScreenshotTest, ABadRequestFailsWithOneLineOnStandardError) {
  QTemporaryDir dir;
  const QString shot = dir.filePath("a.png");
  // Status 2 is for a request refused because of its arguments, 1 for a picture that cannot be
  // written. The limits are tried just past the edge: 2147484 seconds are 2147484000 ms, above the
  // largest int, 2147483647, and 86401 is one second more than a day.
  const struct {
    const char* name;
    QStringList arguments;
    int status;
    const char* says;  // the line contains this
  } cases[] = {
      {"negative ticks", {"--screenshot", shot, "--ticks", "-3"}, 2, "--ticks"},
      {"ticks not a number", {"--screenshot", shot, "--ticks", "many"}, 2, "--ticks"},
      {"unwritable file", {"--screenshot", dir.filePath("no/such/dir/a.png"), "--ticks", "1"}, 1, "no/such/dir"},
      {"unknown option", {"--screenshots", shot}, 2, "screenshots"},
      {"two pictures", {"--screenshot", shot, "--screenshot", dir.filePath("b.png")}, 2, "--screenshot given more"},
      {"ticks twice", {"--screenshot", shot, "--ticks", "1", "--ticks", "2"}, 2, "--ticks given more"},
      {"picture and measurement", {"--screenshot", shot, "--measure-ticks", "1"}, 2, "cannot be used together"},
      {"measurement and script", {"--measure-ticks", "1", "--script", "bogus"}, 2, "cannot be used together"},
      {"ticks without a picture", {"--ticks", "5"}, 2, "--ticks needs --screenshot"},
      {"ticks with a measurement", {"--measure-ticks", "1", "--ticks", "5"}, 2, "--ticks needs --screenshot"},
      {"unknown script", {"--script", "bogus"}, 2, "unknown script 'bogus'"},
      {"a format Qt will not be asked for", {"--screenshot", dir.filePath("a.gif")}, 2, "a.gif"},
      {"no extension", {"--screenshot", dir.filePath("a")}, 2, ".png, .jpg"},
      // Seconds the timer cannot hold would never end the measurement.
      {"infinite seconds", {"--measure-ticks", "inf"}, 2, "--measure-ticks"},
      {"seconds beyond an int of ms", {"--measure-ticks", "2147484"}, 2, "--measure-ticks"},
      {"seconds beyond a double", {"--measure-ticks", "1e300"}, 2, "--measure-ticks"},
      {"more than a day", {"--measure-ticks", "86401"}, 2, "--measure-ticks"},
      {"no seconds", {"--measure-ticks", ""}, 2, "--measure-ticks"},
      {"zero seconds", {"--measure-ticks", "0"}, 2, "--measure-ticks"},
      {"not a number of seconds", {"--measure-ticks", "nan"}, 2, "--measure-ticks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess app;
    app.start(FUZZYNAV_APP_PATH, c.arguments);
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_EQ(app.exitCode(), c.status);
    // Trimming drops the final newline, which would otherwise count as a second, empty line.
    // Silence still gives one empty entry, which then fails the prefix check.
    const QList<QByteArray> lines = app.readAllStandardError().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("fuzzynav: ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(c.says)) << lines[0].toStdString();
    EXPECT_TRUE(app.readAllStandardOutput().isEmpty());
    // The directory is shared by the cases, so a picture left by one would fail the later ones
    // too.
    EXPECT_TRUE(QDir(dir.path()).isEmpty()) << "no picture is written";
  }
}

TEST(ScreenshotTest, WritesTheFormatTheNameAsksFor) {
  QTemporaryDir dir;
  // The opening bytes show which format was really written, whatever the name says. The upper-case
  // name checks that the extension's case does not matter.
  const struct {
    const char* name;
    QByteArray magic;
  } cases[] = {
      {"shot.png", "\x89PNG\r\n"},
      {"shot.jpg", "\xFF\xD8\xFF"},
      {"shot.JPEG", "\xFF\xD8\xFF"},
      {"shot.bmp", "BM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = dir.filePath(c.name);
    QProcess app;
    // Zero ticks is a valid request, unlike the negative count refused above.
    app.start(FUZZYNAV_APP_PATH, {"--screenshot", file, "--ticks", "0"});
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.read(c.magic.size()), c.magic);
    in.close();
    MainWindow reference;
    // Reading the size back shows that Qt can load the file, not just that its first bytes are
    // right.
    EXPECT_EQ(QImage(file).size(), reference.size());
  }
}

}  // namespace
}  // namespace fnav::qt
