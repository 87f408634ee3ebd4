#pragma once
// One two-input system spelled out as data, the form every file format reads into
// and writes from. A spec is checked before it becomes a FuzzyClass, so a bad file
// never reaches the navigator.
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzzy/fuzzy_class.h"

namespace fnav {

// A file that cannot be read: the text is the one line a user sees,
// "FILE: line N: what" or "FILE: field: what".
class DesignError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SetSpec {
  Long Tp = 1;  // 0 left shoulder, 1 trapezoid, 2 right shoulder
  Single A = 0, B = 0, C = 0, D = 0;
};

struct RuleSpec {
  int X = 0, Y = 0, Output = 0;  // set of the angle input, set of the distance input, singleton
};

struct SystemSpec {
  std::string Name;
  int SetsPerInput = 0;
  std::array<std::vector<SetSpec>, 2> Inputs;  // 0 angle (X axis), 1 distance (Y axis)
  std::vector<Single> Outputs;                 // the singletons
  std::vector<RuleSpec> Rules;                 // in the order inference sums them
};

constexpr int MinSetsPerInput = 2;
constexpr std::size_t MaxNameLength = 200;

// Where a check failed, as the file names it ("line 12" or "systems[1].rules[4]").
// Each format says where a set, a singleton or a rule came from.
struct SpecPlaces {
  std::function<std::string(int input, int set)> Set;
  std::function<std::string(int output)> Output;
  std::function<std::string(int rule)> Rule;
  std::function<std::string()> Name;
};

// Checks what inference and the editor need: set and singleton counts within the
// engine's limits, finite numbers within ±MaxMagnitude, a name of sane length in UTF-8, every FAMM cell given
// exactly once with a singleton that exists. With orderedVertices, also A <= B (<= C
// <= D for a trapezoid): files from other tools must keep their vertices in order,
// while the editor may legitimately leave them crossed in a design of our own.
// Throws DesignError("<file>: <place>: what").
void CheckSystemSpec(const SystemSpec& spec, const std::string& file, const SpecPlaces& places,
                     bool orderedVertices);

// The system a checked spec describes: two inputs, X axis 0 and Y axis 1.
FuzzyClass BuildSystem(const SystemSpec& spec);
// A loaded two-input system spelled out as data (rules in its own order).
SystemSpec DescribeSystem(const FuzzyClass& system);

// Puts the rules in the order the built-in systems use, r = N·(N − 1 − Y) + X,
// so that an imported system sums its rules as ours do.
void SortRulesByCell(SystemSpec& spec);

}  // namespace fnav
