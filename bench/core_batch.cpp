// Batches of episodes side by side with run's step:
//   BM_RunStep     one tick of `fuzzynav-cli run`, its CSV row included (discarded)
//   BM_QuietStep   the same tick with the presentation off, as a batch episode runs it
//   BM_Batch/T     a batch of equal episodes on T threads (wall time; efficiency from T=1),
//                  with the CPU time of all threads per tick
// Both steps run whole episodes of 2000 ticks towards a target beyond the world, so
// the robot keeps steering among the obstacles; start-up is part of the per-tick cost.
//
//   bench_core_batch [benchmark flags]
//   bench_core_batch --memory=N   a batch of N short episodes; prints the peak memory
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <streambuf>

#include "evaluation/batch.h"
#include "simulation/headless_run.h"

namespace {

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

fnav::HeadlessRunOptions Wandering(double seed) {
  fnav::HeadlessRunOptions o;
  o.Ticks = 2000;
  o.Seed = seed;
  o.TargetX = 300;
  o.TargetY = 90;
  return o;
}

void BM_RunStep(benchmark::State& state) {
  NullBuffer buffer;
  std::ostream rows(&buffer);
  double seed = 1, ticks = 0;
  for (auto _ : state) ticks += static_cast<double>(fnav::RunHeadless(Wandering(seed++), rows).TicksRun);
  state.counters["per_tick"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunStep)->Unit(benchmark::kMillisecond);

void BM_QuietStep(benchmark::State& state) {
  double seed = 1, ticks = 0;
  for (auto _ : state) ticks += static_cast<double>(fnav::RunHeadlessQuiet(Wandering(seed++)).TicksRun);
  state.counters["per_tick"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_QuietStep)->Unit(benchmark::kMillisecond);

// Strong scaling: the same 3840 episodes of 500 ticks whatever the thread count, a batch
// long enough that starting the threads and the last episodes' tail do not hide the scaling.
void BM_Batch(benchmark::State& state) {
  const fnav::Design design = fnav::StartupDesign(3);
  fnav::WorldOptions world;
  world.MaxTicks = 500;
  world.Target = std::pair<fnav::Single, fnav::Single>{300, 90};
  double ticks = 0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    fnav::RunBatch(design, world, 1, 0, 3840, static_cast<int>(state.range(0)),
                   [&](const fnav::EpisodeResult& r) { ticks += static_cast<double>(r.Ticks); });
  }
  state.counters["ticks_per_s"] = benchmark::Counter(ticks, benchmark::Counter::kIsRate);
  // CPU time of all threads per tick: flat across thread counts when the threads neither
  // wait for one another nor share cache lines, whatever else runs on the machine.
  state.counters["cpu_per_tick_ns"] = (ProcessCpuSeconds() - cpuBefore) / ticks * 1e9;
}
BENCHMARK(BM_Batch)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--memory=", 9) == 0) {
      const long n = std::atol(argv[i] + 9);
      const fnav::Design design = fnav::StartupDesign(3);
      fnav::WorldOptions world;
      world.MaxTicks = 20;
      long done = 0;
      fnav::RunBatch(design, world, 1, 0, n, 0, [&](const fnav::EpisodeResult&) { ++done; });
      rusage usage{};
      getrusage(RUSAGE_SELF, &usage);
      std::printf("%ld episodes, peak resident memory %ld KiB\n", done, usage.ru_maxrss);
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
