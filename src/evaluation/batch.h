#pragma once
// Seeded episodes of the run mode in batches: one episode is exactly `fuzzynav-cli run
// --seed S --ticks M` with the same world options, run with the presentation switched
// off. Each episode owns its simulation, clock, random source and canvases, so episodes
// run on any thread and share nothing mutable; the design is only read.
#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design/design.h"
#include "numeric/numeric.h"
#include "simulation/startup_design.h"  // StartupDesign, which batches start from

namespace fnav {

// The world of every episode of a batch, as `run`'s options set it.
struct WorldOptions {
  long MaxTicks = 2000;
  std::optional<Integer> Obstacles;                  // obstacles in use, 0..78
  std::optional<std::pair<Single, Single>> Target;   // a fixed target centre
  bool RandomTarget = false;                         // a target drawn from each episode's seed
  bool StopWhenHit = false;                          // on in any case; off leaves the design's setting
  bool Still = false;                                // the obstacles do not move
  // Keep the robot's path in EpisodeResult::Path: the start, then positions evenly
  // spaced in ticks, at most PathPoints of them, and always the final one.
  bool RecordPath = false;
};

enum class Outcome { Arrived, Hit, Timeout };
const char* OutcomeName(Outcome outcome);  // "arrived", "hit", "timeout"
std::optional<Outcome> ParseOutcome(std::string_view name);

struct EpisodeResult {
  long Episode = 0;
  double Seed = 0;
  Outcome Result = Outcome::Timeout;  // a hit in the tick that also arrived counts as a hit
  long Ticks = 0;                     // the rows `run` prints
  double PathLength = 0;              // distance travelled, summed tick by tick
  double MinClearance = 0;            // smallest distance to the nearest obstacle; +inf when none was measured
  long AvoidTicks = 0;                // steps in which obstacle avoidance set the heading
  Single X = 0, Y = 0;                // final position
  std::vector<std::pair<Single, Single>> Path;  // only with WorldOptions::RecordPath
};

// The most points a recorded path keeps, however long the episode: a long batch on
// many threads holds a window of results, and each must stay small.
constexpr std::size_t PathPoints = 1024;

// One episode: the design applied after start-up, then the world options.
EpisodeResult RunEpisode(const Design& design, const WorldOptions& world, long episode, double seed);

// Episodes [first, last) with seeds firstSeed + i, spread over threads (0: the machine's
// cores; never more than there are episodes). onResult is called on the calling thread,
// in episode order, as episodes finish; only a small window of finished episodes is held.
// cancel stops it early: no further episode starts and no further result is delivered.
// An exception from onResult or an episode stops the workers and is rethrown here.
void RunBatch(const Design& design, const WorldOptions& world, double firstSeed, long first, long last, int threads,
              const std::function<void(const EpisodeResult&)>& onResult, const std::atomic<bool>* cancel = nullptr);

// The same episodes for two designs, delivered in pairs (a, b) in episode order.
void RunPairedBatch(const Design& a, const Design& b, const WorldOptions& world, double firstSeed, long first,
                    long last, int threads,
                    const std::function<void(const EpisodeResult&, const EpisodeResult&)>& onPair,
                    const std::atomic<bool>* cancel = nullptr);

// The threads a batch of n episodes uses for a requested count (0: all cores).
int BatchThreads(int requested, long episodes);

// --- Summary ------------------------------------------------------------------------

struct Interval {
  double Low = 0, High = 0;
};

// 95% Wilson score interval of a proportion; [0, 1] when n is 0.
Interval WilsonInterval(long successes, long n);

struct BatchSummary {
  long Episodes = 0, Arrived = 0, Hits = 0, Timeouts = 0;
  double ArrivalRate = 0;  // 0 when there are no episodes
  Interval ArrivalInterval{0, 1};
  std::optional<double> MedianTicksToArrival, MeanTicksToArrival;  // over the arrivals
  std::optional<double> MeanPathLength;
  std::optional<double> MeanClearance, MinClearance;  // over the episodes that measured one
  long TotalTicks = 0;
};

// Adds episodes one by one in constant memory per distinct tick count; the figures do
// not depend on how the episodes were split into threads or shards, only on their order.
class SummaryBuilder {
 public:
  void Add(const EpisodeResult& result);
  BatchSummary Summary() const;

 private:
  BatchSummary s_;
  std::map<long, long> arrivalTicks_;  // ticks to arrival -> episodes
  double arrivalTickSum_ = 0, pathSum_ = 0, clearanceSum_ = 0;
  long clearances_ = 0;
};

// --- Paired comparison -----------------------------------------------------------------

struct MeanDifference {
  long N = 0;
  double Mean = 0;
  Interval Ci;  // 95%, Student's t; equal to the mean when N < 2
};

struct OutcomeChange {
  long Episode;
  double Seed;
  Outcome A, B;
};

struct PairedComparison {
  long Episodes = 0;
  long ArrivedA = 0, ArrivedB = 0;
  MeanDifference Arrival;        // B minus A, arrival as 1/0 per episode
  MeanDifference TicksToArrival; // B minus A, on the episodes both designs reached
  std::vector<OutcomeChange> Changed;
};

class ComparisonBuilder {
 public:
  void Add(const EpisodeResult& a, const EpisodeResult& b);
  PairedComparison Comparison() const;

 private:
  struct Moments {
    long N = 0;
    double Mean = 0, M2 = 0;  // Welford
    void Add(double x);
    MeanDifference Difference() const;
  };
  PairedComparison c_;
  Moments arrival_, ticks_;
};

// --- Rows -------------------------------------------------------------------------------

constexpr const char* BatchHeader = "episode,seed,outcome,ticks,path_length,min_clearance,avoid_ticks,x,y";

// One CSV row with its newline. Every number reads back exactly.
std::string FormatBatchRow(const EpisodeResult& result);
// Reads a row as FormatBatchRow writes it (no newline); false with a reason otherwise.
bool ParseBatchRow(std::string_view line, EpisodeResult& result, std::string& error);

// A number in its shortest text that reads back as the same double.
std::string ShortestText(double value);

}  // namespace fnav
