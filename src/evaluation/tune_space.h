#pragma once
// A design seen by an optimiser: a vector of reals with box bounds in which every point
// decodes to a valid design. Each input set becomes its first corner plus non-negative
// increments to the next corners its shape uses, capped at the top of the input's range,
// so the corners stay ordered and finite wherever the optimiser looks. Each singleton a
// rule uses becomes one value within twice the system's largest singleton magnitude.
#include <cstddef>
#include <vector>

#include "design/design.h"

namespace fnav {

enum class TuneTarget { Sets, Singletons, Both };

struct TuneParameter {
  enum class Kind { Corner, Increment, Singleton };
  Kind Role = Kind::Corner;
  int System = 0;
  int Input = 0;   // sets only
  int Set = 0;     // sets only
  int Vertex = 0;  // 0 A .. 3 D for a set's corner or the increment that reaches it
  int Output = 0;  // singletons only
  double Lower = 0, Upper = 0;
};

class TuneSpace {
 public:
  // The parameters of the listed systems (indices 0..3, each at most once) for the chosen
  // target. Ranges come from the start design: an input's range is its plot range,
  // widened to take in every corner the start design uses.
  TuneSpace(const Design& start, const std::vector<int>& systems, TuneTarget target);

  std::size_t Size() const { return Parameters_.size(); }
  const std::vector<TuneParameter>& Parameters() const { return Parameters_; }
  std::vector<double> Lower() const;
  std::vector<double> Upper() const;

  // The point of a design with the start design's shapes. A set whose corners are out
  // of order (the editor allows it) gets zero increments where it goes backwards, so it
  // decodes ordered; everything else decodes back to its exact bits.
  std::vector<double> Encode(const Design& design) const;
  // Writes the point into design (a copy of the start design). Values outside the bounds,
  // NaN included, are taken to the nearest bound first, so no point gives an invalid set.
  void Decode(const std::vector<double>& x, Design& design) const;

  // The tuned values that differ between two designs with the start design's shapes, in
  // the order of the parameters: set corners (Vertex 0 A .. 3 D) and singletons.
  struct Change {
    bool Singleton = false;
    int System = 0, Input = 0, Set = 0, Vertex = 0, Output = 0;
    Single From = 0, To = 0;
  };
  std::vector<Change> Changes(const Design& from, const Design& to) const;

  // The range of one tuned input, or of the singletons of one system.
  struct Range {
    Single Low = 0, High = 0;
  };
  Range InputRange(int system, int input) const;
  Range SingletonRange(int system) const;

  // How many corners of a shape are tuned: 2 for the shoulders, 4 for a trapezoid.
  static int UsedCorners(Long shape) { return shape == 1 ? 4 : 2; }

 private:
  std::vector<TuneParameter> Parameters_;
  std::vector<Range> InputRanges_;      // system * MaxInputs + input
  std::vector<Range> SingletonRanges_;  // per system
};

}  // namespace fnav
