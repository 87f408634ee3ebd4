// The navigator's four systems: their worked examples, their structure, and golden
// input -> output tables on a coarse grid.
#include "knowledge/navigator_systems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fnav {
namespace {

// Evaluating also leaves the numerator and denominator of the weighted average in the system.
// Callers that check these sums must read them before the next evaluation of the same system.
Single Eval(FuzzyClass& system, Single angle, Single distance) {
  const std::array<Single, 2> in{angle, distance};
  return system.Fuzzy_System(in);
}

// One tolerance serves the output and both sums. A tolerance of 0 asks for exact equality, which
// suits examples whose values come out without rounding.
struct Example {
  int system;
  Single angle, distance;
  Single output, numerator, denominator;  // a negative numerator or denominator is not checked
  Single tolerance;
};

void CheckExamples(FuzzySystemArray& systems, const std::vector<Example>& examples) {
  for (const Example& e : examples) {
    SCOPED_TRACE(testing::Message() << "system " << e.system << " at " << e.angle << ", " << e.distance);
    FuzzyClass& s = systems[e.system];
    // Has to run before the two getters below, which return the sums of the latest evaluation.
    EXPECT_NEAR(Eval(s, e.angle, e.distance), e.output, e.tolerance);
    if (e.numerator >= 0) {
      EXPECT_NEAR(s.GetFuzzyOutNumerator(), e.numerator, e.tolerance);
    }
    if (e.denominator >= 0) {
      EXPECT_NEAR(s.GetFuzzyOutDenominator(), e.denominator, e.tolerance);
    }
  }
}

TEST(NavigatorSystemsTest, ThreeByThreeWorkedExamples) {
  FuzzySystemArray systems;
  LoadFuzzySystems(systems);
  // Angle 30 lies on the falling edge from 19.81 to 32, so w = -2 / -12.19 = 0.164. One rule adds
  // w * 35 and another, at full strength, adds 10, so the output is 15.74 / 1.164 = 13.52.
  const Single w = (30.0f - 32) / (19.81f - 32);  // angle set 0 at 30
  // The second example has output 0 but denominator 0.75, from (45 - 36) / (48 - 36) on the rising
  // edge of angle set 2. This tells a rule that fired with output value 0 from no rule firing at
  // all.
  CheckExamples(systems, {
                             {0, 30, 19, (w * 35 + 10) / (w + 1), w * 35 + 10, w + 1, 1e-4f},
                             {0, 45, 30, 0, 0, 0.75f, 1e-6f},
                             {1, 60, 30, 20, 20, 1, 0},
                             {2, 10, 40, 5.5f, 5.5f, 1, 0},
                             {3, 10, 40, 2.37f, 2.37f, 1, 0},
                             {3, 100, 5, 2.37f, 2.37f, 1, 0},
                         });
  EXPECT_NEAR(Eval(systems[0], 30, 19), 13.52f, 0.005f);
  // A right shoulder stays at 1 for any larger input: 120 is beyond both the stored C of 76 and
  // the dropped D of 112.
  EXPECT_EQ(systems[0].TestInputMemFcn(0, 2, 120), 1);
}

TEST(NavigatorSystemsTest, FiveByFiveWorkedExamples) {
  FuzzySystemArray systems;
  LoadFuzzySystems(systems);
  LoadFuzzySystems5X5(systems);
  // Distances 0, 600 and 1171 must agree, since the nearest set is a left shoulder that is full up
  // to its A at 1171. The 41.5 at angle 52 equals (35 + 48) / 2, as two rules firing at 0.5 each
  // would give, with the strengths still adding up to 1.
  CheckExamples(systems, {
                             {0, 45, 0, 35, 35, 1, 0},
                             {0, 45, 600, 35, 35, 1, 0},
                             {0, 45, 1171, 35, 35, 1, 0},
                             {0, 52, 100, 41.5f, 41.5f, 1, 0},
                             {1, 52, 100, 16, 16, 1, 0},
                             {0, 90, 100, 48, 48, 1, 0},
                             {0, 90, 2600, 90, 90, 1, 0},
                             {1, 16, 1500, 3, -1, -1, 1e-6f},
                             // the speed systems still answer as before
                             {2, 10, 40, 5.5f, 5.5f, 1, 0},
                             {3, 100, 5, 2.37f, 2.37f, 1, 0},
                         });
}

TEST(NavigatorSystemsTest, NamesSizesAndRuleOrder) {
  struct Expected {
    const char* name;
    int regions;
  };
  FuzzySystemArray systems;
  LoadFuzzySystems(systems);
  const Expected three[] = {{"OBSTACLE: Angle and Distance", 3},
                            {"TARGET: Angle and Distance", 3},
                            {"ROBOT SPEED SETTING - Target Seeking", 3},
                            {"ROBOT SPEED SETTING - Obstacle Avoidance", 3}};
  const Expected five[] = {{"Obstacle Distance and Obstacle Angle", 5},
                           {"Target Distance and Target Angle", 5},
                           three[2],
                           three[3]};
  // The first pass checks the 3x3 systems; the load at the end of the loop body then prepares the
  // second pass. Both arrays decay to pointers in the braced list, so expected[k] is the entry for
  // system k.
  for (const auto& expected : {three, five}) {
    for (int k = 0; k < 4; ++k) {
      const FuzzyClass& s = systems[k];
      SCOPED_TRACE(s.SystemName());
      const int n = expected[k].regions;
      EXPECT_EQ(s.SystemName(), expected[k].name);
      EXPECT_EQ(s.NumOfInputs(), 2);
      EXPECT_EQ(s.Get_No_Of_Inp_Regions(), n);
      EXPECT_EQ(s.NumOfOutputs(), 7);
      ASSERT_EQ(s.NumOfRules(), n * n);
      for (int r = 0; r < n * n; ++r) {
        EXPECT_EQ(s.Rule(r).InputIndex[0], 0);
        EXPECT_EQ(s.Rule(r).InputIndex[1], 1);
        // The X set runs fastest and the Y set counts down from the last. With n = 3, rule 5 has X
        // set 2 and Y set 3 - 1 - 1 = 1.
        EXPECT_EQ(s.Rule(r).SetIndex[0], r % n);
        EXPECT_EQ(s.Rule(r).SetIndex[1], n - 1 - r / n);
      }
      for (int v = 0; v < 2; ++v)
        for (int set = 0; set < n; ++set) {
          const TrapzMemFcn& m = s.InputMemFcn(v, set);
          // The first set is a left shoulder (0), the last a right shoulder (2) and those between
          // are trapezoids (1). Shoulders store D as 0.
          EXPECT_EQ(m.Tp, set == 0 ? 0 : set == n - 1 ? 2 : 1);
          if (m.Tp != 1) {
            EXPECT_EQ(m.D, 0);
          }
          // Strictly less, because with A equal to B the sloping edge between them would have no
          // width.
          EXPECT_LT(m.A, m.B);
        }
    }
    LoadFuzzySystems5X5(systems);
  }
}

TEST(NavigatorSystemsTest, StoredValuesTheTablesSingleOut) {
  FuzzySystemArray systems;
  LoadFuzzySystems(systems);
  // A right shoulder keeps the C it was loaded with; a loaded D of 112 is dropped.
  EXPECT_EQ(systems[0].InputMemFcn(0, 2).C, 76);
  EXPECT_EQ(systems[0].InputMemFcn(0, 2).D, 0);
  EXPECT_EQ(systems[2].InputMemFcn(0, 2).C, 180);
  EXPECT_EQ(systems[3].InputMemFcn(1, 2).C, 34.71f);
  EXPECT_EQ(systems[0].InputMemFcn(0, 0).A, 19.81f);
  EXPECT_EQ(systems[1].InputMemFcn(0, 1).C, 30.57f);
  // The speed systems load outputs 5 down to 0 and leave output 6 at 0.
  const Single seeking[] = {0.15f, 0.39f, 0.69f, 2.37f, 4.048f, 5.5f, 0};
  const Single avoiding[] = {0.15f, 0.39f, 0.69f, 2.37f, 5.52f, 7.5f, 0};
  for (int o = 0; o < 7; ++o) {
    EXPECT_EQ(systems[2].OutputValue(o), seeking[o]);
    EXPECT_EQ(systems[3].OutputValue(o), avoiding[o]);
  }
  EXPECT_EQ(systems[0].OutputValue(0), 80);
  EXPECT_EQ(systems[1].OutputValue(5), 3);
  // FAMM corners: rule 0 is (X 0, Y 2), rule 8 is (X 2, Y 0).
  EXPECT_EQ(systems[0].Rule(0).OutputIndex, 3);
  EXPECT_EQ(systems[0].Rule(2).OutputIndex, 6);
  EXPECT_EQ(systems[1].Rule(0).OutputIndex, 5);
  EXPECT_EQ(systems[1].Rule(8).OutputIndex, 2);
  EXPECT_EQ(systems[2].Rule(6).OutputIndex, 2);
  EXPECT_EQ(systems[3].Rule(2).OutputIndex, 4);
  LoadFuzzySystems5X5(systems);
  // With five sets per input, rule 4 is (X 4, Y 4), rule 20 is (X 0, Y 0), rule 15 is (X 0, Y 1)
  // and rule 16 is (X 1, Y 1).
  EXPECT_EQ(systems[0].Rule(4).OutputIndex, 6);
  EXPECT_EQ(systems[1].Rule(4).OutputIndex, 6);
  EXPECT_EQ(systems[1].Rule(20).OutputIndex, 1);
  EXPECT_EQ(systems[1].Rule(15).OutputIndex, 1);
  EXPECT_EQ(systems[1].Rule(16).OutputIndex, 1);
  EXPECT_EQ(systems[0].OutputValue(5), 70);
}

// The 5x5 load rewrites systems 0 and 1 only, while the 3x3 load rewrites all four in place. An
// edit to a speed system thus survives the first and is lost with the second.
TEST(NavigatorSystemsTest, LoadingDiscardsEditsAndTheFiveByFiveSystems) {
  FuzzySystemArray systems;
  LoadFuzzySystems(systems);
  systems[0].Set_VertexB(0, 0, 40);
  systems[2].Set_VertexA(1, 1, 5);
  LoadFuzzySystems5X5(systems);
  EXPECT_EQ(systems[2].InputMemFcn(1, 1).A, 5);  // the speed systems keep their edits
  LoadFuzzySystems(systems);
  EXPECT_EQ(systems[0].InputMemFcn(0, 0).B, 32);
  EXPECT_EQ(systems[2].InputMemFcn(1, 1).A, 9.25f);
  // Back to 3 * 3 rules, so the inference no longer reaches the two extra sets.
  EXPECT_EQ(systems[0].NumOfRules(), 9);
  // Sets 3 and 4 of the 5x5 load stay in memory, unused.
  EXPECT_EQ(systems[0].InputMemFcn(1, 4).A, 2436);
  EXPECT_NEAR(Eval(systems[0], 30, 19), 13.52f, 0.005f);
}

struct GoldenRow {
  int system;
  Single angle, distance, output, numerator, denominator;
};

// A file that cannot be opened and one with another header both give an empty list; the caller's
// row count turns that into a failure.
std::vector<GoldenRow> ReadGolden(const std::string& file) {
  std::ifstream in(std::string(FUZZYNAV_TEST_DATA_DIR) + "/" + file);
  std::vector<GoldenRow> rows;
  std::string line;
  if (!std::getline(in, line) || line != "system,angle,distance,output,numerator,denominator") return rows;
  while (std::getline(in, line)) {
    GoldenRow r{};
    std::istringstream fields(line);
    std::string f[6];
    for (std::string& field : f) std::getline(fields, field, ',');
    r.system = std::atoi(f[0].c_str());
    Single* values[] = {&r.angle, &r.distance, &r.output, &r.numerator, &r.denominator};
    // The values follow the column order, starting after the system column. Parsing straight to
    // float lets the results be compared exactly. strtof reports no error here: text that holds no
    // number becomes 0.
    for (int i = 0; i < 5; ++i) *values[i] = std::strtof(f[i + 1].c_str(), nullptr);
    rows.push_back(r);
  }
  return rows;
}

void CheckGolden(const std::string& file, bool fiveByFive, std::size_t expectedRows) {
  const std::vector<GoldenRow> rows = ReadGolden(file);
  // Stops here on a wrong count, since a short or empty table would otherwise pass with few or no
  // comparisons.
  ASSERT_EQ(rows.size(), expectedRows) << file << " is missing or damaged";
  FuzzySystemArray systems;
  LoadFuzzySystems(systems);
  if (fiveByFive) LoadFuzzySystems5X5(systems);
  int mismatches = 0;
  for (const GoldenRow& g : rows) {
    FuzzyClass& s = systems[g.system];
    const Single out = Eval(s, g.angle, g.distance);
    // Exact comparison without a tolerance, so even a changed order of float operations can show
    // up. A NaN result counts as a mismatch because it equals nothing.
    const bool same = out == g.output && s.GetFuzzyOutNumerator() == g.numerator &&
                      s.GetFuzzyOutDenominator() == g.denominator;
    // The count goes up only on a mismatch and covers all of them, but just the first ten are
    // printed. The check after the loop reports the total.
    if (!same && ++mismatches <= 10)
      ADD_FAILURE() << file << ": system " << g.system << " at " << g.angle << ", " << g.distance << " gives " << out
                    << " (" << s.GetFuzzyOutNumerator() << " / " << s.GetFuzzyOutDenominator() << "), expected "
                    << g.output << " (" << g.numerator << " / " << g.denominator << ")";
  }
  EXPECT_EQ(mismatches, 0);
}

// Four systems with 31 * 26 = 806 points each make 3224 rows.
TEST(NavigatorSystemsGoldenTest, ThreeByThree) { CheckGolden("golden_3x3.csv", false, 4 * 31 * 26); }
// Only the two systems that the 5x5 load replaces are covered, with 31 * 31 = 961 points each, or
// 1922 rows.
TEST(NavigatorSystemsGoldenTest, FiveByFive) { CheckGolden("golden_5x5.csv", true, 2 * 31 * 31); }

}  // namespace
}  // namespace fnav
