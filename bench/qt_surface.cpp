// The control surface: a 200 x 200 grid computed from the system's inference, painted
// as a colour map with iso-lines and legend, and both together; and the main window's
// tick with the views open, redrawn after every tick (more often than the screen-paced
// refresh ever does).
//
//   bench_qt_surface [benchmark flags]
#include <benchmark/benchmark.h>

#include <QApplication>

#include "fuzzy/fuzzy_views.h"
#include "knowledge/navigator_systems.h"
#include "qt_rig.h"
#include "windows/control_surface_window.h"
#include "windows/main_window.h"
#include "windows/view_windows.h"

namespace {

using namespace fnav;

constexpr int Grid = qt::ControlSurfaceWindow::GridSize;
const QSize PlotSize(700, 480);

FuzzySystemArray Systems() {
  FuzzySystemArray s;
  LoadFuzzySystems(s);
  return s;
}

AxisRange Range(const FuzzyClass& f, int input) {
  Single lo = 0, hi = 0;
  f.PlotRange(input, lo, hi);
  return {lo, hi, Grid};
}

void BM_SurfaceCompute(benchmark::State& state) {
  const FuzzySystemArray systems = Systems();
  const FuzzyClass& f = systems[state.range(0)];
  SurfaceGrid grid;
  for (auto _ : state) {
    ComputeSurface(f, Range(f, 0), Range(f, 1), grid);
    benchmark::DoNotOptimize(grid.Output.data());
  }
  state.counters["ns_per_point"] =
      benchmark::Counter(static_cast<double>(Grid) * Grid, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_SurfaceCompute)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SurfacePaint(benchmark::State& state) {
  const FuzzySystemArray systems = Systems();
  SurfaceGrid grid;
  ComputeSurface(systems[0], Range(systems[0], 0), Range(systems[0], 1), grid);
  for (auto _ : state) {
    QImage picture = qt::PaintSurface(grid, PlotSize, "x", "y", "out");
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_SurfacePaint)->Unit(benchmark::kMillisecond);

void BM_SurfaceComputeAndPaint(benchmark::State& state) {
  const FuzzySystemArray systems = Systems();
  SurfaceGrid grid;
  for (auto _ : state) {
    ComputeSurface(systems[0], Range(systems[0], 0), Range(systems[0], 1), grid);
    QImage picture = qt::PaintSurface(grid, PlotSize, "x", "y", "out");
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_SurfaceComputeAndPaint)->Unit(benchmark::kMillisecond);

// The window's tick in a run that never arrives; with the views, the surface and the
// rule matrix are open and brought up to date after every tick.
void BM_WindowTickViews(benchmark::State& state) {
  const bool views = state.range(0) != 0;
  qt::MainWindow window;
  if (views) {
    window.Views().ShowSurface();
    window.Views().ShowRules();
  }
  bench::TickWindowInRun(state, window, [&] {
    if (views) window.Views().RefreshViews();
  });
}
BENCHMARK(BM_WindowTickViews)->ArgName("views")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return fnav::bench::RunQtBenchmarks(argc, argv); }
