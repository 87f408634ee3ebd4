#include "simulation/design_history.h"

#include "simulation/simulation.h"

namespace fnav {

namespace {

bool SameKnowledge(const Design& a, const Design& b) {
  if (a.Famm != b.Famm) return false;
  for (std::size_t i = 0; i < a.Systems.size(); ++i)
    if (!SameSystem(a.Systems[i], b.Systems[i])) return false;
  return true;
}

}  // namespace

DesignHistory::DesignHistory(const Simulation& sim) : seen_(sim.TakeDesign()) {}

std::optional<DesignStep> DesignHistory::Notice(const Simulation& sim) {
  Design now = sim.TakeDesign();
  if (SameKnowledge(now, seen_)) {
    seen_.Settings = now.Settings;
    return std::nullopt;
  }
  DesignStep step{std::move(seen_), now};
  seen_ = std::move(now);
  return step;
}

void DesignHistory::Undo(Simulation& sim, const DesignStep& step) { Apply(sim, step, step.Before); }

void DesignHistory::Redo(Simulation& sim, const DesignStep& step) { Apply(sim, step, step.After); }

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
