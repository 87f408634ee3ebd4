// Candidate waypoints: the two points 15 units to either side of each obstacle, across
// the line of sight from the robot. A visual aid only; nothing steers by them.
#include <cmath>
#include <string>

#include "numeric/numeric.h"
#include "platform/color.h"
#include "simulation/simulation.h"
#include "world/geometry.h"

namespace fnav {

void Simulation::DrawAllCandidateWaypoints() {
  Canvas& world = PicWorld();
  Canvas& info = PicInfo();
  constexpr Single WaypointRadius = 15;
  const Integer inUse = ObstaclesInUse();

  for (Integer i = 0; i < inUse; ++i) {
    ObstacleClass& obstacle = Obstacle[static_cast<std::size_t>(i)];
    const Single Ox = obstacle.GetX(), Oy = obstacle.GetY();
    const Single Rx = Robot.GetX(), Ry = Robot.GetY();

    const Single ObstacleDirection = ToSingle(obstacle.GetAngle(Rx, Ry) * 180.0 / PiConst);
    const double PerpendicularDirection = static_cast<double>(ObstacleDirection) + 90.0;
    const double PerpRad = PerpendicularDirection * (PiConst / 180.0);

    // y grows downward, so P2 lies towards PerpendicularDirection on the screen.
    const double along = WaypointRadius * std::cos(PerpRad), across = WaypointRadius * std::sin(PerpRad);
    const Single P1x = ToSingle(Ox - along), P1y = ToSingle(Oy + across);
    const Single P2x = ToSingle(Ox + along), P2y = ToSingle(Oy - across);

    // Every obstacle's report clears the panel before it is written, so only the last
    // one is ever seen: write that one and skip the rest, which cost more than all the
    // drawing of a step.
    if (i == inUse - 1) {
      std::string report;
      report.reserve(160);
      report += "Rx = ";
      report += SingleText(Rx);
      report += ", Ry = ";
      report += SingleText(Ry);
      report += "\rOx = ";
      report += SingleText(Ox);
      report += ", Oy = ";
      report += SingleText(Oy);
      report += "\rAngle from Robot to obstacle = ";
      report += SingleText(ObstacleDirection);
      report += " deg\rPerpendicular Angle = ";
      report += DoubleText(PerpendicularDirection);
      report += " deg\r,or ";
      report += DoubleText(PerpRad);
      report += " radians";
      info.Cls();
      info.Print(report);
    }

    obstacle.SetPerpendicularSlope(PerpRad);

    world.SetDrawWidth(2);
    world.Line(P1x, P1y, P2x, P2y, Cyan);
    world.SetDrawWidth(5);
    world.PSet(P1x, P1y, Red);
    world.PSet(P2x, P2y, Red);
  }
}

}  // namespace fnav
