// The supervised classifiers. One frame serves all four: it clears the
// results, walks the pixels row by row, applies the frame and paints and
// counts whatever classes the decision marks. The decisions work on fixed
// arrays prepared once per run; nothing is allocated per pixel.
#include "workbench/classifiers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "training/classifier_parameters.h"
#include "training/matrix_routines.h"
#include "workbench/views.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int Side = ChannelCubeRaster::Side;
constexpr int ProgressColumn = 492;
// The search for the nearest class starts here; the thresholds are at most 255.
constexpr double NoClassYet = 255.0;

using Features = std::array<std::uint8_t, 5>;
// Bit k set: the pixel belongs to class k (1..8).
using ClassMarks = unsigned;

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

// The winner of a nearest-class search over trained classes: the smallest
// value below 255, the lower class on ties; accepted when threshold > value.
template <typename Value>
ClassMarks Nearest(const Workspace& ws, int threshold, Value value)
{
  double best = NoClassYet;
  int winner = 0;
  for (int k = 1; k <= 8; ++k) {
    if (!Trained(ws, k)) continue;
    const double d = value(k);
    if (d < best) {
      best = d;
      winner = k;
    }
  }
  if (winner == 0 || !(threshold > best)) return 0;
  return ClassMarks{1} << winner;
}

struct Box {
  std::array<std::array<double, 5>, 9> Low{};
  std::array<std::array<double, 5>, 9> High{};
};

Box BoxesOf(const TrainingData& training)
{
  Box box;
  const double f = training.QuadFactor;
  for (int k = 1; k <= 8; ++k)
    for (std::size_t j = 0; j < 5; ++j) {
      const double mean = training.ClassMean[Index(k)][j];
      const double sigma = training.ClassSigma[Index(k)][j];
      box.Low[Index(k)][j] = std::nearbyint(mean - f * sigma);
      box.High[Index(k)][j] = std::nearbyint(mean + f * sigma);
    }
  return box;
}

double SquaredDistance(const Features& v, const std::array<double, 8>& mean)
{
  const std::array<double, 5> d = DiffVector5(v, mean);
  return DotProduct5(d, d);
}

// The common frame: every pixel's features go to decide, which returns the
// classes it marks; marked classes are painted and counted in ascending
// order, so the highest one stays on screen and in ClassPlane.
template <typename Decide>
void ClassifyPixels(Workspace& ws, const std::array<const std::uint8_t*, 5>& planes, Surface& picture,
                    Decide decide)
{
  std::array<std::uint32_t, 9> words{};
  for (std::size_t k = 1; k <= 8; ++k) words[k] = ToArgb(ClassColours[k]);
  const std::uint32_t progressWord = ToArgb(clBlue);

  std::uint8_t* classPlane = ws.ChannelCube.Plane(ChannelCubeRaster::ClassPlane);
  auto& counts = ws.Bench.ClassifiedCount;
  const bool framed = ws.Bench.ClassFrameOn;
  const ClassFrameRect frame = ws.Bench.ClassFrame;
  const int lastColumn = std::min(Side, picture.Width() - 1);

  for (int y = 1; y <= Side; ++y) {
    std::uint32_t* row = y < picture.Height() ? picture.ScanLine(y) : nullptr;
    const bool rowInFrame = !framed || (frame.Y1 < y && y < frame.Y2);
    if (rowInFrame) {
      for (int x = 1; x <= Side; ++x) {
        if (framed && !(frame.X1 < x && x < frame.X2)) continue;
        const std::size_t cell = Index(x - 1) * Side + Index(y - 1);
        Features v;
        for (std::size_t s = 0; s < 5; ++s) v[s] = planes[s][cell];
        const ClassMarks marks = decide(v);
        if (marks == 0) continue;
        int highest = 0;
        for (int k = 1; k <= 8; ++k)
          if (marks & (ClassMarks{1} << k)) {
            ++counts[Index(k)];
            highest = k;
          }
        classPlane[cell] = static_cast<std::uint8_t>(10 * highest);
        if (row && x <= lastColumn) row[x] = words[Index(highest)];
      }
    }
    if (row && ProgressColumn < picture.Width()) row[ProgressColumn] = progressWord;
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
      const Box box = BoxesOf(training);
      ClassifyPixels(ws, planes, picture, [&box](const Features& v) {
        ClassMarks marks = 0;
        for (int k = 1; k <= 8; ++k) {
          bool inside = true;
          for (std::size_t j = 0; j < 5 && inside; ++j)
            inside = box.Low[Index(k)][j] <= v[j] && v[j] <= box.High[Index(k)][j];
          if (inside) marks |= ClassMarks{1} << k;
        }
        return marks;
      });
      break;
    }
    case Classifier::MiDi: {
      const int threshold = ws.ThresholdMiDi;
      ClassifyPixels(ws, planes, picture, [&](const Features& v) {
        return Nearest(ws, threshold,
                       [&](int k) { return std::sqrt(SquaredDistance(v, training.ClassMean[Index(k)])); });
      });
      break;
    }
    case Classifier::MaxLik: {
      const int threshold = ws.ThresholdMaxLik;
      training.MaxLikThreshold = threshold;
      ClassifyPixels(ws, planes, picture, [&](const Features& v) {
        return Nearest(ws, threshold, [&](int k) {
          return MaxLikDiscriminant(training, k, v, training.ClassMean[Index(k)]);
        });
      });
      break;
    }
    case Classifier::Maha: {
      const int threshold = ws.ThresholdMaha;
      ClassifyPixels(ws, planes, picture, [&](const Features& v) {
        return Nearest(ws, threshold,
                       [&](int k) { return 0.5 * SquaredDistance(v, training.ClassMean[Index(k)]); });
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
