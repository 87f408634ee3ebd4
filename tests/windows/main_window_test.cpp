/*
 * Checks the traffic between the main window and the simulation core in both directions. Keys,
 * menu commands and the speed bar go in through the window and are read back from the core; Tick
 * and Mirror carry the core's state out to widgets, whose texts, colours and pixels are inspected.
 * The fixture's window has its timer running from the start, so tests call Tick to get a step at a
 * known moment and StopTimer when they need the timer idle. The last test runs the whole program
 * in a child process.
 */
#include "windows/main_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "windows/canvas_widget.h"
#include "windows/secondary_windows.h"

namespace fnav::qt {
namespace {

// Handles events until the condition holds or two seconds have passed.
template <class Condition>
bool Eventually(Condition condition) {
  // Looked at only between rounds of events, so a handler that blocks can carry the wait past two
  // seconds.
  const QDeadlineTimer deadline(2000);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Reddish pixels in the top strip of a frame, where its caption stands.
int RedCaptionPixels(QWidget* frame) {
  // Renders the frame with its children, which is why the scan is kept to the caption's strip.
  const QImage picture = frame->grab().toImage();
  int red = 0;
  for (int y = 0; y < std::min(picture.height(), 20); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      // Adds 1 for a match and 0 otherwise. The limits let softened glyph edges count too: (200,
      // 60, 60) is taken, (255, 128, 128) is not.
      red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
    }
  }
  return red;
}

// Counts pure red only. The mask drops the alpha byte, so 0xFFFF0000 becomes 0xFF0000 and matches.
// In a bar filled from the bottom the count is the bar's height; the column must lie inside the
// image.
int RedRowsInColumn(const QImage& image, int x) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) n += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
  return n;
}

class MainWindowTest : public ::testing::Test {
 protected:
  // The shortcuts and the key handling of the tests need an active window, so the window is made
  // active at once and not left to the window system.
  MainWindowTest() {
    main.activateWindow();
    QApplication::setActiveWindow(&main);
  }
  Simulation& Sim() { return main.Sim(); }
  QAction* Action(const char* name) { return main.findChild<QAction*>(name); }
  QLabel* Label(const LabelState& state) { return main.LabelOf(state); }
  // A key press as the window system delivers it: through the shortcuts first.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(main.windowHandle(), key, modifiers);
  }
  // Stops the timer the way a run stops itself.
  void StopTimer() {
    // The flag is a request that the next tick acts on; setting it does not stop the timer by
    // itself.
    Sim().StopTimerFlag = true;
    main.Tick();
    // A failure here leaves only this helper, not the test that called it.
    ASSERT_FALSE(main.TimerRunning());
  }

  MainWindow main;
};

TEST_F(MainWindowTest, StartsInTrackCoordinatesModeWithTheTimerAtItsDesignedInterval) {
  EXPECT_EQ(main.windowTitle(),
            "Orvane Vehicle: 4 FLS: TARGET SEEKING, OBSTACLE AVOIDANCE, SPEED FOR SEEK, SPEED FOR AVOIDANCE");
  EXPECT_TRUE(main.isVisible());
  EXPECT_EQ(Sim().Mode, mode::TrackXY);
  EXPECT_TRUE(main.TimerRunning());
  // The bar stands at 1 while the interval is 100. The two agree only after the bar has been
  // moved, which later tests must allow for.
  EXPECT_EQ(main.TimerInterval(), 100);
  EXPECT_EQ(main.SpeedBar()->value(), 1);
  // The check mark starts at Game although the mode is Track Coordinates; giving a run command
  // brings the two together.
  EXPECT_TRUE(Action("mnuRunGame")->isChecked());
  EXPECT_TRUE(Label(Sim().Controls.LblRobotStatus)->isHidden());
  main.Tick();
  EXPECT_EQ(Label(Sim().Controls.LblMode)->text(), "Track Coordinates Mode");
}

TEST_F(MainWindowTest, RunCommandsSetTheModeTheCheckMarkAndRestartTheTimer) {
  // Static Obstacles expects the mode, check mark and caption of Game, since it is another way
  // into the same mode and has no mark of its own.
  const struct {
    const char* name;
    Qt::Key key;  // Qt::Key_unknown: chosen from the menu
    Qt::KeyboardModifiers modifiers;
    Long mode;
    const char* checked;
    const char* caption;
  } cases[] = {
      {"Test Positions", Qt::Key_F11, Qt::NoModifier, mode::Test, "mnuRunTest", "Test Mode"},
      {"Game", Qt::Key_F12, Qt::NoModifier, mode::Run, "mnuRunGame", "Run Mode"},
      {"Calibrate", Qt::Key_F11, Qt::ShiftModifier, mode::Calibrate, "mnuRunCalibrate", "Calibrate Mode"},
      {"N-Calibrate", Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier, mode::NCalibrate, "mnuRunNCalibrate",
       "N-Calibrate Mode"},
      {"Track XY", Qt::Key_F12, Qt::ShiftModifier, mode::TrackXY, "mnuRunTrackXY", "Track Coordinates Mode"},
      {"Static Obstacles", Qt::Key_unknown, Qt::NoModifier, mode::Run, "mnuRunGame", "Run Mode"},
  };
  const char* const runItems[] = {"mnuRunTest", "mnuRunGame", "mnuRunCalibrate", "mnuRunNCalibrate",
                                  "mnuRunTrackXY"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The timer is stopped first, so finding it running afterwards proves that the command
    // restarted it.
    StopTimer();
    if (c.key == Qt::Key_unknown)
      Action("mnuRunStaticObstacles")->trigger();
    else
      Key(c.key, c.modifiers);
    EXPECT_EQ(Sim().Mode, c.mode);
    EXPECT_TRUE(main.TimerRunning());
    // The comparison is true for exactly one item, so this checks both that the new mark is set
    // and that the old one is gone.
    for (const char* item : runItems) EXPECT_EQ(Action(item)->isChecked(), std::string(item) == c.checked) << item;
    EXPECT_FALSE(Action("mnuRunStaticObstacles")->isChecked());
    main.Tick();
    EXPECT_EQ(Label(Sim().Controls.LblMode)->text(), c.caption);
  }
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAccessKeysAndShortcuts) {
  const struct {
    const char* name;
    const char* text;
    const char* shortcut;
  } items[] = {
      {"mnuFileExit", "E&xit", "Ctrl+X"},
      {"mnuRunTest", "&Test Positions", "F11"},
      {"mnuRunGame", "&Game", "F12"},
      {"mnuRunStaticObstacles", "&Static Obstacles", ""},
      {"mnuRunCalibrate", "&Calibrate", "Shift+F11"},
      {"mnuRunNCalibrate", "&N-Calibrate", "Ctrl+Shift+F11"},
      {"mnuRunTrackXY", "&Track XY", "Shift+F12"},
      {"mnuOptionsInitRobotPosition", "&Initialize Robot Position", "F3"},
      {"mnuOptionsMembershipFunctions", "&Membership Functions", "F4"},
      {"mnuOptionsFAMMSize3x3", "&3x3", ""},
      {"mnuOptionsFAMMSize5x5", "&5x5", ""},
      {"mnuOptionsRobotAndObstacles", "&Robot and Obstacles", ""},
      {"mnuOptionsIntelligentMechanisms", "&Intelligent Mechanisms", ""},
      {"mnuHelp", "&Help", ""},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.name);
    QAction* action = Action(item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), item.text);
    // toString gives the portable spelling by default, so the expected texts do not depend on the
    // platform's own key names.
    EXPECT_EQ(action->shortcut().toString(), item.shortcut);
  }
  QStringList titles;
  for (QAction* a : main.menuBar()->actions()) titles << a->text();
  EXPECT_EQ(titles, QStringList({"&File", "&Run", "&Options", "&View", "&Help"}));
  EXPECT_EQ(main.findChild<QMenu*>("mnuOptionsFAMMSize")->title(), "&FAMM Size");
}

TEST_F(MainWindowTest, F8AndF9SwitchTheEnginesAndColourTheirFramesCaptions) {
  // The rows point at the live flags and frames, so each check in the loop reads the current
  // state.
  const struct {
    Qt::Key key;
    bool* flag;
    FrameState* frame;
  } cases[] = {
      {Qt::Key_F8, &Sim().ObstacleAvoidanceFlag, &Sim().Controls.FraObstacle},
      {Qt::Key_F9, &Sim().TargetFollowingFlag, &Sim().Controls.FraTarget},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    QGroupBox* frame = main.FrameOf(*c.frame);
    ASSERT_TRUE(*c.flag);
    // The engine is on, but its caption is not coloured yet. Switching off leaves it without red,
    // and only switching on again turns it red.
    EXPECT_EQ(RedCaptionPixels(frame), 0) << "designed black";
    Key(c.key);
    EXPECT_FALSE(*c.flag);
    EXPECT_EQ(RedCaptionPixels(frame), 0);
    Key(c.key);
    EXPECT_TRUE(*c.flag);
    // A minimum rather than an exact count, because the number of coloured pixels depends on the
    // font and its smoothing.
    EXPECT_GT(RedCaptionPixels(frame), 10);
    // The labels inside keep their own colour.
    for (QLabel* label : frame->findChildren<QLabel*>()) EXPECT_EQ(label->palette().color(QPalette::WindowText), Qt::black);
  }
}

// F6 is read by the key poll, which then waits half a second without handling events.
TEST_F(MainWindowTest, F6HeldDuringAPollHidesAndShowsTheDataMonitor) {
  Action("mnuRunGame")->trigger();
  QGroupBox* frames[] = {main.FrameOf(Sim().Controls.FraObstacle), main.FrameOf(Sim().Controls.FraTarget),
                         main.FrameOf(Sim().Controls.FraFuzzyOut)};
  // The first round hides the monitor and the second brings it back, so the expected state is also
  // the order of the rounds.
  for (bool visibleAfter : {false, true}) {
    SCOPED_TRACE(visibleAfter);
    // Pressed without a release: the poll inside Tick looks at which keys are held, and a full
    // click would be over before it ran.
    QTest::keyPress(main.windowHandle(), Qt::Key_F6);
    ASSERT_TRUE(main.Keys().IsKeyDown(vk::F6));
    main.Tick();
    QTest::keyRelease(main.windowHandle(), Qt::Key_F6);
    EXPECT_FALSE(main.Keys().IsKeyDown(vk::F6));
    EXPECT_EQ(Sim().DataMonitorFlag, visibleAfter);
    for (QGroupBox* f : frames) EXPECT_EQ(f->isHidden(), !visibleAfter) << f->objectName().toStdString();
    Sim().mnuRunGame_Click();
  }
}

TEST_F(MainWindowTest, TheSpeedBarSetsTheTimerInterval) {
  QScrollBar* bar = main.SpeedBar();
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 150);
  // The rows build on each other. The bar goes to 150, one small step back makes 149, then it goes
  // to 1, and a large step of 5 makes 6.
  const struct {
    const char* name;
    std::function<void()> move;
    int interval;
  } cases[] = {
      {"to the right end", [bar] { bar->setValue(150); }, 150},
      {"one small step left", [bar] { bar->triggerAction(QAbstractSlider::SliderSingleStepSub); }, 149},
      {"to the left end", [bar] { bar->setValue(1); }, 1},
      {"one large step right", [bar] { bar->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.move();
    EXPECT_EQ(Sim().Controls.Timer1.Interval, c.interval);
    EXPECT_EQ(main.TimerInterval(), c.interval);
    // With ticks faster than the screen, labels follow at the screen's pace.
    QLabel* caption = Label(Sim().Controls.LblSimulationSpeed);
    EXPECT_TRUE(Eventually([&] { return caption->text() == QString::number(c.interval); }));
  }
  // The core moving the bar does not count as a change of the bar.
  Sim().Controls.HScrSimulationSpeed.Value = 40;
  // The bar moves to 40 but the interval stays at the 6 left by the last row. Taking the mirrored
  // value for a user's change would have made it 40.
  main.Mirror();
  EXPECT_EQ(bar->value(), 40);
  EXPECT_EQ(main.TimerInterval(), 6);
}

TEST_F(MainWindowTest, LabelsMirrorTheCoreAfterARunTick) {
  Action("mnuRunGame")->trigger();
  main.Tick();
  MainControls& c = Sim().Controls;
  EXPECT_EQ(Label(c.LblMode)->text(), "Run Mode");
  // The pointers refer to the core's own label states, so the loop below compares each widget with
  // what the tick has just written.
  std::vector<const LabelState*> all = {&c.LblMode,
                                        &c.LblSimSpd,
                                        &c.LblSimulationSpeed,
                                        &c.LblTargetFollowingFlag,
                                        &c.LblObstacleAvoidanceFlag,
                                        &c.LblFuzzySpeedFlag,
                                        &c.LblTargetPosition,
                                        &c.LblObstaclePosition,
                                        &c.LblRobotStatus,
                                        &c.LblRobotTrapped,
                                        &c.LblKeyStat,
                                        &c.LblAngle,
                                        &c.LblSpeed,
                                        &c.LblOrientation,
                                        &c.LblNewOrientationAngle,
                                        &c.LblObstacleAngle,
                                        &c.LblObstacleDistance,
                                        &c.LblTargetAngle,
                                        &c.LblTargetDistance};
  for (const LabelState& s : c.LblFuzzyMechanisms) all.push_back(&s);
  for (const LabelState& s : c.LblFuzzyOutput) all.push_back(&s);
  for (const LabelState* s : all) {
    SCOPED_TRACE(s->Caption);
    QLabel* label = Label(*s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), s->Caption);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), ToQColor(s->ForeColor));
    EXPECT_EQ(label->palette().color(QPalette::Window), ToQColor(s->BackColor));
    // Border style 1 must appear as a box and any other style as something else.
    EXPECT_EQ(label->frameShape() == QFrame::Box, s->BorderStyle == 1);
    // isHidden tells whether the label itself was hidden. isVisible would also be false merely
    // because a parent is not shown.
    EXPECT_EQ(label->isHidden(), !s->Visible);
  }
  // The step's colours reach the screen: after a tick the follow-target label is
  // yellow while following, grey otherwise.
  const QColor followBack = Label(c.LblTargetFollowingFlag)->palette().color(QPalette::Window);
  EXPECT_TRUE(followBack == QColor(255, 255, 0) || followBack == QColor(180, 180, 180));
  // The status strip keeps its static texts.
  QStringList statics;
  // The fixed labels share one object name, so they are collected as a list and searched by text.
  for (QLabel* l : main.findChildren<QLabel*>("LblStatic")) statics << l->text();
  for (const char* text : {"Angle", "Orientation", "Obstacle", "Angle Difference", "New Obstacle Angle",
                           "New Angle Diff", "SafeDistFromObstacle", "BackupFlag", "Target Position", "ANGLE:",
                           "DISTANCE:", "SMALL", "MEDIUM", "LARGE", "NEAR", "FAR", "VERY FAR",
                           "OBSTACLE AVOIDANCE:", "TARGET FOLLOWING:", "FUZZY SPEED:"})
    EXPECT_TRUE(statics.contains(text)) << text;
}

TEST_F(MainWindowTest, TheHitMessageStandsOverTheWorldAndLetsClicksThrough) {
  Action("mnuRunGame")->trigger();
  LabelState& hit = Sim().Controls.LblRobotStatus;
  // The hit state is written straight into the core, which spares the test from steering the robot
  // into an obstacle.
  hit.Visible = true;
  hit.BackColor = DarkGreen;
  main.Mirror();
  QLabel* label = Label(hit);
  ASSERT_TRUE(label->isVisible());
  EXPECT_TRUE(main.WorldView()->geometry().contains(label->geometry()));
  EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 128, 0));
  // A click on the message reaches the world underneath.
  const QPoint onLabel = label->geometry().center();
  QTest::mouseClick(main.windowHandle(), Qt::LeftButton, Qt::NoModifier, label->mapTo(&main, label->rect().center()));
  // The label's geometry and the world view's position are taken in the same parent's coordinates,
  // so the difference is the click's position inside the view.
  const QPoint inWorld = onLabel - main.WorldView()->pos();
  // The view spans 220 world units whatever its width in pixels. In a view 880 pixels wide, a
  // click at pixel 440 would put the target at 440 * 220 / 880 = 110.
  EXPECT_FLOAT_EQ(Sim().Target.GetX(), ToSingle(inWorld.x() * 220.0 / main.WorldView()->width()));
}

TEST_F(MainWindowTest, DataMonitorBarsRiseToTheMembershipDegrees) {
  const struct {
    Single theta, distance, tgtTheta, tgtDistance;
  } cases[] = {
      {12.346f, 100, 3, 7.5f},    // the labels' example
      {45, 6, 90, 30},            // values on the slopes between sets
      {170, 1, 0, 250},           // the ends of the ranges
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theta);
    // The first four values drive the bars and the last three the output labels; the second of
    // those, -1.25, is read back at the end as "-1.2500".
    Sim().UpdateDataCenter(c.theta, c.distance, c.tgtTheta, c.tgtDistance, 0.5f, -1.25f, 2);
    main.Mirror();
    // Links each group of three bars to its system and input: group 2, for example, is input 0 of
    // system 1, evaluated at the target angle.
    const struct {
      int system, input;
      Single x;
    } groups[] = {{0, 0, c.theta}, {0, 1, c.distance}, {1, 0, c.tgtTheta}, {1, 1, c.tgtDistance}};
    for (int g = 0; g < 4; ++g) {
      for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(g * 3 + i);
        const double degree =
            Sim().FuzzySystems[groups[g].system].TestInputMemFcn(static_cast<Integer>(groups[g].input),
                                                                 static_cast<Integer>(i), groups[g].x);
        const QImage& bar = main.BarCanvas(g, i).Image();
        // The bar's height is the degree times the canvas height: a degree of 0.5 on 40 rows gives
        // 20 red ones. One row of tolerance covers rounding.
        EXPECT_NEAR(RedRowsInColumn(bar, bar.width() / 2), degree * bar.height(), 1.0);
      }
    }
  }
  // The labels still hold the last row of the table, where the target distance is 250.
  EXPECT_EQ(Label(Sim().Controls.LblTargetDistance)->text(), "250.00");
  EXPECT_EQ(Label(Sim().Controls.LblFuzzyOutput[1])->text(), "-1.2500");
  // What a bar canvas holds is what its widget shows.
  CanvasWidget* view = main.findChild<CanvasWidget*>("PicTargetDistance(2)");
  ASSERT_NE(view, nullptr);
  const QImage shown = view->grab().toImage();
  // Group 3, set 2 is the canvas behind this widget. The two columns need not match, because a bar
  // has the same height across its width.
  EXPECT_EQ(RedRowsInColumn(shown, shown.width() / 2), RedRowsInColumn(main.BarCanvas(3, 2).Image(), 8));
}

TEST_F(MainWindowTest, KeysReachTheKeyHandlerWhateverHasTheFocus) {
  // The central widget owns the field, so it goes away with the window.
  auto* edit = new QLineEdit(main.centralWidget());
  edit->show();
  edit->setFocus();
  Sim().Robot.SetSpeed(4);
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(Sim().Robot.GetSpeed(), 5);
  // A line edit would normally take this key as text for itself, yet the handler must still see it
  // and stop the robot.
  QTest::keyClick(edit, Qt::Key_B);
  EXPECT_EQ(Sim().Robot.GetSpeed(), 0);
  QTest::keyClick(main.windowHandle(), Qt::Key_Down);
  EXPECT_EQ(Sim().Robot.GetSpeed(), -1) << "delivered once, not once per widget on the way";
}

TEST_F(MainWindowTest, EscInTheEditorLeavesTheProgramRunning) {
  Action("mnuOptionsMembershipFunctions")->trigger();
  QWidget* editor = main.Secondary().FuzzySets();
  ASSERT_NE(editor, nullptr);
  editor->activateWindow();
  QApplication::setActiveWindow(editor);
  ASSERT_EQ(QApplication::activeWindow(), editor);
  QTest::keyClick(editor->windowHandle(), Qt::Key_Escape);
  EXPECT_FALSE(Sim().Ending());
}

// Two separate things are followed here: key-down events, which change the speed, and the held
// keys, which the polls read. Auto-repeat counts for the first and not for the second.
TEST_F(MainWindowTest, HeldKeysFollowPressAndReleaseButNotAutoRepeat) {
  QTest::keyPress(main.windowHandle(), Qt::Key_Left);
  EXPECT_TRUE(main.Keys().IsKeyDown(vk::Left));
  // An auto-repeated press is another key-down for the handler, nothing new for the
  // held keys; an auto-repeated release does not let go.
  Sim().Robot.SetSpeed(0);
  // The last argument marks the event as auto-repeated. No real press of Up came before it, so the
  // speed goes from 0 to 1 while Up is still not held.
  QKeyEvent repeatUp(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&main, &repeatUp);
  EXPECT_EQ(Sim().Robot.GetSpeed(), 1);
  EXPECT_FALSE(main.Keys().IsKeyDown(vk::Up));
  QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&main, &repeatRelease);
  EXPECT_TRUE(main.Keys().IsKeyDown(vk::Left));
  QTest::keyRelease(main.windowHandle(), Qt::Key_Left);
  EXPECT_FALSE(main.Keys().IsKeyDown(vk::Left));
  // Ctrl and Space are polled too.
  QTest::keyPress(main.windowHandle(), Qt::Key_Control);
  EXPECT_TRUE(main.Keys().IsKeyDown(vk::Control));
  QTest::keyRelease(main.windowHandle(), Qt::Key_Control);
  EXPECT_FALSE(main.Keys().IsKeyDown(vk::Control));
}

TEST_F(MainWindowTest, AKeyPressedInAnOpenMenuIsTheMenusNotTheRobots) {
  QMenu* run = main.findChild<QMenu*>("mnuRun");
  // popup returns at once, so the test can go on and send keys to the open menu.
  run->popup(main.mapToGlobal(QPoint(40, 40)));
  ASSERT_TRUE(Eventually([] { return QApplication::activePopupWidget() != nullptr; }));
  Sim().Robot.SetSpeed(4);
  // If the key leaked through to the robot, the speed would drop from 4 to 3.
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
  EXPECT_EQ(Sim().Robot.GetSpeed(), 4);
  run->close();
}

TEST_F(MainWindowTest, F3RunsBothTheMenuCommandAndTheKeyHandler) {
  // Both delivery routes must have both effects: one that stopped at the shortcut would lose the
  // handler's part, and one that skipped shortcuts would lose the menu command.
  const struct {
    const char* path;
    std::function<void()> press;
  } cases[] = {
      {"window system", [this] { QTest::keyClick(main.windowHandle(), Qt::Key_F3); }},
      {"focused widget", [this] { QTest::keyClick(&main, Qt::Key_F3); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Reset for each route, so the second cannot pass on what the first left behind.
    Sim().Robot.SetX(30);
    Sim().Robot.SetY(40);
    Sim().Robot.SetSpeed(4);
    Sim().KeySpeed = 2.5f;
    c.press();
    // The position comes from the menu command: 110 and 90 are the middle of the 220 by 180 world.
    EXPECT_EQ(Sim().Robot.GetX(), 110);
    EXPECT_EQ(Sim().Robot.GetY(), 90);
    // The speed comes from the key handler, which takes KeySpeed negated. The menu command alone
    // leaves the speed at 4, as the end of this test shows.
    EXPECT_EQ(Sim().Robot.GetSpeed(), -2.5f);
  }
  // From the menu it is the menu command only.
  Sim().Robot.SetX(30);
  Sim().Robot.SetSpeed(4);
  Action("mnuOptionsInitRobotPosition")->trigger();
  EXPECT_EQ(Sim().Robot.GetX(), 110);
  EXPECT_EQ(Sim().Robot.GetSpeed(), 4);
}

TEST_F(MainWindowTest, AtOneMillisecondTheWindowStillTakesKeys) {
  // The bar already stands at 1 while the timer runs at 100 ms. Setting 1 again would be no change
  // and have no effect, so the bar takes a detour over 2 to bring the interval down to 1 ms.
  main.SpeedBar()->setValue(2);
  main.SpeedBar()->setValue(1);
  Sim().Target.Init(&Sim().PicWorld(), 300, 90, 3.75f);  // never reached: the run goes on
  Action("mnuRunGame")->trigger();
  const long before = main.TicksRun();
  ASSERT_TRUE(Eventually([&] { return main.TicksRun() - before >= 5; })) << "ticks follow each other";
  // Other timers keep their turn between ticks: this one presses a key.
  long pressedAt = -1;
  // Starts as true, so the check at the end passes only if the timer's handler ran and saw the
  // flag cleared.
  bool followingAfterPress = true;
  QTimer::singleShot(5, &main, [&] {
    pressedAt = main.TicksRun();
    QTest::keyClick(main.windowHandle(), Qt::Key_F9);
    // Read in the same handler as the key press, before another tick can run, to show that the key
    // acts without waiting for the run.
    followingAfterPress = Sim().TargetFollowingFlag;
  });
  const long scheduledAt = main.TicksRun();
  ASSERT_TRUE(Eventually([&] { return pressedAt >= 0; }));
  // Due after 5 ms with ticks 1 ms apart, the timer should fire within a handful of ticks; 12
  // leaves some slack for a slow machine.
  EXPECT_LE(pressedAt - scheduledAt, 12) << "the timer waited for the run";
  EXPECT_FALSE(followingAfterPress) << "the key acted at once";
  EXPECT_TRUE(main.TimerRunning());
}

TEST_F(MainWindowTest, ATimerTickDueInsideAnotherTickFollowsIt) {
  // The same detour as in the test before, to make the interval really 1 ms.
  main.SpeedBar()->setValue(2);
  main.SpeedBar()->setValue(1);
  Sim().Target.Init(&Sim().PicWorld(), 300, 90, 3.75f);
  Action("mnuRunGame")->trigger();
  // Inside the tick's yield the 1 ms timer comes due; the tick holds it back.
  QTimer::singleShot(0, &main, [] {
    // This handler waits in the queue until the tick below yields. Sleeping for 5 ms makes the 1
    // ms timer overdue, and handling events then tries to deliver it in the middle of that tick.
    QThread::msleep(5);
    QCoreApplication::processEvents();
  });
  ASSERT_TRUE(main.Tick());
  const long after = main.TicksRun();
  // More than two further ticks are required, so the timer must be running on and not merely have
  // made up for the one held back.
  EXPECT_TRUE(Eventually([&] { return main.TicksRun() > after + 2; })) << "the timer stalled";
}

TEST_F(MainWindowTest, ResizingKeepsTheWorldScaleAndItsDesignedShare) {
  for (QSize size : {QSize(1000, 700), QSize(1600, 1100)}) {
    SCOPED_TRACE(size.width());
    main.resize(size);
    // Lets the resize reach the layout before the geometry is read.
    QCoreApplication::processEvents();
    const QRect world = main.WorldView()->geometry();
    // The world takes three quarters of the central widget's width and 10780 / 14700, about 0.733,
    // of its height. Two pixels of tolerance cover rounding.
    EXPECT_NEAR(world.width(), 0.75 * main.centralWidget()->width(), 2);
    EXPECT_NEAR(world.height(), 10780.0 / 14700 * main.centralWidget()->height(), 2);
    // The canvas follows the view in pixels while its scale stays at 220 by 180, so world
    // coordinates mean the same at any size. At 750 pixels wide, one unit is about 3.4 pixels.
    EXPECT_EQ(main.WorldCanvas().PixelWidth(), world.width());
    EXPECT_EQ(main.WorldCanvas().ScaleWidth(), 220);
    EXPECT_EQ(main.WorldCanvas().ScaleHeight(), 180);
    // The core's copy of the frame position must follow the resize too. It may hold a fraction,
    // which the cast cuts off before the comparison with whole pixels.
    EXPECT_EQ(main.FrameOf(Sim().Controls.FraObstacle)->geometry().left(), static_cast<int>(Sim().Controls.FraObstacle.Left));
  }
}

// The program ends from inside nested handlers; the stack unwinds to the event loop.
TEST(ProgramEndTest, EndsCleanlyFromInsideANestedPassAndFromTheHitWait) {
  // Status 0 alone would also fit a program that ended too early, so each script has to print that
  // it reached its situation.
  const struct {
    const char* script;
    const char* says;
  } cases[] = {
      {"end-nested-esc", "end-nested-esc: in a pass at depth 3; ending with esc"},
      {"end-hitwait-exit", "end-hitwait-exit: waiting after the hit, \"Robot Hit!\" shown; ending with exit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    QProcess app;
    app.start(FUZZYNAV_APP_PATH, {"--script", c.script});
    // Waiting for the end first means the outputs read below are complete.
    ASSERT_TRUE(app.waitForFinished(15000)) << "the program did not end";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    EXPECT_TRUE(app.readAllStandardOutput().contains(c.says));
  }
}

}  // namespace
}  // namespace fnav::qt
