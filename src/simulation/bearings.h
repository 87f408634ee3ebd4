#pragma once
// Where the target and an obstacle lie as the robot sees them, measured the same way by
// the run step, the test pass, the calibration and the robot information: distances
// from the centres, directions in degrees, and the shortest turns from the heading of
// the line the robot drew last.
#include "world/geometry.h"
#include "world/obstacle.h"
#include "world/robot.h"
#include "world/target.h"

namespace fnav {

constexpr const char* KeyHelpText =
    "F2: Pause,   F6: DataMonitor,   F7: FuzzySpeed ,   F8: Obstacle Avoidance,   F9: Seek Target";

// The robot's drawn heading as a direction in degrees, rounded to Single.
inline Single RobotHeadingDegrees(const RobotClass& robot) {
  return ToSingle(double(robot.GetNewOrientationAngle()) * 180.0 / PiConst);
}

struct TargetBearing {
  Single TgtDistance;
  double TargetDirection;
  Single RobotHeading;
  Turn TargetTurn;  // the difference is rounded to Single before the turn is taken
};

inline TargetBearing MeasureTarget(const RobotClass& robot, const TargetClass& target) {
  TargetBearing b;
  b.TgtDistance = robot.GetDistanceFromTarget(target.GetX(), target.GetY());
  b.TargetDirection = double(target.GetAngle(robot.GetX(), robot.GetY())) * 180.0 / PiConst;
  b.RobotHeading = RobotHeadingDegrees(robot);
  b.TargetTurn = ShortestTurn(ToSingle(double(b.RobotHeading) - b.TargetDirection));
  return b;
}

struct ObstacleBearing {
  Single Distance;
  double ObstacleDirection;
  Turn ObstacleTurn;  // the difference is kept in double precision
};

inline ObstacleBearing MeasureObstacle(const RobotClass& robot, const ObstacleClass& obstacle, Single RobotHeading) {
  ObstacleBearing b;
  b.Distance = robot.GetDistanceFromObstacle(obstacle.GetX(), obstacle.GetY());
  b.ObstacleDirection = double(obstacle.GetAngle(robot.GetX(), robot.GetY())) * 180.0 / PiConst;
  b.ObstacleTurn = ShortestTurn(double(RobotHeading) - b.ObstacleDirection);
  return b;
}

}  // namespace fnav
