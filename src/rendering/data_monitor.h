#pragma once
// The data monitor: the inputs of the obstacle and target systems as numbers and
// membership bars, and the latest fuzzy outputs.
#include <array>

#include "knowledge/navigator_systems.h"
#include "platform/canvas.h"
#include "platform/controls.h"

namespace fnav {

struct DataMonitorBars {
  std::array<Canvas*, 3> PicObstacleAngle{}, PicObstacleDistance{}, PicTargetAngle{}, PicTargetDistance{};
};

class DataMonitor {
 public:
  DataMonitor(MainControls& controls, FuzzySystemArray& systems, const DataMonitorBars& bars)
      : controls_(controls), systems_(systems), bars_(bars) {}
  void InitDataCenter();
  void UpdateDataCenter(Single Theta, Single Distance, Single TgtTheta, Single TgtDistance,
                        Single FuzzyOut_ObstacleAvoidance, Single FuzzyOut_TargetFollowing, Single FSpeed);
  // The obstacle frame after an update in a world with no obstacle in use: no numbers,
  // empty bars.
  void ShowNoObstacle();

 private:
  MainControls& controls_;
  FuzzySystemArray& systems_;
  DataMonitorBars bars_;
};

}  // namespace fnav
