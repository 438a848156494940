// The four supervised classifiers on a full 480 x 480 set of textured
// channels with eight trained classes whose statistics come from samples of
// the set itself. Each iteration classifies the whole scene.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/surface.h"
#include "training/matrix_routines.h"
#include "workbench/classifiers.h"
#include "workspace/workspace.h"
#include "bench_support.h"

namespace {

using namespace velumbra;

// Five channels of gradients with noise on top, never 0; eight classes of 60
// samples each, taken from eight blocks of the scene.
std::unique_ptr<Workspace> TrainedSet()
{
  auto ws = std::make_unique<Workspace>();
  ws->Bench.SetLoaded = true;
  ws->Bench.SceneTitle = "Bench";
  bench::FillTexturedChannels(*ws, 4711u);
  for (int s = 1; s <= 5; ++s) ws->ClassifyChannels[static_cast<std::size_t>(s)] = s;

  TrainingData& t = ws->Training;
  ClassCounts counts{};
  for (int k = 1; k <= 8; ++k) {
    const int left = 20 + 50 * k;
    const int top = 30 + 40 * k;
    int i = 0;
    for (int dx = 0; dx < 10; ++dx)
      for (int dy = 0; dy < 6; ++dy) {
        ++i;
        for (int s = 1; s <= 5; ++s)
          t.TrainSamples[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)][static_cast<std::size_t>(i)] =
              ws->ChannelCube.At(s, left + 3 * dx, top + 3 * dy);
      }
    counts[static_cast<std::size_t>(k)] = i;
    ws->TrainCountCopy[static_cast<std::size_t>(k)] = i;
  }
  ClearClassStatistics(t, 5);
  int error = 0;
  ComputeClassStatistics(t, 5, counts, error);
  t.QuadFactor = 1.5;
  ws->ThresholdMiDi = 40;
  ws->ThresholdMaxLik = 60;
  ws->ThresholdMaha = 200;
  return ws;
}

struct ClassifierBench {
  ClassifierBench() : ws((bench::EnsureGuiApplication(), TrainedSet())), picture(522, 480, clWhite) {}
  std::unique_ptr<Workspace> ws;
  Surface picture;
};

ClassifierBench& Bench()
{
  static ClassifierBench bench;
  return bench;
}

void BM_Classifier(benchmark::State& state)
{
  ClassifierBench& b = Bench();
  const auto which = static_cast<Classifier>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RunClassifier(*b.ws, which, b.picture));
  int classified = 0;
  for (int k = 1; k <= 8; ++k) classified += b.ws->Bench.ClassifiedCount[static_cast<std::size_t>(k)];
  state.counters["classified"] = classified;
}
BENCHMARK(BM_Classifier)
    ->ArgName("Quad_MiDi_MaxLik_Maha")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
