// A default tune: every parameter of the four systems, budget 200, 64 episodes per
// candidate with 18 obstacles, random targets and 2000 ticks at most. The cost of a
// tune is the quiet batch step times episodes times candidates; the figure that
// matters is the wall time at the machine's core count.
#include <benchmark/benchmark.h>

#include "evaluation/tune_batch.h"

namespace {

using namespace fnav;

void BM_DefaultTune(benchmark::State& state) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {0, 1, 2, 3}, TuneTarget::Both);
  TuneWorkload workload;
  workload.Episodes = 64;
  workload.Threads = static_cast<int>(state.range(0));
  workload.World.MaxTicks = 2000;
  workload.World.Obstacles = 18;
  workload.World.RandomTarget = true;
  TuneSettings settings;
  settings.Budget = 200;
  for (auto _ : state) {
    long candidates = 0;
    const TuneResult r =
        RunTune(start, space, settings, BatchEvaluator(workload), [&](const TuneCandidate&) { ++candidates; });
    benchmark::DoNotOptimize(r.BestMetrics.Cost);
    state.counters["candidates"] = static_cast<double>(candidates);
    state.counters["best_cost"] = r.BestMetrics.Cost;
  }
  state.counters["threads"] = BatchThreads(workload.Threads, workload.Episodes);
}
BENCHMARK(BM_DefaultTune)->Arg(1)->Arg(8)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
