// Benchmarks of the per-pixel table routines the display loops rely on.
#include <benchmark/benchmark.h>

#include "workspace/index_and_palettes.h"

namespace {

// Each benchmark run takes its kind, 1 to 5, from DenseRange.
void BM_TwoChannelIndexPlane(benchmark::State& state)
{
  // Each iteration covers a 480 x 480 plane; a and b are masked to 0..255, so values wrap after
  // 255.
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) {
    long sum = 0;
    for (int a = 0; a < 480; ++a)
      for (int b = 0; b < 480; ++b) sum += velumbra::TwoChannelIndex(kind, a & 255, b & 255, 45.0f);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TwoChannelIndexPlane)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_BuildAllPalettes(benchmark::State& state)
{
  velumbra::PaletteTable palette{};
  for (auto _ : state) {
    // Palette numbers 0 through 13 are built in turn into the same table.
    for (int n = 0; n <= 13; ++n) velumbra::BuildPalette(n, palette);
    benchmark::DoNotOptimize(palette);
  }
}
BENCHMARK(BM_BuildAllPalettes);

}  // namespace

BENCHMARK_MAIN();
