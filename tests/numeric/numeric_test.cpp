/*
 * Checks the integer conversions and the number texts against tables of literal results. Two tests
 * round doubles to whole numbers that stop at the 16-bit and 32-bit limits; the FormatFixed tests
 * cover a fixed number of decimals, the last two the general and the printed form. Each table runs
 * in a loop that names the current input through SCOPED_TRACE, and the tests share nothing but the
 * constants Inf and NaN.
 */
#include "numeric/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fnav {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
// Not constexpr like Inf, because std::nan is an ordinary run-time function in the common language
// modes.
const double NaN = std::nan("");

TEST(CIntTest, RoundsHalvesToEvenAndSaturates) {
  struct Case {
    double in;
    Integer out;
  };
  // 32767.5 would go to the even 32768, one past the range, so it stops at 32767; -32768.5 goes to
  // the even -32768, which still fits. NaN gives 0, not a limit.
  const Case cases[] = {
      {0.5, 0},         {1.5, 2},          {2.5, 2},         {-0.5, 0},       {-1.5, -2},     {-2.5, -2},
      {2.4999999, 2},   {2.5000001, 3},    {-2.5000001, -3}, {32767.4, 32767}, {32767.5, 32767}, {40000, 32767},
      {-32768.5, -32768}, {-1e10, -32768}, {Inf, 32767},     {-Inf, -32768},  {NaN, 0},       {-0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CInt(c.in), c.out);
  }
}

TEST(CLngTest, RoundsHalvesToEvenAndSaturates) {
  struct Case {
    double in;
    Long out;
  };
  // The lowest value is written as -2147483647 - 1 because the literal 2147483648 does not fit a
  // 32-bit int, so its negation would have a wider type.
  const Case cases[] = {
      {3.5, 4},
      {4.5, 4},
      {-4.5, -4},
      {2147483646.5, 2147483646},
      {2147483647.5, 2147483647},
      {-2147483648.5, -2147483647 - 1},
      {1e20, 2147483647},
      {-1e20, -2147483647 - 1},
      {NaN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CLng(c.in), c.out);
  }
}

TEST(FormatFixedTest, SingleGoesThroughItsSevenDigitFormThenRoundsHalfAwayFromZero) {
  struct Case {
    Single in;
    int decimals;
    const char* out;
  };
  // Two roundings follow each other. 123456789.f keeps seven digits, 1.234568E+08, and the rest is
  // filled with zeros. 0.99995f reads as 0.9999500, and its fifth decimal then carries through to
  // 1.0000.
  const Case cases[] = {
      {0, 2, "0.00"},
      {-0.0f, 2, "0.00"},
      {12.5f, 2, "12.50"},
      {-3, 2, "-3.00"},
      {9.995f, 2, "10.00"},     // stored as 9.99499988..., read as 9.995000
      {-9.995f, 2, "-10.00"},
      {0.99995f, 4, "1.0000"},
      {0.125f, 2, "0.13"},      // a true half goes away from zero, not to even
      {-0.125f, 2, "-0.13"},
      {2.675f, 2, "2.68"},
      {0.0005f, 3, "0.001"},
      {0.00049f, 3, "0.000"},
      {1e-7f, 2, "0.00"},
      {-0.004f, 2, "0.00"},     // rounds to zero: no minus sign
      {-0.005f, 2, "-0.01"},
      {-1e-7f, 4, "0.0000"},
      {123456789.f, 2, "123456800.00"},
      {0.5f, 0, "1"},
      {1.5f, 3, "1.500"},
      {99.99f, 1, "100.0"},
      {0.7853982f, 4, "0.7854"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << " with " << c.decimals);
    EXPECT_EQ(FormatFixed(c.in, c.decimals), c.out);
  }
}

TEST(FormatFixedTest, DoubleGoesThroughItsFifteenDigitForm) {
  struct Case {
    double in;
    int decimals;
    const char* out;
  };
  // Digits past the fifteenth are dropped before the decimals are placed: 0.1 + 0.2 is
  // 0.30000000000000004, reads as 0.300000000000000 and is padded with zeros to 17 places.
  const Case cases[] = {
      {9.995, 2, "10.00"},
      {0.1 + 0.2, 17, "0.30000000000000000"},
      {1.0000000000000002, 4, "1.0000"},
      {-2.5, 0, "-3"},
      {-0.0, 3, "0.000"},
      {-0.0004, 3, "0.000"},
      {1e20, 2, "100000000000000000000.00"},
      {static_cast<double>(9.995f), 2, "9.99"},  // a Single's value read with 15 digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << " with " << c.decimals);
    EXPECT_EQ(FormatFixed(c.in, c.decimals), c.out);
  }
}

TEST(FormatFixedTest, NamedFormatsAndNonFiniteValues) {
  EXPECT_EQ(Format00(1.005f), "1.01");
  EXPECT_EQ(Format000(-1.0005f), "-1.001");
  EXPECT_EQ(Format0000(0.99995f), "1.0000");
  EXPECT_EQ(FormatFixed(NaN, 2), "NaN");
  // The cast passes a Single, so both argument types meet a non-finite value.
  EXPECT_EQ(FormatFixed(static_cast<Single>(-Inf), 2), "-Infinity");
}

TEST(NumberTextTest, SingleAndDoubleShortestForms) {
  struct Case {
    double in;
    bool single;
    const char* out;
  };
  // The form is chosen after rounding to 7 or 15 digits. 99999999 rounds up to 1E+08, while
  // 1234567 just fits seven digits and stays fixed. Below 0.0001 the exponent form takes over.
  const Case cases[] = {
      {12.5, true, "12.5"},
      {40, true, "40"},
      {0.78539816339, true, "0.7853982"},
      {-3, true, "-3"},
      {3.14159265358979, true, "3.141593"},
      {1e-7, true, "1E-07"},
      {12345678, true, "1.234568E+07"},
      {1234567, true, "1234567"},
      {99999999, true, "1E+08"},
      {0, true, "0"},
      {-0.0, true, "0"},
      {0.1, true, "0.1"},
      {0.0001, true, "0.0001"},
      {0.00001, true, "1E-05"},
      {0.000099999999, true, "0.0001"},  // rounds up into fixed form
      {-2.5e20, true, "-2.5E+20"},
      {-0.5, true, "-0.5"},
      {0.1, false, "0.1"},
      {static_cast<double>(0.1f), false, "0.100000001490116"},
      {1.0 / 3, false, "0.333333333333333"},
      {123456789012345, false, "123456789012345"},
      {1e15, false, "1E+15"},
      {1e-5, false, "1E-05"},
      {-0.0, false, "0"},
      {NaN, false, "NaN"},
      {Inf, true, "Infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in << (c.single ? " as Single" : " as Double"));
    // The table holds doubles, so the cast must come first: 0.1 as a Single reads "0.1", but the
    // same Single widened to double shows its error in 15 digits.
    EXPECT_EQ(c.single ? SingleText(static_cast<Single>(c.in)) : DoubleText(c.in), c.out);
  }
}

TEST(NumberTextTest, PrintedNumbersCarrySignBlankAndTrailingBlank) {
  struct Case {
    double in;
    const char* out;
  };
  const Case cases[] = {{12, " 12 "}, {-3, "-3 "}, {0, " 0 "}, {-0.0, " 0 "}, {0.5, " 0.5 "}, {1e-7, " 1E-07 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(PrintNumberText(c.in), c.out);
  }
}

}  // namespace
}  // namespace fnav
