#include "numeric/numeric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fnav {

namespace {

// Nearest integer with halves going to the even neighbour, independent of the
// floating-point environment's rounding mode.
double RoundHalfEven(double v) {
  const double lower = std::floor(v);
  const double diff = v - lower;
  if (diff > 0.5) return lower + 1;
  if (diff < 0.5) return lower;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

template <typename T>
T RoundSaturated(double v) {
  if (std::isnan(v)) return 0;
  const double r = RoundHalfEven(v);
  if (r <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (r >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(r);
}

std::string NonFiniteText(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// The value's decimal digits (at `significant` of them, rounded by printf) and the
// decimal exponent of the first one: v = 0.d1 d2 ... dn * 10^(exponent + 1).
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

DecimalDigits ToDecimalDigits(double magnitude, int significant) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
  DecimalDigits out;
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') out.digits.push_back(*p);
  out.exponent = std::atoi(p + 1);
  return out;
}

std::string FixedFromDecimal(double v, int decimals, int significant) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (decimals < 0) decimals = 0;
  const bool negative = std::signbit(v);
  DecimalDigits d = ToDecimalDigits(std::fabs(v), significant);

  // The digits of |v| * 10^decimals up to the units, rounded half away from zero.
  const int kept = d.exponent + 1 + decimals;
  std::string scaled;
  if (kept >= static_cast<int>(d.digits.size())) {
    scaled = d.digits + std::string(kept - d.digits.size(), '0');
  } else if (kept >= 0) {
    scaled = d.digits.substr(0, kept);
    if (d.digits[kept] >= '5') {
      int i = kept - 1;
      for (; i >= 0 && scaled[i] == '9'; --i) scaled[i] = '0';
      if (i >= 0)
        ++scaled[i];
      else
        scaled.insert(scaled.begin(), '1');
    }
  }
  if (scaled.size() < static_cast<std::size_t>(decimals) + 1)
    scaled.insert(0, decimals + 1 - scaled.size(), '0');

  std::string text = scaled.substr(0, scaled.size() - decimals);
  if (decimals > 0) text += "." + scaled.substr(scaled.size() - decimals);
  // A value that rounds to zero reads "0.00", never "-0.00".
  const bool isZero = scaled.find_first_not_of('0') == std::string::npos;
  if (negative && !isZero) text.insert(text.begin(), '-');
  return text;
}

// printf's %G (scientific when the exponent is below -4 or at least the digit
// count, trailing zeros dropped), with -0 shown as 0.
std::string ShortText(double v, int significant) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (v == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", significant, v);
  return buffer;
}

}  // namespace

Integer CInt(double v) { return RoundSaturated<Integer>(v); }
Long CLng(double v) { return RoundSaturated<Long>(v); }

std::string FormatFixed(Single v, int decimals) { return FixedFromDecimal(v, decimals, 7); }
std::string FormatFixed(double v, int decimals) { return FixedFromDecimal(v, decimals, 15); }

std::string SingleText(Single v) { return ShortText(v, 7); }
std::string DoubleText(double v) { return ShortText(v, 15); }

std::string PrintNumberText(double v) {
  const std::string text = DoubleText(v);
  return (text[0] == '-' ? text : " " + text) + " ";
}

}  // namespace fnav
