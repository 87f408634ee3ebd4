/*
 * Checks a clock moved by hand, a 24-bit random generator, an event loop fed by posted actions and
 * callbacks, and the text metric and records of the headless canvases. The loop may be given the
 * clock, so that a pause shows up as elapsed time. Actions enter through Post and run on DoEvents
 * or WaitForEvents, where OnYield and OnWait can add work of their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace fnav {
namespace {

TEST(ManualClock, AdvanceWrapsAtMidnight) {
  struct Case {
    double Start, Step, Expected;
  };
  // The time stays within one day in both directions: 0.25 - 0.5 = -0.25 becomes 86399.75, and two
  // whole days lead back to 100.
  const Case cases[] = {
      {43200, 0.1, 43200.1}, {86399.5, 1, 0.5}, {86399.9, 0.1, 0}, {0.25, -0.5, 86399.75}, {100, 86400 * 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Start);
    ManualClock clock(c.Start);
    clock.Advance(c.Step);
    EXPECT_NEAR(clock.Now(), c.Expected, 1e-9);
    // These bounds are exact, unlike the tolerance above: a result a hair below zero would pass as
    // near 0 and still be no valid time of day.
    EXPECT_GE(clock.Now(), 0);
    EXPECT_LT(clock.Now(), 86400);
  }
}

TEST(LcgRandom, FollowsTheTwentyFourBitRecurrence) {
  LcgRandom rnd;  // state 0x50000
  // A draw is the new state divided by 2^24 = 16777216. A 24-bit integer fits a float exactly, so
  // comparing for equality is sound.
  EXPECT_EQ(rnd.Rnd(), 11837123 / 16777216.0f);
  EXPECT_EQ(rnd.State(), 11837123u);
  EXPECT_EQ(rnd.Rnd(), 8949370 / 16777216.0f);
  EXPECT_EQ(rnd.Rnd(), 9722709 / 16777216.0f);
}

TEST(LcgRandom, TheLargestStateStaysBelowOne) {
  LcgRandom rnd(12895468);  // its successor is 2^24 - 1
  const Single r = rnd.Rnd();
  EXPECT_EQ(rnd.State(), 0xFFFFFFu);
  // (2^24 - 1) / 2^24 is still a float of its own and does not round up to 1.
  EXPECT_LT(r, 1.0f);
  EXPECT_GT(r, 0.99999f);
}

TEST(LcgRandom, ManyDrawsLieInTheHalfOpenInterval) {
  LcgRandom rnd(12345);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) {
    const Single r = rnd.Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    sum += r;
  }
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

// Takes the generator by reference and so advances it. States therefore have to be compared before
// drawing.
std::vector<Single> Draws(LcgRandom& rnd, int n) {
  std::vector<Single> v;
  for (int i = 0; i < n; ++i) v.push_back(rnd.Rnd());
  return v;
}

TEST(LcgRandom, RandomizeStirsTheSeedIntoTheState) {
  // The same state and seed repeat: seeded runs stay reproducible.
  LcgRandom a(4242), again(4242);
  a.Randomize(43200.1f);
  again.Randomize(43200.1f);
  EXPECT_EQ(a.State(), again.State());
  EXPECT_EQ(Draws(a, 5), Draws(again, 5));

  // Generators that differ before one clock reading still differ after it.
  LcgRandom b(4243);
  b.Randomize(43200.1f);
  // A fresh copy is needed, since the draws above have already moved a on.
  LcgRandom a2(4242);
  a2.Randomize(43200.1f);
  EXPECT_NE(a2.State(), b.State());
  EXPECT_NE(Draws(a2, 5), Draws(b, 5));

  // Seeds a tenth of a second apart must not start alike.
  LcgRandom c(1), d(1);
  c.Randomize(43200.2f);
  d.Randomize(43200.1f);
  EXPECT_NE(c.State(), d.State());
  EXPECT_NE(Draws(c, 5), Draws(d, 5));

  // The two zeros compare equal but differ in their sign bit, so a seed taken straight from the
  // bits would tell them apart.
  LcgRandom zero(1), negativeZero(1);
  zero.Randomize(0.0);
  negativeZero.Randomize(-0.0);
  EXPECT_EQ(zero.State(), negativeZero.State());
}

TEST(LcgRandom, ForOneSeedNoTwoStatesMeet) {
  // Every 24-bit state re-seeded from one value lands on its own state, so no two
  // generators are ever folded into one by a shared seed.
  std::vector<bool> seen(1u << 24);
  for (std::uint32_t s = 0; s < (1u << 24); ++s) {
    LcgRandom rnd(s);
    rnd.Randomize(61234.5f);
    // Checked first because the state is the index into seen. ASSERT stops at the first failure
    // instead of reporting millions.
    ASSERT_LT(rnd.State(), 1u << 24);
    ASSERT_FALSE(seen[rnd.State()]) << "state " << s;
    seen[rnd.State()] = true;
  }
}

TEST(HeadlessEventLoop, DoEventsRunsPostedActionsOnceThenOnYield) {
  HeadlessEventLoop loop;
  std::vector<std::string> log;
  loop.OnYield = [&] { log.push_back("yield"); };
  loop.Post([&] {
    log.push_back("first");
    loop.Post([&] { log.push_back("posted inside"); });
  });
  // A round runs only the actions that were waiting when it began, then OnYield. The action posted
  // inside "first" is therefore left for the second round.
  loop.DoEvents();
  loop.DoEvents();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "yield", "posted inside", "yield"}));
  EXPECT_EQ(loop.Yields, 2);
  EXPECT_FALSE(loop.Ending());
}

TEST(HeadlessEventLoop, AnActionMayYieldAgain) {
  HeadlessEventLoop loop;
  int inner = 0;
  // The running action must have left the queue before it is called, or the nested DoEvents would
  // start it again without end.
  loop.Post([&] {
    loop.Post([&] { ++inner; });
    loop.DoEvents();  // a nested yield delivers the action posted just now
  });
  loop.DoEvents();
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(loop.Yields, 2);
  loop.DoEvents();
  EXPECT_EQ(inner, 1);
}

TEST(HeadlessEventLoop, WaitingWithNothingScriptedEndsTheProgram) {
  HeadlessEventLoop loop;
  // With nothing posted and no callback set, nothing could end the wait, so the loop ends the
  // program instead of hanging.
  loop.WaitForEvents();
  EXPECT_TRUE(loop.Ending());
  EXPECT_EQ(loop.Waits, 1);
}

TEST(HeadlessEventLoop, WaitingRunsWhatIsScripted) {
  struct Case {
    const char* Name;
    bool Post, Wait, Yield;
  };
  // Any one of the three sources is enough to keep the program going, and each runs once per wait.
  const Case cases[] = {{"posted", true, false, false}, {"OnWait", false, true, false}, {"OnYield", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeadlessEventLoop loop;
    int ran = 0;
    if (c.Post) loop.Post([&] { ++ran; });
    if (c.Wait) loop.OnWait = [&] { ++ran; };
    if (c.Yield) loop.OnYield = [&] { ++ran; };
    loop.WaitForEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(loop.Ending());
  }
}

TEST(HeadlessEventLoop, PauseAdvancesTheClockAndCounts) {
  ManualClock clock(86399.99);
  HeadlessEventLoop loop(&clock);
  bool ran = false;
  loop.Post([&] { ran = true; });
  loop.Pause(10);
  loop.Pause(15);
  EXPECT_EQ(loop.PausedMilliseconds, 25);
  // 25 ms is 0.025 s, and 86399.99 + 0.025 passes midnight to 0.015.
  EXPECT_NEAR(clock.Now(), 0.015, 1e-9);
  EXPECT_FALSE(ran);  // a pause handles no events
  EXPECT_EQ(loop.Yields, 0);

  // The clock is optional; without one a pause is only counted.
  HeadlessEventLoop detached;
  detached.Pause(10);
  EXPECT_EQ(detached.PausedMilliseconds, 10);
}

TEST(NullCanvas, FixedTextMetric) {
  struct Case {
    const char* Text;
    double Size;
    Single Width, Height;  // pixels, on a canvas that counts in pixels
  };
  const Case cases[] = {{"abc", 10, 24, 16}, {"", 12, 0, 19.2f}, {"X", 14, 11.2f, 22.4f}, {"\xC3\xA9", 10, 8, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    NullCanvas pic(200, 100);
    pic.SetFontSize(c.Size);
    EXPECT_FLOAT_EQ(pic.TextWidth(c.Text), c.Width);
    EXPECT_FLOAT_EQ(pic.TextHeight(c.Text), c.Height);
    pic.SetFontBold(true);
    EXPECT_FLOAT_EQ(pic.TextWidth(c.Text), c.Width);
  }
}

TEST(RecordingCanvas, OfSelectsOneKindInOrder) {
  RecordingCanvas pic(100, 100);
  pic.Line(0, 0, 1, 1);
  pic.Circle(5, 5, 1);
  pic.Line(2, 2, 3, 3);
  auto lines = pic.Of(RecordingCanvas::Op::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].X1, 2);
  EXPECT_EQ(pic.Of(RecordingCanvas::Op::Circle).size(), 1u);
  EXPECT_TRUE(pic.Of(RecordingCanvas::Op::Text).empty());
}

}  // namespace
}  // namespace fnav
