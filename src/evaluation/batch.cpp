/*
 * Runs seeded episodes headlessly and hands their results to a callback in episode order.
 * RunEpisode translates the world options into a headless run and condenses its summary into an
 * EpisodeResult. RunBatch and RunPairedBatch wrap it in jobs for RunInOrder, which receives the
 * thread count from BatchThreads and the cancel flag. An episode's seed depends only on its number
 * and firstSeed, so a range split into several batches yields the same episodes.
 */
#include "evaluation/batch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "evaluation/ordered_runner.h"
#include "simulation/headless_rig.h"
#include "simulation/headless_run.h"

namespace fnav {

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Arrived:
      return "arrived";
    case Outcome::Hit:
      return "hit";
    case Outcome::Timeout:
      break;
  }
  return "timeout";
}

std::optional<Outcome> ParseOutcome(std::string_view name) {
  for (Outcome o : {Outcome::Arrived, Outcome::Hit, Outcome::Timeout})
    if (name == OutcomeName(o)) return o;
  return std::nullopt;
}

EpisodeResult RunEpisode(const Design& design, const WorldOptions& world, long episode, double seed) {
  HeadlessRunOptions options;
  options.Ticks = world.MaxTicks;
  options.Seed = seed;
  options.Still = world.Still;
  options.Obstacles = world.Obstacles;
  if (world.Target) {
    options.TargetX = world.Target->first;
    options.TargetY = world.Target->second;
  }
  options.RandomTarget = world.RandomTarget;
  options.Navigator = &design;
  options.StopWhenHit = world.StopWhenHit;

  EpisodeResult r;
  // Every stride-th position; when the path fills up, every other one is dropped and the
  // stride doubles, so the points stay evenly spaced in ticks.
  long stride = 1, seen = 0;
  // With 1024 points held from ticks 0 to 1023, the next position, number 1024, triggers the
  // thinning: 0, 2, ... 1022 stay, 512 in all, the stride becomes 2, and 1024 is then added
  // because it is a multiple of 2.
  const auto keep = [&](Single x, Single y) {
    if (seen++ % stride != 0) return;
    if (r.Path.size() == PathPoints) {
      std::size_t kept = 0;
      for (std::size_t k = 0; k < r.Path.size(); k += 2) r.Path[kept++] = r.Path[k];
      r.Path.resize(kept);
      stride *= 2;
      if ((seen - 1) % stride != 0) return;
    }
    r.Path.emplace_back(x, y);
  };
  const HeadlessRunSummary s =
      world.RecordPath ? RunHeadlessQuiet(options, keep) : RunHeadlessQuiet(options);
  r.Episode = episode;
  r.Seed = seed;
  r.Result = s.Hit ? Outcome::Hit : s.Arrived ? Outcome::Arrived : Outcome::Timeout;
  r.Ticks = s.TicksRun;
  r.PathLength = s.PathLength;
  // A negative distance means that none was measured; infinity keeps it from looking like a very
  // close pass.
  r.MinClearance = s.MinObstacleDistance < 0 ? std::numeric_limits<double>::infinity() : s.MinObstacleDistance;
  r.AvoidTicks = s.AvoidTicks;
  r.X = s.X;
  r.Y = s.Y;
  // The stride may have skipped the final position, so it is added here. A full path gives up its
  // last point for it, which keeps the PathPoints limit.
  if (world.RecordPath && (r.Path.empty() || r.Path.back() != std::make_pair(r.X, r.Y))) {
    if (r.Path.size() == PathPoints) r.Path.pop_back();
    r.Path.emplace_back(r.X, r.Y);
  }
  return r;
}

int BatchThreads(int requested, long episodes) {
  // hardware_concurrency may return 0, which the next line raises to 1. A request for 8 threads
  // with 3 episodes gives 3, and an empty range still gives 1.
  long threads = requested > 0 ? requested : static_cast<long>(std::thread::hardware_concurrency());
  if (threads < 1) threads = 1;
  if (threads > episodes) threads = episodes;
  return static_cast<int>(std::max(threads, 1L));
}

void RunBatch(const Design& design, const WorldOptions& world, double firstSeed, long first, long last, int threads,
              const std::function<void(const EpisodeResult&)>& onResult, const std::atomic<bool>* cancel) {
  RunInOrder<EpisodeResult>(
      first, last, BatchThreads(threads, last - first),
      [&](long i) { return RunEpisode(design, world, i, firstSeed + static_cast<double>(i)); },
      [&](EpisodeResult&& r) { onResult(r); }, cancel);
}

void RunPairedBatch(const Design& a, const Design& b, const WorldOptions& world, double firstSeed, long first,
                    long last, int threads,
                    const std::function<void(const EpisodeResult&, const EpisodeResult&)>& onPair,
                    const std::atomic<bool>* cancel) {
  using Pair = std::pair<EpisodeResult, EpisodeResult>;
  RunInOrder<Pair>(
      first, last, BatchThreads(threads, last - first),
      [&](long i) {
        const double seed = firstSeed + static_cast<double>(i);
        // Both designs run in one job with the same seed, so a pair is delivered whole and its two
        // results differ through the designs alone.
        return Pair{RunEpisode(a, world, i, seed), RunEpisode(b, world, i, seed)};
      },
      [&](Pair&& p) { onPair(p.first, p.second); }, cancel);
}

}  // namespace fnav
