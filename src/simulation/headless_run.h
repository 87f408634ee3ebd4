#pragma once
// A seeded run of the Game mode without a window: one CSV row per timer tick. Shared by
// the command-line tool, the batches of episodes and the determinism test, so that all
// of them see the same trajectory.
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "design/design.h"
#include "numeric/numeric.h"

namespace fnav {

struct HeadlessRunOptions {
  long Ticks = 2000;
  double Seed = 1;
  bool Still = false;                      // the obstacles do not move
  std::optional<Integer> Obstacles;        // obstacles in use, 0..78
  std::optional<Single> TargetX, TargetY;  // both or neither
  bool RandomTarget = false;               // a target drawn from the seed (see RandomTarget)
  int Famm = 3;                            // 3 or 5; ignored when a design is given
  const Design* Navigator = nullptr;       // the systems and settings to run instead of the built-in ones
  bool StopWhenHit = false;                // on in any case; off leaves the design's setting
};

struct HeadlessRunSummary {
  long TicksRun = 0;
  bool Arrived = false;
  long ArrivalTick = 0;
  bool Hit = false;
  double PathLength = 0;  // sum of the distances between successive robot positions
  // Smallest distance to the nearest obstacle over the steered steps; negative when no
  // step measured one (none steered, or no obstacle in use).
  double MinObstacleDistance = -1;
  long AvoidTicks = 0;  // steps in which obstacle avoidance set the heading
  Single X = 0, Y = 0;  // where the robot ended
};

constexpr const char* HeadlessRunHeader = "tick,x,y,angle,speed,robot_angle,tgt_distance,nearest,distance";

// Writes the header and one row per tick to rows. A hit wait is answered as if P were
// pressed; the run ends after N ticks or after the tick that switched the timer off.
HeadlessRunSummary RunHeadless(const HeadlessRunOptions& options, std::ostream& rows);

// The same run with the presentation switched off and no rows: nothing is drawn,
// labelled or reported, and every number comes out as RunHeadless's. onPosition, when
// given, sees the start and the robot's position after every tick.
HeadlessRunSummary RunHeadlessQuiet(const HeadlessRunOptions& options,
                                    const std::function<void(Single x, Single y)>& onPosition = {});

// The target of a run with RandomTarget: drawn from the seed by a generator of its own,
// so that the world's random draws stay as they are; the whole disc inside the world
// and its centre at least 20 units from the robot's start.
std::pair<Single, Single> RandomTarget(double seed, Single robotX, Single robotY);

}  // namespace fnav
