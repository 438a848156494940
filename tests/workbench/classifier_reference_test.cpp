// The classifiers decide whole blocks of pixels at once. Here they run on
// generated sets against a plain loop that decides one pixel at a time
// through the one-pixel routines (DiffVector5, DotProduct5,
// MaxLikDiscriminant) and the box rule: every class plane cell, every count
// and every picture pixel must agree. The sets are made to hit the cases
// where a faster order of work could decide differently: eight classes,
// integer means (many exact ties, values exactly at the threshold), classes
// that are copies of each other, covariances that are singular, negative
// or not finite, values just around the thresholds, and frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "training/matrix_routines.h"
#include "workbench/classifiers.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int Side = 480;
constexpr TColor Backdrop = RGB(11, 22, 33);
using Pixel5 = std::array<std::uint8_t, 5>;

struct ReferenceRun {
  std::array<std::uint8_t, Side * Side> Plane{};  // [(x - 1) * 480 + y - 1]
  std::array<int, 9> Counts{};
  long Ties = 0;         // a later class came out exactly equal to the best so far
  // The winner's value was exactly the threshold (refused); for the maximum
  // likelihood: a class's distance was exactly the rejection limit.
  long AtThreshold = 0;
};

bool Inside(const WorkbenchState& b, int x, int y)
{
  return !b.ClassFrameOn || (b.ClassFrame.X1 < x && x < b.ClassFrame.X2 && b.ClassFrame.Y1 < y && y < b.ClassFrame.Y2);
}

// One pixel after another, each class through the one-pixel routines.
ReferenceRun Reference(Workspace& ws, Classifier which)
{
  ReferenceRun r;
  TrainingData& t = ws.Training;
  const int threshold = which == Classifier::MiDi ? ws.ThresholdMiDi
                        : which == Classifier::MaxLik ? ws.ThresholdMaxLik
                                                      : ws.ThresholdMaha;
  t.MaxLikThreshold = ws.ThresholdMaxLik;
  for (int y = 1; y <= Side; ++y)
    for (int x = 1; x <= Side; ++x) {
      Pixel5 v;
      for (std::size_t s = 0; s < 5; ++s) v[s] = ws.ChannelCube.At(ws.ClassifyChannels[s + 1], x, y);
      unsigned marks = 0;
      if (which == Classifier::Quad) {
        for (int k = 1; k <= 8; ++k) {
          bool inside = true;
          for (std::size_t j = 0; j < 5; ++j) {
            const double mean = t.ClassMean[static_cast<std::size_t>(k)][j];
            const double sigma = t.ClassSigma[static_cast<std::size_t>(k)][j];
            inside = inside && std::nearbyint(mean - t.QuadFactor * sigma) <= v[j] &&
                     v[j] <= std::nearbyint(mean + t.QuadFactor * sigma);
          }
          if (inside) marks |= 1u << k;
        }
      } else {
        double best = 255.0;
        int winner = 0;
        for (int k = 1; k <= 8; ++k) {
          const auto kk = static_cast<std::size_t>(k);
          if (ws.TrainCountCopy[kk] <= 1) continue;
          double value = 0.0;
          if (which == Classifier::MaxLik) {
            value = MaxLikDiscriminant(t, k, v, t.ClassMean[kk]);
            const std::array<double, 5> d = DiffVector5(v, t.ClassMean[kk]);
            if (DotProduct5(MatVec5(t, k, d), d) == t.MaxLikThreshold) ++r.AtThreshold;
          } else {
            const std::array<double, 5> d = DiffVector5(v, t.ClassMean[kk]);
            value = which == Classifier::MiDi ? std::sqrt(DotProduct5(d, d)) : 0.5 * DotProduct5(d, d);
          }
          if (value == best && winner != 0) ++r.Ties;
          if (value < best) {
            best = value;
            winner = k;
          }
        }
        if (which != Classifier::MaxLik && winner != 0 && best == threshold) ++r.AtThreshold;
        if (winner != 0 && threshold > best) marks = 1u << winner;
      }
      if (!Inside(ws.Bench, x, y)) continue;
      for (int k = 1; k <= 8; ++k)
        if (marks & (1u << k)) {
          ++r.Counts[static_cast<std::size_t>(k)];
          r.Plane[static_cast<std::size_t>((x - 1) * Side + y - 1)] = static_cast<std::uint8_t>(10 * k);
        }
    }
  return r;
}

// A set of eight channels and eight classes from one seed. Pixels scatter
// around the class means, so most are near some class and many near two.
std::unique_ptr<Workspace> GeneratedSet(std::uint32_t seed)
{
  std::mt19937 random(seed);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto ws = std::make_unique<Workspace>();
  ws->Bench.SetLoaded = true;
  TrainingData& t = ws->Training;

  std::array<std::array<int, 5>, 9> centre{};
  for (int k = 1; k <= 8; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    // Centres close together: every pixel lies near several classes.
    for (auto& c : centre[kk]) c = pick(90, 130);
    // Some classes copy an earlier one: equal values for every pixel.
    const bool copy = k == 8 || (k > 2 && pick(0, 4) == 0);
    if (copy) {
      const auto from = static_cast<std::size_t>(pick(1, k - 1));
      centre[kk] = centre[from];
      t.ClassMean[kk] = t.ClassMean[from];
      t.ClassSigma[kk] = t.ClassSigma[from];
      t.ClassMatrix[kk] = t.ClassMatrix[from];
      t.ClassDet[kk] = t.ClassDet[from];
      ws->TrainCountCopy[kk] = ws->TrainCountCopy[from];
      continue;
    }
    ws->TrainCountCopy[kk] = static_cast<std::uint16_t>(pick(0, 5) == 0 ? pick(0, 1) : pick(2, 200));
    const int kind = pick(0, 5);
    for (std::size_t j = 0; j < 5; ++j) {
      // Integer means give integer squared distances: exact ties and values
      // exactly at the thresholds; the others are fractions.
      t.ClassMean[kk][j] = kind <= 2 ? centre[kk][j] : centre[kk][j] + pick(-500, 500) / 1000.0;
      t.ClassSigma[kk][j] = pick(0, 80) / 8.0;
    }
    ClassMatrixArray& m = t.ClassMatrix[kk];
    for (std::size_t j = 1; j <= 5; ++j)
      for (std::size_t i = 1; i <= 5; ++i) m[j][i] = 0.0;
    switch (kind) {
      case 0:
      case 1:  // diagonal integers: integer distances
        for (std::size_t j = 1; j <= 5; ++j) m[j][j] = pick(1, 3);
        t.ClassDet[kk] = kind == 0 ? 1.0 : pick(1, 1000) / 7.0;
        break;
      case 2:  // a determinant that rejects the class
        for (std::size_t j = 1; j <= 5; ++j) m[j][j] = 1.0;
        t.ClassDet[kk] = pick(0, 1) == 0 ? 0.0 : -2.0;
        break;
      case 3:  // entries so large that the distance overflows to infinity or NaN
        for (std::size_t j = 1; j <= 5; ++j)
          for (std::size_t i = 1; i <= 5; ++i) m[j][i] = (i + j) % 2 == 0 ? 1e307 : -1e307;
        t.ClassDet[kk] = 1e-300;
        break;
      default: {  // a symmetric, mostly positive definite matrix with fractions
        for (std::size_t j = 1; j <= 5; ++j)
          for (std::size_t i = j; i <= 5; ++i) m[j][i] = m[i][j] = i == j ? pick(50, 400) / 100.0 : pick(-40, 40) / 100.0;
        t.ClassDet[kk] = pick(1, 100000) / 3.0;
        break;
      }
    }
  }
  // Each pixel scatters around one class's centre; channels 6..8 carry the
  // values of slots 1..3 again, so that they can be chosen instead.
  for (int x = 1; x <= Side; ++x)
    for (int y = 1; y <= Side; ++y) {
      const auto& c = centre[static_cast<std::size_t>(pick(1, 8))];
      for (int channel = 1; channel <= 8; ++channel) {
        const int near = c[static_cast<std::size_t>((channel - 1) % 5)] + pick(-4, 4);
        ws->ChannelCube.At(channel, x, y) = static_cast<std::uint8_t>(near);
      }
    }
  const bool upper = pick(0, 2) == 0;
  for (std::size_t s = 1; s <= 5; ++s) ws->ClassifyChannels[s] = upper && s <= 3 ? static_cast<int>(s) + 5 : static_cast<int>(s);
  t.QuadFactor = pick(10, 35) / 10.0;
  ws->ThresholdMiDi = pick(1, 12);
  ws->ThresholdMaxLik = pick(1, 40);
  ws->ThresholdMaha = pick(1, 60);
  if (pick(0, 2) == 0) {
    ws->Bench.ClassFrameOn = true;
    ws->Bench.ClassFrame = {pick(0, 200), pick(250, 481), pick(0, 200), pick(250, 481)};
  }
  return ws;
}

TEST(ClassifierReferenceTest, BlocksDecideEveryPixelAsTheOnePixelRoutines)
{
  const Classifier all[] = {Classifier::Quad, Classifier::MiDi, Classifier::MaxLik, Classifier::Maha};
  std::array<long, 4> ties{}, atThreshold{}, classified{};
  const std::uint32_t backdrop = ToArgb(Backdrop);
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const std::unique_ptr<Workspace> ws = GeneratedSet(seed);
    for (std::size_t c = 0; c < 4; ++c) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", classifier " + std::to_string(c));
      const ReferenceRun expected = Reference(*ws, all[c]);
      Surface picture(522, 480, Backdrop);
      ASSERT_FALSE(RunClassifier(*ws, all[c], picture).empty());

      const std::uint8_t* plane = ws->ChannelCube.Plane(ChannelCubeRaster::ClassPlane);
      long differing = 0;
      for (std::size_t cell = 0; cell < expected.Plane.size(); ++cell) differing += plane[cell] != expected.Plane[cell];
      EXPECT_EQ(differing, 0);
      for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(ws->Bench.ClassifiedCount[k], expected.Counts[k]) << "class " << k;
      for (int y = 1; y < 480; ++y)
        for (int x = 1; x <= 480; ++x) {
          const int code = expected.Plane[static_cast<std::size_t>((x - 1) * Side + y - 1)];
          const std::uint32_t want = code == 0 ? backdrop : ToArgb(ClassColours[static_cast<std::size_t>(code / 10)]);
          if (picture.ScanLine(y)[x] != want) {
            ADD_FAILURE() << "picture pixel " << x << ", " << y;
            y = x = 480;
          }
        }
      ties[c] += expected.Ties;
      atThreshold[c] += expected.AtThreshold;
      for (std::size_t k = 1; k <= 8; ++k) classified[c] += expected.Counts[k];
    }
  }
  // The sets did reach the cases that matter: ties and values exactly at the
  // threshold for the three searches, and plenty of classified pixels.
  for (std::size_t c = 1; c < 4; ++c) {
    EXPECT_GT(ties[c], 1000) << c;
    EXPECT_GT(atThreshold[c], 1000) << c;
  }
  for (std::size_t c = 0; c < 4; ++c) EXPECT_GT(classified[c], 10000) << c;
}

}  // namespace
}  // namespace velumbra
