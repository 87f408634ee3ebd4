/*
 * Builds the canvases, hands them to a Simulation together with the headless platform, and then
 * steps it through Tick. The rig owns everything the simulation is given. Sim is declared after
 * those members, so it is destroyed before them.
 */
#include "simulation/headless_rig.h"

namespace fnav {

namespace {
std::unique_ptr<Canvas> MakeCanvas(bool recording, int w, int h) {
  if (recording) return std::make_unique<RecordingCanvas>(w, h);
  return std::make_unique<NullCanvas>(w, h);
}
}  // namespace

HeadlessRig::HeadlessRig(bool recording) : recording_(recording) {
  // The world at its on-screen size; the text panel and bars at theirs.
  PicWorld = MakeCanvas(recording, 1100, 900);
  PicWorld->SetBackColor(DarkGreen);  // the world's designed background
  PicInfo = MakeCanvas(recording, 300, 120);
  for (auto& bar : Bars) bar = MakeCanvas(recording, 17, 73);
  DataMonitorBars bars;
  for (int i = 0; i < 3; ++i) {
    // Bars is laid out as four groups of three, so group 2, index 1 is Bars[7]. Bar() relies on
    // the same layout and does not check its arguments.
    bars.PicObstacleAngle[i] = Bars[0 * 3 + i].get();
    bars.PicObstacleDistance[i] = Bars[1 * 3 + i].get();
    bars.PicTargetAngle[i] = Bars[2 * 3 + i].get();
    bars.PicTargetDistance[i] = Bars[3 * 3 + i].get();
  }
  SimulationPlatform platform{Clock, Random, Keys, Loop, Alerts, Windows};
  Sim = std::make_unique<Simulation>(platform, SimulationSurfaces{*PicWorld, *PicInfo, bars});
}

bool HeadlessRig::Tick() {
  if (!Sim->Controls.Timer1.Enabled) return false;
  Sim->Timer1_Timer();
  // The interval is read after the handler, so a change made during the tick already counts. An
  // interval of 50 advances the clock by 0.05.
  Clock.Advance(Sim->Controls.Timer1.Interval / 1000.0);
  return true;
}

RecordingCanvas* HeadlessRig::WorldRecorder() const {
  // The cast holds because recording_ is the same flag that made MakeCanvas choose the canvas
  // type.
  return recording_ ? static_cast<RecordingCanvas*>(PicWorld.get()) : nullptr;
}

RecordingCanvas* HeadlessRig::InfoRecorder() const {
  return recording_ ? static_cast<RecordingCanvas*>(PicInfo.get()) : nullptr;
}

Canvas& HeadlessRig::Bar(int group, int index) const { return *Bars[group * 3 + index]; }

}  // namespace fnav
