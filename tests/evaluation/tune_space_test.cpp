/*
 * Checks the mapping between a fuzzy design and the flat vector of numbers a search algorithm
 * works on. A TuneSpace is built from a start design, a list of system indices and a target (sets,
 * singletons or both). Encode turns a design into a vector, and Decode writes a vector into a
 * design that must already hold the untuned parts, which is why the tests copy the start design
 * first. The parameterised tests run round trips and random points over several spaces, and the
 * single tests fix sizes, ranges, change lists and refused input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "evaluation/tune_space.h"
#include "design/design_file.h"
#include "evaluation/batch.h"

namespace fnav {
namespace {


// Every tuned set keeps its shape and has ordered, finite corners inside the range.
void ExpectValidWithin(const Design& d, const TuneSpace& space, const std::vector<int>& systems, bool setsTuned) {
  // A failed ASSERT leaves only this helper, not the calling test, so a caller's loop goes on to
  // its next trial.
  for (int k : systems) {
    const FuzzyClass& system = d.Systems[k];
    for (Integer v = 0; v < system.NumOfInputs(); ++v) {
      // With only singletons tuned the sets keep their start corners, so the limits open to the
      // whole finite range and just order and finiteness are tested.
      const TuneSpace::Range r =
          setsTuned ? space.InputRange(k, v) : TuneSpace::Range{-std::numeric_limits<Single>::max(), std::numeric_limits<Single>::max()};
      for (Integer s = 0; s < system.Get_No_Of_Inp_Regions(); ++s) {
        const TrapzMemFcn& m = system.InputMemFcn(v, s);
        const Single c[4] = {m.A, m.B, m.C, m.D};
        // Shoulders use only their first two corners and trapezoids all four. The unused ones
        // carry no meaning here and are left out of the checks.
        for (int i = 0; i < TuneSpace::UsedCorners(m.Tp); ++i) {
          ASSERT_TRUE(std::isfinite(c[i])) << k << "/" << v << "/" << s;
          ASSERT_GE(c[i], r.Low);
          ASSERT_LE(c[i], r.High);
          // Neighbouring corners may coincide, as a set may shrink to a vertical edge, but they
          // may not cross.
          if (i > 0) {
            ASSERT_LE(c[i - 1], c[i]) << k << "/" << v << "/" << s << " corner " << i;
          }
        }
        // Equal corners pass the order check above, so the slopes need their own: an edge of zero
        // width must not leave an infinite or NaN slope.
        ASSERT_TRUE(std::isfinite(m.RisingSlope) && std::isfinite(m.FallingSlope));
      }
    }
    for (Integer o = 0; o < MaxOutputs; ++o) ASSERT_TRUE(std::isfinite(system.OutputValue(o)));
  }
}

struct SpaceCase {
  // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, and must differ between cases.
  const char* Name;
  int Famm;
  std::vector<int> Systems;
  TuneTarget Target;
  // GoogleTest finds this through the argument's namespace. Without it, a failure would show the
  // case as raw bytes.
  friend void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.Name; }
};

class TuneSpaceCases : public ::testing::TestWithParam<SpaceCase> {};

// A search has to begin at exactly the design it was given, so the encoded start must lie inside
// the box and come back bit for bit, not merely close.
TEST_P(TuneSpaceCases, StartPointDecodesToTheStartBits) {
  const SpaceCase& c = GetParam();
  const Design start = StartupDesign(c.Famm);
  const TuneSpace space(start, c.Systems, c.Target);
  const std::vector<double> x = space.Encode(start);
  const std::vector<double> lo = space.Lower(), hi = space.Upper();
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_GE(x[i], lo[i]) << i;
    EXPECT_LE(x[i], hi[i]) << i;
  }
  // Decode overwrites the tuned values only. The others match because they were copied here, so
  // the comparison really tests the tuned ones.
  Design back = start;
  space.Decode(x, back);
  EXPECT_TRUE(SameDesign(start, back));
}

TEST_P(TuneSpaceCases, EveryPointDecodesToAValidDesignAndTouchesOnlyTunedSystems) {
  const SpaceCase& c = GetParam();
  const Design start = StartupDesign(c.Famm);
  const TuneSpace space(start, c.Systems, c.Target);
  const std::vector<double> lo = space.Lower(), hi = space.Upper();
  // The fixed seed makes a failing trial repeat on the next run with the same standard library.
  std::mt19937 random(7);
  const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(), 1e300, -1e300};
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<double> x(space.Size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      // Mostly inside the box, with its corners and some values no optimiser should give.
      const int pick = std::uniform_int_distribution<int>(0, 9)(random);
      // Picks 0, 1 and 2 give about a tenth of the values each to the lower bound, the upper bound
      // and the odd list. The other seven tenths fall inside the box.
      if (pick == 0) x[i] = lo[i];
      else if (pick == 1) x[i] = hi[i];
      else if (pick == 2) x[i] = odd[std::uniform_int_distribution<int>(0, 4)(random)];
      else x[i] = std::uniform_real_distribution<double>(lo[i], hi[i])(random);
    }
    Design d = start;
    space.Decode(x, d);
    ExpectValidWithin(d, space, c.Systems, c.Target != TuneTarget::Singletons);
    for (int k = 0; k < 4; ++k) {
      const bool tuned = std::find(c.Systems.begin(), c.Systems.end(), k) != c.Systems.end();
      if (!tuned) {
        ASSERT_TRUE(SameSystem(start.Systems[k], d.Systems[k])) << "system " << k << " changed";
      }
      // These checks cover tuned systems too: whatever the target, a set's type and the singleton
      // a rule points to are structure, not parameters.
      for (Integer v = 0; v < 2; ++v)
        for (Integer s = 0; s < start.Systems[k].Get_No_Of_Inp_Regions(); ++s) {
          ASSERT_EQ(d.Systems[k].InputMemFcn(v, s).Tp, start.Systems[k].InputMemFcn(v, s).Tp);
          if (c.Target == TuneTarget::Singletons) {
            ASSERT_EQ(d.Systems[k].InputMemFcn(v, s).A, start.Systems[k].InputMemFcn(v, s).A);
            ASSERT_EQ(d.Systems[k].InputMemFcn(v, s).B, start.Systems[k].InputMemFcn(v, s).B);
          }
        }
      for (Integer r = 0; r < start.Systems[k].NumOfRules(); ++r)
        ASSERT_EQ(d.Systems[k].Rule(r).OutputIndex, start.Systems[k].Rule(r).OutputIndex);
      // The mirror of the singleton case above: tuning sets must leave each singleton exactly as
      // it was, used by a rule or not.
      if (c.Target == TuneTarget::Sets) {
        for (Integer o = 0; o < MaxOutputs; ++o) ASSERT_EQ(d.Systems[k].OutputValue(o), start.Systems[k].OutputValue(o));
      }
    }
  }
}

// The cases cover both rule base sizes, each target, and a system list in falling order (3, 2), so
// nothing may rely on the list being sorted.
INSTANTIATE_TEST_SUITE_P(
    Spaces, TuneSpaceCases,
    ::testing::Values(SpaceCase{"all_both_3x3", 3, {0, 1, 2, 3}, TuneTarget::Both},
                      SpaceCase{"all_both_5x5", 5, {0, 1, 2, 3}, TuneTarget::Both},
                      SpaceCase{"target_singletons", 3, {1}, TuneTarget::Singletons},
                      SpaceCase{"speeds_sets", 3, {3, 2}, TuneTarget::Sets},
                      SpaceCase{"obstacle_sets_5x5", 5, {0}, TuneTarget::Sets}),
    [](const ::testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.Name); });

TEST(TuneSpace, ParametersFollowTheShapesAndTheSingletonsTheRulesUse) {
  const Design start = StartupDesign(3);
  // The target system: a left shoulder, a trapezoid and a right shoulder per input (2 + 4
  // + 2 corners each), and rules that use singletons 2..5 only.
  const TuneSpace sets(start, {1}, TuneTarget::Sets);
  // Two inputs with 2 + 4 + 2 corners give 16.
  EXPECT_EQ(sets.Size(), 16u);
  const TuneSpace singletons(start, {1}, TuneTarget::Singletons);
  ASSERT_EQ(singletons.Size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // Parameters follow rising singleton index, so parameter 0 is singleton 2 and parameter 3 is
    // singleton 5.
    EXPECT_EQ(singletons.Parameters()[i].Output, static_cast<int>(i) + 2);
    // Twice the largest singleton in use, 30.
    EXPECT_EQ(singletons.Parameters()[i].Lower, -60);
    EXPECT_EQ(singletons.Parameters()[i].Upper, 60);
  }
  // Both systems have 16 corners and 4 used singletons, 40 parameters together.
  EXPECT_EQ(TuneSpace(start, {0, 1}, TuneTarget::Both).Size(), 2 * 16u + 4u + 4u);
}

TEST(TuneSpace, RangeIsThePlotRangeWidenedToTheStartCorners) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {0}, TuneTarget::Sets);
  Single lo = 0, hi = 0;
  start.Systems[0].PlotRange(1, lo, hi);
  // The obstacle distance's trapezoid starts at 14.67, just left of the plot's edge.
  ASSERT_GT(lo, 14.67f);
  // The low end is the smaller of the plot's edge and the lowest start corner. Without the
  // widening, the start itself would lie outside the box.
  EXPECT_EQ(space.InputRange(0, 1).Low, 14.67f);
  EXPECT_EQ(space.InputRange(0, 1).High, hi);
  // No start corner of input 0 passes the plot's edges, so its range stays the plot range.
  start.Systems[0].PlotRange(0, lo, hi);
  EXPECT_EQ(space.InputRange(0, 0).Low, lo);
  EXPECT_EQ(space.InputRange(0, 0).High, hi);
}

TEST(TuneSpace, ChangesNameEveryMovedCornerAndSingletonOnce) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {0, 1}, TuneTarget::Both);
  Design moved = start;
  moved.Systems[1].Set_VertexC(0, 1, 31);  // target angle trapezoid C
  moved.Systems[0].LoadOutputVariable(4, -10);
  moved.Systems[2].LoadOutputVariable(4, 99);  // not tuned: not reported
  // The list follows system order, not the order of the edits: system 0's singleton comes first
  // although system 1 was changed before it.
  const std::vector<TuneSpace::Change> changes = space.Changes(start, moved);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].Singleton);
  EXPECT_EQ(changes[0].System, 0);
  EXPECT_EQ(changes[0].Output, 4);
  EXPECT_EQ(changes[0].From, 10);
  EXPECT_EQ(changes[0].To, -10);
  EXPECT_FALSE(changes[1].Singleton);
  EXPECT_EQ(changes[1].System, 1);
  EXPECT_EQ(changes[1].Input, 0);
  EXPECT_EQ(changes[1].Set, 1);
  // Vertices count from A as 0, so C is 2.
  EXPECT_EQ(changes[1].Vertex, 2);
  EXPECT_EQ(changes[1].From, 30.57f);
  EXPECT_EQ(changes[1].To, 31);
  EXPECT_TRUE(space.Changes(start, start).empty());
}

// Decoding keeps order by raising a corner to the one before it: B stays at 36 and C rises from 30
// to 36. Such a start therefore does not survive the round trip unchanged.
TEST(TuneSpace, ASetOutOfOrderEncodesToAnOrderedOne) {
  Design start = StartupDesign(3);
  start.Systems[0].LoadInputMemFcn(0, 1, 19, 36, 30, 45, 1);  // B beyond C
  const TuneSpace space(start, {0}, TuneTarget::Sets);
  Design d = start;
  space.Decode(space.Encode(start), d);
  const TrapzMemFcn& m = d.Systems[0].InputMemFcn(0, 1);
  EXPECT_EQ(m.A, 19);
  EXPECT_EQ(m.B, 36);
  EXPECT_EQ(m.C, 36);
  EXPECT_EQ(m.D, 45);
}

// Twice the largest singleton would be a range of zero width here, so the space must fall back to
// one with room on both sides of zero.
TEST(TuneSpace, AllZeroSingletonsStillGetRoomAndBadListsAreRefused) {
  Design start = StartupDesign(3);
  for (Integer o = 0; o < MaxOutputs; ++o) start.Systems[2].LoadOutputVariable(o, 0);
  const TuneSpace space(start, {2}, TuneTarget::Singletons);
  ASSERT_GT(space.Size(), 0u);
  EXPECT_LT(space.Parameters()[0].Lower, 0);
  EXPECT_GT(space.Parameters()[0].Upper, 0);
  // Valid indices run from 0 to 3, each at most once. An empty list is not an error but a space
  // without parameters.
  EXPECT_THROW(TuneSpace(start, {4}, TuneTarget::Both), std::invalid_argument);
  EXPECT_THROW(TuneSpace(start, {-1}, TuneTarget::Both), std::invalid_argument);
  EXPECT_THROW(TuneSpace(start, {1, 1}, TuneTarget::Both), std::invalid_argument);
  EXPECT_EQ(TuneSpace(start, {}, TuneTarget::Both).Size(), 0u);
}

// A tuned design is saved and opened again, so no point may leave the range a design
// file holds, also when the start design sits at its edge.
TEST(TuneSpace, NoPointLeavesTheRangeADesignFileHolds) {
  Design start = StartupDesign(3);
  start.Systems[1].LoadOutputVariable(0, static_cast<Single>(MaxMagnitude));
  start.Systems[1].Set_VertexB(1, 2, static_cast<Single>(MaxMagnitude));   // the right shoulder's B
  start.Systems[1].Set_VertexA(0, 0, static_cast<Single>(-MaxMagnitude));  // the left shoulder's A
  // The start has to be readable itself, or a failure below would say nothing about the decoded
  // points.
  ASSERT_NO_THROW(ReadDesign(WriteDesign(start), "start.fuzzynav"));
  const TuneSpace space(start, {1}, TuneTarget::Both);
  // The two opposite corners of the box put each parameter at its lowest and then at its highest
  // value.
  for (const std::vector<double>& x : {space.Lower(), space.Upper()}) {
    Design d = start;
    space.Decode(x, d);
    EXPECT_NO_THROW(ReadDesign(WriteDesign(d), "tuned.fuzzynav"));
  }
}

}  // namespace
}  // namespace fnav
