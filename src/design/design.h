#pragma once
// A whole navigator as a plain value: the four systems as loaded and the robot,
// obstacle and engine settings. Opening a file, importing a system, &Default, undo
// and tuning all hand one of these to the simulation, which takes it whole.
#include "knowledge/navigator_systems.h"

namespace fnav {

struct NavigatorSettings {
  Integer MaxSpeed = 0;             // maximum obstacle speed
  Integer NumOfObstacles = 0;       // obstacles in use
  Integer MaxDistFrmObstacles = 0;  // avoidance range
  bool StopWhenHitFlag = false;
  bool MoveObstaclesFlag = false;
  bool CandidateWaypointsFlag = false;
  // The four engine switches.
  bool TargetFollowingFlag = false;
  bool ObstacleAvoidanceFlag = false;
  bool SeekSpeedFlag = false;
  bool AvoidSpeedFlag = false;

  bool operator==(const NavigatorSettings&) const = default;
};

struct Design {
  int Famm = 3;  // which knowledge the systems were loaded from: 3 or 5
  FuzzySystemArray Systems;
  NavigatorSettings Settings;
};

// Same sets (shape and every vertex, slopes included), singletons, rules, names and
// settings, compared bit for bit.
bool SameDesign(const Design& a, const Design& b);
bool SameSystem(const FuzzyClass& a, const FuzzyClass& b);

}  // namespace fnav
