// fuzzynav-cli eval, surface and demo, run as a separate program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "knowledge/navigator_systems.h"
#include "support/cli_runner.h"

namespace fnav {
namespace {

using testing::Lines;
using testing::RunCli;

// Runs the engine inside the test process and formats its result, giving the tests their expected
// text. Fuzzy_System must finish before the two getters are read, so it has a statement of its
// own. The format receives exactly three doubles in the order output, numerator, denominator. Nine
// significant digits are enough to tell any two Single values apart, so equal text means equal
// results.
std::string Eval9g(FuzzyClass& system, Single angle, Single distance, const char* format) {
  const std::array<Single, 2> in{angle, distance};
  const Single out = system.Fuzzy_System(in);
  // The longest %.9g of a Single is 15 characters, such as -3.40282347e+38. The longer of the two
  // formats adds 32 fixed characters, so 3 * 15 + 32 = 77 and the terminator fit well.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, static_cast<double>(out),
                static_cast<double>(system.GetFuzzyOutNumerator()), static_cast<double>(system.GetFuzzyOutDenominator()));
  return buffer;
}

TEST(CliFuzzyTest, EvalPrintsTheEngineResult) {
  struct Case {
    const char* args;
    int system;
    Single angle, distance;
    int famm;
  };
  // The numbers in args and the Single fields must stay in step, since one goes to the program and
  // the other to the engine. -100.25 and 5.5 are exact in binary, while 0.1 and 17.39 are not, so
  // those cases also need the program to round its text to the same Single as the compiler does.
  const Case cases[] = {
      {"eval 0 30 19", 0, 30, 19, 3},       {"eval 0 45 30", 0, 45, 30, 3},
      {"eval 1 60 30", 1, 60, 30, 3},       {"eval 2 10 40 --famm 3", 2, 10, 40, 3},
      {"eval 3 -100.25 5.5", 3, -100.25f, 5.5f, 3}, {"eval 0 52 100 --famm 5", 0, 52, 100, 5},
      {"eval 1 16 1500 --famm 5", 1, 16, 1500, 5},  {"eval 2 0.1 17.39 --famm 5", 2, 0.1f, 17.39f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Fresh systems for each case, so that a 5x5 load in one case cannot reach the next.
    FuzzySystemArray systems;
    LoadFuzzySystems(systems);
    if (c.famm == 5) LoadFuzzySystems5X5(systems);
    const testing::CliResult r = RunCli(c.args);
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, Eval9g(systems[c.system], c.angle, c.distance, "output=%.9g numerator=%.9g denominator=%.9g\n"));
  }
  // A fixed result beside the computed ones: if the engine changed, the program and Eval9g would
  // change together and the loop would still pass. The numbers agree with each other, as
  // 15.7424116 / 1.16406894 = 13.5236.
  EXPECT_EQ(RunCli("eval 0 30 19").Out, "output=13.5236073 numerator=15.7424116 denominator=1.16406894\n");
}

TEST(CliFuzzyTest, SurfaceWalksAngleOuterAndDistanceInner) {
  struct Case {
    const char* args;
    int system, famm;
    double a0, a1;
    int an;
    double d0, d1;
    int dn;
  };
  // The second grid has a middle angle of -10 + 1 * 20.5 / 2 = 0.25. The fourth has FROM equal to
  // TO, which is accepted: the step is 0 and the same point fills all four rows.
  const Case cases[] = {
      {"surface 0 --angle 0:90:4 --distance 10:30:3", 0, 3, 0, 90, 4, 10, 30, 3},
      {"surface 1 --angle=-10:10.5:3 --distance 0.1:0.3:3", 1, 3, -10, 10.5, 3, 0.1, 0.3, 3},
      {"surface 0 --famm 5 --angle 40:60:5 --distance 1000:3000:5", 0, 5, 40, 60, 5, 1000, 3000, 5},
      {"surface 3 --angle 5:5:2 --distance 7:7:2", 3, 3, 5, 5, 2, 7, 7, 2},
      // The ends of the Single range (FLT_MAX as %.9g prints it) are numbers like any other.
      {"surface 0 --angle=-3.40282347e+38:3.40282347e+38:3 --distance 0:3.40282347e+38:3", 0, 3, -3.40282347e+38,
       3.40282347e+38, 3, 0, 3.40282347e+38, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const testing::CliResult r = RunCli(c.args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Err, "");
    const std::vector<std::string> lines = Lines(r.Out);
    // One header line and one row for each point, so 0:90:4 by 10:30:3 gives 1 + 4 * 3 = 13 lines.
    // It is an ASSERT because the rows are indexed below.
    ASSERT_EQ(lines.size(), 1u + c.an * c.dn);
    // The search covers the header too, so a new column name must not contain either word.
    for (const char* bad : {"nan", "inf"}) EXPECT_EQ(r.Out.find(bad), std::string::npos) << bad;
    EXPECT_EQ(lines[0], "angle,distance,output,numerator,denominator");
    FuzzySystemArray systems;
    LoadFuzzySystems(systems);
    if (c.famm == 5) LoadFuzzySystems5X5(systems);
    // The row runs on through both loops and is never reset: it equals 1 + i * dn + j.
    std::size_t row = 1;
    for (int i = 0; i < c.an; ++i)
      for (int j = 0; j < c.dn; ++j, ++row) {
        // The point is worked out in double and narrowed once at the end. For 0:90:4 and i = 1
        // that is 0 + 1 * 90 / 3 = 30. In the last case TO minus FROM is about 6.8e38, which
        // overflows a Single but not a double. A count of 1 would divide by zero, so each case has
        // at least 2.
        const Single a = ToSingle(c.a0 + i * (c.a1 - c.a0) / (c.an - 1));
        const Single d = ToSingle(c.d0 + j * (c.d1 - c.d0) / (c.dn - 1));
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%.9g,%.9g,", static_cast<double>(a), static_cast<double>(d));
        // The engine is given the narrowed coordinates, the same values that the prefix shows.
        EXPECT_EQ(lines[row], prefix + Eval9g(systems[c.system], a, d, "%.9g,%.9g,%.9g")) << "row " << row;
      }
  }
}

TEST(CliFuzzyTest, DemoShowsEverySystemAndTheObstacleTable) {
  const testing::CliResult r = RunCli("demo");
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Err, "");
  for (const char* name : {"OBSTACLE: Angle and Distance", "TARGET: Angle and Distance",
                           "ROBOT SPEED SETTING - Target Seeking", "ROBOT SPEED SETTING - Obstacle Avoidance"})
    EXPECT_NE(r.Out.find(name), std::string::npos) << name;
  // This is the 13.5236073 of the eval test cut to two decimals.
  EXPECT_NE(r.Out.find("13.52"), std::string::npos);  // system 0 at angle 30, distance 19
  EXPECT_NE(r.Out.find("distance |"), std::string::npos);
}

// The texts are looked for anywhere in the help, so its layout may change freely. The limit of
// 10000000 points is spelled out here and again in the bad input cases, and the two must change
// together.
TEST(CliFuzzyTest, HelpExplainsEveryOption) {
  struct Case {
    const char* args;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"--help", {"eval", "surface", "demo"}},
      {"eval --help", {"SYSTEM", "ANGLE", "DISTANCE", "--famm"}},
      {"surface --help", {"SYSTEM", "--angle", "--distance", "FROM:TO:COUNT", "--famm", "at most 10000000 points"}},
      {"demo --help", {"demo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const testing::CliResult r = RunCli(c.args);
    EXPECT_EQ(r.Status, 0);
    for (const std::string& m : c.mentions) EXPECT_NE(r.Out.find(m), std::string::npos) << m;
  }
}

TEST(CliFuzzyTest, BadInputIsOneLineOnStandardErrorAndStatusTwo) {
  struct Case {
    const char* args;
    const char* names;  // the error line mentions this
  };
  // Several cases sit just past a limit. -3.5e38 is a valid double but lies below the lowest
  // Single, about -3.4028e38. A COUNT of 1000001 is one more than the 1000000 that the grid cases
  // use on an axis. 10001 * 1000 = 10001000 points is 1000 over the allowed 10000000, though both
  // counts are allowed by themselves.
  const Case cases[] = {
      {"bogus", "bogus"},
      {"", ""},
      {"eval 4 1 1", "SYSTEM"},
      {"eval -1 1 1", "SYSTEM"},
      {"eval 1.5 1 1", "SYSTEM"},
      {"eval x 1 1", "SYSTEM"},
      {"eval 0 abc 1", "ANGLE"},
      {"eval 0 1 2x", "DISTANCE"},
      {"eval 0 nan 1", "ANGLE"},
      {"eval 0 1 1e999", "DISTANCE"},
      {"eval 0 1e39 1", "ANGLE: expected a number but got '1e39'"},  // beyond the Single range, as inf
      {"eval 0 inf 1", "ANGLE: expected a number but got 'inf'"},
      {"eval 0 1 -3.5e38", "DISTANCE"},
      {"eval 0 '' 1", "ANGLE"},
      {"eval '' 1 1", "SYSTEM"},
      {"eval 0 1 1 --famm ''", "--famm"},
      {"design --famm ''", "--famm: expected 3 or 5 but got ''"},
      {"export 0 --format fll --famm ''", "--famm: expected 3 or 5 but got ''"},
      {"eval 0 1", "DISTANCE"},
      {"eval", "SYSTEM"},
      {"eval 0 1 1 2", "2"},
      {"eval 0 1 1 --famm 4", "--famm"},
      {"eval 0 1 1 --famm", "--famm"},
      {"eval 0 1 1 --famm five", "--famm"},
      {"surface 0 --angle 0:1:1 --distance 0:1:2", "COUNT"},
      {"surface 0 --angle 0:1:2 --distance 0:1:-3", "COUNT"},
      {"surface 0 --angle 0:1:2.5 --distance 0:1:2", "COUNT"},
      {"surface 0 --angle 1:0:3 --distance 0:1:2", "FROM"},
      {"surface 0 --angle 0:1:2 --distance 5:4:2", "--distance"},
      {"surface 0 --angle 0:1 --distance 0:1:2", "FROM:TO:COUNT"},
      {"surface 0 --angle 0:1:2:3 --distance 0:1:2", "FROM:TO:COUNT"},
      {"surface 0 --angle 0:y:2 --distance 0:1:2", "TO"},
      {"surface 0 --angle 0:1:2", "--distance"},
      {"surface 0 --distance 0:1:2", "--angle"},
      {"surface --angle 0:1:2 --distance 0:1:2", "SYSTEM"},
      {"surface 7 --angle 0:1:2 --distance 0:1:2", "SYSTEM"},
      {"surface 0 --angle 0:1:2 --distance 0:1:2 --famm 9", "--famm"},
      {"surface 0 --angle 0:1:2 --distance -1.7e308:1.7e308:3", "--distance FROM"},
      {"surface 0 --angle 0:1e39:2 --distance 0:1:2", "--angle TO"},
      {"surface 0 --angle 0:1:2 --distance 0:inf:2", "--distance TO"},
      {"surface 0 --angle 0:1: --distance 0:1:2", "COUNT"},
      {"surface 0 --angle 0:1:1000001 --distance 0:1:2", "COUNT"},
      // Each axis within its limit, the grid beyond the limit on the points.
      {"surface 0 --angle 0:180:1000000 --distance 0:10:1000000", "1000000000000 points"},
      {"surface 0 --angle 0:180:10001 --distance 0:10:1000", "more than the 10000000 allowed"},
      {"demo extra", "extra"},
      {"eval 0 1 1 --bogus", "--bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const testing::CliResult r = RunCli(c.args);
    EXPECT_EQ(r.Status, 2);
    // No output at all, not even the surface header: the input has to be refused before the first
    // row is printed.
    EXPECT_EQ(r.Out, "");
    const std::vector<std::string> lines = Lines(r.Err);
    ASSERT_EQ(lines.size(), 1u) << r.Err;
    EXPECT_NE(lines[0].find(c.names), std::string::npos) << lines[0];
  }
}

}  // namespace
}  // namespace fnav
