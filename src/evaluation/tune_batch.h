#pragma once
// The cost of a candidate as `batch` measures it: the same episodes on the same seeds
// for every candidate, so two candidates are compared on equal ground.
#include <atomic>
#include <optional>

#include "evaluation/batch.h"
#include "evaluation/tuner.h"

namespace fnav {

struct TuneWorkload {
  WorldOptions World;
  double FirstSeed = 1;  // episodes run on FirstSeed .. FirstSeed + Episodes - 1
  long Episodes = 64;    // at least 1
  int Threads = 1;       // 0: the machine's cores
};

// The design's metrics and cost on the workload; nullopt when cancel stopped the batch
// before every episode was in.
std::optional<CandidateMetrics> ScoreDesign(const Design& design, const TuneWorkload& workload,
                                            const std::atomic<bool>* cancel = nullptr);

// ScoreDesign as the tuner's evaluator. The workload is copied.
CandidateEvaluator BatchEvaluator(const TuneWorkload& workload, const std::atomic<bool>* cancel = nullptr);

}  // namespace fnav
