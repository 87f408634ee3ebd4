// One run-mode timer tick of the standard world: 78 obstacles in use, the 18 wandering
// ones moving, candidate waypoints and the data monitor on.
//
//   bench_core_step [benchmark flags]   Google Benchmark runs
//   bench_core_step --ticks=N           N discarding ticks only (for perf or callgrind)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "simulation/headless_rig.h"

namespace {

using fnav::HeadlessRig;

// The robot reaches the target within a few ticks and the run stops, so the world is
// started afresh whenever the timer has switched itself off, and every few thousand
// ticks in any case so that the obstacles cannot drift into a state the run never
// sees. A target beyond the world is never reached: that variant keeps the robot
// steering among the obstacles and walls.
struct Run {
  HeadlessRig rig;
  bool wandering;
  long sinceStart = 0;

  Run(bool recording, bool wandering) : rig(recording), wandering(wandering) { Start(); }

  void Start() {
    rig.Random.Randomize(1);
    rig.Sim->Form_Load();
    if (wandering) rig.Sim->Target.Init(&rig.Sim->PicWorld(), 300, 90, 3.75f);
    rig.Sim->mnuRunGame_Click();
    sinceStart = 0;
  }
  bool NeedsRestart() const { return !rig.Sim->Controls.Timer1.Enabled || sinceStart >= 4000; }
};

void BM_RunTick(benchmark::State& state, bool recording, bool wandering) {
  Run run(recording, wandering);
  fnav::RecordingCanvas* world = run.rig.WorldRecorder();
  fnav::RecordingCanvas* info = run.rig.InfoRecorder();
  long restarts = 0;
  for (auto _ : state) {
    if (run.NeedsRestart()) {
      state.PauseTiming();
      run.Start();
      ++restarts;
      state.ResumeTiming();
    }
    run.rig.Tick();
    ++run.sinceStart;
    if (world) {  // timed too: a recorder that keeps growing would measure the allocator
      world->ClearRecords();
      info->ClearRecords();
      for (int g = 0; g < 4; ++g)
        for (int i = 0; i < 3; ++i) static_cast<fnav::RecordingCanvas&>(run.rig.Bar(g, i)).ClearRecords();
    }
  }
  state.counters["restarts"] = static_cast<double>(restarts);
}

BENCHMARK_CAPTURE(BM_RunTick, discarding, false, false);
BENCHMARK_CAPTURE(BM_RunTick, discarding_wandering, false, true);
BENCHMARK_CAPTURE(BM_RunTick, recording, true, false);
BENCHMARK_CAPTURE(BM_RunTick, recording_wandering, true, true);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--ticks=", 8) == 0) {
      const long n = std::atol(argv[i] + 8);
      Run run(false, true);
      for (long t = 0; t < n; ++t) {
        if (run.NeedsRestart()) run.Start();
        run.rig.Tick();
        ++run.sinceStart;
      }
      std::printf("%ld ticks, robot at (%g, %g)\n", n, run.rig.Sim->Robot.GetX(), run.rig.Sim->Robot.GetY());
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
