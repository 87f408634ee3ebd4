#pragma once
// The navigator's four fuzzy systems: 0 obstacle avoidance (turning), 1 target
// following (turning), 2 speed while seeking, 3 speed while avoiding.
#include <array>

#include "fuzzy/fuzzy_class.h"

namespace fnav {

using FuzzySystemArray = std::array<FuzzyClass, 4>;

// All four systems with three sets per input and a 3x3 FAMM; discards every edit.
void LoadFuzzySystems(FuzzySystemArray& FuzzySystems);
// Systems 0 and 1 with five sets per input and a 5x5 FAMM; 2 and 3 are kept.
void LoadFuzzySystems5X5(FuzzySystemArray& FuzzySystems);

}  // namespace fnav
