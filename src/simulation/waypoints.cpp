// Candidate waypoints: the two points 15 units to either side of each obstacle, across
// the line of sight from the robot. A visual aid only; nothing steers by them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "numeric/numeric.h"
#include "platform/color.h"
#include "simulation/simulation.h"
#include "world/geometry.h"

namespace fnav {

namespace {

// One obstacle's construction, kept for its drawing and for the report.
struct Waypoints {
  Single Ox, Oy, ObstacleDirection;
  double PerpendicularDirection, PerpRad;
  Single P1x, P1y, P2x, P2y;
};

constexpr Single WaypointRadius = 15;

// The direction from the robot, then the two points across it.
void Aim(Waypoints& w, const ObstacleClass& obstacle, Single Rx, Single Ry) {
  w.Ox = obstacle.GetX();
  w.Oy = obstacle.GetY();
  w.ObstacleDirection = ToSingle(obstacle.GetAngle(Rx, Ry) * 180.0 / PiConst);
}

void Place(Waypoints& w) {
  w.PerpendicularDirection = static_cast<double>(w.ObstacleDirection) + 90.0;
  w.PerpRad = w.PerpendicularDirection * (PiConst / 180.0);
  // y grows downward, so P2 lies towards PerpendicularDirection on the screen.
  const double along = WaypointRadius * std::cos(w.PerpRad), across = WaypointRadius * std::sin(w.PerpRad);
  w.P1x = ToSingle(w.Ox - along);
  w.P1y = ToSingle(w.Oy + across);
  w.P2x = ToSingle(w.Ox + along);
  w.P2y = ToSingle(w.Oy - across);
}

}  // namespace

void Simulation::DrawAllCandidateWaypoints() {
  Canvas& world = PicWorld();
  Canvas& info = PicInfo();
  const Integer inUse = ObstaclesInUse();
  const Single Rx = Robot.GetX(), Ry = Robot.GetY();

  // An obstacle's arctangent, then its sine and cosine, form one long chain of
  // dependent operations. Taking the arctangents of a block of obstacles, then their
  // sines and cosines, then drawing them, lets the processor work on several chains at
  // once. Nothing is drawn in between, so the drawing is that of one obstacle at a time.
  constexpr Integer Block = 16;
  Waypoints block[Block];
  for (Integer first = 0; first < inUse; first = static_cast<Integer>(first + Block)) {
    const Integer count = std::min<Integer>(Block, static_cast<Integer>(inUse - first));
    for (Integer k = 0; k < count; ++k) Aim(block[k], Obstacle[static_cast<std::size_t>(first + k)], Rx, Ry);
    for (Integer k = 0; k < count; ++k) Place(block[k]);

    for (Integer k = 0; k < count; ++k) {
      const Integer i = static_cast<Integer>(first + k);
      const Waypoints& w = block[k];
      // Every obstacle's report clears the panel before it is written, so only the
      // last one is ever seen: write that one and skip the rest, which cost more than
      // all the drawing of a step.
      if (i == inUse - 1) {
        // Built on the stack: the fixed words are about 110 characters and the seven
        // numbers at most 22 each, well inside the buffer.
        char report[512];
        std::size_t used = 0;
        const auto add = [&](std::string_view part) {
          const std::size_t n = std::min(part.size(), sizeof report - used);
          std::memcpy(report + used, part.data(), n);
          used += n;
        };
        add("Rx = ");
        add(SingleText(Rx));
        add(", Ry = ");
        add(SingleText(Ry));
        add("\rOx = ");
        add(SingleText(w.Ox));
        add(", Oy = ");
        add(SingleText(w.Oy));
        add("\rAngle from Robot to obstacle = ");
        add(SingleText(w.ObstacleDirection));
        add(" deg\rPerpendicular Angle = ");
        add(DoubleText(w.PerpendicularDirection));
        add(" deg\r,or ");
        add(DoubleText(w.PerpRad));
        add(" radians");
        info.Cls();
        info.Print(std::string_view(report, used));
      }

      Obstacle[static_cast<std::size_t>(i)].SetPerpendicularSlope(w.PerpRad);

      world.SetDrawWidth(2);
      world.Line(w.P1x, w.P1y, w.P2x, w.P2y, Cyan);
      world.SetDrawWidth(5);
      world.PSet(w.P1x, w.P1y, Red);
      world.PSet(w.P2x, w.P2y, Red);
    }
  }
}

}  // namespace fnav
