#include "training/matrix_routines.h"

#include <algorithm>

namespace velumbra {

void ClearTrainCounts(TrainingData& training)
{
  for (int k = 1; k <= 8; ++k) training.TrainCount[static_cast<std::size_t>(k)] = 0;
}

void ClearClassStatistics(TrainingData& training, int n)
{
  // Matrix rows and columns 1..n must stay inside 0..7.
  const int used = std::clamp(n, 0, 7);
  for (int k = 1; k <= 8; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    for (int j = 0; j < used; ++j) {
      training.ClassMean[kk][static_cast<std::size_t>(j)] = 0.0;
      training.ClassSigma[kk][static_cast<std::size_t>(j)] = 0.0;
    }
    for (int j = 1; j <= used; ++j)
      for (int l = 1; l <= used; ++l)
        training.ClassMatrix[kk][static_cast<std::size_t>(j)][static_cast<std::size_t>(l)] = 0.0;
  }
}

}  // namespace velumbra
