/*
 * Tests batch evaluation from a single episode up to statistics over many. Episodes are checked
 * against the ordinary headless run of the same seed, using the CSV it prints as the reference.
 * Batches are then checked against single episodes, for different thread counts and for early
 * stops. Summaries, paired comparisons and the row format are fed hand-made results, so their
 * expected figures can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "evaluation/batch.h"
#include "simulation/headless_run.h"

namespace {

using fnav::Design;
using fnav::EpisodeResult;
using fnav::Outcome;
using fnav::WorldOptions;

// A design that steers differently from the built-in one: a wider avoidance range, no
// seeking speed and one target-following set moved.
Design ChangedDesign() {
  Design d = fnav::StartupDesign(3);
  d.Settings.MaxDistFrmObstacles = 30;
  d.Settings.SeekSpeedFlag = false;
  // A copy, so the old vertices stay at hand while the set is replaced. Adding 5 to all four moves
  // the trapezoid from 16..38 to 21..43 and keeps its vertices in order.
  const fnav::TrapzMemFcn m = d.Systems[1].InputMemFcn(0, 1);
  d.Systems[1].LoadInputMemFcn(0, 1, m.A + 5, m.B + 5, m.C + 5, m.D + 5, m.Tp);
  return d;
}

struct EpisodeCase {
  const char* Name;
  double Seed;
  WorldOptions World;
  int Famm;
  bool Changed;  // ChangedDesign instead of the built-in systems
};

// Shared by two tests: one compares each case with the headless run, the other checks that the
// cases together reach every outcome.
std::vector<EpisodeCase> EpisodeCases() {
  std::vector<EpisodeCase> cases;
  const auto add = [&](const char* name, double seed, int famm, bool changed, auto tweak) {
    EpisodeCase c{name, seed, {}, famm, changed};
    // The default limit is set before tweak runs, so a case can override it, as "few ticks" and
    // "no ticks" do.
    c.World.MaxTicks = 400;
    tweak(c.World);
    cases.push_back(c);
  };
  add("default", 1, 3, false, [](WorldOptions&) {});
  add("fractional seed", 2.5, 3, false, [](WorldOptions&) {});
  add("5x5", 7, 5, false, [](WorldOptions&) {});
  add("stop when hit, far target", 5, 3, false, [](WorldOptions& w) {
    w.StopWhenHit = true;
    w.Target = std::pair<fnav::Single, fnav::Single>{300, 90};
  });
  add("stop when hit 5x5", 11, 5, false, [](WorldOptions& w) {
    w.StopWhenHit = true;
    w.RandomTarget = true;
  });
  add("random target", 4, 3, false, [](WorldOptions& w) { w.RandomTarget = true; });
  add("no obstacles, still", 5, 3, false, [](WorldOptions& w) {
    w.Obstacles = 0;
    w.Still = true;
  });
  add("few ticks", 6, 3, false, [](WorldOptions& w) { w.MaxTicks = 3; });
  add("no ticks", 6, 3, false, [](WorldOptions& w) { w.MaxTicks = 0; });
  add("changed design", 8, 3, true, [](WorldOptions& w) { w.Target = std::pair<fnav::Single, fnav::Single>{200, 160}; });
  add("changed design, hits", 9, 3, true, [](WorldOptions& w) {
    w.StopWhenHit = true;
    w.Target = std::pair<fnav::Single, fnav::Single>{300, 90};
  });
  return cases;
}

// Translates a case into the options of the headless run, so both sides simulate the same world.
// The design is passed on as a pointer and must outlive the run; null leaves the run to load the
// built-in systems for Famm.
fnav::HeadlessRunOptions RunOptions(const EpisodeCase& c, const Design* design) {
  fnav::HeadlessRunOptions o;
  o.Ticks = c.World.MaxTicks;
  o.Seed = c.Seed;
  o.Still = c.World.Still;
  o.Obstacles = c.World.Obstacles;
  // Without a target in the case, the run keeps its own default coordinates.
  if (c.World.Target) {
    o.TargetX = c.World.Target->first;
    o.TargetY = c.World.Target->second;
  }
  o.RandomTarget = c.World.RandomTarget;
  o.Famm = c.Famm;
  o.Navigator = design;
  o.StopWhenHit = c.World.StopWhenHit;
  return o;
}

// The last row of run's CSV and the path summed from its printed positions.
struct RunRows {
  long Rows = 0;
  double Path = 0, MinDistance = std::numeric_limits<double>::infinity();
  // The start position, as text. A run of no ticks prints no rows, and the episode's end must then
  // equal the start.
  std::string LastX = "80", LastY = "55";
};

RunRows ReadRows(const std::string& csv) {
  RunRows r;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);  // header
  // The first leg is measured from the start position, which has no row of its own.
  double lastX = 80, lastY = 55;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    const double x = std::stof(f[1]), y = std::stof(f[2]);  // Singles, printed exactly
    // Summed in double, in row order, from coordinates read back as Singles. The caller compares
    // the total for exact equality, so another order or type could change the last bits and fail
    // the test.
    r.Path += std::hypot(x - lastX, y - lastY);
    lastX = x;
    lastY = y;
    r.MinDistance = std::min(r.MinDistance, static_cast<double>(std::stof(f[8])));
    r.LastX = f[1];
    r.LastY = f[2];
    ++r.Rows;
  }
  return r;
}


// Nine significant digits identify a Single uniquely, so comparing this text with the CSV field
// compares the values exactly.
std::string G9(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

TEST(Episode, IsTheRunOfItsSeedWithThePresentationOff) {
  const Design changed = ChangedDesign();
  for (const EpisodeCase& c : EpisodeCases()) {
    SCOPED_TRACE(c.Name);
    const Design design = c.Changed ? changed : fnav::StartupDesign(c.Famm);
    // The built-in systems through run's own start-up, a changed one through the design.
    std::ostringstream csv;
    const fnav::HeadlessRunSummary loud = fnav::RunHeadless(RunOptions(c, c.Changed ? &changed : nullptr), csv);
    // The 42 is only a label that must come back in the result; the world depends on the seed.
    const EpisodeResult quiet = fnav::RunEpisode(design, c.World, 42, c.Seed);
    const RunRows rows = ReadRows(csv.str());

    EXPECT_EQ(quiet.Episode, 42);
    EXPECT_EQ(quiet.Seed, c.Seed);
    EXPECT_EQ(quiet.Ticks, rows.Rows);
    EXPECT_EQ(quiet.Ticks, loud.TicksRun);
    EXPECT_EQ(G9(quiet.X), rows.LastX);
    EXPECT_EQ(G9(quiet.Y), rows.LastY);
    EXPECT_EQ(quiet.PathLength, rows.Path);  // bit for bit, from the printed positions
    if (c.World.Obstacles == 0) {
      EXPECT_EQ(quiet.MinClearance, std::numeric_limits<double>::infinity());  // nothing to measure
    } else if (rows.Rows > 0) {
      EXPECT_EQ(quiet.MinClearance, rows.MinDistance);
    }
    EXPECT_EQ(quiet.AvoidTicks, loud.AvoidTicks);
    // A hit takes precedence if the run reports both a hit and an arrival.
    const Outcome expected = loud.Hit ? Outcome::Hit : loud.Arrived ? Outcome::Arrived : Outcome::Timeout;
    EXPECT_EQ(quiet.Result, expected);
    // An episode may only time out after using its whole allowance.
    if (quiet.Result == Outcome::Timeout) {
      EXPECT_EQ(quiet.Ticks, c.World.MaxTicks);
    }
  }
}

TEST(Episode, TheCasesReachEveryOutcomeAndAvoid) {
  // Guards the table above: it must hold arrivals, hits, timeouts and avoiding steps.
  const Design changed = ChangedDesign();
  // Indexed by the value of Outcome, so a fourth outcome would need a larger array.
  int seen[3] = {};
  long avoid = 0;
  for (const EpisodeCase& c : EpisodeCases()) {
    const EpisodeResult r = fnav::RunEpisode(c.Changed ? changed : fnav::StartupDesign(c.Famm), c.World, 0, c.Seed);
    ++seen[static_cast<int>(r.Result)];
    avoid += r.AvoidTicks;
  }
  EXPECT_GT(seen[static_cast<int>(Outcome::Arrived)], 0);
  EXPECT_GT(seen[static_cast<int>(Outcome::Hit)], 0);
  EXPECT_GT(seen[static_cast<int>(Outcome::Timeout)], 0);
  EXPECT_GT(avoid, 0);
}

TEST(Episode, KeepsItsPathEvenlyThinnedWithBothEnds) {
  const Design design = fnav::StartupDesign(3);
  for (long ticks : {40L, 5000L}) {
    SCOPED_TRACE(ticks);
    WorldOptions world;
    world.MaxTicks = ticks;
    world.Target = std::pair<fnav::Single, fnav::Single>{300, 90};  // never reached
    world.RecordPath = true;
    const EpisodeResult r = fnav::RunEpisode(design, world, 0, 4);
    fnav::HeadlessRunOptions o;
    o.Ticks = ticks;
    o.Seed = 4;
    o.TargetX = 300;
    o.TargetY = 90;
    o.Navigator = &design;
    std::vector<std::pair<fnav::Single, fnav::Single>> all;
    // The callback receives the start as well as the position after each tick, hence ticks + 1
    // positions.
    fnav::RunHeadlessQuiet(o, [&](fnav::Single x, fnav::Single y) { all.emplace_back(x, y); });
    ASSERT_EQ(all.size(), static_cast<std::size_t>(ticks) + 1);
    ASSERT_LE(r.Path.size(), fnav::PathPoints);
    EXPECT_EQ(r.Path.front(), all.front());
    EXPECT_EQ(r.Path.back(), all.back());
    EXPECT_EQ(r.Path.back(), std::make_pair(r.X, r.Y));
    // Evenly spaced: point k is position k * stride, for one stride.
    const std::size_t stride = ticks < 1000 ? 1 : 8;
    // The last point is left out because it is always the final position, whether or not that is a
    // multiple of the stride. At 5000 ticks and stride 8, point 625 is position 5000.
    for (std::size_t k = 0; k + 1 < r.Path.size(); ++k) ASSERT_EQ(r.Path[k], all[k * stride]) << k;
    if (ticks < 1000) {
      EXPECT_EQ(r.Path, all);
    } else {
      // Thinning must not overdo it: a long path still uses more than half of the points allowed.
      EXPECT_GT(r.Path.size(), fnav::PathPoints / 2);
    }
  }
  WorldOptions none;
  none.MaxTicks = 30;
  // RecordPath is off by default, and the path then stays empty.
  EXPECT_TRUE(fnav::RunEpisode(design, none, 0, 4).Path.empty());
}

TEST(RandomTarget, IsDrawnFromTheSeedInsideTheWorldAwayFromTheStart) {
  std::vector<std::pair<float, float>> targets;
  for (double seed : {0.0, -0.0, 1.0, 2.0, 3.5, -7.0, 1e9}) {
    SCOPED_TRACE(seed);
    const auto [x, y] = fnav::RandomTarget(seed, 80, 55);
    // A target keeps 3.75 units from each wall, so x lies in 3.75 to 216.25 and y in 3.75 to
    // 176.25.
    EXPECT_GE(x, 3.75f);
    EXPECT_LE(x, 220 - 3.75f);
    EXPECT_GE(y, 3.75f);
    EXPECT_LE(y, 180 - 3.75f);
    EXPECT_GE(std::hypot(x - 80.0, y - 55.0), 20.0);
    // A second call gives the same target, so no state is carried from one draw to the next.
    EXPECT_EQ(fnav::RandomTarget(seed, 80, 55), std::make_pair(x, y));
    targets.emplace_back(x, y);
  }
  EXPECT_EQ(targets[0], targets[1]);  // -0 seeds as 0
  EXPECT_NE(targets[2], targets[3]);
  // A start that leaves little room still gets a target 20 units away.
  const auto [x, y] = fnav::RandomTarget(5, 110, 90);
  EXPECT_GE(std::hypot(x - 110.0, y - 90.0), 20.0);
}

TEST(RandomTarget, LeavesTheWorldsDrawsAlone) {
  // The same seed with a fixed target at the random target's place runs the same episode.
  WorldOptions random, fixed;
  random.MaxTicks = fixed.MaxTicks = 150;
  random.RandomTarget = true;
  // Uses the episode's own seed and start position. If the episode took its random target from the
  // sequence that also builds the world, everything drawn later would shift and the two runs would
  // part.
  const auto target = fnav::RandomTarget(12, 80, 55);
  fixed.Target = target;
  const Design design = fnav::StartupDesign(3);
  const EpisodeResult a = fnav::RunEpisode(design, random, 0, 12), b = fnav::RunEpisode(design, fixed, 0, 12);
  EXPECT_EQ(a.Ticks, b.Ticks);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
  EXPECT_EQ(a.PathLength, b.PathLength);
}

std::vector<std::string> BatchRows(const Design& design, const WorldOptions& world, double seed, long first,
                                   long last, int threads) {
  std::vector<std::string> rows;
  // The consumer appends without a lock and so relies on RunBatch delivering one result at a time,
  // also with several workers.
  fnav::RunBatch(design, world, seed, first, last, threads,
                 [&](const EpisodeResult& r) { rows.push_back(fnav::FormatBatchRow(r)); });
  return rows;
}

TEST(Batch, RowsComeInEpisodeOrderWhateverTheThreads) {
  const Design design = fnav::StartupDesign(3);
  WorldOptions world;
  world.MaxTicks = 120;
  world.RandomTarget = true;
  const std::vector<std::string> one = BatchRows(design, world, 10, 0, 24, 1);
  ASSERT_EQ(one.size(), 24u);
  // Episode i runs with the batch seed plus i, so a row can be reproduced alone from its index.
  for (long i = 0; i < 24; ++i) {
    EXPECT_EQ(one[static_cast<std::size_t>(i)],
              fnav::FormatBatchRow(fnav::RunEpisode(design, world, i, 10 + static_cast<double>(i))));
  }
  // 0 leaves the number to RunBatch, and 100 asks for more threads than there are episodes.
  for (int threads : {2, 3, 8, 0, 100}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(BatchRows(design, world, 10, 0, 24, threads), one);
  }
  // A range in the middle is the same episodes.
  const std::vector<std::string> middle = BatchRows(design, world, 10, 5, 9, 3);
  // The range is half open: 5 to 9 gives episodes 5, 6, 7 and 8. An empty or reversed range gives
  // no rows and is no error.
  EXPECT_EQ(middle, std::vector<std::string>(one.begin() + 5, one.begin() + 9));
  EXPECT_TRUE(BatchRows(design, world, 10, 7, 7, 4).empty());
  EXPECT_TRUE(BatchRows(design, world, 10, 7, 3, 4).empty());
}

TEST(Batch, CancelStopsEarlyAndAFailingConsumerStopsTheWorkers) {
  const Design design = fnav::StartupDesign(3);
  WorldOptions world;
  world.MaxTicks = 50;
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::atomic<bool> cancel{false};
    long delivered = 0;
    fnav::RunBatch(design, world, 1, 0, 100000, threads,
                   [&](const EpisodeResult& r) {
                     EXPECT_EQ(r.Episode, delivered);
                     // Set from inside the consumer. Exactly five deliveries are expected even
                     // with four workers, so results already computed for later episodes must be
                     // dropped.
                     if (++delivered == 5) cancel = true;
                   },
                   &cancel);
    EXPECT_EQ(delivered, 5);

    long seen = 0;
    // An exception from the consumer has to reach the caller of RunBatch, and no result may be
    // delivered after it.
    EXPECT_THROW(fnav::RunBatch(design, world, 1, 0, 100000, threads,
                                [&](const EpisodeResult&) {
                                  if (++seen == 3) throw std::runtime_error("disk full");
                                }),
                 std::runtime_error);
    EXPECT_EQ(seen, 3);
  }
}

TEST(BatchThreads, AreTheRequestOrTheCoresButNeverMoreThanEpisodes) {
  EXPECT_EQ(fnav::BatchThreads(4, 100), 4);
  EXPECT_EQ(fnav::BatchThreads(8, 3), 3);
  // Even a batch without episodes gets one thread, never zero.
  EXPECT_EQ(fnav::BatchThreads(8, 0), 1);
  EXPECT_GE(fnav::BatchThreads(0, 1000), 1);
  EXPECT_EQ(fnav::BatchThreads(0, 1), 1);
}

EpisodeResult Result(long episode, Outcome outcome, long ticks, double path, double clearance) {
  EpisodeResult r;
  r.Episode = episode;
  r.Seed = 1 + static_cast<double>(episode);
  r.Result = outcome;
  r.Ticks = ticks;
  r.PathLength = path;
  r.MinClearance = clearance;
  return r;
}

// The results are chosen so that each figure can be checked by hand. Path lengths and ticks are
// summed over all episodes, while the arrival figures use arrivals alone.
TEST(Summary, CountsOutcomesAndTheirFigures) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  fnav::SummaryBuilder b;
  b.Add(Result(0, Outcome::Arrived, 30, 10, 5));
  b.Add(Result(1, Outcome::Hit, 12, 4, 3.5));
  b.Add(Result(2, Outcome::Arrived, 10, 6, inf));
  b.Add(Result(3, Outcome::Timeout, 100, 50, 8));
  b.Add(Result(4, Outcome::Arrived, 20, 10, 2));
  b.Add(Result(5, Outcome::Arrived, 40, 10, 1.5));
  const fnav::BatchSummary s = b.Summary();
  EXPECT_EQ(s.Episodes, 6);
  EXPECT_EQ(s.Arrived, 4);
  EXPECT_EQ(s.Hits, 1);
  EXPECT_EQ(s.Timeouts, 1);
  EXPECT_DOUBLE_EQ(s.ArrivalRate, 4.0 / 6);
  EXPECT_EQ(*s.MedianTicksToArrival, 25);  // 10 20 | 30 40
  EXPECT_EQ(*s.MeanTicksToArrival, 25);
  // 10 + 4 + 6 + 50 + 10 + 10 = 90, so hits and timeouts count towards the mean path.
  EXPECT_DOUBLE_EQ(*s.MeanPathLength, 90.0 / 6);
  EXPECT_DOUBLE_EQ(*s.MeanClearance, 20.0 / 5);  // the episode that measured none is left out
  EXPECT_EQ(*s.MinClearance, 1.5);
  EXPECT_EQ(s.TotalTicks, 212);

  // Summary() leaves the builder usable: a later result joins the earlier ones, and the fifth
  // arrival makes the median a single middle value.
  b.Add(Result(6, Outcome::Arrived, 35, 1, 9));
  EXPECT_EQ(*b.Summary().MedianTicksToArrival, 30);  // 10 20 30 | 35 40

  // With no episodes the means and the median stay unset instead of dividing by 0, and the
  // interval spans 0 to 1 because nothing is known about the rate.
  const fnav::BatchSummary none = fnav::SummaryBuilder().Summary();
  EXPECT_EQ(none.Episodes, 0);
  EXPECT_EQ(none.ArrivalRate, 0);
  EXPECT_FALSE(none.MedianTicksToArrival);
  EXPECT_FALSE(none.MeanPathLength);
  EXPECT_FALSE(none.MinClearance);
  EXPECT_EQ(none.ArrivalInterval.Low, 0);
  EXPECT_EQ(none.ArrivalInterval.High, 1);
}

TEST(Summary, WilsonIntervalMatchesTheTable) {
  struct Case {
    long k, n;
    double low, high;
  } cases[] = {
      {8, 10, 0.4901625, 0.9433178}, {0, 10, 0.0, 0.2775328}, {10, 10, 0.7224672, 1.0},
      {50, 100, 0.4038315, 0.5961685}, {1, 1, 0.2065493, 1.0},
  };
  // The 95% bounds stay within 0 and 1 even when no trial or every trial succeeds. For 0 of 10 the
  // upper bound is 3.8415 / (10 + 3.8415) = 0.2775.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.k) + "/" + std::to_string(c.n));
    const fnav::Interval i = fnav::WilsonInterval(c.k, c.n);
    EXPECT_NEAR(i.Low, c.low, 1e-6);
    EXPECT_NEAR(i.High, c.high, 1e-6);
  }
}

// Differences are B minus A within one episode. Arrival counts as 1 or 0 and uses all five pairs;
// ticks to arrival use only the three pairs in which both sides arrived.
TEST(Comparison, PairsTheEpisodesAndListsChangedOutcomes) {
  fnav::ComparisonBuilder b;
  // ticks to arrival of both: differences 5, -1, 2 -> mean 2, sd 3
  b.Add(Result(0, Outcome::Arrived, 10, 0, 1), Result(0, Outcome::Arrived, 15, 0, 1));
  b.Add(Result(1, Outcome::Arrived, 20, 0, 1), Result(1, Outcome::Arrived, 19, 0, 1));
  b.Add(Result(2, Outcome::Arrived, 30, 0, 1), Result(2, Outcome::Arrived, 32, 0, 1));
  b.Add(Result(3, Outcome::Timeout, 99, 0, 1), Result(3, Outcome::Arrived, 50, 0, 1));
  b.Add(Result(4, Outcome::Hit, 5, 0, 1), Result(4, Outcome::Timeout, 99, 0, 1));
  const fnav::PairedComparison c = b.Comparison();
  EXPECT_EQ(c.Episodes, 5);
  EXPECT_EQ(c.ArrivedA, 3);
  EXPECT_EQ(c.ArrivedB, 4);
  EXPECT_EQ(c.Arrival.N, 5);
  EXPECT_DOUBLE_EQ(c.Arrival.Mean, 0.2);
  // sd of (0,0,0,1,0) is sqrt(0.2); t(4) = 2.776445
  EXPECT_NEAR(c.Arrival.Ci.High - c.Arrival.Mean, 2.776445 * std::sqrt(0.2 / 5), 1e-3);
  EXPECT_EQ(c.TicksToArrival.N, 3);
  EXPECT_DOUBLE_EQ(c.TicksToArrival.Mean, 2);
  // With 3 pairs there are 2 degrees of freedom, so t is 4.302653 and the half width is about
  // 7.45.
  EXPECT_NEAR(c.TicksToArrival.Ci.Low, 2 - 4.302653 * 3 / std::sqrt(3.0), 1e-3);
  // A change from hit to timeout is listed too, although neither side arrived.
  ASSERT_EQ(c.Changed.size(), 2u);
  EXPECT_EQ(c.Changed[0].Episode, 3);
  EXPECT_EQ(c.Changed[1].A, Outcome::Hit);
  EXPECT_EQ(c.Changed[1].B, Outcome::Timeout);
}

TEST(Rows, ReadBackExactlyAndRefuseDamage) {
  // 0.1 + 0.2 is not the double nearest to 0.3, so a row printed with too few digits would not
  // read back equal.
  EpisodeResult r = Result(17, Outcome::Hit, 123, 0.1 + 0.2, 3.25);
  r.Seed = 18.1;
  r.AvoidTicks = 9;
  r.X = 12.345678f;
  r.Y = -0.0001f;
  // Infinity is a legal clearance, meaning that none was measured, and has to survive the round
  // trip. As a seed it is refused below.
  for (double clearance : {static_cast<double>(3.1f), std::numeric_limits<double>::infinity()}) {
    r.MinClearance = clearance;
    const std::string row = fnav::FormatBatchRow(r);
    ASSERT_EQ(row.back(), '\n');
    EpisodeResult back;
    std::string error;
    // The parser takes a line without its newline, which FormatBatchRow adds.
    ASSERT_TRUE(fnav::ParseBatchRow(std::string_view(row).substr(0, row.size() - 1), back, error)) << error;
    EXPECT_EQ(fnav::FormatBatchRow(back), row);
    EXPECT_EQ(back.PathLength, r.PathLength);
    EXPECT_EQ(back.MinClearance, r.MinClearance);
    EXPECT_EQ(back.X, r.X);
  }
  // A row has nine fields. These have too few or too many, or nine with one damaged: a word for a
  // number, an unknown outcome, negative ticks, a NaN, a trailing space or an infinite seed.
  const char* bad[] = {
      "",
      "1,2,arrived,3,4,5,6,7",
      "1,2,arrived,3,4,5,6,7,8,9",
      "x,2,arrived,3,4,5,6,7,8",
      "1,2,landed,3,4,5,6,7,8",
      "1,2,arrived,-3,4,5,6,7,8",
      "1,2,arrived,3,nan,5,6,7,8",
      "1,2,arrived,3,4,5,6,7,8 ",
      "1,inf,arrived,3,4,5,6,7,8",
  };
  for (const char* line : bad) {
    SCOPED_TRACE(line);
    EpisodeResult back;
    std::string error;
    EXPECT_FALSE(fnav::ParseBatchRow(line, back, error));
    // A refusal must also say why.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
