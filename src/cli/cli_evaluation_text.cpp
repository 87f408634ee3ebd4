/*
 * Shows progress on standard error while a long evaluation runs and formats the comparison of two
 * designs. Done redraws a single line in place and Clear erases it, with shown_ recording whether
 * there is a line to erase.
 */
#include "cli/cli_evaluation_text.h"

#include <unistd.h>

#include <cstdio>

namespace fnav::cli {

TerminalProgress::TerminalProgress(long total, const char* unit)
    : total_(total), unit_(unit), on_(isatty(STDERR_FILENO) == 1 && total > 0) {}

TerminalProgress::~TerminalProgress() { Clear(); }

void TerminalProgress::Done(long done, const std::string& detail) {
  if (!on_) return;
  const auto now = std::chrono::steady_clock::now();
  // The final call skips the time limit, so the line is cleared however soon it comes.
  if (done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
  // 200 of 1000 done after 4 s is 50/s, which leaves 800 / 50 = 16 s.
  const double left = rate > 0 ? static_cast<double>(total_ - done) / rate : 0;
  std::fprintf(stderr, "\r%ld/%ld %s, %.0f/s, %s%s%.0f s left   ", done, total_, unit_, rate, detail.c_str(),
               detail.empty() ? "" : ", ", left);
  // Set before Clear, which returns early without it.
  shown_ = true;
  if (done >= total_) Clear();
  std::fflush(stderr);
}

void TerminalProgress::Clear() {
  if (!shown_) return;
  std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
  shown_ = false;
}

namespace {

// The format must take three doubles and a long, in this order.
std::string Interval95(const MeanDifference& d, const char* format) {
  if (d.N == 0) return "no episodes";
  char t[160];
  std::snprintf(t, sizeof t, format, d.Mean, d.Ci.Low, d.Ci.High, d.N);
  return t;
}

}  // namespace

void PrintComparison(std::ostream& out, const PairedComparison& c) {
  out << "episodes," << c.Episodes << "\narrived_a," << c.ArrivedA << "\narrived_b," << c.ArrivedB << "\n";
  out << "arrival B-A: " << Interval95(c.Arrival, "%+.4f (95%% CI %+.4f to %+.4f, %ld episodes)") << "\n";
  out << "ticks to arrival B-A: "
      << Interval95(c.TicksToArrival, "%+.2f (95%% CI %+.2f to %+.2f, %ld episodes both reached)") << "\n";
  out << "changed outcomes: " << c.Changed.size() << "\n";
}

}  // namespace fnav::cli
