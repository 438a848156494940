#pragma once
// The numeric routines over the training samples and class statistics of
// the workspace's TrainingData. Classes are numbered 1..8; n is the number
// of channel slots used (5 everywhere in the program).
#include "workspace/training_data.h"

namespace velumbra {

// Every class's sample count becomes 0.
void ClearTrainCounts(TrainingData& training);

// For every class: ClassMean and ClassSigma entries 0..n-1 and ClassMatrix
// elements [1..n][1..n] become 0. ClassDet stays as it is. The statistics
// routines add to these arrays, so this comes first. n is held to 0..7, the
// room the arrays have.
void ClearClassStatistics(TrainingData& training, int n);

}  // namespace velumbra
