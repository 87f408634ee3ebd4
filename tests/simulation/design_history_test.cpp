/*
 * Checks how DesignHistory turns edits of the simulation's design into steps that can be undone. A
 * history starts from the design it finds at construction. After a change, Notice hands back one
 * step holding the designs before and after it, or nothing, and Undo or Redo writes one of the two
 * back into the simulation. The tests make real edits and compare the designs taken around them.
 * The last test covers OperatingPointOf, which picks the inputs a given system saw in a simulation
 * step.
 */
#include "simulation/design_history.h"

#include <gtest/gtest.h>

#include <functional>

#include "simulation/headless_rig.h"

namespace fnav {
namespace {

class DesignHistoryTest : public ::testing::Test {
 protected:
  DesignHistoryTest() { sim.Form_Load(); }
  HeadlessRig rig;
  // Bound to the rig's simulation, so it must stay below rig: members are initialised in
  // declaration order.
  Simulation& sim = *rig.Sim;
};

TEST_F(DesignHistoryTest, EachKindOfKnowledgeChangeIsOneStepAndUndoRedoPutTheBitsBack) {
  const struct {
    const char* What;
    std::function<void(Simulation&)> Change;
  } cases[] = {
      {"a vertex", [](Simulation& s) { s.FuzzySystems[0].Set_VertexB(0, 1, 27); }},
      {"a singleton", [](Simulation& s) { s.FuzzySystems[3].LoadOutputVariable(2, 99); }},
      {"a consequent", [](Simulation& s) { s.FuzzySystems[1].LoadRule(4, 1, 1, 0); }},
      {"the 5x5 systems", [](Simulation& s) { s.mnuOptionsFAMMSize5x5_Click(); }},
      {"&Default after an edit", [](Simulation& s) { s.LoadFuzzySystems(); }},
  };
  DesignHistory history(sim);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // The cases build on one another, because the redo at the end of a pass leaves its change in
    // place. The last case therefore replaces the 5x5 systems loaded by the one before it.
    const Design before = sim.TakeDesign();
    c.Change(sim);
    const Design after = sim.TakeDesign();
    auto step = history.Notice(sim);
    if (SameDesign(before, after)) {
      EXPECT_FALSE(step);
      continue;
    }
    ASSERT_TRUE(step);
    EXPECT_TRUE(SameDesign(step->Before, before));
    EXPECT_TRUE(SameDesign(step->After, after));
    EXPECT_FALSE(history.Notice(sim)) << "the same change seen twice";
    history.Undo(sim, *step);
    EXPECT_TRUE(SameDesign(sim.TakeDesign(), before));
    EXPECT_FALSE(history.Notice(sim)) << "the undo itself was taken for a change";
    history.Redo(sim, *step);
    EXPECT_TRUE(SameDesign(sim.TakeDesign(), after));
    EXPECT_FALSE(history.Notice(sim)) << "the redo itself was taken for a change";
  }
}

// The engine keys and the settings windows are run controls: no step of their own,
// and an undo of an edit leaves a switch flipped since as it is.
TEST_F(DesignHistoryTest, SettingsAloneAreNoStepAndUndoKeepsThoseChangedSince) {
  DesignHistory history(sim);
  sim.Form_KeyDown(vk::F8, 0);
  sim.MaxDistFrmObstacles = 30;
  EXPECT_FALSE(history.Notice(sim));

  const Design before = sim.TakeDesign();
  sim.FuzzySystems[2].Set_VertexA(1, 0, 9);
  auto step = history.Notice(sim);
  ASSERT_TRUE(step);
  sim.Form_KeyDown(vk::F9, 0);
  const NavigatorSettings since = sim.TakeSettings();
  EXPECT_FALSE(history.Notice(sim));
  history.Undo(sim, *step);
  // Only the knowledge is compared with before: F9 has flipped a setting since then, and the undo
  // must not flip it back.
  EXPECT_TRUE(SameKnowledge(sim.TakeDesign(), before));
  EXPECT_EQ(sim.TakeSettings(), since);
}

// A design replaced whole (a file opened) brings its settings: its undo takes them back.
TEST_F(DesignHistoryTest, AStepThatChangedTheSettingsTakesThemBackToo) {
  DesignHistory history(sim);
  const Design before = sim.TakeDesign();
  Design other = before;
  // Settings alone make no step, so a vertex is changed as well; the step then carries both.
  other.Systems[0].Set_VertexC(0, 1, 40);
  other.Settings.MaxSpeed = before.Settings.MaxSpeed + 3;
  other.Settings.ObstacleAvoidanceFlag = !before.Settings.ObstacleAvoidanceFlag;
  sim.ApplyDesign(other);
  auto step = history.Notice(sim);
  ASSERT_TRUE(step);
  history.Undo(sim, *step);
  EXPECT_TRUE(SameDesign(sim.TakeDesign(), before));
  history.Redo(sim, *step);
  EXPECT_TRUE(SameDesign(sim.TakeDesign(), other));
}

// Drawing a plot writes the shoulders' vertex heights into the records: no change.
TEST_F(DesignHistoryTest, APlotRedrawIsNoStep) {
  DesignHistory history(sim);
  LabelState label;
  sim.FuzzySystems[0].PlotTrapzNew(sim.PicInfo(), label, sim.PicWorld(), sim.PicInfo());
  EXPECT_FALSE(history.Notice(sim));
}

TEST(OperatingPointOf, EachSystemSeesItsOwnInputsOfTheStep) {
  StepQuantities q;
  q.Theta = 12, q.Distance = 15, q.TgtTheta = 40, q.TgtDistance = 80, q.Steered = true;
  // Systems 0 and 3 read Theta and Distance, systems 1 and 2 TgtTheta and TgtDistance. The four
  // values differ, so a mix-up shows. System 4 has no point, so its X and Y go unchecked.
  const struct {
    int System;
    bool Valid;
    Single X, Y;
  } cases[] = {{0, true, 12, 15}, {1, true, 40, 80}, {2, true, 40, 80}, {3, true, 12, 15}, {4, false, 0, 0}};
  for (const auto& c : cases) {
    const OperatingPoint p = OperatingPointOf(q, c.System);
    EXPECT_EQ(p.Valid, c.Valid) << c.System;
    if (c.Valid) {
      EXPECT_EQ(p.X, c.X);
      EXPECT_EQ(p.Y, c.Y);
    }
  }
  q.Steered = false;
  EXPECT_FALSE(OperatingPointOf(q, 0).Valid) << "a step that did not steer has no operating point";
}

}  // namespace
}  // namespace fnav
