#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "simulation/headless_run.h"

namespace fnav {
namespace {

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string Rows(const HeadlessRunOptions& options, HeadlessRunSummary* summary = nullptr) {
  std::ostringstream rows;
  const HeadlessRunSummary s = RunHeadless(options, rows);
  if (summary) *summary = s;
  return rows.str();
}

HeadlessRunOptions Wandering(double seed) {
  // A target beyond the world is never reached: the robot keeps steering and meets
  // the walls and the obstacles for the whole run.
  HeadlessRunOptions o;
  o.Ticks = 200;
  o.Seed = seed;
  o.TargetX = 300;
  o.TargetY = 90;
  return o;
}

TEST(Determinism, ASeededRunRepeatsItsRowsExactly) {
  const std::string first = Rows(Wandering(1)), second = Rows(Wandering(1));
  EXPECT_EQ(first, second);
  EXPECT_NE(first, Rows(Wandering(2)));
}

// Pins the trajectory of two seeded runs. A change here means the navigator now steers
// differently: find out why before updating the numbers.
TEST(Determinism, PinnedTrajectories) {
  struct Case {
    const char* name;
    HeadlessRunOptions options;
    long ticks;  // the standard run arrives early
    std::uint64_t hash;
  };
  HeadlessRunOptions standard;
  standard.Ticks = 200;
  const Case cases[] = {
      {"standard world, seed 1", standard, 6, 5034798343291717419ull},
      {"wandering, seed 1", Wandering(1), 200, 3989047145964693553ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRunSummary summary;
    const std::string rows = Rows(c.options, &summary);
    EXPECT_EQ(summary.TicksRun, c.ticks);
    EXPECT_EQ(Fnv1a(rows), c.hash) << "ticks " << summary.TicksRun << "\n" << rows.substr(0, 400);
  }
}

}  // namespace
}  // namespace fnav
