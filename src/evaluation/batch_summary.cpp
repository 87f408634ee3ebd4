// Summaries, paired comparisons and the CSV rows of a batch.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "evaluation/batch.h"

namespace fnav {

namespace {

constexpr double Z95 = 1.959963984540054;

// Two-sided 95% quantile of Student's t with dof degrees of freedom: the table up to 30,
// then the Cornish-Fisher expansion (within 1e-4 of the table there).
double T95(long dof) {
  // Entry 0 is a filler, so that Table[dof] needs no shift; entry 30 is the last.
  static constexpr double Table[] = {0,      12.7062, 4.3027, 3.1824, 2.7764, 2.5706, 2.4469, 2.3646,
                                     2.3060, 2.2622,  2.2281, 2.2010, 2.1788, 2.1604, 2.1448, 2.1314,
                                     2.1199, 2.1098,  2.1009, 2.0930, 2.0860, 2.0796, 2.0739, 2.0687,
                                     2.0639, 2.0595,  2.0555, 2.0518, 2.0484, 2.0452, 2.0423};
  // dof must not be negative. The caller passes N - 1 with N at least 2, so the filler is not
  // reached.
  if (dof <= 30) return Table[dof];
  const double z = Z95, v = static_cast<double>(dof);
  const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
  return z + (z3 + z) / (4 * v) + (5 * z5 + 16 * z3 + 3 * z) / (96 * v * v) +
         (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * v * v * v);
}

}  // namespace

// The Wilson score interval keeps a width even when p is 0 or 1. For 10 successes of 10 the centre
// is about 0.861 and the half width about 0.139, which gives roughly 0.722 to 1.
Interval WilsonInterval(long successes, long n) {
  // Without episodes the rate could be anything, and the divisions below would be by zero.
  if (n <= 0) return {0, 1};
  const double p = static_cast<double>(successes) / static_cast<double>(n);
  const double nn = static_cast<double>(n), z2 = Z95 * Z95;
  const double centre = (p + z2 / (2 * nn)) / (1 + z2 / nn);
  const double half = Z95 / (1 + z2 / nn) * std::sqrt(p * (1 - p) / nn + z2 / (4 * nn * nn));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

void SummaryBuilder::Add(const EpisodeResult& r) {
  ++s_.Episodes;
  s_.TotalTicks += r.Ticks;
  switch (r.Result) {
    case Outcome::Arrived:
      ++s_.Arrived;
      // Counts per tick rather than a list of arrivals, so memory grows with the distinct ticks.
      // Summary needs them in ascending order for the median.
      ++arrivalTicks_[r.Ticks];
      arrivalTickSum_ += static_cast<double>(r.Ticks);
      break;
    case Outcome::Hit:
      ++s_.Hits;
      break;
    case Outcome::Timeout:
      ++s_.Timeouts;
      break;
  }
  pathSum_ += r.PathLength;
  // An episode that measured no clearance carries infinity, which would swamp the sum; clearances_
  // is the matching divisor for the mean.
  if (std::isfinite(r.MinClearance)) {
    ++clearances_;
    clearanceSum_ += r.MinClearance;
    if (!s_.MinClearance || r.MinClearance < *s_.MinClearance) s_.MinClearance = r.MinClearance;
  }
}

// Works on a copy of the running totals, so episodes can still be added after a summary was taken.
BatchSummary SummaryBuilder::Summary() const {
  BatchSummary s = s_;
  const double n = static_cast<double>(s.Episodes);
  if (s.Episodes > 0) {
    s.ArrivalRate = static_cast<double>(s.Arrived) / n;
    s.MeanPathLength = pathSum_ / n;
  }
  s.ArrivalInterval = WilsonInterval(s.Arrived, s.Episodes);
  if (s.Arrived > 0) {
    s.MeanTicksToArrival = arrivalTickSum_ / static_cast<double>(s.Arrived);
    // The middle one, or the mean of the middle two.
    const long lo = (s.Arrived - 1) / 2, hi = s.Arrived / 2;
    // The walk stops once ranks lo and hi, counted from 0, are covered. With two arrivals at tick
    // 10 and two at tick 12, lo is 1 and hi is 2: the first entry covers rank 1, the second rank
    // 2, and the median is 11.
    long seen = 0;
    std::optional<long> a, b;
    for (const auto& [ticks, count] : arrivalTicks_) {
      if (!a && lo < seen + count) a = ticks;
      if (!b && hi < seen + count) b = ticks;
      if (b) break;
      seen += count;
    }
    // Both are set here: the counts add up to Arrived, and hi is below Arrived.
    s.MedianTicksToArrival = (static_cast<double>(*a) + static_cast<double>(*b)) / 2;
  }
  if (clearances_ > 0) s.MeanClearance = clearanceSum_ / static_cast<double>(clearances_);
  return s;
}

void ComparisonBuilder::Moments::Add(double x) {
  ++N;
  const double delta = x - Mean;
  Mean += delta / static_cast<double>(N);
  // Welford's update: one factor uses the old mean, the other the new. For 2 and then 4, Mean goes
  // from 2 to 3 and M2 becomes 2 * 1 = 2.
  M2 += delta * (x - Mean);
}

MeanDifference ComparisonBuilder::Moments::Difference() const {
  MeanDifference d;
  d.N = N;
  d.Mean = Mean;
  // Fewer than two samples show no spread, so the interval shrinks to the mean; N - 1 would be no
  // valid divisor.
  d.Ci = {Mean, Mean};
  if (N >= 2) {
    const double half = T95(N - 1) * std::sqrt(M2 / static_cast<double>(N - 1) / static_cast<double>(N));
    d.Ci = {Mean - half, Mean + half};
  }
  return d;
}

// Differences are b minus a. The caller must pass the same episode from both batches, since
// Changed takes its number and seed from a.
void ComparisonBuilder::Add(const EpisodeResult& a, const EpisodeResult& b) {
  ++c_.Episodes;
  const bool arrivedA = a.Result == Outcome::Arrived, arrivedB = b.Result == Outcome::Arrived;
  c_.ArrivedA += arrivedA;
  c_.ArrivedB += arrivedB;
  // Each sample is 1, 0 or -1, so their mean is the difference of the two arrival rates.
  arrival_.Add(static_cast<double>(arrivedB) - static_cast<double>(arrivedA));
  // Ticks compare only where both arrived, so this sample can be smaller than Episodes.
  if (arrivedA && arrivedB) ticks_.Add(static_cast<double>(b.Ticks) - static_cast<double>(a.Ticks));
  if (a.Result != b.Result) c_.Changed.push_back({a.Episode, a.Seed, a.Result, b.Result});
}

PairedComparison ComparisonBuilder::Comparison() const {
  PairedComparison c = c_;
  c.Arrival = arrival_.Difference();
  c.TicksToArrival = ticks_.Difference();
  return c;
}

// Without a precision, to_chars writes the shortest text that reads back to the same double.
// MergeShards relies on that when it compares seeds exactly.
std::string ShortestText(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// The field order must match ParseBatchRow. An infinite clearance comes out as inf, which the
// parser accepts in that field alone.
std::string FormatBatchRow(const EpisodeResult& r) {
  char line[320];
  // The clearance is a Single's distance: printed as run prints its distances.
  std::snprintf(line, sizeof line, "%ld,%s,%s,%ld,%s,%.9g,%ld,%.9g,%.9g\n", r.Episode, ShortestText(r.Seed).c_str(),
                OutcomeName(r.Result), r.Ticks, ShortestText(r.PathLength).c_str(), r.MinClearance, r.AvoidTicks,
                static_cast<double>(r.X), static_cast<double>(r.Y));
  return line;
}

namespace {

// The number must fill the whole field: 12x and an empty field both fail.
bool ReadLong(std::string_view field, long& value) {
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  return ec == std::errc() && end == field.data() + field.size();
}

bool ReadDouble(std::string_view field, double& value) {
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  return ec == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

// Singles read as Singles: through a double they could round twice.
bool ReadSingle(std::string_view field, Single& value) {
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  return ec == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

}  // namespace

// On failure r may already hold some of the new fields, so it is usable only after true.
bool ParseBatchRow(std::string_view line, EpisodeResult& r, std::string& error) {
  std::vector<std::string_view> f;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    f.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (f.size() != 9) {
    error = "expected 9 fields but found " + std::to_string(f.size());
    return false;
  }
  Single clearance = 0;
  const char* bad = nullptr;
  const auto outcome = ParseOutcome(f[2]);
  // The chain stops at the first bad field, so the error names the leftmost one.
  if (!ReadLong(f[0], r.Episode) || r.Episode < 0) bad = "episode";
  else if (!ReadDouble(f[1], r.Seed)) bad = "seed";
  else if (!outcome) bad = "outcome";
  else if (!ReadLong(f[3], r.Ticks) || r.Ticks < 0) bad = "ticks";
  else if (!ReadDouble(f[4], r.PathLength)) bad = "path_length";
  else if (f[5] == "inf") r.MinClearance = std::numeric_limits<double>::infinity();  // none measured
  else if (ReadSingle(f[5], clearance)) r.MinClearance = clearance;
  else bad = "min_clearance";
  if (!bad) {
    if (!ReadLong(f[6], r.AvoidTicks) || r.AvoidTicks < 0) bad = "avoid_ticks";
    else if (!ReadSingle(f[7], r.X)) bad = "x";
    else if (!ReadSingle(f[8], r.Y)) bad = "y";
  }
  if (bad) {
    error = std::string("bad ") + bad + " field";
    return false;
  }
  r.Result = *outcome;
  return true;
}

}  // namespace fnav
