// eval, surface, rules and demo: the navigator's fuzzy systems as numbers on standard output.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_design_options.h"
#include "fuzzy/fuzzy_views.h"
#include "knowledge/navigator_systems.h"

namespace fnav::cli {

namespace {

// The limit for one axis. With both axes at it the product is 10^12, which a 64-bit long holds, so
// RunSurface can multiply the counts before it compares them with MaxGridPoints.
constexpr long MaxCount = 1000000;
// Far beyond any grid a user means to print (about 600 MB of CSV), far below one
// that would fill a disk by a typing slip in one axis.
constexpr long MaxGridPoints = 10000000;

// The arguments of eval, surface and rules as typed. They stay text until the command runs, so
// that the Parse functions word the errors; each command reads only the fields it registered.
struct FuzzyArgs {
  std::string System, Angle, Distance;
  std::string AngleRange, DistanceRange;
  std::string Famm = "3";
  DesignOptions Design;
};

int ParseSystem(const std::string& text) {
  const double v = ParseNumber("SYSTEM", text);
  // Compared as a double before the cast, so "2.0" is accepted as 2 while "2.5" and "4" are
  // refused. ParseNumber has already refused NaN and infinities.
  if (v != std::floor(v) || v < 0 || v > 3)
    throw CLI::ValidationError("SYSTEM", "expected 0, 1, 2 or 3 but got '" + text + "'");
  return static_cast<int>(v);
}

// The systems as the program has them at start-up, or after choosing the 5x5 FAMM.
std::unique_ptr<FuzzySystemArray> LoadSystems(int famm, DesignOptions design = {}) {
  // These commands register --famm themselves, so the size has to be copied in before LoadDesign
  // reads it. The parameter is a copy, which leaves the caller's options unchanged.
  design.Famm = famm;
  // Once a file is involved the whole set comes from LoadDesign, which also applies famm when
  // there are only imports and no design file.
  if (HasDesignFiles(design)) return std::make_unique<FuzzySystemArray>(LoadDesign(design).Systems);
  auto systems = std::make_unique<FuzzySystemArray>();
  LoadFuzzySystems(*systems);
  // Loaded over the start-up systems, not instead of them: per the --famm help this covers systems
  // 0 and 1, so 2 and 3 still come from the load above.
  if (famm == 5) LoadFuzzySystems5X5(*systems);
  return systems;
}

// Runs the system once and prints output, numerator and denominator. The caller supplies the
// format, which must take exactly three doubles; that lets eval print labels and surface print the
// end of a CSV row.
void PrintEvaluation(FuzzyClass& system, Single angle, Single distance, const char* format) {
  const std::array<Single, 2> in{angle, distance};
  // Has to run before the two getters below, which are read for this evaluation.
  const Single out = system.Fuzzy_System(in);
  Print(format, static_cast<double>(out), static_cast<double>(system.GetFuzzyOutNumerator()),
              static_cast<double>(system.GetFuzzyOutDenominator()));
}

// SYSTEM ANGLE DISTANCE with the design options, all checked before anything prints.
struct PointQuery {
  // Always 0 to 3 when it comes from ParsePointQuery, so Chosen can index without a check. The
  // reference Chosen returns points into Systems and is valid only as long as this object keeps
  // the array.
  int System;
  Single Angle, Distance;
  std::unique_ptr<FuzzySystemArray> Systems;
  FuzzyClass& Chosen() { return (*Systems)[System]; }
};

PointQuery ParsePointQuery(const FuzzyArgs& a) {
  // Arguments are checked in the order they are typed, so the first bad one is reported. The
  // systems are loaded last, which means no design file is read for a mistyped number.
  const int k = ParseSystem(a.System);
  const Single angle = ParseSingle("ANGLE", a.Angle);
  const Single distance = ParseSingle("DISTANCE", a.Distance);
  const int famm = ParseFamm("--famm", a.Famm);
  return {k, angle, distance, LoadSystems(famm, a.Design)};
}

void RunEval(const FuzzyArgs& a) {
  PointQuery q = ParsePointQuery(a);
  PrintEvaluation(q.Chosen(), q.Angle, q.Distance, "output=%.9g numerator=%.9g denominator=%.9g\n");
}

// Evaluates the system at each pair of the two ranges. All arguments are parsed and the systems
// loaded before the header is printed, so an error never follows half a table.
void RunSurface(const FuzzyArgs& a) {
  const int k = ParseSystem(a.System);
  const Range angles = ParseRange("--angle", a.AngleRange, MaxCount);
  const Range distances = ParseRange("--distance", a.DistanceRange, MaxCount);
  // Each axis may be within MaxCount and the grid still too large: 5000 by 2000 points is just
  // allowed, 5000 by 2001 is not.
  if (angles.Count * distances.Count > MaxGridPoints)
    throw CLI::ValidationError("--angle, --distance", "the grid has " + std::to_string(angles.Count * distances.Count) +
                                                          " points, more than the " + std::to_string(MaxGridPoints) + " allowed");
  const int famm = ParseFamm("--famm", a.Famm);
  auto systems = LoadSystems(famm, a.Design);
  FuzzyClass& system = (*systems)[k];
  Print("angle,distance,output,numerator,denominator\n");
  // The angle changes slowest: 2 angles and 3 distances give three rows for the first angle, then
  // three for the second.
  for (long i = 0; i < angles.Count; ++i) {
    const Single angle = angles.At(i);
    for (long j = 0; j < distances.Count; ++j) {
      const Single distance = distances.At(j);
      // The row is printed in two parts; this one ends in a comma and PrintEvaluation adds the
      // last three columns and the line break.
      Print("%.9g,%.9g,", static_cast<double>(angle), static_cast<double>(distance));
      PrintEvaluation(system, angle, distance, "%.9g,%.9g,%.9g\n");
    }
  }
}

// The rule viewer as text: each rule's sets, degrees, strength and singleton.
void RunRules(const FuzzyArgs& a) {
  PointQuery q = ParsePointQuery(a);
  // InferAt returns the firing of each rule separately, where Fuzzy_System gives only the combined
  // output.
  const PointInference p = InferAt(q.Chosen(), q.Angle, q.Distance);
  Print("rule,x_set,y_set,x_degree,y_degree,strength,output\n");
  for (const RuleFiring& f : p.Rules)
    Print("%d,%d,%d,%.9g,%.9g,%.9g,%.9g\n", f.Rule, f.XSet, f.YSet, static_cast<double>(f.XDegree),
          static_cast<double>(f.YDegree), static_cast<double>(f.Strength), static_cast<double>(f.Output));
}

// Only the output, for the demo tables, which show neither numerator nor denominator.
Single Evaluate(FuzzyClass& system, Single angle, Single distance) {
  const std::array<Single, 2> in{angle, distance};
  return system.Fuzzy_System(in);
}

void RunDemo() {
  auto systems = LoadSystems(3);
  FuzzySystemArray& s = *systems;
  Print("The navigator's four fuzzy systems (3x3 FAMM): inputs are the angle (degrees)\n"
              "and the distance (world units) to the obstacle or to the target.\n\n");
  struct Sample {
    int system;
    Single angle, distance;
  };
  // Indexed by system number, so the order must follow systems 0 to 3.
  const char* meaning[] = {"turn away from the obstacle, degrees", "turn towards the target, degrees",
                           "speed while seeking the target", "speed while avoiding the obstacle"};
  // Samples of one system must stay together, because the loop below prints a heading whenever the
  // system number changes.
  const Sample samples[] = {{0, 10, 10}, {0, 30, 19}, {0, 60, 30}, {1, 10, 30}, {1, 30, 15}, {1, 60, 30},
                            {2, 10, 40}, {2, 40, 15}, {2, 90, 5},  {3, 10, 40}, {3, 40, 15}, {3, 100, 5}};
  // Matches no system, so the first sample prints its heading too.
  int shown = -1;
  for (const Sample& p : samples) {
    if (p.system != shown) {
      shown = p.system;
      Print("%d  %s (%s)\n", p.system, s[p.system].SystemName().c_str(), meaning[p.system]);
    }
    const Single out = Evaluate(s[p.system], p.angle, p.distance);
    Print("     angle %5s  distance %5s  ->  %s\n", SingleText(p.angle).c_str(), SingleText(p.distance).c_str(),
                FormatFixed(out, 2).c_str());
  }

  Print("\nSystem 0, turn away from the obstacle (degrees): distance down, angle across\n\n");
  // Closer together from 15 to 50 than at the ends. Each entry becomes a column seven characters
  // wide, and the dashes below are repeated once per entry to match.
  const Single angles[] = {0, 15, 20, 25, 30, 35, 40, 45, 50, 60, 90};
  Print("distance |");
  for (Single a : angles) Print("%7s", SingleText(a).c_str());
  Print("\n---------+");
  for (std::size_t i = 0; i < std::size(angles); ++i) Print("-------");
  Print("\n");
  // Whole numbers this small are exact in floating point, so the loop does reach 26 and prints 15
  // rows.
  for (Single d = 12; d <= 26; d += 1) {
    Print("%8s |", SingleText(d).c_str());
    for (Single a : angles) Print("%7s", FormatFixed(Evaluate(s[0], a, d), 2).c_str());
    Print("\n");
  }
}

}  // namespace

void RegisterFuzzyCommands(CLI::App& app) {
  // One struct serves three subcommands. Each callback holds a copy of the pointer, which keeps
  // the fields alive for CLI11 after this function returns.
  auto args = std::make_shared<FuzzyArgs>();
  const std::string systemHelp =
      "fuzzy system: 0 obstacle avoidance (turn), 1 target following (turn), 2 speed while seeking, "
      "3 speed while avoiding";
  const std::string fammHelp = "FAMM size: 3 loads the start-up systems, 5 then loads the 5x5 systems 0 and 1 (default 3)";

  CLI::App* eval = app.add_subcommand("eval", "Evaluate one fuzzy system once; prints output=, numerator=, denominator=");
  eval->add_option("SYSTEM", args->System, systemHelp)->required();
  eval->add_option("ANGLE", args->Angle, "the X axis input: angle in degrees")->required();
  eval->add_option("DISTANCE", args->Distance, "the Y axis input: distance in world units")->required();
  eval->add_option("--famm", args->Famm, fammHelp);
  // False because --famm is registered just above as text; adding it a second time would clash.
  AddDesignOptions(eval, args->Design, false);
  eval->callback([args] { RunEval(*args); });

  CLI::App* surface =
      app.add_subcommand("surface", "Evaluate one fuzzy system on a grid; prints CSV, angle outer, distance inner");
  surface->add_option("SYSTEM", args->System, systemHelp)->required();
  surface->add_option("--angle", args->AngleRange,
                      "FROM:TO:COUNT angles in degrees, COUNT >= 2 values from FROM to TO (FROM <= TO); the grid has at "
                      "most " + std::to_string(MaxGridPoints) + " points")
      ->required();
  surface->add_option("--distance", args->DistanceRange,
                      "FROM:TO:COUNT distances in world units, COUNT >= 2 values from FROM to TO (FROM <= TO); the grid has "
                      "at most " + std::to_string(MaxGridPoints) + " points")
      ->required();
  surface->add_option("--famm", args->Famm, fammHelp);
  AddDesignOptions(surface, args->Design, false);
  surface->callback([args] { RunSurface(*args); });

  CLI::App* rules = app.add_subcommand(
      "rules", "Each rule at one input pair as CSV: rule,x_set,y_set,x_degree,y_degree,strength,output");
  rules->add_option("SYSTEM", args->System, systemHelp)->required();
  rules->add_option("ANGLE", args->Angle, "the X axis input: angle in degrees")->required();
  rules->add_option("DISTANCE", args->Distance, "the Y axis input: distance in world units")->required();
  rules->add_option("--famm", args->Famm, fammHelp);
  AddDesignOptions(rules, args->Design, false);
  rules->callback([args] { RunRules(*args); });

  CLI::App* demo = app.add_subcommand("demo", "Show the four systems on a few inputs and the obstacle system's surface");
  // Takes no arguments, so it always shows the built-in 3x3 systems.
  demo->callback([] { RunDemo(); });
}

}  // namespace fnav::cli
