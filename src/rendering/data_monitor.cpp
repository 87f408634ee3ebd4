/*
 * Shows the inputs and outputs of one evaluation as label texts, and the inputs also as membership
 * bars. InitDataCenter has to set the scales before the first update, because the boxes are drawn
 * in coordinates from 0 to 1. A null canvas is skipped, so the numbers work without bars.
 */
#include "rendering/data_monitor.h"

namespace fnav {

void DataMonitor::InitDataCenter() {
  for (int i = 0; i < 3; ++i) {
    for (Canvas* bar : {bars_.PicObstacleAngle[i], bars_.PicObstacleDistance[i], bars_.PicTargetAngle[i],
                        bars_.PicTargetDistance[i]}) {
      // Bars rise from the bottom edge: y runs from 0 there to 1 at the top.
      if (bar != nullptr) bar->Scale(0, 1, 1, 0);
    }
  }
}

void DataMonitor::UpdateDataCenter(Single Theta, Single Distance, Single TgtTheta, Single TgtDistance,
                                   Single FuzzyOut_ObstacleAvoidance, Single FuzzyOut_TargetFollowing,
                                   Single FSpeed) {
  controls_.LblObstacleAngle.Caption = Format00(Theta);
  controls_.LblObstacleDistance.Caption = Format00(Distance);
  controls_.LblTargetAngle.Caption = Format00(TgtTheta);
  controls_.LblTargetDistance.Caption = Format00(TgtDistance);
  controls_.LblFuzzyOutput[0].Caption = Format0000(FuzzyOut_ObstacleAvoidance);
  controls_.LblFuzzyOutput[1].Caption = Format0000(FuzzyOut_TargetFollowing);
  controls_.LblFuzzyOutput[2].Caption = Format0000(FSpeed);

  struct Group {
    const std::array<Canvas*, 3>& Bars;
    int System;
    Integer Input;
    Single Value;
  };
  // System 0 takes the obstacle values and system 1 the target values; input 0 is the angle and
  // input 1 the distance.
  const Group groups[] = {
      {bars_.PicObstacleAngle, 0, 0, Theta},
      {bars_.PicObstacleDistance, 0, 1, Distance},
      {bars_.PicTargetAngle, 1, 0, TgtTheta},
      {bars_.PicTargetDistance, 1, 1, TgtDistance},
  };
  for (const Group& g : groups) {
    for (Integer i = 0; i < 3; ++i) {
      Canvas* bar = g.Bars[i];
      if (bar == nullptr) continue;
      bar->Cls();
      bar->SetFillColor(Red);
      const Single m = systems_[g.System].TestInputMemFcn(g.Input, i, g.Value);
      // A membership of 0.25 fills the bottom quarter of the bar.
      bar->FilledBox(0, 0, 1, m, Red);
    }
  }
}

void DataMonitor::ShowNoObstacle() {
  controls_.LblObstacleAngle.Caption = "none";
  controls_.LblObstacleDistance.Caption = "none";
  // Only the obstacle bars are emptied. This has to follow UpdateDataCenter, which would otherwise
  // fill them again.
  for (const auto* group : {&bars_.PicObstacleAngle, &bars_.PicObstacleDistance}) {
    for (Canvas* bar : *group) {
      if (bar != nullptr) bar->Cls();
    }
  }
}

}  // namespace fnav
