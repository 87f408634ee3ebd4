// A whole test pass, 568 positions each drawn and followed by a yield: into Qt
// canvases with the headless event loop, and in the real main window, whose yields
// mirror the controls and handle the window's events.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "qt_rig.h"
#include "windows/main_window.h"

namespace {

void BM_QtCanvasTestPass(benchmark::State& state) {
  fnav::bench::QtRig rig;
  rig.Sim->Form_Load();
  rig.Sim->mnuRunTest_Click();
  for (auto _ : state) rig.Sim->TestLoop();
  state.SetItemsProcessed(state.iterations() * fnav::NumTestSlots);
}
BENCHMARK(BM_QtCanvasTestPass)->Unit(benchmark::kMillisecond);

void BM_WindowTestPass(benchmark::State& state) {
  fnav::qt::MainWindow window;
  window.Sim().mnuRunTest_Click();
  window.Mirror();
  for (auto _ : state) window.Sim().TestLoop();
  state.SetItemsProcessed(state.iterations() * fnav::NumTestSlots);
}
BENCHMARK(BM_WindowTestPass)->Unit(benchmark::kMillisecond);

// The click that starts a pass in Test mode: the grid is marked again, then the pass.
void BM_WindowTestModeClick(benchmark::State& state) {
  fnav::qt::MainWindow window;
  window.Sim().mnuRunTest_Click();
  window.Mirror();
  for (auto _ : state) window.Sim().PicWorld_MouseDown(2, 0, 150, 60);
  state.SetItemsProcessed(state.iterations() * fnav::NumTestSlots);
}
BENCHMARK(BM_WindowTestModeClick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return fnav::bench::RunQtBenchmarks(argc, argv); }
