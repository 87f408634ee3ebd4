#include "fuzzy/fuzzy_views.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "knowledge/navigator_systems.h"

namespace fnav {
namespace {

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

FuzzySystemArray Systems(int famm) {
  FuzzySystemArray s;
  LoadFuzzySystems(s);
  if (famm == 5) LoadFuzzySystems5X5(s);
  return s;
}

// Points on every vertex of both inputs, between them and outside the sets.
std::vector<std::array<Single, 2>> Probes(const FuzzyClass& f) {
  std::vector<Single> xs{-30, 0, 1000}, ys{-5, 0, 3000};
  for (Integer s = 0; s < f.Get_No_Of_Inp_Regions(); ++s) {
    for (int axis = 0; axis < 2; ++axis) {
      const TrapzMemFcn& m = f.InputMemFcn(axis, s);
      auto& v = axis == 0 ? xs : ys;
      for (Single c : {m.A, m.B, m.C, m.D}) {
        v.push_back(c);
        v.push_back(ToSingle(c + 0.37));
      }
    }
  }
  std::vector<std::array<Single, 2>> out;
  for (Single x : xs)
    for (Single y : ys) out.push_back({x, y});
  return out;
}

// The strengths the view reports are the ones the inference weighs: summed as the
// inference sums them they give its output bit for bit, and each is the minimum of
// degrees that the membership functions give.
TEST(InferAt, StrengthsAndDegreesAreTheInferencesOwnInEverySystem) {
  for (int famm : {3, 5}) {
    FuzzySystemArray systems = Systems(famm);
    for (int k = 0; k < 4; ++k) {
      FuzzyClass& f = systems[k];
      for (const auto& in : Probes(f)) {
        SCOPED_TRACE("famm " + std::to_string(famm) + " system " + std::to_string(k) + " at " +
                     std::to_string(in[0]) + ", " + std::to_string(in[1]));
        const PointInference p = InferAt(f, in[0], in[1]);
        ASSERT_EQ(static_cast<int>(p.Rules.size()), f.NumOfRules());
        Single num = 0, den = 0;
        bool fired = false;
        for (const RuleFiring& r : p.Rules) {
          const FuzzyRule& rule = f.Rule(r.Rule);
          EXPECT_EQ(r.XSet, rule.SetIndex[0]);
          EXPECT_EQ(r.YSet, rule.SetIndex[1]);
          EXPECT_TRUE(SameBits(r.XDegree, f.TestInputMemFcn(0, r.XSet, in[0])));
          EXPECT_TRUE(SameBits(r.YDegree, f.TestInputMemFcn(1, r.YSet, in[1])));
          EXPECT_TRUE(SameBits(r.Strength, std::min(r.XDegree, r.YDegree)));
          EXPECT_TRUE(SameBits(r.Output, f.OutputValue(rule.OutputIndex)));
          EXPECT_TRUE(SameBits(p.Degrees[0][r.XSet], r.XDegree));
          EXPECT_TRUE(SameBits(p.Degrees[1][r.YSet], r.YDegree));
          num = ToSingle(static_cast<double>(r.Strength) * r.Output + num);
          den = ToSingle(static_cast<double>(den) + r.Strength);
          fired = fired || r.Strength > 0;
        }
        const Single out = f.Fuzzy_System(in);
        EXPECT_TRUE(SameBits(p.Output, out));
        EXPECT_EQ(p.AnyFired, fired);
        if (std::fabs(den) >= ToSingle(0.000001)) {
          EXPECT_TRUE(SameBits(out, ToSingle(static_cast<double>(num) / den)));
        }
      }
    }
  }
}

// The views evaluate on a copy: the sums the data monitor and the command line read
// from the system stay those of its last evaluation.
TEST(InferAt, LeavesTheSystemsKeptSumsAsTheyWere) {
  FuzzySystemArray systems = Systems(3);
  FuzzyClass& f = systems[0];
  f.Fuzzy_System(std::array<Single, 2>{30, 19});
  const Single num = f.GetFuzzyOutNumerator(), den = f.GetFuzzyOutDenominator();
  const auto revision = f.Revision();
  InferAt(f, 60, 15);
  SurfaceGrid grid;
  ComputeSurface(f, {0, 100, 20}, {10, 30, 20}, grid);
  EXPECT_TRUE(SameBits(f.GetFuzzyOutNumerator(), num));
  EXPECT_TRUE(SameBits(f.GetFuzzyOutDenominator(), den));
  EXPECT_EQ(f.Revision(), revision);
}

TEST(ComputeSurface, EveryPointIsTheSystemsOutputThereAndTheScaleSpansThem) {
  FuzzySystemArray systems = Systems(3);
  for (int k = 0; k < 4; ++k) {
    FuzzyClass& f = systems[k];
    const AxisRange x{-10, 130, 37}, y{0, 40, 23};
    SurfaceGrid g;
    ComputeSurface(f, x, y, g);
    ASSERT_EQ(g.Output.size(), 37u * 23u);
    Single lo = g.Output[0], hi = g.Output[0];
    for (int r = 0; r < y.Count; ++r)
      for (int c = 0; c < x.Count; ++c) {
        const Single out = f.Fuzzy_System(std::array<Single, 2>{x.At(c), y.At(r)});
        ASSERT_TRUE(SameBits(g.At(c, r), out)) << "system " << k << " column " << c << " row " << r;
        lo = std::min(lo, out);
        hi = std::max(hi, out);
      }
    EXPECT_EQ(g.Min, lo);
    EXPECT_EQ(g.Max, hi);
  }
}

TEST(ComputeSurface, AFlatSurfaceStillGetsAScale) {
  FuzzySystemArray systems = Systems(3);
  SurfaceGrid g;
  // Far outside every distance set but the last: one rule row, one output.
  ComputeSurface(systems[0], {500, 600, 5}, {500, 600, 5}, g);
  EXPECT_LT(g.Min, g.Max);
}

TEST(AxisRange, EndsAreExactAndStepsEven) {
  const AxisRange r{-2, 8, 6};
  EXPECT_EQ(r.At(0), -2);
  EXPECT_EQ(r.At(5), 8);
  EXPECT_EQ(r.At(2), 2);
}

// A surface that rises with x alone: its iso-lines are straight up at the level.
TEST(IsoLine, FollowsALinearSurfaceAndIsEmptyOutsideItsRange) {
  SurfaceGrid g;
  g.X = {0, 10, 11};
  g.Y = {0, 5, 6};
  for (int r = 0; r < g.Y.Count; ++r)
    for (int c = 0; c < g.X.Count; ++c) g.Output.push_back(g.X.At(c));
  const struct {
    Single Level;
    std::size_t Segments;
  } cases[] = {{2.5f, 5}, {7.25f, 5}, {-1, 0}, {11, 0}};
  for (const auto& c : cases) {
    const auto line = IsoLine(g, c.Level);
    EXPECT_EQ(line.size(), c.Segments) << "level " << c.Level;
    for (const IsoSegment& s : line) {
      EXPECT_NEAR(s.X0, c.Level, 1e-5);
      EXPECT_NEAR(s.X1, c.Level, 1e-5);
      EXPECT_NE(s.Y0, s.Y1);
    }
  }
}

// A saddle cell: two pieces, never one crossing the cell's middle twice.
TEST(IsoLine, ASaddleCellGivesTwoPieces) {
  SurfaceGrid g;
  g.X = {0, 1, 2};
  g.Y = {0, 1, 2};
  g.Output = {1, 0, 0, 1};
  const auto line = IsoLine(g, 0.5f);
  ASSERT_EQ(line.size(), 2u);
  for (const IsoSegment& s : line) {
    // Each piece cuts off one corner: its ends lie on two sides that meet there.
    EXPECT_TRUE((s.X0 == 0 || s.X0 == 1 || s.Y0 == 0 || s.Y0 == 1));
    EXPECT_NE(std::make_pair(s.X0, s.Y0), std::make_pair(s.X1, s.Y1));
  }
}

TEST(SetName, NamesTheSetsOfBothFammSizes) {
  const struct {
    int Axis, Set, Regions;
    const char* Name;
  } cases[] = {{0, 0, 3, "SMALL"},      {0, 2, 3, "LARGE"},     {1, 0, 3, "NEAR"},     {1, 2, 3, "VERY FAR"},
               {0, 0, 5, "VERY SMALL"}, {0, 4, 5, "VERY LARGE"}, {1, 1, 5, "NEAR"},     {1, 4, 5, "VERY FAR"},
               {0, 3, 4, "X3"},         {1, 5, 5, "Y5"}};
  for (const auto& c : cases) EXPECT_EQ(SetName(c.Axis, c.Set, c.Regions), c.Name);
}

}  // namespace
}  // namespace fnav
