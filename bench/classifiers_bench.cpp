// The four supervised classifiers on a full 480 x 480 set of textured
// channels with eight trained classes whose statistics come from samples of
// the set itself. Each iteration classifies the whole scene; beside them the
// plain one-pixel loop and the floor, with the ratios as counters.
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

// The plain way, for comparison: one pixel after another, each class through
// the one-pixel routines (DiffVector5, DotProduct5, MaxLikDiscriminant) and
// the box rule; nothing painted, no class plane, no counts.
long PlainDecisions(Workspace& ws, Classifier which)
{
  TrainingData& t = ws.Training;
  t.MaxLikThreshold = ws.ThresholdMaxLik;
  const double f = t.QuadFactor;
  long decided = 0;
  for (int x = 1; x <= 480; ++x)
    for (int y = 1; y <= 480; ++y) {
      std::array<std::uint8_t, 5> v{};
      for (int s = 0; s < 5; ++s) v[static_cast<std::size_t>(s)] = ws.ChannelCube.At(s + 1, x, y);
      double best = 255.0;
      int winner = 0;
      for (int k = 1; k <= 8; ++k) {
        const auto& m = t.ClassMean[static_cast<std::size_t>(k)];
        if (which == Classifier::Quad) {
          bool inside = true;
          for (std::size_t j = 0; j < 5; ++j) {
            const double spread = f * t.ClassSigma[static_cast<std::size_t>(k)][j];
            inside = inside && std::nearbyint(m[j] - spread) <= v[j] && v[j] <= std::nearbyint(m[j] + spread);
          }
          if (inside) winner = k;
          continue;
        }
        double value = 0.0;
        if (which == Classifier::MaxLik) {
          value = MaxLikDiscriminant(t, k, v, m);
        } else {
          const std::array<double, 5> d = DiffVector5(v, m);
          value = which == Classifier::MiDi ? std::sqrt(DotProduct5(d, d)) : 0.5 * DotProduct5(d, d);
        }
        if (value < best) {
          best = value;
          winner = k;
        }
      }
      decided += winner;
    }
  return decided;
}

// The floor: the least work any classifier's result needs, reading the five
// planes once and writing the class plane.
void FloorPass(Workspace& ws)
{
  const std::uint8_t* p[5];
  for (int s = 0; s < 5; ++s) p[s] = ws.ChannelCube.Plane(s + 1);
  std::uint8_t* out = ws.ChannelCube.Plane(ChannelCubeRaster::ClassPlane);
  benchmark::DoNotOptimize(p);
  for (std::size_t cell = 0; cell < ChannelCubeRaster::PlaneSize; ++cell)
    out[cell] = static_cast<std::uint8_t>((p[0][cell] ^ p[1][cell] ^ p[2][cell] ^ p[3][cell] ^ p[4][cell]) & 0x70);
  benchmark::ClobberMemory();
}

constexpr double PixelClasses = 480.0 * 480.0 * 8.0;

// Each classifier over the whole scene. The counters, from medians of the CPU
// time of this thread taken side by side: ns_pixel_class, the classifier's
// time per pixel and class; x_floor, how many times the floor it takes;
// plain_x, how many times faster it is than the plain one-pixel loop.
void BM_Classifier(benchmark::State& state)
{
  ClassifierBench& b = Bench();
  const auto which = static_cast<Classifier>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RunClassifier(*b.ws, which, b.picture));
  int classified = 0;
  for (int k = 1; k <= 8; ++k) classified += b.ws->Bench.ClassifiedCount[static_cast<std::size_t>(k)];
  state.counters["classified"] = classified;

  const double run = bench::MedianCpuSeconds(9, [&] { benchmark::DoNotOptimize(RunClassifier(*b.ws, which, b.picture)); });
  const double floor = bench::MedianCpuSeconds(9, [&] { FloorPass(*b.ws); });
  const double plain = bench::MedianCpuSeconds(5, [&] { benchmark::DoNotOptimize(PlainDecisions(*b.ws, which)); });
  RunClassifier(*b.ws, which, b.picture);  // the class plane as the classifier leaves it
  state.counters["ns_pixel_class"] = run / PixelClasses * 1e9;
  state.counters["x_floor"] = run / floor;
  state.counters["plain_x"] = plain / run;
}
BENCHMARK(BM_Classifier)
    ->ArgName("Quad_MiDi_MaxLik_Maha")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_ClassifierPlain(benchmark::State& state)
{
  ClassifierBench& b = Bench();
  const auto which = static_cast<Classifier>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(PlainDecisions(*b.ws, which));
}
BENCHMARK(BM_ClassifierPlain)
    ->ArgName("Quad_MiDi_MaxLik_Maha")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ClassifierFloor(benchmark::State& state)
{
  ClassifierBench& b = Bench();
  for (auto _ : state) FloorPass(*b.ws);
}
BENCHMARK(BM_ClassifierFloor)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
