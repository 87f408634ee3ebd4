/*
 * Plays one game from a seed and sums up how it went. StartRun prepares the rig, then RunTicks
 * drives it tick by tick and calls back after each one. RunHeadless uses that callback to write
 * CSV rows, and RunHeadlessQuiet to pass on positions. Sharing the set-up and the loop is what
 * keeps the two runs alike.
 */
#include "simulation/headless_run.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/platform.h"
#include "simulation/headless_rig.h"

namespace fnav {

namespace {

constexpr double WorldWidth = 220, WorldHeight = 180, TargetRadius = 3.75, TargetClearance = 20;

// splitmix64: a stream unrelated to the world's generator even for the same seed.
std::uint64_t NextBits(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power -53.
// The result is at least 0 and always below 1.
double Uniform(std::uint64_t& state) { return static_cast<double>(NextBits(state) >> 11) * 0x1.0p-53; }

void StartRun(HeadlessRig& rig, const HeadlessRunOptions& options) {
  Simulation& sim = *rig.Sim;
  // Seeded before Form_Load, so that any draw made while loading already follows the seed.
  rig.Random.Randomize(options.Seed);
  sim.Form_Load();
  if (options.RandomTarget) {
    // Has to come after Form_Load, because the clearance is measured from the robot's loaded
    // position.
    const auto [x, y] = RandomTarget(options.Seed, sim.Robot.GetX(), sim.Robot.GetY());
    sim.Target.Init(&sim.PicWorld(), x, y, static_cast<Single>(TargetRadius));
  } else if (options.TargetX && options.TargetY) {
    sim.Target.Init(&sim.PicWorld(), *options.TargetX, *options.TargetY, static_cast<Single>(TargetRadius));
  }
  // A given design wins over Famm. The single options below are applied after it, so they override
  // what it brought.
  if (options.Navigator) {
    sim.ApplyDesign(*options.Navigator);
  } else if (options.Famm == 5) {
    sim.LoadFuzzySystems5X5();
  }
  if (options.Still) sim.MoveObstaclesFlag = false;
  if (options.Obstacles) sim.NumOfObstacles = *options.Obstacles;
  // True always switches the flag on. False switches it off only without a design, since otherwise
  // the design's own setting has to stand.
  if (options.StopWhenHit || !options.Navigator) sim.StopWhenHitFlag = options.StopWhenHit;
  rig.Loop.OnWait = [&sim] { sim.Form_KeyDown(vk::P, 0); };
  sim.mnuRunGame_Click();
}

// The tick loop both runs share; onTick sees the simulation after every tick.
template <typename OnTick>
HeadlessRunSummary RunTicks(HeadlessRig& rig, const HeadlessRunOptions& options, OnTick onTick) {
  Simulation& sim = *rig.Sim;
  HeadlessRunSummary summary;
  double lastX = sim.Robot.GetX(), lastY = sim.Robot.GetY();
  summary.X = sim.Robot.GetX();
  summary.Y = sim.Robot.GetY();
  for (long tick = 1; tick <= options.Ticks; ++tick) {
    const int beepsBefore = rig.Alerts.Beeps;
    // With the timer already off nothing ran, so TicksRun stays at the previous tick.
    if (!rig.Tick()) break;
    summary.TicksRun = tick;
    onTick(tick);
    const StepQuantities& step = sim.LastStep;
    summary.X = sim.Robot.GetX();
    summary.Y = sim.Robot.GetY();
    const double x = summary.X, y = summary.Y;
    summary.PathLength += std::hypot(x - lastX, y - lastY);
    lastX = x;
    lastY = y;
    // The starting value of -1 marks that nothing was measured yet, so the first measured distance
    // is taken whatever its size.
    if (step.Measured && (summary.MinObstacleDistance < 0 || step.Distance < summary.MinObstacleDistance))
      summary.MinObstacleDistance = step.Distance;
    if (step.Avoided) ++summary.AvoidTicks;
    // A hit is recognised by the beep count having risen during this tick.
    if (rig.Alerts.Beeps != beepsBefore) summary.Hit = true;
    // Only the first tick within range sets ArrivalTick. The run itself goes on.
    if (step.Steered && step.TgtDistance < ToSingle(7.28) && !summary.Arrived) {
      summary.Arrived = true;
      summary.ArrivalTick = tick;
    }
    // Checked after the summary is updated, so the tick that ends the run is still counted in
    // full.
    if (!sim.Controls.Timer1.Enabled || sim.Ending()) break;
  }
  return summary;
}

}  // namespace

// Draws points until one lies far enough from the robot. Keeping a radius away from each edge puts
// x between 3.75 and 216.25 and y between 3.75 and 176.25; a draw of 0.5 for both gives 110 and
// 90. Each rejected pair moves the state on, so the result still depends only on the seed and the
// robot's position.
std::pair<Single, Single> RandomTarget(double seed, Single robotX, Single robotY) {
  if (seed == 0) seed = 0.0;  // -0 and +0 alike, as the world's generator takes them
  std::uint64_t state = std::bit_cast<std::uint64_t>(seed) ^ 0x7A26E7F1C3B5D9A1ull;
  for (;;) {
    const Single x = ToSingle(TargetRadius + Uniform(state) * (WorldWidth - 2 * TargetRadius));
    const Single y = ToSingle(TargetRadius + Uniform(state) * (WorldHeight - 2 * TargetRadius));
    if (std::hypot(static_cast<double>(x) - robotX, static_cast<double>(y) - robotY) >= TargetClearance)
      return {x, y};
  }
}

HeadlessRunSummary RunHeadless(const HeadlessRunOptions& options, std::ostream& rows) {
  HeadlessRig rig(false);
  StartRun(rig, options);
  rows << HeadlessRunHeader << '\n';
  const Simulation& sim = *rig.Sim;
  char line[256];
  return RunTicks(rig, options, [&](long tick) {
    const StepQuantities& step = sim.LastStep;
    // Nine significant digits are enough to tell any two 32-bit floats apart, so equal rows mean
    // equal values.
    std::snprintf(line, sizeof line, "%ld,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%d,%.9g\n", tick,
                  static_cast<double>(sim.Robot.GetX()), static_cast<double>(sim.Robot.GetY()),
                  static_cast<double>(sim.Robot.GetAngle()), static_cast<double>(sim.Robot.GetSpeed()),
                  static_cast<double>(sim.RobotAngle), static_cast<double>(step.TgtDistance),
                  static_cast<int>(sim.NearestObstacleIndex), static_cast<double>(step.Distance));
    rows << line;
  });
}

HeadlessRunSummary RunHeadlessQuiet(const HeadlessRunOptions& options,
                                    const std::function<void(Single, Single)>& onPosition) {
  HeadlessRig rig(false);
  // Set before StartRun, so that loading the form and starting the game are quiet as well.
  rig.Sim->Quiet = true;
  StartRun(rig, options);
  const Simulation& sim = *rig.Sim;
  if (onPosition) onPosition(sim.Robot.GetX(), sim.Robot.GetY());
  return RunTicks(rig, options, [&](long) {
    if (onPosition) onPosition(sim.Robot.GetX(), sim.Robot.GetY());
  });
}

}  // namespace fnav
