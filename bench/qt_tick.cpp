// One run-mode timer tick drawn into Qt canvases at the world's on-screen size, and
// the same tick in the real main window with its mirror and repaint.
//
//   bench_qt_tick [benchmark flags]   Google Benchmark runs
//   bench_qt_tick --ticks=N           N canvas ticks only (for perf or callgrind)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include <QApplication>

#include "qt_rig.h"
#include "windows/main_window.h"

namespace {

using fnav::bench::QtRig;

// A target beyond the world is never reached, so the robot keeps steering among the
// obstacles and walls; the world starts afresh now and then so it cannot drift into a
// state the run never sees.
struct Run {
  QtRig rig;
  bool wandering;
  long sinceStart = 0;

  explicit Run(bool wandering) : wandering(wandering) { Start(); }
  void Start() {
    rig.Random.Randomize(1);
    rig.Sim->Form_Load();
    if (wandering) rig.Sim->Target.Init(&rig.Sim->PicWorld(), 300, 90, 3.75f);
    rig.Sim->mnuRunGame_Click();
    sinceStart = 0;
  }
  bool NeedsRestart() const { return !rig.Sim->Controls.Timer1.Enabled || sinceStart >= 4000; }
};

void BM_QtCanvasTick(benchmark::State& state, bool wandering) {
  Run run(wandering);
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
  }
  state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK_CAPTURE(BM_QtCanvasTick, to_target, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_QtCanvasTick, wandering, true)->Unit(benchmark::kMicrosecond);

// The main window's tick: the core's tick, its yield through the Qt event loop, the
// mirror of the controls and the repaint of what changed.
void BM_WindowTick(benchmark::State& state) {
  fnav::qt::MainWindow window;
  fnav::bench::TickWindowInRun(state, window, [] {});
}
BENCHMARK(BM_WindowTick)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  fnav::bench::UseOffscreenPlatform();
  QApplication app(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--ticks=", 8) == 0) {
      const long n = std::atol(argv[i] + 8);
      Run run(true);
      for (long t = 0; t < n; ++t) {
        if (run.NeedsRestart()) run.Start();
        run.rig.Tick();
        ++run.sinceStart;
      }
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
