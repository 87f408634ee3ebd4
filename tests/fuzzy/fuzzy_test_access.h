#pragma once
// Reaches inside FuzzyClass: writes a membership-function record directly, for records
// that no loader can build (a shape code outside 0..2, drawn vertex heights), and runs
// the plain inference that the fast one must match.
#include "fuzzy/fuzzy_class.h"

namespace fnav {

struct FuzzyClassTestAccess {
  static TrapzMemFcn& Record(FuzzyClass& system, Integer variable, Integer set) {
    return system.MemFcnAt(variable, set);
  }
  // Inference the plain way, every rule with its own membership evaluations.
  static Single EvaluateEveryRule(FuzzyClass& system, const Single* inputs) {
    return system.EvaluateEveryRule(inputs);
  }
};

}  // namespace fnav
