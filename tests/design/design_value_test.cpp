/*
 * Checks that a Design taken from a Simulation is a full value: applying it undoes edits to
 * vertices, settings and the loaded FAMM size, and SameDesign notices the smallest change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "simulation/headless_rig.h"

namespace fnav {
namespace {

TEST(DesignValue, TakeThenApplyRestoresEveryBitAfterEdits) {
  HeadlessRig rig;
  Simulation& sim = *rig.Sim;
  sim.Form_Load();
  const Design before = sim.TakeDesign();

  sim.LoadFuzzySystems5X5();
  sim.FuzzySystems[0].Set_VertexB(0, 1, 33.5f);
  sim.MaxDistFrmObstacles = 40;
  sim.SeekSpeedFlag = false;
  const Design edited = sim.TakeDesign();
  EXPECT_EQ(edited.Famm, 5);
  EXPECT_FALSE(SameDesign(before, edited));

  sim.ApplyDesign(before);
  EXPECT_TRUE(SameDesign(before, sim.TakeDesign()));
  EXPECT_EQ(sim.LoadedFamm, 3);
  EXPECT_TRUE(sim.SeekSpeedFlag);
}

TEST(DesignValue, OneChangedVertexMakesDesignsDiffer) {
  HeadlessRig rig;
  rig.Sim->Form_Load();
  Design a = rig.Sim->TakeDesign();
  Design b = a;
  EXPECT_TRUE(SameDesign(a, b));
  const TrapzMemFcn& m = b.Systems[2].InputMemFcn(1, 1);  // a trapezoid: D is used
  // The new D is one representable Single above the old, so a comparison with any tolerance would
  // miss it.
  b.Systems[2].Set_VertexD(1, 1, std::nextafter(m.D, 1e9f));
  EXPECT_FALSE(SameDesign(a, b));
}

}  // namespace
}  // namespace fnav
