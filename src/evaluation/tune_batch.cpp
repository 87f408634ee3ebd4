/*
 * Runs a design over the workload's episodes, folds each result into metrics and prices them with
 * TuneCost.
 */
#include "evaluation/tune_batch.h"

namespace fnav {

std::optional<CandidateMetrics> ScoreDesign(const Design& design, const TuneWorkload& workload,
                                            const std::atomic<bool>* cancel) {
  CandidateMetrics m;
  RunBatch(design, workload.World, workload.FirstSeed, 0, workload.Episodes, workload.Threads,
           [&m](const EpisodeResult& r) {
             AddEpisode(m, r.Result == Outcome::Arrived, r.Ticks, r.Result == Outcome::Hit);
           },
           cancel);
  // A partial batch would not compare fairly with a full one, and TuneCost divides by Episodes.
  if (m.Episodes < workload.Episodes || m.Episodes == 0) return std::nullopt;
  m.Cost = TuneCost(m, workload.World.MaxTicks);
  return m;
}

// cancel is kept as a pointer, so its flag must outlive the evaluator.
CandidateEvaluator BatchEvaluator(const TuneWorkload& workload, const std::atomic<bool>* cancel) {
  return [workload, cancel](const Design& design) { return ScoreDesign(design, workload, cancel); };
}

}  // namespace fnav
