// The fuzzy engine's hot path: one Fuzzy_System evaluation of the navigator's
// obstacle system, 3x3 and 5x5, and the same 3x3 system in fuzzylite for scale.
//
//   bench_core_fuzzy [benchmark flags]    Google Benchmark runs
//   bench_core_fuzzy --evals=3x3:N        N evaluations only, for callgrind (also 5x5:N,
//                                         fuzzylite:N)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "knowledge/navigator_systems.h"

#ifdef FUZZYNAV_HAVE_FUZZYLITE
#include <fl/Headers.h>
#endif

namespace {

using fnav::FuzzyClass;
using fnav::FuzzySystemArray;
using fnav::Single;

// Advancing from the last index gives 4095 + 1 = 4096, and 4096 & 4095 = 0, so the loops start
// over without a division or a branch.
constexpr std::size_t NumInputs = 4096;  // a power of two: the index wraps with a mask
using InputPairs = std::vector<std::array<Single, 2>>;

// The fixed seed yields the same pairs on every run. Each pair is angle first, then distance, the
// input order Evaluate and the rules rely on.
InputPairs MakeInputs(double maxDistance, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> angle(0, 180), distance(0, maxDistance);
  InputPairs pairs(NumInputs);
  for (auto& p : pairs) p = {fnav::ToSingle(angle(random)), fnav::ToSingle(distance(random))};
  return pairs;
}

// Built on the first call and shared afterwards. Callers fetch the reference before their timed
// loop, so generating the pairs is never measured.
const InputPairs& Inputs3x3() {
  static const InputPairs pairs = MakeInputs(40, 1);
  return pairs;
}
// Distances reach 3000 here instead of 40.
const InputPairs& Inputs5x5() {
  static const InputPairs pairs = MakeInputs(3000, 2);
  return pairs;
}

// The 5x5 loader runs over the array the 3x3 loader has already filled. System 0 is returned by
// value because the array is local.
FuzzyClass ObstacleSystem(int famm) {
  FuzzySystemArray systems;
  fnav::LoadFuzzySystems(systems);
  if (famm == 5) fnav::LoadFuzzySystems5X5(systems);
  return systems[0];
}

void BM_FuzzyClass(benchmark::State& state, int famm) {
  FuzzyClass system = ObstacleSystem(famm);
  const InputPairs& inputs = famm == 5 ? Inputs5x5() : Inputs3x3();
  std::size_t i = 0;
  for (auto _ : state) {
    Single out = system.Fuzzy_System(inputs[i]);
    // Without this the compiler could drop an evaluation whose result is unused.
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (NumInputs - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
// RatioReporter splits these names at the slash, so the part after it must match the fuzzylite
// row's. These rows must also run before that one, since its ratio needs their time.
BENCHMARK_CAPTURE(BM_FuzzyClass, Obstacle3x3, 3);
BENCHMARK_CAPTURE(BM_FuzzyClass, Obstacle5x5, 5);

#ifdef FUZZYNAV_HAVE_FUZZYLITE
// The same system in fuzzylite, Takagi-Sugeno style: shoulders as ramps, trapezoids
// as trapezoids, constant singletons, minimum conjunction and a weighted average.
struct FuzzyliteSystem {
  // The engine owns the variables added to it; the three raw pointers below are only shortcuts
  // into it and are valid as long as it lives.
  std::unique_ptr<fl::Engine> Engine = std::make_unique<fl::Engine>();
  fl::InputVariable* Angle = nullptr;
  fl::InputVariable* Distance = nullptr;
  fl::OutputVariable* Output = nullptr;

  explicit FuzzyliteSystem(const FuzzyClass& s) {
    const int n = s.Get_No_Of_Inp_Regions();
    fl::InputVariable* inputs[2];
    for (int v = 0; v < 2; ++v) {
      auto* input = new fl::InputVariable(v == 0 ? "angle" : "distance", -1e9, 1e9);
      // Inputs are not clamped to the nominal range.
      input->setLockValueInRange(false);
      for (int set = 0; set < n; ++set) {
        const fnav::TrapzMemFcn& m = s.InputMemFcn(v, set);
        const std::string name = "s" + std::to_string(set);
        // A Ramp goes from membership 0 at its first point to 1 at its second. Tp 0 therefore
        // passes B before A and falls: with A = 10 and B = 20, an input of 12.5 gives (20 - 12.5)
        // / 10 = 0.75. Tp 2 rises from A to B.
        if (m.Tp == 0)
          input->addTerm(new fl::Ramp(name, m.B, m.A));
        else if (m.Tp == 2)
          input->addTerm(new fl::Ramp(name, m.A, m.B));
        else
          input->addTerm(new fl::Trapezoid(name, m.A, m.B, m.C, m.D));
      }
      Engine->addInputVariable(input);
      inputs[v] = input;
    }
    Angle = inputs[0];
    Distance = inputs[1];
    Output = new fl::OutputVariable("out", -1e9, 1e9);
    Output->setLockValueInRange(false);
    // With no aggregation the fired rules stay separate for the weighted average: strengths 0.25
    // and 0.75 on constants 10 and 20 give (2.5 + 15) / 1 = 17.5.
    Output->setAggregation(fl::null);
    Output->setDefuzzifier(new fl::WeightedAverage("TakagiSugeno"));
    // The output is 0 when no rule fires, in place of fuzzylite's NaN default.
    Output->setDefaultValue(0);
    for (int o = 0; o < fnav::MaxOutputs; ++o) Output->addTerm(new fl::Constant("o" + std::to_string(o), s.OutputValue(o)));
    Engine->addOutputVariable(Output);
    auto* rules = new fl::RuleBlock("famm");
    rules->setConjunction(new fl::Minimum);
    rules->setImplication(fl::null);
    rules->setActivation(new fl::General);
    for (int r = 0; r < s.NumOfRules(); ++r) {
      const fnav::FuzzyRule& rule = s.Rule(r);
      // Parsing looks names up in the engine, so the variables and their terms must already be
      // there. Sets 1 and 2 with output 3 become "if angle is s1 and distance is s2 then out is
      // o3".
      rules->addRule(fl::Rule::parse("if angle is s" + std::to_string(rule.SetIndex[0]) + " and distance is s" +
                                         std::to_string(rule.SetIndex[1]) + " then out is o" +
                                         std::to_string(rule.OutputIndex),
                                     Engine.get()));
    }
    Engine->addRuleBlock(rules);
    std::string status;
    if (!Engine->isReady(&status)) {
      std::fprintf(stderr, "fuzzylite engine not ready: %s\n", status.c_str());
      std::abort();
    }
  }

  double Evaluate(const std::array<Single, 2>& in) {
    Angle->setValue(in[0]);
    Distance->setValue(in[1]);
    Engine->process();
    return Output->getValue();
  }
};

// Uses the same pairs in the same order as BM_FuzzyClass, which makes the two times comparable.
// Building the engine stays outside the loop.
void BM_Fuzzylite(benchmark::State& state, int famm) {
  FuzzyliteSystem system(ObstacleSystem(famm));
  const InputPairs& inputs = famm == 5 ? Inputs5x5() : Inputs3x3();
  std::size_t i = 0;
  for (auto _ : state) {
    double out = system.Evaluate(inputs[i]);
    benchmark::DoNotOptimize(out);
    i = (i + 1) & (NumInputs - 1);
  }
  state.SetItemsProcessed(state.iterations());
}
// Only 3x3 is timed in fuzzylite; the 5x5 system is just checked for agreement.
BENCHMARK_CAPTURE(BM_Fuzzylite, Obstacle3x3, 3);

// Both engines must agree on every input before their times mean anything.
void CheckAgreement(int famm) {
  FuzzyClass ours = ObstacleSystem(famm);
  FuzzyliteSystem theirs(ours);
  const InputPairs& inputs = famm == 5 ? Inputs5x5() : Inputs3x3();
  for (const auto& in : inputs) {
    const double a = ours.Fuzzy_System(in);
    const double b = theirs.Evaluate(in);
    // The tolerance is relative above 1 and absolute below: b = 50 allows 0.005, b = 0.2 allows
    // 0.0001. The negated test also catches NaN, for which every comparison is false.
    if (!(std::fabs(a - b) <= 1e-4 * std::fmax(1.0, std::fabs(b)))) {
      std::fprintf(stderr, "%dx%d engines disagree at angle %.9g, distance %.9g: FuzzyClass %.9g, fuzzylite %.9g\n", famm,
                   famm, static_cast<double>(in[0]), static_cast<double>(in[1]), a, b);
      std::abort();
    }
  }
}
#endif

// Adds to fuzzylite's row how many times slower it is than FuzzyClass on the same system.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // The runs arrive const, so the counter is added to a copy that the base class then prints.
    std::vector<Run> copy = runs;
    for (Run& run : copy) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      // Rows without a measured time are skipped, as are aggregates that are not times, such as a
      // percentage.
      if ((!aggregate && run.iterations == 0) || (aggregate && run.aggregate_unit != benchmark::kTime)) continue;
      if (aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median") continue;
      // "BM_FuzzyClass/Obstacle3x3", with "/repeats:5" and "_median" where they apply
      const std::string& full = run.run_name.function_name;
      const std::string name = full.substr(0, full.find('/'));
      // The parts are joined without separators; it only matters that both engines' rows build the
      // same key.
      const std::string system = full.substr(full.find('/') + 1) + run.run_name.repetitions + run.aggregate_name;
      const double time = run.GetAdjustedCPUTime();
      if (name == "BM_FuzzyClass") ours_[system] = time;
      // If a filter left out the FuzzyClass row, no ratio is added. Times of 600 and 200 show as
      // 3.
      if (name == "BM_Fuzzylite" && ours_.count(system) != 0)
        run.counters["x_FuzzyClass"] = benchmark::Counter(time / ours_[system]);
    }
    ConsoleReporter::ReportRuns(copy);
  }

 private:
  std::map<std::string, double> ours_;
};

// --evals=3x3:N, 5x5:N or fuzzylite:N (the 3x3 system in fuzzylite): N evaluations
// and nothing else, so that an instruction count divided by N is the cost of one.
int CountEvaluations(const std::string& spec) {
  // "5x5:1000" splits into engine "5x5" and n = 1000. Without a colon the whole text is the engine
  // and n is 0.
  const auto colon = spec.find(':');
  const std::string engine = spec.substr(0, colon);
  const long n = colon == std::string::npos ? 0 : std::atol(spec.c_str() + colon + 1);
  const int famm = engine == "5x5" ? 5 : 3;
  const InputPairs& inputs = famm == 5 ? Inputs5x5() : Inputs3x3();
  // Printing the sum at the end keeps the evaluations from being optimised away.
  double sum = 0;
  if (engine == "3x3" || engine == "5x5") {
    FuzzyClass system = ObstacleSystem(famm);
    for (long k = 0; k < n; ++k) sum += system.Fuzzy_System(inputs[static_cast<std::size_t>(k) & (NumInputs - 1)]);
#ifdef FUZZYNAV_HAVE_FUZZYLITE
  } else if (engine == "fuzzylite") {
    FuzzyliteSystem system(ObstacleSystem(3));
    for (long k = 0; k < n; ++k) sum += system.Evaluate(inputs[static_cast<std::size_t>(k) & (NumInputs - 1)]);
#endif
  } else {
    std::fprintf(stderr, "--evals expects 3x3:N, 5x5:N or fuzzylite:N\n");
    return 2;
  }
  std::printf("%ld evaluations (%s), sum of outputs %.9g\n", n, engine.c_str(), sum);
  return 0;
}

}  // namespace

// --evals is handled first and returns at once, so neither the agreement check nor the benchmark
// library's set-up adds to the instruction count.
int main(int argc, char** argv) {
  for (int a = 1; a < argc; ++a)
    if (std::strncmp(argv[a], "--evals=", 8) == 0) return CountEvaluations(argv[a] + 8);
#ifdef FUZZYNAV_HAVE_FUZZYLITE
  CheckAgreement(3);
  CheckAgreement(5);
#endif
  // Initialize removes the flags it knows from argv; whatever remains is reported as unrecognized
  // and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Colour is used only on a terminal; redirected output stays plain but keeps the tabular
  // counters.
  RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                               : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
