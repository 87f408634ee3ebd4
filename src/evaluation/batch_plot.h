#pragma once
// The picture of a batch: every episode's path over the world, coloured by outcome, and
// a histogram of ticks to arrival. The desktop program draws the same model that
// `batch --plot` writes as SVG.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "evaluation/batch.h"

namespace fnav {

class BatchPlot {
 public:
  static constexpr std::size_t MaxTraces = 2000;  // paths beyond these are counted, not drawn
  static constexpr int PointsPerTrace = 240;
  static constexpr int Bins = 20;

  BatchPlot() = default;

  // Takes the episode's path (WorldOptions::RecordPath), thinned to PointsPerTrace.
  void Add(const EpisodeResult& result);

  struct Trace {
    Outcome Result;
    std::vector<std::pair<Single, Single>> Points;
  };
  const std::vector<Trace>& Traces() const { return traces_; }
  long Episodes() const { return episodes_; }
  // Arrivals per bin of ticks to arrival, the bins spread over 0 to the latest arrival:
  // bin k holds ticks in (k * BinWidth(), (k + 1) * BinWidth()].
  std::vector<long> Histogram() const;
  long BinWidth() const;

  // A standalone SVG document of the picture with the summary's main figures.
  std::string Svg(const BatchSummary& summary) const;

 private:
  std::vector<Trace> traces_;
  std::map<long, long> arrivals_;  // ticks to arrival -> episodes; at most one entry per tick
  long episodes_ = 0;
};

// The colour of an outcome in the picture, as #rrggbb.
const char* OutcomeColour(Outcome outcome);

}  // namespace fnav
