#pragma once
// The parameters of the supervised classifiers as the statistics window edits
// them: the box factor in tenths and the three acceptance thresholds, with
// the ranges of its spin edits. No widgets here; the statistics window and
// velumbra-batch both hand their values over through these.
#include "workspace/workspace.h"

namespace velumbra {

// "Faktor f. QUAD" (x 10) and the three "Schwelle" spin edits.
inline constexpr int QuadFactorTenthsMin = 10;
inline constexpr int QuadFactorTenthsMax = 35;
inline constexpr int ThresholdMin = 1;
inline constexpr int ThresholdMax = 255;

struct ClassifierParameters {
  int QuadFactorTenths = 15;
  int ThresholdMiDi = 20;
  int ThresholdMaxLik = 20;
  int ThresholdMaha = 20;
};

// What the spin edits show for the workspace's parameters: the factor times
// 10 rounded, each value held to the range of its spin edit.
ClassifierParameters ShownParameters(const Workspace& ws);

// "zurück": every trained class takes part in the classifiers
// (TrainCountCopy = TrainCount), and the thresholds and the factor become
// the given ones.
void TakeOverParameters(Workspace& ws, const ClassifierParameters& parameters);

}  // namespace velumbra
