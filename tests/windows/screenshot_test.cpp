#include <gtest/gtest.h>

#include <cmath>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "windows/canvas_widget.h"
#include "windows/main_window.h"

namespace fnav::qt {
namespace {

bool IsRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool IsDarkGreen(QRgb p) { return (p & 0xFFFFFF) == 0x008000; }

TEST(ScreenshotTest, SavesTheWholeWindowWithTheWorldAndTheTarget) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("shot.png");
  QProcess app;
  app.start(FUZZYNAV_APP_PATH, {"--screenshot", file, "--ticks", "5"});
  ASSERT_TRUE(app.waitForFinished(15000));
  EXPECT_EQ(app.exitCode(), 0);
  EXPECT_TRUE(app.readAllStandardError().isEmpty());
  const QImage shot(file);
  ASSERT_FALSE(shot.isNull());

  // The program lays its window out as this one does.
  MainWindow reference;
  EXPECT_EQ(shot.size(), reference.size());
  const QRect world(reference.WorldView()->mapTo(&reference, QPoint(0, 0)), reference.WorldView()->size());

  long green = 0;
  for (int y = world.top(); y <= world.bottom(); ++y)
    for (int x = world.left(); x <= world.right(); ++x) green += IsDarkGreen(shot.pixel(x, y));
  EXPECT_GT(green, 0.6 * world.width() * world.height()) << "the world's ground shows where nothing is drawn";
  EXPECT_FALSE(IsDarkGreen(shot.pixel(world.left() - 5, world.top() + 50))) << "and only inside the world";

  // The target stays where start-up put it, (120, 90), a red disc of radius 3.75.
  const double unit = world.width() / 220.0;
  const QPointF centre(world.left() + 120 * unit, world.top() + 90 * world.height() / 180.0);
  int red = 0;
  for (int k = 0; k < 16; ++k) {
    const double a = k * 2 * M_PI / 16;
    const QPoint p = (centre + QPointF(std::cos(a), std::sin(a)) * 0.65 * 3.75 * unit).toPoint();
    red += IsRed(shot.pixel(p));
  }
  EXPECT_GE(red, 11);
  EXPECT_FALSE(IsRed(shot.pixel((centre + QPointF(3.75 * unit * 1.6, 0)).toPoint())));
}

TEST(ScreenshotTest, ABadRequestFailsWithOneLineOnStandardError) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    QStringList arguments;
  } cases[] = {
      {"negative ticks", {"--screenshot", dir.filePath("a.png"), "--ticks", "-3"}},
      {"ticks not a number", {"--screenshot", dir.filePath("a.png"), "--ticks", "many"}},
      {"unwritable file", {"--screenshot", dir.filePath("no/such/dir/a.png"), "--ticks", "1"}},
      {"unknown option", {"--screenshots", dir.filePath("a.png")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess app;
    app.start(FUZZYNAV_APP_PATH, c.arguments);
    ASSERT_TRUE(app.waitForFinished(15000));
    EXPECT_NE(app.exitCode(), 0);
    const QList<QByteArray> lines = app.readAllStandardError().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("fuzzynav: ")) << lines[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("a.png")));
  }
}

}  // namespace
}  // namespace fnav::qt
