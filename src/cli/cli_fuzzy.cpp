// eval, surface and demo: the navigator's fuzzy systems as numbers on standard output.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "knowledge/navigator_systems.h"

namespace fnav::cli {

namespace {

constexpr long MaxCount = 1000000;

struct FuzzyArgs {
  std::string System, Angle, Distance;
  std::string AngleRange, DistanceRange;
  std::string Famm = "3";
};

struct Range {
  double From = 0, To = 0;
  long Count = 0;
  Single At(long i) const { return ToSingle(From + static_cast<double>(i) * (To - From) / static_cast<double>(Count - 1)); }
};

double ParseNumber(const std::string& name, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v))
    throw CLI::ValidationError(name, "expected a number but got '" + text + "'");
  return v;
}

int ParseSystem(const std::string& text) {
  const double v = ParseNumber("SYSTEM", text);
  if (v != std::floor(v) || v < 0 || v > 3)
    throw CLI::ValidationError("SYSTEM", "expected 0, 1, 2 or 3 but got '" + text + "'");
  return static_cast<int>(v);
}

int ParseFamm(const std::string& text) {
  if (text != "3" && text != "5") throw CLI::ValidationError("--famm", "expected 3 or 5 but got '" + text + "'");
  return text == "3" ? 3 : 5;
}

Range ParseRange(const std::string& option, const std::string& text) {
  const auto first = text.find(':');
  const auto second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
    throw CLI::ValidationError(option, "expected FROM:TO:COUNT but got '" + text + "'");
  Range r;
  r.From = ParseNumber(option + " FROM", text.substr(0, first));
  r.To = ParseNumber(option + " TO", text.substr(first + 1, second - first - 1));
  const std::string countText = text.substr(second + 1);
  const double count = ParseNumber(option + " COUNT", countText);
  if (count != std::floor(count) || count < 2 || count > MaxCount)
    throw CLI::ValidationError(option + " COUNT",
                               "expected a whole number from 2 to " + std::to_string(MaxCount) + " but got '" + countText + "'");
  if (r.From > r.To)
    throw CLI::ValidationError(option, "FROM must not be greater than TO in '" + text + "'");
  r.Count = static_cast<long>(count);
  return r;
}

// The systems as the program has them at start-up, or after choosing the 5x5 FAMM.
std::unique_ptr<FuzzySystemArray> LoadSystems(int famm) {
  auto systems = std::make_unique<FuzzySystemArray>();
  LoadFuzzySystems(*systems);
  if (famm == 5) LoadFuzzySystems5X5(*systems);
  return systems;
}

void PrintEvaluation(FuzzyClass& system, Single angle, Single distance, const char* format) {
  const std::array<Single, 2> in{angle, distance};
  const Single out = system.Fuzzy_System(in);
  std::printf(format, static_cast<double>(out), static_cast<double>(system.GetFuzzyOutNumerator()),
              static_cast<double>(system.GetFuzzyOutDenominator()));
}

void RunEval(const FuzzyArgs& a) {
  const int k = ParseSystem(a.System);
  const Single angle = ToSingle(ParseNumber("ANGLE", a.Angle));
  const Single distance = ToSingle(ParseNumber("DISTANCE", a.Distance));
  const int famm = ParseFamm(a.Famm);
  auto systems = LoadSystems(famm);
  PrintEvaluation((*systems)[k], angle, distance, "output=%.9g numerator=%.9g denominator=%.9g\n");
}

void RunSurface(const FuzzyArgs& a) {
  const int k = ParseSystem(a.System);
  const Range angles = ParseRange("--angle", a.AngleRange);
  const Range distances = ParseRange("--distance", a.DistanceRange);
  const int famm = ParseFamm(a.Famm);
  auto systems = LoadSystems(famm);
  FuzzyClass& system = (*systems)[k];
  std::printf("angle,distance,output,numerator,denominator\n");
  for (long i = 0; i < angles.Count; ++i) {
    const Single angle = angles.At(i);
    for (long j = 0; j < distances.Count; ++j) {
      const Single distance = distances.At(j);
      std::printf("%.9g,%.9g,", static_cast<double>(angle), static_cast<double>(distance));
      PrintEvaluation(system, angle, distance, "%.9g,%.9g,%.9g\n");
    }
  }
}

Single Evaluate(FuzzyClass& system, Single angle, Single distance) {
  const std::array<Single, 2> in{angle, distance};
  return system.Fuzzy_System(in);
}

void RunDemo() {
  auto systems = LoadSystems(3);
  FuzzySystemArray& s = *systems;
  std::printf("The navigator's four fuzzy systems (3x3 FAMM): inputs are the angle (degrees)\n"
              "and the distance (world units) to the obstacle or to the target.\n\n");
  struct Sample {
    int system;
    Single angle, distance;
  };
  const char* meaning[] = {"turn away from the obstacle, degrees", "turn towards the target, degrees",
                           "speed while seeking the target", "speed while avoiding the obstacle"};
  const Sample samples[] = {{0, 10, 10}, {0, 30, 19}, {0, 60, 30}, {1, 10, 30}, {1, 30, 15}, {1, 60, 30},
                            {2, 10, 40}, {2, 40, 15}, {2, 90, 5},  {3, 10, 40}, {3, 40, 15}, {3, 100, 5}};
  int shown = -1;
  for (const Sample& p : samples) {
    if (p.system != shown) {
      shown = p.system;
      std::printf("%d  %s (%s)\n", p.system, s[p.system].SystemName().c_str(), meaning[p.system]);
    }
    const Single out = Evaluate(s[p.system], p.angle, p.distance);
    std::printf("     angle %5s  distance %5s  ->  %s\n", SingleText(p.angle).c_str(), SingleText(p.distance).c_str(),
                FormatFixed(out, 2).c_str());
  }

  std::printf("\nSystem 0, turn away from the obstacle (degrees): distance down, angle across\n\n");
  const Single angles[] = {0, 15, 20, 25, 30, 35, 40, 45, 50, 60, 90};
  std::printf("distance |");
  for (Single a : angles) std::printf("%7s", SingleText(a).c_str());
  std::printf("\n---------+");
  for (std::size_t i = 0; i < std::size(angles); ++i) std::printf("-------");
  std::printf("\n");
  for (Single d = 12; d <= 26; d += 1) {
    std::printf("%8s |", SingleText(d).c_str());
    for (Single a : angles) std::printf("%7s", FormatFixed(Evaluate(s[0], a, d), 2).c_str());
    std::printf("\n");
  }
}

}  // namespace

void RegisterFuzzyCommands(CLI::App& app) {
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
  eval->callback([args] { RunEval(*args); });

  CLI::App* surface =
      app.add_subcommand("surface", "Evaluate one fuzzy system on a grid; prints CSV, angle outer, distance inner");
  surface->add_option("SYSTEM", args->System, systemHelp)->required();
  surface->add_option("--angle", args->AngleRange,
                      "FROM:TO:COUNT angles in degrees, COUNT >= 2 values from FROM to TO (FROM <= TO)")
      ->required();
  surface->add_option("--distance", args->DistanceRange,
                      "FROM:TO:COUNT distances in world units, COUNT >= 2 values from FROM to TO (FROM <= TO)")
      ->required();
  surface->add_option("--famm", args->Famm, fammHelp);
  surface->callback([args] { RunSurface(*args); });

  CLI::App* demo = app.add_subcommand("demo", "Show the four systems on a few inputs and the obstacle system's surface");
  demo->callback([] { RunDemo(); });
}

}  // namespace fnav::cli
