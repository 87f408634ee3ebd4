#pragma once
// One system in the exchange formats of other fuzzy tools, read and written by
// fuzzylite: FLL (fuzzylite, its designer and its ports) and FIS (the best-known fuzzy
// toolbox's text format). The mapping is exact: a left shoulder is a decreasing Ramp,
// a right shoulder an increasing one, a trapezoid a Trapezoid; minimum conjunction,
// constant outputs, weighted average and 0 where no rule fires. FIS has no ramp, so
// there a shoulder is a trapmf that reaches the edge of its variable's range; on import,
// in either format, a trapezoid that does so reads back as a shoulder.
#include <string>
#include <string_view>

#include "design/system_spec.h"

namespace fnav {

enum class ExchangeFormat { Fll, Fis };

// The range written for each input: angles 0 to 180, distances 0 to at least the
// world's diagonal, both widened to every corner the sets use.
struct InputRange {
  double Min = 0, Max = 0;
};
InputRange ExportRange(const SystemSpec& spec, int input);

// The system as FLL or FIS text. Sets whose vertices are out of order or that have a
// vertical edge have no exact equivalent there and are refused (DesignError naming
// the set).
std::string ExportSystem(const FuzzyClass& system, ExchangeFormat format);

// FLL by a .fll name, FIS by a .fis name, otherwise by content ("[System]" is FIS).
ExchangeFormat DetectFormat(std::string_view text, const std::string& fileName);

// A checked system from an FLL or FIS file; anything that cannot be mapped exactly or
// that inference cannot use is refused with "FILE: line N: what".
SystemSpec ImportSystemSpec(std::string_view text, const std::string& fileName);
FuzzyClass ImportSystem(std::string_view text, const std::string& fileName);

}  // namespace fnav
