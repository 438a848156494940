#pragma once
// Training samples and class statistics, shared by the training window, the
// statistics window and the classifiers. Classes are numbered 1..8.
#include <array>
#include <cstdint>

namespace velumbra {

using ClassMatrixArray = std::array<std::array<double, 8>, 8>;  // rows, columns 0..7; 1..n used

struct TrainingData {
  std::array<std::uint16_t, 9> TrainCount{};  // samples of each class, 0..255
  // [class 1..8][channel slot 1..5][sample 1..255]
  std::array<std::array<std::array<std::uint16_t, 256>, 6>, 9> TrainSamples{};

  std::array<std::array<double, 8>, 9> ClassMean{};   // [class][slot 0..n-1]
  std::array<std::array<double, 8>, 9> ClassSigma{};  // [class][slot 0..n-1]
  std::array<ClassMatrixArray, 9> ClassMatrix{};       // covariance, then its inverse
  std::array<double, 9> ClassDet{};
  double QuadFactor = 0.0;
  double MaxLikThreshold = 0.0;
};

}  // namespace velumbra
