/*
 * Feeds hand-made episodes to a BatchPlot and checks what it keeps for drawing. Arrival ticks go
 * into a histogram whose bin width follows the latest arrival, and paths become traces limited in
 * both number and points. Episodes left out of either still count in the total.
 */
#include "evaluation/batch_plot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using fnav::BatchPlot;
using fnav::EpisodeResult;
using fnav::Outcome;

EpisodeResult Episode(Outcome o, long ticks, std::size_t points) {
  EpisodeResult r;
  r.Result = o;
  r.Ticks = ticks;
  // Point k is (k, 2k), so a kept point shows which index it came from.
  for (std::size_t k = 0; k < points; ++k) r.Path.emplace_back(static_cast<float>(k), static_cast<float>(2 * k));
  return r;
}

TEST(BatchPlot, BinsArrivalsUpToTheLatestAndCountsNothingElse) {
  BatchPlot plot;
  EXPECT_EQ(plot.BinWidth(), 1);
  EXPECT_EQ(plot.Histogram(), std::vector<long>(BatchPlot::Bins, 0));
  for (long ticks : {1L, 7L, 7L, 8L, 140L}) plot.Add(Episode(Outcome::Arrived, ticks, 2));
  plot.Add(Episode(Outcome::Hit, 3, 2));
  plot.Add(Episode(Outcome::Timeout, 500, 2));
  // The timeout at 500 does not widen the bins. Each bin includes its upper end: 7 falls in the
  // first, 8 in the second and 140 in the last.
  EXPECT_EQ(plot.BinWidth(), 7);  // 140 ticks over 20 bins
  std::vector<long> expected(BatchPlot::Bins, 0);
  expected[0] = 3;   // 1, 7, 7
  expected[1] = 1;   // 8
  expected[19] = 1;  // 140
  EXPECT_EQ(plot.Histogram(), expected);
  EXPECT_EQ(plot.Episodes(), 7);
  ASSERT_EQ(plot.Traces().size(), 7u);
  EXPECT_EQ(plot.Traces()[5].Result, Outcome::Hit);
}

TEST(BatchPlot, ThinsLongPathsKeepingBothEndsAndDrawsAtMostItsShare) {
  BatchPlot plot;
  plot.Add(Episode(Outcome::Arrived, 5, 1001));
  plot.Add(Episode(Outcome::Arrived, 5, 1));
  plot.Add(Episode(Outcome::Arrived, 5, 0));  // no path recorded: counted, not drawn
  ASSERT_EQ(plot.Traces().size(), 2u);
  const auto& thin = plot.Traces()[0].Points;
  ASSERT_EQ(thin.size(), static_cast<std::size_t>(BatchPlot::PointsPerTrace));
  EXPECT_EQ(thin.front(), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(thin.back(), std::make_pair(1000.0f, 2000.0f));
  EXPECT_EQ(plot.Traces()[1].Points.size(), 1u);

  for (std::size_t i = 0; i < BatchPlot::MaxTraces + 10; ++i) plot.Add(Episode(Outcome::Timeout, 9, 3));
  EXPECT_EQ(plot.Traces().size(), BatchPlot::MaxTraces);
  const std::string svg = plot.Svg(fnav::BatchSummary{});
  // 3 earlier episodes and 2010 more make 2013, including the one without a path.
  EXPECT_NE(svg.find("(the first 2000 of 2013 drawn)"), std::string::npos);
}

}  // namespace
