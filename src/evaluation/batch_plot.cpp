/*
 * Draws a batch of episodes as one SVG picture: robot paths on the left, a histogram of ticks to
 * arrival on the right, and a summary line and legend below. Add is called per episode and keeps
 * only tick counts and a limited number of thinned paths, so memory does not grow with path
 * length. Svg then renders what was gathered, taking the totals and rates from a BatchSummary that
 * the caller must have built from the same episodes.
 */
#include "evaluation/batch_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fnav {

namespace {
constexpr double Scale = 3, WorldW = 220, WorldH = 180, Margin = 20;
// The histogram starts right of the world and its two margins, at 40 + 660 = 700, and is as tall
// as the world, 540.
constexpr double HistX = Margin * 2 + WorldW * Scale, HistW = 320, HistH = WorldH * Scale;

std::string Num(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.1f", v);
  return t;
}
}  // namespace

// Paths, histogram bars and legend all take their colour from here, so they stay in step.
const char* OutcomeColour(Outcome outcome) {
  switch (outcome) {
    case Outcome::Arrived:
      return "#1a9641";
    case Outcome::Hit:
      return "#d7191c";
    case Outcome::Timeout:
      break;
  }
  return "#7b3294";
}

long BatchPlot::BinWidth() const {
  const long latest = arrivals_.empty() ? 1 : std::max(1L, arrivals_.rbegin()->first);
  // Rounds up, so that Bins bins of this width reach at least the latest arrival; rounding down
  // could leave it outside or give a width of 0.
  return (latest + Bins - 1) / Bins;
}

std::vector<long> BatchPlot::Histogram() const {
  std::vector<long> bins(Bins, 0);
  const long width = BinWidth();
  for (const auto& [ticks, count] : arrivals_)
    bins[static_cast<std::size_t>(std::clamp((ticks - 1) / width, 0L, static_cast<long>(Bins - 1)))] += count;
  return bins;
}

void BatchPlot::Add(const EpisodeResult& r) {
  ++episodes_;
  if (r.Result == Outcome::Arrived) ++arrivals_[r.Ticks];
  // Comes after the counting, so episodes past the trace limit or without a path still enter the
  // histogram.
  if (traces_.size() >= MaxTraces || r.Path.empty()) return;
  Trace t{r.Result, {}};
  const std::size_t n = r.Path.size(), keep = std::min<std::size_t>(n, PointsPerTrace);
  t.Points.reserve(keep);
  // Picks evenly spread points that include the first and the last: 10 points cut to 4 use indices
  // 0, 3, 6 and 9. A single point is handled apart to avoid dividing by zero.
  for (std::size_t k = 0; k < keep; ++k) t.Points.push_back(r.Path[keep == 1 ? 0 : k * (n - 1) / (keep - 1)]);
  traces_.push_back(std::move(t));
}

std::string BatchPlot::Svg(const BatchSummary& s) const {
  const double width = HistX + HistW + Margin, height = WorldH * Scale + Margin * 2 + 60;
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Num(width) + "\" height=\"" + Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) +
                    "\" font-family=\"sans-serif\" font-size=\"13\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<g transform=\"translate(" + Num(Margin) + "," + Num(Margin) + ")\">\n";
  svg += "<rect width=\"" + Num(WorldW * Scale) + "\" height=\"" + Num(WorldH * Scale) +
         "\" fill=\"#f4f7f0\" stroke=\"black\"/>\n";
  for (const Trace& t : traces_) {
    svg += "<polyline fill=\"none\" stroke-opacity=\"0.5\" stroke-width=\"1\" stroke=\"";
    svg += OutcomeColour(t.Result);
    svg += "\" points=\"";
    for (const auto& [x, y] : t.Points) svg += Num(x * Scale) + "," + Num(y * Scale) + " ";
    svg += "\"/>\n";
  }
  svg += "</g>\n";

  // Histogram of ticks to arrival.
  const std::vector<long> histogram = Histogram();
  // At least 1, so that a batch without arrivals draws empty bars instead of dividing by zero.
  const long top = std::max<long>(1, *std::max_element(histogram.begin(), histogram.end()));
  const double barW = HistW / Bins;
  svg += "<g transform=\"translate(" + Num(HistX) + "," + Num(Margin) + ")\">\n";
  svg += "<rect width=\"" + Num(HistW) + "\" height=\"" + Num(HistH) + "\" fill=\"none\" stroke=\"black\"/>\n";
  for (int k = 0; k < Bins; ++k) {
    // The fullest bin gets the whole height; one with half as many arrivals gets 270 of 540. SVG's
    // y grows downwards, hence the bar's top at HistH - h.
    const double h = HistH * static_cast<double>(histogram[static_cast<std::size_t>(k)]) / static_cast<double>(top);
    svg += "<rect x=\"" + Num(k * barW) + "\" y=\"" + Num(HistH - h) + "\" width=\"" + Num(barW - 1) + "\" height=\"" +
           Num(h) + "\" fill=\"" + OutcomeColour(Outcome::Arrived) + "\"/>\n";
  }
  svg += "<text x=\"0\" y=\"" + Num(HistH + 16) + "\">0</text>\n";
  svg += "<text x=\"" + Num(HistW) + "\" y=\"" + Num(HistH + 16) + "\" text-anchor=\"end\">" +
         std::to_string(BinWidth() * Bins) + " ticks</text>\n";
  svg += "<text x=\"0\" y=\"-6\">ticks to arrival (most in a bin: " + std::to_string(top) + ")</text>\n";
  svg += "</g>\n";

  char line[256];
  std::snprintf(line, sizeof line,
                "%ld episodes: %ld arrived (%.1f%%, 95%% CI %.1f-%.1f%%), %ld hit, %ld timed out", s.Episodes,
                s.Arrived, 100 * s.ArrivalRate, 100 * s.ArrivalInterval.Low, 100 * s.ArrivalInterval.High, s.Hits,
                s.Timeouts);
  // The two text lines sit at 588 and 608, within the extra 60 units that the picture's height of
  // 640 reserves below the world.
  const double ty = Margin * 2 + WorldH * Scale + 8;
  svg += "<text x=\"" + Num(Margin) + "\" y=\"" + Num(ty) + "\">" + line + "</text>\n";
  std::string legend = "paths: <tspan fill=\"" + std::string(OutcomeColour(Outcome::Arrived)) +
                       "\">arrived</tspan> <tspan fill=\"" + OutcomeColour(Outcome::Hit) +
                       "\">hit</tspan> <tspan fill=\"" + OutcomeColour(Outcome::Timeout) + "\">timeout</tspan>";
  if (static_cast<long>(traces_.size()) < episodes_)
    legend += " (the first " + std::to_string(traces_.size()) + " of " + std::to_string(episodes_) + " drawn)";
  svg += "<text x=\"" + Num(Margin) + "\" y=\"" + Num(ty + 20) + "\">" + legend + "</text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace fnav
