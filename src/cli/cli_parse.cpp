/*
 * Turns option texts into numbers, points and ranges, and formats numbers for output. The Parse
 * functions build on three readers, each stricter than the one before: any number, a finite one,
 * one that is still finite as a Single. They throw a ValidationError that names the option, and
 * the Add functions run them as CLI11 callbacks during parsing.
 */
#include "cli/cli_parse.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace fnav::cli {

namespace {

// The whole text read as one number; NaN and infinities included.
bool ReadAnyNumber(const std::string& text, double& v) {
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12abc" fails the end test. Empty text
  // would pass that test and is refused separately.
  return !text.empty() && end == text.c_str() + text.size();
}

// An underflow is a number next to zero; an overflow is infinite and refused.
bool ReadNumber(const std::string& text, double& v) { return ReadAnyNumber(text, v) && std::isfinite(v); }

// The value stays a double, so a range keeps its full precision until At rounds each point.
bool ReadSingle(const std::string& text, double& v) { return ReadNumber(text, v) && std::isfinite(ToSingle(v)); }

}  // namespace

double ParseNumber(const std::string& name, const std::string& text) {
  double v = 0;
  if (!ReadNumber(text, v)) throw CLI::ValidationError(name, "expected a number but got '" + text + "'");
  return v;
}

Single ParseSingle(const std::string& name, const std::string& text) {
  double v = 0;
  if (!ReadSingle(text, v)) throw CLI::ValidationError(name, "expected a number but got '" + text + "'");
  return ToSingle(v);
}

long ParseInteger(const std::string& name, const std::string& text, long lo, long hi) {
  double v = 0;
  // Tested as a double before the cast, which would be undefined for a value outside long. "1e3"
  // is accepted as 1000, "2.5" is refused.
  if (!ReadNumber(text, v) || v != std::floor(v) || v < static_cast<double>(lo) || v > static_cast<double>(hi))
    throw CLI::ValidationError(name, "expected a whole number from " + std::to_string(lo) + " to " +
                                         std::to_string(hi) + " but got '" + text + "'");
  return static_cast<long>(v);
}

int ParseFamm(const std::string& name, const std::string& text) {
  double v = 0;
  if (!ReadNumber(text, v) || (v != 3 && v != 5))
    throw CLI::ValidationError(name, "expected 3 or 5 but got '" + text + "'");
  return static_cast<int>(v);
}

Point ParsePoint(const std::string& name, const std::string& text) {
  // Split at the first comma; in "1,2,3" the second part is "2,3", which is not a number and is
  // refused.
  const auto comma = text.find(',');
  if (comma == std::string::npos) throw CLI::ValidationError(name, "expected X,Y but got '" + text + "'");
  double x = 0, y = 0;
  // Lets infinities and NaN through, so that "inf,2" gets the message about finite numbers below.
  if (!ReadAnyNumber(text.substr(0, comma), x) || !ReadAnyNumber(text.substr(comma + 1), y))
    throw CLI::ValidationError(name, "expected two numbers X,Y but got '" + text + "'");
  if (!std::isfinite(ToSingle(x)) || !std::isfinite(ToSingle(y)))
    throw CLI::ValidationError(name, "expected finite numbers X,Y but got '" + text + "'");
  return {ToSingle(x), ToSingle(y)};
}

Single Range::At(long i) const {
  // Clamped: at the ends of the Single range the rounding of the step must not carry
  // a value past them.
  const double v = From + static_cast<double>(i) * (To - From) / static_cast<double>(Count - 1);
  // Relies on ParseRange: Count is at least 2, so the divisor is not zero, and From <= To, as
  // clamp requires. 0:90:4 gives 0, 30, 60 and 90.
  return ToSingle(std::clamp(v, From, To));
}

Range ParseRange(const std::string& name, const std::string& text, long maxCount) {
  const auto first = text.find(':');
  // Searched only if there is a first colon, since npos + 1 would wrap to 0.
  const auto second = first == std::string::npos ? std::string::npos : text.find(':', first + 1);
  if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
    throw CLI::ValidationError(name, "expected FROM:TO:COUNT but got '" + text + "'");
  Range r;
  // In "0:90:4" the colons are at 1 and 4, so TO is the 4 - 1 - 1 = 2 characters from position 2.
  const std::string from = text.substr(0, first), to = text.substr(first + 1, second - first - 1);
  if (!ReadSingle(from, r.From)) throw CLI::ValidationError(name + " FROM", "expected a number but got '" + from + "'");
  if (!ReadSingle(to, r.To)) throw CLI::ValidationError(name + " TO", "expected a number but got '" + to + "'");
  r.Count = ParseInteger(name + " COUNT", text.substr(second + 1), 2, maxCount);
  // Equal ends are allowed and give COUNT equal values.
  if (r.From > r.To) throw CLI::ValidationError(name, "FROM must not be greater than TO in '" + text + "'");
  return r;
}

// Holds target by reference, so it must outlive parsing; without the option it keeps its default.
CLI::Option* AddNumberOption(CLI::App& app, const std::string& name, double& target, const std::string& help) {
  return app
      .add_option_function<std::string>(
          name, [&target, name](const std::string& text) { target = ParseNumber(name, text); }, help)
      ->type_name("NUMBER");
}

CLI::Option* AddPointOption(CLI::App& app, const std::string& name, Point& target, const std::string& help) {
  return app
      .add_option_function<std::string>(
          name, [&target, name](const std::string& text) { target = ParsePoint(name, text); }, help)
      ->type_name("X,Y");
}

CLI::Option* AddFammOption(CLI::App& app, int& target, const std::string& help) {
  return app
      .add_option_function<std::string>(
          "--famm", [&target](const std::string& text) { target = ParseFamm("--famm", text); }, help)
      ->type_name("3|5");
}

// Formats like printf but writes to std::cout, so its text stays in order with streamed output.
void Print(const char* format, ...) {
  char small[256];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The first vsnprintf uses up args, so a second pass needs its own copy.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return;
  }
  // n leaves out the terminating zero, so 255 characters fit and 256 do not.
  if (static_cast<std::size_t>(n) < sizeof small) {
    va_end(again);
    std::cout.write(small, n);
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  std::cout.write(big.data(), n);
}

// Nine significant digits: 0.5 gives "0.5", 1234567890 gives "1.23456789e+09".
std::string Number(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.9g", v);
  return buffer;
}

}  // namespace fnav::cli
