// The number texts that labels and canvases show on every tick.
#include <benchmark/benchmark.h>

#include "numeric/numeric.h"

namespace {

// The value moves every iteration, so successive calls format different numbers. From -12.345 in
// steps of 0.01 it passes zero after about 1235 iterations.
void BM_Format00(benchmark::State& state) {
  fnav::Single v = -12.345f;
  for (auto _ : state) {
    std::string text = fnav::Format00(v);
    benchmark::DoNotOptimize(text);
    v += 0.01f;
  }
}
BENCHMARK(BM_Format00);

void BM_SingleText(benchmark::State& state) {
  fnav::Single v = 0.7853982f;
  for (auto _ : state) {
    std::string text = fnav::SingleText(v);
    benchmark::DoNotOptimize(text);
    v += 0.01f;
  }
}
BENCHMARK(BM_SingleText);

// Counting up from 0 by 1 supplies whole numbers only, unlike the fractional values above.
void BM_PrintNumberText(benchmark::State& state) {
  double v = 0;
  for (auto _ : state) {
    std::string text = fnav::PrintNumberText(v);
    benchmark::DoNotOptimize(text);
    v += 1;
  }
}
BENCHMARK(BM_PrintNumberText);

}  // namespace

BENCHMARK_MAIN();
