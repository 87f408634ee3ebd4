/*
 * Adds up episode results and turns the totals into the cost.
 */
#include "evaluation/tune_cost.h"

namespace fnav {

void AddEpisode(CandidateMetrics& metrics, bool arrived, long ticks, bool hit) {
  ++metrics.Episodes;
  if (arrived) {
    ++metrics.Arrivals;
    metrics.ArrivalTicks += static_cast<double>(ticks);
  }
  if (hit) ++metrics.Hits;
}

// With 4 episodes, 3 arrivals at mean tick 50, 1 hit and maxTicks 99, the cost is 1 + 0.5 * (0.5 +
// 0.25) = 1.375.
double TuneCost(const CandidateMetrics& metrics, long maxTicks) {
  const double n = static_cast<double>(metrics.Episodes);
  const double limit = static_cast<double>(maxTicks) + 1;
  const double ticks = metrics.Arrivals > 0 ? metrics.MeanTicks() : limit;
  return (n - static_cast<double>(metrics.Arrivals)) + 0.5 * (ticks / limit + static_cast<double>(metrics.Hits) / n);
}

}  // namespace fnav
