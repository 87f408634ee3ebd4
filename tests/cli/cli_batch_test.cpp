/*
 * Runs the batch, merge and compare commands of the command-line program and checks their output
 * mostly against other output of the same program. Batch rows are held against single runs, merged
 * shards against the unsharded batch, and a comparison against two batches. RunCli serves for
 * single commands, while Output and std::system run shell pipelines and scripts. Scratch files get
 * their paths from Temp and are removed by the test or helper object that made them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/cli_runner.h"

namespace {

using fnav::testing::CliResult;
using fnav::testing::Lines;
using fnav::testing::RunCli;

// A trailing empty field is lost, since getline finds nothing after the last comma: "a,b," gives
// two fields. The tests that count fields rely on a filled last column.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> f;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) f.push_back(field);
  return f;
}

// The process id keeps test processes that run at the same time apart. Within one process the same
// name gives the same path, so each file in use needs its own name.
std::string Temp(const std::string& name) {
  return ::testing::TempDir() + "fuzzynav_batch_" + std::to_string(::getpid()) + "_" + name;
}

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison. Binary mode keeps the bytes as written.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next command reads it.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// What a shell command writes on standard output, and its status.
struct Captured {
  std::string Text;
  // The wait status from pclose, not a bare exit code; zero still means success. It stays -1 if
  // the pipe could not be opened.
  int Status;
};
Captured Output(const std::string& command) {
  Captured c{"", -1};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return c;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) c.Text += buffer;
  // Waits for the shell to end, so a command that never stops would hang the test here.
  c.Status = pclose(pipe);
  return c;
}

// Nine significant digits tell any two different floats apart, so equal text means equal float
// values. Whole numbers stay short: 1 prints as "1", and 2.5 as "2.5".
std::string G9(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.9g", v);
  return t;
}

// A design file that steers differently: a wider avoidance range and no seeking speed.
class DesignFile {
 public:
  // sed succeeds even when its pattern matches nothing, so the file is searched for the new range
  // as well. The checks are EXPECT because ASSERT returns from the function, which a constructor
  // does not allow. The path is fixed, so two of these objects must not be alive at once.
  DesignFile() : path_(Temp("changed.design")) {
    const std::string command = std::string("'") + FUZZYNAV_CLI_PATH +
                                "' design | sed 's/\"avoidance_range\": 19/\"avoidance_range\": 30/; "
                                "s/\"seek_speed\": true/\"seek_speed\": false/' > '" + path_ + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(Slurp(path_).find("\"avoidance_range\": 30"), std::string::npos);
  }
  ~DesignFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Options has to contain --max-ticks, because the test rewrites that word to turn the batch
// options into those of run.
struct WorldCase {
  const char* Options;
  double Seed;
};

// Each batch row against `run --seed S+i` with the same world options.
TEST(CliBatch, EveryRowIsTheRunOfItsSeed) {
  const WorldCase cases[] = {
      {"--max-ticks 200", 1},
      {"--max-ticks 200 --famm 5 --random-target", 4},
      {"--max-ticks 300 --stop-when-hit --target 300,90", 3},
      {"--max-ticks 300 --stop-when-hit --famm 5 --random-target", 10},
      {"--max-ticks 60 --obstacles 0 --still --target 20,170", 2.5},
      {"--max-ticks 150 --obstacles 30 --target 200,20", 7},
      {"--max-ticks 300 --random-target --stop-when-hit --design {design}", 12},
  };
  // Declared outside the loop so that the file exists for both the batch and the single runs that
  // name it.
  const DesignFile design;
  std::set<std::string> outcomes;
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(c.Options);
    std::string options = c.Options;
    // 8 is the length of "{design}"; the path is known only at run time and cannot stand in the
    // table.
    if (const auto at = options.find("{design}"); at != std::string::npos) options.replace(at, 8, design.Path());
    const CliResult batch =
        RunCli("batch --episodes 4 --threads 3 --seed " + G9(c.Seed) + " " + options);
    ASSERT_EQ(batch.Status, 0) << batch.Err;
    const std::vector<std::string> rows = Lines(batch.Out);
    // The header and four episodes.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], "episode,seed,outcome,ticks,path_length,min_clearance,avoid_ticks,x,y");
    for (int i = 0; i < 4; ++i) {
      const std::vector<std::string> f = Split(rows[static_cast<std::size_t>(i) + 1]);
      ASSERT_EQ(f.size(), 9u);
      EXPECT_EQ(f[0], std::to_string(i));
      std::string runOptions = options;
      // run calls the same limit --ticks; 11 is the length of "--max-ticks".
      runOptions.replace(runOptions.find("--max-ticks"), 11, "--ticks");
      // Seeded with the text of the row's own seed column, so that text must carry enough digits
      // to repeat the episode.
      const CliResult run = RunCli("run --seed " + f[1] + " " + runOptions);
      ASSERT_EQ(run.Status, 0) << run.Err;
      const std::vector<std::string> runRows = Lines(run.Out);
      ASSERT_GE(runRows.size(), 2u);
      // run prints one row per tick under a header, so 201 lines mean 200 ticks.
      EXPECT_EQ(f[3], std::to_string(runRows.size() - 1));
      const std::vector<std::string> last = Split(runRows.back());
      EXPECT_EQ(f[7], last[1]);
      EXPECT_EQ(f[8], last[2]);
      // The first step is measured from (80, 55), as the rows of run start only after it.
      double path = 0, lastX = 80, lastY = 55;
      float nearest = std::numeric_limits<float>::infinity();
      for (std::size_t k = 1; k < runRows.size(); ++k) {
        const std::vector<std::string> r = Split(runRows[k]);
        // Read as float and then widened, so the differences are taken between single-precision
        // coordinates. The sum is compared for exact equality below, which makes the number types
        // and the order of the additions matter.
        const double x = std::stof(r[1]), y = std::stof(r[2]);
        path += std::hypot(x - lastX, y - lastY);
        lastX = x;
        lastY = y;
        nearest = std::min(nearest, std::stof(r[8]));
      }
      EXPECT_EQ(std::stod(f[4]), path);
      // With no obstacle in use nothing is measured; run's distance column shows the world's width.
      EXPECT_EQ(f[5], options.find("--obstacles 0") != std::string::npos ? "inf" : G9(nearest));
      // The outcome is worked out from what run says on standard error. A hit is looked for first
      // and wins over an arrival; rfind with position 0 tests for a prefix.
      const bool hit = run.Err.find("hit an obstacle") != std::string::npos;
      const bool arrived = run.Err.rfind("arrived", 0) == 0;
      EXPECT_EQ(f[2], hit ? "hit" : arrived ? "arrived" : "timeout") << run.Err;
      outcomes.insert(f[2]);
    }
  }
  // Guards the table itself: if an edit left no case that arrives, hits or times out, the
  // comparisons above could pass without covering that outcome.
  EXPECT_EQ(outcomes, (std::set<std::string>{"arrived", "hit", "timeout"}));
}

TEST(CliBatch, BadOptionsFailWithOneLineAndStatus2) {
  // Its parent directory does not exist, so the path can be neither read nor created and serves
  // for input and output files alike.
  const std::string dir = Temp("no_such_dir") + "/x";
  const std::string cases[] = {
      "batch",
      "batch --episodes -1",
      "batch --episodes 3 --seed nan",
      "batch --episodes 3 --threads -2",
      "batch --episodes 3 --max-ticks -5",
      "batch --episodes 3 --obstacles 79",
      "batch --episodes 3 --target 1",
      "batch --episodes 3 --target 5,5 --random-target",
      "batch --episodes 3 --famm 4",
      "batch --episodes 3 --shard 0/4",
      "batch --episodes 3 --shard 5/4",
      "batch --episodes 3 --shard 2",
      "batch --episodes 3 --shard a/b",
      "batch --episodes 3 --summary " + dir,
      "batch --episodes 3 --plot " + dir,
      "batch --episodes 3 --summary ''",
      "batch --episodes 3 --plot ''",
      "merge --summary '' " + dir,
      "run --random-target --target 5,5",
      "merge",
      "merge " + dir,
      "compare --episodes 3 default3",
      "compare --episodes 3 default3 default7",
      "batch --episodes 3 --design " + dir,
      "batch --episodes 3 --import 1=" + dir,
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.Status, 2);
    // Nothing may reach standard output, so a bad option or path has to be found before the header
    // is printed.
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Lines(r.Err).size(), 1u) << r.Err;
  }
}

TEST(CliBatch, TheRowsDoNotDependOnTheThreads) {
  const std::string options = "batch --episodes 13 --seed 5 --random-target --max-ticks 250 --stop-when-hit";
  const CliResult one = RunCli(options + " --threads 1");
  ASSERT_EQ(one.Status, 0) << one.Err;
  EXPECT_EQ(Lines(one.Out).size(), 14u);
  // 64 is more threads than the 13 episodes, and the empty string leaves the number to the
  // program. The output must match that of one thread byte for byte, row order included.
  for (const char* threads : {"--threads 4", "--threads 64", ""}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(RunCli(options + " " + threads).Out, one.Out);
  }
}

TEST(CliBatch, AHugeBatchStreamsItsRowsAndStopsWhenNobodyReads) {
  // Were the rows held back until the end, this would not finish.
  const std::string command = std::string("'") + FUZZYNAV_CLI_PATH +
                              "' batch --episodes 1000000000000 --max-ticks 1 --threads 4 2>/dev/null | head -4";
  // head leaves after the header and three rows. Output returns only once the whole pipeline has
  // ended, so the batch must also stop when its reader is gone.
  const std::vector<std::string> rows = Lines(Output(command).Text);
  ASSERT_EQ(rows.size(), 4u);
  // Without --seed the first episode has seed 1, so episode 2 has seed 3.
  EXPECT_EQ(rows[1].rfind("0,1,timeout,1,", 0), 0u) << rows[1];
  EXPECT_EQ(rows[3].rfind("2,3,timeout,1,", 0), 0u) << rows[3];
}

TEST(CliBatch, WithoutATerminalStandardErrorHoldsOnlyTheSummary) {
  const CliResult r = RunCli("batch --episodes 300 --max-ticks 5");
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::vector<std::string> lines = Lines(r.Err);
  ASSERT_EQ(lines.size(), 2u) << r.Err;
  EXPECT_EQ(lines[0].rfind("300 episodes: arrived ", 0), 0u);
  // A carriage return is what the progress line uses to overwrite itself, so none may appear here.
  EXPECT_EQ(r.Err.find('\r'), std::string::npos);
}

TEST(CliBatch, OnATerminalTheProgressIsShownAndClearedBeforeTheSummary) {
  // script(1) gives the batch a terminal for standard error.
  const std::string command = std::string("script -qec \"'") + FUZZYNAV_CLI_PATH +
                              "' batch --episodes 2000 --max-ticks 20 > /dev/null\" /dev/null";
  // The batch's rows go to /dev/null, leaving only standard error on the terminal. The -e option
  // makes script return the status of the batch, which is what the next check sees.
  const auto [err, status] = Output(command);
  EXPECT_EQ(status, 0);
  EXPECT_NE(err.find("\r2000/2000 episodes, "), std::string::npos) << err;
  // The carriage return goes back to the start of the line and the escape sequence erases to its
  // end, so no progress text is left beside the summary.
  EXPECT_NE(err.find("\r\033[K2000 episodes: arrived "), std::string::npos) << err;
}

TEST(CliBatch, NoEpisodesGiveTheHeaderAndAnEmptySummary) {
  const std::string summary = Temp("empty.json");
  const CliResult r = RunCli("batch --episodes 0 --summary " + summary);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "episode,seed,outcome,ticks,path_length,min_clearance,avoid_ticks,x,y\n");
  EXPECT_EQ(r.Err.rfind("0 episodes", 0), 0u) << r.Err;
  const std::string json = Slurp(summary);
  EXPECT_NE(json.find("\"episodes\": 0,"), std::string::npos) << json;
  // With no arrival there is no median, and null keeps that apart from a median of 0.
  EXPECT_NE(json.find("\"median_ticks_to_arrival\": null"), std::string::npos) << json;
  std::remove(summary.c_str());
}

TEST(CliBatch, WritesTheSummaryAndThePicture) {
  const std::string summary = Temp("s.json"), plot = Temp("p.svg");
  const CliResult r = RunCli("batch --episodes 6 --random-target --max-ticks 300 --stop-when-hit --seed 2 --summary " +
                             summary + " --plot " + plot);
  ASSERT_EQ(r.Status, 0) << r.Err;
  int arrived = 0;
  // Each comparison adds 0 or 1. The commas on both sides tie the match to a whole field.
  for (const std::string& row : Lines(r.Out)) arrived += row.find(",arrived,") != std::string::npos;
  const std::string json = Slurp(summary);
  EXPECT_NE(json.find("\"episodes\": 6,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"arrived\": " + std::to_string(arrived) + ","), std::string::npos) << json;
  // Only its presence is checked, since the value depends on the speed of the machine.
  EXPECT_NE(json.find("\"ticks_per_second\": "), std::string::npos);
  const std::string svg = Slurp(plot);
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  int paths = 0;
  // Searching again from at + 1 finds the next element instead of the same one; the picture has
  // one polyline per episode.
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1)) ++paths;
  EXPECT_EQ(paths, 6);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  std::remove(summary.c_str());
  std::remove(plot.c_str());
}

// Cuts the summary from the rate to its end, so whatever follows the rate is not compared either.
std::string WithoutRate(std::string json) {
  const std::size_t at = json.find("\"ticks_per_second\"");
  return at == std::string::npos ? json : json.substr(0, at);
}

// The documented recipe itself, on this machine: 4 shards through GNU parallel.
TEST(CliShards, FourShardsThroughGnuParallelMergeIntoTheUnshardedBatch) {
  // 23 episodes do not divide evenly by 4, so the shards differ in size.
  const std::string options = "--episodes 23 --seed 3 --random-target --max-ticks 300 --stop-when-hit";
  const std::string whole = Temp("whole.json"), merged = Temp("merged.json"), out = Temp("merged.csv");
  const CliResult single = RunCli("batch " + options + " --summary " + whole);
  ASSERT_EQ(single.Status, 0) << single.Err;
  const std::string command = std::string("FUZZYNAV_CLI='") + FUZZYNAV_CLI_PATH + "' '" + FUZZYNAV_SOURCE_DIR +
                              "/scripts/batch-parallel.sh' 4 '" + out + "' " + options + " --threads 1 --summary " +
                              merged + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(Slurp(out), single.Out);
  // The merged summary holds null as its rate, checked below, so both sides are cut before they
  // are compared.
  EXPECT_EQ(WithoutRate(Slurp(merged)), WithoutRate(Slurp(whole)));
  EXPECT_NE(Slurp(merged).find("\"ticks_per_second\": null"), std::string::npos);
  for (const std::string& f : {whole, merged, out}) std::remove(f.c_str());
}

// The Slurm recipe with a stand-in sbatch that runs the job array here.
TEST(CliShards, TheSlurmRecipeMergesIntoTheUnshardedBatch) {
  const std::string options = "--episodes 13 --seed 6 --random-target --max-ticks 250";
  const std::string dir = Temp("slurm"), out = Temp("slurm.csv"), summary = Temp("slurm.json");
  const CliResult single = RunCli("batch " + options);
  ASSERT_EQ(single.Status, 0) << single.Err;
  // The test directory comes first in PATH, so the script finds the sbatch there before an
  // installed one.
  const std::string command = std::string("PATH='") + FUZZYNAV_SOURCE_DIR + "/tests/support/fake-slurm':\"$PATH\" " +
                              "FUZZYNAV_CLI='" + FUZZYNAV_CLI_PATH + "' SHARD_DIR='" + dir + "' CPUS_PER_TASK=2 '" +
                              FUZZYNAV_SOURCE_DIR + "/scripts/batch-slurm.sh' 3 '" + out + "' " + options +
                              " --summary '" + summary + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(Slurp(out), single.Out);
  EXPECT_NE(Slurp(summary).find("\"episodes\": 13,"), std::string::npos);
  std::system(("rm -rf '" + dir + "' '" + out + "' '" + summary + "'").c_str());
}

// Shards written by hand for the refusals; episodes 5 in shards of 3, 8 shards of 5.
struct Shards {
  std::vector<std::string> Files;
  std::string Unsharded;
  // Runs the whole batch once and then each shard. Shards are numbered from 1 but Files from 0, so
  // Files[0] holds shard 1. Objects alive together need different names, or they would overwrite
  // each other's files.
  Shards(const std::string& name, int count, const std::string& options) {
    Unsharded = RunCli("batch " + options).Out;
    for (int i = 1; i <= count; ++i) {
      Files.push_back(Temp(name + std::to_string(i) + ".rows"));
      const CliResult r = RunCli("batch " + options + " --shard " + std::to_string(i) + "/" + std::to_string(count));
      EXPECT_EQ(r.Status, 0) << r.Err;
      Write(Files.back(), r.Out);
    }
  }
  ~Shards() {
    for (const std::string& f : Files) std::remove(f.c_str());
  }
  // Takes indexes into Files, not shard numbers. Each path gets a leading space, so a list can
  // follow "merge" or another list directly.
  std::string List(std::initializer_list<int> which) const {
    std::string s;
    for (int i : which) s += " '" + Files[static_cast<std::size_t>(i)] + "'";
    return s;
  }
};

TEST(CliShards, MoreShardsThanEpisodesAndAnyFileOrderStillMerge) {
  const Shards s("many", 8, "--episodes 5 --max-ticks 40 --seed 9");
  // The files are given out of order, yet the merged rows must come out in episode order to match
  // the unsharded batch.
  const CliResult r = RunCli("merge" + s.List({7, 0, 3, 1, 2, 6, 4, 5}));
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, s.Unsharded);
  EXPECT_EQ(Lines(Slurp(s.Files[0])).size(), 2u);  // shard 1 of 8 holds no episode
}

TEST(CliShards, MergeRefusesShardsThatDoNotMakeOneBatch) {
  // The three sets differ in a single option each, a limit of 41 instead of 40 or seed 3 instead
  // of 2, so a refusal can come only from that difference.
  const Shards s("three", 3, "--episodes 7 --max-ticks 40 --seed 2");
  const Shards other("other", 3, "--episodes 7 --max-ticks 41 --seed 2");
  const Shards reseeded("reseeded", 3, "--episodes 7 --max-ticks 40 --seed 3");
  const std::string cut = Temp("cut.rows"), garbled = Temp("garbled.rows"), plain = Temp("plain.rows");
  const std::string text = Slurp(s.Files[1]);
  // Starting at size - 2 skips the final newline and finds the one before it. For "a\nb\n" the
  // search starts at 2, finds 1 and keeps "a\n".
  Write(cut, text.substr(0, text.rfind('\n', text.size() - 2) + 1));  // its last row dropped
  std::string bad = text;
  // Replacing the comma before the outcome joins two fields, so the row has one field too few. The
  // first row may have timed out or arrived, hence the two searches.
  bad.replace(bad.find(",timeout,") != std::string::npos ? bad.find(",timeout,") : bad.find(",arrived,"), 1, ";");
  Write(garbled, bad);
  Write(plain, s.Unsharded);
  struct Case {
    std::string Files, Says;
  } cases[] = {
      {s.List({0, 1}), "missing shard 3/3"},
      {s.List({0, 1, 2, 1}), "overlaps"},
      {s.List({0, 2}) + " '" + cut + "'", "ends after"},
      {s.List({0, 2}) + " '" + garbled + "'", "line "},
      {s.List({0, 2}) + other.List({1}), "max-ticks=41"},
      {s.List({0, 2}) + reseeded.List({1}), "seed=3"},
      {s.List({0, 2}) + " '" + plain + "'", "not the output of a batch with --shard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Files);
    const CliResult r = RunCli("merge" + c.Files);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    ASSERT_EQ(Lines(r.Err).size(), 1u) << r.Err;
    // Only the telling part of the message is compared, as the full line may also name scratch
    // files.
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
  }
  for (const std::string& f : {cut, garbled, plain}) std::remove(f.c_str());
}

TEST(CliShards, MergeRefusesAShardOfAnotherDesign) {
  const DesignFile design;
  const std::string options = "--episodes 4 --max-ticks 40";
  const Shards plain("plain", 2, options);
  const Shards changed("changed", 2, options + " --design " + design.Path());
  const CliResult r = RunCli("merge" + plain.List({0}) + changed.List({1}));
  EXPECT_EQ(r.Status, 2);
  EXPECT_NE(r.Err.find("design="), std::string::npos) << r.Err;
  // The same changed shards merge with each other, so the refusal above is due to mixing designs
  // and not to the design file.
  EXPECT_EQ(RunCli("merge" + changed.List({0, 1})).Out, changed.Unsharded);
}

TEST(CliCompare, ReportsPairedDifferencesAndChangedEpisodes) {
  const std::string options = "compare --episodes 12 --seed 4 --random-target --max-ticks 300 --stop-when-hit ";
  const CliResult same = RunCli(options + "default3 default3");
  ASSERT_EQ(same.Status, 0) << same.Err;
  // Both sides run the same seeds with the same design, so every pair cancels and even the
  // interval has no width.
  EXPECT_NE(same.Out.find("arrival B-A: +0.0000 (95% CI +0.0000 to +0.0000, 12 episodes)"), std::string::npos)
      << same.Out;
  EXPECT_NE(same.Out.find("changed outcomes: 0\n"), std::string::npos) << same.Out;

  const CliResult diff = RunCli(options + "default3 default5");
  ASSERT_EQ(diff.Status, 0) << diff.Err;
  // The changed episodes are exactly those whose batch outcomes differ.
  const std::vector<std::string> a = Lines(RunCli("batch --episodes 12 --seed 4 --random-target --max-ticks 300 --stop-when-hit").Out);
  const std::vector<std::string> b = Lines(RunCli("batch --episodes 12 --seed 4 --random-target --max-ticks 300 --stop-when-hit --famm 5").Out);
  std::string changed;
  int n = 0;
  // Starts at 1 to skip the header. Row i of both batches has the same seed, so the rows can be
  // compared in pairs.
  for (std::size_t i = 1; i < a.size(); ++i) {
    const auto fa = Split(a[i]), fb = Split(b[i]);
    if (fa[2] != fb[2]) {
      changed += fa[0] + "," + fa[1] + "," + fa[2] + "," + fb[2] + "\n";
      ++n;
    }
  }
  // If no outcome changed, the check below would only look for an empty list.
  EXPECT_GT(n, 0);
  // Searched as one block, so the count, the header and the rows must follow each other directly
  // and in episode order.
  EXPECT_NE(diff.Out.find("changed outcomes: " + std::to_string(n) + "\nepisode,seed,outcome_a,outcome_b\n" + changed),
            std::string::npos)
      << diff.Out;

  // A design file is compared like a built-in one; the built-in design as a file changes nothing.
  const std::string file = Temp("default.design");
  ASSERT_EQ(std::system(("'" + std::string(FUZZYNAV_CLI_PATH) + "' design > '" + file + "'").c_str()), 0);
  const CliResult asFile = RunCli(options + "'" + file + "' default3");
  // The whole output must be equal, so it cannot mention the path of the design file.
  EXPECT_EQ(asFile.Out, same.Out);
  std::remove(file.c_str());
}

}  // namespace
