#pragma once
// A random source that returns the values a test gives it, and remembers the seeds.
#include <cstddef>
#include <vector>

#include "platform/platform.h"

namespace fnav::testing {

class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<Single> values) : Values(std::move(values)) {}
  // Repeats the last value once the script runs out (0 for an empty script).
  Single Rnd() override {
    ++Draws;
    if (Values.empty()) return 0;
    const Single v = Values[next_ < Values.size() ? next_ : Values.size() - 1];
    ++next_;
    return v;
  }
  void Randomize(double seed) override {
    Seeds.push_back(seed);
    SeededAtDraw.push_back(Draws);
  }

  std::vector<Single> Values;
  std::vector<double> Seeds;
  std::vector<int> SeededAtDraw;  // how many draws had been made at each re-seed
  int Draws = 0;

 private:
  std::size_t next_ = 0;
};

}  // namespace fnav::testing
