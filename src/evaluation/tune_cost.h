#pragma once
// What a candidate design scored on its batch, and the one number the optimiser
// minimises. Arrivals come first: every episode that does not arrive costs 1, more than
// the rest of the cost can ever add up to, so a design that arrives more often always
// wins. Among designs that arrive equally often the faster one wins, with episodes that
// hit an obstacle counted against it:
//
//   cost = (N - arrivals) + 0.5 * (mean_ticks / (M + 1) + hits / N)
//
// N episodes, M the tick limit of an episode, mean_ticks the mean tick of arrival over
// the episodes that arrived (M + 1 when none did), hits the episodes that ended on a hit
// (a batch sees hits only when they stop the episode).

namespace fnav {

struct CandidateMetrics {
  long Episodes = 0;
  long Arrivals = 0;
  long Hits = 0;
  double ArrivalTicks = 0;  // summed over the arrivals
  double Cost = 0;

  double ArrivalRate() const { return Episodes > 0 ? static_cast<double>(Arrivals) / Episodes : 0.0; }
  // Mean tick of arrival; 0 when nothing arrived.
  double MeanTicks() const { return Arrivals > 0 ? ArrivalTicks / Arrivals : 0.0; }
};

// Folds one episode in: arrived at tick `ticks` (ignored otherwise), hit or not.
void AddEpisode(CandidateMetrics& metrics, bool arrived, long ticks, bool hit);

// The cost above for episodes of at most maxTicks ticks; Episodes must be positive.
double TuneCost(const CandidateMetrics& metrics, long maxTicks);

}  // namespace fnav
