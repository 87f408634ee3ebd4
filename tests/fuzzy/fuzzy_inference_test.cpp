// Membership degrees, rule firing and weighted-average defuzzification.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fuzzy/fuzzy_class.h"
#include "fuzzy/fuzzy_test_access.h"
#include "platform/platform.h"

namespace fnav {
namespace {

struct RecordingAlerts final : Alerts {
  struct Box {
    std::string text, title;
    MsgBoxIcon icon;
  };
  std::vector<Box> boxes;
  int beeps = 0;
  void Beep() override { ++beeps; }
  void MsgBox(std::string_view text, std::string_view title, MsgBoxIcon icon) override {
    boxes.push_back({std::string(text), std::string(title), icon});
  }
};

Single Degree(Single A, Single B, Single C, Single D, Long tp, Single x) {
  FuzzyClass f;
  f.LoadInputMemFcn(0, 0, A, B, C, D, tp);
  return f.TestInputMemFcn(0, 0, x);
}

TEST(MembershipTest, DegreesFollowTheShapes) {
  struct Case {
    const char* name;
    Single A, B, C, D;
    Long tp;
    Single x, degree, tolerance;
  };
  const Case cases[] = {
      {"LS at A", 19.81f, 32, 0, 0, 0, 19.81f, 1, 0},
      {"LS below A", 19.81f, 32, 0, 0, 0, -500, 1, 0},
      {"LS middle", 19.81f, 32, 0, 0, 0, 25.905f, 0.5f, 1e-6f},
      {"LS at B", 19.81f, 32, 0, 0, 0, 32, 0, 0},
      {"LS just below B", 19.81f, 32, 0, 0, 0, 31.999f, 0.000082f, 1e-6f},
      {"LS above B", 19.81f, 32, 0, 0, 0, 1000, 0, 0},
      {"TR at A", 19, 30, 34, 45, 1, 19, 0, 0},
      {"TR below A", 19, 30, 34, 45, 1, 10, 0, 0},
      {"TR rising", 19, 30, 34, 45, 1, 24.5f, 0.5f, 1e-6f},
      {"TR at B", 19, 30, 34, 45, 1, 30, 1, 0},
      {"TR at C", 19, 30, 34, 45, 1, 34, 1, 0},
      {"TR falling", 19, 30, 34, 45, 1, 39.5f, 0.5f, 1e-6f},
      {"TR at D", 19, 30, 34, 45, 1, 45, 0, 0},
      {"TR above D", 19, 30, 34, 45, 1, 50, 0, 0},
      {"RS at A", 36, 48, 76, 0, 2, 36, 0, 0},
      {"RS middle", 36, 48, 76, 0, 2, 42, 0.5f, 0},
      {"RS at B", 36, 48, 76, 0, 2, 48, 1, 0},
      {"RS far beyond, C ignored", 36, 48, 76, 0, 2, 120, 1, 0},
      // Out-of-order trapezoids, as the editor can leave them: B > C rises up to B and
      // falls above it; anything at or above D is 0 before any other test.
      {"B > C below B", 0, 6, 4, 10, 1, 3, 0.5f, 1e-6f},
      {"B > C between C and B", 0, 6, 4, 10, 1, 5, 5.0f / 6, 1e-6f},
      {"B > C above B", 0, 6, 4, 10, 1, 7, 0.5f, 1e-6f},
      {"D below A", 5, 6, 7, 3, 1, 6.5f, 0, 0},
      {"D below B", 0, 6, 8, 4, 1, 5, 0, 0},
      // Zero-width edges are vertical steps.
      {"LS A = B at A", 5, 5, 0, 0, 0, 5, 1, 0},
      {"LS A = B above", 5, 5, 0, 0, 0, 5.0001f, 0, 0},
      {"RS A = B at A", 5, 5, 0, 0, 2, 5, 0, 0},
      {"RS A = B above", 5, 5, 0, 0, 2, 5.0001f, 1, 0},
      {"TR A = B just above A", 2, 2, 4, 6, 1, 2.0001f, 1, 0},
      {"TR C = D just below D", 2, 3, 4, 4, 1, 3.9999f, 1, 0},
      {"TR C = D at D", 2, 3, 4, 4, 1, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Single d = Degree(c.A, c.B, c.C, c.D, c.tp, c.x);
    if (c.tolerance == 0)
      EXPECT_EQ(d, c.degree);
    else
      EXPECT_NEAR(d, c.degree, c.tolerance);
  }
}

TEST(MembershipTest, DegreeIsRoundedFromADoublePrecisionProduct) {
  // 0.07 − 4e-5 is not a Single; the degree comes from the exact difference times
  // the slope, rounded once.
  EXPECT_EQ(Degree(4e-5f, 32, 0, 0, 2, 0.07f), 0.00218625297f);
}

TEST(MembershipTest, TestInputMemFcnChangesNothing) {
  FuzzyClass f;
  f.Init("S", 0, 1, 2, 3, 7);
  f.LoadInputMemFcn(0, 0, 0, 10, 0, 0, 2);
  f.LoadOutputVariable(0, 4);
  const std::array<Single, 2> in{5, 0};
  f.Fuzzy_System(in);
  const Single num = f.GetFuzzyOutNumerator(), den = f.GetFuzzyOutDenominator();
  EXPECT_EQ(f.TestInputMemFcn(0, 0, 2.5f), 0.25f);
  EXPECT_EQ(f.GetFuzzyOutNumerator(), num);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), den);
  EXPECT_EQ(f.InputMemFcn(0, 0).B, 10);
}

TEST(GetArrayMinTest, Minimum) {
  struct Case {
    std::vector<Single> values;
    Integer count;
    Single min;
  };
  const Case cases[] = {
      {{3, 1, 2}, 3, 1}, {{0.2f, 0.7f}, 2, 0.2f}, {{0.7f, 0.2f}, 2, 0.2f}, {{5, 1}, 1, 5},
      {{5, 1}, 0, 5},    {{5, 1}, -3, 5},        {{1, 1, 0}, 2, 1},       {{2, 2, 2, 2, 2, -1}, 6, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values.size() << " values, count " << c.count);
    EXPECT_EQ(GetArrayMin(c.values.data(), c.count), c.min);
  }
  const Single withNaN[] = {1, std::nanf("")};
  EXPECT_EQ(GetArrayMin(withNaN, 2), 1);
}

// A 3x3 system over x (input 0) and y (input 1). At x = 3 the x sets have degrees
// 0.25, 0.75 and 0; at y = 0 only y set 0 has a degree (1), above 101 no y set has one.
// Only the rules (X 0, Y 0) -> 10 and (X 1, Y 0) -> 35 can fire.
class TwoRuleSystem : public testing::Test {
 protected:
  void SetUp() override {
    f.Init("two rules", 0, 1, 2, 3, 7);
    f.LoadInputMemFcn(0, 0, 0, 4, 0, 0, 0);
    f.LoadInputMemFcn(0, 1, 0, 4, 0, 0, 2);
    f.LoadInputMemFcn(0, 2, 1000, 1001, 0, 0, 2);
    f.LoadInputMemFcn(1, 0, 100, 101, 0, 0, 0);
    f.LoadInputMemFcn(1, 1, 200, 210, 220, 230, 1);
    f.LoadInputMemFcn(1, 2, 200, 210, 0, 0, 2);
    const Single outputs[] = {80, 60, 35, 25, 10, 3, 0.69f};
    for (int o = 0; o < 7; ++o) f.LoadOutputVariable(o, outputs[o]);
    for (int r = 0; r < 9; ++r) f.LoadRule(r, r % 3, 2 - r / 3, 0);
    f.LoadRule(6, 0, 0, 4);  // (X 0, Y 0) -> 10
    f.LoadRule(7, 1, 0, 2);  // (X 1, Y 0) -> 35
  }
  Single Eval(Single x, Single y) {
    const std::array<Single, 2> in{x, y};
    return f.Fuzzy_System(in);
  }
  FuzzyClass f;
};

TEST_F(TwoRuleSystem, TwoRulesGiveTheWeightedAverage) {
  EXPECT_EQ(Eval(3, 0), 28.75f);
  EXPECT_EQ(f.GetFuzzyOutNumerator(), 28.75f);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 1);
}

TEST_F(TwoRuleSystem, OneRuleGivesItsSingletonExactly) {
  f.LoadRule(6, 0, 0, 6);
  EXPECT_EQ(Eval(-100, 0), 0.69f);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 1);
}

TEST_F(TwoRuleSystem, FiringStrengthIsTheMinimumOfTheAntecedents) {
  // x = 3.2: 0.2 in x set 0, 0.8 in x set 1; y = 100.3: 0.7 in y set 0. The first
  // rule fires with its x degree, the second with its y degree.
  const Single x0 = f.TestInputMemFcn(0, 0, 3.2f), x1 = f.TestInputMemFcn(0, 1, 3.2f);
  const Single y0 = f.TestInputMemFcn(1, 0, 100.3f);
  ASSERT_NEAR(x0, 0.2f, 1e-6f);
  ASSERT_NEAR(x1, 0.8f, 1e-6f);
  ASSERT_NEAR(y0, 0.7f, 1e-5f);
  EXPECT_NEAR(Eval(3.2f, 100.3f), (0.2f * 10 + 0.7f * 35) / 0.9f, 1e-4f);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), ToSingle(static_cast<double>(x0) + static_cast<double>(y0)));
  EXPECT_EQ(f.GetFuzzyOutNumerator(), ToSingle(static_cast<double>(y0) * 35 + ToSingle(static_cast<double>(x0) * 10)));
}

TEST_F(TwoRuleSystem, NoFiringRuleGivesZeroAndKeepsTheLastSums) {
  EXPECT_EQ(Eval(3, 150), 0);
  EXPECT_EQ(f.GetFuzzyOutNumerator(), 0);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 0);
  ASSERT_EQ(Eval(3, 0), 28.75f);
  f.LoadRule(6, 2, 0, 4);
  f.LoadRule(7, 2, 0, 2);
  EXPECT_EQ(Eval(3, 0), 0);  // every rule with a positive y degree now needs x set 2
  EXPECT_EQ(f.GetFuzzyOutNumerator(), 28.75f);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 1);
}

// One input, three sets, rule r testing set r. Degrees come from a right shoulder
// rising from 0 to 1, so the input value is the degree.
class OneInputSystem : public testing::Test {
 protected:
  void SetUp() override {
    f.Init("one input", 0, 0, 1, 3, 3);
    f.LoadInputMemFcn(0, 0, 5, 6, 0, 0, 0);  // 1 for every small input
    f.LoadInputMemFcn(0, 1, 0, 1, 0, 0, 2);
    f.LoadInputMemFcn(0, 2, 0, 1, 0, 0, 2);
    for (int r = 0; r < 3; ++r) {
      f.LoadOutputVariable(r, 10);
      f.LoadRule(r, r, 0, r);
    }
  }
  FuzzyClass f;
};

TEST_F(OneInputSystem, SumsAreRoundedToSingleAfterEveryRule) {
  // Each small weight is below half a Single step of the running sums, so they vanish
  // one by one; summed in double first they would have moved both sums up a step.
  const std::array<Single, 1> in{3e-8f};
  EXPECT_EQ(f.Fuzzy_System(in), 10);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 1);
  EXPECT_EQ(f.GetFuzzyOutNumerator(), 10);
  EXPECT_NE(ToSingle(1.0 + 2.0 * static_cast<double>(3e-8f)), 1.0f);
  EXPECT_NE(ToSingle(10.0 + 20.0 * static_cast<double>(3e-8f)), 10.0f);
}

TEST(FuzzySystemTest, ThresholdIsTheSingleNearestTheMillionth) {
  // A single rule whose weight is exactly the threshold still produces an output;
  // the next Single below it does not.
  const Single limit = ToSingle(0.000001);
  struct Case {
    Single weight;
    Single out;
  };
  const Case cases[] = {{limit, 7}, {std::nextafter(limit, 0.0f), 0}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    FuzzyClass f;
    f.Init("S", 0, 0, 1, 1, 1);
    f.LoadInputMemFcn(0, 0, 0, 1, 0, 0, 2);
    f.LoadOutputVariable(0, 7);
    f.LoadRule(0, 0, 0, 0);
    const std::array<Single, 1> in{c.weight};
    ASSERT_EQ(f.TestInputMemFcn(0, 0, c.weight), c.weight);
    EXPECT_EQ(f.Fuzzy_System(in), c.out);
    EXPECT_EQ(f.GetFuzzyOutDenominator(), c.out != 0 ? c.weight : 0);
  }
}

TEST(FuzzySystemTest, DegenerateSetsKeepEveryOutputFinite) {
  // The sets of a system whose vertices were dragged onto each other, evaluated on a
  // grid that passes through every vertex.
  FuzzyClass f;
  f.Init("S", 0, 1, 2, 3, 7);
  f.LoadInputMemFcn(0, 0, 10, 10, 0, 0, 0);
  f.LoadInputMemFcn(0, 1, 10, 10, 20, 20, 1);
  f.LoadInputMemFcn(0, 2, 20, 20, 0, 0, 2);
  f.LoadInputMemFcn(1, 0, 0, 1e-30f, 0, 0, 0);
  f.LoadInputMemFcn(1, 1, 5, 10, 15, 20, 1);
  f.LoadInputMemFcn(1, 2, 5, 10, 0, 0, 2);
  f.Set_VertexB(1, 1, 5);
  f.Set_VertexD(1, 1, 15);
  f.Set_VertexA(1, 2, 10);
  for (int o = 0; o < 7; ++o) f.LoadOutputVariable(o, 10.0f * o);
  for (int r = 0; r < 9; ++r) f.LoadRule(r, r % 3, 2 - r / 3, r % 7);
  for (int v = 0; v < 2; ++v)
    for (int s = 0; s < 3; ++s) {
      ASSERT_TRUE(std::isfinite(f.InputMemFcn(v, s).RisingSlope));
      ASSERT_TRUE(std::isfinite(f.InputMemFcn(v, s).FallingSlope));
    }
  for (int i = -4; i <= 100; ++i)
    for (int j = -4; j <= 100; ++j) {
      const std::array<Single, 2> in{0.25f * i, 0.25f * j};
      const Single out = f.Fuzzy_System(in);
      ASSERT_TRUE(std::isfinite(out)) << in[0] << ", " << in[1];
      ASSERT_GE(out, 0);
      ASSERT_LE(out, 60);
      ASSERT_TRUE(std::isfinite(f.GetFuzzyOutNumerator()));
      ASSERT_TRUE(std::isfinite(f.GetFuzzyOutDenominator()));
    }
}

TEST(FuzzySystemTest, UnknownShapeCodeGivesZeroAfterTheFatalBox) {
  RecordingAlerts alerts;
  FuzzyClass f;
  f.SetAlerts(&alerts);
  f.LoadInputMemFcn(0, 0, 0, 1, 0, 0, 2);
  FuzzyClassTestAccess::Record(f, 0, 0).Tp = 5;
  EXPECT_EQ(f.TestInputMemFcn(0, 0, 3), 0);
  ASSERT_EQ(alerts.boxes.size(), 1u);
  EXPECT_EQ(alerts.boxes[0].text, "Error detected: Trapz = 0");
  EXPECT_EQ(alerts.boxes[0].title, "F A T A L  E R R O R");
  EXPECT_EQ(alerts.boxes[0].icon, MsgBoxIcon::Critical);

  // In inference the record answers 0 each time a rule tests it.
  f.Init("S", 0, 1, 2, 3, 7);
  f.LoadInputMemFcn(1, 0, 100, 101, 0, 0, 0);
  f.LoadInputMemFcn(0, 1, 100, 101, 0, 0, 0);
  f.LoadOutputVariable(1, 4);
  for (int r = 0; r < 9; ++r) f.LoadRule(r, 1, 0, 1);
  f.LoadRule(0, 0, 0, 0);
  f.LoadRule(1, 0, 0, 0);
  const std::array<Single, 2> in{3, 0};
  EXPECT_EQ(f.Fuzzy_System(in), 4);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 7);
  EXPECT_EQ(alerts.boxes.size(), 3u);

  FuzzyClass silent;
  FuzzyClassTestAccess::Record(silent, 2, 2).Tp = -1;
  EXPECT_EQ(silent.TestInputMemFcn(2, 2, 0), 0);
}

// Fuzzy_System takes shortcuts (each set evaluated once, rules without a degree
// skipped); on any system and any input it must give what evaluating every rule with
// its own membership degrees gives, to the bit, including the kept sums.
struct SystemSpec {
  const char* name;
  Integer xAxis, yAxis, inputs, regions;
  std::vector<std::array<float, 6>> sets;  // input, set, A, B, C, D; the shape is in column 6
  std::vector<Long> shapes;
  std::vector<std::array<Integer, 4>> rules;  // rule, X set, Y set, output
  std::vector<Single> outputs;
};

FuzzyClass Build(const SystemSpec& spec) {
  FuzzyClass f;
  f.Init(spec.name, spec.xAxis, spec.yAxis, spec.inputs, spec.regions, 8);
  for (std::size_t k = 0; k < spec.sets.size(); ++k) {
    const auto& v = spec.sets[k];
    f.LoadInputMemFcn(static_cast<Integer>(v[0]), static_cast<Integer>(v[1]), v[2], v[3], v[4], v[5], spec.shapes[k]);
  }
  for (std::size_t o = 0; o < spec.outputs.size(); ++o) f.LoadOutputVariable(static_cast<Integer>(o), spec.outputs[o]);
  for (const auto& r : spec.rules) f.LoadRule(r[0], r[1], r[2], r[3]);
  return f;
}

std::uint32_t Bits(Single v) { return std::bit_cast<std::uint32_t>(v); }

TEST(FuzzySystemTest, ShortcutsMatchEvaluatingEveryRule) {
  const Single inf = std::numeric_limits<Single>::infinity();
  std::vector<std::array<Integer, 4>> grid3;
  for (Integer r = 0; r < 9; ++r) grid3.push_back({r, static_cast<Integer>(r % 3), static_cast<Integer>(2 - r / 3), static_cast<Integer>(r % 7)});
  const std::vector<Single> outs = {80, 60, 35, 25, 10, 3, 0, -7.5f};
  const SystemSpec specs[] = {
      {"ordered", 0, 1, 2, 3,
       {{0, 0, 19.81f, 32, 0, 0}, {0, 1, 19, 30, 34, 45}, {0, 2, 36, 48, 76, 112},
        {1, 0, 15.84f, 17.39f, 0, 0}, {1, 1, 14.67f, 17.05f, 20.81f, 22.76f}, {1, 2, 20.51f, 22.76f, 0, 0}},
       {0, 1, 2, 0, 1, 2}, grid3, outs},
      {"out of order and gaps", 1, 0, 2, 3,
       {{0, 0, 10, 5, 0, 0}, {0, 1, 0, 6, 4, 10}, {0, 2, 50, 40, 0, 0},
        {1, 0, 2, 3, 0, 0}, {1, 1, 5, 6, 7, 3}, {1, 2, 8, 9, 0, 0}},
       {0, 1, 2, 0, 1, 2}, grid3, outs},
      {"zero-width edges", 0, 1, 2, 3,
       {{0, 0, 10, 10, 0, 0}, {0, 1, 10, 10, 20, 20}, {0, 2, 20, 20, 0, 0},
        {1, 0, 0, 1e-30f, 0, 0}, {1, 1, 5, 5, 15, 15}, {1, 2, 5, 5, 0, 0}},
       {0, 1, 2, 0, 1, 2}, grid3, outs},
      {"shapes differ between the inputs", 0, 1, 2, 3,
       {{0, 0, 1, 5, 0, 0}, {0, 1, 2, 6, 8, 12}, {0, 2, 7, 20, 0, 0},
        {1, 0, 2, 6, 9, 12}, {1, 1, 1, 4, 0, 0}, {1, 2, 7, 20, 0, 0}},
       {0, 1, 2, 1, 2, 2}, grid3, outs},
      {"inputs 2 and 4, sets beyond the region count, repeated rules", 4, 2, 2, 2,
       {{4, 0, 1, 5, 0, 0}, {4, 5, 2, 6, 8, 12}, {2, 0, 3, 9, 0, 0}, {2, 3, 4, 7, 9, 13}, {4, 3, 1, 2, 3, 4}, {2, 5, 1, 2, 0, 0}},
       {0, 1, 2, 1, 1, 2},
       {{0, 0, 3, 1}, {1, 5, 0, 2}, {2, 5, 3, 7}, {3, 5, 3, 7}},
       outs},
      {"one input", 0, 0, 1, 3,
       {{0, 0, 1, 5, 0, 0}, {0, 1, 2, 6, 8, 12}, {0, 2, 7, 20, 0, 0}},
       {0, 1, 2}, {{0, 0, 0, 1}, {1, 1, 0, 2}, {2, 2, 0, 3}}, outs},
      {"an infinite singleton", 0, 1, 2, 3,
       {{0, 0, 1, 5, 0, 0}, {0, 1, 2, 6, 8, 12}, {0, 2, 7, 20, 0, 0},
        {1, 0, 2, 6, 0, 0}, {1, 1, 1, 4, 5, 9}, {1, 2, 7, 20, 0, 0}},
       {0, 1, 2, 0, 1, 2}, grid3, {1, 2, 3, 4, 5, 6, inf, 8}},
      {"an infinite vertex", 0, 1, 2, 3,
       {{0, 0, -inf, 5, 0, 0}, {0, 1, -inf, 6, 8, 12}, {0, 2, 7, inf, 0, 0},
        {1, 0, 2, 6, 0, 0}, {1, 1, 1, 4, 5, inf}, {1, 2, 7, 20, 0, 0}},
       {0, 1, 2, 0, 1, 2}, grid3, outs},
  };
  for (const SystemSpec& spec : specs) {
    SCOPED_TRACE(spec.name);
    FuzzyClass fast = Build(spec);
    FuzzyClass plain = fast;
    // Every vertex, its neighbours one Single away, a grid and the awkward values.
    std::vector<Single> values = {-inf, inf, std::nanf(""), 0, -0.0f, 1e-30f};
    for (const auto& v : spec.sets)
      for (int k = 2; k < 6; ++k)
        values.insert(values.end(), {v[k], std::nextafter(v[k], -inf), std::nextafter(v[k], inf)});
    for (int k = -10; k <= 130; k += 4) values.push_back(0.37f * k);
    int checked = 0;
    for (Single a : values)
      for (Single b : values) {
        std::array<Single, 6> in{};
        in.fill(b);
        in[spec.xAxis] = a;
        const Single got = fast.Fuzzy_System(in.data());
        const Single want = FuzzyClassTestAccess::EvaluateEveryRule(plain, in.data());
        if (Bits(got) != Bits(want) || Bits(fast.GetFuzzyOutNumerator()) != Bits(plain.GetFuzzyOutNumerator()) ||
            Bits(fast.GetFuzzyOutDenominator()) != Bits(plain.GetFuzzyOutDenominator())) {
          ADD_FAILURE() << "at " << a << ", " << b << ": " << got << " (" << fast.GetFuzzyOutNumerator() << " / "
                        << fast.GetFuzzyOutDenominator() << ") instead of " << want << " ("
                        << plain.GetFuzzyOutNumerator() << " / " << plain.GetFuzzyOutDenominator() << ")";
          return;
        }
        ++checked;
      }
    EXPECT_GT(checked, 500);
  }
}

TEST(FuzzySystemTest, EditsReachTheNextEvaluation) {
  // Whatever the inference keeps between calls must follow every change.
  FuzzyClass f;
  f.Init("S", 0, 1, 2, 3, 7);
  f.LoadInputMemFcn(0, 0, 0, 4, 0, 0, 0);
  f.LoadInputMemFcn(0, 1, 0, 4, 0, 0, 2);
  f.LoadInputMemFcn(1, 0, 100, 101, 0, 0, 0);
  f.LoadOutputVariable(0, 10);
  f.LoadOutputVariable(1, 35);
  f.LoadRule(6, 0, 0, 0);
  f.LoadRule(7, 1, 0, 1);
  for (int r = 0; r < 9; ++r)
    if (r != 6 && r != 7) f.LoadRule(r, 2, 2, 2);
  const std::array<Single, 2> in{3, 0};
  EXPECT_EQ(f.Fuzzy_System(in), 28.75f);
  f.LoadOutputVariable(1, 15);
  EXPECT_EQ(f.Fuzzy_System(in), 13.75f);
  f.Set_VertexB(0, 1, 6);  // x set 1 now 0.5 at 3
  EXPECT_NEAR(f.Fuzzy_System(in), (0.25f * 10 + 0.5f * 15) / 0.75f, 1e-5f);
  f.LoadRule(7, 2, 0, 1);  // the second rule now needs x set 2, which has no degree
  EXPECT_EQ(f.Fuzzy_System(in), 10);
  f.LoadInputMemFcn(0, 0, 0, 4, 0, 0, 2);  // x set 0 turned into a right shoulder: 0.75
  EXPECT_EQ(f.Fuzzy_System(in), 10);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 0.75f);
  FuzzyClassTestAccess::Record(f, 0, 0).A = 2;  // written directly: (3 − 2) · 1/4
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 0.75f);
  f.Fuzzy_System(in);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 0.25f);
  f.Init("S", 1, 0, 2, 3, 7);  // axes swapped: all rules test set 0 of each
  const std::array<Single, 2> swapped{50, 3};
  EXPECT_EQ(f.Fuzzy_System(swapped), 10);
}

}  // namespace
}  // namespace fnav
