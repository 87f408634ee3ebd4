// Number texts over many awkward values, against texts built from the C library's
// printf: decade boundaries, carries into a new digit, exact halves, tiny, huge and
// subnormal values, and pseudo-random bit patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numeric/numeric.h"

namespace fnav {
namespace {

// printf's %G with the given digits; -0 reads "0".
std::string GText(double v, int significant) {
  if (v == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*G", significant, v);
  return buffer;
}

// The value's decimal form with `significant` digits (printf's %e), then rounded half
// away from zero to `decimals` places on the decimal digits themselves.
std::string FixedText(double v, int decimals, int significant) {
  char form[64];
  std::snprintf(form, sizeof form, "%.*e", significant - 1, std::fabs(v));
  std::string digits;
  const char* p = form;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  // digits = d1 d2 ... dn, value = 0.d1...dn * 10^(exponent + 1); place the point.
  const int point = exponent + 1;  // digits before the decimal point
  std::string whole;               // all digits of |v| * 10^decimals, before rounding
  for (int i = std::min(point, 0); i < point + decimals; ++i)
    whole += (i >= 0 && i < static_cast<int>(digits.size())) ? digits[i] : '0';
  const int next = point + decimals;
  bool up = next >= 0 && next < static_cast<int>(digits.size()) && digits[next] >= '5';
  for (int i = static_cast<int>(whole.size()) - 1; up && i >= 0; --i) {
    if (whole[i] == '9') {
      whole[i] = '0';
    } else {
      ++whole[i];
      up = false;
    }
  }
  if (up) whole.insert(whole.begin(), '1');
  while (whole.size() > static_cast<std::size_t>(decimals) + 1 && whole[0] == '0') whole.erase(0, 1);
  while (whole.size() < static_cast<std::size_t>(decimals) + 1) whole.insert(whole.begin(), '0');
  std::string text = std::signbit(v) && whole.find_first_not_of('0') != std::string::npos ? "-" : "";
  text += whole.substr(0, whole.size() - decimals);
  if (decimals > 0) text += "." + whole.substr(whole.size() - decimals);
  return text;
}

std::vector<double> AwkwardValues() {
  std::vector<double> values;
  // Around every power of ten, as doubles and as the neighbouring Singles.
  for (int e = -45; e <= 40; ++e) {
    const double p = std::pow(10.0, e);
    double d = p, u = p;
    float fd = static_cast<float>(p), fu = fd;
    for (int k = 0; k < 4; ++k) {
      values.insert(values.end(), {d, u, fd, fu});
      d = std::nextafter(d, 0.0);
      u = std::nextafter(u, 1e300);
      fd = std::nextafter(fd, 0.0f);
      fu = std::nextafter(fu, 1e30f);
    }
    // Just below the next power, where rounding carries into a new digit.
    values.push_back(p * 9.9999995);
    values.push_back(p * 9.99999999999999);
    values.push_back(static_cast<float>(p * 9.9999996));
  }
  // Exact halves at the seventh and fifteenth digit, and at the fixed decimals.
  for (double h : {1234567.5, 1234568.5, 8388607.5, 999999.5, 9999999.5, 123456789012345.5, 123456789012344.5,
                   0.125, 2.5, 0.0625, 1.0000005, 0.00048828125, 1.5, 1e15 - 0.5})
    values.insert(values.end(), {h, -h});
  // The ends of the number line.
  for (double v : {std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(), 1e-310,
                   static_cast<double>(std::numeric_limits<float>::denorm_min()), 4.5e-44,
                   static_cast<double>(std::numeric_limits<float>::max()), std::numeric_limits<double>::max(),
                   9007199254740991.0, 9007199254740992.0, 9007199254740994.0, 4503599627370495.5})
    values.insert(values.end(), {v, -v});
  // Pseudo-random bit patterns, Singles and doubles, and whole numbers.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 12000; ++i) {
    const std::uint64_t r = random();
    double d;
    std::memcpy(&d, &r, sizeof d);
    const std::uint32_t r32 = static_cast<std::uint32_t>(r >> 17);
    float f;
    std::memcpy(&f, &r32, sizeof f);
    const double scaled = std::ldexp(static_cast<double>(r >> 11), -static_cast<int>(r % 90));
    for (double v : {d, static_cast<double>(f), scaled, static_cast<double>(static_cast<float>(scaled)),
                     static_cast<double>(static_cast<std::int32_t>(r)) / 64.0})
      if (std::isfinite(v)) values.push_back(v);
  }
  return values;
}

TEST(NumberTextSweep, AgreesWithPrintfOnAwkwardValues) {
  long mismatches = 0;
  for (double v : AwkwardValues()) {
    const float s = static_cast<float>(v);
    const auto check = [&](const std::string& got, const std::string& want, const char* what) {
      if (got == want) return;
      if (++mismatches <= 10) ADD_FAILURE() << what << " of " << std::hexfloat << v << ": " << got << " vs " << want;
    };
    const bool single = std::isfinite(s);  // the non-finite texts have their own test
    if (single) check(SingleText(s), GText(s, 7), "SingleText");
    if (!std::isfinite(v)) continue;
    check(DoubleText(v), GText(v, 15), "DoubleText");
    const std::string g = GText(v, 15);
    check(PrintNumberText(v), (g[0] == '-' ? g : " " + g) + " ", "PrintNumberText");
    if (std::fabs(v) < 1e25) {  // wider texts are all digits from printf anyway
      for (int decimals : {0, 2, 3, 4}) {
        if (single) check(FormatFixed(s, decimals), FixedText(s, decimals, 7), "FormatFixed(Single)");
        check(FormatFixed(v, decimals), FixedText(v, decimals, 15), "FormatFixed(double)");
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace fnav
