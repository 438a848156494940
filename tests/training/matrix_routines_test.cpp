// Class statistics from training samples, the determinant and the inversion
// of the covariance matrices, and the per-pixel quantities of the classifiers.
#include "training/matrix_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace velumbra {
namespace {

using Rows = std::vector<std::vector<double>>;

// Rows given 1-based: rows[0] becomes matrix row 1, columns from 1. Every
// other element holds a marker value the routines must not touch.
constexpr double Untouched = -777.0;

// Starts from an 8 x 8 array filled with Untouched and copies rows[r][c] to [r + 1][c + 1]. Row 0,
// column 0 and everything past the given size keep the marker; {{7}} sets only [1][1].
ClassMatrixArray MatrixOf(const Rows& rows)
{
  ClassMatrixArray m;
  for (auto& row : m) row.fill(Untouched);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) m[r + 1][c + 1] = rows[r][c];
  return m;
}

// Determinant by cofactor expansion along the first row: an independent
// reference for small matrices.
double Laplace(const Rows& a)
{
  // Recursion ends at 1 x 1. Each step builds the minor without row 0 and column c and alternates
  // the sign by column, so {{1, 2}, {-1, 3}} gives 1 * 3 - 2 * (-1) = 5.
  const std::size_t n = a.size();
  if (n == 1) return a[0][0];
  double sum = 0.0;
  for (std::size_t c = 0; c < n; ++c) {
    Rows minor;
    for (std::size_t r = 1; r < n; ++r) {
      std::vector<double> row;
      for (std::size_t q = 0; q < n; ++q)
        if (q != c) row.push_back(a[r][q]);
      minor.push_back(row);
    }
    sum += (c % 2 == 0 ? 1.0 : -1.0) * a[0][c] * Laplace(minor);
  }
  return sum;
}

// The largest deviation of original * inverse from the identity, over
// elements [1..n][1..n].
double IdentityError(const Rows& original, const ClassMatrixArray& inverse)
{
  const std::size_t n = original.size();
  double worst = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) {
      double sum = 0.0;
      // The original is 0-based and the inverse 1-based, hence the shifted indices.
      for (std::size_t l = 0; l < n; ++l) sum += original[i][l] * inverse[l + 1][j + 1];
      worst = std::max(worst, std::fabs(sum - (i == j ? 1.0 : 0.0)));
    }
  return worst;
}

// Checks row 0, column 0 and every row or column beyond n over all 8 x 8 elements; for n = 5 that
// includes rows and columns 6 and 7.
void ExpectBorderUntouched(const ClassMatrixArray& m, std::size_t n)
{
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t c = 0; c < 8; ++c)
      if (r == 0 || c == 0 || r > n || c > n) {
        EXPECT_EQ(m[r][c], Untouched) << r << "," << c;
      }
}

// ---- Determinant ----

struct DeterminantCase {
  const char* Name;
  Rows Matrix;
  double Expected;
};

class DeterminantTest : public ::testing::TestWithParam<DeterminantCase> {};

TEST_P(DeterminantTest, GivesTheKnownValue)
{
  const DeterminantCase& c = GetParam();
  const ClassMatrixArray m = MatrixOf(c.Matrix);
  EXPECT_NEAR(Determinant(static_cast<int>(c.Matrix.size()), m), c.Expected, 1e-9);
}

// Tridiagonal: 2 * (4 - 1) + 1 * (-2) = 4. NeedsPivoting: 1 * (50 - 48) - 2 * (40 - 42) + 3 * (32
// - 35) = 2 + 4 - 9 = -3. ZeroPivotInTheMiddle has no zero at the start, but eliminating column 1
// leaves rows {0, 0, 1} and {0, 0, -8}, so column 2 has no pivot.
INSTANTIATE_TEST_SUITE_P(
    KnownMatrices, DeterminantTest,
    ::testing::Values(DeterminantCase{"OneByOne", {{7}}, 7.0},
                      DeterminantCase{"ExchangeNegatesTheSign", {{0, 1}, {1, 0}}, -1.0},
                      DeterminantCase{"Tridiagonal", {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}}, 4.0},
                      DeterminantCase{"NeedsPivoting", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, -3.0},
                      DeterminantCase{"EqualMagnitudesInTheColumn", {{1, 2}, {-1, 3}}, 5.0},
                      DeterminantCase{"SingularRows", {{1, 2}, {2, 4}}, 0.0},
                      DeterminantCase{"ZeroColumn", {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}, 0.0},
                      DeterminantCase{"ZeroPivotInTheMiddle", {{1, 2, 3}, {2, 4, 7}, {3, 6, 1}}, 0.0}),
    [](const auto& info) { return info.param.Name; });

TEST(Determinant, AgreesWithCofactorExpansionOnAFiveByFive)
{
  const Rows a = {{4, -2, 1, 0, 3}, {1, 0, 5, -1, 2}, {-3, 7, 2, 2, 0}, {0, 1, -4, 6, 1}, {2, 2, 0, 1, -5}};
  const double reference = Laplace(a);
  // A zero reference would shrink the relative tolerance below to zero width.
  ASSERT_NE(reference, 0.0);
  EXPECT_NEAR(Determinant(5, MatrixOf(a)), reference, 1e-9 * std::fabs(reference));
}

TEST(Determinant, LeavesTheCallersMatrixAlone)
{
  // The zero at [1][1] makes elimination need an exchange. Comparing all 64 elements with the copy
  // shows none of them changed, border included.
  const Rows a = {{0, 3, 1}, {2, 1, 0}, {5, 0, 4}};
  ClassMatrixArray m = MatrixOf(a);
  const ClassMatrixArray before = m;
  Determinant(3, m);
  EXPECT_EQ(m, before);
}

// ---- InvertMatrix ----

TEST(InvertMatrix, InvertsAKnownThreeByThree)
{
  ClassMatrixArray m = MatrixOf({{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}});
  int error = -1;
  InvertMatrix(3, m, error);
  EXPECT_EQ(error, MatrixOk);
  // The adjugate {{3, 2, 1}, {2, 4, 2}, {1, 2, 3}} divided by the determinant 4.
  const Rows expected = {{0.75, 0.5, 0.25}, {0.5, 1.0, 0.5}, {0.25, 0.5, 0.75}};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(m[r + 1][c + 1], expected[r][c], 1e-12);
  // Inversion, too, may write only [1..3][1..3].
  ExpectBorderUntouched(m, 3);
}

TEST(InvertMatrix, InvertsAFiveByFiveThatNeedsRowAndColumnExchanges)
{
  // Zeros on the diagonal and the largest elements off it: every pivot step
  // exchanges rows, and the exchanges must be undone as column exchanges.
  const Rows a = {{0, 2, 0, 9, 1}, {3, 0, 1, 0, 8}, {7, 1, 0, 2, 0}, {0, 6, 4, 0, 1}, {1, 0, 5, 3, 0}};
  ClassMatrixArray m = MatrixOf(a);
  int error = -1;
  InvertMatrix(5, m, error);
  EXPECT_EQ(error, MatrixOk);
  // Checks original * inverse against the identity instead of comparing with a stored inverse.
  EXPECT_LT(IdentityError(a, m), 1e-12);
  ExpectBorderUntouched(m, 5);
}

TEST(InvertMatrix, DiagonalGivesTheReciprocals)
{
  // Powers of two and -1 have exact reciprocals, which is what allows DOUBLE_EQ here, off-diagonal
  // zeros included.
  ClassMatrixArray m = MatrixOf({{2, 0, 0, 0, 0}, {0, 4, 0, 0, 0}, {0, 0, 0.5, 0, 0}, {0, 0, 0, 8, 0}, {0, 0, 0, 0, -1}});
  int error = -1;
  InvertMatrix(5, m, error);
  EXPECT_EQ(error, MatrixOk);
  const double expected[5] = {0.5, 0.25, 2.0, 0.125, -1.0};
  for (std::size_t i = 0; i < 5; ++i)
    for (std::size_t j = 0; j < 5; ++j) EXPECT_DOUBLE_EQ(m[i + 1][j + 1], i == j ? expected[i] : 0.0);
}

struct SingularCase {
  const char* Name;
  Rows Matrix;
  int Error;
};

class InvertSingularTest : public ::testing::TestWithParam<SingularCase> {};

TEST_P(InvertSingularTest, ReportsTheError)
{
  const SingularCase& c = GetParam();
  ClassMatrixArray m = MatrixOf(c.Matrix);
  int error = -1;
  InvertMatrix(static_cast<int>(c.Matrix.size()), m, error);
  EXPECT_EQ(error, c.Error);
}

// In these cases MatrixZeroPivot comes only from matrices that are zero from the start. Where a
// zero pivot appears only during elimination, as in {{1, 2}, {2, 4}} or {{1, 0}, {0, 0}}, the
// expected code is MatrixPivotReused.
INSTANTIATE_TEST_SUITE_P(
    Singular, InvertSingularTest,
    ::testing::Values(SingularCase{"ZeroMatrix", {{0, 0}, {0, 0}}, MatrixZeroPivot},
                      SingularCase{"ZeroOneByOne", {{0}}, MatrixZeroPivot},
                      SingularCase{"DependentRows", {{1, 2}, {2, 4}}, MatrixPivotReused},
                      // The rank runs out only in the very last step.
                      SingularCase{"ZeroLastRow", {{1, 0}, {0, 0}}, MatrixPivotReused},
                      SingularCase{"DependentThreeByThree", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
                                   MatrixPivotReused}),
    [](const auto& info) { return info.param.Name; });

// ---- Class statistics ----

class ClassStatisticsTest : public ::testing::Test {
 protected:
  // Sample i (1-based, in order) of class k with the values of slots 1..5.
  void SetSamples(int k, std::initializer_list<std::array<int, 5>> samples)
  {
    // Sample numbers start at 1 because TrainSamples is indexed from 1; slot s of sample i goes to
    // TrainSamples[k][s][i].
    std::size_t i = 1;
    for (const auto& s : samples) {
      for (std::size_t slot = 1; slot <= 5; ++slot)
        t_->TrainSamples[k][slot][i] = static_cast<std::uint16_t>(s[slot - 1]);
      ++i;
    }
    // The count handed to the routines is the list length, so an empty list marks class k as
    // having no samples.
    counts_[static_cast<std::size_t>(k)] = static_cast<int>(samples.size());
  }

  // Ten samples around 100 that deviate in one slot at a time by +-a, so the
  // covariance is diagonal with variances 2a^2/9: 2, 8, 18, 32, 50.
  void SetDiagonalClass(int k)
  {
    // Each sample moves only one slot away from 100, so every product of two different slots'
    // deviations is 0 and the off-diagonal covariances vanish. The divisor is n - 1 = 9 (a = 3: 18
    // / 9 = 2). The determinant is 2 * 8 * 18 * 32 * 50 = 460800.
    std::vector<std::array<int, 5>> samples;
    const int a[5] = {3, 6, 9, 12, 15};
    for (std::size_t j = 0; j < 5; ++j)
      for (int sign : {1, -1}) {
        std::array<int, 5> s = {100, 100, 100, 100, 100};
        s[j] += sign * a[j];
        samples.push_back(s);
      }
    for (std::size_t i = 0; i < samples.size(); ++i)
      for (std::size_t slot = 1; slot <= 5; ++slot)
        t_->TrainSamples[k][slot][i + 1] = static_cast<std::uint16_t>(samples[i][slot - 1]);
    counts_[static_cast<std::size_t>(k)] = 10;
  }

  TrainingData& T() { return *t_; }

  // gtest builds a new fixture for each test, so samples start anew, and counts_{} starts every
  // class not set at 0.
  std::unique_ptr<TrainingData> t_ = std::make_unique<TrainingData>();
  ClassCounts counts_{};
};

TEST_F(ClassStatisticsTest, MomentsOfAKnownSampleSet)
{
  // Slot 1 is 1, 3, 5, 7: mean 4, squared deviations 9 + 1 + 1 + 9 = 20, divided by n - 1 = 3.
  // Slot 5 is 1, 2, 2, 2: mean 1.75, squares 0.5625 + 3 * 0.0625 = 0.75, and 0.75 / 3 = 0.25.
  SetSamples(3, {{1, 2, 10, 7, 1}, {3, 2, 10, 5, 2}, {5, 4, 10, 3, 2}, {7, 4, 10, 1, 2}});
  ClearClassStatistics(T(), 5);
  ComputeClassMoments(T(), 5, counts_);

  const double mean[5] = {4, 3, 10, 4, 1.75};
  const double variance[5] = {20.0 / 3, 4.0 / 3, 0, 20.0 / 3, 0.25};
  for (std::size_t j = 0; j < 5; ++j) {
    // ClassMean and ClassSigma are indexed by slot from 0 and ClassMatrix from 1, hence j and j +
    // 1.
    EXPECT_DOUBLE_EQ(T().ClassMean[3][j], mean[j]) << j;
    EXPECT_NEAR(T().ClassSigma[3][j], std::sqrt(variance[j]), 1e-12) << j;
    EXPECT_NEAR(T().ClassMatrix[3][j + 1][j + 1], variance[j], 1e-12) << j;
  }
  const auto& cov = T().ClassMatrix[3];
  // Sums of deviation products: slots 1 and 2 give (-3)(-1) + (-1)(-1) + 1 * 1 + 3 * 1 = 8, slots
  // 1 and 4 give -20, slots 1 and 5 give 3. Each is divided by 3.
  EXPECT_NEAR(cov[1][2], 8.0 / 3, 1e-12);
  EXPECT_NEAR(cov[1][4], -20.0 / 3, 1e-12);
  EXPECT_NEAR(cov[1][5], 1.0, 1e-12);
  EXPECT_NEAR(cov[2][5], 1.0 / 3, 1e-12);
  EXPECT_NEAR(cov[1][3], 0.0, 1e-12);
  for (std::size_t j = 1; j <= 5; ++j)
    for (std::size_t l = 1; l <= 5; ++l) EXPECT_DOUBLE_EQ(cov[j][l], cov[l][j]);
  // Slot 3 never varies: the covariance is singular.
  EXPECT_NEAR(T().ClassDet[3], 0.0, 1e-9);
}

TEST_F(ClassStatisticsTest, DiagonalClassGetsItsDeterminantAndInverse)
{
  SetDiagonalClass(2);
  ClearClassStatistics(T(), 5);
  int error = -1;
  // ComputeClassStatistics leaves the inverse in ClassMatrix and the covariance determinant in
  // ClassDet: 1/2, 1/8 and so on, and 460800.
  ComputeClassStatistics(T(), 5, counts_, error);

  const double variance[5] = {2, 8, 18, 32, 50};
  EXPECT_NEAR(T().ClassDet[2], 460800.0, 1e-6);
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_DOUBLE_EQ(T().ClassMean[2][j], 100.0);
    for (std::size_t l = 0; l < 5; ++l)
      EXPECT_NEAR(T().ClassMatrix[2][j + 1][l + 1], j == l ? 1.0 / variance[j] : 0.0, 1e-12);
  }
}

TEST_F(ClassStatisticsTest, ClassesWithAtMostOneSampleKeepTheirValues)
{
  SetSamples(1, {{10, 20, 30, 40, 50}});  // one sample
  SetSamples(4, {});                      // none
  // The preset determinants show that neither clearing nor computing changes ClassDet of a class
  // with fewer than two samples. Means, sigmas and matrix are zero afterwards.
  T().ClassDet[1] = 123.0;
  T().ClassDet[4] = -5.0;
  ClearClassStatistics(T(), 5);
  int error = -1;
  ComputeClassStatistics(T(), 5, counts_, error);

  // No class here has two samples, so the error is MatrixClassSkipped.
  EXPECT_EQ(error, MatrixClassSkipped);
  for (std::size_t k : {1u, 4u}) {
    for (std::size_t j = 0; j < 5; ++j) {
      EXPECT_EQ(T().ClassMean[k][j], 0.0);
      EXPECT_EQ(T().ClassSigma[k][j], 0.0);
      for (std::size_t l = 1; l <= 5; ++l) EXPECT_EQ(T().ClassMatrix[k][j + 1][l], 0.0);
    }
  }
  EXPECT_EQ(T().ClassDet[1], 123.0);
  EXPECT_EQ(T().ClassDet[4], -5.0);
}

TEST_F(ClassStatisticsTest, TwoIdenticalSamplesGiveZeroSpreadAndNoInverse)
{
  // Two equal samples give zero variance in every slot and determinant 0. The mean is still
  // stored, and ClassMatrix stays zero.
  SetSamples(5, {{10, 20, 30, 40, 50}, {10, 20, 30, 40, 50}});
  ClearClassStatistics(T(), 5);
  int error = -1;
  ComputeClassStatistics(T(), 5, counts_, error);

  EXPECT_EQ(error, MatrixClassSkipped);
  EXPECT_EQ(T().ClassDet[5], 0.0);
  for (std::size_t j = 0; j < 5; ++j) {
    EXPECT_EQ(T().ClassMean[5][j], 10.0 * static_cast<double>(j + 1));
    EXPECT_EQ(T().ClassSigma[5][j], 0.0);
    for (std::size_t l = 1; l <= 5; ++l) EXPECT_EQ(T().ClassMatrix[5][j + 1][l], 0.0);
  }
}

// ---- InvertClassMatrices ----

struct ErrorCodeCase {
  const char* Name;
  std::vector<int> Trained;  // classes with the diagonal sample set
  int Error;
};

class InvertClassMatricesTest : public ClassStatisticsTest, public ::testing::WithParamInterface<ErrorCodeCase> {};

// As the cases show, error ends as the code of class 8 alone: MatrixOk when it is trained,
// MatrixClassSkipped when not, whatever the other classes gave.
TEST_P(InvertClassMatricesTest, ErrorCodeIsTheOneLeftByClassEight)
{
  for (int k : GetParam().Trained) SetDiagonalClass(k);
  ClearClassStatistics(T(), 5);
  ComputeClassMoments(T(), 5, counts_);
  int error = -1;
  InvertClassMatrices(T(), 5, counts_, error);

  EXPECT_EQ(error, GetParam().Error);
  // The inverse of variance 2 in slot 1 is 0.5 for every trained class.
  for (int k : GetParam().Trained) EXPECT_NEAR(T().ClassMatrix[k][1][1], 0.5, 1e-12) << "class " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Classes, InvertClassMatricesTest,
    ::testing::Values(ErrorCodeCase{"FirstThreeOnly", {1, 2, 3}, MatrixClassSkipped},
                      ErrorCodeCase{"AllEight", {1, 2, 3, 4, 5, 6, 7, 8}, MatrixOk},
                      ErrorCodeCase{"OnlyTheLast", {8}, MatrixOk},
                      ErrorCodeCase{"AllButTheLast", {1, 2, 3, 4, 5, 6, 7}, MatrixClassSkipped}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ClassStatisticsTest, FailedInversionMarksTheClassSingular)
{
  // A determinant that is not 0 in front of a matrix that cannot be inverted.
  counts_[8] = 2;
  T().ClassDet[8] = 1e-20;
  T().ClassMatrix[8] = MatrixOf({{1, 2, 0, 0, 0}, {2, 4, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}});
  int error = -1;
  InvertClassMatrices(T(), 5, counts_, error);
  // The rank-deficient matrix gives MatrixPivotReused, and ClassDet[8] drops to 0.
  // MaxLikDiscriminant rejects a determinant of 0, as RejectsSingularAndBrokenClasses shows.
  EXPECT_EQ(error, MatrixPivotReused);
  EXPECT_EQ(T().ClassDet[8], 0.0);
}

// ---- Per-pixel routines ----

TEST(PixelRoutines, DiffVectorUsesTheFirstFiveMeans)
{
  const std::array<double, 8> mean = {10.5, 20, 30, 40, 50, 1e9, 1e9, 1e9};
  const std::array<double, 5> d = DiffVector5({11, 18, 30, 45, 255}, mean);
  // Only the first five means count: 255 - 50 = 205, and the 1e9 entries never appear.
  EXPECT_EQ(d, (std::array<double, 5>{0.5, -2, 0, 5, 205}));
}

TEST(PixelRoutines, DotProductReadsFiveEntriesOfEightOrFive)
{
  const std::array<double, 8> a = {1, 2, 3, 4, 5, 1e9, 1e9, 1e9};
  const std::array<double, 8> b = {2, -1, 0, 1, 3, 1e9, 1e9, 1e9};
  // 1 * 2 + 2 * (-1) + 3 * 0 + 4 * 1 + 5 * 3 = 19. The pointer overload, two eight-entry arrays,
  // and a five-entry with an eight-entry array all stop after five entries, as the 1e9 tails show.
  EXPECT_EQ(DotProduct5(a.data(), b.data()), 19.0);
  EXPECT_EQ(DotProduct5(a, b), 19.0);
  const std::array<double, 5> c = {1, 1, 1, 1, 1};
  EXPECT_EQ(DotProduct5(c, a), 15.0);
}

TEST(PixelRoutines, MatVecTakesMatrixRowsAndColumnsOneToFive)
{
  auto t = std::make_unique<TrainingData>();
  // Row 0, column 0 and indices above 5 hold 1e9, and inner elements encode their position as 10r
  // + c. Any read outside 1..5, or with swapped indices, therefore shows in the result.
  ClassMatrixArray& m = t->ClassMatrix[6];
  for (std::size_t r = 0; r < 8; ++r)
    for (std::size_t c = 0; c < 8; ++c) m[r][c] = (r == 0 || c == 0 || r > 5 || c > 5) ? 1e9 : 10.0 * r + c;

  // A unit vector picks matrix row j + 1: y[i] = m[j + 1][i + 1].
  for (std::size_t j = 0; j < 5; ++j) {
    std::array<double, 5> v{};
    v[j] = 1.0;
    const std::array<double, 5> y = MatVec5(*t, 6, v);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(y[i], 10.0 * (j + 1) + (i + 1)) << j << "," << i;
  }
  // Other classes' matrices are not read.
  EXPECT_EQ(MatVec5(*t, 5, {1, 1, 1, 1, 1}), (std::array<double, 5>{}));
}

// ---- MaxLikDiscriminant ----

class MaxLikTest : public ClassStatisticsTest {
 protected:
  // Gives class 4 the diagonal sample set: mean 100, determinant 460800, inverse diagonal 1/2 to
  // 1/50.
  void SetUp() override
  {
    SetDiagonalClass(4);
    ClearClassStatistics(T(), 5);
    int error = -1;
    ComputeClassStatistics(T(), 5, counts_, error);
  }
  // Deviations (2, 4, 6, 8, 10) from the mean 100: D2 = 4/2 + 16/8 + 36/18 + 64/32 + 100/50 = 10.
  const std::array<std::uint8_t, 5> pixel_ = {102, 104, 106, 108, 110};
};

TEST_F(MaxLikTest, ValueOfAKnownClass)
{
  T().MaxLikThreshold = 20;
  // With threshold 20 the expected value is D2 / 2 = 5 plus ln 460800 minus ln 0.2, about 5 +
  // 13.04 + 1.61 = 19.65.
  EXPECT_NEAR(MaxLikDiscriminant(T(), 4, pixel_, T().ClassMean[4]), 5.0 + std::log(460800.0) - std::log(0.2),
              1e-9);
  // At the mean only the determinant term is left.
  EXPECT_NEAR(MaxLikDiscriminant(T(), 4, {100, 100, 100, 100, 100}, T().ClassMean[4]),
              std::log(460800.0 / 0.2), 1e-9);
}

TEST_F(MaxLikTest, RejectsAtAndAboveTheThreshold)
{
  // D2 here is exactly 10, so a threshold of 10 rejects and the comparison includes equality.
  // 10.000001 lets the pixel through with about 5 + 13.04 + 2.30 = 20.34, below 30.
  T().MaxLikThreshold = 10.0;
  EXPECT_EQ(MaxLikDiscriminant(T(), 4, pixel_, T().ClassMean[4]), MaxLikRejected);
  T().MaxLikThreshold = 10.000001;
  EXPECT_LT(MaxLikDiscriminant(T(), 4, pixel_, T().ClassMean[4]), 30.0);
}

TEST_F(MaxLikTest, RejectsSingularAndBrokenClasses)
{
  // Threshold 255 is far above D2 = 10, so only the determinant or the inverse can cause the
  // rejections below.
  T().MaxLikThreshold = 255;
  // Zero, negative and NaN determinants all give MaxLikRejected.
  for (double det : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    T().ClassDet[4] = det;
    EXPECT_EQ(MaxLikDiscriminant(T(), 4, pixel_, T().ClassMean[4]), MaxLikRejected) << det;
  }
  // An inverse that overflowed gives no distance at all.
  T().ClassDet[4] = 460800.0;
  T().ClassMatrix[4][1][1] = std::numeric_limits<double>::infinity();
  T().ClassMatrix[4][2][2] = -std::numeric_limits<double>::infinity();
  EXPECT_EQ(MaxLikDiscriminant(T(), 4, pixel_, T().ClassMean[4]), MaxLikRejected);
}

}  // namespace
}  // namespace velumbra
