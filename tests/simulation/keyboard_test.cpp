/*
 * Checks the two ways the simulation takes keys: three polls that read which keys are held, for
 * the run, test and calibrate modes, and Form_KeyDown, which handles a single key event. A poll
 * goes through the held keys in its own fixed order, changes the heading, speed set-point or
 * flags, passes them on to the robot and refreshes the labels at the end. The polls share most of
 * their behaviour, so many tests loop over all three and state where one differs. The rig supplies
 * a fake clock, keyboard and event loop, which lets the tests measure waits without real time
 * passing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/color.h"
#include "simulation/headless_rig.h"

namespace fnav {
namespace {

using Op = RecordingCanvas::Op;

enum class Poll { Run, Test, Calibrate };
const Poll AllPolls[] = {Poll::Run, Poll::Test, Poll::Calibrate};
const char* Name(Poll p) { return p == Poll::Run ? "run poll" : p == Poll::Test ? "test poll" : "calibrate poll"; }

// A loaded simulation with one-poll key presses. The tests build a new one for each case, so
// headings, flags and clock times do not carry over.
struct Keys {
  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
  Keys() {
    sim.Form_Load();
    // Forgets what loading drew, so the tests on drawn text see the poll's own output alone.
    rig.WorldRecorder()->ClearRecords();
  }
  // Presses all the keys, polls once and releases them, so a held key acts a single time. The
  // order of the list has no influence: the poll decides which key is handled first.
  void Run(Poll p, std::initializer_list<int> held) {
    for (int k : held) rig.Keys.Press(k);
    switch (p) {
      case Poll::Run: sim.PollForKeyEvents(); break;
      case Poll::Test: sim.PollForKeyEvents_TestMode(); break;
      case Poll::Calibrate: sim.PollForKeyEvents_CalibrateMode(); break;
    }
    rig.Keys.ReleaseAll();
  }
};

TEST(KeyPolls, ArrowsWrapTheHeadingToWholeDegrees) {
  struct Case {
    const char* name;
    Single start;
    int key;
    Single expected;
  };
  // The new heading is rounded to a whole degree, with halves going to the even one, and then
  // reduced by 360 keeping its sign: -359 - 2 = -361 gives -1. For 1e10 the step needs more
  // precision than a Single has: 9999999998 leaves 278, whereas a Single would lose the 2 and
  // leave 280.
  const Case cases[] = {
      {"1 - 2 stays negative", 1, vk::Left, -1},
      {"359 + 2 wraps", 359, vk::Right, 1},
      {"44.5 rounds to even", 46.5f, vk::Left, 44},
      {"45.5 rounds to even", 47.5f, vk::Left, 46},
      {"-359 - 2 keeps the sign", -359, vk::Left, -1},
      {"718 + 2 is a whole turn", 718, vk::Right, 0},
      {"far beyond any integer", 1e10f, vk::Left, 278},
      {"far below", -1e10f, vk::Right, -278},
  };
  for (Poll p : AllPolls) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(p)) + ": " + c.name);
      Keys k;
      k.sim.RobotAngle = c.start;
      k.Run(p, {c.key});
      EXPECT_EQ(k.sim.RobotAngle, c.expected);
      // Minus zero compares equal to 0, so the check above would let it through; a whole turn has
      // to come out as plain zero.
      EXPECT_FALSE(std::signbit(k.sim.RobotAngle) && k.sim.RobotAngle == 0);
      EXPECT_EQ(k.sim.Robot.GetAngle(), c.expected);
      EXPECT_EQ(k.sim.Controls.LblKeyStat.Caption, c.key == vk::Left ? "Left arrow key" : "Right arrow key");
      EXPECT_EQ(k.sim.Controls.LblAngle.Caption, Format00(c.expected));
    }
  }
}

TEST(KeyPolls, UpAndDownMoveTheSpeedSetPoint) {
  struct Case {
    Poll poll;
    int key;
    Single start, expected;
  };
  // The run poll steps by 0.5, the other two by 1. Up tests the limit of 500 before adding, so
  // 499.5 still goes to 500.5 in the timed polls and then stays there. Down has no lower limit.
  const Case cases[] = {
      {Poll::Run, vk::Up, 0, 0.5f},         {Poll::Run, vk::Up, 499.5f, 500},      {Poll::Run, vk::Up, 500, 500},
      {Poll::Test, vk::Up, 0, 1},           {Poll::Test, vk::Up, 499.5f, 500.5f},  {Poll::Test, vk::Up, 500.5f, 500.5f},
      {Poll::Calibrate, vk::Up, 499.5f, 500.5f},
      {Poll::Run, vk::Down, 0, -0.5f},      {Poll::Run, vk::Down, -1000, -1000.5f},
      {Poll::Test, vk::Down, 3, 2},         {Poll::Calibrate, vk::Down, -7, -8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.poll)) + (c.key == vk::Up ? " up from " : " down from ") +
                 std::to_string(c.start));
    Keys k;
    k.sim.KeySpeed = c.start;
    k.Run(c.poll, {c.key});
    EXPECT_EQ(k.sim.KeySpeed, c.expected);
    EXPECT_EQ(k.sim.Robot.GetSpeed(), c.expected);
    EXPECT_EQ(k.sim.Controls.LblKeyStat.Caption, c.key == vk::Up ? "Up arrow key" : "Down arrow key");
    EXPECT_EQ(k.sim.Controls.LblSpeed.Caption, Format00(c.expected));
  }
}

TEST(KeyPolls, SpaceCtrlBackspaceAndF10) {
  for (Poll p : AllPolls) {
    SCOPED_TRACE(Name(p));
    Keys k;
    // Four keys held in one poll all take effect. Backspace turns the starting heading of 45 by
    // half a turn, to 225, in the run poll.
    k.Run(p, {vk::Space, vk::Control, vk::Back, vk::F10});
    EXPECT_TRUE(k.sim.FireFlag);
    EXPECT_TRUE(k.sim.Robot.GetFireFlag());
    EXPECT_TRUE(k.sim.RotateFlag);
    EXPECT_TRUE(k.sim.Robot.GetRotateFlag());
    EXPECT_TRUE(k.sim.StopTimerFlag);
    // Backspace reverses the heading in the run poll only.
    EXPECT_EQ(k.sim.Robot.GetAngle(), p == Poll::Run ? 225 : 45);
  }
}

TEST(KeyPolls, F3MovesTheTargetInTheTimedPollsOnly) {
  for (Poll p : AllPolls) {
    SCOPED_TRACE(Name(p));
    Keys k;
    // A copy of the generator foretells the next two numbers without using them up in the rig. The
    // first has to go to x and the second to y, giving a target within 100 to 200 by 50 to 90.
    LcgRandom expected = k.rig.Random;
    const double r1 = expected.Rnd(), r2 = expected.Rnd();
    const double before = k.rig.Clock.Now();
    k.Run(p, {vk::F3});
    if (p == Poll::Run) {
      EXPECT_EQ(k.sim.Target.GetX(), 120);
      EXPECT_EQ(k.sim.Target.GetY(), 90);
      EXPECT_EQ(k.rig.Clock.Now(), before);
    } else {
      EXPECT_EQ(k.sim.Target.GetX(), ToSingle(100 + 100 * r1));
      EXPECT_EQ(k.sim.Target.GetY(), ToSingle(50 + 40 * r2));
      EXPECT_EQ(k.sim.Target.Radius(), 3.75f);
      EXPECT_GE(k.rig.Clock.Now() - before, 0.5 - 0.004);  // the clock is read as a Single
      EXPECT_LT(k.rig.Clock.Now() - before, 0.53);
      EXPECT_EQ(k.rig.Loop.Yields, 0);
    }
  }
}

TEST(KeyPolls, F6TogglesTheDataMonitorAfterAHalfSecondWithoutYielding) {
  for (Poll p : AllPolls) {
    SCOPED_TRACE(Name(p));
    Keys k;
    const double before = k.rig.Clock.Now();
    // The monitor is on after loading, so the first F6 hides the three frames and the second one
    // below brings them back.
    k.Run(p, {vk::F6});
    EXPECT_FALSE(k.sim.DataMonitorFlag);
    EXPECT_FALSE(k.sim.Controls.FraObstacle.Visible);
    EXPECT_FALSE(k.sim.Controls.FraTarget.Visible);
    EXPECT_FALSE(k.sim.Controls.FraFuzzyOut.Visible);
    EXPECT_GE(k.rig.Clock.Now() - before, 0.5 - 0.004);
    EXPECT_LT(k.rig.Clock.Now() - before, 0.53);
    // The half second has to be spent pausing, not yielding to other events or waiting on the
    // loop, which the two counters below confirm.
    EXPECT_GE(k.rig.Loop.PausedMilliseconds, 490);
    EXPECT_EQ(k.rig.Loop.Yields, 0);
    EXPECT_EQ(k.rig.Loop.Waits, 0);

    k.Run(p, {vk::F6});
    EXPECT_TRUE(k.sim.DataMonitorFlag);
    EXPECT_TRUE(k.sim.Controls.FraObstacle.Visible);
    EXPECT_TRUE(k.sim.Controls.FraTarget.Visible);
    EXPECT_TRUE(k.sim.Controls.FraFuzzyOut.Visible);
  }
}

TEST(KeyPolls, TheHalfSecondWaitSurvivesMidnight) {
  Keys k;
  // The clock counts seconds since midnight and starts again at 86400. Half a second from 86399.8
  // therefore ends at about 0.3; a wait for 86400.3 would never finish.
  k.rig.Clock.Set(86399.8);
  k.Run(Poll::Run, {vk::F6});
  EXPECT_GT(k.rig.Clock.Now(), 0.29);
  EXPECT_LT(k.rig.Clock.Now(), 0.4);
}

TEST(KeyPolls, EscEndsTheProgramAndNothingMoreOfThePollRuns) {
  for (Poll p : AllPolls) {
    SCOPED_TRACE(Name(p));
    Keys k;
    k.sim.Controls.LblAngle.Caption = "untouched";
    // Left is handled first although it is listed second, so the heading goes from 45 to 43. Esc
    // then leaves the poll before the label refresh.
    k.Run(p, {vk::Escape, vk::Left});
    EXPECT_TRUE(k.sim.Ending());
    EXPECT_EQ(k.sim.RobotAngle, 43);  // Left comes before Esc
    EXPECT_EQ(k.sim.Controls.LblAngle.Caption, "untouched");
  }
}

TEST(KeyPolls, EscInTheRunStepStopsTheStep) {
  Keys k;
  k.sim.mnuRunGame_Click();
  k.rig.Keys.Press(vk::Escape);
  k.rig.Tick();
  EXPECT_TRUE(k.sim.Ending());
  // The poll is part of the run step, so a step that went on after Esc would have moved the robot
  // away from its start at (80, 55).
  EXPECT_EQ(k.sim.Robot.GetX(), 80);  // never moved
  EXPECT_EQ(k.sim.Robot.GetY(), 55);
  EXPECT_EQ(k.rig.Loop.Yields, 0);
}

TEST(KeyPolls, StatusTextOfTheTimedPolls) {
  struct Case {
    Poll poll;
    const char* text;
  };
  const Case cases[] = {
      {Poll::Test, "Polling for key events - Test mode"},
      {Poll::Calibrate, "Polling for key events - Calibrate mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Keys k;
    k.Run(c.poll, {});
    const auto texts = k.rig.WorldRecorder()->Of(Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, c.text);
    EXPECT_EQ(texts[0].X1, 0);
    EXPECT_EQ(texts[0].Y1, 142);  // inside the 180-unit world
  }
  Keys k;
  k.Run(Poll::Run, {});
  EXPECT_TRUE(k.rig.WorldRecorder()->Records.empty());
}

TEST(KeyPolls, RefreshTheRobotLabelsLast) {
  Keys k;
  // Gives the robot a heading and speed that the simulation's own RobotAngle and KeySpeed do not
  // have. With no key held the poll leaves them alone, and the labels must show the robot's
  // values.
  k.sim.Robot.Init(&k.sim.PicWorld(), 100, 90, 90, -3.14159f);
  k.sim.Robot.Draw();
  k.Run(Poll::Test, {});
  EXPECT_EQ(k.sim.Controls.LblAngle.Caption, "90.00");
  EXPECT_EQ(k.sim.Controls.LblSpeed.Caption, "-3.14");
  // The orientation of heading 90 is 1.5700009 rad and its direction 4.7131844 rad.
  EXPECT_EQ(k.sim.Controls.LblOrientation.Caption, "89.95");
  EXPECT_EQ(k.sim.Controls.LblNewOrientationAngle.Caption, "270.05");
}

TEST(KeyDown, Actions) {
  struct Case {
    const char* name;
    int key;
    std::function<void(Simulation&)> before;
    std::function<void(const Simulation&)> check;
  };
  // Each row prepares a state, sends one key and checks the result. Where a key toggles or
  // recolours something, the row first sets the opposite state, unless loading already left it so.
  const Case cases[] = {
      {"P releases the hit wait", vk::P, [](Simulation& s) { s.HitWaitFlag = true; },
       [](const Simulation& s) { EXPECT_FALSE(s.HitWaitFlag); }},
      {"B stops the robot", vk::B, [](Simulation&) {}, [](const Simulation& s) { EXPECT_EQ(s.Robot.GetSpeed(), 0); }},
      {"F2 pauses and stops the timer", vk::F2, [](Simulation&) {},
       [](const Simulation& s) {
         EXPECT_TRUE(s.PauseFlag);
         EXPECT_TRUE(s.StopTimerFlag);
       }},
      {"F2 again only unpauses", vk::F2, [](Simulation& s) { s.PauseFlag = true; },
       [](const Simulation& s) {
         // F2 sets the stop flag only on its way into the pause; leaving the pause must not stop
         // the timer.
         EXPECT_FALSE(s.PauseFlag);
         EXPECT_FALSE(s.StopTimerFlag);
       }},
      {"F3 with KeySpeed 0 stops the robot", vk::F3, [](Simulation&) {},
       [](const Simulation& s) { EXPECT_EQ(s.Robot.GetSpeed(), 0); }},
      {"F3 reverses the set-point", vk::F3, [](Simulation& s) { s.KeySpeed = 2.5f; },
       [](const Simulation& s) { EXPECT_EQ(s.Robot.GetSpeed(), -2.5f); }},
      {"F7 on leaves the speed engines", vk::F7,
       [](Simulation& s) {
         // Both engines are switched off first, since otherwise the check could not tell whether
         // F7 had turned them on.
         s.SeekSpeedFlag = false;
         s.AvoidSpeedFlag = false;
       },
       [](const Simulation& s) {
         EXPECT_TRUE(s.FuzzySpeedFlag);
         EXPECT_FALSE(s.SeekSpeedFlag);
         EXPECT_FALSE(s.AvoidSpeedFlag);
       }},
      {"F7 off clears both speed engines", vk::F7, [](Simulation& s) { s.FuzzySpeedFlag = true; },
       [](const Simulation& s) {
         EXPECT_FALSE(s.FuzzySpeedFlag);
         EXPECT_FALSE(s.SeekSpeedFlag);
         EXPECT_FALSE(s.AvoidSpeedFlag);
       }},
      {"F8 off blackens the obstacle frame", vk::F8, [](Simulation& s) { s.Controls.FraObstacle.ForeColor = Red; },
       [](const Simulation& s) {
         EXPECT_FALSE(s.ObstacleAvoidanceFlag);
         EXPECT_EQ(s.Controls.FraObstacle.ForeColor, Black);
       }},
      {"F8 on reddens it", vk::F8, [](Simulation& s) { s.ObstacleAvoidanceFlag = false; },
       [](const Simulation& s) {
         EXPECT_TRUE(s.ObstacleAvoidanceFlag);
         EXPECT_EQ(s.Controls.FraObstacle.ForeColor, Red);
       }},
      {"F9 off leaves the key label", vk::F9, [](Simulation& s) { s.Controls.FraTarget.ForeColor = Red; },
       [](const Simulation& s) {
         EXPECT_FALSE(s.TargetFollowingFlag);
         EXPECT_EQ(s.Controls.FraTarget.ForeColor, Black);
         EXPECT_EQ(s.Controls.LblKeyStat.Caption, "Key Pressed");
       }},
      {"F9 on says so", vk::F9, [](Simulation& s) { s.TargetFollowingFlag = false; },
       [](const Simulation& s) {
         EXPECT_TRUE(s.TargetFollowingFlag);
         EXPECT_EQ(s.Controls.FraTarget.ForeColor, Red);
         EXPECT_EQ(s.Controls.LblKeyStat.Caption, "Follow target");
       }},
      {"Up adds 1 without limit", vk::Up, [](Simulation& s) { s.Robot.SetSpeed(1000); },
       [](const Simulation& s) { EXPECT_EQ(s.Robot.GetSpeed(), 1001); }},
      {"Down takes 1 without limit", vk::Down, [](Simulation& s) { s.Robot.SetSpeed(-1000); },
       [](const Simulation& s) { EXPECT_EQ(s.Robot.GetSpeed(), -1001); }},
      {"Esc ends the program in any mode", vk::Escape, [](Simulation& s) { s.mnuRunTrackXY_Click(); },
       [](const Simulation& s) { EXPECT_TRUE(s.Ending()); }},
      {"other keys are ignored", vk::F10, [](Simulation&) {},
       [](const Simulation& s) {
         // F10 stops the timer in the polls but has no action as a key event, and the robot keeps
         // its starting speed of 4.
         EXPECT_FALSE(s.StopTimerFlag);
         EXPECT_EQ(s.Robot.GetSpeed(), 4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keys k;
    c.before(k.sim);
    k.sim.Form_KeyDown(static_cast<Integer>(c.key), 1);
    c.check(k.sim);
  }
}

}  // namespace
}  // namespace fnav
