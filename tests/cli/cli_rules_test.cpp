// fuzzynav-cli rules, run as a separate program.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace fnav {
namespace {

using testing::Lines;
using testing::RunCli;

// The strength is the smaller of the two degrees. Only rules 3 and 4 fire here: min(0.164068907,
// 1) = 0.164068907 and min(1, 1) = 1. Weighing their outputs gives (0.164068907 * 35 + 1 * 10) /
// 1.164068907 = 13.5236, which is what eval prints for the same input.
TEST(CliRulesTest, PrintsEachRulesSetsDegreesStrengthAndSingleton) {
  const testing::CliResult r = RunCli("rules 0 30 19");
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Out,
            "rule,x_set,y_set,x_degree,y_degree,strength,output\n"
            "0,0,2,0.164068907,0,0,25\n"
            "1,1,2,1,0,0,10\n"
            "2,2,2,0,0,0,0\n"
            "3,0,1,0.164068907,1,0.164068907,35\n"
            "4,1,1,1,1,1,10\n"
            "5,2,1,0,1,0,10\n"
            "6,0,0,0.164068907,0,0,35\n"
            "7,1,0,1,0,0,35\n"
            "8,2,0,0,0,0,35\n");
}

// Weighed as the inference weighs them, the rows give what eval prints.
TEST(CliRulesTest, TheRowsWeighedGiveTheEvaluation) {
  const char* const cases[] = {"0 45 30", "1 60 30", "2 10 40", "3 40 15", "0 52 100 --famm 5", "1 16 1500 --famm 5",
                               "2 0.1 17.39 --famm 5", "0 500 500"};
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const testing::CliResult r = RunCli(std::string("rules ") + args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    const auto lines = Lines(r.Out);
    // The first character of args is the system. Only systems 0 and 1 grow to 5 * 5 = 25 rules
    // with --famm 5; systems 2 and 3 keep 3 * 3 = 9. The header adds one line.
    const bool five = std::string(args).find("--famm 5") != std::string::npos && args[0] < '2';
    ASSERT_EQ(lines.size(), five ? 26u : 10u);
    double num = 0, den = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      int rule = -1, x = -1, y = -1;
      double dx = -1, dy = -1, w = -1, out = 0;
      ASSERT_EQ(std::sscanf(lines[i].c_str(), "%d,%d,%d,%lf,%lf,%lf,%lf", &rule, &x, &y, &dx, &dy, &w, &out), 7)
          << lines[i];
      EXPECT_EQ(rule, static_cast<int>(i) - 1);
      // Exact equality holds because the strength is one of the two degrees, printed in the same
      // way.
      EXPECT_EQ(w, std::min(dx, dy)) << lines[i];
      EXPECT_GE(w, 0);
      EXPECT_LE(w, 1);
      num += w * out;
      den += w;
    }
    double expected = 0;
    const testing::CliResult e = RunCli(std::string("eval ") + args);
    ASSERT_EQ(std::sscanf(e.Out.c_str(), "output=%lf", &expected), 1) << e.Out;
    // A total weight below 1e-6 counts as no rule firing and gives 0, which also avoids dividing
    // by zero. The tolerance is relative above 1 and absolute below it, to absorb the rounding of
    // the printed numbers.
    EXPECT_NEAR(den >= 1e-6 ? num / den : 0, expected, 1e-5 * std::max(1.0, std::fabs(expected)));
  }
}

TEST(CliRulesTest, BadInputIsOneLineAndStatus2) {
  for (const char* args : {"rules 4 1 1", "rules 0 abc 1", "rules 0 1", "rules 0 1 nan", "rules 0 1 1 --famm 4"}) {
    SCOPED_TRACE(args);
    const testing::CliResult r = RunCli(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Lines(r.Err).size(), 1u) << r.Err;
  }
}

}  // namespace
}  // namespace fnav
