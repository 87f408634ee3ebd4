/*
 * Maps the tunable numbers of a design to a flat vector of doubles with bounds, and back. The
 * constructor fixes the parameter order: by system as listed, then input, set and corner, with a
 * system's singletons last. Encode and Decode both walk that order and depend on a set's corners
 * being adjacent. A set is stored as its first corner plus non-negative steps, so a point decodes
 * to corners in ascending order whatever values an optimiser tries.
 */
#include "evaluation/tune_space.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace fnav {

namespace {

Single Corner(const TrapzMemFcn& m, int vertex) {
  switch (vertex) {
    case 0: return m.A;
    case 1: return m.B;
    case 2: return m.C;
    default: return m.D;
  }
}

// NaN goes to the lower bound: it compares false with both.
double Clamp(double x, double lo, double hi) {
  if (!(x >= lo)) return lo;
  if (!(x <= hi)) return hi;
  return x;
}

// An output counts as used when at least one rule points to it; the others get no parameter.
bool UsedOutput(const FuzzyClass& system, int output) {
  for (Integer r = 0; r < system.NumOfRules(); ++r)
    if (system.Rule(r).OutputIndex == output) return true;
  return false;
}

// The counts are held to the fixed capacities, since they serve as loop bounds and v as an offset
// into InputRanges_.
int InputCount(const FuzzyClass& system) { return std::clamp<int>(system.NumOfInputs(), 0, MaxInputs); }
int SetCount(const FuzzyClass& system) { return std::clamp<int>(system.Get_No_Of_Inp_Regions(), 0, MaxSets); }

}  // namespace

// The range tables have room for every system of the design, tuned or not, so they are indexed by
// the design's own system number. Systems that are not listed keep default ranges.
TuneSpace::TuneSpace(const Design& start, const std::vector<int>& systems, TuneTarget target)
    : InputRanges_(start.Systems.size() * MaxInputs), SingletonRanges_(start.Systems.size()) {
  const bool sets = target != TuneTarget::Singletons;
  const bool singletons = target != TuneTarget::Sets;
  std::vector<bool> seen(start.Systems.size(), false);
  for (int k : systems) {
    if (k < 0 || k >= static_cast<int>(start.Systems.size())) throw std::invalid_argument("no such system");
    if (seen[k]) throw std::invalid_argument("system listed twice");
    seen[k] = true;
    const FuzzyClass& system = start.Systems[k];

    for (int v = 0; sets && v < InputCount(system); ++v) {
      Single low = 0, high = 0;
      system.PlotRange(static_cast<Integer>(v), low, high);
      for (int s = 0; s < SetCount(system); ++s) {
        const TrapzMemFcn& m = system.InputMemFcn(static_cast<Integer>(v), static_cast<Integer>(s));
        for (int i = 0; i < UsedCorners(m.Tp); ++i) {
          const Single c = Corner(m, i);
          // The range grows to take in the corners the sets already have, so a start design
          // outside the plotted range is not pulled in. Infinite and NaN corners are passed over.
          if (std::isfinite(c)) low = std::min(low, c), high = std::max(high, c);
        }
      }
      // A tuned design must open again: no corner beyond what a design file holds.
      const Single most = static_cast<Single>(MaxMagnitude);
      low = std::max(low, -most), high = std::min(high, most);
      InputRanges_[k * MaxInputs + v] = {low, high};
      const double width = static_cast<double>(high) - low;
      for (int s = 0; s < SetCount(system); ++s) {
        const Long shape = system.InputMemFcn(static_cast<Integer>(v), static_cast<Integer>(s)).Tp;
        for (int i = 0; i < UsedCorners(shape); ++i) {
          TuneParameter p;
          // Corners 2, 5, 5, 9 become the parameters 2, 3, 0, 4. A step can be as wide as the
          // whole range; Decode stops the sum at the upper end.
          p.Role = i == 0 ? TuneParameter::Kind::Corner : TuneParameter::Kind::Increment;
          p.System = k, p.Input = v, p.Set = s, p.Vertex = i;
          p.Lower = i == 0 ? low : 0.0;
          p.Upper = i == 0 ? high : width;
          Parameters_.push_back(p);
        }
      }
    }

    if (!singletons) continue;
    // The bound is twice the largest used singleton, up to MaxMagnitude: values 1 and -3 give the
    // range -6 to 6 for every used output of the system.
    double largest = 0;
    for (int o = 0; o < MaxOutputs; ++o)
      if (UsedOutput(system, o) && std::isfinite(system.OutputValue(static_cast<Integer>(o))))
        largest = std::max(largest, std::fabs(static_cast<double>(system.OutputValue(static_cast<Integer>(o)))));
    // A system whose singletons are all zero still gets room to move.
    const Single bound = largest > 0 ? ToSingle(std::min<double>(2 * largest, MaxMagnitude)) : Single{1};
    SingletonRanges_[k] = {-bound, bound};
    for (int o = 0; o < MaxOutputs; ++o) {
      if (!UsedOutput(system, o)) continue;
      TuneParameter p;
      p.Role = TuneParameter::Kind::Singleton;
      p.System = k, p.Output = o;
      p.Lower = -bound, p.Upper = bound;
      Parameters_.push_back(p);
    }
  }
}

std::vector<double> TuneSpace::Lower() const {
  std::vector<double> out;
  for (const TuneParameter& p : Parameters_) out.push_back(p.Lower);
  return out;
}

std::vector<double> TuneSpace::Upper() const {
  std::vector<double> out;
  for (const TuneParameter& p : Parameters_) out.push_back(p.Upper);
  return out;
}

TuneSpace::Range TuneSpace::InputRange(int system, int input) const { return InputRanges_.at(system * MaxInputs + input); }
TuneSpace::Range TuneSpace::SingletonRange(int system) const { return SingletonRanges_.at(system); }

// Looks only at the numbers this space tunes; other differences between the two designs are not
// reported.
std::vector<TuneSpace::Change> TuneSpace::Changes(const Design& from, const Design& to) const {
  std::vector<Change> out;
  for (const TuneParameter& p : Parameters_) {
    Change c;
    c.System = p.System;
    if (p.Role == TuneParameter::Kind::Singleton) {
      c.Singleton = true;
      c.Output = p.Output;
      c.From = from.Systems[p.System].OutputValue(static_cast<Integer>(p.Output));
      c.To = to.Systems[p.System].OutputValue(static_cast<Integer>(p.Output));
    } else {
      c.Input = p.Input, c.Set = p.Set, c.Vertex = p.Vertex;
      c.From = Corner(from.Systems[p.System].InputMemFcn(static_cast<Integer>(p.Input), static_cast<Integer>(p.Set)), p.Vertex);
      c.To = Corner(to.Systems[p.System].InputMemFcn(static_cast<Integer>(p.Input), static_cast<Integer>(p.Set)), p.Vertex);
    }
    // Compares the stored bits: a NaN with the same bits is unchanged, while 0 and -0 differ.
    if (std::memcmp(&c.From, &c.To, sizeof c.From) != 0) out.push_back(c);
  }
  return out;
}

// previous carries over from one parameter to the next, and each set's first corner resets it.
std::vector<double> TuneSpace::Encode(const Design& design) const {
  std::vector<double> x(Parameters_.size());
  double previous = 0;  // the corner reached so far in the set being encoded
  for (std::size_t i = 0; i < Parameters_.size(); ++i) {
    const TuneParameter& p = Parameters_[i];
    const FuzzyClass& system = design.Systems[p.System];
    if (p.Role == TuneParameter::Kind::Singleton) {
      x[i] = Clamp(system.OutputValue(static_cast<Integer>(p.Output)), p.Lower, p.Upper);
      continue;
    }
    const Range r = InputRange(p.System, p.Input);
    const double c =
        Clamp(Corner(system.InputMemFcn(static_cast<Integer>(p.Input), static_cast<Integer>(p.Set)), p.Vertex), r.Low,
              r.High);
    if (p.Role == TuneParameter::Kind::Corner) {
      x[i] = previous = c;
    } else {
      // Differences of Singles are exact in double, so decoding gives back c itself.
      x[i] = std::max(0.0, c - previous);
      // A corner below its predecessor becomes a step of 0. Corners 2, 7, 5, 9 encode as 2, 5, 0,
      // 2 and decode as 2, 7, 7, 9.
      previous = std::max(previous, c);
    }
  }
  return x;
}

// Writes the tuned numbers into design and leaves the rest of it alone. The design needs the same
// set shapes as the one the space was built from, or the steps no longer line up.
void TuneSpace::Decode(const std::vector<double>& x, Design& design) const {
  if (x.size() != Parameters_.size()) throw std::invalid_argument("point of the wrong size");
  std::size_t i = 0;
  // Each pass consumes one singleton or all parameters of one set.
  while (i < Parameters_.size()) {
    const TuneParameter& p = Parameters_[i];
    FuzzyClass& system = design.Systems[p.System];
    if (p.Role == TuneParameter::Kind::Singleton) {
      system.LoadOutputVariable(static_cast<Integer>(p.Output), ToSingle(Clamp(x[i], p.Lower, p.Upper)));
      ++i;
      continue;
    }
    // A set: its first corner, then one increment per further corner it uses.
    const TrapzMemFcn m = system.InputMemFcn(static_cast<Integer>(p.Input), static_cast<Integer>(p.Set));
    const Range r = InputRange(p.System, p.Input);
    // Corners the shape does not use start from the stored values and are written back as they
    // were.
    Single corners[4] = {m.A, m.B, m.C, m.D};
    Single previous = ToSingle(Clamp(x[i], r.Low, r.High));
    corners[0] = previous;
    ++i;
    for (int v = 1; v < UsedCorners(m.Tp); ++v, ++i) {
      // A NaN step becomes 0, the lower bound, so it cannot spread to the later corners.
      const double step = Clamp(x[i], Parameters_[i].Lower, Parameters_[i].Upper);
      // Rounding is monotonic, so the stored corner is never below the one before.
      previous = ToSingle(std::min<double>(r.High, static_cast<double>(previous) + step));
      corners[v] = previous;
    }
    system.LoadInputMemFcn(static_cast<Integer>(p.Input), static_cast<Integer>(p.Set), corners[0], corners[1],
                           corners[2], corners[3], m.Tp);
  }
}

}  // namespace fnav
