// The four supervised classifiers on a full 480 x 480 set of textured
// channels with eight trained classes whose statistics come from samples of
// the set itself. Each iteration classifies the whole scene.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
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

// The floor: the same decisions as a plain loop, nothing painted, no class
// plane, no counts: the five values of each pixel against the eight classes.
void BM_ClassifierFloor(benchmark::State& state)
{
  ClassifierBench& b = Bench();
  Workspace& ws = *b.ws;
  const auto which = static_cast<Classifier>(state.range(0));
  TrainingData& t = ws.Training;
  t.MaxLikThreshold = ws.ThresholdMaxLik;
  const double f = t.QuadFactor;
  for (auto _ : state) {
    long decided = 0;
    for (int x = 1; x <= 480; ++x)
      for (int y = 1; y <= 480; ++y) {
        std::array<std::uint8_t, 5> v{};
        for (int s = 0; s < 5; ++s) v[static_cast<std::size_t>(s)] = ws.ChannelCube.At(s + 1, x, y);
        double best = 255.0;
        int winner = 0;
        for (int k = 1; k <= 8; ++k) {
          const auto& m = t.ClassMean[static_cast<std::size_t>(k)];
          double value = 0.0;
          if (which == Classifier::Quad) {
            bool inside = true;
            for (std::size_t j = 0; j < 5; ++j) {
              const double spread = f * t.ClassSigma[static_cast<std::size_t>(k)][j];
              inside = inside && std::nearbyint(m[j] - spread) <= v[j] && v[j] <= std::nearbyint(m[j] + spread);
            }
            if (inside) winner = k;
            continue;
          }
          if (which == Classifier::MaxLik) {
            value = MaxLikDiscriminant(t, k, v, m);
          } else {
            for (std::size_t j = 0; j < 5; ++j) value += (v[j] - m[j]) * (v[j] - m[j]);
            value = which == Classifier::MiDi ? std::sqrt(value) : 0.5 * value;
          }
          if (value < best) {
            best = value;
            winner = k;
          }
        }
        decided += winner;
      }
    benchmark::DoNotOptimize(decided);
  }
}
BENCHMARK(BM_ClassifierFloor)
    ->ArgName("Quad_MiDi_MaxLik_Maha")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
