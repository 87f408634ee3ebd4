// Start-up of the main window: the world's scale, the default settings, the fuzzy
// systems and the objects of the world.
#include <array>
#include <string>

#include "numeric/numeric.h"
#include "platform/color.h"
#include "simulation/simulation.h"
#include "world/world_context.h"

namespace fnav {

namespace {

struct Point {
  Single X, Y;
};

// The wandering obstacles' starting centres; some coincide on purpose and separate
// once they move.
constexpr std::array<Point, 18> WanderingObstacleCentres{{{115, 40},
                                                          {41, 40},
                                                          {50, 40},
                                                          {11, 40},
                                                          {11, 40},
                                                          {11, 45},
                                                          {11, 45},
                                                          {11, 45},
                                                          {3, 45},
                                                          {57, 10},
                                                          {25, 60},
                                                          {16, 60},
                                                          {11, 80},
                                                          {45, 54},
                                                          {80, 21},
                                                          {14, 10},
                                                          {69, 7},
                                                          {25, 15}}};

constexpr Single ObjectRadius = 3.75f;
constexpr Single EdgeMarkRadius = 1.2f;
constexpr int BorderObstacleCount = 60;

}  // namespace

void Simulation::Form_Load() {
  Canvas& world = PicWorld();
  const WorldContext context{&platform_.Random, &platform_.Clock, &platform_.Loop};

  // The world is 220 by 180 units with the origin at the top left.
  world.SetScaleWidth(220);
  world.SetScaleHeight(180);

  // A faint grid until the first repaint clears it.
  {
    const Single w = ToSingle(world.ScaleWidth() / 12.0);
    const Single h = ToSingle(world.ScaleHeight() / 12.0);
    world.SetFillStyle(FillStyle::Transparent);
    for (int r = 0; r <= 12; ++r) {
      for (int c = 0; c <= 12; ++c) {
        world.Box(ToSingle(world.ScaleLeft() + c * static_cast<double>(w)),
                  ToSingle(world.ScaleTop() + r * static_cast<double>(h)),
                  ToSingle(world.ScaleLeft() + (c + 1) * static_cast<double>(w)),
                  ToSingle(world.ScaleTop() + (r + 1) * static_cast<double>(h)), Grey);
      }
    }
  }

  if (ShowMainWindow) ShowMainWindow();

  Controls.LblRobotTrapped.Visible = false;
  // The bar already shows 1, so no change event follows: the timer keeps its 100 ms.
  Controls.HScrSimulationSpeed.Value = 1;
  Controls.LblSimulationSpeed.Caption = std::to_string(Controls.HScrSimulationSpeed.Value);

  MaxSpeed = 25;
  NumOfObstacles = static_cast<Integer>(WanderingObstacleCentres.size());
  Obstacle.assign(static_cast<std::size_t>(NumOfObstacles) + 1, ObstacleClass(context));
  MaxDistFrmObstacles = CInt(18.51);

  TargetFollowingFlag = true;
  ObstacleAvoidanceFlag = true;
  FuzzySpeedFlag = false;
  AvoidSpeedFlag = true;
  SeekSpeedFlag = true;
  DataMonitorFlag = true;
  StopWhenHitFlag = false;
  MoveObstaclesFlag = true;
  CandidateWaypointsFlag = true;
  Mode = mode::TrackXY;

  LoadFuzzySystems();
  InitDataCenter();
  AngleStep = 2.0f;
  RobotAngle = 45.0f;
  Robot.Init(&world, 80, 55, 45, 4);
  TestObstacle.Init(&world, 123, 45, ObjectRadius, false, true);
  for (std::size_t i = 0; i < WanderingObstacleCentres.size(); ++i) {
    const Point p = WanderingObstacleCentres[i];
    Obstacle[i].Init(&world, p.X, p.Y, ObjectRadius, false, true);
  }

  // The border: fixed obstacles along the four edges, each marked by a small circle.
  Obstacle.resize(static_cast<std::size_t>(NumOfObstacles) + BorderObstacleCount + 1, ObstacleClass(context));
  world.SetDrawWidth(2);
  const Single dx = ToSingle(world.ScaleWidth() / 15.0);
  const Single dy = ToSingle(world.ScaleHeight() / 15.0);
  std::size_t k = static_cast<std::size_t>(NumOfObstacles);
  const auto placeBorderObstacle = [&](Single x, Single y, Color mark) {
    world.Circle(x, y, EdgeMarkRadius, mark);
    Obstacle[k].Init(&world, x, y, ObjectRadius, false, false);
    ++k;
  };
  for (int i = 0; i <= 15; ++i) {
    const Single x = ToSingle(i * static_cast<double>(dx));
    placeBorderObstacle(x, world.ScaleTop(), Black);
    placeBorderObstacle(x, world.ScaleHeight(), Black);
  }
  for (int j = 1; j <= 14; ++j) {  // the corners came with the top and bottom rows
    const Single y = ToSingle(j * static_cast<double>(dy));
    placeBorderObstacle(world.ScaleLeft(), y, RGB(255, 0, 0));
    placeBorderObstacle(world.ScaleWidth(), y, RGB(0, 0, 255));
  }
  NumOfObstacles = static_cast<Integer>(k);

  Target.Init(&world, 120, 90, ObjectRadius);

  // Open maximised. The key flag only says whether keys reach the window before its
  // controls; the key handler gets them either way.
  Controls.WindowState = 2;
  Controls.KeyPreview = false;
}

void Simulation::LoadFuzzySystems() {
  ::fnav::LoadFuzzySystems(FuzzySystems);
  LoadedFamm = 3;
  for (auto& system : FuzzySystems) system.SetAlerts(&platform_.Alerts);
}

void Simulation::LoadFuzzySystems5X5() {
  ::fnav::LoadFuzzySystems5X5(FuzzySystems);
  LoadedFamm = 5;
  for (auto& system : FuzzySystems) system.SetAlerts(&platform_.Alerts);
}

void Simulation::InitDataCenter() { monitor_.InitDataCenter(); }

void Simulation::UpdateDataCenter(Single Theta, Single Distance, Single TgtTheta, Single TgtDistance,
                                  Single FuzzyOut_ObstacleAvoidance, Single FuzzyOut_TargetFollowing,
                                  Single FSpeed) {
  monitor_.UpdateDataCenter(Theta, Distance, TgtTheta, TgtDistance, FuzzyOut_ObstacleAvoidance,
                            FuzzyOut_TargetFollowing, FSpeed);
}

}  // namespace fnav
