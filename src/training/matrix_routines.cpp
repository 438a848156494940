#include "training/matrix_routines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velumbra {
namespace {

constexpr std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// Matrix rows and columns 1..n must stay inside 0..7.
int MatrixOrder(int n) { return std::clamp(n, 0, 7); }

// The samples hold channel slots 1..5 only.
int SampleSlots(int n) { return std::clamp(n, 0, 5); }

int SampleCount(const ClassCounts& counts, int k) { return std::clamp(counts[Index(k)], 0, 255); }

bool IsClass(int k) { return k >= 1 && k <= 8; }

}  // namespace

void ClearTrainCounts(TrainingData& training)
{
  for (int k = 1; k <= 8; ++k) training.TrainCount[Index(k)] = 0;
}

void ClearClassStatistics(TrainingData& training, int n)
{
  const int used = MatrixOrder(n);
  for (int k = 1; k <= 8; ++k) {
    const auto kk = Index(k);
    for (int j = 0; j < used; ++j) {
      training.ClassMean[kk][Index(j)] = 0.0;
      training.ClassSigma[kk][Index(j)] = 0.0;
    }
    for (int j = 1; j <= used; ++j)
      for (int l = 1; l <= used; ++l) training.ClassMatrix[kk][Index(j)][Index(l)] = 0.0;
  }
}

void ComputeClassMoments(TrainingData& training, int n, const ClassCounts& counts)
{
  const int slots = SampleSlots(n);
  for (int k = 1; k <= 8; ++k) {
    const int m = SampleCount(counts, k);
    if (m <= 1) continue;  // no spread can be estimated from one sample
    const auto kk = Index(k);
    const auto& samples = training.TrainSamples[kk];  // [slot 1..5][sample 1..255]
    auto& mean = training.ClassMean[kk];
    auto& sigma = training.ClassSigma[kk];
    auto& cov = training.ClassMatrix[kk];
    const double count = m;
    const double divisor = m - 1;

    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= slots; ++j) mean[Index(j - 1)] += samples[Index(j)][Index(i)] / count;

    for (int i = 1; i <= m; ++i)
      for (int j = 1; j <= slots; ++j) {
        const double dj = samples[Index(j)][Index(i)] - mean[Index(j - 1)];
        for (int l = 1; l <= slots; ++l) {
          const double dl = samples[Index(l)][Index(i)] - mean[Index(l - 1)];
          cov[Index(j)][Index(l)] += dj * dl / divisor;
        }
      }

    training.ClassDet[kk] = Determinant(slots, cov);

    for (int j = 1; j <= slots; ++j) {
      double squares = sigma[Index(j - 1)];
      for (int i = 1; i <= m; ++i) {
        const double d = samples[Index(j)][Index(i)] - mean[Index(j - 1)];
        squares += d * d;
      }
      sigma[Index(j - 1)] = std::sqrt(squares / divisor);
    }
  }
}

double Determinant(int n, ClassMatrixArray a)
{
  n = MatrixOrder(n);
  double sign = 1.0;
  for (int c = 1; c <= n - 1; ++c) {
    const auto cc = Index(c);
    // Pivot: the largest magnitude in column c from row c down; only a
    // strictly larger value displaces the topmost candidate.
    int p = c;
    for (int r = c + 1; r <= n; ++r)
      if (std::fabs(a[Index(r)][cc]) > std::fabs(a[Index(p)][cc])) p = r;
    const auto pp = Index(p);
    if (p != c) sign = -sign;
    std::swap(a[pp][cc], a[cc][cc]);
    const double t = a[cc][cc];
    if (t == 0.0) continue;  // the whole column below is 0 already

    for (int r = c + 1; r <= n; ++r) a[Index(r)][cc] = -a[Index(r)][cc] / t;
    for (int q = c + 1; q <= n; ++q) {
      const auto qq = Index(q);
      std::swap(a[pp][qq], a[cc][qq]);
      const double u = a[cc][qq];
      if (u != 0.0)
        for (int r = c + 1; r <= n; ++r) a[Index(r)][qq] += u * a[Index(r)][cc];
    }
  }
  double product = sign;
  for (int i = 1; i <= n; ++i) product *= a[Index(i)][Index(i)];
  return product;
}

void InvertMatrix(int n, ClassMatrixArray& a, int& error)
{
  n = MatrixOrder(n);
  error = MatrixOk;
  std::array<int, 8> used{};       // how often each column served as pivot column
  std::array<int, 8> pivotRow{};   // the pivot position of each step
  std::array<int, 8> pivotCol{};
  int row = 1;
  int col = 1;

  for (int step = 1; step <= n; ++step) {
    double big = 0.0;
    for (int j = 1; j <= n; ++j) {
      if (used[Index(j)] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (used[Index(k)] == 0) {
          if (std::fabs(a[Index(j)][Index(k)]) > big) {
            big = std::fabs(a[Index(j)][Index(k)]);
            row = j;
            col = k;
          }
        } else if (used[Index(k)] > 1) {
          error = MatrixPivotReused;
          return;
        }
      }
    }
    // With nothing above 0 left, the previous pivot position stays; its
    // column has served already, so the matrix is singular. Stopping here
    // also covers the last step, where no later search would notice and a
    // wrong "inverse" would come back without an error.
    ++used[Index(col)];
    if (used[Index(col)] > 1) {
      error = MatrixPivotReused;
      return;
    }
    const auto rr = Index(row);
    const auto cc = Index(col);
    if (row != col)
      for (int l = 1; l <= n; ++l) std::swap(a[rr][Index(l)], a[cc][Index(l)]);
    pivotRow[Index(step)] = row;
    pivotCol[Index(step)] = col;
    if (a[cc][cc] == 0.0) {
      error = MatrixZeroPivot;
      return;
    }

    const double q = 1.0 / a[cc][cc];
    a[cc][cc] = 1.0;
    for (int l = 1; l <= n; ++l) a[cc][Index(l)] *= q;
    for (int r = 1; r <= n; ++r) {
      if (r == col) continue;
      const auto ri = Index(r);
      const double d = a[ri][cc];
      a[ri][cc] = 0.0;
      for (int l = 1; l <= n; ++l) a[ri][Index(l)] -= d * a[cc][Index(l)];
    }
  }

  // Undo the row exchanges of the pivots as column exchanges, last first.
  for (int step = n; step >= 1; --step) {
    const int r = pivotRow[Index(step)];
    const int c = pivotCol[Index(step)];
    if (r == c) continue;
    for (int i = 1; i <= n; ++i) std::swap(a[Index(i)][Index(r)], a[Index(i)][Index(c)]);
  }
}

void InvertClassMatrices(TrainingData& training, int n, const ClassCounts& counts, int& error)
{
  error = MatrixOk;
  for (int k = 1; k <= 8; ++k) {
    const auto kk = Index(k);
    if (SampleCount(counts, k) > 1 && training.ClassDet[kk] != 0.0) {
      InvertMatrix(n, training.ClassMatrix[kk], error);
      if (error != MatrixOk) training.ClassDet[kk] = 0.0;
    } else {
      error = MatrixClassSkipped;
    }
  }
}

void ComputeClassStatistics(TrainingData& training, int n, const ClassCounts& counts, int& error)
{
  ComputeClassMoments(training, n, counts);
  InvertClassMatrices(training, n, counts, error);
}

std::array<double, 5> DiffVector5(const std::array<std::uint8_t, 5>& pixel, const std::array<double, 8>& mean)
{
  std::array<double, 5> d;
  for (std::size_t i = 0; i < 5; ++i) d[i] = pixel[i] - mean[i];
  return d;
}

std::array<double, 5> MatVec5(const TrainingData& training, int k, const std::array<double, 5>& v)
{
  std::array<double, 5> y{};
  if (!IsClass(k)) return y;
  const ClassMatrixArray& m = training.ClassMatrix[Index(k)];
  for (std::size_t i = 0; i < 5; ++i) {
    double sum = 0.0;
    for (std::size_t j = 0; j < 5; ++j) sum += v[j] * m[j + 1][i + 1];
    y[i] = sum;
  }
  return y;
}

double DotProduct5(const double* a, const double* b)
{
  double sum = 0.0;
  for (int i = 0; i < 5; ++i) sum += a[i] * b[i];
  return sum;
}

// ln(det) of class k. A classification asks for it 230400 times per class
// with the same determinant, so the last value of each class is kept; the
// result is the same as computing it afresh.
static double LogOfDeterminant(int k, double det)
{
  static std::array<double, 9> lastDet{};
  static std::array<double, 9> lastLog{};
  const std::size_t slot = static_cast<std::size_t>(k);
  if (lastDet[slot] != det || lastDet[slot] == 0.0) {
    lastDet[slot] = det;
    lastLog[slot] = std::log(det);
  }
  return lastLog[slot];
}

double MaxLikDiscriminant(const TrainingData& training, int k, const std::array<std::uint8_t, 5>& pixel,
                          const std::array<double, 8>& mean)
{
  if (!IsClass(k)) return MaxLikRejected;
  const std::array<double, 5> v = DiffVector5(pixel, mean);
  const std::array<double, 5> y = MatVec5(training, k, v);
  const double d = DotProduct5(y, v);
  const double det = training.ClassDet[Index(k)];
  // A non-finite distance (a near-singular inverse) and a determinant that is
  // 0 or negative (a covariance that is not positive definite) reject the
  // class rather than hand a NaN or an infinity to the decision.
  if (!std::isfinite(d) || d >= training.MaxLikThreshold) return MaxLikRejected;
  if (!(det > 0.0) || !std::isfinite(det)) return MaxLikRejected;
  static const double lnFifth = std::log(0.2);
  return 0.5 * d + LogOfDeterminant(k, det) - lnFifth;
}

}  // namespace velumbra
