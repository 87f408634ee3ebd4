#pragma once
// Tuning a design: NLopt searches the parameter space of a TuneSpace and every point it
// proposes is decoded into a copy of the start design and scored by the evaluator. The
// start design itself is scored first, as evaluation 0, so the result is never worse
// than the start on the cost that was optimised.
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/tune_cost.h"
#include "evaluation/tune_space.h"

namespace fnav {

struct TuneAlgorithm {
  const char* Name;         // as given to --algorithm
  bool Global;              // searches the whole box rather than around the start
  const char* Description;
};
// Every algorithm offered; the first is the default.
const std::vector<TuneAlgorithm>& TuneAlgorithms();
const TuneAlgorithm* FindTuneAlgorithm(const std::string& name);

struct TuneSettings {
  long Budget = 200;  // candidates evaluated after the start design
  std::string Algorithm = TuneAlgorithms().front().Name;
  // Fixes NLopt's random stream, so the same settings give the same candidates.
  double Seed = 1;
};

struct TuneCandidate {
  long Evaluation = 0;  // 0 is the start design
  CandidateMetrics Metrics;
  double BestCost = 0;  // the lowest cost up to and including this one
};

struct TuneResult {
  Design Best;
  CandidateMetrics Start, BestMetrics;
  long BestEvaluation = 0;
  long Evaluations = 0;    // candidates scored after the start design
  bool Cancelled = false;  // stopped by the cancel flag before the budget was spent
  std::string Ending;      // why the search ended, in a few words
};

// Scores one candidate; nullopt when it was cancelled before it finished.
using CandidateEvaluator = std::function<std::optional<CandidateMetrics>(const Design&)>;

// Runs the search. onCandidate sees every scored candidate in order, the start design
// first; cancel (polled between candidates and passed to nobody else) ends the search with
// the best found so far. Throws std::invalid_argument for an unknown algorithm or one
// that cannot work on this many parameters.
TuneResult RunTune(const Design& start, const TuneSpace& space, const TuneSettings& settings,
                   const CandidateEvaluator& evaluate, const std::function<void(const TuneCandidate&)>& onCandidate,
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace fnav
