// Standard output is the result of every command: a write that fails must fail the
// command, with the reason, and stop it.
#include <gtest/gtest.h>

#include <string>

#include "support/cli_runner.h"

namespace {

using fnav::testing::CliResult;
using fnav::testing::RunCliInto;

TEST(CliOutput, AFailedWriteIsOneLineWithTheReasonAndStatusOne) {
  struct Case {
    const char* args;
    const char* sink;
    const char* reason;
  };
  const Case cases[] = {
      {"run", ">/dev/full", "No space left on device"},
      {"run", ">&-", "Bad file descriptor"},
      {"eval 0 30 19", ">/dev/full", "No space left on device"},
      {"eval 0 30 19", ">&-", "Bad file descriptor"},
      {"surface 0 --angle 0:90:200 --distance 0:30:200", ">/dev/full", "No space left on device"},
      {"demo", ">/dev/full", "No space left on device"},
      {"test-pass --obstacle 123,45 --target 120,90", ">/dev/full", "No space left on device"},
      {"calibrate --obstacle 123,45 --target 120,90 --slot 3", ">&-", "Bad file descriptor"},
      {"--help", ">/dev/full", "No space left on device"},
      {"run --help", ">&-", "Bad file descriptor"},
      {"--version", ">/dev/full", "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args) + " " + c.sink);
    const CliResult r = RunCliInto(c.args, c.sink, false);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, std::string("fuzzynav-cli: cannot write the output: ") + c.reason + "\n");
  }
}

TEST(CliOutput, WithSigpipeIgnoredALongRunStopsAtTheFirstFailedWrite) {
  // Far more ticks than the time allows: only stopping at the closed pipe ends it in time.
  const char* forever = "run --ticks 1000000000 --target 100000,100000 --still --obstacles 0";
  const CliResult r = RunCliInto(forever, "| head -c 100 >/dev/null", true, 60);
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "fuzzynav-cli: cannot write the output: Broken pipe\n");
  // With SIGPIPE as the shell leaves it, the closed pipe ends the program as it ends
  // any other filter.
  const CliResult killed = RunCliInto(forever, "| head -c 100 >/dev/null", false, 60);
  EXPECT_EQ(killed.Status, 128 + 13);
  EXPECT_EQ(killed.Err, "");
}

TEST(CliOutput, AWriteThatSucceedsLeavesStatusZero) {
  const CliResult r = RunCliInto("eval 0 30 19", ">/dev/null", false);
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");
}

}  // namespace
