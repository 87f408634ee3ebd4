// fuzzynav-cli batch, merge and compare: seeded episodes as CSV rows, a summary with its
// uncertainty, shards that merge back into the unsharded rows, and paired comparison.

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/cli_evaluation_text.h"
#include "cli/cli_files.h"
#include "cli/cli_design_options.h"
#include "evaluation/batch.h"
#include "evaluation/batch_plot.h"
#include "evaluation/shards.h"

namespace fnav::cli {

namespace {

// Option values as the command line leaves them, shared by batch and compare. The -1 for Obstacles
// is a placeholder: World copies the field when the option was given and otherwise leaves the
// default of WorldOptions.
struct WorldArgs {
  long Episodes = 0;
  double Seed = 1;
  int Threads = 0;
  long MaxTicks = 2000;
  int Obstacles = -1;
  Point Target;
  bool RandomTarget = false;
  bool StopWhenHit = false;
  bool Still = false;
};

// Binds the options to the fields of `a` by reference, so `a` must live until the command line has
// been parsed. The ranges are enforced there, and a fixed target together with a random one is
// refused.
void AddWorldOptions(CLI::App* c, WorldArgs& a) {
  AddIntegerOption(*c, "--episodes", a.Episodes, 0, 1000000000000L, "Episodes in the batch")->required();
  AddNumberOption(*c, "--seed", a.Seed, "Seed of episode 0; episode i runs with seed S+i (default 1)");
  AddIntegerOption(*c, "--threads", a.Threads, 0, 4096, "Worker threads (default 0: the machine's cores)");
  AddIntegerOption(*c, "--max-ticks", a.MaxTicks, 0, 1000000000, "Timer ticks per episode at most (default 2000)");
  AddIntegerOption(*c, "--obstacles", a.Obstacles, 0, 78, "Obstacles in use, 0..78");
  auto* target = AddPointOption(*c, "--target", a.Target, "Target centre X,Y");
  c->add_flag("--random-target", a.RandomTarget, "A target drawn from each episode's seed")->excludes(target);
  c->add_flag("--stop-when-hit", a.StopWhenHit, "End an episode when the robot hits an obstacle");
  c->add_flag("--still", a.Still, "Keep the obstacles still");
}

// Needs the parsed subcommand as well as the values, because count() tells an option that was
// given from one left at its default. RecordPath is not set here; Batch decides it.
WorldOptions World(const WorldArgs& a, const CLI::App& c) {
  // Seeds grow by one per episode, so the sum is tested before any episode runs. An infinite or
  // NaN seed fails here too.
  if (!std::isfinite(a.Seed + static_cast<double>(a.Episodes)))
    throw CLI::ValidationError("--seed", "the last episode's seed is not finite");
  WorldOptions w;
  w.MaxTicks = a.MaxTicks;
  if (c.count("--obstacles")) w.Obstacles = static_cast<Integer>(a.Obstacles);
  if (c.count("--target")) w.Target = std::pair<Single, Single>{a.Target.X, a.Target.Y};
  w.RandomTarget = a.RandomTarget;
  w.StopWhenHit = a.StopWhenHit;
  w.Still = a.Still;
  return w;
}

// default3, default5 or a design file.
Design NamedDesign(const std::string& name) {
  // Any other name is taken as a path, so a file that is itself called default3 has to be given as
  // ./default3.
  if (name == "default3" || name == "default5") return StartupDesign(name == "default5" ? 5 : 3);
  DesignOptions options;
  options.DesignFile = name;
  return LoadDesign(options);
}

// The design as the shard line names it: the FAMM, and a digest of the files' bytes.
std::string DesignText(const DesignOptions& d) {
  // Without design files the text is just "famm3" or "famm5". With them a plus sign and 16 hex
  // digits follow. A file's path is not part of the digest, so the same design file at another
  // place gives the same text.
  std::string text = "famm" + std::to_string(d.Famm);
  if (!HasDesignFiles(d)) return text;
  std::uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a
  const auto mix = [&h](const std::string& bytes) {
    // The unsigned char matters: a signed byte above 127 would be sign-extended and change the
    // upper bits of the digest.
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
    h = (h ^ 0xFF) * 0x100000001B3ull;  // a separator, so that files cannot trade bytes
  };
  std::vector<std::string> parts;
  if (!d.DesignFile.empty()) parts.push_back(d.DesignFile);
  for (const std::string& import : d.Imports) {
    // For "name=file" the part before the sign is mixed in and the part after it is opened below.
    // Without a sign, find returns npos, npos + 1 wraps to 0, and both parts are the whole text.
    // Names are mixed in the order given, so reordering imports changes the digest.
    mix(import.substr(0, import.find('=')));
    parts.push_back(import.substr(import.find('=') + 1));
  }
  for (const std::string& file : parts) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    mix(bytes.str());
  }
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return text + "+" + hex;
}

std::string Optional(const std::optional<double>& v, const char* format = "%.6g") {
  if (!v) return "none";
  char t[64];
  std::snprintf(t, sizeof t, format, *v);
  return t;
}

// JSON has no way to write infinity or NaN, so these become null just like a missing value.
std::string JsonNumber(const std::optional<double>& v) {
  if (!v || !std::isfinite(*v)) return "null";
  return ShortestText(*v);
}

// Goes to standard error, so that standard output holds nothing but the rows. Rates are fractions
// inside the summary and are multiplied by 100 here: 0.25 prints as 25.0%.
void PrintSummary(const BatchSummary& s, std::optional<double> ticksPerSecond) {
  char line[512];
  std::snprintf(line, sizeof line,
                "%ld episodes: arrived %ld (%.1f%%, 95%% CI %.1f%% to %.1f%%), hit %ld, timeout %ld\n", s.Episodes,
                s.Arrived, 100 * s.ArrivalRate, 100 * s.ArrivalInterval.Low, 100 * s.ArrivalInterval.High, s.Hits,
                s.Timeouts);
  std::cerr << line;
  std::cerr << "ticks to arrival: median " << Optional(s.MedianTicksToArrival) << ", mean "
            << Optional(s.MeanTicksToArrival) << "; mean path length " << Optional(s.MeanPathLength)
            << "; clearance mean " << Optional(s.MeanClearance) << ", min " << Optional(s.MinClearance);
  if (ticksPerSecond) std::cerr << "; " << Optional(ticksPerSecond, "%.0f") << " ticks/s";
  std::cerr << "\n";
}

// Rates stay fractions here, unlike in PrintSummary. The optional values pass through JsonNumber,
// so a batch without arrivals can still give valid JSON, and each key is present whether or not it
// has a value.
std::string SummaryJson(const BatchSummary& s, std::optional<double> ticksPerSecond) {
  std::ostringstream j;
  j << "{\n  \"episodes\": " << s.Episodes << ",\n  \"arrived\": " << s.Arrived << ",\n  \"hits\": " << s.Hits
    << ",\n  \"timeouts\": " << s.Timeouts << ",\n  \"arrival_rate\": " << ShortestText(s.ArrivalRate)
    << ",\n  \"arrival_rate_ci95\": [" << ShortestText(s.ArrivalInterval.Low) << ", "
    << ShortestText(s.ArrivalInterval.High) << "],\n  \"median_ticks_to_arrival\": " << JsonNumber(s.MedianTicksToArrival)
    << ",\n  \"mean_ticks_to_arrival\": " << JsonNumber(s.MeanTicksToArrival)
    << ",\n  \"mean_path_length\": " << JsonNumber(s.MeanPathLength)
    << ",\n  \"mean_clearance\": " << JsonNumber(s.MeanClearance) << ",\n  \"min_clearance\": " << JsonNumber(s.MinClearance)
    << ",\n  \"total_ticks\": " << s.TotalTicks << ",\n  \"ticks_per_second\": " << JsonNumber(ticksPerSecond) << "\n}\n";
  return j.str();
}

// After the episodes a file that cannot be written is still refused like a bad option.
void WriteWhole(const std::string& option, const std::string& path, const std::string& text) {
  std::string error;
  if (!WriteWholeFile(path, text, error)) throw CLI::ValidationError(option, "cannot write " + error);
}

// Famm is bound to its own field, apart from Design; Batch copies it into the design options
// before loading, and its value replaces the one there.
struct BatchArgs {
  WorldArgs World;
  int Famm = 3;
  DesignOptions Design;
  std::string Shard, Summary, Plot;
};

// Reads "2/4" as index 2 of count 4. stol stops at the first character it cannot use, so the
// number of characters used is compared with the length of each part: "2x/4" uses 1 of 2 and is
// refused.
Shard ParseShard(const std::string& text) {
  Shard s;
  const auto slash = text.find('/');
  try {
    std::size_t used = 0;
    if (slash == std::string::npos) throw std::invalid_argument(text);
    s.Index = std::stol(text.substr(0, slash), &used);
    if (used != slash) throw std::invalid_argument(text);
    s.Count = std::stol(text.substr(slash + 1), &used);
    if (used != text.size() - slash - 1) throw std::invalid_argument(text);
  } catch (const std::logic_error&) {
    throw CLI::ValidationError("--shard", "expected I/N but got '" + text + "'");
  }
  if (s.Count < 1 || s.Index < 1 || s.Index > s.Count)
    throw CLI::ValidationError("--shard", "expected 1 <= I <= N but got '" + text + "'");
  return s;
}

// Options, output paths and the design are all checked before the first line is printed, so a
// refusal at that stage leaves standard output empty. Then come the rows, the summary, and last
// the optional files.
void Batch(const BatchArgs& args, const CLI::App& command) {
  WorldOptions world = World(args.World, command);
  std::optional<Shard> shard;
  if (command.count("--shard")) shard = ParseShard(args.Shard);
  // Given but empty is refused by the check, not taken for "not given".
  if (command.count("--summary")) CheckWritable("--summary", args.Summary);
  if (command.count("--plot")) CheckWritable("--plot", args.Plot);
  DesignOptions designOptions = args.Design;
  designOptions.Famm = args.Famm;
  const Design design = LoadDesign(designOptions);
  world.RecordPath = !args.Plot.empty();

  // The range is half open: `last` is one past the final episode, and last - first is the number
  // to run. Without a shard it covers 0 up to Episodes.
  long first = 0, last = args.World.Episodes;
  if (shard) {
    std::tie(first, last) = ShardEpisodes(args.World.Episodes, *shard);
    // Describes the whole batch, with its full episode count and first seed, not this shard's
    // range. Shards of one batch therefore carry the same identity and differ in the shard itself.
    const BatchIdentity id{args.World.Episodes, args.World.Seed, WorldText(world), DesignText(designOptions)};
    std::cout << ShardLine(id, *shard);
  }
  std::cout << BatchHeader << '\n';

  SummaryBuilder summary;
  BatchPlot plot;
  TerminalProgress progress(last - first, "episodes");
  const auto start = std::chrono::steady_clock::now();
  long done = 0;
  // The seed passed is that of episode 0 even for a shard, since `first` already carries the
  // offset. The callback changes the summary, the plot and the counter without a lock, so it
  // depends on being called for one episode at a time.
  RunBatch(design, world, args.World.Seed, first, last, args.World.Threads, [&](const EpisodeResult& r) {
    std::cout << FormatBatchRow(r);  // a failed write throws and stops the workers
    summary.Add(r);
    if (world.RecordPath) plot.Add(r);
    progress.Done(++done);
  });
  // Rows still in the buffer go out before the clock is read and before the summary appears.
  std::cout.flush();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const BatchSummary s = summary.Summary();
  // No rate is given when no time or no ticks were counted, which also avoids a division by zero.
  // For example, 50000 ticks in 2 seconds give 25000.
  const std::optional<double> tps =
      seconds > 0 && s.TotalTicks > 0 ? std::optional<double>(static_cast<double>(s.TotalTicks) / seconds) : std::nullopt;
  PrintSummary(s, tps);
  if (!args.Summary.empty()) WriteWhole("--summary", args.Summary, SummaryJson(s, tps));
  if (!args.Plot.empty()) WriteWhole("--plot", args.Plot, plot.Svg(s));
}

struct MergeArgs {
  std::vector<std::string> Files;
  std::string Summary;
};

// Reads the shards whole and collects the merged rows in memory before printing. If a file cannot
// be opened or MergeShards throws, standard output has received nothing.
void Merge(const MergeArgs& args, const CLI::App& command) {
  if (command.count("--summary")) CheckWritable("--summary", args.Summary);
  std::vector<ShardText> shards;
  for (const std::string& name : args.Files) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw MergeError(name + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    shards.push_back({name, text.str()});
  }
  std::string rows;
  SummaryBuilder summary;
  MergeShards(shards, [&](std::string_view row, const EpisodeResult& r) {
    // The view is copied into `rows`, and no line break is added, so a row has to bring its own.
    rows += row;
    summary.Add(r);
  });
  std::cout << BatchHeader << '\n' << rows;
  std::cout.flush();
  const BatchSummary s = summary.Summary();
  // No episodes run here, so there is no speed to report: the text leaves it out and the JSON
  // holds null.
  PrintSummary(s, std::nullopt);
  if (!args.Summary.empty()) WriteWhole("--summary", args.Summary, SummaryJson(s, std::nullopt));
}

struct CompareArgs {
  WorldArgs World;
  std::string A, B;
};

// Both designs meet the same world and seeds, which makes the results comparable episode by
// episode. Standard output gets the comparison first, then a CSV list of the entries in Changed;
// its header is printed even when that list is empty.
void Compare(const CompareArgs& args, const CLI::App& command) {
  const WorldOptions world = World(args.World, command);
  const Design a = NamedDesign(args.A), b = NamedDesign(args.B);

  ComparisonBuilder comparison;
  TerminalProgress progress(args.World.Episodes, "episodes");
  long done = 0;
  RunPairedBatch(a, b, world, args.World.Seed, 0, args.World.Episodes, args.World.Threads,
                 [&](const EpisodeResult& ra, const EpisodeResult& rb) {
                   comparison.Add(ra, rb);
                   progress.Done(++done);
                 });
  const PairedComparison c = comparison.Comparison();
  PrintComparison(std::cout, c);
  std::cout << "episode,seed,outcome_a,outcome_b\n";
  for (const OutcomeChange& ch : c.Changed)
    std::cout << ch.Episode << ',' << ShortestText(ch.Seed) << ',' << OutcomeName(ch.A) << ',' << OutcomeName(ch.B)
              << '\n';
  std::cout.flush();
}

}  // namespace

// Each subcommand keeps its values in a shared_ptr that its callback captures by copy. The options
// hold plain references into those values, and parsing happens after this function has returned,
// so the captured pointer is what keeps them alive. The callbacks also take the subcommand
// pointer, needed for count().
void RegisterBatchCommands(CLI::App& app) {
  auto batchArgs = std::make_shared<BatchArgs>();
  CLI::App* batch = app.add_subcommand("batch", "Seeded episodes of the run, one CSV row each, and their summary");
  AddWorldOptions(batch, batchArgs->World);
  AddFammOption(*batch, batchArgs->Famm, "Rule matrix size, 3 or 5");
  AddDesignOptions(batch, batchArgs->Design, false);
  batch->add_option("--shard", batchArgs->Shard, "Run only shard I of N (1-based), for merge");
  batch->add_option("--summary", batchArgs->Summary, "Write the summary as JSON to FILE");
  batch->add_option("--plot", batchArgs->Plot, "Write a picture of the paths and ticks to arrival as SVG to FILE");
  batch->callback([batchArgs, batch] { Batch(*batchArgs, *batch); });

  auto mergeArgs = std::make_shared<MergeArgs>();
  CLI::App* merge = app.add_subcommand("merge", "Combine the shard outputs of one batch into its rows and summary");
  merge->add_option("files", mergeArgs->Files, "Shard outputs (batch --shard I/N)")->required();
  merge->add_option("--summary", mergeArgs->Summary, "Write the summary as JSON to FILE");
  merge->callback([mergeArgs, merge] { Merge(*mergeArgs, *merge); });

  auto compareArgs = std::make_shared<CompareArgs>();
  CLI::App* compare = app.add_subcommand("compare", "Run the same seeds with designs A and B; paired differences");
  AddWorldOptions(compare, compareArgs->World);
  compare->add_option("A", compareArgs->A, "Design A: a design file, default3 or default5")->required();
  compare->add_option("B", compareArgs->B, "Design B: a design file, default3 or default5")->required();
  compare->callback([compareArgs, compare] { Compare(*compareArgs, *compare); });
}

}  // namespace fnav::cli
