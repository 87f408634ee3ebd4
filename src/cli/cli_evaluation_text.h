#pragma once
// What the evaluation commands (batch, compare, tune) show while they work and print
// when they compare two designs.
#include <chrono>
#include <ostream>
#include <string>

#include "evaluation/batch.h"

namespace fnav::cli {

// A progress line on standard error, only when it is a terminal and at most four times a
// second: "DONE/TOTAL UNIT, RATE/s, [DETAIL, ]N s left". The line is cleared when the
// work is done, on Clear, and at the latest when the object goes.
class TerminalProgress {
 public:
  TerminalProgress(long total, const char* unit);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void Done(long done, const std::string& detail = {});
  void Clear();

 private:
  long total_;
  const char* unit_;
  bool on_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now(), last_{};
};

// The paired differences B - A of arrival and of ticks to arrival, as compare prints
// them: episodes, arrivals of each, the two differences with their 95% intervals and
// the number of episodes whose outcome changed.
void PrintComparison(std::ostream& out, const PairedComparison& c);

}  // namespace fnav::cli
