#pragma once
// Counts a test or calibration pass as running for as long as it is on the stack, so
// the window layer and the tests can see passes nested inside each other's yields.
#include "simulation/simulation.h"

namespace fnav {

class PassDepthGuard {
 public:
  explicit PassDepthGuard(Simulation& sim) : sim_(sim) { ++sim_.PassDepth; }
  ~PassDepthGuard() { --sim_.PassDepth; }
  PassDepthGuard(const PassDepthGuard&) = delete;
  PassDepthGuard& operator=(const PassDepthGuard&) = delete;

 private:
  Simulation& sim_;
};

}  // namespace fnav
