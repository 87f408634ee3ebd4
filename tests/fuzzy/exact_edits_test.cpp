/*
 * Checks the editing path for typed values: text is parsed to a Single, tested against the order
 * of the set's corners, and only then written to a fuzzy system. Each step reports through a
 * string that is empty on success and holds the reason on refusal. The first two tests exercise
 * the parser and the order check alone, and the rest go through the entry functions on loaded
 * systems. There, a refusal must leave the system unchanged, while an accepted edit must equal the
 * same change made through the class's own setters and loaders.
 */
#include "fuzzy/exact_edits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/design.h"
#include "knowledge/navigator_systems.h"

namespace fnav {
namespace {

TEST(ParseSingle, ReadsFiniteNumbersAndRefusesTheRest) {
  const struct {
    const char* Text;
    bool Read;
    double Value;
  } cases[] = {
      {"12.5", true, 12.5}, {" 7 ", true, 7},     {"+3", true, 3},     {"-0.5", true, -0.5}, {"1e-30", true, 1e-30},
      {"19.81", true, 19.81}, {"", false, 0},     {"   ", false, 0},   {"abc", false, 0},    {"nan", false, 0},
      {"inf", false, 0},    {"-inf", false, 0},   {"1e40", false, 0},  {"12,5", false, 0},   {"1.2.3", false, 0},
      {"0x10", false, 0},   {"5 5", false, 0},    {"+", false, 0},
      // A design holds nothing beyond a million, so nothing typed may go past it either.
      {"1e6", true, 1e6},   {"-1000000", true, -1e6}, {"1000001", false, 0}, {"-2e6", false, 0}, {"3e38", false, 0},
  };
  for (const auto& c : cases) {
    // No case expects -123, so a parser that wrote a partial result before refusing the text would
    // be caught below.
    Single v = -123;
    const std::string why = ParseSingle(c.Text, v);
    EXPECT_EQ(why.empty(), c.Read) << "'" << c.Text << "': " << why;
    if (c.Read) {
      // The comparison is exact, so the expected double is rounded to Single first; 19.81, for
      // one, has no exact Single.
      EXPECT_EQ(v, ToSingle(c.Value)) << c.Text;
    } else {
      EXPECT_EQ(v, -123) << "a refused text changed the value: " << c.Text;
    }
  }
}

TEST(CheckVertexOrder, KeepsTheCornersASetUsesInOrder) {
  TrapzMemFcn trapezoid;
  trapezoid.Tp = 1;
  trapezoid.A = 19, trapezoid.B = 30, trapezoid.C = 34, trapezoid.D = 45;
  TrapzMemFcn shoulder;
  shoulder.Tp = 2;
  shoulder.A = 36, shoulder.B = 48, shoulder.C = 76;
  // Bounds are inclusive: B of the trapezoid may reach C at 34 but not 34.5. An outer corner is
  // free on its open side, so A may be -100. The right shoulder uses only A and B: B may go to
  // 500, past C = 76, while vertices 2 and 3 are refused.
  const struct {
    const TrapzMemFcn* Set;
    int Vertex;
    Single Value;
    bool Allowed;
  } cases[] = {
      {&trapezoid, 1, 18, false}, {&trapezoid, 1, 19, true},  {&trapezoid, 1, 34, true}, {&trapezoid, 1, 34.5f, false},
      {&trapezoid, 0, -100, true}, {&trapezoid, 0, 31, false}, {&trapezoid, 2, 46, false}, {&trapezoid, 3, 34, true},
      {&trapezoid, 3, 33, false}, {&shoulder, 0, 48, true},    {&shoulder, 0, 49, false},  {&shoulder, 1, 35, false},
      {&shoulder, 1, 500, true},  {&shoulder, 2, 80, false},   {&shoulder, 3, 0, false},   {&trapezoid, 4, 0, false},
  };
  for (const auto& c : cases) {
    const std::string why = CheckVertexOrder(*c.Set, c.Vertex, c.Value);
    EXPECT_EQ(why.empty(), c.Allowed) << "shape " << c.Set->Tp << " vertex " << c.Vertex << " = " << c.Value << ": "
                                      << why;
  }
}

class TypedEdits : public ::testing::Test {
 protected:
  // Every test gets a fresh fixture and so newly loaded systems; edits in one test can't reach
  // another.
  TypedEdits() { LoadFuzzySystems(systems); }
  FuzzySystemArray systems;
};

TEST_F(TypedEdits, ARefusedValueLeavesTheSystemBitForBit) {
  FuzzyClass& f = systems[0];
  const FuzzyClass before = f;
  const struct {
    Integer Input, Set;
    int Vertex;
    const char* Text;
  } cases[] = {{0, 1, 1, "abc"}, {0, 1, 1, "nan"}, {0, 1, 1, "18"}, {0, 1, 2, "1e40"},
               {0, 0, 2, "5"},   {1, 2, 0, "30"},  {2, 0, 0, "1"},  {0, 7, 0, "1"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(EnterVertex(f, c.Input, c.Set, c.Vertex, c.Text).empty()) << c.Text;
    EXPECT_TRUE(SameSystem(f, before)) << c.Text;
    // Equal contents would not reveal a write of the same values, so the revision must stay put as
    // well.
    EXPECT_EQ(f.Revision(), before.Revision()) << c.Text;
  }
}

TEST_F(TypedEdits, AnAcceptedValueIsWhatTheDragsSetVertexGives) {
  FuzzyClass& f = systems[0];
  FuzzyClass dragged = f;
  dragged.Set_VertexB(0, 1, ToSingle(27.5));
  ASSERT_TRUE(EnterVertex(f, 0, 1, 1, "27.5").empty());
  EXPECT_TRUE(SameSystem(f, dragged));
  // An edge of zero width is a step, not an infinite slope.
  ASSERT_TRUE(EnterVertex(f, 0, 1, 0, "27.5").empty());
  // Depends on the edit before it: B is already 27.5, so moving A there makes the width exactly
  // zero.
  EXPECT_TRUE(std::isfinite(f.InputMemFcn(0, 1).RisingSlope));
}

TEST_F(TypedEdits, SingletonsAndConsequentsApplyOrAreRefusedWhole) {
  FuzzyClass& f = systems[1];
  const FuzzyClass before = f;
  EXPECT_FALSE(EnterSingleton(f, 2, "inf").empty());
  EXPECT_FALSE(EnterSingleton(f, 7, "1").empty());
  EXPECT_FALSE(ChooseRuleOutput(f, 9, 0).empty());
  EXPECT_FALSE(ChooseRuleOutput(f, 0, 7).empty());
  EXPECT_TRUE(SameSystem(f, before));

  ASSERT_TRUE(EnterSingleton(f, 2, "-12.25").empty());
  EXPECT_EQ(f.OutputValue(2), -12.25f);
  ASSERT_TRUE(ChooseRuleOutput(f, 4, 6).empty());
  EXPECT_EQ(f.Rule(4).OutputIndex, 6);
  EXPECT_EQ(f.Rule(4).SetIndex, before.Rule(4).SetIndex);
  // The expected output comes from the untouched copy, changed through the loaders. LoadRule takes
  // both set indices along with the output, so the rule's present sets are passed back in to
  // change the output alone.
  EXPECT_EQ(f.Fuzzy_System(std::array<Single, 2>{30, 19}), [&] {
    FuzzyClass g = before;
    g.LoadOutputVariable(2, -12.25f);
    g.LoadRule(4, static_cast<Integer>(g.Rule(4).SetIndex[0]), static_cast<Integer>(g.Rule(4).SetIndex[1]), 6);
    return g.Fuzzy_System(std::array<Single, 2>{30, 19});
  }());
}

}  // namespace
}  // namespace fnav
