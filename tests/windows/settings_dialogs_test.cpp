/*
 * Drives the two settings windows through the main window's real menu actions and compares their
 * controls with the simulation's shared values. Each test opens a window, works its widgets with
 * clicks or slider actions, then reads the simulation to see what arrived and when. Scroll bars
 * write to the simulation at once, while check boxes reach it only through the O&K button. Closing
 * a window destroys it, so tests that close one watch it through a guarded pointer and run the
 * deferred deletion before looking at the outcome.
 */
#include "windows/settings_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "windows/main_window.h"
#include "windows/secondary_windows.h"

namespace fnav::qt {
namespace {

// A click on the box itself, whatever the length of its caption.
void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

class SettingsDialogsTest : public ::testing::Test {
 protected:
  RobotObstacleWindow* OpenForm3() {
    main.findChild<QAction*>("mnuOptionsRobotAndObstacles")->trigger();
    // The cast gives null when no window is there or it is of another class, so callers assert on
    // the result before using it.
    return qobject_cast<RobotObstacleWindow*>(main.Secondary().RobotAndObstacles());
  }
  EngineActivationWindow* OpenForm4() {
    main.findChild<QAction*>("mnuOptionsIntelligentMechanisms")->trigger();
    return qobject_cast<EngineActivationWindow*>(main.Secondary().EngineActivation());
  }
  // A window that unloads is gone once its deferred deletion has run.
  static bool GoneAfterEvents(QPointer<QWidget> w) {
    // deleteLater only posts an event, and no event loop runs between the statements of a test, so
    // the deletion is dispatched here by hand. Without it the pointer would still be set after a
    // correct close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return w.isNull();
  }
  Simulation& Sim() { return main.Sim(); }

  // GoogleTest builds a new fixture for each test, so every test starts with its own window and
  // simulation, and flags changed in one do not carry over to the next.
  MainWindow main;
};

TEST_F(SettingsDialogsTest, RobotAndObstaclesOpensOnTheSharedValuesAndStopsTheRun) {
  // The run is started first so that the stop flag checked below is tested against a simulation
  // that had been set going.
  Sim().mnuRunGame_Click();
  RobotObstacleWindow* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  EXPECT_TRUE(form3->isVisible());
  EXPECT_FALSE(form3->isModal());
  EXPECT_TRUE(Sim().StopTimerFlag);
  EXPECT_EQ(form3->windowTitle(), "ROBOT & OBSTACLE SETTINGS");
  EXPECT_EQ(form3->HScrNumOfObstacles()->value(), 18);
  EXPECT_EQ(form3->HScrNumOfObstacles()->maximum(), 18);
  EXPECT_EQ(form3->LblNumOfObstacles()->text(), "18");
  EXPECT_EQ(Sim().NumOfObstacles, 18);
  EXPECT_EQ(form3->LblMaxObsSpeed()->text(), "25");
  EXPECT_EQ(form3->HScroll1()->value(), 25);
  EXPECT_EQ(form3->LblMaxDistFromObstacles()->text(), "19");
  EXPECT_EQ(form3->HScrMaxDistFromObstacles()->minimum(), 1);
  EXPECT_EQ(form3->HScrMaxDistFromObstacles()->maximum(), 10000);
  EXPECT_FALSE(form3->ChkStopWhenHit()->isChecked());
  EXPECT_TRUE(form3->ChkMoveObstacles()->isChecked());
  EXPECT_TRUE(form3->ChkCandidateWaypoints()->isChecked());
  struct Caption {
    const char* Name;
    const char* Text;
  };
  for (const Caption& c : {Caption{"Label1", "OBSTACLE SPEED :"}, Caption{"Label3", "NO. OF OBSTACLES :"},
                           Caption{"Label2", "MAX DIST. FROM OBSTACLES :"}}) {
    SCOPED_TRACE(c.Name);
    auto* label = form3->findChild<QLabel*>(c.Name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.Text);
  }
  EXPECT_EQ(form3->ChkStopWhenHit()->text(), "Stop simulation when hit");
  EXPECT_EQ(form3->ChkMoveObstacles()->text(), "Allow Obstacles to move");
  EXPECT_EQ(form3->ChkCandidateWaypoints()->text(), "Candidate Waypoints");
  EXPECT_EQ(form3->CmdCancel()->text(), "&Cancel");
  EXPECT_FALSE(form3->CmdCancel()->toolTip().isEmpty());
  EXPECT_EQ(form3->CmdDefault()->text(), "&Default");
  // The ampersand marks the mnemonic and is part of the text, so the shortcut letter here is K,
  // not O.
  EXPECT_EQ(form3->CmdOK()->text(), "O&K");
}

TEST_F(SettingsDialogsTest, BarsApplyAtOnceDefaultResetsTheNumbersOkTheChecks) {
  RobotObstacleWindow* form3 = OpenForm3();
  ASSERT_NE(form3, nullptr);
  // One page step moves the bar by 5: the opening value 19 becomes 24.
  form3->HScrMaxDistFromObstacles()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(Sim().MaxDistFrmObstacles, 24);
  EXPECT_EQ(form3->LblMaxDistFromObstacles()->text(), "24");
  form3->HScrNumOfObstacles()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(Sim().NumOfObstacles, 17);
  form3->HScroll1()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_EQ(Sim().MaxSpeed, 150);

  Click(form3->ChkStopWhenHit());
  // By now the three numbers stand at 150, 17 and 24, so the 25, 6 and 12 expected below can only
  // come from the reset. The obstacle count goes to 6, not back to the 18 it opened with.
  QTest::mouseClick(form3->CmdDefault(), Qt::LeftButton);
  EXPECT_EQ(form3->LblMaxObsSpeed()->text(), "25");
  EXPECT_EQ(form3->LblNumOfObstacles()->text(), "6");
  EXPECT_EQ(form3->LblMaxDistFromObstacles()->text(), "12");
  EXPECT_EQ(form3->HScrNumOfObstacles()->value(), 6);
  EXPECT_EQ(Sim().NumOfObstacles, 6);
  EXPECT_EQ(Sim().MaxDistFrmObstacles, 12);
  EXPECT_TRUE(form3->ChkStopWhenHit()->isChecked());
  EXPECT_FALSE(Sim().StopWhenHitFlag) << "checks wait for O&K";
  EXPECT_TRUE(form3->isVisible());

  Click(form3->ChkCandidateWaypoints());
  // Taken before the click, because form3 must not be used once the window has been deleted.
  QPointer<QWidget> guard = form3;
  QTest::mouseClick(form3->CmdOK(), Qt::LeftButton);
  EXPECT_TRUE(GoneAfterEvents(guard));
  EXPECT_TRUE(Sim().StopWhenHitFlag);
  // This box opened checked, so the single click cleared it; the obstacle movement box was not
  // touched and its flag stays true.
  EXPECT_FALSE(Sim().CandidateWaypointsFlag);
  EXPECT_TRUE(Sim().MoveObstaclesFlag);
  EXPECT_EQ(Sim().NumOfObstacles, 6);
}

TEST_F(SettingsDialogsTest, CancelAndTheCloseBoxCloseWithoutTheChecks) {
  // The second round opens with the count already at 3 from the first, and with the box checked
  // again because the flag never changed.
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "&Cancel");
    RobotObstacleWindow* form3 = OpenForm3();
    ASSERT_NE(form3, nullptr);
    Click(form3->ChkMoveObstacles());
    form3->HScrNumOfObstacles()->setValue(3);
    QPointer<QWidget> guard = form3;
    if (closeBox)
      form3->close();
    else
      QTest::mouseClick(form3->CmdCancel(), Qt::LeftButton);
    EXPECT_TRUE(GoneAfterEvents(guard));
    EXPECT_TRUE(Sim().MoveObstaclesFlag);
    // The bar had already written its 3, so closing without O&K does not take the number back.
    EXPECT_EQ(Sim().NumOfObstacles, 3);
  }
  // The next opening starts again from the shared values.
  RobotObstacleWindow* again = OpenForm3();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->HScrNumOfObstacles()->value(), 3);
  EXPECT_TRUE(again->ChkMoveObstacles()->isChecked());
}

TEST_F(SettingsDialogsTest, EnginesOpenAsTheFlagsStandOkAppliesCancelDoesNot) {
  EngineActivationWindow* form4 = OpenForm4();
  ASSERT_NE(form4, nullptr);
  EXPECT_EQ(form4->windowTitle(), "Activate Fuzzy Engines");
  EXPECT_FALSE(Sim().StopTimerFlag) << "the engine window does not stop a run";
  for (QCheckBox* box : {form4->ChkSeek(), form4->ChkSeekSpeed(), form4->ChkAvoid(), form4->ChkAvoidSpeed()})
    EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
  EXPECT_EQ(form4->ChkSeek()->text(), "Seek Target");
  EXPECT_EQ(form4->ChkSeekSpeed()->text(), "Seeking Speed Adjustment");
  EXPECT_EQ(form4->ChkAvoid()->text(), "Avoid Obstacles");
  EXPECT_EQ(form4->ChkAvoidSpeed()->text(), "Avoidance Speed Adjustment");
  EXPECT_EQ(form4->Command1()->text(), "&Cancel");
  EXPECT_EQ(form4->CmdOK()->text(), "O&K");

  // One box from each pair is cleared, so the flags checked after the cancel would be false if it
  // had applied them.
  Click(form4->ChkSeek());
  Click(form4->ChkAvoidSpeed());
  QPointer<QWidget> guard = form4;
  QTest::mouseClick(form4->Command1(), Qt::LeftButton);
  EXPECT_TRUE(GoneAfterEvents(guard));
  EXPECT_TRUE(Sim().TargetFollowingFlag);
  EXPECT_TRUE(Sim().AvoidSpeedFlag);

  form4 = OpenForm4();
  ASSERT_NE(form4, nullptr);
  EXPECT_TRUE(form4->ChkSeek()->isChecked());
  Click(form4->ChkSeek());
  Click(form4->ChkAvoidSpeed());
  // The old guard is null since the first window was deleted, so it is pointed at the new one.
  guard = form4;
  QTest::mouseClick(form4->CmdOK(), Qt::LeftButton);
  EXPECT_TRUE(GoneAfterEvents(guard));
  EXPECT_FALSE(Sim().TargetFollowingFlag);
  // The two boxes left alone keep their flags, which shows that O&K carries over each box
  // separately.
  EXPECT_TRUE(Sim().ObstacleAvoidanceFlag);
  EXPECT_TRUE(Sim().SeekSpeedFlag);
  EXPECT_FALSE(Sim().AvoidSpeedFlag);
}

}  // namespace
}  // namespace fnav::qt
