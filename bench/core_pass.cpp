// Whole test passes and N-Calibrate runs, headless.
#include <benchmark/benchmark.h>

#include "simulation/headless_rig.h"

namespace {

using fnav::HeadlessRig;

// Start-up and Test mode: the grid is marked, the target and test obstacle are where
// start-up put them.
void EnterTestMode(HeadlessRig& rig) {
  rig.Sim->Form_Load();
  rig.Sim->mnuRunTest_Click();
}

// One pass: 568 positions, each drawn and followed by a yield.
void BM_TestPass(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  HeadlessRig rig(recording);
  EnterTestMode(rig);
  for (auto _ : state) {
    rig.Sim->TestLoop();
    if (recording) {
      state.PauseTiming();
      rig.WorldRecorder()->ClearRecords();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * fnav::NumTestSlots);
  state.SetLabel(recording ? "recording canvas" : "discarding canvas");
}
BENCHMARK(BM_TestPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The click handler's whole work in Test mode: re-mark the grid and run one pass.
void BM_TestModeClick(benchmark::State& state) {
  HeadlessRig rig(false);
  EnterTestMode(rig);
  for (auto _ : state) rig.Sim->PicWorld_MouseDown(2, 0, 150, 60);
  state.SetItemsProcessed(state.iterations() * fnav::NumTestSlots);
}
BENCHMARK(BM_TestModeClick)->Unit(benchmark::kMillisecond);

// Three passes over the grid.
void BM_NCalibrate(benchmark::State& state) {
  HeadlessRig rig(false);
  rig.Sim->Form_Load();
  rig.Sim->mnuRunNCalibrate_Click();
  fnav::Integer slot = 0;
  for (auto _ : state) rig.Sim->NCalibrateRobot(slot);
  state.SetItemsProcessed(state.iterations() * 3 * fnav::NumTestSlots);
}
BENCHMARK(BM_NCalibrate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
