// fuzzynav-cli test-pass and calibrate, run as the user runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace {

using fnav::testing::CliResult;
using fnav::testing::Lines;
using fnav::testing::RunCli;

// Slots count from 0 and follow the header, so slot n is on lines[n + 1]. The 568 slots 0 to 567
// and the header make 569 lines.
TEST(CliPasses, TestPassPrintsEverySlot) {
  const CliResult r = RunCli("test-pass --obstacle 123,45 --target 120,90");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 569u);
  EXPECT_EQ(lines[0], "slot,x,y,angle");
  // rfind with position 0 can match only at the start, so it tests for a prefix. The trailing
  // comma ends the y field, and the heading after it is left open.
  EXPECT_EQ(lines[1].rfind("0,27.5,22.5,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[22].rfind("21,33.6875,22.5,", 0), 0u) << lines[22];
  EXPECT_EQ(lines[568].rfind("567,0,0,", 0), 0u) << lines[568];
  // The pass wrote a heading into every slot; with a heading carried from slot to slot
  // they are not all the same.
  std::vector<double> angles;
  // The heading is the last field, so the text after the last comma is parsed. Starting at 1 skips
  // the header, on which stod would throw.
  for (size_t i = 1; i < lines.size(); ++i) angles.push_back(std::stod(lines[i].substr(lines[i].rfind(',') + 1)));
  EXPECT_NE(angles.front(), angles.back());
}

// Each of b and c changes one thing from a: b the size of the rule tables, c the place of the
// obstacle. The repeated run shows that the differences come from those options and not from
// chance.
TEST(CliPasses, TestPassDependsOnTheSetUp) {
  const CliResult a = RunCli("test-pass --obstacle 123,45 --target 120,90");
  const CliResult b = RunCli("test-pass --obstacle 123,45 --target 120,90 --famm 5");
  const CliResult c = RunCli("test-pass --obstacle 60,100 --target 120,90");
  const CliResult again = RunCli("test-pass --obstacle 123,45 --target 120,90");
  ASSERT_EQ(a.Status, 0);
  ASSERT_EQ(b.Status, 0);
  ASSERT_EQ(c.Status, 0);
  EXPECT_EQ(a.Out, again.Out);
  EXPECT_NE(a.Out, b.Out);
  EXPECT_NE(a.Out, c.Out);
}

// The output is seven name=value lines: five labels, then the two headings. Most values are
// checked by prefix only, because the rest of the text holds computed numbers.
TEST(CliPasses, CalibratePrintsTheLabelsAndTheHeading) {
  const CliResult r = RunCli("calibrate --obstacle 123,45 --target 120,90 --slot 300");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("LblTargetFollowingFlag=FOLLOW TARGET: angle difference = ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("LblTargetPosition=FOLLOW TARGET @", 0), 0u) << lines[1];
  // Compared whole, so the speed label has to be empty after this calibration.
  EXPECT_EQ(lines[2], "LblFuzzySpeedFlag=");
  EXPECT_EQ(lines[3].rfind("LblObstacleAvoidanceFlag=", 0), 0u);
  EXPECT_EQ(lines[4].rfind("LblObstaclePosition=", 0), 0u);
  // The prefixes are 11 and 6 characters long, the offsets used below to compare the two values as
  // text. These are ASSERTs because a line shorter than its offset would make substr throw.
  ASSERT_EQ(lines[5].rfind("RobotAngle=", 0), 0u);
  ASSERT_EQ(lines[6].rfind("Angle=", 0), 0u);
  // The calibration stores the heading it leaves.
  EXPECT_EQ(lines[5].substr(11), lines[6].substr(6));
}

TEST(CliPasses, CalibrateNextToTheObstacleAvoidsIt) {
  // Slot 0 is at (27.5, 22.5); the obstacle 5 units east of it, the target beyond.
  const CliResult r = RunCli("calibrate --obstacle 32.5,22.5 --target 60,22.5 --slot 0");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 7u);
  // The whole line is compared here, while the slot 300 test accepts any value for this flag. The
  // obstacle lies on the straight line to the target, as all three points have y = 22.5.
  EXPECT_EQ(lines[3], "LblObstacleAvoidanceFlag=AVOID OBSTACLE");
  EXPECT_EQ(lines[4].rfind("LblObstaclePosition=AVOID OBSTACLE @", 0), 0u) << lines[4];
}

TEST(CliPasses, BadOptionsFailWithStatus2AndNoOutput) {
  struct Case {
    const char* args;
    const char* names;  // the error line mentions this
  };
  // Slot 568 is the first one past the end, since the slots run from 0 to 567. 1e39 is finite as a
  // double but too large for a Single, so it is refused with the same message as inf. Giving
  // --slot twice is an error; neither value wins silently.
  const Case cases[] = {
      {"test-pass --target 120,90", "--obstacle"},
      {"test-pass --obstacle 123,45", "--target"},
      {"test-pass --obstacle 123 --target 120,90", "--obstacle"},
      {"test-pass --obstacle 123,abc --target 120,90", "--obstacle"},
      {"test-pass --obstacle 123,45 --target ,90", "--target"},
      {"test-pass --obstacle 123,45 --target 120,90 --famm 4", "--famm"},
      {"test-pass --obstacle 123,45 --target 120,90 --famm x", "--famm"},
      {"test-pass --obstacle 123,45 --target 120,90 --famm ''", "--famm"},
      {"test-pass --obstacle 50,50 --target nan,nan", "--target: expected finite numbers X,Y"},
      {"test-pass --obstacle 50,50 --target 5,-infinity", "--target: expected finite numbers X,Y"},
      {"test-pass --obstacle inf,50 --target 120,90", "--obstacle: expected finite numbers X,Y"},
      {"test-pass --obstacle 1e39,50 --target 120,90", "--obstacle: expected finite numbers X,Y"},
      {"calibrate --obstacle 123,45 --target 120,90", "--slot"},
      {"calibrate --obstacle 123,45 --target 120,90 --slot 568", "--slot"},
      {"calibrate --obstacle 123,45 --target 120,90 --slot -1", "--slot"},
      {"calibrate --obstacle 123,45 --target 120,90 --slot ''", "--slot"},
      {"calibrate --obstacle 123,45 --target 120,90 --slot 2.5", "--slot"},
      {"calibrate --obstacle 1,2,3 --target 120,90 --slot 3", "--obstacle"},
      {"calibrate --obstacle 123,45 --target 120,90 --slot 3 --famm 7", "--famm"},
      {"calibrate --obstacle 50,50 --target nan,nan --slot 3", "--target: expected finite numbers X,Y"},
      {"calibrate --obstacle 50,50 --target 1,2 --slot 3 --slot 4", "--slot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    const auto lines = Lines(r.Err);
    // The count is asserted first because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u) << r.Err;
    EXPECT_NE(lines[0].find(c.names), std::string::npos) << lines[0];
  }
}

}  // namespace
