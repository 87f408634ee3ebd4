#pragma once
// The world picture of one run step: moving obstacles with their numbers, edge marks,
// the target and the grid. The robot is drawn on top by the caller.
#include <vector>

#include "world/obstacle.h"
#include "world/target.h"

namespace fnav {

// Moves every dynamic obstacle among the first NumOfObstacles once.
void MoveObstacles(std::vector<ObstacleClass>& Obstacle, Integer NumOfObstacles, const Canvas& PicWorld);

void PaintWorld(Canvas& PicWorld, std::vector<ObstacleClass>& Obstacle, Integer NumOfObstacles, TargetClass& Target,
                bool MoveObstaclesFlag);

}  // namespace fnav
