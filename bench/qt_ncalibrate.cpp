// An N-Calibrate run, three passes over the 568 test positions each drawn and followed
// by a yield: into Qt canvases with the headless event loop, and in the real main
// window, whose yields mirror the controls and handle the window's events.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "qt_rig.h"
#include "windows/main_window.h"

namespace {

void BM_QtCanvasNCalibrate(benchmark::State& state) {
  fnav::bench::QtRig rig;
  rig.Sim->Form_Load();
  rig.Sim->mnuRunNCalibrate_Click();
  fnav::Integer slot = 0;
  for (auto _ : state) rig.Sim->NCalibrateRobot(slot);
  state.SetItemsProcessed(state.iterations() * 3 * fnav::NumTestSlots);
}
BENCHMARK(BM_QtCanvasNCalibrate)->Unit(benchmark::kMillisecond);

void BM_WindowNCalibrate(benchmark::State& state) {
  fnav::qt::MainWindow window;
  window.Sim().mnuRunNCalibrate_Click();
  window.Mirror();
  fnav::Integer slot = 0;
  for (auto _ : state) window.Sim().NCalibrateRobot(slot);
  state.SetItemsProcessed(state.iterations() * 3 * fnav::NumTestSlots);
}
BENCHMARK(BM_WindowNCalibrate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return fnav::bench::RunQtBenchmarks(argc, argv); }
