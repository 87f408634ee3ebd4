#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "simulation/headless_run.h"

namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Result RunCli(const std::string& args) {
  // Tests run in parallel processes: each process writes its own files.
  const std::string stem = ::testing::TempDir() + "fuzzynav_cli_run_" + std::to_string(getpid());
  const std::string out = stem + ".out", err = stem + ".err";
  const std::string command = std::string("'") + FUZZYNAV_CLI_PATH + "' run " + args + " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  Result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = Slurp(out);
  r.err = Slurp(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return r;
}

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
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const Result r = RunCli(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
}

TEST(CliRun, PrintsTheSameRowsAsTheInProcessRun) {
  const Result r = RunCli("--ticks 40 --seed 3 --target 300,90 --famm 5 --stop-when-hit");
  ASSERT_EQ(r.status, 0) << r.err;

  fnav::HeadlessRunOptions options;
  options.Ticks = 40;
  options.Seed = 3;
  options.TargetX = 300;
  options.TargetY = 90;
  options.Famm = 5;
  options.StopWhenHit = true;
  std::ostringstream rows;
  const fnav::HeadlessRunSummary summary = fnav::RunHeadless(options, rows);
  EXPECT_EQ(r.out, rows.str());
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "tick,x,y,angle,speed,robot_angle,tgt_distance,nearest,distance");
  EXPECT_EQ(Lines(r.out), summary.TicksRun + 1);
  EXPECT_EQ(r.out.find("\n1,"), r.out.find('\n'));  // ticks count from 1
  EXPECT_EQ(Lines(r.err), 1);
  EXPECT_NE(r.err.find("path length"), std::string::npos) << r.err;
}

TEST(CliRun, AStandardRunArrivesAndSaysWhen) {
  const Result r = RunCli("--ticks 100");
  ASSERT_EQ(r.status, 0) << r.err;
  const int rows = Lines(r.out) - 1;
  ASSERT_GT(rows, 0);
  ASSERT_LT(rows, 100);  // it ends after the tick that stopped the timer
  EXPECT_EQ(r.err.rfind("arrived at tick " + std::to_string(rows), 0), 0u) << r.err;
  EXPECT_EQ(RunCli("--ticks 100").out, r.out);  // the same seed gives the same rows
  EXPECT_NE(RunCli("--ticks 100 --still --obstacles 0").out, r.out);
}

}  // namespace
