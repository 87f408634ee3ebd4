/*
 * Takes the whole design from the simulation and compares it with seen_, leaving out plot heights
 * and settings. Notice turns a difference into a step and moves seen_ forward. Undo and Redo share
 * Apply, which lays one side of a step over the design in use. Each of these paths ends with seen_
 * matching the simulation's knowledge and settings.
 */
#include "simulation/design_history.h"

#include "simulation/simulation.h"

namespace fnav {

namespace {

// The system with the vertex heights that drawing its plots writes taken out: each
// set loaded again from its own corners and shape.
FuzzyClass WithoutPlotHeights(const FuzzyClass& system) {
  FuzzyClass copy = system;
  for (Integer v = 0; v < system.NumOfInputs() && v < MaxInputs; ++v)
    for (Integer s = 0; s < system.Get_No_Of_Inp_Regions() && s < MaxSets; ++s) {
      // Read from system, not from copy, so loading a set cannot disturb the corners being read.
      const TrapzMemFcn& m = system.InputMemFcn(v, s);
      copy.LoadInputMemFcn(v, s, m.A, m.B, m.C, m.D, m.Tp);
    }
  return copy;
}

}  // namespace

bool SameKnowledge(const Design& a, const Design& b) {
  if (a.Famm != b.Famm) return false;
  for (std::size_t i = 0; i < a.Systems.size(); ++i)
    if (!SameSystem(WithoutPlotHeights(a.Systems[i]), WithoutPlotHeights(b.Systems[i]))) return false;
  return true;
}

DesignHistory::DesignHistory(const Simulation& sim) : seen_(sim.TakeDesign()) {}

std::optional<DesignStep> DesignHistory::Notice(const Simulation& sim) {
  Design now = sim.TakeDesign();
  if (SameKnowledge(now, seen_)) {
    seen_.Settings = now.Settings;
    return std::nullopt;
  }
  // The new design is copied into the step and only then moved into seen_, so both hold it.
  DesignStep step{std::move(seen_), now};
  seen_ = std::move(now);
  return step;
}

void DesignHistory::TakeAsSeen(const Simulation& sim) { seen_ = sim.TakeDesign(); }

void DesignHistory::Undo(Simulation& sim, const DesignStep& step) { Apply(sim, step, step.Before); }

void DesignHistory::Redo(Simulation& sim, const DesignStep& step) { Apply(sim, step, step.After); }

// Starts from the design in use, so settings changed since the step survive unless the step itself
// changed them.
void DesignHistory::Apply(Simulation& sim, const DesignStep& step, const Design& target) {
  Design d = sim.TakeDesign();
  d.Famm = target.Famm;
  d.Systems = target.Systems;
  if (!(step.Before.Settings == step.After.Settings)) d.Settings = target.Settings;
  sim.ApplyDesign(d);
  seen_ = sim.TakeDesign();
}

OperatingPoint OperatingPointOf(const StepQuantities& step, int system) {
  if (!step.Steered) return {};
  switch (system) {
    case 0:
    case 3: return {true, step.Theta, step.Distance};
    case 1:
    case 2: return {true, step.TgtTheta, step.TgtDistance};
    default: return {};
  }
}

}  // namespace fnav
