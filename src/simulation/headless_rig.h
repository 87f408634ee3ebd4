#pragma once
// A whole simulator without a window: headless platform, canvases and the simulation.
// Shared by the tests, the benchmarks and the command-line tool.
#include <array>
#include <memory>

#include "platform/headless.h"
#include "simulation/simulation.h"

namespace fnav {

class HeadlessRig {
 public:
  // recording: canvases record every operation (tests); otherwise they discard it.
  explicit HeadlessRig(bool recording = true);
  HeadlessRig(const HeadlessRig&) = delete;
  HeadlessRig& operator=(const HeadlessRig&) = delete;

  // One timer tick as the window's timer delivers it: nothing when the timer is off;
  // otherwise Timer1_Timer, then the clock advances by the interval.
  // Returns false when the timer was off.
  bool Tick();

  // The recording canvases (null when discarding).
  RecordingCanvas* WorldRecorder() const;
  RecordingCanvas* InfoRecorder() const;
  Canvas& Bar(int group, int index) const;  // group 0 obstacle angle .. 3 target distance

  ManualClock Clock;
  LcgRandom Random;
  HeldKeys Keys;
  HeadlessEventLoop Loop{&Clock};
  RecordingAlerts Alerts;
  RecordingWindowRequests Windows;
  std::unique_ptr<Canvas> PicWorld, PicInfo;
  std::array<std::unique_ptr<Canvas>, 12> Bars;
  std::unique_ptr<Simulation> Sim;

 private:
  bool recording_;
};

}  // namespace fnav
