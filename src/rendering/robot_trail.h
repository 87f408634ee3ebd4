#pragma once
// The path the robot has driven in the run, drawn over the world and under the robot
// and its lines.
// Off by default; while off it records and draws nothing.
#include <cstddef>
#include <vector>

#include "numeric/numeric.h"

namespace fnav {

class Canvas;

class RobotTrail {
 public:
  // The oldest points go first beyond this: the drawing's cost per step stays bounded.
  static constexpr std::size_t MaxPoints = 3000;

  bool Enabled() const { return enabled_; }
  // Switching it off forgets the path, so switching it on again starts afresh.
  void SetEnabled(bool on);
  // A point closer than a tenth of a unit to the last one is skipped.
  void Add(Single x, Single y);
  void Clear() { points_.clear(); }
  // Draws the path with the canvas's carried state left as it was.
  void Draw(Canvas& world) const;

  struct Point {
    Single X, Y;
  };
  const std::vector<Point>& Points() const { return points_; }

 private:
  bool enabled_ = false;
  std::vector<Point> points_;
};

}  // namespace fnav
