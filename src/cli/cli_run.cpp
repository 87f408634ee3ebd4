// fuzzynav-cli run: a seeded Game run without a window, one CSV row per tick on
// standard output and a one-line summary on standard error.
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_commands.h"
#include "cli/cli_design_options.h"
#include "simulation/headless_run.h"

namespace fnav::cli {

namespace {

struct RunArguments {
  long Ticks = 2000;
  double Seed = 1;
  bool Still = false;
  // The -1 never reaches the run: Run copies this field only when --obstacles was typed, and the
  // option then accepts 0 to 78.
  int Obstacles = -1;
  Point Target;
  int Famm = 3;
  bool StopWhenHit = false;
  DesignOptions Design;
  bool RandomTarget = false;
};

// Copies the parsed arguments into the run's options. The command is passed along because count()
// tells an option that was typed from one left at its default, which the value alone cannot.
void Run(const RunArguments& args, const CLI::App& command) {
  HeadlessRunOptions options;
  options.Ticks = args.Ticks;
  options.Seed = args.Seed;
  options.Still = args.Still;
  if (command.count("--obstacles")) options.Obstacles = static_cast<Integer>(args.Obstacles);
  if (command.count("--target")) {
    options.TargetX = args.Target.X;
    options.TargetY = args.Target.Y;
  }
  options.RandomTarget = args.RandomTarget;
  options.Famm = args.Famm;
  // Declared outside the if because options.Navigator points into it and RunHeadless still reads
  // it below.
  std::optional<Design> chosen;
  if (HasDesignFiles(args.Design)) {
    DesignOptions design = args.Design;
    design.Famm = args.Famm;
    chosen = LoadDesign(design);
    options.Navigator = &*chosen;
  }
  options.StopWhenHit = args.StopWhenHit;

  const HeadlessRunSummary summary = RunHeadless(options, std::cout);
  // Sends the rows out before the summary; a failed write throws here, so no summary follows
  // incomplete output.
  std::cout.flush();

  char line[256];
  const std::string arrival = summary.Arrived ? "arrived at tick " + std::to_string(summary.ArrivalTick)
                                              : "did not arrive in " + std::to_string(summary.TicksRun) + " ticks";
  std::string nearest = "no obstacle measured";
  // A negative distance means none was measured, while 0 is a real reading. The text is copied
  // into nearest because line is overwritten just below.
  if (summary.MinObstacleDistance >= 0) {
    std::snprintf(line, sizeof line, "smallest obstacle distance %.6g", summary.MinObstacleDistance);
    nearest = line;
  }
  std::snprintf(line, sizeof line, "; path length %.6g; ", summary.PathLength);
  std::cerr << arrival << line << nearest << (summary.Hit ? "; hit an obstacle" : "") << "\n";
}

}  // namespace

void RegisterRunCommand(CLI::App& app) {
  // The options write into this object while parsing, after this function has returned; the
  // callback's copy of the pointer keeps it alive until then.
  auto args = std::make_shared<RunArguments>();
  CLI::App* run = app.add_subcommand("run", "Run the Game mode headless; one CSV row per timer tick");
  AddIntegerOption(*run, "--ticks", args->Ticks, 0, 1000000000, "Timer ticks at most (default 2000)");
  AddNumberOption(*run, "--seed", args->Seed, "Seed of the random source (default 1)");
  run->add_flag("--still", args->Still, "Keep the obstacles still");
  AddIntegerOption(*run, "--obstacles", args->Obstacles, 0, 78, "Obstacles in use, 0..78");
  auto* target = AddPointOption(*run, "--target", args->Target, "Target centre X,Y");
  run->add_flag("--random-target", args->RandomTarget,
                "A target drawn from the seed, at least 20 units from the robot's start")
      ->excludes(target);
  AddFammOption(*run, args->Famm, "Rule matrix size, 3 or 5");
  run->add_flag("--stop-when-hit", args->StopWhenHit, "Stop the run when the robot hits an obstacle");
  AddDesignOptions(run, args->Design, false);
  run->callback([args, run] { Run(*args, *run); });
}

}  // namespace fnav::cli
