#include "rendering/robot_trail.h"

#include <cmath>

#include "platform/canvas.h"
#include "platform/color.h"

namespace fnav {

void RobotTrail::SetEnabled(bool on) {
  enabled_ = on;
  if (!on) points_.clear();
}

void RobotTrail::Add(Single x, Single y) {
  if (!enabled_ || !std::isfinite(x) || !std::isfinite(y)) return;
  if (!points_.empty()) {
    const Point& last = points_.back();
    if (std::hypot(static_cast<double>(x) - last.X, static_cast<double>(y) - last.Y) < 0.1) return;
  }
  if (points_.size() >= MaxPoints) points_.erase(points_.begin(), points_.begin() + MaxPoints / 4);
  points_.push_back({x, y});
}

void RobotTrail::Draw(Canvas& world) const {
  if (!enabled_ || points_.size() < 2) return;
  const Single x = world.CurrentX, y = world.CurrentY;
  const auto style = world.DrawStyle();
  const int width = world.DrawWidth();
  const auto mode = world.DrawMode();
  world.SetDrawStyle(DrawStyle::Solid);
  world.SetDrawWidth(1);
  world.SetDrawMode(DrawMode::Copy);
  // A jump longer than a step could drive (the robot put back in the middle, or
  // wrapped at an edge) is a gap, not a line across the world.
  constexpr double Gap = 20;
  for (std::size_t i = 1; i < points_.size(); ++i) {
    const Point& a = points_[i - 1];
    const Point& b = points_[i];
    if (std::hypot(static_cast<double>(b.X) - a.X, static_cast<double>(b.Y) - a.Y) > Gap) continue;
    world.Line(a.X, a.Y, b.X, b.Y, RGB(255, 230, 120));
  }
  world.SetDrawStyle(style);
  world.SetDrawWidth(width);
  world.SetDrawMode(mode);
  world.CurrentX = x;
  world.CurrentY = y;
}

}  // namespace fnav
