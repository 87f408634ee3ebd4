/*
 * Runs Form_Load headlessly, then for famm 5 replaces its fuzzy systems before taking the design.
 */
#include "simulation/startup_design.h"

#include "simulation/headless_rig.h"

namespace fnav {

Design StartupDesign(int famm) {
  HeadlessRig rig(false);
  rig.Sim->Form_Load();
  if (famm == 5) rig.Sim->LoadFuzzySystems5X5();
  return rig.Sim->TakeDesign();
}

}  // namespace fnav
