#include "simulation/simulation.h"

#include <algorithm>
#include <cmath>

#include "world/world_context.h"

namespace fnav {

Simulation::Simulation(const SimulationPlatform& platform, const SimulationSurfaces& surfaces)
    : platform_(platform), surfaces_(surfaces), monitor_(Controls, FuzzySystems, surfaces.Bars) {
  const WorldContext context{&platform_.Random, &platform_.Clock, &platform_.Loop};
  Robot.SetContext(context);
  TestObstacle.SetContext(context);
  for (auto& system : FuzzySystems) system.SetAlerts(&platform_.Alerts);
}

bool Simulation::Yield() {
  platform_.Loop.DoEvents();
  return Ending();
}

void Simulation::WaitSeconds(double seconds) {
  constexpr double SecondsPerDay = 86400.0;
  constexpr int PauseMilliseconds = 10;
  // A clock that never moves would hold the window forever; once the pauses alone add
  // up to twice the wait, the time has certainly passed.
  const long maxPauses = static_cast<long>(std::ceil(std::max(seconds, 0.0) * 2000.0 / PauseMilliseconds)) + 1;
  const double start = platform_.Clock.Timer();
  for (long pauses = 0; !Ending() && pauses <= maxPauses; ++pauses) {
    double elapsed = static_cast<double>(platform_.Clock.Timer()) - start;
    if (elapsed < 0) elapsed += SecondsPerDay;  // the clock restarted at midnight
    if (elapsed >= seconds) return;
    platform_.Loop.Pause(PauseMilliseconds);
  }
}

}  // namespace fnav
