#pragma once
// Writes into a membership-function record directly, for records that no loader
// can build (a shape code outside 0..2, drawn vertex heights).
#include "fuzzy/fuzzy_class.h"

namespace fnav {

struct FuzzyClassTestAccess {
  static TrapzMemFcn& Record(FuzzyClass& system, Integer variable, Integer set) {
    return system.MemFcnAt(variable, set);
  }
};

}  // namespace fnav
