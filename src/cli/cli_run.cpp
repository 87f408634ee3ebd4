// fuzzynav-cli run: a seeded Game run without a window, one CSV row per tick on
// standard output and a one-line summary on standard error.
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "cli/cli_commands.h"
#include "simulation/headless_run.h"

namespace fnav::cli {

namespace {

struct RunArguments {
  long Ticks = 2000;
  double Seed = 1;
  bool Still = false;
  int Obstacles = -1;
  std::string Target;
  int Famm = 3;
  bool StopWhenHit = false;
};

void Run(const RunArguments& args, const CLI::App& command) {
  if (!std::isfinite(args.Seed)) throw CLI::ValidationError("--seed", "expected a finite number");
  HeadlessRunOptions options;
  options.Ticks = args.Ticks;
  options.Seed = args.Seed;
  options.Still = args.Still;
  if (command.count("--obstacles")) options.Obstacles = static_cast<Integer>(args.Obstacles);
  if (command.count("--target")) {
    float x = 0, y = 0;
    ParsePoint("--target", args.Target, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
      throw CLI::ValidationError("--target", "expected finite numbers X,Y but got '" + args.Target + "'");
    options.TargetX = x;
    options.TargetY = y;
  }
  options.Famm = args.Famm;
  options.StopWhenHit = args.StopWhenHit;

  const HeadlessRunSummary summary = RunHeadless(options, std::cout);
  std::cout.flush();

  char line[256];
  const std::string arrival = summary.Arrived ? "arrived at tick " + std::to_string(summary.ArrivalTick)
                                              : "did not arrive in " + std::to_string(summary.TicksRun) + " ticks";
  std::string nearest = "no steered step";
  if (summary.MinObstacleDistance >= 0) {
    std::snprintf(line, sizeof line, "smallest obstacle distance %.6g", summary.MinObstacleDistance);
    nearest = line;
  }
  std::snprintf(line, sizeof line, "; path length %.6g; ", summary.PathLength);
  std::cerr << arrival << line << nearest << (summary.Hit ? "; hit an obstacle" : "") << "\n";
}

}  // namespace

void RegisterRunCommand(CLI::App& app) {
  auto args = std::make_shared<RunArguments>();
  CLI::App* run = app.add_subcommand("run", "Run the Game mode headless; one CSV row per timer tick");
  run->add_option("--ticks", args->Ticks, "Timer ticks at most (default 2000)")->check(CLI::Range(0L, 1000000000L));
  run->add_option("--seed", args->Seed, "Seed of the random source (default 1)");
  run->add_flag("--still", args->Still, "Keep the obstacles still");
  run->add_option("--obstacles", args->Obstacles, "Obstacles in use, 0..78")->check(CLI::Range(0, 78));
  run->add_option("--target", args->Target, "Target centre X,Y");
  run->add_option("--famm", args->Famm, "Rule matrix size, 3 or 5")->check(CLI::IsMember({3, 5}));
  run->add_flag("--stop-when-hit", args->StopWhenHit, "Stop the run when the robot hits an obstacle");
  run->callback([args, run] { Run(*args, *run); });
}

}  // namespace fnav::cli
