// The status strip below the world: headings stand over the values they name, and the
// longest captions show whole in the font the machine really has.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "windows/main_window.h"

namespace fnav::qt {
namespace {

class StatusStripTest : public ::testing::Test {
 protected:
  // A static text placed straight on the window (not inside a data-monitor frame).
  QLabel* Heading(const QString& text) {
    QLabel* found = nullptr;
    for (QLabel* l : main.findChildren<QLabel*>("LblStatic")) {
      if (l->parentWidget() == main.centralWidget() && l->text() == text) {
        EXPECT_EQ(found, nullptr) << "twice: " << text.toStdString();
        found = l;
      }
    }
    return found;
  }
  std::vector<LabelState*> Values() {
    MainControls& c = main.Sim().Controls;
    return {&c.LblObstaclePosition, &c.LblTargetPosition, &c.LblAngle,
            &c.LblOrientation,      &c.LblNewOrientationAngle, &c.LblSpeed,
            &c.LblKeyStat};
  }
  // The board's static text that stands closest above a value, overlapping it across.
  QLabel* HeadingAbove(const QLabel* value) {
    QLabel* best = nullptr;
    for (QLabel* l : main.findChildren<QLabel*>("LblStatic")) {
      if (l->parentWidget() != main.centralWidget() || !l->isVisible()) continue;
      const QRect h = l->geometry(), v = value->geometry();
      const bool across = h.left() < v.right() && v.left() < h.right();
      if (!across || h.bottom() > v.top() || v.top() - h.bottom() > h.height()) continue;
      if (!best || h.bottom() > best->geometry().bottom()) best = l;
    }
    return best;
  }

  MainWindow main;
};

TEST_F(StatusStripTest, NoNameShowsTwiceAtStartUp) {
  main.Mirror();
  for (const char* text : {"Target Position", "Angle", "Orientation", "New Orientation", "Speed"}) {
    SCOPED_TRACE(text);
    int shown = 0;
    for (QLabel* l : main.findChildren<QLabel*>())
      shown += l->parentWidget() == main.centralWidget() && l->isVisible() && l->text() == text;
    EXPECT_EQ(shown, 1);
  }
  // Once the values are measured, their headings stand over them.
  main.Sim().mnuRunGame_Click();
  main.Tick();
  main.Mirror();
  ASSERT_NE(Heading("Target Position"), nullptr);
  EXPECT_TRUE(Heading("Target Position")->isVisible());
  EXPECT_TRUE(Heading("Speed")->isVisible());
}

TEST_F(StatusStripTest, EachHeadingStandsOverTheValueItNames) {
  MainControls& c = main.Sim().Controls;
  // Measured values: a heading hides while its value still reads the heading's name.
  main.Sim().mnuRunGame_Click();
  main.Tick();
  main.Mirror();
  struct Pair {
    const char* Heading;
    LabelState* Value;
  };
  const Pair pairs[] = {{"Obstacle", &c.LblObstaclePosition}, {"Target Position", &c.LblTargetPosition},
                        {"Angle", &c.LblAngle},               {"Orientation", &c.LblOrientation},
                        {"New Orientation", &c.LblNewOrientationAngle}, {"Speed", &c.LblSpeed}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.Heading);
    QLabel* heading = Heading(p.Heading);
    ASSERT_NE(heading, nullptr);
    QLabel* value = main.LabelOf(*p.Value);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(HeadingAbove(value), heading);
    EXPECT_LE(std::abs(heading->x() - value->x()), 1);
  }
  // The key status names itself; no heading of another value stands over it.
  EXPECT_EQ(HeadingAbove(main.LabelOf(c.LblKeyStat)), nullptr);
  // The headings of values the program does not show stand over no value.
  for (const char* text : {"Angle Difference", "New Obstacle Angle", "New Angle Diff", "SafeDistFromObstacle",
                           "BackupFlag"}) {
    SCOPED_TRACE(text);
    QLabel* heading = Heading(text);
    ASSERT_NE(heading, nullptr);
    for (LabelState* v : Values()) EXPECT_NE(HeadingAbove(main.LabelOf(*v)), heading);
  }
}

TEST_F(StatusStripTest, TheLongestCaptionsShowWhole) {
  MainControls& c = main.Sim().Controls;
  struct Longest {
    LabelState* Label;
    const char* Caption;
  };
  const Longest cases[] = {
      {&c.LblTargetFollowingFlag, "FOLLOW TARGET: angle difference = 180.000"},
      {&c.LblObstacleAvoidanceFlag, "AVOID OBSTACLE"},
      {&c.LblFuzzySpeedFlag, "FUZZY SPEED"},
      {&c.LblObstaclePosition, "AVOID OBSTACLE @RIGHT SIDE, angle= 180.000"},
      {&c.LblTargetPosition, "FOLLOW TARGET @RIGHT SIDE: angle = 180.000"},
      {&c.LblAngle, "-359.99"},
      {&c.LblOrientation, "-359.99"},
      {&c.LblNewOrientationAngle, "-359.99"},
      {&c.LblSpeed, "-100.00"},
      {&c.LblKeyStat, "Right arrow key"},
      {&c.LblFuzzyMechanisms[0], "Avoid Obstacles +"},
  };
  for (const Longest& l : cases) {
    SCOPED_TRACE(l.Caption);
    l.Label->Caption = l.Caption;
    main.Mirror();
    QLabel* label = main.LabelOf(*l.Label);
    ASSERT_NE(label, nullptr);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
  }
  for (QLabel* l : main.findChildren<QLabel*>("LblStatic")) {
    if (l->parentWidget() != main.centralWidget()) continue;
    SCOPED_TRACE(l->text().toStdString());
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
  }
}

}  // namespace
}  // namespace fnav::qt
