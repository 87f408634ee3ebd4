/*
 * Exercises the fuzzy sets editor beside a real main window. The editor is opened with F4, its
 * vertices are dragged with synthetic mouse events given in plot coordinates, and the outcome is
 * read back from the systems the simulation steers with. The fixture owns the MainWindow, which
 * gives access to both the editor and the simulation. Where a test closes the editor, a QPointer
 * tells whether it was destroyed, and deferred deletions are sent by hand because the test body
 * does not return to an event loop.
 */
#include "windows/fuzzy_sets_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>

#include "knowledge/navigator_systems.h"
#include "canvas_mouse.h"
#include "windows/canvas_widget.h"
#include "windows/main_window.h"
#include "windows/secondary_windows.h"

namespace fnav::qt {
namespace {

using testing::Drag;
using testing::Move;
using testing::Press;
using testing::Release;
using testing::SendMouse;

class FuzzySetsWindowTest : public ::testing::Test {
 protected:
  // activateWindow is only a request to the window system. setActiveWindow makes the window active
  // inside the application at once, which the F4 shortcut depends on.
  FuzzySetsWindowTest() {
    main.activateWindow();
    QApplication::setActiveWindow(&main);
  }

  QAction* Action(const char* name) { return main.findChild<QAction*>(name); }
  FuzzySetsWindow* Editor() { return qobject_cast<FuzzySetsWindow*>(main.Secondary().FuzzySets()); }
  // Gives null both when no editor exists and when it stayed hidden, so one ASSERT_NE in a test
  // covers both.
  FuzzySetsWindow* OpenWithF4() {
    QTest::keyClick(&main, Qt::Key_F4);
    return Editor() && Editor()->isVisible() ? Editor() : nullptr;
  }
  const TrapzMemFcn& Set(int system, Integer input, Integer set) {
    return main.Sim().FuzzySystems[system].InputMemFcn(input, set);
  }
  // Sweeps beyond the 0 to 180 degree range on both sides: 56 angles by 61 distances for 4
  // systems, 13664 evaluations. A slope divided by zero would show here as an infinite or
  // undefined output. ASSERT_TRUE leaves only this helper, so the calling test goes on after a
  // failure.
  void ExpectNavigatorFinite() {
    for (int k = 0; k < 4; ++k)
      for (int angle = -20; angle <= 200; angle += 4)
        for (double distance = 0; distance <= 60; distance += 1) {
          const std::array<Single, 2> inputs{ToSingle(angle), ToSingle(distance)};
          ASSERT_TRUE(std::isfinite(main.Sim().FuzzySystems[k].Fuzzy_System(inputs)))
              << "system " << k << " at " << angle << ", " << distance;
        }
  }
  // Clicks a button that opens a modal message box and returns the box's text.
  QString TextOfBoxOpenedBy(QPushButton* button) {
    QString text;
    // The click below does not return while the modal box is up, so the timer has to be running
    // beforehand. Its handler then fires inside the box's own event loop, reads the text and
    // accepts the box, which lets the click return.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        text = box->text();
        box->accept();
      }
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return text;
  }

  MainWindow main;
};

TEST_F(FuzzySetsWindowTest, OpensFromTheMenuOnTheObstacleSystemAndStopsTheRun) {
  main.Sim().mnuRunGame_Click();
  FuzzySetsWindow* editor = OpenWithF4();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(main.Sim().StopTimerFlag);
  EXPECT_EQ(editor->windowTitle(), "FUZZY SETS");
  EXPECT_EQ(editor->LblName()->text(), "OBSTACLE: Angle and Distance");
  EXPECT_TRUE(editor->LblName()->font().bold());
  EXPECT_EQ(editor->LblName()->font().pointSizeF(), 12);
  EXPECT_EQ(editor->CmbTrapzPlot()->currentIndex(), 0);
  ASSERT_EQ(editor->CmbTrapzPlot()->count(), 4);
  EXPECT_EQ(editor->CmbTrapzPlot()->itemText(3), "SPEED-Avoid: Angle (top) and Distance (bottom) ");
  EXPECT_EQ(editor->CmdTest()->text(), "&Test");
  EXPECT_EQ(editor->CmdDefault()->text(), "&Default");
  EXPECT_EQ(editor->CmdClose()->text(), "&CLOSE");
  // The pictures keep the designed proportions and show the plots in dark grey.
  CanvasWidget* upper = editor->PicMemFunc(0);
  // The picture takes 11055 / 12795, about 0.864, of the editor's width. The tolerance leaves room
  // for rounding to whole pixels.
  EXPECT_NEAR(static_cast<double>(upper->width()) / editor->width(), 11055.0 / 12795, 0.01);
  EXPECT_NEAR(upper->Surface().ScaleLeft(), 15.11, 0.005);
  EXPECT_EQ(upper->Surface().Image().pixelColor(1, 1), QColor(64, 64, 64));
  // The main window stays usable beside it.
  EXPECT_FALSE(editor->isModal());
  EXPECT_TRUE(main.isEnabled());
}

TEST_F(FuzzySetsWindowTest, DraggingTheRightShouldersCornerEditsTheNavigatorsSystem) {
  FuzzySetsWindow* editor = OpenWithF4();
  ASSERT_NE(editor, nullptr);
  CanvasWidget* upper = editor->PicMemFunc(0);
  Press(upper, 48, 1);
  // Three decimals appear when a vertex is taken and two while it is being moved, hence "48.000"
  // here and "44.00" below.
  EXPECT_EQ(editor->LblVertex(0)->text(), "48.000");
  EXPECT_EQ(editor->LblVertex(1)->text(), "1.000");
  // The pointer drops to half height, but only its horizontal position counts: the corner still
  // has degree 1 when it ends at 44.
  Move(upper, 46, 0.5);
  Move(upper, 44, 0.5);
  EXPECT_EQ(editor->LblVertex(0)->text(), "44.00");
  Release(upper, 44, 0.5);
  // Read after the release, because a drag that is never released leaves the set as it was.
  const TrapzMemFcn& moved = Set(0, 0, 2);
  EXPECT_EQ(moved.Tp, 2);
  // Only the corner moves; the foot of the rise stays at 36.
  EXPECT_EQ(moved.A, 36);
  EXPECT_FLOAT_EQ(moved.B, 44);
  // What the run step evaluates: the large angle set is full from 44 on.
  EXPECT_FLOAT_EQ(main.Sim().FuzzySystems[0].TestInputMemFcn(0, 2, 44), 1);
  // The angle 45 lies between the new corner at 44 and the old one at 48. On the old rise from 36
  // to 48 its degree would be (45 - 36) / 12 = 0.75; now it is 1.
  const std::array<Single, 2> inputs{45, 30};
  // Called for what it leaves behind: the denominator checked next belongs to this evaluation.
  main.Sim().FuzzySystems[0].Fuzzy_System(inputs);
  EXPECT_FLOAT_EQ(main.Sim().FuzzySystems[0].GetFuzzyOutDenominator(), 1);

  QTest::mouseClick(editor->CmdDefault(), Qt::LeftButton);
  EXPECT_EQ(Set(0, 0, 2).B, 48);
  EXPECT_EQ(editor->CmbTrapzPlot()->currentIndex(), 0);
}

TEST_F(FuzzySetsWindowTest, TestShowsTheDegreeOnTheSecondLine) {
  FuzzySetsWindow* editor = OpenWithF4();
  ASSERT_NE(editor, nullptr);
  const QString text = TextOfBoxOpenedBy(editor->CmdTest());
  // The box parts its lines with a lone carriage return; a newline after it would end up at the
  // start of the second line and fail the comparison.
  const QStringList lines = text.split(QChar('\r'));
  ASSERT_EQ(lines.size(), 2) << text.toStdString();
  EXPECT_EQ(lines[0], "IN_ANGLE, IN_LARGE, Theta = 120");
  EXPECT_EQ(lines[1], "Output = 1");
}

TEST_F(FuzzySetsWindowTest, ADragOntoTheNeighbouringVertexLeavesEverythingUsable) {
  FuzzySetsWindow* editor = OpenWithF4();
  ASSERT_NE(editor, nullptr);
  CanvasWidget* upper = editor->PicMemFunc(0);
  Drag(upper, 48, 1, 36);  // the right shoulder's rise has no width now
  EXPECT_FLOAT_EQ(Set(0, 0, 2).B, 36);
  // Both ends of the rise are at 36 now, so a slope computed as 1 / (B - A) would divide by zero.
  // The stored slope must be finite all the same.
  EXPECT_TRUE(std::isfinite(Set(0, 0, 2).RisingSlope));
  ExpectNavigatorFinite();
  main.Sim().mnuRunGame_Click();
  ASSERT_TRUE(main.Tick());  // a run step on the edited system
  EXPECT_TRUE(main.Sim().LastStep.Steered);
  EXPECT_TRUE(std::isfinite(main.Sim().LastStep.FuzzyOut_ObstacleAvoidance));
  // The corner can be taken again where it now stands and put back.
  Drag(upper, 36, 1, 48);
  EXPECT_FLOAT_EQ(Set(0, 0, 2).B, 48);
  // The same left edge as on opening, so dragging there and back leaves the plot's scale
  // unchanged.
  EXPECT_NEAR(upper->Surface().ScaleLeft(), 15.11, 0.005);
}

TEST_F(FuzzySetsWindowTest, CloseHidesAndKeepsTheSelectionTheCloseBoxUnloads) {
  FuzzySetsWindow* editor = OpenWithF4();
  ASSERT_NE(editor, nullptr);
  editor->CmbTrapzPlot()->setFocus();
  QTest::keyClick(editor->CmbTrapzPlot(), Qt::Key_Down);
  QTest::keyClick(editor->CmbTrapzPlot(), Qt::Key_Down);
  ASSERT_EQ(editor->Core().ListIndex(), 2);
  EXPECT_EQ(editor->LblName()->text(), "ROBOT SPEED SETTING - Target Seeking");

  // Cleared first, so that finding it true after the click proves that the close button sets it.
  main.Sim().Controls.KeyPreview = false;
  QTest::mouseClick(editor->CmdClose(), Qt::LeftButton);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(main.Sim().Controls.KeyPreview);
  ASSERT_EQ(OpenWithF4(), editor) << "a hidden editor is shown again, not created anew";
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->CmbTrapzPlot()->currentIndex(), 2);

  QPointer<FuzzySetsWindow> closed = editor;
  editor->close();
  // Closing only schedules the deletion. Naming the event type delivers it now, without returning
  // to an event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
  FuzzySetsWindow* fresh = OpenWithF4();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->CmbTrapzPlot()->currentIndex(), 0);
  EXPECT_EQ(fresh->LblName()->text(), "OBSTACLE: Angle and Distance");
}

TEST_F(FuzzySetsWindowTest, ClosingInTheMiddleOfADragIsHarmless) {
  FuzzySetsWindow* editor = OpenWithF4();
  ASSERT_NE(editor, nullptr);
  CanvasWidget* upper = editor->PicMemFunc(0);
  Press(upper, 48, 1);
  // The button is still held when the editor closes, so the corner at 45 is a pending edit.
  Move(upper, 45, 0.5);
  QPointer<FuzzySetsWindow> guard = editor;
  editor->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  // A grab left on the destroyed picture would keep later mouse events from reaching the main
  // window.
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // The release lands on the main window; nothing was edited.
  QTest::mouseRelease(main.WorldView(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  main.Secondary().Refresh();
  EXPECT_EQ(Set(0, 0, 2).B, 48);
  FuzzySetsWindow* fresh = OpenWithF4();
  ASSERT_NE(fresh, nullptr);
  // The abandoned drag must not carry over into the new editor.
  EXPECT_FALSE(fresh->Core().DraggingFlag[0]);
}

}  // namespace
}  // namespace fnav::qt

namespace fnav::qt {
namespace {

// The box of &Test belongs to the editor; closing the editor while the box is up (its
// close box, or the program asked to end) must leave neither dangling.
TEST_F(FuzzySetsWindowTest, ClosingTheEditorWhileItsTestBoxIsUpLeavesNothingBehind) {
  FuzzySetsWindow* editor = OpenWithF4();
  ASSERT_NE(editor, nullptr);
  QPointer<FuzzySetsWindow> watched(editor);
  bool closed = false;
  QTimer poll;
  poll.setInterval(10);
  // Works in two phases. The first time the box is up, the editor is closed beneath it; on later
  // ticks any box still standing is accepted, so that the click on the test button can return.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!closed && qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) && watched) {
      closed = true;
      watched->close();  // deletes itself on close
    } else if (closed) {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    }
  });
  poll.start();
  QTest::mouseClick(editor->CmdTest(), Qt::LeftButton);
  // Stopped before the editor is opened again, since the handler would go on accepting message
  // boxes.
  poll.stop();
  EXPECT_TRUE(closed);
  // Flushes the deletion that close scheduled, so the null check below does not depend on timing.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The editor opens again and works.
  ASSERT_NE(OpenWithF4(), nullptr);
  EXPECT_EQ(Editor()->LblName()->text(), "OBSTACLE: Angle and Distance");
}

}  // namespace
}  // namespace fnav::qt
