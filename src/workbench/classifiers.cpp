// The supervised classifiers. One frame serves all four: it clears the
// results, walks the pixels row by row, applies the frame and paints and
// counts whatever classes the decision marks. The decisions work on fixed
// arrays prepared once per run; nothing is allocated per pixel.
#include "workbench/classifiers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "training/classifier_parameters.h"
#include "training/matrix_routines.h"
#include "workbench/views.h"
#include "workspace/channel_cube.h"
#include "workspace/processor_variants.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int Side = ChannelCubeRaster::Side;
constexpr int ProgressColumn = 492;
// The search for the nearest class starts here; the thresholds are at most 255.
constexpr double NoClassYet = 255.0;

constexpr std::size_t Index(int i) { return static_cast<std::size_t>(i); }

struct ClassifierTexts {
  const char* Panel;    // after the scene title
  const char* Product;  // ProductTitle
  bool NeedsSet;        // runs only with a loaded set
};

ClassifierTexts TextsOf(Classifier which)
{
  switch (which) {
    case Classifier::Quad: return {" QUAD ", "DAD=QUAD", true};
    case Classifier::MiDi: return {" MIDI ", "DAD=MIDI", false};
    case Classifier::MaxLik: return {" MAXL ", "DAD=MAXL", true};
    case Classifier::Maha: return {" MAHA ", "DAD=MAHA", true};
  }
  return {"", "", true};
}

// The planes of the five classification channels, or false when one of them
// is no channel number or holds no data.
bool FeaturePlanes(const Workspace& ws, std::array<const std::uint8_t*, 5>& planes)
{
  for (std::size_t s = 0; s < 5; ++s) {
    const int channel = ws.ClassifyChannels[s + 1];
    if (channel < 1 || channel > 8 || !ws.ChannelCube.PlaneLoaded(channel)) return false;
    planes[s] = ws.ChannelCube.Plane(channel);
  }
  return true;
}

// Statistics need at least two samples: a class with one sample keeps the
// cleared mean 0 and would draw every dark pixel to itself, so it takes no
// part.
bool Trained(const Workspace& ws, int k) { return ws.TrainCountCopy[Index(k)] > 1; }

// The pixels are decided a block of one image column at a time: the cells of
// a column lie side by side in the planes, so the five feature values of a
// block are read once, turned into doubles once for all classes, and every
// class then runs over the whole block with the same few operations per
// pixel, which the compiler lays out over several pixels at once. Each pixel
// still goes through exactly the arithmetic and comparisons of the one-pixel
// routines in training/matrix_routines, in the same order; only the order in
// which pixels and classes are visited changes, and no pixel's result
// depends on another's.
constexpr int BlockSize = 96;  // 480 = 5 blocks
static_assert(Side % BlockSize == 0, "a column splits into whole blocks");

// Bit k - 1 set: the pixel belongs to class k (1..8).
using BlockMarks = std::array<std::uint8_t, BlockSize>;

// One block's features and its nearest-class search: the smallest value
// below 255 so far and its class (0: none), the lower class kept on ties
// because a class only replaces the one before when its value is strictly
// smaller. Kept in one object so that the compiler sees that the rows cannot
// overlap.
struct NearestBlock {
  std::array<std::array<double, BlockSize>, 5> Value;  // [slot][pixel]
  std::array<double, BlockSize> Best;
  std::array<double, BlockSize> Winner;

  void Start(const std::array<const std::uint8_t*, 5>& planes, std::size_t first)
  {
    for (std::size_t s = 0; s < 5; ++s)
      for (std::size_t p = 0; p < BlockSize; ++p) Value[s][p] = planes[s][first + p];
    Best.fill(NoClassYet);
    Winner.fill(0.0);
  }

  // Accepted when threshold > best, as the one-pixel search decides.
  void Finish(int threshold, BlockMarks& marks) const
  {
    const double limit = threshold;
    for (std::size_t p = 0; p < BlockSize; ++p) {
      const auto k = static_cast<int>(Winner[p]);
      marks[p] = k != 0 && limit > Best[p] ? static_cast<std::uint8_t>(1u << (k - 1)) : 0;
    }
  }
};

// What a class brings to the distance searches, copied once per run into
// plain rows: the mean, and for the maximum likelihood the inverted
// covariance matrix stored as matrix[j][i] = ClassMatrix[j + 1][i + 1] and the
// logarithm of the determinant.
struct ClassTerms {
  double Number = 0.0;  // k
  std::array<double, 5> Mean{};
  std::array<std::array<double, 5>, 5> Matrix{};
  double LogDet = 0.0;
};

// The trained classes in ascending order. For the maximum likelihood a class
// whose determinant is not a positive finite number is left out: its
// discriminant is the rejection value 255, which never beats the search's
// start value 255.
std::vector<ClassTerms> SearchClasses(const Workspace& ws, bool maxLik)
{
  std::vector<ClassTerms> classes;
  const TrainingData& t = ws.Training;
  for (int k = 1; k <= 8; ++k) {
    if (!Trained(ws, k)) continue;
    const double det = t.ClassDet[Index(k)];
    if (maxLik && (!(det > 0.0) || !std::isfinite(det))) continue;
    ClassTerms c;
    c.Number = k;
    for (std::size_t j = 0; j < 5; ++j) c.Mean[j] = t.ClassMean[Index(k)][j];
    if (maxLik) {
      for (std::size_t j = 0; j < 5; ++j)
        for (std::size_t i = 0; i < 5; ++i) c.Matrix[j][i] = t.ClassMatrix[Index(k)][j + 1][i + 1];
      c.LogDet = std::log(det);
    }
    classes.push_back(c);
  }
  return classes;
}

// Minimum distance (sqrt) and half squared distance (0.5 *) of the block:
// DiffVector5, then DotProduct5 of the difference with itself. Both rows of
// the search are written for every pixel, so the loop has no branch.
template <bool Root>
VELUMBRA_ALSO_AVX void NearestByDistance(const std::vector<ClassTerms>& classes, NearestBlock& b)
{
  for (const ClassTerms& c : classes) {
    const double m0 = c.Mean[0], m1 = c.Mean[1], m2 = c.Mean[2], m3 = c.Mean[3], m4 = c.Mean[4];
    const double number = c.Number;
    for (std::size_t p = 0; p < BlockSize; ++p) {
      const double d0 = b.Value[0][p] - m0;
      const double d1 = b.Value[1][p] - m1;
      const double d2 = b.Value[2][p] - m2;
      const double d3 = b.Value[3][p] - m3;
      const double d4 = b.Value[4][p] - m4;
      double sum = 0.0;
      sum += d0 * d0;
      sum += d1 * d1;
      sum += d2 * d2;
      sum += d3 * d3;
      sum += d4 * d4;
      const double value = Root ? std::sqrt(sum) : 0.5 * sum;
      const double best = b.Best[p];
      const bool take = value < best;  // NaN never wins
      const double newBest = take ? value : best;
      const double newWinner = take ? number : b.Winner[p];
      b.Best[p] = newBest;
      b.Winner[p] = newWinner;
    }
  }
}

// The maximum-likelihood discriminant of the block (MaxLikDiscriminant):
// v = pixel - mean, y[i] = sum over j of v[j] * matrix[j][i], d = sum of
// y[i] * v[i], each sum from 0 in slot order; rejected when d is not finite
// or d >= limit, else 0.5 * d + ln det - ln 0.2.
VELUMBRA_ALSO_AVX void NearestByLikelihood(const std::vector<ClassTerms>& classes, double limit, NearestBlock& b)
{
  const double lnFifth = std::log(0.2);
  constexpr double lowest = -std::numeric_limits<double>::max();
  for (const ClassTerms& c : classes) {
    const auto& a = c.Matrix;
    const double a00 = a[0][0], a01 = a[0][1], a02 = a[0][2], a03 = a[0][3], a04 = a[0][4];
    const double a10 = a[1][0], a11 = a[1][1], a12 = a[1][2], a13 = a[1][3], a14 = a[1][4];
    const double a20 = a[2][0], a21 = a[2][1], a22 = a[2][2], a23 = a[2][3], a24 = a[2][4];
    const double a30 = a[3][0], a31 = a[3][1], a32 = a[3][2], a33 = a[3][3], a34 = a[3][4];
    const double a40 = a[4][0], a41 = a[4][1], a42 = a[4][2], a43 = a[4][3], a44 = a[4][4];
    const double m0 = c.Mean[0], m1 = c.Mean[1], m2 = c.Mean[2], m3 = c.Mean[3], m4 = c.Mean[4];
    const double logDet = c.LogDet;
    const double number = c.Number;
    for (std::size_t p = 0; p < BlockSize; ++p) {
      const double v0 = b.Value[0][p] - m0;
      const double v1 = b.Value[1][p] - m1;
      const double v2 = b.Value[2][p] - m2;
      const double v3 = b.Value[3][p] - m3;
      const double v4 = b.Value[4][p] - m4;
      double y0 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
      y0 += v0 * a00, y1 += v0 * a01, y2 += v0 * a02, y3 += v0 * a03, y4 += v0 * a04;
      y0 += v1 * a10, y1 += v1 * a11, y2 += v1 * a12, y3 += v1 * a13, y4 += v1 * a14;
      y0 += v2 * a20, y1 += v2 * a21, y2 += v2 * a22, y3 += v2 * a23, y4 += v2 * a24;
      y0 += v3 * a30, y1 += v3 * a31, y2 += v3 * a32, y3 += v3 * a33, y4 += v3 * a34;
      y0 += v4 * a40, y1 += v4 * a41, y2 += v4 * a42, y3 += v4 * a43, y4 += v4 * a44;
      double d = 0.0;
      d += y0 * v0;
      d += y1 * v1;
      d += y2 * v2;
      d += y3 * v3;
      d += y4 * v4;
      const double g = 0.5 * d + logDet - lnFifth;
      const double best = b.Best[p];
      // Finite and below the limit: -inf, +inf and NaN all fail.
      const bool take = (d >= lowest) & (d < limit) & (g < best);
      const double newBest = take ? g : best;
      const double newWinner = take ? number : b.Winner[p];
      b.Best[p] = newBest;
      b.Winner[p] = newWinner;
    }
  }
}

// The box classifier needs no arithmetic per pixel: whether a byte lies
// inside class k's bounds in slot j is the same comparison for every pixel,
// so it is made once for all 256 bytes, and a pixel's classes are the
// classes found inside in all five slots.
using SlotMasks = std::array<std::array<std::uint8_t, 256>, 5>;

SlotMasks BoxMasks(const TrainingData& training)
{
  SlotMasks masks{};
  const double f = training.QuadFactor;
  for (int k = 1; k <= 8; ++k)
    for (std::size_t j = 0; j < 5; ++j) {
      const double mean = training.ClassMean[Index(k)][j];
      const double sigma = training.ClassSigma[Index(k)][j];
      const double low = std::nearbyint(mean - f * sigma);
      const double high = std::nearbyint(mean + f * sigma);
      for (int b = 0; b < 256; ++b)
        if (low <= b && b <= high) masks[j][Index(b)] |= static_cast<std::uint8_t>(1u << (k - 1));
    }
  return masks;
}

// The common frame: decide fills the classes each pixel of a block marks
// (the block's cells start at first); marked classes are counted in ascending order, and
// the highest one goes into ClassPlane and onto the screen.
template <typename Decide>
void ClassifyPixels(Workspace& ws, const std::array<const std::uint8_t*, 5>& planes, Surface& picture,
                    Decide decide)
{
  std::uint8_t* classPlane = ws.ChannelCube.Plane(ChannelCubeRaster::ClassPlane);
  auto& counts = ws.Bench.ClassifiedCount;
  const bool framed = ws.Bench.ClassFrameOn;
  const ClassFrameRect frame = ws.Bench.ClassFrame;
  const auto inside = [&](int low, int value, int high) { return !framed || (low < value && value < high); };

  // Which classes a combination of marks counts for, and the one it shows.
  std::array<std::uint8_t, 256> shown{};
  for (unsigned m = 1; m < 256; ++m) shown[m] = static_cast<std::uint8_t>(10 * (32 - std::countl_zero(m)));
  std::array<int, 256> marksSeen{};

  BlockMarks marks;
  for (int x = 1; x <= Side; ++x) {
    if (!inside(frame.X1, x, frame.X2)) continue;
    for (int top = 0; top < Side; top += BlockSize) {
      if (framed && !(frame.Y1 < top + BlockSize && top + 1 < frame.Y2)) continue;
      const std::size_t first = Index(x - 1) * Side + Index(top);
      decide(first, marks);
      for (int p = 0; p < BlockSize; ++p) {
        const std::uint8_t m = marks[Index(p)];
        if (m == 0 || !inside(frame.Y1, top + p + 1, frame.Y2)) continue;
        ++marksSeen[m];
        classPlane[first + Index(p)] = shown[m];
      }
    }
  }
  for (unsigned m = 1; m < 256; ++m)
    for (int k = 1; k <= 8; ++k)
      if (m & (1u << (k - 1))) counts[Index(k)] += marksSeen[m];

  // The class colours over the picture, row by row with the progress mark
  // after each row. ClassPlane was cleared before the run, so its non-zero
  // cells are exactly the classified pixels.
  std::array<std::uint32_t, 9> words{};
  for (std::size_t k = 1; k <= 8; ++k) words[k] = ToArgb(ClassColours[k]);
  const std::uint32_t progressWord = ToArgb(clBlue);
  const int lastColumn = std::min(Side, picture.Width() - 1);
  for (int y = 1; y <= Side && y < picture.Height(); ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    for (int x = 1; x <= lastColumn; ++x) {
      const std::uint8_t code = classPlane[Index(x - 1) * Side + Index(y - 1)];
      if (code != 0) row[x] = words[Index(code / 10)];
    }
    if (ProgressColumn < picture.Width()) row[ProgressColumn] = progressWord;
  }
}

}  // namespace

std::string RunClassifier(Workspace& ws, Classifier which, Surface& picture)
{
  const ClassifierTexts texts = TextsOf(which);
  if (texts.NeedsSet && !ws.Bench.SetLoaded) return "";

  ws.ChannelCube.ClearPlane(ChannelCubeRaster::ClassPlane);
  ws.Bench.ClassifiedCount.fill(0);

  std::array<const std::uint8_t*, 5> planes{};
  if (!FeaturePlanes(ws, planes)) return "";

  ClearLegendStrip(picture);
  TrainingData& training = ws.Training;

  switch (which) {
    case Classifier::Quad: {
      const SlotMasks masks = BoxMasks(training);
      ClassifyPixels(ws, planes, picture, [&](std::size_t first, BlockMarks& marks) {
        for (int p = 0; p < BlockSize; ++p) {
          const std::size_t cell = first + Index(p);
          marks[Index(p)] = masks[0][planes[0][cell]] & masks[1][planes[1][cell]] & masks[2][planes[2][cell]] &
                            masks[3][planes[3][cell]] & masks[4][planes[4][cell]];
        }
      });
      break;
    }
    case Classifier::MiDi:
    case Classifier::Maha: {
      const bool root = which == Classifier::MiDi;
      const int threshold = root ? ws.ThresholdMiDi : ws.ThresholdMaha;
      const std::vector<ClassTerms> classes = SearchClasses(ws, false);
      NearestBlock block;
      ClassifyPixels(ws, planes, picture, [&](std::size_t first, BlockMarks& marks) {
        block.Start(planes, first);
        if (root)
          NearestByDistance<true>(classes, block);
        else
          NearestByDistance<false>(classes, block);
        block.Finish(threshold, marks);
      });
      break;
    }
    case Classifier::MaxLik: {
      const int threshold = ws.ThresholdMaxLik;
      training.MaxLikThreshold = threshold;
      const std::vector<ClassTerms> classes = SearchClasses(ws, true);
      NearestBlock block;
      ClassifyPixels(ws, planes, picture, [&](std::size_t first, BlockMarks& marks) {
        block.Start(planes, first);
        NearestByLikelihood(classes, training.MaxLikThreshold, block);
        block.Finish(threshold, marks);
      });
      break;
    }
  }

  ws.ProductTitle = texts.Product;
  ws.ScreenBitmap = picture;
  return ws.Bench.SceneTitle + texts.Panel;
}

void SetAnalysisStartValues(Workspace& ws)
{
  const ClassifierParameters start;
  ws.Training.QuadFactor = start.QuadFactorTenths / 10.0;
  ws.ThresholdMiDi = start.ThresholdMiDi;
  ws.ThresholdMaxLik = start.ThresholdMaxLik;
  ws.ThresholdMaha = start.ThresholdMaha;
  ws.Bench.PaletteNumber = 3;
  for (int i = 1; i <= 5; ++i) ws.ClassifyChannels[Index(i)] = i;
}

bool SetClassFrame(WorkbenchState& bench, int xa, int ya, int xb, int yb)
{
  const int x1 = std::min(xa, xb), x2 = std::max(xa, xb);
  const int y1 = std::min(ya, yb), y2 = std::max(ya, yb);
  if (x1 == x2 || y1 == y2) {
    bench.ClassFrameOn = false;
    return false;
  }
  bench.ClassFrame = {x1, x2, y1, y2};
  bench.ClassFrameOn = true;
  return true;
}

}  // namespace velumbra
