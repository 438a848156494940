// The workbench's views on a full set of eight textured channels, drawn into
// a picture of the paint box's size (522 x 480): single channel, composite,
// histogram and scatter. Each view redraws the whole picture per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/surface.h"
#include "workbench/views.h"
#include "workspace/workspace.h"
#include "bench_support.h"

namespace {

using namespace velumbra;

// Eight channels of smooth gradients with a fine texture on top, never 0,
// so every channel counts as present and histograms spread over most values.
std::unique_ptr<Workspace> TexturedSet()
{
  auto ws = std::make_unique<Workspace>();
  ws->Bench.SceneTitle = "Bench";
  ws->Bench.PaletteNumber = 3;
  bench::FillTexturedChannels(*ws, 12345u);
  return ws;
}

struct ViewBench {
  ViewBench() : ws((bench::EnsureGuiApplication(), TexturedSet())), picture(522, 480, clWhite)
  {
    limits.fill(LimitPair{20, 230});
  }
  std::unique_ptr<Workspace> ws;
  Surface picture;
  std::array<LimitPair, 9> limits{};
};

ViewBench& Bench()
{
  static ViewBench bench;
  return bench;
}

void BM_ShowChannel(benchmark::State& state)
{
  ViewBench& b = Bench();
  const bool paletteMode = state.range(0) != 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ShowChannel(*b.ws, 4, b.limits[4], paletteMode, b.picture));
  }
}
BENCHMARK(BM_ShowChannel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ShowComposite(benchmark::State& state)
{
  ViewBench& b = Bench();
  for (auto _ : state) benchmark::DoNotOptimize(ShowComposite(*b.ws, 4, 3, 2, b.limits, b.picture));
}
BENCHMARK(BM_ShowComposite)->Unit(benchmark::kMillisecond);

void BM_ShowHistogram(benchmark::State& state)
{
  ViewBench& b = Bench();
  for (auto _ : state) benchmark::DoNotOptimize(ShowHistogram(*b.ws, 5, b.picture));
}
BENCHMARK(BM_ShowHistogram)->Unit(benchmark::kMillisecond);

void BM_ShowScatter(benchmark::State& state)
{
  ViewBench& b = Bench();
  for (auto _ : state) benchmark::DoNotOptimize(ShowScatter(*b.ws, 4, 3, b.picture));
}
BENCHMARK(BM_ShowScatter)->Unit(benchmark::kMillisecond);

}  // namespace
