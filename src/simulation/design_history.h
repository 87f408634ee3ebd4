#pragma once
// What undo keeps: each change of the knowledge (sets, rules, singletons, the FAMM
// size) as the design before and after it, noticed by comparing the design in use
// with the one seen last. Undo and redo put a whole design back through ApplyDesign,
// bit for bit.
//
// The settings travel with a step only when the step changed them (opening a design
// file replaces them too). A change of the settings alone (the F7-F9 engine keys,
// the settings windows) is no step: those are run controls that the user flips
// while watching, with their own visible state, and an undo of an edit must not
// switch an engine off that was switched on since.
#include <optional>

#include "design/design.h"

namespace fnav {

class Simulation;

// The same FAMM size, sets, rules and singletons, bit for bit. The heights of the
// vertices that the editor's plots write into the records they draw are no part of
// the knowledge: they follow from the shapes.
bool SameKnowledge(const Design& a, const Design& b);

struct DesignStep {
  Design Before, After;
};

class DesignHistory {
 public:
  // Starts from the design in use now.
  explicit DesignHistory(const Simulation& sim);

  // The step since the last look, or none when only settings changed, or nothing.
  std::optional<DesignStep> Notice(const Simulation& sim);
  // Puts the step's Before (undo) or After (redo) in use. What this applies is taken
  // as seen, so the next Notice does not report it as a change of its own; a change
  // not yet noticed would be taken as seen too, so the caller notices first.
  void Undo(Simulation& sim, const DesignStep& step);
  void Redo(Simulation& sim, const DesignStep& step);

  // Takes the design in use as seen without making a step of it (what a redraw of
  // the editor's plots writes into the records after an undo, say).
  void TakeAsSeen(const Simulation& sim);
  const Design& Seen() const { return seen_; }

 private:
  void Apply(Simulation& sim, const DesignStep& step, const Design& target);
  Design seen_;
};

// The two inputs a system had in the last run step: systems 0 and 3 see the
// obstacle's angle and distance, systems 1 and 2 the target's. Empty when the step
// did not steer.
struct OperatingPoint {
  bool Valid = false;
  Single X = 0, Y = 0;
};
struct StepQuantities;
OperatingPoint OperatingPointOf(const StepQuantities& step, int system);

}  // namespace fnav
