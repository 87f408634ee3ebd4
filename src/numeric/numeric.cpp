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

constexpr std::uint64_t PowersOfTen[20] = {1u,
                                           10u,
                                           100u,
                                           1000u,
                                           10000u,
                                           100000u,
                                           1000000u,
                                           10000000u,
                                           100000000u,
                                           1000000000u,
                                           10000000000u,
                                           100000000000u,
                                           1000000000000u,
                                           10000000000000u,
                                           100000000000000u,
                                           1000000000000000u,
                                           10000000000000000u,
                                           100000000000000000u,
                                           1000000000000000000u,
                                           10000000000000000000u};
std::uint64_t Pow10(int n) { return PowersOfTen[n]; }

// v / 10^n, rounded half up. A division by a variable takes tens of cycles, so each
// power has its own constant division.
template <int N>
std::uint64_t RoundedDivision(std::uint64_t v) {
  constexpr std::uint64_t unit = PowersOfTen[N];
  return v / unit + (v % unit >= unit / 2 ? 1 : 0);
}

std::uint64_t RoundedDivisionByPowerOfTen(std::uint64_t v, int n) {
  switch (n) {
    case 0: return v;
    case 1: return RoundedDivision<1>(v);
    case 2: return RoundedDivision<2>(v);
    case 3: return RoundedDivision<3>(v);
    case 4: return RoundedDivision<4>(v);
    case 5: return RoundedDivision<5>(v);
    case 6: return RoundedDivision<6>(v);
    case 7: return RoundedDivision<7>(v);
    case 8: return RoundedDivision<8>(v);
    case 9: return RoundedDivision<9>(v);
    case 10: return RoundedDivision<10>(v);
    case 11: return RoundedDivision<11>(v);
    case 12: return RoundedDivision<12>(v);
    case 13: return RoundedDivision<13>(v);
    case 14: return RoundedDivision<14>(v);
    case 15: return RoundedDivision<15>(v);
    case 16: return RoundedDivision<16>(v);
    case 17: return RoundedDivision<17>(v);
    case 18: return RoundedDivision<18>(v);
    default: return RoundedDivision<19>(v);
  }
}

constexpr int MaxScale = 22;  // a 53-bit mantissa times 10^22 still fits 128 bits

// Rounds scaled / 2^shift half to even into `digits` if it has the wanted number of
// digits: 0 then, -1 when it has fewer, +1 when more.
template <typename U>
int RoundScaled(U scaled, int shift, std::uint64_t low, std::uint64_t high, std::uint64_t& digits) {
  const U whole = shift > 0 ? scaled >> shift : scaled;
  if (whole < low) return -1;
  if (whole >= high) return 1;
  digits = static_cast<std::uint64_t>(whole);
  if (shift > 0) {
    const U rest = scaled - (whole << shift), half = static_cast<U>(1) << (shift - 1);
    if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  }
  return 0;
}

// Number texts are made on every tick, and libraries' decimal conversions cost several
// hundred instructions each. Most values here are moderate: scaling the mantissa by a
// power of ten in 64-bit integers (128 where needed) gives the rounded digits exactly.
// False where the scaled value would not fit (huge, tiny or subnormal values).
bool ExactDecimal(double magnitude, int significant, Decimal& out) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  if (biased == 0 || biased == 0x7FF) return false;
  std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  int shift = 1075 - biased;  // magnitude = mantissa / 2^shift
  if (shift < 0 || shift > 120) return false;
  const int log2 = 52 - shift;
  // Without its trailing zero bits a Single's mantissa has at most 24 bits, so its
  // scaled value mostly fits 64 bits.
  const int zeros = std::min(std::countr_zero(mantissa), shift);
  mantissa >>= zeros;
  shift -= zeros;
  const int width = std::bit_width(mantissa);
  int exponent = (log2 * 1233) >> 12;  // floor(log10) or one below it; corrected below
  const std::uint64_t low = Pow10(significant - 1), high = low * 10;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int scale = significant - 1 - exponent;
    if (scale < 0 || scale > MaxScale) return false;
    std::uint64_t digits = 0;
    int fit;
    if (scale <= 19 && shift < 64 && width + std::bit_width(Pow10(scale)) <= 64) {
      fit = RoundScaled<std::uint64_t>(mantissa * Pow10(scale), shift, low, high, digits);
    } else {
      const Wide scaled =
          static_cast<Wide>(mantissa) * Pow10(scale > 19 ? 19 : scale) * Pow10(scale > 19 ? scale - 19 : 0);
      fit = RoundScaled<Wide>(scaled, shift, low, high, digits);
    }
    if (fit != 0) {
      exponent += fit;
      continue;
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

// Writes the lowest `count` decimal digits of v, the most significant first.
void WriteDigits(std::uint64_t v, int count, char* out) {
  static constexpr char Pairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (count >= 2) {
    const auto pair = static_cast<unsigned>(v % 100);
    v /= 100;
    count -= 2;
    out[count] = Pairs[2 * pair];
    out[count + 1] = Pairs[2 * pair + 1];
  }
  if (count == 1) out[0] = static_cast<char>('0' + v % 10);
}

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
    scaled = RoundedDivisionByPowerOfTen(d.Digits, -below);
  }
  int count = 0;  // digits in scaled
  if (scaled != 0) {
    count = below >= 0 ? significant : significant + below;
    if (count < 20 && scaled >= Pow10(count < 0 ? 0 : count)) ++count;  // rounded up into one more digit
  } else {
    zeros = 0;
  }
  const int shown = std::max(count + zeros, decimals + 1);  // at least "0.00"
  // A value that rounds to zero reads "0.00", never "-0.00".
  const bool minus = std::signbit(v) && scaled != 0;
  // Leading and trailing zeros are there from the start; scaled's own digits go in
  // from the last, stepping over the point.
  std::string text(static_cast<std::size_t>(minus + shown + (decimals > 0)), '0');
  char* out = text.data();
  if (minus) *out++ = '-';
  const int units = shown - decimals;
  const int lead = shown - count - zeros;
  std::uint64_t rest = scaled;
  for (int i = lead + count - 1; i >= lead; --i) {
    out[i + (i >= units ? 1 : 0)] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  if (decimals > 0) out[units] = '.';
  return text;
}

// printf's %G (scientific when the exponent is below -4 or at least the digit
// count, trailing zeros dropped), with -0 shown as 0.
std::string ShortText(double v, int significant) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (v == 0) return "0";
  const Decimal d = DecimalForm(std::fabs(v), significant);
  // Trailing zeros are dropped: strip them from the integer (fewer than 16, so each
  // power of two of them at most once, by constant divisions), then write only the
  // digits kept.
  std::uint64_t rest = d.Digits;
  int kept = significant;
  if (rest % 100000000 == 0) {
    rest /= 100000000;
    kept -= 8;
  }
  if (rest % 10000 == 0) {
    rest /= 10000;
    kept -= 4;
  }
  if (rest % 100 == 0) {
    rest /= 100;
    kept -= 2;
  }
  if (rest % 10 == 0) {
    rest /= 10;
    kept -= 1;
  }
  char digits[24];
  WriteDigits(rest, kept, digits);
  for (int i = kept; i < significant; ++i) digits[i] = '0';  // the integer part may need them back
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
