/*
 * Copies the navigator's knowledge and settings out of the simulation as one value and puts such a
 * value back. TakeSettings and ApplyDesign must list the same fields, or a setting would be lost
 * on the way through a design.
 */
#include "simulation/simulation.h"

namespace fnav {

Design Simulation::TakeDesign() const {
  Design d;
  d.Famm = LoadedFamm;
  d.Systems = FuzzySystems;
  // The copy may outlive this simulation, so it must not keep a pointer to its alerts.
  for (auto& system : d.Systems) system.SetAlerts(nullptr);
  d.Settings = TakeSettings();
  return d;
}

NavigatorSettings Simulation::TakeSettings() const {
  NavigatorSettings s;
  s.MaxSpeed = MaxSpeed;
  s.NumOfObstacles = NumOfObstacles;
  s.MaxDistFrmObstacles = MaxDistFrmObstacles;
  s.StopWhenHitFlag = StopWhenHitFlag;
  s.MoveObstaclesFlag = MoveObstaclesFlag;
  s.CandidateWaypointsFlag = CandidateWaypointsFlag;
  s.TargetFollowingFlag = TargetFollowingFlag;
  s.ObstacleAvoidanceFlag = ObstacleAvoidanceFlag;
  s.SeekSpeedFlag = SeekSpeedFlag;
  s.AvoidSpeedFlag = AvoidSpeedFlag;
  return s;
}

void Simulation::ApplyDesign(const Design& design) {
  LoadedFamm = design.Famm;
  FuzzySystems = design.Systems;
  // The assignment above also replaced the alerts pointers, which are null in a design from
  // TakeDesign, so they are attached again.
  for (auto& system : FuzzySystems) system.SetAlerts(&platform_.Alerts);
  const NavigatorSettings& s = design.Settings;
  MaxSpeed = s.MaxSpeed;
  NumOfObstacles = s.NumOfObstacles;
  MaxDistFrmObstacles = s.MaxDistFrmObstacles;
  StopWhenHitFlag = s.StopWhenHitFlag;
  MoveObstaclesFlag = s.MoveObstaclesFlag;
  CandidateWaypointsFlag = s.CandidateWaypointsFlag;
  TargetFollowingFlag = s.TargetFollowingFlag;
  ObstacleAvoidanceFlag = s.ObstacleAvoidanceFlag;
  SeekSpeedFlag = s.SeekSpeedFlag;
  AvoidSpeedFlag = s.AvoidSpeedFlag;
}

}  // namespace fnav
