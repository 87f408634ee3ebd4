#pragma once
// The design the program starts with, or has after choosing a FAMM size: what
// Form_Load leaves in a simulation, taken from a headless one so that the start-up
// values are written down once.
#include "design/design.h"

namespace fnav {

// famm is 3 or 5; 5 loads the 5x5 systems after start-up as the menu does.
Design StartupDesign(int famm);

}  // namespace fnav
