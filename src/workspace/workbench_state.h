#pragma once
// The analysis workbench's state that outlives its window and that other
// windows read.
#include <array>
#include <cstdint>
#include <string>

#include "platform/colour.h"
#include "workspace/channel_cube.h"

namespace velumbra {

struct LimitPair {
  int Lower = 0;
  int Upper = 0;
};

struct ClassFrameRect {
  int X1 = 0;
  int X2 = 0;
  int Y1 = 0;
  int Y2 = 0;
};

// Options of the principal-component transform ("HKTeingabe").
struct PcaOptions { bool Stretch = false; bool Print = false; int Scale = 3; };

struct WorkbenchState {
  bool SetLoaded = false;
  std::array<LimitPair, 9> StretchLimits{};    // channels 1..8, set on loading
  std::array<LimitPair, 9> StretchSnapshot{};  // the stretch spin values for the magnifiers
  std::string SceneTitle;
  int PaletteNumber = 0;  // 1..13
  int ClusterMax = 0;     // the values of the last clustering, kept for the settings
  int ClusterRadius = 0;
  bool ClassFrameOn = false;
  ClassFrameRect ClassFrame;
  std::array<std::int32_t, 9> ClassifiedCount{};  // pixels of each class 1..8 in the last classification
  bool MagnifierPositionMode = false;
  bool ChildWindowOpened = false;  // a child window was opened since the last activation
  PcaOptions Pca;
  std::array<TColor, 17> LegendColors{};  // results legend: 1..8 classes, 9..16 marking objects
};

}  // namespace velumbra
