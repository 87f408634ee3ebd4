// fuzzynav-cli test-pass and calibrate, run as the user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Result {
  int Status = -1;
  std::string Out, Err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Result RunCli(const std::string& args) {
  const std::string stem = ::testing::TempDir() + "cli_passes_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string out = stem + ".out", err = stem + ".err";
  const std::string command = std::string(FUZZYNAV_CLI_PATH) + " " + args + " >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  Result r;
  r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.Out = ReadFile(out);
  r.Err = ReadFile(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(CliPasses, TestPassPrintsEverySlot) {
  const Result r = RunCli("test-pass --obstacle 123,45 --target 120,90");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 569u);
  EXPECT_EQ(lines[0], "slot,x,y,angle");
  EXPECT_EQ(lines[1].rfind("0,27.5,22.5,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[22].rfind("21,33.6875,22.5,", 0), 0u) << lines[22];
  EXPECT_EQ(lines[568].rfind("567,0,0,", 0), 0u) << lines[568];
  // The pass wrote a heading into every slot; with a heading carried from slot to slot
  // they are not all the same.
  std::vector<double> angles;
  for (size_t i = 1; i < lines.size(); ++i) angles.push_back(std::stod(lines[i].substr(lines[i].rfind(',') + 1)));
  EXPECT_NE(angles.front(), angles.back());
}

TEST(CliPasses, TestPassDependsOnTheSetUp) {
  const Result a = RunCli("test-pass --obstacle 123,45 --target 120,90");
  const Result b = RunCli("test-pass --obstacle 123,45 --target 120,90 --famm 5");
  const Result c = RunCli("test-pass --obstacle 60,100 --target 120,90");
  const Result again = RunCli("test-pass --obstacle 123,45 --target 120,90");
  ASSERT_EQ(a.Status, 0);
  ASSERT_EQ(b.Status, 0);
  ASSERT_EQ(c.Status, 0);
  EXPECT_EQ(a.Out, again.Out);
  EXPECT_NE(a.Out, b.Out);
  EXPECT_NE(a.Out, c.Out);
}

TEST(CliPasses, CalibratePrintsTheLabelsAndTheHeading) {
  const Result r = RunCli("calibrate --obstacle 123,45 --target 120,90 --slot 300");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].rfind("LblTargetFollowingFlag=FOLLOW TARGET: angle difference = ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("LblTargetPosition=FOLLOW TARGET @", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "LblFuzzySpeedFlag=");
  EXPECT_EQ(lines[3].rfind("LblObstacleAvoidanceFlag=", 0), 0u);
  EXPECT_EQ(lines[4].rfind("LblObstaclePosition=", 0), 0u);
  ASSERT_EQ(lines[5].rfind("RobotAngle=", 0), 0u);
  ASSERT_EQ(lines[6].rfind("Angle=", 0), 0u);
  // The calibration stores the heading it leaves.
  EXPECT_EQ(lines[5].substr(11), lines[6].substr(6));
}

TEST(CliPasses, CalibrateNextToTheObstacleAvoidsIt) {
  // Slot 0 is at (27.5, 22.5); the obstacle 5 units east of it, the target beyond.
  const Result r = RunCli("calibrate --obstacle 32.5,22.5 --target 60,22.5 --slot 0");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto lines = Lines(r.Out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[3], "LblObstacleAvoidanceFlag=AVOID OBSTACLE");
  EXPECT_EQ(lines[4].rfind("LblObstaclePosition=AVOID OBSTACLE @", 0), 0u) << lines[4];
}

TEST(CliPasses, BadOptionsFailWithStatus2AndNoOutput) {
  const char* cases[] = {
      "test-pass --target 120,90",
      "test-pass --obstacle 123,45",
      "test-pass --obstacle 123 --target 120,90",
      "test-pass --obstacle 123,abc --target 120,90",
      "test-pass --obstacle 123,45 --target ,90",
      "test-pass --obstacle 123,45 --target 120,90 --famm 4",
      "test-pass --obstacle 123,45 --target 120,90 --famm x",
      "calibrate --obstacle 123,45 --target 120,90",
      "calibrate --obstacle 123,45 --target 120,90 --slot 568",
      "calibrate --obstacle 123,45 --target 120,90 --slot -1",
      "calibrate --obstacle 1,2,3 --target 120,90 --slot 3",
      "calibrate --obstacle 123,45 --target 120,90 --slot 3 --famm 7",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const Result r = RunCli(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Lines(r.Err).size(), 1u) << r.Err;
  }
}

}  // namespace
