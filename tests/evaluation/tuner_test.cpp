/*
 * Checks the cost that ranks designs and the search that lowers it. RunTune scores the start
 * design first as evaluation 0, then lets the chosen algorithm propose candidates, passing each
 * scored one to a row callback until the budget, a cancel or an exception ends the run. Most tests
 * replace simulated episodes with cheap cost functions, so exact call counts, best costs and
 * repeatability can be compared. The recurring rule is that the start is scored and reported but
 * not counted as an evaluation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "evaluation/tuner.h"
#include "design/system_spec.h"
#include "evaluation/batch.h"

namespace fnav {
namespace {

// Arrivals fill the batch from the front and hits from the back, so the two overlap only when
// together they exceed the number of episodes. Each episode gets the same ticks, which makes the
// mean exact for whole numbers.
CandidateMetrics Metrics(long episodes, long arrivals, double meanTicks, long hits) {
  CandidateMetrics m;
  for (long e = 0; e < episodes; ++e)
    AddEpisode(m, e < arrivals, static_cast<long>(meanTicks), e >= episodes - hits);
  m.Cost = TuneCost(m, 2000);
  return m;
}

// The cost is the number of episodes that did not arrive plus half the sum of two fractions: mean
// ticks over the limit plus one, and hits over episodes. For a batch with arrivals within the
// limit that extra stays below 1, so it can never outweigh one arrival.
TEST(TuneCost, ArrivalsComeFirstThenTicksWithHitsCountedAgainst) {
  struct Row {
    const char* Why;
    CandidateMetrics Better, Worse;
  };
  // First row: 24 missed + 0.5 * (2000/2001 + 24/64) is about 24.69, still below the other side's
  // 25 + 0.5 * 1/2001, about 25.0002.
  const Row rows[] = {
      {"one more arrival beats any speed and any hits", Metrics(64, 40, 2000, 24), Metrics(64, 39, 1, 0)},
      {"the only arrival beats none", Metrics(64, 1, 2000, 63), Metrics(64, 0, 0, 0)},
      {"equal arrivals: the faster wins", Metrics(64, 50, 300, 0), Metrics(64, 50, 301, 0)},
      {"equal arrivals and ticks: fewer hits win", Metrics(64, 50, 300, 3), Metrics(64, 50, 300, 4)},
  };
  for (const Row& r : rows) EXPECT_LT(r.Better.Cost, r.Worse.Cost) << r.Why;

  // The formula's figures on a small batch: 4 episodes, 3 arrive at ticks 100, 200, 300,
  // one of the four hits.
  CandidateMetrics m;
  AddEpisode(m, true, 100, false);
  AddEpisode(m, true, 200, true);
  AddEpisode(m, true, 300, false);
  // The failed episode's 999 ticks stay out of the mean, which is (100 + 200 + 300) / 3 = 200.
  AddEpisode(m, false, 999, false);
  // One miss plus 0.5 * (0.2 + 0.25) gives 1.225. The divisor 1000 is the limit 999 plus one.
  EXPECT_DOUBLE_EQ(TuneCost(m, 999), 1 + 0.5 * (200.0 / 1000 + 1.0 / 4));
  EXPECT_DOUBLE_EQ(m.ArrivalRate(), 0.75);
  EXPECT_DOUBLE_EQ(m.MeanTicks(), 200);
  // Nothing arrives: every episode costs 1 and the ticks term is at its top.
  CandidateMetrics none;
  AddEpisode(none, false, 10, false);
  AddEpisode(none, false, 10, false);
  EXPECT_DOUBLE_EQ(TuneCost(none, 50), 2 + 0.5);
}


// A stand-in for a batch: the squared distance of the target system's singletons from
// points inside their range, so every algorithm has a known minimum to walk towards.
struct Bowl {
  // Counts calls on this object, so a test can compare it with the rows and evaluations reported.
  int Calls = 0;
  std::optional<CandidateMetrics> operator()(const Design& d) {
    ++Calls;
    // Targets for singletons 2 to 5, the ones the target system's rules use. All lie inside their
    // range of -60 to 60, so the lowest cost, 0, can be reached.
    const double aim[4] = {-12, 33, 5, -40};
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
      const double e = d.Systems[1].OutputValue(static_cast<Integer>(i + 2)) - aim[i];
      sum += e * e;
    }
    CandidateMetrics m;
    m.Episodes = 1;
    m.Cost = sum;
    return m;
  }
};

class EveryAlgorithm : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryAlgorithm, ImprovesOnTheStartWithinTheBudgetAndKeepsTheBest) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {1}, TuneTarget::Singletons);
  TuneSettings settings;
  settings.Algorithm = GetParam();
  settings.Budget = 120;
  Bowl bowl;
  std::vector<TuneCandidate> rows;
  // The lambda refers to bowl rather than handing it over, so the count lands in this object even
  // if the callable is copied.
  const TuneResult r = RunTune(
      start, space, settings, [&](const Design& d) { return bowl(d); },
      [&](const TuneCandidate& c) { rows.push_back(c); });

  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().Evaluation, 0);
  // An algorithm may stop by itself before the budget is spent, so only the upper limit holds for
  // all of them.
  EXPECT_LE(r.Evaluations, settings.Budget);
  // The extra row is the start: a run that spends all 120 evaluations reports 121 rows.
  EXPECT_EQ(static_cast<long>(rows.size()), r.Evaluations + 1);
  EXPECT_EQ(bowl.Calls, r.Evaluations + 1);  // no candidate is scored twice for the rows
  double lowest = rows.front().Metrics.Cost;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Evaluation, static_cast<long>(i));
    lowest = std::min(lowest, rows[i].Metrics.Cost);
    // BestCost is the running minimum with the row's own cost included, so a row that improves
    // already shows its own value.
    EXPECT_EQ(rows[i].BestCost, lowest);
  }
  EXPECT_EQ(r.BestMetrics.Cost, lowest);
  EXPECT_LT(r.BestMetrics.Cost, 0.5 * r.Start.Cost) << r.Ending;
  // The best design is the candidate that scored it, not the last one.
  EXPECT_EQ(Bowl()(r.Best)->Cost, lowest);
  // Evaluation numbers equal row positions, as checked above, so BestEvaluation can index the rows
  // directly.
  EXPECT_EQ(rows[r.BestEvaluation].Metrics.Cost, lowest);
}

// The names come from the library's own list, so an added algorithm is tested without a change
// here. Each also serves as a test name and so must be made of letters, digits and underscores.
std::vector<std::string> AlgorithmNames() {
  std::vector<std::string> names;
  for (const TuneAlgorithm& a : TuneAlgorithms()) names.push_back(a.Name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Tuner, EveryAlgorithm, ::testing::ValuesIn(AlgorithmNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Runs one search and returns the costs of its rows in order, a trace by which two runs can be
// compared.
std::vector<double> Costs(const std::string& algorithm, double seed, long budget) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {1, 2}, TuneTarget::Both);
  TuneSettings settings;
  settings.Algorithm = algorithm;
  settings.Seed = seed;
  settings.Budget = budget;
  std::vector<double> costs;
  // A cost that depends on every parameter, so the rows show where the search went.
  auto evaluate = [&](const Design& d) -> std::optional<CandidateMetrics> {
    CandidateMetrics m;
    m.Episodes = 1;
    for (int k = 1; k <= 2; ++k)
      for (Integer v = 0; v < 2; ++v)
        for (Integer s = 0; s < 3; ++s) m.Cost += std::fabs(d.Systems[k].InputMemFcn(v, s).B - 20.0);
    return m;
  };
  // The first cost is the start's and is the same for any seed. Differences can only show from the
  // second on.
  RunTune(start, space, settings, evaluate, [&](const TuneCandidate& c) { costs.push_back(c.Metrics.Cost); });
  return costs;
}

// Equal seeds must give exactly equal traces, down to the last bit of each cost, while seed 4 has
// to lead the search elsewhere than seed 3.
TEST(Tuner, TheSeedFixesTheSearch) {
  for (const char* algorithm : {"crs2", "esch", "isres"}) {
    const std::vector<double> a = Costs(algorithm, 3, 60);
    EXPECT_EQ(a, Costs(algorithm, 3, 60)) << algorithm;
    EXPECT_NE(a, Costs(algorithm, 4, 60)) << algorithm;
  }
}

// Every candidate an algorithm proposes, anywhere in the box, passes the checks an
// imported system must pass, ordered vertices included.
TEST(Tuner, EveryCandidatePassesTheImportChecks) {
  // Callbacks that turn an index into text, so the checker can name the place it is looking at.
  SpecPlaces places;
  places.Name = [] { return std::string("name"); };
  places.Set = [](int i, int s) { return "input " + std::to_string(i) + " set " + std::to_string(s); };
  places.Output = [](int o) { return "output " + std::to_string(o); };
  places.Rule = [](int r) { return "rule " + std::to_string(r); };
  for (int famm : {3, 5}) {
    for (const char* algorithm : {"isres", "direct", "bobyqa"}) {
      // Adds the algorithm and the rule base size to failures reported inside the evaluation
      // callback as well.
      SCOPED_TRACE(std::string(algorithm) + " famm " + std::to_string(famm));
      const Design start = StartupDesign(famm);
      TuneSettings settings;
      settings.Algorithm = algorithm;
      settings.Budget = 150;
      long checked = 0;
      auto evaluate = [&](const Design& d) -> std::optional<CandidateMetrics> {
        CandidateMetrics m;
        m.Episodes = 1;
        for (const FuzzyClass& system : d.Systems) {
          // The check runs on all four systems of every candidate, the start included, before the
          // search sees a cost.
          EXPECT_NO_THROW(CheckSystemSpec(DescribeSystem(system), "candidate", places, true));
          // Rewards sets pushed to the ends of their ranges, where ordering is easiest to break.
          for (Integer v = 0; v < 2; ++v)
            for (Integer k = 0; k < system.Get_No_Of_Inp_Regions(); ++k)
              m.Cost -= std::fabs(system.InputMemFcn(v, k).B - system.InputMemFcn(v, k).A);
        }
        ++checked;
        return m;
      };
      RunTune(start, TuneSpace(start, {0, 1, 2, 3}, TuneTarget::Both), settings, evaluate, nullptr);
      // 150 candidates and the start. The exact count also shows that none of these algorithms
      // gives up early on this cost.
      EXPECT_EQ(checked, 151);
    }
  }
}

// The flag is raised in the row callback of evaluation 25, when that candidate is already scored
// and counted. The search must stop before scoring a 26th, and the result still holds the lowest
// cost seen.
TEST(Tuner, CancelKeepsTheBestSoFar) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {1}, TuneTarget::Singletons);
  std::atomic<bool> cancel{false};
  Bowl bowl;
  double lowest = 1e300;
  const TuneResult r = RunTune(
      start, space, {}, [&](const Design& d) { return bowl(d); },
      [&](const TuneCandidate& c) {
        lowest = std::min(lowest, c.Metrics.Cost);
        if (c.Evaluation == 25) cancel = true;
      },
      &cancel);
  EXPECT_TRUE(r.Cancelled);
  EXPECT_EQ(r.Evaluations, 25);
  EXPECT_EQ(r.BestMetrics.Cost, lowest);
  EXPECT_EQ(Bowl()(r.Best)->Cost, lowest);
}

// Call 1 scores the start and calls 2 to 7 score candidates 1 to 6. The empty result of call 8
// ends the run as cancelled, leaving 6 evaluations and 7 rows.
TEST(Tuner, ACandidateCancelledMidwayIsNotCounted) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {1}, TuneTarget::Singletons);
  Bowl bowl;
  int calls = 0;
  long rows = 0;
  const TuneResult r = RunTune(
      start, space, {},
      [&](const Design& d) -> std::optional<CandidateMetrics> {
        if (++calls == 8) return std::nullopt;
        return bowl(d);
      },
      [&](const TuneCandidate&) { ++rows; });
  EXPECT_TRUE(r.Cancelled);
  EXPECT_EQ(r.Evaluations, 6);
  EXPECT_EQ(rows, 7);
}

// A zero budget and a space without parameters end the same way: one row for the start, which is
// also the best design, and a stated ending that is not a cancel.
TEST(Tuner, NothingToSearchScoresOnlyTheStart) {
  const Design start = StartupDesign(3);
  struct Case {
    const char* Why;
    std::vector<int> Systems;
    long Budget;
  };
  for (const Case& c : {Case{"budget 0", {1}, 0}, Case{"no system", {}, 50}}) {
    TuneSettings settings;
    settings.Budget = c.Budget;
    Bowl bowl;
    long rows = 0;
    const TuneResult r = RunTune(
        start, TuneSpace(start, c.Systems, TuneTarget::Both), settings, [&](const Design& d) { return bowl(d); },
        [&](const TuneCandidate&) { ++rows; });
    EXPECT_EQ(rows, 1) << c.Why;
    EXPECT_EQ(r.Evaluations, 0) << c.Why;
    EXPECT_FALSE(r.Cancelled) << c.Why;
    EXPECT_TRUE(SameDesign(r.Best, start)) << c.Why;
    EXPECT_FALSE(r.Ending.empty()) << c.Why;
  }
}

TEST(Tuner, AFailingEvaluationReachesTheCallerAndUnknownAlgorithmsAreRefused) {
  const Design start = StartupDesign(3);
  const TuneSpace space(start, {1}, TuneTarget::Singletons);
  int calls = 0;
  auto failing = [&](const Design&) -> std::optional<CandidateMetrics> {
    // The third call is the second candidate, so the exception starts inside a running search and
    // must pass through the algorithm to the caller with its type and text intact.
    if (++calls == 3) throw std::runtime_error("disk on fire");
    CandidateMetrics m;
    m.Episodes = 1;
    m.Cost = calls;
    return m;
  };
  try {
    RunTune(start, space, {}, failing, nullptr);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk on fire");
  }
  TuneSettings settings;
  settings.Algorithm = "hill-climbing";
  // The counter is past 3 by now, so the callback no longer throws and the exception can only come
  // from the unknown name.
  EXPECT_THROW(RunTune(start, space, settings, failing, nullptr), std::invalid_argument);
  EXPECT_EQ(FindTuneAlgorithm("hill-climbing"), nullptr);
  // A lookup gives null for an unknown name, so this must hold before the pointer is followed.
  ASSERT_NE(FindTuneAlgorithm("bobyqa"), nullptr);
  EXPECT_FALSE(FindTuneAlgorithm("bobyqa")->Global);
  EXPECT_TRUE(TuneAlgorithms().front().Global);
}

}  // namespace
}  // namespace fnav
