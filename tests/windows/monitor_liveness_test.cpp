// The data monitor shows when it is no longer kept up to date: after a test pass or
// N-Calibrate it stays on screen with the values of its last update.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>

#include "windows/canvas_widget.h"
#include "windows/main_window.h"

namespace fnav::qt {
namespace {

int PureRedPixels(QWidget* w) {
  const QImage picture = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) n += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  return n;
}

class MonitorLivenessTest : public ::testing::Test {
 protected:
  Simulation& Sim() { return main.Sim(); }
  std::vector<QLabel*> Values() {
    MainControls& c = Sim().Controls;
    std::vector<QLabel*> v;
    for (const LabelState* s : {&c.LblObstacleAngle, &c.LblObstacleDistance, &c.LblTargetAngle, &c.LblTargetDistance,
                                &c.LblFuzzyOutput[0], &c.LblFuzzyOutput[1], &c.LblFuzzyOutput[2]})
      v.push_back(main.LabelOf(*s));
    return v;
  }
  CanvasWidget* FullBar() { return main.findChild<CanvasWidget*>("PicTargetDistance(2)"); }
  void ExpectLive(bool live) {
    for (QLabel* l : Values()) {
      SCOPED_TRACE(l->objectName().toStdString());
      EXPECT_EQ(l->palette().color(QPalette::WindowText) == QColor(Qt::black), live);
      EXPECT_FALSE(l->text().isEmpty());  // greyed, not blanked
    }
    ASSERT_NE(FullBar(), nullptr);
    EXPECT_EQ(PureRedPixels(FullBar()) > 0, live);
  }

  MainWindow main;
};

TEST_F(MonitorLivenessTest, GreyWhileNotUpdatedAndLiveAgainWhenItIs) {
  ASSERT_TRUE(Sim().DataMonitorFlag);
  Sim().UpdateDataCenter(12, 100, 3, 250, 0.5f, -1.25f, 2);  // a target far away: a full VERY FAR bar
  main.Mirror();
  ExpectLive(true);

  // A test pass switches the monitor's updates off and leaves it on screen.
  Sim().mnuRunTest_Click();
  Sim().TestLoop();
  main.Mirror();
  EXPECT_FALSE(Sim().DataMonitorFlag);
  EXPECT_TRUE(main.FrameOf(Sim().Controls.FraTarget)->isVisible());
  ExpectLive(false);

  // Switched on again, the next update shows live values.
  Sim().DataMonitorFlag = true;
  Sim().UpdateDataCenter(12, 100, 3, 250, 0.5f, -1.25f, 2);
  main.Mirror();
  ExpectLive(true);
}

}  // namespace
}  // namespace fnav::qt
