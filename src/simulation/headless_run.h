#pragma once
// A seeded run of the Game mode without a window: one CSV row per timer tick. Shared by
// the command-line tool and the determinism test, so both see the same trajectory.
#include <optional>
#include <ostream>

#include "numeric/numeric.h"

namespace fnav {

struct HeadlessRunOptions {
  long Ticks = 2000;
  double Seed = 1;
  bool Still = false;                      // the obstacles do not move
  std::optional<Integer> Obstacles;        // obstacles in use, 0..78
  std::optional<Single> TargetX, TargetY;  // both or neither
  int Famm = 3;                            // 3 or 5
  bool StopWhenHit = false;
};

struct HeadlessRunSummary {
  long TicksRun = 0;
  bool Arrived = false;
  long ArrivalTick = 0;
  bool Hit = false;
  double PathLength = 0;  // sum of the distances between successive robot positions
  // Smallest distance to the nearest obstacle over the steered steps; negative when no
  // step was steered.
  double MinObstacleDistance = -1;
};

constexpr const char* HeadlessRunHeader = "tick,x,y,angle,speed,robot_angle,tgt_distance,nearest,distance";

// Writes the header and one row per tick to rows. A hit wait is answered as if P were
// pressed; the run ends after N ticks or after the tick that switched the timer off.
HeadlessRunSummary RunHeadless(const HeadlessRunOptions& options, std::ostream& rows);

}  // namespace fnav
