#include "simulation/headless_run.h"

#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "simulation/headless_rig.h"

namespace fnav {

HeadlessRunSummary RunHeadless(const HeadlessRunOptions& options, std::ostream& rows) {
  HeadlessRig rig(false);
  Simulation& sim = *rig.Sim;
  rig.Random.Randomize(options.Seed);
  sim.Form_Load();
  if (options.TargetX && options.TargetY) sim.Target.Init(&sim.PicWorld(), *options.TargetX, *options.TargetY, 3.75f);
  if (options.Still) sim.MoveObstaclesFlag = false;
  if (options.Obstacles) sim.NumOfObstacles = *options.Obstacles;
  if (options.Famm == 5) sim.LoadFuzzySystems5X5();
  sim.StopWhenHitFlag = options.StopWhenHit;
  rig.Loop.OnWait = [&sim] { sim.Form_KeyDown(vk::P, 0); };
  sim.mnuRunGame_Click();

  HeadlessRunSummary summary;
  rows << HeadlessRunHeader << '\n';
  double lastX = sim.Robot.GetX(), lastY = sim.Robot.GetY();
  char line[256];
  for (long tick = 1; tick <= options.Ticks; ++tick) {
    const int beepsBefore = rig.Alerts.Beeps;
    if (!rig.Tick()) break;
    summary.TicksRun = tick;
    const StepQuantities& step = sim.LastStep;
    const double x = sim.Robot.GetX(), y = sim.Robot.GetY();
    std::snprintf(line, sizeof line, "%ld,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%d,%.9g\n", tick, x, y,
                  static_cast<double>(sim.Robot.GetAngle()), static_cast<double>(sim.Robot.GetSpeed()),
                  static_cast<double>(sim.RobotAngle), static_cast<double>(step.TgtDistance),
                  static_cast<int>(sim.NearestObstacleIndex), static_cast<double>(step.Distance));
    rows << line;

    summary.PathLength += std::hypot(x - lastX, y - lastY);
    lastX = x;
    lastY = y;
    if (step.Steered && (summary.MinObstacleDistance < 0 || step.Distance < summary.MinObstacleDistance))
      summary.MinObstacleDistance = step.Distance;
    if (rig.Alerts.Beeps != beepsBefore) summary.Hit = true;
    if (step.Steered && step.TgtDistance < ToSingle(7.28) && !summary.Arrived) {
      summary.Arrived = true;
      summary.ArrivalTick = tick;
    }
    if (!sim.Controls.Timer1.Enabled || sim.Ending()) break;
  }
  return summary;
}

}  // namespace fnav
