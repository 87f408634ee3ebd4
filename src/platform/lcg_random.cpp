#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace fnav {

namespace {
constexpr std::uint64_t Modulus = 1u << 24;
constexpr std::uint64_t Mask = Modulus - 1;
}

Single LcgRandom::Rnd() {
  state_ = static_cast<std::uint32_t>((static_cast<std::uint64_t>(state_) * 1140671485u + 12820163u) % Modulus);
  // The state has 24 bits and a Single 24 bits of mantissa: the quotient is exact,
  // so it is always below 1.
  return static_cast<Single>(state_) / static_cast<Single>(Modulus);
}

void LcgRandom::Randomize(double seed) {
  if (seed == 0) seed = 0.0;  // -0 and +0 seed alike
  std::uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  // Mix all the bits so that seeds a fraction of a second apart start far apart.
  bits ^= bits >> 33;
  bits *= 0xFF51AFD7ED558CCDull;
  bits ^= bits >> 33;
  bits *= 0xC4CEB9FE1A85EC53ull;
  bits ^= bits >> 33;
  // The seed is combined with the state rather than put in its place: generators
  // re-seeded from one clock reading keep apart. For a given seed the step is a
  // bijection of the 24-bit state, so different states always stay different.
  std::uint64_t x = (state_ ^ bits) & Mask;
  x ^= x >> 12;
  x = (x * 0x2C1B3Du) & Mask;
  x ^= x >> 11;
  x = (x * 0x297A2Du) & Mask;
  x ^= x >> 13;
  state_ = static_cast<std::uint32_t>(x);
}

}  // namespace fnav
