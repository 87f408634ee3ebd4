#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <QTimer>

#include "windows/canvas_widget.h"
#include "windows/main_window.h"

namespace fnav::qt {
namespace {

class MouseTest : public ::testing::Test {
 protected:
  MouseTest() {
    main.activateWindow();
    QApplication::setActiveWindow(&main);
  }
  Simulation& Sim() { return main.Sim(); }
  CanvasWidget* World() { return main.WorldView(); }
  void Choose(const char* action) { main.findChild<QAction*>(action)->trigger(); }
  // The world position of a pixel of the world view.
  Single WorldX(int px) { return ToSingle(px * 220.0 / World()->width()); }
  Single WorldY(int py) { return ToSingle(py * 180.0 / World()->height()); }

  MainWindow main;
};

TEST_F(MouseTest, ClicksReachTheCoreAtTheWorldPositionInEveryMode) {
  const QPoint at(300, 200);
  // In Test mode the timer is on again after the click, but a tick inside the pass may
  // find a position next to the target and stop it: either is right there.
  enum class Timer { On, Off, Either };
  const struct {
    const char* mode;
    Qt::MouseButton button;
    bool targetMoves, obstacleMoves;
    Timer timer;
  } cases[] = {
      {"mnuRunGame", Qt::LeftButton, true, false, Timer::On},         // a new target, and the run goes on
      {"mnuRunGame", Qt::RightButton, false, false, Timer::Off},      // the run stops, nothing else
      {"mnuRunTest", Qt::RightButton, true, false, Timer::Either},    // target, then a pass
      {"mnuRunTest", Qt::LeftButton, true, true, Timer::Either},      // test obstacle, then a pass
      {"mnuRunCalibrate", Qt::LeftButton, true, false, Timer::Off},   // no test position there
      {"mnuRunTrackXY", Qt::LeftButton, true, false, Timer::Off},
      {"mnuRunTrackXY", Qt::RightButton, false, false, Timer::Off},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.button == Qt::LeftButton ? " left" : " right"));
    Choose(c.mode);
    Sim().Target.Init(&Sim().PicWorld(), 10, 10, 3.75f);
    Sim().TestObstacle.Init(&Sim().PicWorld(), 20, 20, 3.75f, false, true);
    QTest::mouseClick(World(), c.button, Qt::NoModifier, at);
    EXPECT_EQ(Sim().PassDepth, 0);
    EXPECT_FLOAT_EQ(Sim().Target.GetX(), c.targetMoves ? WorldX(at.x()) : 10);
    EXPECT_FLOAT_EQ(Sim().Target.GetY(), c.targetMoves ? WorldY(at.y()) : 10);
    EXPECT_FLOAT_EQ(Sim().TestObstacle.GetX(), c.obstacleMoves ? WorldX(at.x()) : 20);
    if (c.timer != Timer::Either) {
      EXPECT_EQ(main.TimerRunning(), c.timer == Timer::On);
    }
  }
}

TEST_F(MouseTest, AfterResizingAClickStillLandsWhereThePointerIs) {
  Choose("mnuRunGame");
  for (QSize size : {QSize(900, 650), QSize(1700, 1000)}) {
    SCOPED_TRACE(size.width());
    main.resize(size);
    QCoreApplication::processEvents();
    // The same world point at the new size: three quarters across, a third down.
    const QPoint at(World()->width() * 3 / 4, World()->height() / 3);
    QTest::mouseClick(World(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_NEAR(Sim().Target.GetX(), 165, 0.5);
    EXPECT_NEAR(Sim().Target.GetY(), 60, 0.5);
    EXPECT_FLOAT_EQ(Sim().Target.GetX(), WorldX(at.x()));
  }
}

TEST_F(MouseTest, PointerMovesAreReportedOnlyInTrackCoordinatesMode) {
  for (const char* mode : {"mnuRunTrackXY", "mnuRunGame"}) {
    SCOPED_TRACE(mode);
    Choose(mode);
    const unsigned long info = main.InfoView()->Surface().Generation();
    QTest::mouseMove(World(), QPoint(120, 80));
    QTest::mouseMove(World(), QPoint(121, 81));
    EXPECT_EQ(main.InfoView()->Surface().Generation() != info, std::string(mode) == "mnuRunTrackXY");
  }
}

TEST_F(MouseTest, AClickDuringAPassRunsANestedPassAndBothFinish) {
  Choose("mnuRunTest");
  const QPoint first(200, 300), second(800, 150);
  int outerDepth = -1, innerDepth = -1;
  long innerYields = 0, outerYieldsAfter = 0;
  bool innerDone = false;
  // Counts the yields of each pass: a zero timer fires once per yield.
  QTimer counter;
  counter.setInterval(0);
  QObject::connect(&counter, &QTimer::timeout, [&] {
    if (Sim().PassDepth == 2) ++innerYields;
    if (Sim().PassDepth == 1 && innerDone) ++outerYieldsAfter;
  });
  QTimer::singleShot(0, &main, [&] {
    outerDepth = Sim().PassDepth;
    QTimer::singleShot(0, &main, [&] { innerDepth = Sim().PassDepth; });
    counter.start();
    QTest::mouseClick(World(), Qt::RightButton, Qt::NoModifier, second);
    innerDone = true;
  });
  QTest::mouseClick(World(), Qt::LeftButton, Qt::NoModifier, first);
  counter.stop();

  EXPECT_EQ(outerDepth, 1);
  EXPECT_EQ(innerDepth, 2);
  EXPECT_EQ(Sim().PassDepth, 0);
  EXPECT_GE(innerYields, NumTestSlots - 2) << "the nested pass went through the grid";
  EXPECT_GE(outerYieldsAfter, NumTestSlots - 10) << "the outer pass carried on afterwards";
  // The first click placed the test obstacle, the second the target.
  EXPECT_FLOAT_EQ(Sim().TestObstacle.GetX(), WorldX(first.x()));
  EXPECT_FLOAT_EQ(Sim().Target.GetX(), WorldX(second.x()));
  EXPECT_FLOAT_EQ(Sim().Target.GetY(), WorldY(second.y()));
}

// Drags go through the window system, which routes the pointer to whoever holds it.
TEST_F(MouseTest, TheObstacleFrameMovesOnlyWhenDraggedWithShift) {
  const struct {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    bool moves;
  } cases[] = {{"shift", Qt::ShiftModifier, true}, {"plain", Qt::NoModifier, false}};
  QWindow* window = main.windowHandle();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QGroupBox* frame = main.FrameOf(Sim().Controls.FraObstacle);
    const QPoint start = frame->pos();
    const QPoint grip = frame->mapTo(&main, QPoint(40, 6));
    const QPoint delta(-300, 60);
    QTest::mousePress(window, Qt::LeftButton, c.modifiers, grip);
    QTest::mouseMove(window, grip + delta / 2);
    EXPECT_EQ(frame->isHidden(), c.moves) << "the frame is out of sight while it is carried";
    QTest::mouseMove(window, grip + delta);
    QTest::mouseRelease(window, Qt::LeftButton, c.modifiers, grip + delta);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_FALSE(Sim().ObstacleDragFlag);
    EXPECT_EQ(frame->pos(), c.moves ? start + delta : start);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  }
  // A dragged frame stays where it was put when the window is resized.
  QGroupBox* frame = main.FrameOf(Sim().Controls.FraObstacle);
  const QPoint put = frame->pos();
  main.resize(main.size() + QSize(40, 30));
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->pos(), put);
}

}  // namespace
}  // namespace fnav::qt
