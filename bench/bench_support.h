#pragma once
// What the benchmarks share: a GUI application for text drawing, and a set
// of textured channels in a workspace.
#include <cstdint>
#include <functional>
#include <memory>

#include "workspace/workspace.h"

namespace velumbra::bench {

// Text drawing needs the font machinery of a GUI application (offscreen).
void EnsureGuiApplication();

// The median CPU time of this thread, in seconds, over runs calls of work.
// CPU time rather than wall time: the ratios to the floors stay meaningful on
// a machine that other work keeps busy.
double MedianCpuSeconds(int runs, const std::function<void()>& work);

// Channels 1..8 of smooth gradients with a fine texture on top, never 0, so
// every channel counts as present and histograms spread over most values.
void FillTexturedChannels(Workspace& ws, std::uint32_t seed);

}  // namespace velumbra::bench
