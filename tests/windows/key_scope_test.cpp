// Which keys belong to the robot: those typed in the main window, not those typed in the
// editor or a settings window.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "windows/main_window.h"
#include "windows/secondary_windows.h"

namespace fnav::qt {
namespace {

// What the key-down handler can change.
struct KeyEffects {
  Single Speed;
  bool HitWait, Pause, FuzzySpeed, Avoidance, Following;
  // Compares all six members, so a single EXPECT_EQ notices a change in any of them.
  bool operator==(const KeyEffects&) const = default;
  // Found by the test library through the argument type; a failed comparison then prints readable
  // values.
  friend void PrintTo(const KeyEffects& e, std::ostream* os) {
    *os << "speed " << e.Speed << " hit wait " << e.HitWait << " pause " << e.Pause << " fuzzy speed "
        << e.FuzzySpeed << " avoidance " << e.Avoidance << " following " << e.Following;
  }
};

// The values fill the members by position. Five of them are bool, so a swapped pair would compile
// and only mislabel the failure message.
KeyEffects EffectsOf(Simulation& sim) {
  return {sim.Robot.GetSpeed(),      sim.HitWaitFlag,           sim.PauseFlag,
          sim.FuzzySpeedFlag,        sim.ObstacleAvoidanceFlag, sim.TargetFollowingFlag};
}

class KeyScopeTest : public ::testing::Test {
 protected:
  // Triggers the menu action and makes the resulting window active. A name other than the first
  // two selects the engine window, so a new entry in Windows needs its own branch here. Gives null
  // if no window came up.
  QWidget* Open(const char* action) {
    main.findChild<QAction*>(action)->trigger();
    const SecondaryWindows& w = main.Secondary();
    QWidget* window = std::string(action) == "mnuOptionsMembershipFunctions" ? w.FuzzySets()
                      : std::string(action) == "mnuOptionsRobotAndObstacles"  ? w.RobotAndObstacles()
                                                                              : w.EngineActivation();
    if (window != nullptr) {
      window->activateWindow();
      QApplication::setActiveWindow(window);
    }
    return window;
  }
  MainWindow main;
};

const char* const Windows[] = {"mnuOptionsMembershipFunctions", "mnuOptionsRobotAndObstacles",
                               "mnuOptionsIntelligentMechanisms"};
const Qt::Key HandlerKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_B,  Qt::Key_P,
                               Qt::Key_F2, Qt::Key_F7,   Qt::Key_F8, Qt::Key_F9};

TEST_F(KeyScopeTest, KeysTypedInAnotherWindowAreThatWindowsOnly) {
  for (const char* action : Windows) {
    SCOPED_TRACE(action);
    QWidget* window = Open(action);
    ASSERT_NE(window, nullptr);
    // If the main window were still active, the keys below would test the wrong scope.
    ASSERT_EQ(QApplication::activeWindow(), window);
    // From 4 a stray Up would give 5 and a stray B would give 0, so neither could pass unnoticed.
    main.Sim().Robot.SetSpeed(4);
    for (Qt::Key key : HandlerKeys) {
      SCOPED_TRACE(static_cast<int>(key));
      // Taken anew for each key, so a failure is pinned to the key that caused it.
      const KeyEffects before = EffectsOf(main.Sim());
      // Once straight to the focused widget, once through the window system.
      QWidget* focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window;
      QTest::keyClick(focused, key);
      EXPECT_EQ(EffectsOf(main.Sim()), before) << "to the focused widget";
      QTest::keyClick(window->windowHandle(), key);
      EXPECT_EQ(EffectsOf(main.Sim()), before) << "through the window system";
    }
    // Nor do they count as held for the polls.
    QTest::keyPress(window->windowHandle(), Qt::Key_Left);
    EXPECT_FALSE(main.Keys().IsKeyDown(vk::Left));
    QTest::keyRelease(window->windowHandle(), Qt::Key_Left);
    // Esc there is no key-down of the main window, but a running mode's poll still
    // sees it held and ends the program.
    QTest::keyPress(window->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(main.Sim().Ending());
    EXPECT_TRUE(main.Keys().IsKeyDown(vk::Escape));
    // Let go before the window closes, or Esc would still count as held in the round for the next
    // window.
    QTest::keyRelease(window->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(main.Keys().IsKeyDown(vk::Escape));
    window->close();
  }
}

TEST_F(KeyScopeTest, TheMainWindowsKeysStillAct) {
  QWidget* editor = Open("mnuOptionsMembershipFunctions");
  ASSERT_NE(editor, nullptr);
  // The editor stays open; only the active window changes, and that alone must give the keys back
  // to the robot.
  main.activateWindow();
  QApplication::setActiveWindow(&main);
  main.Sim().Robot.SetSpeed(4);
  QTest::keyClick(main.windowHandle(), Qt::Key_Up);
  EXPECT_EQ(main.Sim().Robot.GetSpeed(), 5);
  // F9 toggles, so the check is against the earlier value and not a fixed one.
  const bool following = main.Sim().TargetFollowingFlag;
  QTest::keyClick(main.windowHandle(), Qt::Key_F9);
  EXPECT_NE(main.Sim().TargetFollowingFlag, following);
}

TEST_F(KeyScopeTest, AKeyHeldInTheMainWindowIsLetGoInAnother) {
  QTest::keyPress(main.windowHandle(), Qt::Key_Left);
  ASSERT_TRUE(main.Keys().IsKeyDown(vk::Left));
  QWidget* editor = Open("mnuOptionsMembershipFunctions");
  ASSERT_NE(editor, nullptr);
  // The release reaches a different window from the press. If it were ignored there, the polls
  // would go on seeing Left as held.
  QTest::keyRelease(editor->windowHandle(), Qt::Key_Left);
  EXPECT_FALSE(main.Keys().IsKeyDown(vk::Left));
}

}  // namespace
}  // namespace fnav::qt
