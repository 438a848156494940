/*
 * Shared helpers for the benchmarks: a one-time offscreen GUI application, the median of
 * per-thread CPU times over repeated calls, and a fixed pseudo-random fill of channels 1..8, so
 * every run sees the same data.
 */
#include "bench_support.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace velumbra::bench {

void EnsureGuiApplication()
{
  if (QGuiApplication::instance() != nullptr) return;
  // The last argument 0 keeps any platform already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "velumbra_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

double MedianCpuSeconds(int runs, const std::function<void()>& work)
{
  std::vector<double> seconds;
  for (int r = 0; r < runs; ++r) {
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    seconds.push_back(static_cast<double>(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) * 1e-9);
  }
  std::sort(seconds.begin(), seconds.end());
  // This is the upper median, index 4 of 9 runs; runs must be positive.
  return seconds[seconds.size() / 2];
}

void FillTexturedChannels(Workspace& ws, std::uint32_t seed)
{
  std::uint32_t noise = seed;
  for (int channel = 1; channel <= 8; ++channel)
    for (int x = 1; x <= 480; ++x)
      for (int y = 1; y <= 480; ++y) {
        noise = noise * 1664525u + 1013904223u;
        const int gradient = (x * (channel + 1) + y * (9 - channel)) / 8;
        const int texture = static_cast<int>((noise >> 24) % 41) - 20;
        // The sum stays positive (gradient at most 600, texture -20..20), so % 254 gives 0..253
        // and every value lands in 1..254, never 0.
        ws.ChannelCube.At(channel, x, y) = static_cast<std::uint8_t>(1 + (gradient + texture + 512) % 254);
      }
}

}  // namespace velumbra::bench
