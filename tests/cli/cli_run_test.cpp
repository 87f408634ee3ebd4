/*
 * Runs the program's run command as a separate process and checks its exit status, its rows on
 * standard output and its one-line message on standard error. One test repeats a run in this
 * process through RunHeadless and needs both texts to be identical. The local RunCli adds the
 * command name, and the local Lines counts line ends for all row checks.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "simulation/headless_run.h"
#include "support/cli_runner.h"

namespace {

using fnav::testing::CliResult;

CliResult RunCli(const std::string& args) { return fnav::testing::RunCli("run " + args); }

// Counts newline characters, so a last line without one is not counted.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(CliRun, BadOptionsFailWithOneLineAndStatus2) {
  const char* cases[] = {
      "--obstacles 79", "--obstacles -1", "--obstacles many", "--famm 4",      "--target 1",
      "--target a,b",   "--target 3,",    "--target nan,5",   "--ticks -1",    "--ticks lots",
      "--seed nan",     "--no-such-option",
      // An empty value is no number, not 0.
      "--seed ''", "--famm ''", "--ticks ''", "--obstacles ''", "--target ''",
      "--target 1e39,5", "--target 5,-inf", "--seed 1e999", "--ticks 2.5", "--ticks 5 --ticks 6",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Lines(r.Err), 1) << r.Err;
  }
}

TEST(CliRun, PrintsTheSameRowsAsTheInProcessRun) {
  const CliResult r = RunCli("--ticks 40 --seed 3 --target 300,90 --famm 5 --stop-when-hit");
  ASSERT_EQ(r.Status, 0) << r.Err;

  // Mirrors the command line above. Fields not set here keep their defaults, which must therefore
  // agree with those of the command.
  fnav::HeadlessRunOptions options;
  options.Ticks = 40;
  options.Seed = 3;
  options.TargetX = 300;
  options.TargetY = 90;
  options.Famm = 5;
  options.StopWhenHit = true;
  std::ostringstream rows;
  const fnav::HeadlessRunSummary summary = fnav::RunHeadless(options, rows);
  EXPECT_EQ(r.Out, rows.str());
  EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), "tick,x,y,angle,speed,robot_angle,tgt_distance,nearest,distance");
  EXPECT_EQ(Lines(r.Out), summary.TicksRun + 1);
  // The first row starting with 1 must follow directly on the header's line end.
  EXPECT_EQ(r.Out.find("\n1,"), r.Out.find('\n'));  // ticks count from 1
  EXPECT_EQ(Lines(r.Err), 1);
  EXPECT_NE(r.Err.find("path length"), std::string::npos) << r.Err;
}

TEST(CliRun, AStandardRunArrivesAndSaysWhen) {
  const CliResult r = RunCli("--ticks 100");
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Without the header, the number of rows is also the number of the last tick, which the arrival
  // message has to name.
  const int rows = Lines(r.Out) - 1;
  ASSERT_GT(rows, 0);
  ASSERT_LT(rows, 100);  // it ends after the tick that stopped the timer
  EXPECT_EQ(r.Err.rfind("arrived at tick " + std::to_string(rows), 0), 0u) << r.Err;
  EXPECT_EQ(RunCli("--ticks 100").Out, r.Out);  // the same seed gives the same rows
  EXPECT_NE(RunCli("--ticks 100 --still --obstacles 0").Out, r.Out);
}

}  // namespace
