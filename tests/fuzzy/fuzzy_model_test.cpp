// Building and editing a fuzzy system: Init, the loaders, the stored records and
// the vertex setters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fuzzy/fuzzy_class.h"
#include "fuzzy/fuzzy_test_access.h"

namespace fnav {
namespace {

// The slope stored for an edge from `from` to `to`: the Single difference, then the
// Single reciprocal of it.
Single StoredSlope(Single from, Single to) {
  // The argument order sets the sign: (19, 30) gives 1/11, while (45, 34) gives -1/11, which is
  // how falling edges are expected below. Equal ends would divide by zero, so the tests of
  // zero-width edges compare with 0 instead of calling this.
  return ToSingle(1.0 / static_cast<double>(ToSingle(static_cast<double>(to) - static_cast<double>(from))));
}

TEST(FuzzyModelTest, NewObjectIsAllZero) {
  FuzzyClass f;
  EXPECT_EQ(f.SystemName(), "");
  EXPECT_EQ(f.NumOfRules(), 0);
  EXPECT_EQ(f.NumOfInputs(), 0);
  EXPECT_EQ(f.Get_No_Of_Inp_Regions(), 0);
  for (int v = 0; v < MaxInputs; ++v)
    for (int s = 0; s < MaxSets; ++s) {
      const TrapzMemFcn& m = f.InputMemFcn(v, s);
      EXPECT_EQ(m.Tp, 0);
      EXPECT_EQ(m.A, 0);
      EXPECT_EQ(m.B, 0);
      EXPECT_EQ(m.FallingSlope, 0);
    }
  for (int o = 0; o < MaxOutputs; ++o) EXPECT_EQ(f.OutputValue(o), 0);
  const std::array<Single, 2> in{1, 2};
  // With no rules there is nothing to fire, so evaluation before Init must return 0 and leave both
  // sums at 0.
  EXPECT_EQ(f.Fuzzy_System(in), 0);
  EXPECT_EQ(f.GetFuzzyOutNumerator(), 0);
  EXPECT_EQ(f.GetFuzzyOutDenominator(), 0);
}

TEST(FuzzyModelTest, InitSizesTheRuleTableAndWritesTheAxisIndices) {
  struct Case {
    Integer inputs, regions, x, y, rules;
  };
  // The table holds one rule per combination of regions, regions to the power of inputs: 5 regions
  // and 2 inputs give 25, 2 regions and 6 inputs give 64. With no inputs the empty product still
  // leaves one rule.
  const Case cases[] = {{2, 3, 0, 1, 9}, {2, 5, 0, 1, 25}, {2, 3, 1, 0, 9}, {1, 6, 2, 3, 6}, {3, 2, 4, 5, 8},
                        {6, 2, 0, 1, 64}, {2, 6, 0, 1, 36}, {0, 4, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inputs << " inputs, " << c.regions << " regions");
    FuzzyClass f;
    f.Init("S", c.x, c.y, c.inputs, c.regions, 7);
    EXPECT_EQ(f.SystemName(), "S");
    EXPECT_EQ(f.NumOfInputs(), c.inputs);
    EXPECT_EQ(f.Get_No_Of_Inp_Regions(), c.regions);
    EXPECT_EQ(f.NumOfOutputs(), 7);
    ASSERT_EQ(f.NumOfRules(), c.rules);
    for (int r = 0; r < c.rules; ++r) {
      const FuzzyRule& rule = f.Rule(r);
      // Only the first two entries take the axes, whatever the input count: the one-input case
      // still stores y = 3, and the six-input case leaves entries 2 to 5 at 0.
      const std::array<Long, 6> inputs{c.x, c.y, 0, 0, 0, 0};
      EXPECT_EQ(rule.InputIndex, inputs);
      EXPECT_EQ(rule.SetIndex, (std::array<Long, 6>{}));
      EXPECT_EQ(rule.OutputIndex, 0);
    }
  }
}

TEST(FuzzyModelTest, ReInitDiscardsRulesButKeepsSetsAndOutputs) {
  FuzzyClass f;
  f.Init("five", 0, 1, 2, 5, 7);
  // Sets 3 and 4 lie beyond the three regions of the second Init. Set 3 starts at A = 30 and set 4
  // ends at B = 45, so finding these values later shows that shrinking the region count doesn't
  // clear the sets.
  for (int s = 0; s < 5; ++s) f.LoadInputMemFcn(1, s, 10.0f * s, 10.0f * s + 5, 0, 0, 2);
  f.LoadOutputVariable(6, 90);
  f.LoadRule(24, 4, 0, 6);
  f.Init("three", 0, 1, 2, 3, 7);
  EXPECT_EQ(f.SystemName(), "three");
  ASSERT_EQ(f.NumOfRules(), 9);
  for (int r = 0; r < 9; ++r) {
    EXPECT_EQ(f.Rule(r).SetIndex[0], 0);
    EXPECT_EQ(f.Rule(r).OutputIndex, 0);
  }
  EXPECT_EQ(f.InputMemFcn(1, 3).A, 30);
  EXPECT_EQ(f.InputMemFcn(1, 4).B, 45);
  EXPECT_EQ(f.OutputValue(6), 90);
}

TEST(FuzzyModelTest, LoadRuleWritesSetsAndOutputOnly) {
  FuzzyClass f;
  // The axes are swapped so that entry 0 of InputIndex is nonzero; a LoadRule that reset the axis
  // indices to 0 would then show.
  f.Init("S", 1, 0, 2, 3, 7);
  f.LoadRule(4, 2, 1, 6);
  const FuzzyRule& rule = f.Rule(4);
  EXPECT_EQ(rule.SetIndex[0], 2);
  EXPECT_EQ(rule.SetIndex[1], 1);
  EXPECT_EQ(rule.OutputIndex, 6);
  EXPECT_EQ(rule.InputIndex[0], 1);
  EXPECT_EQ(rule.InputIndex[1], 0);
  EXPECT_EQ(f.Rule(3).OutputIndex, 0);
  EXPECT_EQ(f.Rule(5).OutputIndex, 0);
}

TEST(FuzzyModelTest, LoadInputMemFcnStoresShapeVerticesAndSlopes) {
  struct Case {
    const char* name;
    Single A, B, C, D;
    Long tp;
    Long storedTp;
    Single storedD, rising, falling;
  };
  // A left shoulder falls from A to B, so its slope is 1/(A - B): 1/(19.81 - 32), about -0.082,
  // stored as the falling slope with the rising one at 0. It drops D but keeps C. Any tested code
  // other than 0 and 2 is stored as shape 1, with D kept and both slopes filled.
  const Case cases[] = {
      {"left shoulder", 19.81f, 32, 0, 0, 0, 0, 0, 0, StoredSlope(32, 19.81f)},
      {"left shoulder drops D", 15.84f, 17.39f, 3, 9, 0, 0, 0, 0, StoredSlope(17.39f, 15.84f)},
      {"trapezoid", 19, 30, 34, 45, 1, 1, 45, StoredSlope(19, 30), StoredSlope(45, 34)},
      {"right shoulder keeps C, drops D", 36, 48, 76, 112, 2, 2, 0, StoredSlope(36, 48), 0},
      {"code 7 is a trapezoid", 1, 2, 3, 4, 7, 1, 4, 1, -1},
      {"code -1 is a trapezoid", 1, 2, 3, 4, -1, 1, 4, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FuzzyClass f;
    f.LoadInputMemFcn(3, 5, c.A, c.B, c.C, c.D, c.tp);
    const TrapzMemFcn& m = f.InputMemFcn(3, 5);
    EXPECT_EQ(m.Tp, c.storedTp);
    EXPECT_EQ(m.A, c.A);
    EXPECT_EQ(m.B, c.B);
    EXPECT_EQ(m.C, c.C);
    EXPECT_EQ(m.D, c.storedD);
    EXPECT_EQ(m.RisingSlope, c.rising);
    EXPECT_EQ(m.FallingSlope, c.falling);
    EXPECT_EQ(m.YA + m.YB + m.YC + m.YD, 0);
  }
  FuzzyClass f;
  f.LoadInputMemFcn(0, 0, 19.81f, 32, 0, 0, 0);
  EXPECT_LT(f.InputMemFcn(0, 0).FallingSlope, 0);
}

TEST(FuzzyModelTest, SlopeIsTheSingleReciprocalOfTheSingleDifference) {
  // 32 − 4e-5 is not a Single: rounding the difference first changes the slope's last
  // bits compared with a reciprocal of the exact difference.
  FuzzyClass f;
  // Just below 32, Singles are 2^-19 apart, about 1.9e-6. The 4e-5 is therefore rounded to 21 such
  // steps, about 4.005e-5, before the reciprocal is taken.
  f.LoadInputMemFcn(0, 0, 4e-5f, 32, 0, 0, 2);
  const Single slope = f.InputMemFcn(0, 0).RisingSlope;
  EXPECT_EQ(slope, 0.031250041f);
  EXPECT_NE(slope, ToSingle(1.0 / (32.0 - static_cast<double>(4e-5f))));
}

TEST(FuzzyModelTest, SetVertexRebuildsTheRecordWithOneVertexReplaced) {
  struct Case {
    const char* name;
    Single A, B, C, D;
    Long tp;
    int vertex;
    Single value;
    Single eA, eB, eC, eD;
  };
  const Case cases[] = {
      {"trapezoid C", 19, 30, 34, 45, 1, 2, 36, 19, 30, 36, 45},
      {"trapezoid A", 19, 30, 34, 45, 1, 0, 25, 25, 30, 34, 45},
      {"trapezoid B", 19, 30, 34, 45, 1, 1, 20, 19, 20, 34, 45},
      {"trapezoid D", 19, 30, 34, 45, 1, 3, 40, 19, 30, 34, 40},
      {"left shoulder B", 19.81f, 32, 0, 0, 0, 1, 40, 19.81f, 40, 0, 0},
      {"right shoulder D stays 0", 36, 48, 76, 112, 2, 3, 99, 36, 48, 76, 0},
      {"right shoulder A", 36, 48, 76, 112, 2, 0, 30, 30, 48, 76, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FuzzyClass f;
    f.LoadInputMemFcn(1, 2, c.A, c.B, c.C, c.D, c.tp);
    TrapzMemFcn& raw = FuzzyClassTestAccess::Record(f, 1, 2);
    // A freshly loaded record already has zeros here. Without nonzero values the checks at the end
    // of the loop could not tell whether the setter clears these fields.
    raw.YA = raw.YB = raw.YC = raw.YD = 1;  // as if the set had been drawn
    switch (c.vertex) {
      case 0: f.Set_VertexA(1, 2, c.value); break;
      case 1: f.Set_VertexB(1, 2, c.value); break;
      case 2: f.Set_VertexC(1, 2, c.value); break;
      default: f.Set_VertexD(1, 2, c.value); break;
    }
    FuzzyClass expected;
    // A setter must match a full load with the vertex already replaced. The slopes can therefore
    // be compared exactly, and the shape's own rules apply again: D = 99 on a right shoulder is
    // dropped to 0.
    expected.LoadInputMemFcn(0, 0, c.eA, c.eB, c.eC, c.eD, c.tp);
    const TrapzMemFcn& m = f.InputMemFcn(1, 2);
    const TrapzMemFcn& e = expected.InputMemFcn(0, 0);
    EXPECT_EQ(m.Tp, c.tp);
    EXPECT_EQ(m.A, c.eA);
    EXPECT_EQ(m.B, c.eB);
    EXPECT_EQ(m.C, c.eC);
    EXPECT_EQ(m.D, c.eD);
    EXPECT_EQ(m.RisingSlope, e.RisingSlope);
    EXPECT_EQ(m.FallingSlope, e.FallingSlope);
    EXPECT_EQ(m.YA, 0);
    EXPECT_EQ(m.YB, 0);
    EXPECT_EQ(m.YC, 0);
    EXPECT_EQ(m.YD, 0);
  }
  // The worked numbers: (19, 30, 36, 45) rises with 1/11 and falls with 1/(36 − 45).
  FuzzyClass f;
  f.LoadInputMemFcn(0, 1, 19, 30, 34, 45, 1);
  f.Set_VertexC(0, 1, 36);
  EXPECT_FLOAT_EQ(f.InputMemFcn(0, 1).RisingSlope, 1.0f / 11);
  EXPECT_FLOAT_EQ(f.InputMemFcn(0, 1).FallingSlope, -1.0f / 9);
}

// Zero-width edges and edges too narrow for a finite Single reciprocal become
// vertical steps: their slopes are 0, never infinite or NaN.
TEST(FuzzyModelTest, DegenerateEdgesStoreFiniteSlopes) {
  // The reciprocal of the smallest denormal is about 7e44, far above the largest Single, near
  // 3.4e38. A width of 1e-40 fails the same way. At the other end, the distance from -huge to huge
  // overflows to infinity as a Single.
  const Single tiny = std::numeric_limits<Single>::denorm_min();
  const Single huge = std::numeric_limits<Single>::max();
  struct Case {
    const char* name;
    Single A, B, C, D;
    Long tp;
    bool risingZero, fallingZero;
  };
  // A shoulder has only one sloping edge, so its other slope is 0 in every case. The trapezoids
  // show that the edges are handled separately: with A = B = 2 the rising slope is 0, yet the edge
  // from 4 to 6 still falls with -0.5.
  const Case cases[] = {
      {"left shoulder A = B", 5, 5, 0, 0, 0, true, true},
      {"right shoulder A = B", 5, 5, 0, 0, 2, true, true},
      {"trapezoid A = B", 2, 2, 4, 6, 1, true, false},
      {"trapezoid C = D", 2, 3, 4, 4, 1, false, true},
      {"trapezoid all equal", 7, 7, 7, 7, 1, true, true},
      {"denormal width", 0, tiny, 0, 0, 2, true, true},
      {"denormal width near zero", 1e-40f, 2e-40f, 0, 0, 0, true, true},
      {"width overflows", -huge, huge, 0, 0, 2, true, true},
      {"NaN vertex", std::nanf(""), 1, 0, 0, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FuzzyClass f;
    f.LoadInputMemFcn(0, 0, c.A, c.B, c.C, c.D, c.tp);
    const TrapzMemFcn& m = f.InputMemFcn(0, 0);
    EXPECT_TRUE(std::isfinite(m.RisingSlope));
    EXPECT_TRUE(std::isfinite(m.FallingSlope));
    EXPECT_EQ(m.RisingSlope == 0, c.risingZero);
    EXPECT_EQ(m.FallingSlope == 0, c.fallingZero);
  }
}

TEST(FuzzyModelTest, SetVertexOntoItsNeighbourGivesFiniteSlopes) {
  FuzzyClass f;
  f.LoadInputMemFcn(0, 1, 19, 30, 34, 45, 1);
  // Each setter rebuilds the whole record, so the second call recomputes the rising slope too; it
  // must stay 0 while the falling edge collapses onto 45.
  f.Set_VertexB(0, 1, 19);
  f.Set_VertexC(0, 1, 45);
  EXPECT_EQ(f.InputMemFcn(0, 1).RisingSlope, 0);
  EXPECT_EQ(f.InputMemFcn(0, 1).FallingSlope, 0);
  f.LoadInputMemFcn(0, 0, 19.81f, 32, 0, 0, 0);
  f.Set_VertexA(0, 0, 32);
  EXPECT_EQ(f.InputMemFcn(0, 0).FallingSlope, 0);
  f.LoadInputMemFcn(0, 2, 36, 48, 0, 0, 2);
  // Singles near 36 are 2^-18 apart, so the slope is 2^18 = 262144: steep, but well within range,
  // and not to be flattened to 0.
  f.Set_VertexB(0, 2, std::nextafter(36.0f, 37.0f));  // one Single apart: a finite, steep slope
  EXPECT_TRUE(std::isfinite(f.InputMemFcn(0, 2).RisingSlope));
  EXPECT_GT(f.InputMemFcn(0, 2).RisingSlope, 1e5f);
}

// Indices outside the arrays stop a debug build and are ignored by a release build.
TEST(FuzzyModelDeathTest, OutOfRangeWritesAreRefused) {
  FuzzyClass f;
  // In a debug build the statement runs in a child process, so its death leaves this object as it
  // was. In a release build it runs here and must do nothing. The checks at the end of the test
  // therefore hold for both.
  EXPECT_DEBUG_DEATH(f.LoadRule(0, 1, 1, 1), "");  // no rule table before Init
  f.Init("S", 0, 1, 2, 3, 7);
  f.LoadInputMemFcn(0, 0, 1, 2, 0, 0, 0);
  // Index 7 is accepted although Init was given 7 outputs: the limit is the size of the array, not
  // the number in use, so 8 is the first index refused.
  f.LoadOutputVariable(7, 5);
  EXPECT_DEBUG_DEATH(f.LoadInputMemFcn(6, 0, 9, 9, 9, 9, 1), "");
  EXPECT_DEBUG_DEATH(f.LoadInputMemFcn(0, 6, 9, 9, 9, 9, 1), "");
  EXPECT_DEBUG_DEATH(f.LoadInputMemFcn(-1, 0, 9, 9, 9, 9, 1), "");
  EXPECT_DEBUG_DEATH(f.LoadOutputVariable(8, 1), "");
  EXPECT_DEBUG_DEATH(f.LoadOutputVariable(-1, 1), "");
  // Rules are bounded by the table Init built, 3 x 3 = 9 here, so 9 is one past the last.
  EXPECT_DEBUG_DEATH(f.LoadRule(9, 1, 1, 1), "");
  EXPECT_DEBUG_DEATH(f.LoadRule(-1, 1, 1, 1), "");
  // One bad index refuses the whole rule. Neither the valid sets here nor those in the next call,
  // whose output is out of range, may be written, so rule 0 still holds zeros below.
  EXPECT_DEBUG_DEATH(f.LoadRule(0, 6, 1, 1), "");
  EXPECT_DEBUG_DEATH(f.LoadRule(0, 1, 1, 8), "");
  EXPECT_DEBUG_DEATH(f.Set_VertexA(0, 6, 3), "");
  EXPECT_DEBUG_DEATH(f.Set_VertexD(6, 0, 3), "");
  EXPECT_EQ(f.InputMemFcn(0, 0).A, 1);
  EXPECT_EQ(f.InputMemFcn(0, 0).B, 2);
  EXPECT_EQ(f.OutputValue(7), 5);
  for (int r = 0; r < 9; ++r) EXPECT_EQ(f.Rule(r).OutputIndex, 0);
  EXPECT_EQ(f.Rule(0).SetIndex[0], 0);
}

TEST(FuzzyModelDeathTest, OutOfRangeReadsGiveZeroRecords) {
  FuzzyClass f;
  f.Init("S", 0, 1, 2, 3, 7);
  // Every real record and output is made nonzero, so a zero read back can't have come from a
  // neighbouring element.
  for (int v = 0; v < MaxInputs; ++v)
    for (int s = 0; s < MaxSets; ++s) f.LoadInputMemFcn(v, s, 1, 2, 3, 4, 1);
  for (int o = 0; o < MaxOutputs; ++o) f.LoadOutputVariable(o, 9);
#ifdef NDEBUG
  // A release build answers a bad index with a zero record or value, so callers can go on reading
  // fields from the result; the debug build stops instead.
  EXPECT_EQ(f.InputMemFcn(6, 0).Tp, 0);
  EXPECT_EQ(f.InputMemFcn(0, -1).A, 0);
  EXPECT_EQ(f.Rule(9).OutputIndex, 0);
  EXPECT_EQ(f.OutputValue(8), 0);
  EXPECT_EQ(f.TestInputMemFcn(0, 6, 2), 0);
#else
  EXPECT_DEATH(f.InputMemFcn(6, 0), "");
  EXPECT_DEATH(f.Rule(9), "");
  EXPECT_DEATH(f.OutputValue(8), "");
  EXPECT_DEATH(f.TestInputMemFcn(0, 6, 2), "");
#endif
}

}  // namespace
}  // namespace fnav
