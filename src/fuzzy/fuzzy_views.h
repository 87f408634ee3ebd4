#pragma once
// What the views show of one two-input system: its output over a grid of its inputs,
// iso-lines of that grid, and at one point the degree of every input set and each
// rule's firing strength. Everything is computed by the system's own inference, on a
// copy of its record, so the sums the simulation keeps from its last evaluation stay
// as they were.
#include <array>
#include <string>
#include <vector>

#include "fuzzy/fuzzy_class.h"

namespace fnav {

// Count values from From to To, both included (Count >= 2), as Singles.
struct AxisRange {
  Single From = 0, To = 0;
  int Count = 2;
  Single At(int i) const;
};

struct SurfaceGrid {
  AxisRange X, Y;              // X across (columns), Y down the rows
  std::vector<Single> Output;  // Output[row * X.Count + column]
  Single Min = 0, Max = 0;     // of the finite outputs; Min < Max
  Single At(int column, int row) const { return Output[static_cast<std::size_t>(row) * X.Count + column]; }
};

// The system's output at every grid point; the system itself is not touched.
void ComputeSurface(const FuzzyClass& system, const AxisRange& x, const AxisRange& y, SurfaceGrid& into);

// One straight piece of an iso-line, in input units.
struct IsoSegment {
  Single X0, Y0, X1, Y1;
};
// The pieces of the line where the surface crosses `level` (marching squares,
// linear between grid points).
std::vector<IsoSegment> IsoLine(const SurfaceGrid& grid, Single level);
// The same for several levels in one walk over the grid, a list per level.
std::vector<std::vector<IsoSegment>> IsoLines(const SurfaceGrid& grid, const std::vector<Single>& levels);

struct RuleFiring {
  Integer Rule = 0;
  Integer XSet = 0, YSet = 0;
  Single XDegree = 0, YDegree = 0;
  Single Strength = 0;  // the minimum of the two degrees
  Integer OutputIndex = 0;
  Single Output = 0;  // the singleton's value
};

struct PointInference {
  Single X = 0, Y = 0;
  // Degree of the point's X value in each set of the X input, and of Y in the Y input.
  std::array<std::array<Single, MaxSets>, 2> Degrees{};
  std::vector<RuleFiring> Rules;  // in rule order
  Single Output = 0;              // what Fuzzy_System gives at the point
  bool AnyFired = false;          // false where no rule fires and the output is 0
};

// The inference at (x, y): the membership function the inference evaluates, for
// every set and every rule, and the system's output there.
PointInference InferAt(const FuzzyClass& system, Single x, Single y);

// The indices of the system's two axis inputs (X, Y).
std::array<Integer, 2> AxisInputs(const FuzzyClass& system);

// A name for set s of an axis (0 angle, 1 distance) with `regions` sets.
std::string SetName(int axis, int set, int regions);

}  // namespace fnav
