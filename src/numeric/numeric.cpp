#include "numeric/numeric.h"

#include <charconv>
#include <cmath>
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

// The digits of |v| * 10^decimals up to the units, from the value's decimal form with
// `significant` digits, rounded half away from zero. Number texts are made on every
// tick, so the decimal form comes from to_chars, which rounds as printf does but
// costs a fraction of it.
std::string ScaledDigits(double magnitude, int decimals, int significant) {
  char form[48];
  const char* end = std::to_chars(form, form + sizeof form, magnitude, std::chars_format::scientific,
                                  significant - 1).ptr;
  char digits[24];  // magnitude = 0.d1 d2 ... dn * 10^(exponent + 1)
  int n = 0;
  const char* p = form;
  for (; p != end && *p != 'e'; ++p)
    if (*p != '.') digits[n++] = *p;
  int exponent = 0;
  if (p != end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent);

  const int kept = exponent + 1 + decimals;
  std::string scaled;
  if (kept > 0) {
    scaled.assign(digits, kept < n ? kept : n);
    if (kept > n) scaled.append(kept - n, '0');
  }
  if (kept >= 0 && kept < n && digits[kept] >= '5') {
    int i = kept - 1;
    for (; i >= 0 && scaled[i] == '9'; --i) scaled[i] = '0';
    if (i >= 0)
      ++scaled[i];
    else
      scaled.insert(scaled.begin(), '1');
  }
  if (scaled.size() < static_cast<std::size_t>(decimals) + 1) scaled.insert(0, decimals + 1 - scaled.size(), '0');
  return scaled;
}

std::string FixedFromDecimal(double v, int decimals, int significant) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (decimals < 0) decimals = 0;
  const std::string scaled = ScaledDigits(std::fabs(v), decimals, significant);
  const std::size_t units = scaled.size() - decimals;
  std::string text;
  text.reserve(scaled.size() + 2);
  // A value that rounds to zero reads "0.00", never "-0.00".
  if (std::signbit(v) && scaled.find_first_not_of('0') != std::string::npos) text.push_back('-');
  text.append(scaled, 0, units);
  if (decimals > 0) {
    text.push_back('.');
    text.append(scaled, units, std::string::npos);
  }
  return text;
}

// printf's %G (scientific when the exponent is below -4 or at least the digit
// count, trailing zeros dropped), with -0 shown as 0.
std::string ShortText(double v, int significant) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (v == 0) return "0";
  char buffer[64];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, significant).ptr;
  std::string text(buffer, end);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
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
