#include "numeric/numeric.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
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

// A positive value rounded to `significant` decimal digits, half to even on its exact
// binary value (as printf and to_chars round): Digits holds exactly `significant`
// digits (none for zero) and Exponent is the power of ten of the first one.
struct Decimal {
  std::uint64_t Digits;
  int Exponent;
};

using Wide = unsigned __int128;

constexpr std::uint64_t Pow10(int n) {
  std::uint64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

constexpr int MaxScale = 22;        // a 53-bit mantissa times 10^22 still fits 128 bits

// Number texts are made on every tick, and libraries' decimal conversions cost several
// hundred instructions each. Most values here are moderate: scaling the mantissa by a
// power of ten in 128-bit integers gives the rounded digits exactly. False where the
// scaled value would not fit (huge, tiny or subnormal values).
bool ExactDecimal(double magnitude, int significant, Decimal& out) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  if (biased == 0 || biased == 0x7FF) return false;
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // magnitude = mantissa / 2^shift
  if (shift < 0 || shift > 120) return false;
  const int log2 = 52 - shift;
  int exponent = (log2 * 1233) >> 12;  // floor(log10) or one below it; corrected below
  const std::uint64_t low = Pow10(significant - 1), high = low * 10;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = significant - 1 - exponent;
    if (scale < 0 || scale > MaxScale) return false;
    const Wide scaled = static_cast<Wide>(mantissa) * Pow10(scale > 19 ? 19 : scale) * Pow10(scale > 19 ? scale - 19 : 0);
    const Wide whole = scaled >> shift;
    if (whole < low) {
      --exponent;
      continue;
    }
    if (whole >= high) {
      ++exponent;
      continue;
    }
    std::uint64_t digits = static_cast<std::uint64_t>(whole);
    if (shift > 0) {
      const Wide rest = scaled - (whole << shift), half = static_cast<Wide>(1) << (shift - 1);
      if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    }
    if (digits == high) {
      digits = low;
      ++exponent;
    }
    out = {digits, exponent};
    return true;
  }
  return false;
}

Decimal DecimalForm(double magnitude, int significant) {
  if (magnitude == 0) return {0, 0};
  Decimal d;
  if (ExactDecimal(magnitude, significant, d)) return d;
  char form[48];
  const char* end =
      std::to_chars(form, form + sizeof form, magnitude, std::chars_format::scientific, significant - 1).ptr;
  d = {0, 0};
  const char* p = form;
  for (; p != end && *p != 'e'; ++p)
    if (*p != '.') d.Digits = d.Digits * 10 + static_cast<std::uint64_t>(*p - '0');
  if (p != end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.Exponent);
  return d;
}

int DigitsOf(std::uint64_t v, char* out) { return static_cast<int>(std::to_chars(out, out + 20, v).ptr - out); }

// Fixed point from the value's decimal form with `significant` digits, rounded half
// away from zero to `decimals` places.
std::string FixedFromDecimal(double v, int decimals, int significant) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (decimals < 0) decimals = 0;
  const Decimal d = DecimalForm(std::fabs(v), significant);
  // The scaled value |v| * 10^decimals is `scaled` followed by `zeros` zeros.
  const int below = d.Exponent - (significant - 1) + decimals;
  std::uint64_t scaled = 0;
  int zeros = 0;
  if (below >= 0) {
    scaled = d.Digits;
    zeros = below;
  } else if (-below <= significant) {
    const std::uint64_t unit = Pow10(-below);
    scaled = d.Digits / unit + (d.Digits % unit >= unit / 2 ? 1 : 0);
  }
  char digits[24];
  const int count = scaled == 0 ? 0 : DigitsOf(scaled, digits);
  if (scaled == 0) zeros = 0;
  const int shown = std::max(count + zeros, decimals + 1);  // at least "0.00"
  // A value that rounds to zero reads "0.00", never "-0.00".
  const bool minus = std::signbit(v) && scaled != 0;
  std::string text(static_cast<std::size_t>(minus + shown + (decimals > 0)), '0');
  char* out = text.data();
  if (minus) *out++ = '-';
  const int units = shown - decimals;
  const int lead = shown - count - zeros;
  for (int i = 0; i < shown; ++i) {
    if (i == units) *out++ = '.';
    const int k = i - lead;
    *out++ = k >= 0 && k < count ? digits[k] : '0';
  }
  return text;
}

// printf's %G (scientific when the exponent is below -4 or at least the digit
// count, trailing zeros dropped), with -0 shown as 0.
std::string ShortText(double v, int significant) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (v == 0) return "0";
  const Decimal d = DecimalForm(std::fabs(v), significant);
  char digits[24];
  DigitsOf(d.Digits, digits);
  int kept = significant;
  while (kept > 1 && digits[kept - 1] == '0') --kept;
  char buffer[48];
  char* out = buffer;
  if (v < 0) *out++ = '-';
  const int x = d.Exponent;
  if (x < -4 || x >= significant) {
    *out++ = digits[0];
    if (kept > 1) {
      *out++ = '.';
      for (int i = 1; i < kept; ++i) *out++ = digits[i];
    }
    *out++ = 'E';
    *out++ = x < 0 ? '-' : '+';
    const int magnitude = x < 0 ? -x : x;
    if (magnitude < 10) *out++ = '0';
    out = std::to_chars(out, buffer + sizeof buffer, magnitude).ptr;
  } else if (x >= 0) {
    for (int i = 0; i <= x; ++i) *out++ = digits[i];
    if (kept > x + 1) {
      *out++ = '.';
      for (int i = x + 1; i < kept; ++i) *out++ = digits[i];
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > x; --i) *out++ = '0';
    for (int i = 0; i < kept; ++i) *out++ = digits[i];
  }
  return std::string(buffer, out);
}

}  // namespace

Integer CInt(double v) { return RoundSaturated<Integer>(v); }
Long CLng(double v) { return RoundSaturated<Long>(v); }

std::string FormatFixed(Single v, int decimals) { return FixedFromDecimal(v, decimals, 7); }
std::string FormatFixed(double v, int decimals) { return FixedFromDecimal(v, decimals, 15); }

std::string SingleText(Single v) { return ShortText(v, 7); }
std::string DoubleText(double v) { return ShortText(v, 15); }

std::string PrintNumberText(double v) {
  std::string text = DoubleText(v);
  if (text[0] != '-') text.insert(text.begin(), ' ');
  text.push_back(' ');
  return text;
}

}  // namespace fnav
