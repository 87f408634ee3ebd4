// fuzzynav-cli tune: searches the sets and singletons of chosen systems for the design
// that arrives most often and soonest on a seeded batch, writes it as a design file,
// and checks the gain on held-out seeds.
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_design_options.h"
#include "cli/cli_evaluation_text.h"
#include "cli/cli_files.h"
#include "design/design_file.h"
#include "evaluation/tune_batch.h"

namespace fnav::cli {

namespace {

struct TuneArguments {
  std::string Output, Report;
  std::string Systems = "0,1,2,3";
  std::string Target = "both";
  long Budget = TuneSettings{}.Budget;
  std::string Algorithm = TuneSettings{}.Algorithm;
  long Episodes = 64;
  double Seed = 1;
  // These two zeros are not the defaults a user gets: when the options are not typed, Tune derives
  // the values from --seed and --episodes.
  double ValidationSeed = 0;
  long ValidationEpisodes = 0;
  long MaxTicks = 2000;
  int Obstacles = 0;
  Point TargetPoint;
  bool RandomTarget = false;
  bool StopWhenHit = false;
  bool Still = false;
  int Threads = 0;
  DesignOptions Design;
};

// The one flag a SIGINT raises; the search polls it between episodes.
std::atomic<bool> Interrupted{false};
// A signal handler may only touch an atomic that takes no lock; with a lock, a signal arriving
// while the lock is held could hang the program.
static_assert(std::atomic<bool>::is_always_lock_free);

// Only raises the flag and leaves the stopping to the search, because printing, allocating or
// throwing is not allowed inside a signal handler.
extern "C" void OnInterrupt(int) {
  Interrupted.store(true);
  std::signal(SIGINT, SIG_DFL);  // a second Ctrl+C ends the program at once
}

// Catches Ctrl+C while it lives.
class InterruptGuard {
 public:
  // The flag is cleared before the handler goes in. The other way round, a Ctrl+C arriving between
  // the two steps would be wiped out and the search would run on.
  InterruptGuard() {
    Interrupted.store(false);
    previous_ = std::signal(SIGINT, OnInterrupt);
  }
  // Puts the former handler back on every way out of the scope, including an exception from the
  // search. Copying is deleted below because a second guard would restore it twice.
  ~InterruptGuard() { std::signal(SIGINT, previous_); }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  void (*previous_)(int) = SIG_DFL;
};

// Splits the list at its commas and keeps the order typed. For "0,2" the pieces are at 0 and 2,
// then at becomes 4, past the size of 3, and the loop ends.
std::vector<int> ParseSystems(const std::string& text) {
  std::vector<int> systems;
  std::size_t at = 0;
  if (text.empty()) throw CLI::ValidationError("--systems", "no system to tune (expected a list such as 0,1)");
  // The test is <= and not <, so that a trailing comma is noticed: in "0," the second round starts
  // at 2, the size, and hands ParseInteger an empty text, which it refuses.
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    const int k = static_cast<int>(ParseInteger("--systems", text.substr(at, comma - at), 0, 3));
    for (int seen : systems)
      if (seen == k) throw CLI::ValidationError("--systems", "system " + std::to_string(k) + " is listed twice");
    systems.push_back(k);
    at = comma + 1;
  }
  return systems;
}

// Episode i runs on seed S + i; beyond 2^53 consecutive seeds would round together and
// episodes that should differ would repeat one another.
void CheckSeeds(const char* option, const TuneWorkload& w) {
  // The absolute value makes the bound hold for large negative seeds too. The sum is compared as a
  // double, since seeds are doubles throughout.
  if (std::fabs(w.FirstSeed) + static_cast<double>(w.Episodes) >= 9007199254740992.0)
    throw CLI::ValidationError(option, "seeds this large cannot be told apart (keep |S| + N below 2^53)");
}

// The match is exact and case-sensitive: "Sets" or an empty text is refused.
TuneTarget ParseTarget(const std::string& text) {
  if (text == "sets") return TuneTarget::Sets;
  if (text == "singletons") return TuneTarget::Singletons;
  if (text == "both") return TuneTarget::Both;
  throw CLI::ValidationError("--tune", "expected sets, singletons or both but got '" + text + "'");
}

// The mean covers arrivals only, so with none there is nothing to divide by and the field is null.
std::string MetricsJson(const CandidateMetrics& m) {
  std::ostringstream j;
  j << "{\"cost\": " << ShortestText(m.Cost) << ", \"episodes\": " << m.Episodes << ", \"arrived\": " << m.Arrivals
    << ", \"arrival_rate\": " << ShortestText(m.ArrivalRate()) << ", \"mean_ticks\": "
    << (m.Arrivals > 0 ? ShortestText(m.MeanTicks()) : "null") << ", \"hits\": " << m.Hits << "}";
  return j.str();
}

// With no episodes to compare there is neither a mean nor an interval, so the whole object becomes
// null.
std::string DifferenceJson(const MeanDifference& d) {
  if (d.N == 0) return "null";
  std::ostringstream j;
  j << "{\"mean\": " << ShortestText(d.Mean) << ", \"ci95\": [" << ShortestText(d.Ci.Low) << ", "
    << ShortestText(d.Ci.High) << "], \"episodes\": " << d.N << "}";
  return j.str();
}

// After the search a file that cannot be written is a failure of the command (1), not
// of its options.
void WriteWhole(const std::string& path, const std::string& text) {
  std::string error;
  if (WriteWholeFile(path, text, error)) return;
  std::cerr << "fuzzynav-cli tune: cannot write " << error << "\n";
  // The reason has just been printed; main() adds nothing to a RuntimeError and only returns its
  // status.
  throw CLI::RuntimeError(1);
}

// Indexed by the Vertex of a change, so the order has to stay A, B, C, D.
const char* const VertexNames[] = {"A", "B", "C", "D"};

struct Validation {
  double FirstSeed = 0;
  long Episodes = 0;
  PairedComparison Comparison;
};

// Builds the JSON text by hand, so the fields keep this order. The algorithm name can go in
// unescaped because Tune has already matched it against the known algorithms. Without a
// validation, the object closes early with a null.
std::string ReportJson(const TuneArguments& args, const TuneSpace& space, const Design& start, const TuneResult& r,
                       const std::optional<Validation>& validation) {
  std::ostringstream j;
  j << "{\n  \"algorithm\": \"" << args.Algorithm << "\",\n  \"budget\": " << args.Budget
    << ",\n  \"evaluations\": " << r.Evaluations << ",\n  \"interrupted\": " << (r.Cancelled ? "true" : "false")
    << ",\n  \"ending\": \"" << r.Ending << "\",\n  \"parameters\": " << space.Size()
    << ",\n  \"training\": {\"first_seed\": " << ShortestText(args.Seed) << ", \"episodes\": " << args.Episodes
    << "},\n  \"start\": " << MetricsJson(r.Start) << ",\n  \"best\": " << MetricsJson(r.BestMetrics)
    << ",\n  \"best_evaluation\": " << r.BestEvaluation << ",\n  \"changed\": [";
  // Lists only what differs between the start and the best design; with no difference the array is
  // closed at once as [].
  const std::vector<TuneSpace::Change> changes = space.Changes(start, r.Best);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const TuneSpace::Change& c = changes[i];
    j << (i ? ",\n    " : "\n    ") << "{\"system\": " << c.System;
    // A singleton is placed by its output number alone, a vertex by input, set and letter, so a
    // reader of the report tells the two kinds of entry apart by their keys.
    if (c.Singleton) j << ", \"singleton\": " << c.Output;
    else j << ", \"input\": " << c.Input << ", \"set\": " << c.Set << ", \"vertex\": \"" << VertexNames[c.Vertex] << "\"";
    j << ", \"from\": " << SingleToText(c.From) << ", \"to\": " << SingleToText(c.To) << "}";
  }
  j << (changes.empty() ? "]" : "\n  ]") << ",\n  \"validation\": ";
  if (!validation) {
    j << "null\n}\n";
    return j.str();
  }
  // In the comparison A is the start design and B the best one, the order in which Tune hands them
  // to RunPairedBatch.
  const PairedComparison& c = validation->Comparison;
  j << "{\n    \"first_seed\": " << ShortestText(validation->FirstSeed) << ",\n    \"episodes\": " << c.Episodes
    << ",\n    \"start_arrived\": " << c.ArrivedA << ",\n    \"best_arrived\": " << c.ArrivedB
    << ",\n    \"arrival_difference\": " << DifferenceJson(c.Arrival)
    << ",\n    \"ticks_to_arrival_difference\": " << DifferenceJson(c.TicksToArrival)
    << ",\n    \"changed_outcomes\": " << c.Changed.size() << "\n  }\n}\n";
  return j.str();
}

// Runs the command in a fixed order: arguments, output paths and the start design are checked
// first, then the search prints its rows, then the design is written, and the validation and the
// report come last. A mistake in the options therefore shows before the long search and before the
// CSV header.
void Tune(const TuneArguments& args, const CLI::App& command) {
  const std::vector<int> systems = ParseSystems(args.Systems);
  const TuneTarget target = ParseTarget(args.Target);
  if (!FindTuneAlgorithm(args.Algorithm)) {
    std::string names;
    for (const TuneAlgorithm& a : TuneAlgorithms()) names += (names.empty() ? "" : ", ") + std::string(a.Name);
    throw CLI::ValidationError("--algorithm", "expected one of " + names + " but got '" + args.Algorithm + "'");
  }
  TuneWorkload training;
  training.Episodes = args.Episodes;
  training.FirstSeed = args.Seed;
  training.Threads = args.Threads;
  training.World.MaxTicks = args.MaxTicks;
  // Obstacles and target are set only when typed; otherwise the world keeps its own defaults,
  // which the zeros in args would overwrite.
  if (command.count("--obstacles")) training.World.Obstacles = static_cast<Integer>(args.Obstacles);
  if (command.count("--target")) training.World.Target = std::pair{args.TargetPoint.X, args.TargetPoint.Y};
  training.World.RandomTarget = args.RandomTarget;
  training.World.StopWhenHit = args.StopWhenHit;
  training.World.Still = args.Still;
  CheckSeeds("--seed", training);

  // Starts as a copy so that the validation runs in the same world with the same thread setting;
  // only the seeds and the number of episodes may differ.
  TuneWorkload held = training;
  // By default the held-out seeds follow the training seeds directly: with --seed 1 and 64
  // episodes, training uses 1 to 64 and validation starts at 65.
  held.FirstSeed = command.count("--validation-seed") ? args.ValidationSeed : args.Seed + static_cast<double>(args.Episodes);
  // count() is needed here because a typed 0 means no validation, while leaving the option out
  // means as many episodes as in training.
  held.Episodes = command.count("--validation-episodes") ? args.ValidationEpisodes : args.Episodes;
  CheckSeeds("--validation-seed", held);

  // Checked before the search, which may run for a long time and would otherwise end with a result
  // that has nowhere to go.
  CheckWritable("--output", args.Output);
  if (command.count("--report")) CheckWritable("--report", args.Report);  // '' is refused there
  const Design start = LoadDesign(args.Design);
  const TuneSpace space(start, systems, target);

  // Two half-open ranges overlap when each starts before the other ends. With training on 1 to 64,
  // a held-out start of 64 gives 64 < 65 and is reported, while 65 is not. This is a warning only;
  // the run goes on.
  if (held.Episodes > 0 && held.FirstSeed < training.FirstSeed + static_cast<double>(training.Episodes) &&
      training.FirstSeed < held.FirstSeed + static_cast<double>(held.Episodes))
    std::cerr << "fuzzynav-cli tune: the validation seeds overlap the training seeds; the check is not independent\n";
  if (args.Budget == 0)
    std::cerr << "fuzzynav-cli tune: a budget of 0 scores only the start design, which is written unchanged\n";

  TuneSettings settings;
  settings.Budget = args.Budget;
  settings.Algorithm = args.Algorithm;
  // The first training seed also seeds the optimiser, so changing --seed changes both the episodes
  // and the search.
  settings.Seed = args.Seed;

  std::cout << "evaluation,cost,arrival_rate,mean_ticks,hits,best_cost\n";
  TerminalProgress progress(args.Budget, "candidates");
  TuneResult result;
  {
    // The guard covers the search alone. After this block Ctrl+C acts as it did before, so it is
    // not caught while the files are written or the validation runs.
    InterruptGuard guard;
    // The same flag goes to the batch evaluator and to the search itself, so that an interrupt can
    // stop a batch under way as well as the loop over candidates.
    result = RunTune(
        start, space, settings, BatchEvaluator(training, &Interrupted),
        [&](const TuneCandidate& c) {
          // When no episode arrived, mean_ticks is left empty in the CSV, where the JSON report
          // has null; the number of columns stays the same.
          const CandidateMetrics& m = c.Metrics;
          std::cout << c.Evaluation << ',' << ShortestText(m.Cost) << ',' << ShortestText(m.ArrivalRate()) << ','
                    << (m.Arrivals > 0 ? ShortestText(m.MeanTicks()) : "") << ',' << m.Hits << ','
                    << ShortestText(c.BestCost) << '\n' << std::flush;  // a row per candidate as it comes
          char best[64];
          std::snprintf(best, sizeof best, "best cost %.6g", c.BestCost);
          progress.Done(c.Evaluation, best);
        },
        &Interrupted);
  }
  progress.Clear();
  std::cout.flush();
  // Without a scored start design there is no best design to save, so the command ends before the
  // output file is written. Status 130 is the shell's convention for a program ended by SIGINT,
  // 128 + 2.
  if (result.Evaluations == 0 && result.Cancelled && result.Start.Episodes == 0) {
    std::cerr << "fuzzynav-cli tune: interrupted before the start design was scored; nothing written\n";
    throw CLI::RuntimeError(130);
  }
  // Written before the validation, so that a failure or a Ctrl+C during the validation no longer
  // costs the result of the search. An interrupted search gets here too, with the best design
  // found so far.
  WriteWhole(args.Output, WriteDesign(result.Best));

  char line[256];
  std::snprintf(line, sizeof line, "tuned %zu parameters over %ld candidates (%s): cost %.6g -> %.6g\n",
                space.Size(), result.Evaluations, result.Ending.c_str(), result.Start.Cost, result.BestMetrics.Cost);
  std::cerr << line;

  std::optional<Validation> validation;
  if (result.Cancelled) {
    std::cerr << "fuzzynav-cli tune: interrupted; the best design so far is written, the validation is skipped\n";
  } else if (held.Episodes > 0) {
    // Collects the episodes pair by pair: each held-out seed is run with both designs, so the
    // differences come from the design and not from the luck of the seeds.
    ComparisonBuilder comparison;
    RunPairedBatch(start, result.Best, held.World, held.FirstSeed, 0, held.Episodes, held.Threads,
                   [&](const EpisodeResult& a, const EpisodeResult& b) { comparison.Add(a, b); });
    validation = Validation{held.FirstSeed, held.Episodes, comparison.Comparison()};
    std::cerr << "validation on " << held.Episodes << " held-out seeds from " << ShortestText(held.FirstSeed)
              << " (A the start design, B the best):\n";
    PrintComparison(std::cerr, validation->Comparison);
  }
  // An empty path can only mean that --report was not given. After an interrupt the report is
  // still written, with "interrupted" true and "validation" null.
  if (!args.Report.empty()) WriteWhole(args.Report, ReportJson(args, space, start, result, validation));
  // Thrown last, so that the design and the report are on disk before the command ends with the
  // interrupt status.
  if (result.Cancelled) throw CLI::RuntimeError(130);
}

}  // namespace

void RegisterTuneCommand(CLI::App& app) {
  // Shared with the callback, because the options registered below keep references to these fields
  // and fill them after this function has returned.
  auto args = std::make_shared<TuneArguments>();
  CLI::App* tune = app.add_subcommand(
      "tune", "Tune the sets and singletons of chosen systems against a seeded batch; write the best design");
  tune->add_option("--output", args->Output, "Write the best design to FILE (native format)")->required();
  tune->add_option("--systems", args->Systems, "Systems to tune, e.g. 0,1 (default 0,1,2,3)");
  tune->add_option("--tune", args->Target, "What to tune: sets, singletons or both (default both)");
  AddIntegerOption(*tune, "--budget", args->Budget, 0, 1000000000, "Candidates to evaluate after the start (default 200)");
  std::string algorithms;
  // The help text comes from the same table that Tune lists in its error message, so a new
  // algorithm shows up in both.
  for (const TuneAlgorithm& a : TuneAlgorithms()) algorithms += std::string("\n  ") + a.Name + ": " + a.Description;
  tune->add_option("--algorithm", args->Algorithm, "The optimiser:" + algorithms);
  AddIntegerOption(*tune, "--episodes", args->Episodes, 1, 1000000000, "Training episodes per candidate (default 64)");
  AddNumberOption(*tune, "--seed", args->Seed, "First training seed, and the optimiser's seed (default 1)");
  AddNumberOption(*tune, "--validation-seed", args->ValidationSeed,
                  "First held-out seed (default: just after the training seeds)");
  AddIntegerOption(*tune, "--validation-episodes", args->ValidationEpisodes, 0, 1000000000,
                   "Held-out episodes; 0 skips the check (default: as many as --episodes)");
  AddIntegerOption(*tune, "--max-ticks", args->MaxTicks, 1, 1000000000, "Timer ticks per episode at most (default 2000)");
  AddIntegerOption(*tune, "--obstacles", args->Obstacles, 0, 78, "Obstacles in use, 0..78");
  CLI::Option* point = AddPointOption(*tune, "--target", args->TargetPoint, "Target centre X,Y");
  tune->add_flag("--random-target", args->RandomTarget, "A target drawn from each episode's seed")->excludes(point);
  tune->add_flag("--stop-when-hit", args->StopWhenHit, "End an episode when the robot hits an obstacle");
  tune->add_flag("--still", args->Still, "Keep the obstacles still");
  AddIntegerOption(*tune, "--threads", args->Threads, 0, 4096, "Worker threads (default 0: the machine's cores)");
  tune->add_option("--report", args->Report, "Write a JSON report of the tuning and its validation to FILE");
  AddDesignOptions(tune, args->Design);
  tune->callback([args, tune] { Tune(*args, *tune); });
}

}  // namespace fnav::cli
