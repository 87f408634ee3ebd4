#pragma once
// What every fuzzynav-cli command reads from its arguments and how it writes its
// output. One rule for every option: a number is what strtod reads from the whole
// text ("+5", "0x10" and a leading blank are numbers; "", trailing text, NaN and
// infinities are not). Bad input throws CLI::ValidationError naming the option,
// which main() turns into one line on standard error and status 2.
#include <CLI/CLI.hpp>
#include <string>

#include "numeric/numeric.h"

namespace fnav::cli {

// A finite number.
double ParseNumber(const std::string& name, const std::string& text);

// A number that is a finite Single once rounded: the inputs of the fuzzy systems
// and positions. Anything beyond is refused with the same message as "inf".
Single ParseSingle(const std::string& name, const std::string& text);

// A whole number from lo to hi.
long ParseInteger(const std::string& name, const std::string& text, long lo, long hi);

// 3 or 5, the size of the turning systems' rule matrix.
int ParseFamm(const std::string& name, const std::string& text);

struct Point {
  Single X = 0, Y = 0;
};
// "X,Y", both Singles.
Point ParsePoint(const std::string& name, const std::string& text);

// FROM:TO:COUNT, COUNT values from FROM to TO, both ends included.
struct Range {
  double From = 0, To = 0;
  long Count = 0;
  Single At(long i) const;
};
Range ParseRange(const std::string& name, const std::string& text, long maxCount);

// Options read with the parsers above. `name` is the option as the user types it
// ("--ticks") and names it in the messages; the target keeps its default when the
// option is not given.
template <class Int>
CLI::Option* AddIntegerOption(CLI::App& app, const std::string& name, Int& target, long lo, long hi,
                              const std::string& help) {
  return app
      .add_option_function<std::string>(
          name, [&target, name, lo, hi](const std::string& text) { target = static_cast<Int>(ParseInteger(name, text, lo, hi)); },
          help)
      ->type_name("INT");
}
CLI::Option* AddNumberOption(CLI::App& app, const std::string& name, double& target, const std::string& help);
CLI::Option* AddPointOption(CLI::App& app, const std::string& name, Point& target, const std::string& help);
CLI::Option* AddFammOption(CLI::App& app, int& target, const std::string& help);

// printf to std::cout, so that the output's guard sees every write (see
// platform/standard_output.h): a failed write throws and ends the command.
void Print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The number text every command prints: %.9g reads back as the same Single.
std::string Number(double v);

}  // namespace fnav::cli
