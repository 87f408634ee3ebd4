/*
 * Checks the two settings windows against the simulation they edit: one for obstacle numbers and
 * flags, one for switching the fuzzy systems. Loading a window copies the shared state into its
 * controls. From there the two kinds of control differ: a bar writes its number to the simulation
 * at once, whereas a check box counts only when OK is pressed. Cancel and the close box therefore
 * drop the checks but do not take back a bar's change.
 */
#include "simulation/settings_windows.h"

#include <gtest/gtest.h>

#include "simulation/headless_rig.h"

namespace fnav {
namespace {

// Form_Load gives the simulation its start-up numbers and flags, which several tests rely on. Each
// window is built on that one simulation, so within a loop the changes of one case are still there
// in the next.
class Settings : public ::testing::Test {
 protected:
  Settings() { rig.Sim->Form_Load(); }
  Simulation& Sim() { return *rig.Sim; }
  HeadlessRig rig;
};

// --- Robot and obstacle settings --------------------------------------------------------

TEST_F(Settings, OpeningShowsTheSharedNumbersWithTheCountInsideItsBar) {
  struct Case {
    const char* Name;
    Integer Count;
    int Bar;
    const char* Label;
    Integer CountAfter;
  };
  const Case cases[] = {
      {"after start-up: all 78 in use", 78, 18, "18", 18},
      {"six in use", 6, 6, "6", 6},
      {"none in use", 0, 0, "0", 0},
      {"exactly the bar's maximum", 18, 18, "18", 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Opening is not read-only for the count. With 78 in use the bar stops at its maximum of 18,
    // and that 18 is written back to the simulation, even if the user then changes nothing.
    Sim().NumOfObstacles = c.Count;
    RobotObstacleSettings form3(Sim());
    form3.Form_Load();
    EXPECT_EQ(form3.HScrNumOfObstacles.Value, c.Bar);
    EXPECT_EQ(form3.HScrNumOfObstacles.Min, 0);
    EXPECT_EQ(form3.HScrNumOfObstacles.Max, 18);
    EXPECT_EQ(form3.LblNumOfObstacles.Caption, c.Label);
    EXPECT_EQ(Sim().NumOfObstacles, c.CountAfter);
    EXPECT_EQ(form3.CountCopy, c.CountAfter);

    EXPECT_EQ(form3.LblMaxObsSpeed.Caption, "25");
    EXPECT_EQ(form3.HScroll1.Value, 25);
    EXPECT_EQ(form3.HScroll1.Max, 150);
    EXPECT_EQ(form3.LblMaxDistFromObstacles.Caption, "19");
    EXPECT_EQ(form3.HScrMaxDistFromObstacles.Value, 19);
    EXPECT_EQ(form3.HScrMaxDistFromObstacles.Min, 1);
    EXPECT_EQ(form3.HScrMaxDistFromObstacles.Max, 10000);
    EXPECT_EQ(Sim().MaxDistFrmObstacles, 19);
    EXPECT_FALSE(form3.Unloaded);
  }
}

TEST_F(Settings, CheckBoxesOpenAsTheFlagsStand) {
  struct Case {
    bool StopWhenHit, MoveObstacles, CandidateWaypoints;
  };
  // Each of the first three rows has a single flag off, at a different place, so a box tied to the
  // wrong flag would be caught.
  const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.StopWhenHit << c.MoveObstacles << c.CandidateWaypoints);
    Sim().StopWhenHitFlag = c.StopWhenHit;
    Sim().MoveObstaclesFlag = c.MoveObstacles;
    Sim().CandidateWaypointsFlag = c.CandidateWaypoints;
    RobotObstacleSettings form3(Sim());
    form3.Form_Load();
    EXPECT_EQ(form3.ChkStopWhenHit.Value, c.StopWhenHit ? 1 : 0);
    EXPECT_EQ(form3.ChkMoveObstacles.Value, c.MoveObstacles ? 1 : 0);
    EXPECT_EQ(form3.ChkCandidateWaypoints.Value, c.CandidateWaypoints ? 1 : 0);
  }
}

TEST_F(Settings, MovingABarAppliesItsNumberAtOnce) {
  // Pointers to members let one loop follow a number through the four places that must agree: the
  // bar, its label, the shared field and the window's own copy.
  struct Case {
    const char* Name;
    ScrollBarState RobotObstacleSettings::*Bar;
    LabelState RobotObstacleSettings::*Label;
    Integer Simulation::*Shared;
    Integer RobotObstacleSettings::*Copy;
    int Value, Shown;
  };
  using F = RobotObstacleSettings;
  const Case cases[] = {
      {"speed", &F::HScroll1, &F::LblMaxObsSpeed, &Simulation::MaxSpeed, &F::SpeedCopy, 70, 70},
      {"speed to its minimum", &F::HScroll1, &F::LblMaxObsSpeed, &Simulation::MaxSpeed, &F::SpeedCopy, 0, 0},
      {"count", &F::HScrNumOfObstacles, &F::LblNumOfObstacles, &Simulation::NumOfObstacles, &F::CountCopy, 3, 3},
      {"count beyond the bar", &F::HScrNumOfObstacles, &F::LblNumOfObstacles, &Simulation::NumOfObstacles,
       &F::CountCopy, 40, 18},
      {"distance", &F::HScrMaxDistFromObstacles, &F::LblMaxDistFromObstacles, &Simulation::MaxDistFrmObstacles,
       &F::DistanceCopy, 40, 40},
      {"distance below the bar", &F::HScrMaxDistFromObstacles, &F::LblMaxDistFromObstacles,
       &Simulation::MaxDistFrmObstacles, &F::DistanceCopy, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    RobotObstacleSettings form3(Sim());
    form3.Form_Load();
    // SetValue limits the number to the bar's range and applies it, with no OK needed. A count of
    // 40 becomes 18, and a distance of 0 becomes 1 because that bar starts at 1.
    form3.SetValue(form3.*c.Bar, c.Value);
    EXPECT_EQ((form3.*c.Bar).Value, c.Shown);
    EXPECT_EQ((form3.*c.Label).Caption, std::to_string(c.Shown));
    EXPECT_EQ(Sim().*c.Shared, c.Shown);
    EXPECT_EQ(form3.*c.Copy, c.Shown);
  }
}

TEST_F(Settings, DefaultAppliesTheBuiltInNumbersAndKeepsTheChecks) {
  RobotObstacleSettings form3(Sim());
  form3.Form_Load();
  form3.SetValue(form3.HScroll1, 90);
  form3.SetValue(form3.HScrMaxDistFromObstacles, 300);
  form3.ChkStopWhenHit.Value = 1;
  form3.ChkMoveObstacles.Value = 0;
  // The built-in numbers are not those the window opened with: the distance goes to 12, not back
  // to 19. They pass into the simulation at once, as if the bars had been moved.
  form3.CmdDefault_Click();
  EXPECT_EQ(form3.LblMaxObsSpeed.Caption, "25");
  EXPECT_EQ(form3.LblNumOfObstacles.Caption, "6");
  EXPECT_EQ(form3.LblMaxDistFromObstacles.Caption, "12");
  EXPECT_EQ(form3.HScroll1.Value, 25);
  EXPECT_EQ(form3.HScrNumOfObstacles.Value, 6);
  EXPECT_EQ(form3.HScrMaxDistFromObstacles.Value, 12);
  EXPECT_EQ(Sim().MaxSpeed, 25);
  EXPECT_EQ(Sim().NumOfObstacles, 6);
  EXPECT_EQ(Sim().MaxDistFrmObstacles, 12);
  EXPECT_EQ(form3.ChkStopWhenHit.Value, 1);
  EXPECT_EQ(form3.ChkMoveObstacles.Value, 0);
  // The boxes keep the user's edits, but the shared flags still have their old values, since
  // Default is not OK.
  EXPECT_FALSE(Sim().StopWhenHitFlag);
  EXPECT_TRUE(Sim().MoveObstaclesFlag);
  EXPECT_FALSE(form3.Unloaded);
}

TEST_F(Settings, OkAppliesTheChecksAndClosesCancelAndTheCloseBoxDoNot) {
  struct Case {
    const char* Name;
    void (RobotObstacleSettings::*Press)();
    bool Applies;
  };
  const Case cases[] = {{"O&K", &RobotObstacleSettings::CmdOK_Click, true},
                        {"&Cancel", &RobotObstacleSettings::CmdCancel_Click, false},
                        {"close box", &RobotObstacleSettings::Form_Unload, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Reset for every case, because the OK case changes all three flags in the shared simulation.
    Sim().StopWhenHitFlag = false;
    Sim().MoveObstaclesFlag = true;
    Sim().CandidateWaypointsFlag = true;
    RobotObstacleSettings form3(Sim());
    form3.Form_Load();
    form3.SetValue(form3.HScrNumOfObstacles, 4);
    // Each box is set opposite to its flag, so a flag that flips shows that the checks were
    // applied. The first starts false and the others true, hence the negation in the checks below.
    form3.ChkStopWhenHit.Value = 1;
    form3.ChkMoveObstacles.Value = 0;
    form3.ChkCandidateWaypoints.Value = 0;
    (form3.*c.Press)();
    EXPECT_TRUE(form3.Unloaded);
    EXPECT_EQ(Sim().NumOfObstacles, 4) << "a bar's change is applied whatever closes the window";
    EXPECT_EQ(Sim().StopWhenHitFlag, c.Applies);
    EXPECT_EQ(Sim().MoveObstaclesFlag, !c.Applies);
    EXPECT_EQ(Sim().CandidateWaypointsFlag, !c.Applies);
  }
  EXPECT_FALSE(RobotObstacleSettings(Sim()).CmdCancel.ToolTip.empty());
}

TEST_F(Settings, OkNeverPutsMoreObstaclesInUseThanExist) {
  RobotObstacleSettings form3(Sim());
  form3.Form_Load();
  // Written past the bar, which would have stopped at 18. OK applies this copy again and limits it
  // to the number of obstacles that exist, so that code going through the obstacles in use stays
  // within the array.
  form3.CountCopy = 500;
  form3.CmdOK_Click();
  EXPECT_EQ(Sim().NumOfObstacles, static_cast<Integer>(Sim().Obstacle.size()));
}

// --- Fuzzy engine activation ------------------------------------------------------------

TEST_F(Settings, EngineBoxesOpenAsTheFlagsStand) {
  struct Case {
    const char* Name;
    int F7Presses;
    int Seek, SeekSpeed, Avoid, AvoidSpeed;
  };
  const Case cases[] = {
      {"after start-up", 0, 1, 1, 1, 1},
      {"fuzzy speed switched on and off again", 2, 1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The presses act on the shared simulation, so the start-up row must come first. Two presses
    // switch fuzzy speed on and off again, and switching it off also clears both speed flags,
    // which are set at start-up.
    for (int i = 0; i < c.F7Presses; ++i) Sim().Form_KeyDown(vk::F7, 0);
    EngineActivation form4(Sim());
    form4.Form_Load();
    EXPECT_EQ(form4.ChkSeek.Value, c.Seek);
    EXPECT_EQ(form4.ChkSeekSpeed.Value, c.SeekSpeed);
    EXPECT_EQ(form4.ChkAvoid.Value, c.Avoid);
    EXPECT_EQ(form4.ChkAvoidSpeed.Value, c.AvoidSpeed);
  }
}

TEST_F(Settings, EngineOkAppliesEachBoxToItsFlag) {
  struct Case {
    int Seek, SeekSpeed, Avoid, AvoidSpeed;
  };
  // Four rows clear one box each, which ties every box to its own flag. The last two rows clear
  // and then set all of them together.
  const Case cases[] = {{0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 0, 1}, {1, 1, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Seek << c.SeekSpeed << c.Avoid << c.AvoidSpeed);
    EngineActivation form4(Sim());
    form4.Form_Load();
    form4.ChkSeek.Value = c.Seek;
    form4.ChkSeekSpeed.Value = c.SeekSpeed;
    form4.ChkAvoid.Value = c.Avoid;
    form4.ChkAvoidSpeed.Value = c.AvoidSpeed;
    form4.CmdOK_Click();
    EXPECT_TRUE(form4.Unloaded);
    EXPECT_EQ(Sim().TargetFollowingFlag, c.Seek == 1);
    EXPECT_EQ(Sim().SeekSpeedFlag, c.SeekSpeed == 1);
    EXPECT_EQ(Sim().ObstacleAvoidanceFlag, c.Avoid == 1);
    EXPECT_EQ(Sim().AvoidSpeedFlag, c.AvoidSpeed == 1);
  }
}

// The two F7 presses leave the master switch and both speed flags off. OK then sets the speed
// flags from their boxes alone and leaves FuzzySpeedFlag false.
TEST_F(Settings, SpeedBoxesTurnTheSpeedSystemsBackOnWithoutTheMasterSwitch) {
  Sim().Form_KeyDown(vk::F7, 0);
  Sim().Form_KeyDown(vk::F7, 0);
  ASSERT_FALSE(Sim().SeekSpeedFlag);
  EngineActivation form4(Sim());
  form4.Form_Load();
  form4.ChkSeekSpeed.Value = 1;
  form4.ChkAvoidSpeed.Value = 1;
  form4.CmdOK_Click();
  EXPECT_TRUE(Sim().SeekSpeedFlag);
  EXPECT_TRUE(Sim().AvoidSpeedFlag);
  EXPECT_FALSE(Sim().FuzzySpeedFlag);
}

TEST_F(Settings, EngineCancelAndCloseBoxLeaveTheFlags) {
  // Both handlers have the same signature, so a braced list of member pointers can be looped over.
  // All four flags are on after start-up, and clearing every box makes any flag that was wrongly
  // applied show up.
  for (auto close : {&EngineActivation::Command1_Click, &EngineActivation::Form_Unload}) {
    EngineActivation form4(Sim());
    form4.Form_Load();
    form4.ChkSeek.Value = 0;
    form4.ChkAvoid.Value = 0;
    form4.ChkSeekSpeed.Value = 0;
    form4.ChkAvoidSpeed.Value = 0;
    (form4.*close)();
    EXPECT_TRUE(form4.Unloaded);
    EXPECT_TRUE(Sim().TargetFollowingFlag);
    EXPECT_TRUE(Sim().ObstacleAvoidanceFlag);
    EXPECT_TRUE(Sim().SeekSpeedFlag);
    EXPECT_TRUE(Sim().AvoidSpeedFlag);
  }
}

}  // namespace
}  // namespace fnav
