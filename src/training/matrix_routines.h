#pragma once
// The numeric routines over the training samples and class statistics of
// the workspace's TrainingData. Classes are numbered 1..8; n is the number
// of channel slots used (5 everywhere in the program).
//
// Layout: ClassMean[k][j] and ClassSigma[k][j] belong to channel slot j + 1
// (j = 0..n-1); ClassMatrix[k][j][l] pairs channel slots j and l (1..n), and
// so does every matrix handed to Determinant and InvertMatrix.
#include <array>
#include <cstddef>
#include <cstdint>

#include "workspace/training_data.h"

namespace velumbra {

// Sample counts of the eight classes, entries 1..8 (entry 0 unused).
using ClassCounts = std::array<int, 9>;

// Error codes of InvertMatrix and InvertClassMatrices.
inline constexpr int MatrixOk = 0;
inline constexpr int MatrixPivotReused = 1;  // singular: a pivot column was chosen a second time
inline constexpr int MatrixZeroPivot = 2;    // singular: the pivot element is 0
inline constexpr int MatrixClassSkipped = 4; // class with too few samples or determinant 0

// The rejection value of the maximum-likelihood discriminant.
inline constexpr double MaxLikRejected = 255.0;

// Every class's sample count becomes 0.
void ClearTrainCounts(TrainingData& training);

// For every class: ClassMean and ClassSigma entries 0..n-1 and ClassMatrix
// elements [1..n][1..n] become 0. ClassDet stays as it is. The statistics
// routines add to these arrays, so this comes first. n is held to 0..7, the
// room the arrays have.
void ClearClassStatistics(TrainingData& training, int n);

// Mean, covariance matrix (divisor m - 1), its determinant and the sample
// standard deviations of every class with m = counts[k] > 1 samples; classes
// with at most one sample keep what they hold. Means, covariances and
// deviations are added to the arrays' contents. n is held to 0..5, the slots
// the samples have; counts to 0..255.
void ComputeClassMoments(TrainingData& training, int n, const ClassCounts& counts);

// Determinant of elements [1..n][1..n] by Gaussian elimination with partial
// pivoting (the topmost row wins on equal magnitudes). No tolerance: a
// singular matrix gives 0 or a value close to it.
double Determinant(int n, ClassMatrixArray m);

// Gauss-Jordan inversion with full pivoting of elements [1..n][1..n], in
// place. error: MatrixOk, MatrixPivotReused or MatrixZeroPivot; on error the
// matrix is left partly transformed.
void InvertMatrix(int n, ClassMatrixArray& m, int& error);

// Inverts ClassMatrix of every class with counts[k] > 1 and ClassDet[k] != 0,
// in class order; any other class gives MatrixClassSkipped. error is the code
// left by class 8. A class whose inversion fails gets ClassDet 0, so that it
// counts as singular from then on (the maximum-likelihood discriminant
// rejects it) instead of being judged through a half-transformed matrix.
void InvertClassMatrices(TrainingData& training, int n, const ClassCounts& counts, int& error);

// ComputeClassMoments, then InvertClassMatrices.
void ComputeClassStatistics(TrainingData& training, int n, const ClassCounts& counts, int& error);

// pixel[i] - mean[i], i = 0..4.
std::array<double, 5> DiffVector5(const std::array<std::uint8_t, 5>& pixel, const std::array<double, 8>& mean);

// y[i] = sum over j = 0..4 of v[j] * ClassMatrix[k][j + 1][i + 1]. k is 1..8.
std::array<double, 5> MatVec5(const TrainingData& training, int k, const std::array<double, 5>& v);

// Sum of a[i] * b[i] over i = 0..4.
double DotProduct5(const double* a, const double* b);

// The same for any arrays of at least five entries (the 8-entry mean rows and
// the 5-entry vectors above).
template <std::size_t NA, std::size_t NB>
double DotProduct5(const std::array<double, NA>& a, const std::array<double, NB>& b)
{
  static_assert(NA >= 5 && NB >= 5, "DotProduct5 reads five entries");
  return DotProduct5(a.data(), b.data());
}

// The maximum-likelihood discriminant of class k (1..8) for a pixel: with D2
// the squared Mahalanobis distance through the inverted covariance matrix,
// 0.5 * D2 + ln ClassDet[k] - ln 0.2. Smaller is better. MaxLikRejected when
// D2 >= training.MaxLikThreshold, when ClassDet[k] <= 0 (a singular or not
// positive definite covariance) or when D2 is not a finite number.
double MaxLikDiscriminant(const TrainingData& training, int k, const std::array<std::uint8_t, 5>& pixel,
                          const std::array<double, 8>& mean);

}  // namespace velumbra
