/*
 * Samples a two-input fuzzy system for display. ComputeSurface takes its input values from
 * AxisRange and fills a grid with the system's outputs; IsoLines then works from that grid alone,
 * so the grid must be computed again once a set, rule or singleton changes. InferAt instead breaks
 * a single point down into set degrees and rule strengths. Both evaluators place their x and y
 * through AxisInputs and run on a private copy, because inference writes to the record it runs on.
 */
#include "fuzzy/fuzzy_views.h"

#include <algorithm>
#include <cmath>

namespace fnav {

// Interpolates in double and rounds once at the end, so errors don't build up along the axis. From
// 10 to 20 with Count 5, index 3 gives 10 + 3 * 10 / 4 = 17.5. A Count below 2 would divide by
// zero or less, hence the early return.
Single AxisRange::At(int i) const {
  if (Count < 2) return From;
  return ToSingle(static_cast<double>(From) + static_cast<double>(i) * (static_cast<double>(To) - From) / (Count - 1));
}

std::array<Integer, 2> AxisInputs(const FuzzyClass& system) {
  if (system.NumOfRules() < 1) return {0, 1};
  const FuzzyRule& rule = system.Rule(0);  // Init gives every rule the same inputs
  return {static_cast<Integer>(rule.InputIndex[0]), static_cast<Integer>(rule.InputIndex[1])};
}

namespace {

// A working copy that shows no message box and leaves the original's sums alone.
FuzzyClass Copy(const FuzzyClass& system) {
  FuzzyClass copy = system;
  copy.SetAlerts(nullptr);
  return copy;
}

// The result is indexed by input variable, not by axis, so it has a slot for every possible input;
// those on neither axis stay 0.
std::array<Single, MaxInputs> Inputs(const std::array<Integer, 2>& axes, Single x, Single y) {
  std::array<Single, MaxInputs> in{};
  in[axes[0]] = x;
  in[axes[1]] = y;
  return in;
}

}  // namespace

void ComputeSurface(const FuzzyClass& system, const AxisRange& x, const AxisRange& y, SurfaceGrid& into) {
  FuzzyClass copy = Copy(system);
  const auto axes = AxisInputs(system);
  into.X = x;
  into.Y = y;
  into.Output.resize(static_cast<std::size_t>(x.Count) * static_cast<std::size_t>(y.Count));
  bool any = false;
  Single lo = 0, hi = 0;
  for (int row = 0; row < y.Count; ++row) {
    const Single yv = y.At(row);
    for (int column = 0; column < x.Count; ++column) {
      const Single out = copy.Fuzzy_System(Inputs(axes, x.At(column), yv).data());
      into.Output[static_cast<std::size_t>(row) * x.Count + column] = out;
      // A non-finite output stays in the grid but must not set the colour scale.
      if (!std::isfinite(out)) continue;
      if (!any || out < lo) lo = out;
      if (!any || out > hi) hi = out;
      any = true;
    }
  }
  // A flat surface still needs a scale to be coloured on.
  if (!(lo < hi)) {
    // This also covers a grid without one finite output: lo and hi are still 0 and become -1 and
    // 1. A surface that is 35 everywhere gets 34 to 36.
    lo = ToSingle(static_cast<double>(lo) - 1);
    hi = ToSingle(static_cast<double>(hi) + 1);
  }
  into.Min = lo;
  into.Max = hi;
}

// The front element exists even for a grid too small to walk, because IsoLines sizes its result by
// the levels before it checks the grid.
std::vector<IsoSegment> IsoLine(const SurfaceGrid& grid, Single level) { return IsoLines(grid, {level}).front(); }

std::vector<std::vector<IsoSegment>> IsoLines(const SurfaceGrid& grid, const std::vector<Single>& levels) {
  std::vector<std::vector<IsoSegment>> out(levels.size());
  const int columns = grid.X.Count, rows = grid.Y.Count;
  if (columns < 2 || rows < 2 || grid.Output.size() < static_cast<std::size_t>(columns) * rows) return out;
  struct Point {
    double X, Y;
  };
  std::vector<double> xs(columns), ys(rows);
  for (int c = 0; c < columns; ++c) xs[c] = grid.X.At(c);
  for (int r = 0; r < rows; ++r) ys[r] = grid.Y.At(r);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int c = 0; c + 1 < columns; ++c) {
      // Corners counter-clockwise from (x0, y0).
      const double v[4] = {grid.At(c, r), grid.At(c + 1, r), grid.At(c + 1, r + 1), grid.At(c, r + 1)};
      const double lo = std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
      const double hi = std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
      if (!std::isfinite(lo) || !std::isfinite(hi)) continue;
      const Point p[4] = {{xs[c], ys[r]}, {xs[c + 1], ys[r]}, {xs[c + 1], ys[r + 1]}, {xs[c], ys[r + 1]}};
      for (std::size_t k = 0; k < levels.size(); ++k) {
        const double level = levels[k];
        // Most cells lie wholly on one side of a level.
        if (!(lo < level && level <= hi)) continue;
        // The half-open test above lets through a cell with at least one corner below the level
        // and one at or above it. A flat cell lying exactly on the level therefore draws nothing.
        Point cross[4];
        int n = 0;
        for (int e = 0; e < 4; ++e) {
          const double a = v[e], b = v[(e + 1) % 4];
          // A corner equal to the level counts as above it, here as in the range test. The ends of
          // a crossed edge thus differ and b - a is never 0: from 10 to 30, level 15 gives t =
          // 0.25. Going round the cell the side changes an even number of times, so n ends as 2 or
          // 4.
          if ((a < level) == (b < level)) continue;
          const double t = (level - a) / (b - a);
          const Point& pa = p[e];
          const Point& pb = p[(e + 1) % 4];
          cross[n++] = {pa.X + t * (pb.X - pa.X), pa.Y + t * (pb.Y - pa.Y)};
        }
        std::vector<IsoSegment>& line = out[k];
        const auto add = [&](const Point& a, const Point& b) {
          line.push_back({ToSingle(a.X), ToSingle(a.Y), ToSingle(b.X), ToSingle(b.Y)});
        };
        if (n == 2) {
          add(cross[0], cross[1]);
        } else if (n == 4) {
          // A saddle: the cell's mean decides which corners the line keeps together.
          const double centre = (v[0] + v[1] + v[2] + v[3]) / 4;
          // Crossings are stored in edge order. If the centre is on the side of v[0], the lines
          // cut off corners 1 and 3, otherwise corners 0 and 2. With corners 10, 0, 10, 0 the
          // centre is 5: level 4 cuts off the two zeros, level 6 the two tens.
          if ((centre < level) == (v[0] < level)) {
            add(cross[0], cross[1]);
            add(cross[2], cross[3]);
          } else {
            add(cross[0], cross[3]);
            add(cross[1], cross[2]);
          }
        }
      }
    }
  }
  return out;
}

PointInference InferAt(const FuzzyClass& system, Single x, Single y) {
  FuzzyClass copy = Copy(system);
  const auto axes = AxisInputs(system);
  const auto in = Inputs(axes, x, y);
  PointInference p;
  p.X = x;
  p.Y = y;
  const Integer regions = system.Get_No_Of_Inp_Regions();
  for (int axis = 0; axis < 2; ++axis)
    for (Integer s = 0; s < regions && s < MaxSets; ++s)
      p.Degrees[axis][s] = copy.TestInputMemFcn(axes[axis], s, axis == 0 ? x : y);
  // Each rule as the inference weighs it: every antecedent's degree, then their minimum.
  const int inputs = std::min<int>(system.NumOfInputs(), MaxInputs);
  for (Integer r = 0; r < system.NumOfRules(); ++r) {
    const FuzzyRule& rule = system.Rule(r);
    std::array<Single, MaxInputs> degree{};
    for (int i = 0; i < inputs; ++i)
      degree[i] = copy.TestInputMemFcn(static_cast<Integer>(rule.InputIndex[i]),
                                       static_cast<Integer>(rule.SetIndex[i]), in[rule.InputIndex[i]]);
    RuleFiring f;
    f.Rule = r;
    f.XSet = static_cast<Integer>(rule.SetIndex[0]);
    f.YSet = static_cast<Integer>(rule.SetIndex[1]);
    f.XDegree = degree[0];
    f.YDegree = degree[1];
    // Only the first `inputs` degrees may count, since the remaining slots hold 0 and would pull
    // every minimum to 0. Degrees 0.8 and 0.3 give 0.3.
    f.Strength = GetArrayMin(degree.data(), static_cast<Integer>(inputs));
    f.OutputIndex = static_cast<Integer>(rule.OutputIndex);
    f.Output = system.OutputValue(f.OutputIndex);
    if (f.Strength > 0) p.AnyFired = true;
    p.Rules.push_back(f);
  }
  p.Output = copy.Fuzzy_System(in.data());
  return p;
}

// Names follow set order from lowest to highest, so they fit only systems whose sets are loaded
// that way. Other region counts or a set out of range get the axis letter and the index, such as
// Y3 for set 3 of 4 distances.
std::string SetName(int axis, int set, int regions) {
  static const char* const Angle3[] = {"SMALL", "MEDIUM", "LARGE"};
  static const char* const Distance3[] = {"NEAR", "FAR", "VERY FAR"};
  static const char* const Angle5[] = {"VERY SMALL", "SMALL", "MEDIUM", "LARGE", "VERY LARGE"};
  static const char* const Distance5[] = {"VERY NEAR", "NEAR", "MEDIUM", "FAR", "VERY FAR"};
  if (set >= 0 && regions == 3 && set < 3) return axis == 0 ? Angle3[set] : Distance3[set];
  if (set >= 0 && regions == 5 && set < 5) return axis == 0 ? Angle5[set] : Distance5[set];
  return (axis == 0 ? "X" : "Y") + std::to_string(set);
}

}  // namespace fnav
