#pragma once
#include <cstdint>

namespace fnav {

// 24-bit colours: red + 256 * green + 65536 * blue.
using Color = std::int32_t;

constexpr Color RGB(int r, int g, int b) { return r + 256 * g + 65536 * b; }
constexpr int RedOf(Color c) { return c & 0xFF; }
constexpr int GreenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(Color c) { return (c >> 16) & 0xFF; }

constexpr Color Black = 0;
constexpr Color Red = 255;
constexpr Color Green = 65280;
constexpr Color Yellow = 65535;
constexpr Color Blue = 16711680;
constexpr Color White = 16777215;
constexpr Color Orange = RGB(255, 128, 0);
constexpr Color LightGrey = RGB(180, 180, 180);
constexpr Color Grey = RGB(120, 120, 120);
constexpr Color Magenta = RGB(255, 0, 255);
constexpr Color Cyan = RGB(0, 255, 255);
constexpr Color DarkGreen = RGB(0, 128, 0);
constexpr Color DarkGrey = RGB(64, 64, 64);

// The system colour of button surfaces; the window layer maps it to its palette.
constexpr Color ButtonFace = -2147483633;  // 0x8000000F

}  // namespace fnav
