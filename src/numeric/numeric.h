#pragma once
// Single storage with double-precision intermediates, round-half-even conversions,
// and the texts of numbers used by labels and canvases.
#include <cstdint>
#include <string>

namespace fnav {

using Single = float;
using Integer = std::int16_t;
using Long = std::int32_t;

// Rounds a double-precision intermediate to the Single it is stored as.
inline Single ToSingle(double v) { return static_cast<Single>(v); }

// Decimal constants compared with Singles are rounded to Single first.
inline bool LessThanConst(Single a, double constant) { return a < ToSingle(constant); }

// Nearest integer, halves to the even neighbour; saturates at the type's limits
// (NaN gives 0) instead of overflowing.
Integer CInt(double v);
Long CLng(double v);

// Fixed-point texts "0.00", "0.000", "0.0000": exactly `decimals` digits after the
// point, a minus sign for negatives. A Single is first taken to its 7-digit decimal
// form and a Double to 15 digits, then rounded half away from zero, so 9.995 gives
// "10.00" as users expect.
std::string FormatFixed(Single v, int decimals);
std::string FormatFixed(double v, int decimals);
inline std::string Format00(Single v) { return FormatFixed(v, 2); }
inline std::string Format000(Single v) { return FormatFixed(v, 3); }
inline std::string Format0000(Single v) { return FormatFixed(v, 4); }

// Shortest text without blanks: up to 7 significant digits for a Single, 15 for a
// Double (12.5, 40, 0.7853982, -3, 1E-07).
std::string SingleText(Single v);
std::string DoubleText(double v);

// A number printed as a number on a canvas: a blank (or the minus sign) before it
// and a blank after it (" 12 ", "-3 ").
std::string PrintNumberText(double v);

}  // namespace fnav
