#pragma once
// A simulator whose canvases are Qt canvases at their on-screen sizes, with the
// headless clock, keys and event loop: the drawing cost of the desktop program
// without its windows.
#include <array>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "simulation/simulation.h"
#include "windows/qt_canvas.h"

namespace fnav::bench {

inline void UseOffscreenPlatform() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// main() of a benchmark program that needs the Qt application: off screen unless the
// environment names a platform.
inline int RunQtBenchmarks(int argc, char** argv) {
  UseOffscreenPlatform();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

struct QtRig {
  QtRig() {
    for (auto& bar : Bars) bar = std::make_unique<qt::QtCanvas>(17, 73);
    DataMonitorBars bars;
    for (int i = 0; i < 3; ++i) {
      bars.PicObstacleAngle[i] = Bars[0 * 3 + i].get();
      bars.PicObstacleDistance[i] = Bars[1 * 3 + i].get();
      bars.PicTargetAngle[i] = Bars[2 * 3 + i].get();
      bars.PicTargetDistance[i] = Bars[3 * 3 + i].get();
    }
    PicWorld.SetBackColor(DarkGreen);
    const SimulationPlatform platform{Clock, Random, Keys, Loop, Alerts, Windows};
    Sim = std::make_unique<Simulation>(platform, SimulationSurfaces{PicWorld, PicInfo, bars});
  }
  // One tick as the timer delivers it; the clock moves on by the interval.
  bool Tick() {
    if (!Sim->Controls.Timer1.Enabled) return false;
    Sim->Timer1_Timer();
    Clock.Advance(Sim->Controls.Timer1.Interval / 1000.0);
    return true;
  }

  ManualClock Clock;
  LcgRandom Random;
  HeldKeys Keys;
  HeadlessEventLoop Loop{&Clock};
  RecordingAlerts Alerts;
  RecordingWindowRequests Windows;
  qt::QtCanvas PicWorld{1100, 900}, PicInfo{318, 107};
  std::array<std::unique_ptr<qt::QtCanvas>, 12> Bars;
  std::unique_ptr<Simulation> Sim;
};

// Ticks the real window in a run towards a target beyond the world, started afresh
// (outside the timing) whenever it stopped; after each tick, afterTick, then the
// repaints the tick scheduled.
template <class State, class Window, class AfterTick>
void TickWindowInRun(State& state, Window& window, AfterTick afterTick) {
  Simulation& sim = window.Sim();
  sim.Target.Init(&sim.PicWorld(), 300, 90, 3.75f);
  sim.mnuRunGame_Click();
  window.Mirror();
  long restarts = 0;
  for (auto _ : state) {
    if (!sim.Controls.Timer1.Enabled) {
      state.PauseTiming();
      sim.Robot.SetX(110);
      sim.Robot.SetY(90);
      sim.mnuRunGame_Click();
      ++restarts;
      state.ResumeTiming();
    }
    window.Tick();
    afterTick();
    QCoreApplication::processEvents();
  }
  state.counters["restarts"] = static_cast<double>(restarts);
}

}  // namespace fnav::bench
