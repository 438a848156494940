// The five index views and the clustering (64 clusters, radius 7) on a full
// set of eight textured channels, drawn into a picture of the paint box's
// size (522 x 480). Each iteration redraws the whole picture.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/surface.h"
#include "workbench/clustering.h"
#include "workbench/indices.h"
#include "workspace/workspace.h"
#include "bench_support.h"

namespace {

using namespace velumbra;

// Smooth gradients with a fine texture on top, never 0, so every channel
// counts as present and the clustering fills its whole table.
std::unique_ptr<Workspace> TexturedSet()
{
  auto ws = std::make_unique<Workspace>();
  ws->Bench.SceneTitle = "Bench";
  ws->Bench.PaletteNumber = 3;
  ws->Bench.SetLoaded = true;
  ws->IndexAngle = 45.0f;
  for (int s = 1; s <= 5; ++s) ws->ClassifyChannels[static_cast<std::size_t>(s)] = s;
  bench::FillTexturedChannels(*ws, 12345u);
  return ws;
}

struct IndexBench {
  IndexBench() : ws((bench::EnsureGuiApplication(), TexturedSet())), picture(522, 480, clWhite) {}
  std::unique_ptr<Workspace> ws;
  Surface picture;
};

IndexBench& Bench()
{
  static IndexBench bench;
  return bench;
}

void BM_ShowIndex(benchmark::State& state)
{
  IndexBench& b = Bench();
  const auto kind = static_cast<IndexKind>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ShowIndex(*b.ws, kind, 4, 3, b.picture));
}
BENCHMARK(BM_ShowIndex)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_Clustering(benchmark::State& state)
{
  IndexBench& b = Bench();
  int founded = 0;
  for (auto _ : state) {
    const auto run = RunClustering(*b.ws, 64, 7, b.picture);
    founded = run ? run->ClusterCount : 0;
    benchmark::DoNotOptimize(founded);
  }
  state.counters["clusters"] = founded;
}
BENCHMARK(BM_Clustering)->Unit(benchmark::kMillisecond);

void BM_SimilarityFill(benchmark::State& state)
{
  IndexBench& b = Bench();
  SimilarityFill fill;
  fill.Start(*b.ws, b.picture);
  for (auto _ : state) benchmark::DoNotOptimize(fill.Fill(*b.ws, 240, 240, b.picture));
}
BENCHMARK(BM_SimilarityFill)->Unit(benchmark::kMillisecond);

}  // namespace
