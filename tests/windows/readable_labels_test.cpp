// A highlighted label stays readable when its text has the highlight's colour.
#include <gtest/gtest.h>

#include <QLabel>

#include "windows/main_window.h"

namespace fnav::qt {
namespace {

// Pixels of the label's picture in the given colour.
int PixelsOf(QLabel* label, QColor colour, int tolerance = 60) {
  const QImage picture = label->grab().toImage();
  int n = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
               std::abs(c.blue() - colour.blue()) <
           tolerance;
    }
  return n;
}

TEST(ReadableLabels, TheFollowTargetHighlightShowsItsText) {
  MainWindow main;
  LabelState& follow = main.Sim().Controls.LblFuzzyMechanisms[1];
  QLabel* label = main.LabelOf(follow);
  ASSERT_NE(label, nullptr);
  const Color designedText = follow.ForeColor;
  ASSERT_EQ(designedText, RGB(255, 0, 0));
  // What a step that follows the target shows until its yield.
  follow.BorderStyle = 1;
  follow.BackColor = RGB(255, 0, 0);
  main.Mirror();
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_GT(PixelsOf(label, Qt::white), 20) << "the caption's letters";
  EXPECT_GT(PixelsOf(label, Qt::red), PixelsOf(label, Qt::white));
  EXPECT_EQ(follow.ForeColor, designedText);  // the controls model keeps its colour

  // After the step the label is back to its designed colours.
  follow.BorderStyle = 0;
  follow.BackColor = ButtonFace;
  main.Mirror();
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_GT(PixelsOf(label, Qt::red), 20);
}

}  // namespace
}  // namespace fnav::qt
