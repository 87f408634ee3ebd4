/*
 * Runs single control steps in a small fixed world and checks which engines work, how the robot
 * turns and changes speed, what is drawn and how a step ends. Scene loads a headless simulation
 * and brings it to a known state; a test then changes positions and flags, calls Step and reads
 * the outcome from LastStep, the labels, the robot and the recorded drawing. Hooks on the rig's
 * loop act in the middle of a step, while it waits after a hit or yields. Table cases build a new
 * Scene each time, so no case inherits flags or headings from the one before.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/color.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

// A still world with the robot at (100, 90) heading east, one obstacle in use and the
// target far to the east. The robot does not move before it measures (paused), so the
// distances are the ones the scene sets up.
struct Scene {
  // Declared first because the two references below are initialised from it.
  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
  RecordingCanvas& world = *rig.WorldRecorder();

  Scene() {
    // Loading comes first, so that the settings after it are the ones in force when a test starts.
    sim.Form_Load();
    sim.MoveObstaclesFlag = false;
    sim.CandidateWaypointsFlag = false;
    sim.PauseFlag = true;
    sim.NumOfObstacles = 1;
    sim.RobotAngle = 0;
    // The robot keeps a heading of its own beside RobotAngle, so a scene has to set both to the
    // same value. The last argument is the speed, 4 units a move.
    sim.Robot.Init(&sim.PicWorld(), 100, 90, 0, 4);
    // About 128 units from the robot, well outside the avoidance range of 19, so a test that
    // leaves the obstacle here sees the target engine alone.
    PlaceObstacle(200, 170);
    PlaceTarget(180, 60);
    // Must come last: the records then hold only what the test's own steps draw.
    world.ClearRecords();
  }
  void PlaceObstacle(Single x, Single y, int index = 0) {
    sim.Obstacle[index].Init(&sim.PicWorld(), x, y, 3.75f, false, true);
  }
  void PlaceTarget(Single x, Single y) { sim.Target.Init(&sim.PicWorld(), x, y, 3.75f); }
  void Step() { sim.SeekTargetAndAvoidObstaclesLoop_Refined(); }
  // Compares just the start of the caption, since the text goes on with an angle that differs from
  // scene to scene.
  bool Following() const { return sim.Controls.LblTargetFollowingFlag.Caption.rfind("FOLLOW TARGET: ", 0) == 0; }
  bool Avoiding() const { return sim.Controls.LblObstacleAvoidanceFlag.Caption == "AVOID OBSTACLE"; }
};

TEST(ControlStep, WhichEnginesRun) {
  struct Case {
    const char* name;
    Single ox, oy, tx, ty;
    bool following, avoiding;
  };
  // Offsets are from the robot at (100, 90). Target following stops at 9.25 or nearer (100 -
  // 90.75) and also when an obstacle lies straight ahead, even 30 away. Avoidance needs a distance
  // below 19, so x = 81 gives none and 81.5 does, and the obstacle must be strictly nearer than
  // the target: 15 against 10, or 15 against 15, is not avoided.
  const Case cases[] = {
      {"obstacle exactly 9.25 away", 90.75f, 90, 180, 60, false, true},
      {"obstacle just beyond 9.25", 90.74f, 90, 180, 60, true, true},
      {"obstacle straight east", 130, 90, 180, 60, false, false},
      {"obstacle east and a little north", 130, 80, 180, 60, true, false},
      {"obstacle exactly at the avoidance range", 81, 90, 180, 60, true, false},
      {"obstacle just inside the range", 81.5f, 90, 180, 60, true, true},
      {"obstacle farther than the target", 100, 75, 90, 90, true, false},
      {"obstacle as far as the target", 100, 75, 85, 90, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.PlaceObstacle(c.ox, c.oy);
    s.PlaceTarget(c.tx, c.ty);
    s.Step();
    EXPECT_TRUE(s.sim.LastStep.Steered);
    EXPECT_EQ(s.Following(), c.following);
    EXPECT_EQ(s.Avoiding(), c.avoiding);
    // An idle engine must leave a grey label and a zero output, or a later reader of LastStep
    // would take an old turn for a current one.
    if (!c.following) {
      EXPECT_EQ(s.sim.Controls.LblTargetFollowingFlag.BackColor, LightGrey);
      EXPECT_EQ(s.sim.Controls.LblTargetFollowingFlag.ForeColor, White);
      EXPECT_EQ(s.sim.LastStep.FuzzyOut_TargetFollowing, 0);
    }
    if (!c.avoiding) {
      EXPECT_EQ(s.sim.Controls.LblObstacleAvoidanceFlag.BackColor, LightGrey);
      EXPECT_EQ(s.sim.Controls.LblObstacleAvoidanceFlag.Caption, "");
      EXPECT_EQ(s.sim.LastStep.FuzzyOut_ObstacleAvoidance, 0);
    }
  }
}

TEST(ControlStep, TurnsTowardsTheTargetOnItsSide) {
  struct Case {
    const char* name;
    Single ty;
    const char* caption;
    Color back;
    bool angleGrows;
  };
  // Headings grow clockwise on the screen (y down): a target below the heading line is
  // on the right, and turning to it adds to RobotAngle.
  const Case cases[] = {
      {"target above", 60, "FOLLOW TARGET @LEFT SIDE: angle = ", RGB(255, 0, 0), false},
      {"target below", 120, "FOLLOW TARGET @RIGHT SIDE: angle = ", RGB(0, 0, 255), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.PlaceTarget(180, c.ty);
    s.Step();
    // The angle itself carries no sign: y = 60 and y = 120 both give atan(30 / 80), about 20.56
    // degrees. The side named in the caption decides whether the turn is added or subtracted.
    const auto& position = s.sim.Controls.LblTargetPosition;
    const std::string theta = Format000(s.sim.LastStep.TgtTheta);
    EXPECT_EQ(position.Caption, c.caption + theta);
    EXPECT_EQ(position.BackColor, c.back);
    EXPECT_EQ(position.ForeColor, White);
    EXPECT_EQ(s.sim.Controls.LblTargetFollowingFlag.Caption, "FOLLOW TARGET: angle difference = " + theta);
    EXPECT_NEAR(s.sim.LastStep.TgtTheta, std::atan2(30.0, 80.0) * 180 / 3.1415926535, 0.01);
    EXPECT_EQ(s.sim.RobotAngle > 0, c.angleGrows);
    // RobotAngle started at 0, so after one step it equals the target engine's signed output.
    EXPECT_EQ(s.sim.RobotAngle, s.sim.LastStep.FuzzyOut_TargetFollowing);
    EXPECT_NE(s.sim.RobotAngle, 0);
    EXPECT_EQ(s.sim.Robot.GetAngle(), s.sim.RobotAngle);
  }
}

TEST(ControlStep, TurnsAwayFromTheObstacleOnItsSide) {
  struct Case {
    const char* name;
    Single oy;
    const char* caption;
    Color back;
    bool angleGrows;
  };
  const Case cases[] = {
      {"obstacle above", 80, "AVOID OBSTACLE @LEFT SIDE, angle= ", RGB(255, 0, 0), true},
      {"obstacle below", 100, "AVOID OBSTACLE @RIGHT SIDE, angle= ", RGB(0, 0, 255), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // With target following off, any change of heading comes from avoidance. The obstacle is
    // sqrt(8 * 8 + 10 * 10) = 12.8 away in both rows, inside the range of 19.
    s.sim.TargetFollowingFlag = false;
    s.PlaceObstacle(108, c.oy);
    s.Step();
    const auto& position = s.sim.Controls.LblObstaclePosition;
    EXPECT_EQ(position.Caption, c.caption + Format000(s.sim.LastStep.Theta));
    EXPECT_EQ(position.BackColor, c.back);
    EXPECT_NE(s.sim.RobotAngle, 0);
    EXPECT_EQ(s.sim.RobotAngle > 0, c.angleGrows);
  }
}

TEST(ControlStep, AvoidanceReplacesTheTargetTurnAndItsSpeedWins) {
  Scene s;
  s.PlaceObstacle(108, 80);  // 12.8 away, north-east: both engines run
  // A start other than 0 shows that the turn is added to the present heading and does not replace
  // it.
  s.sim.RobotAngle = 10;
  s.sim.Robot.SetAngle(10);
  s.Step();
  const StepQuantities& q = s.sim.LastStep;
  ASSERT_TRUE(s.Following());
  ASSERT_TRUE(s.Avoiding());
  EXPECT_NE(q.FuzzyOut_TargetFollowing, 0);
  ASSERT_NE(q.FuzzyOut_ObstacleAvoidance, 0);
  // The target's output is not zero, yet it is missing from the sum: here avoidance takes the
  // place of the target turn, whereas a calibration pass adds the two. The sum is formed in double
  // and rounded once, so the comparison can be exact.
  EXPECT_EQ(s.sim.RobotAngle, ToSingle(10.0 + q.FuzzyOut_ObstacleAvoidance));

  // The speeds are worked out again from the inputs the step recorded: engine 2 takes the target's
  // angle and distance, engine 3 the obstacle's.
  const std::array<Single, 2> seek{q.TgtTheta, q.TgtDistance}, avoid{q.Theta, q.Distance};
  const Single seekSpeed = s.sim.FuzzySystems[2].Fuzzy_System(seek);
  const Single avoidSpeed = s.sim.FuzzySystems[3].Fuzzy_System(avoid);
  // If both engines gave the same speed, the checks below could not tell which one won.
  ASSERT_NE(seekSpeed, avoidSpeed);
  EXPECT_EQ(s.sim.Robot.GetSpeed(), avoidSpeed);
  EXPECT_EQ(q.FSpeed, avoidSpeed);
  EXPECT_EQ(s.sim.Controls.LblFuzzySpeedFlag.Caption, "FUZZY SPEED");
}

TEST(ControlStep, SpeedEngines) {
  struct Case {
    const char* name;
    bool seek, avoid;
    int system;  // whose output the robot ends with; -1 keeps the speed
  };
  // When both run, the avoidance speed is the one that stays. With neither, the robot keeps the 4
  // that Scene gave it.
  const Case cases[] = {
      {"both", true, true, 3},
      {"seek only", true, false, 2},
      {"avoid only", false, true, 3},
      {"none", false, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.PlaceObstacle(108, 80);
    s.sim.SeekSpeedFlag = c.seek;
    s.sim.AvoidSpeedFlag = c.avoid;
    s.Step();
    const StepQuantities& q = s.sim.LastStep;
    if (c.system < 0) {
      EXPECT_EQ(s.sim.Robot.GetSpeed(), 4);
      EXPECT_EQ(s.sim.Controls.LblFuzzySpeedFlag.Caption, "");
      EXPECT_EQ(s.sim.Controls.LblFuzzySpeedFlag.BackColor, LightGrey);
    } else {
      const std::array<Single, 2> in = c.system == 2 ? std::array<Single, 2>{q.TgtTheta, q.TgtDistance}
                                                     : std::array<Single, 2>{q.Theta, q.Distance};
      EXPECT_EQ(s.sim.Robot.GetSpeed(), s.sim.FuzzySystems[c.system].Fuzzy_System(in));
    }
  }
}

TEST(ControlStep, HighlightsTheWorkingEnginesUntilItsYield) {
  Scene s;
  s.PlaceObstacle(108, 80);
  std::array<LabelState, 3> atYield{};
  // Copies the labels by value during the yield. The step resets them before it returns, so
  // reading them afterwards would show only the plain state.
  s.rig.Loop.OnYield = [&] { atYield = s.sim.Controls.LblFuzzyMechanisms; };
  s.Step();
  EXPECT_EQ(s.rig.Loop.Yields, 1);
  const Color expected[] = {RGB(0, 0, 255), RGB(255, 0, 0), White};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(atYield[k].BorderStyle, 1);
    EXPECT_EQ(atYield[k].BackColor, expected[k]);
    EXPECT_EQ(s.sim.Controls.LblFuzzyMechanisms[k].BorderStyle, 0);
    EXPECT_EQ(s.sim.Controls.LblFuzzyMechanisms[k].BackColor, ButtonFace);
  }
}

TEST(ControlStep, DrawsTheLinesAndTheKeyHelp) {
  Scene s;
  s.PlaceObstacle(108, 80);
  s.Step();
  const auto lines = s.world.Of(Op::Line);
  bool targetLine = false, obstacleLine = false;
  for (const auto& l : lines) {
    // Scene is paused, so the robot has not moved before the lines are drawn and they start
    // exactly at (100, 90).
    if (l.X1 == 100 && l.Y1 == 90 && l.X2 == 180 && l.Y2 == 60) {
      targetLine = true;
      EXPECT_EQ(l.LineColor, RGB(255, 0, 0));
      EXPECT_EQ(l.Style, DrawStyle::Dot);
    }
    if (l.X1 == 100 && l.Y1 == 90 && l.X2 == 108 && l.Y2 == 80) {
      obstacleLine = true;
      EXPECT_EQ(l.LineColor, RGB(0, 255, 0));
      EXPECT_EQ(l.Style, DrawStyle::Solid);
    }
  }
  EXPECT_TRUE(targetLine);
  EXPECT_TRUE(obstacleLine);
  // The dotted style used for the target line must not leak into whatever is drawn next.
  EXPECT_EQ(s.sim.PicWorld().DrawStyle(), DrawStyle::Solid);

  bool help = false;
  for (const auto& t : s.world.Of(Op::Text)) {
    if (t.Text != "F2: Pause,   F6: DataMonitor,   F7: FuzzySpeed ,   F8: Obstacle Avoidance,   F9: Seek Target")
      continue;
    help = true;
    EXPECT_EQ(t.X1, 10);
    EXPECT_EQ(t.Y1, 10);
    EXPECT_EQ(t.LineColor, Black);
    EXPECT_EQ(t.Font.Size, 12);
  }
  EXPECT_TRUE(help);
}

TEST(ControlStep, UpdatesTheDataMonitorOnlyWhenItIsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    Scene s;
    s.PlaceObstacle(108, 80);
    s.sim.DataMonitorFlag = on;
    // A marker the monitor would never write, so with the monitor off the test proves that the
    // label was not touched at all.
    s.sim.Controls.LblObstacleDistance.Caption = "untouched";
    s.Step();
    EXPECT_EQ(s.sim.Controls.LblObstacleDistance.Caption,
              on ? Format00(s.sim.LastStep.Distance) : std::string("untouched"));
  }
}

TEST(ControlStep, ArrivesStrictlyInsideTheArrivalDistance) {
  // With the target at x = 0.5, a robot at 7.78 is exactly the Single nearest 7.28 away;
  // the Single below 7.78 is the next Single closer.
  struct Case {
    const char* name;
    Single rx;
    bool stops;
  };
  const Case cases[] = {
      {"exactly 7.28", 7.78f, false},
      {"just below", std::nextafter(7.78f, 0.0f), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.sim.Robot.Init(&s.sim.PicWorld(), c.rx, 90, 0, 4);
    s.PlaceTarget(0.5f, 90);
    s.Step();
    if (c.stops) {
      EXPECT_LT(s.sim.LastStep.TgtDistance, ToSingle(7.28));
    } else {
      // Checks the setup first: a robot that keeps going proves that the bound is exclusive only
      // if the distance is exactly the Single nearest 7.28.
      ASSERT_EQ(s.sim.LastStep.TgtDistance, ToSingle(7.28));
    }
    EXPECT_EQ(s.sim.StopTimerFlag, c.stops);
  }
}

TEST(ControlStep, HitDetection) {
  struct Case {
    const char* name;
    Single ox;
    bool stopWhenHit, hit;
  };
  // The hit distance is inclusive: 100 - 96 = 4 counts as a hit, 100 - 95.99 = 4.01 does not.
  const Case cases[] = {
      {"exactly 4 away", 96, true, true},
      {"a little farther", 95.99f, true, false},
      {"hit detection off", 96, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.PlaceObstacle(c.ox, 90);
    s.sim.StopWhenHitFlag = c.stopWhenHit;
    bool waitingWhenAsked = false;
    // Stands in for the user. The step stays in its wait until HitWaitFlag is cleared, which the P
    // key does; the flag is read first to show that it was set by then.
    s.rig.Loop.OnWait = [&] {
      waitingWhenAsked = s.sim.HitWaitFlag;
      s.sim.Form_KeyDown(vk::P, 0);
    };
    s.Step();
    EXPECT_EQ(s.rig.Alerts.Beeps, c.hit ? 1 : 0);
    EXPECT_EQ(s.rig.Loop.Waits, c.hit ? 1 : 0);
    EXPECT_EQ(s.sim.StopTimerFlag, c.hit);
    EXPECT_EQ(s.sim.Controls.LblRobotStatus.Visible, c.hit);
    EXPECT_FALSE(s.sim.HitWaitFlag);
    if (c.hit) {
      EXPECT_TRUE(waitingWhenAsked);
      EXPECT_EQ(s.sim.Controls.LblRobotStatus.BackColor, s.sim.PicWorld().BackColor());
      EXPECT_EQ(s.sim.Controls.LblRobotStatus.Caption, "Robot Hit!");
      // The step goes on after the wait.
      EXPECT_EQ(s.sim.Controls.LblObstacleDistance.Caption, "4.00");
    }
  }
}

TEST(ControlStep, TickArrivingDuringTheHitWaitIsDropped) {
  Scene s;
  s.PlaceObstacle(96, 90);
  s.sim.StopWhenHitFlag = true;
  s.sim.mnuRunGame_Click();
  std::size_t clears = 0;
  bool statusShownAfterNestedTick = false;
  // Plays a timer tick that arrives while the first step is still waiting. A nested step would
  // clear the canvas a second time, so an unchanged count of clears shows that the tick was
  // dropped.
  s.rig.Loop.OnWait = [&] {
    clears = s.world.Of(Op::Clear).size();
    s.sim.Timer1_Timer();  // the timer is still enabled while the step waits
    statusShownAfterNestedTick = s.sim.Controls.LblRobotStatus.Visible;
    EXPECT_EQ(s.world.Of(Op::Clear).size(), clears);
    s.sim.Form_KeyDown(vk::P, 0);
  };
  EXPECT_TRUE(s.rig.Tick());
  EXPECT_EQ(s.rig.Loop.Waits, 1);
  EXPECT_TRUE(statusShownAfterNestedTick);
  EXPECT_EQ(clears, 1u);
  EXPECT_EQ(s.sim.Controls.LblMode.Caption, "Run Mode");
  EXPECT_FALSE(s.sim.Controls.Timer1.Enabled);  // the hit stops the run after the tick
  // A later tick runs again once the first one is over.
  s.sim.mnuRunGame_Click();
  // Replaces the earlier hook, which would nest another tick and overwrite the counters; this one
  // just releases the wait if the robot is hit again.
  s.rig.Loop.OnWait = [&] { s.sim.Form_KeyDown(vk::P, 0); };
  EXPECT_TRUE(s.rig.Tick());
  // One clear for each tick that really ran: the first and this one, none for the nested tick.
  EXPECT_EQ(s.world.Of(Op::Clear).size(), 2u);
}

TEST(ControlStep, EndingDuringTheHitWaitOrTheYieldReturnsAtOnce) {
  {
    Scene s;
    s.PlaceObstacle(96, 90);
    s.sim.StopWhenHitFlag = true;
    s.sim.Controls.LblObstacleDistance.Caption = "untouched";
    // Exit arrives while the step is waiting. The step must then return without its second move,
    // the monitor update or the yield, which the unchanged x, the marked caption and the yield
    // count show.
    s.rig.Loop.OnWait = [&] { s.sim.mnuFileExit_Click(); };
    s.Step();
    EXPECT_EQ(s.rig.Loop.Waits, 1);
    EXPECT_EQ(s.sim.Robot.GetX(), 100);  // no second move
    EXPECT_EQ(s.sim.Controls.LblObstacleDistance.Caption, "untouched");
    EXPECT_EQ(s.rig.Loop.Yields, 0);
  }
  {
    // Esc pressed during the wait ends the program.
    Scene s;
    s.PlaceObstacle(96, 90);
    s.sim.StopWhenHitFlag = true;
    s.rig.Loop.OnWait = [&] { s.sim.Form_KeyDown(vk::Escape, 0); };
    s.Step();
    EXPECT_TRUE(s.rig.Loop.Ending());
    EXPECT_TRUE(s.sim.HitWaitFlag);  // ended, not released
    EXPECT_EQ(s.rig.Loop.Waits, 1);
    EXPECT_EQ(s.sim.Robot.GetX(), 100);
  }
  {
    Scene s;
    s.PlaceObstacle(108, 80);
    // Ending in the yield comes later in the step: the engine labels are highlighted by then, and
    // the early return skips their reset.
    s.rig.Loop.OnYield = [&] { s.sim.mnuFileExit_Click(); };
    s.Step();
    EXPECT_EQ(s.sim.Controls.LblFuzzyMechanisms[1].BorderStyle, 1);  // not reset after the yield
  }
}

TEST(ControlStep, AStoppingRunIsDrawnButNotSteered) {
  Scene s;
  s.PlaceObstacle(108, 80);
  s.sim.PauseFlag = false;
  s.sim.StopTimerFlag = true;
  s.sim.RobotAngle = 7;
  s.sim.Controls.LblObstacleDistance.Caption = "untouched";
  // A copy moved once gives the expected position, so the test does not repeat the movement
  // formula and still catches a second move.
  RobotClass once = s.sim.Robot;
  once.MoveObject();
  s.Step();
  EXPECT_FALSE(s.sim.LastStep.Steered);
  EXPECT_EQ(s.sim.LastStep.Distance, 0);
  EXPECT_NEAR(s.sim.LastStep.TgtDistance, std::hypot(80.0 - 4, 30.0), 1e-3);  // measured after the one move
  EXPECT_EQ(s.sim.Robot.GetX(), once.GetX());
  EXPECT_EQ(s.sim.Robot.GetY(), once.GetY());
  EXPECT_EQ(s.sim.RobotAngle, 7);
  // RobotAngle was 7, but a step that does not steer never hands it to the robot.
  EXPECT_EQ(s.sim.Robot.GetAngle(), 0);
  EXPECT_EQ(s.sim.Controls.LblObstacleDistance.Caption, "untouched");
  EXPECT_EQ(s.sim.Controls.LblTargetFollowingFlag.Caption, "TargetFollowingFlag");
  EXPECT_EQ(s.rig.Loop.Yields, 1);
  EXPECT_EQ(s.world.Of(Op::Clear).size(), 1u);
}

TEST(ControlStep, PauseSkipsOnlyTheFirstMove) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    Scene s;
    s.sim.TargetFollowingFlag = false;
    s.sim.ObstacleAvoidanceFlag = false;
    s.sim.PauseFlag = paused;
    s.Step();
    // A step moves the robot twice by 4 units. Pausing drops the first move only, so x goes from
    // 100 to 104 instead of 108. Both engines are off, which keeps the heading at 0 and the speed
    // at 4.
    EXPECT_FLOAT_EQ(s.sim.Robot.GetX(), paused ? 104 : 108);
  }
}

TEST(FindNearestObstacle, PicksTheFirstOfTheNearest) {
  struct Case {
    const char* name;
    int inUse;
    std::array<std::array<Single, 2>, 3> centres;
    Integer expected;
  };
  // All distances are from (10, 10). The tie row has three obstacles at exactly 10, and the first
  // one wins. Obstacles farther away than the world's width never count as nearer, so 0 comes back
  // even though (300, 300) is the closest of its row.
  const Case cases[] = {
      {"second is nearer", 3, {{{50, 50}, {12, 10}, {30, 30}}}, 1},
      {"a tie keeps the lower index", 3, {{{20, 10}, {10, 20}, {0, 10}}}, 0},
      {"the last is nearest", 3, {{{50, 50}, {40, 40}, {11, 11}}}, 2},
      {"all beyond the world's width", 3, {{{500, 500}, {400, 400}, {300, 300}}}, 0},
      {"none in use", 0, {{{50, 50}, {11, 10}, {30, 30}}}, 0},
      {"only the first in use", 1, {{{50, 50}, {11, 10}, {10, 10}}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    // All three are placed whatever the count, so the rows with fewer in use have a nearer
    // obstacle that the search has to ignore: (11, 10) is 1 away, (10, 10) is at the very point.
    for (int i = 0; i < 3; ++i) s.PlaceObstacle(c.centres[i][0], c.centres[i][1], i);
    s.sim.NumOfObstacles = static_cast<Integer>(c.inUse);
    // A value no row expects, which shows that the index is written even when no obstacle is
    // found.
    Integer index = 99;
    s.sim.FindNearestObstacle(10, 10, index);
    EXPECT_EQ(index, c.expected);
  }
}

TEST(ControlStep, WithNoObstacleInUseTheHiddenOneIsNeitherAvoidedNorHit) {
  // Obstacle(0) stays where it was when the count drops to 0: neither drawn nor moved,
  // it must not steer. Each row also runs with the obstacle in use, to show the spot matters.
  struct Case {
    const char* name;
    Single ox, oy;
    bool hitInUse, avoidingInUse, followingInUse;
  };
  // Each spot triggers something else when the obstacle counts: 4 away is a hit and also too close
  // to follow the target, 12.8 away is avoided, and 30 away straight ahead blocks following
  // without being avoided.
  const Case cases[] = {
      {"touching the robot", 96, 90, true, true, false},
      {"within the avoidance range", 108, 80, false, true, true},
      {"straight east, blocking target following", 130, 90, false, false, false},
  };
  for (const Case& c : cases) {
    for (int inUse : {1, 0}) {
      SCOPED_TRACE(::testing::Message() << c.name << ", obstacles in use " << inUse);
      Scene s;
      s.PlaceObstacle(c.ox, c.oy);
      s.sim.NumOfObstacles = static_cast<Integer>(inUse);
      s.sim.StopWhenHitFlag = true;
      s.rig.Loop.OnWait = [&] { s.sim.Form_KeyDown(vk::P, 0); };
      s.Step();
      const bool any = inUse > 0;
      EXPECT_EQ(s.rig.Alerts.Beeps, any && c.hitInUse ? 1 : 0);
      EXPECT_EQ(s.sim.Controls.LblRobotStatus.Visible, any && c.hitInUse);
      EXPECT_EQ(s.Avoiding(), any && c.avoidingInUse);
      // With no obstacle in use nothing can hold target following back, so it is expected in every
      // row.
      EXPECT_EQ(s.Following(), !any || c.followingInUse);
      if (any) continue;
      EXPECT_EQ(s.sim.LastStep.FuzzyOut_ObstacleAvoidance, 0);
      EXPECT_EQ(s.sim.LastStep.Theta, 0);
      EXPECT_EQ(s.sim.LastStep.Distance, s.sim.PicWorld().ScaleWidth());  // nothing nearer
      EXPECT_FALSE(s.sim.StopTimerFlag);
      for (const auto& l : s.world.Of(Op::Line)) EXPECT_NE(l.LineColor, RGB(0, 255, 0)) << "obstacle line";
      // The monitor says there is nothing, rather than measuring the hidden obstacle.
      EXPECT_EQ(s.sim.Controls.LblObstacleAngle.Caption, "none");
      EXPECT_EQ(s.sim.Controls.LblObstacleDistance.Caption, "none");
      for (int group : {0, 1}) {
        for (int i = 0; i < 3; ++i) {
          const auto& records = static_cast<RecordingCanvas&>(s.rig.Bar(group, i)).Records;
          ASSERT_FALSE(records.empty());
          // A clear as the last record means that nothing was drawn on the bar after it was
          // emptied.
          EXPECT_EQ(records.back().Kind, Op::Clear) << "group " << group << " bar " << i;
        }
      }
      EXPECT_NE(s.sim.Controls.LblTargetDistance.Caption, "none");
    }
  }
}

TEST(ControlStep, WithNoObstacleInUseWhereTheHiddenOneWaitsDoesNotMatter) {
  // The robot steers as in an empty world: a run past Obstacle(0) on its way to the
  // target and a run with it out of the world take the same path.
  auto path = [](Single ox, Single oy) {
    Scene s;
    s.sim.PauseFlag = false;
    s.sim.NumOfObstacles = 0;
    s.sim.StopWhenHitFlag = true;
    s.PlaceObstacle(ox, oy);
    s.PlaceTarget(180, 60);
    s.sim.mnuRunGame_Click();
    std::vector<std::array<Single, 2>> points;
    // The limit of 200 ticks ends a run that never arrives; the distance check below then fails
    // instead of the test hanging.
    for (int tick = 0; tick < 200 && s.rig.Tick(); ++tick) points.push_back({s.sim.Robot.GetX(), s.sim.Robot.GetY()});
    EXPECT_EQ(s.rig.Alerts.Beeps, 0);
    EXPECT_LT(s.sim.LastStep.TgtDistance, ToSingle(7.28));
    return points;
  };
  // The straight line from (100, 90) to (180, 60) passes x = 125 at y = 80.6, about 1.4 from the
  // first spot, so an obstacle that still counted would change the path or cause a hit.
  EXPECT_EQ(path(125, 82), path(-500, -500));
}

TEST(ControlStep, ACountBeyondTheObstaclesCreatedIsNotReadPast) {
  Scene s;
  s.sim.NumOfObstacles = 500;
  // Moving obstacles and waypoints are switched on and the pause is off, so that more of the step
  // than the nearest-obstacle search runs with the oversized count.
  s.sim.MoveObstaclesFlag = true;
  s.sim.CandidateWaypointsFlag = true;
  s.sim.PauseFlag = false;
  s.Step();
  EXPECT_LT(s.sim.NearestObstacleIndex, static_cast<Integer>(s.sim.Obstacle.size()));
  EXPECT_TRUE(s.sim.LastStep.Steered);
}

}  // namespace
}  // namespace fnav
