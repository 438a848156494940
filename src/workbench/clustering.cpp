// Leader clustering and similarity fill.
//
// The clustering compares a pixel v with every centre c by t = 2 (c . v) - |c|^2:
// maximising t minimises |v - c|^2 = |v|^2 - t, so one five-element dot
// product per centre suffices once |c|^2 is known. Grey values are whole
// numbers 0..255, so every term is computed exactly in 32-bit integers
// (|t| stays below 2^21); the comparisons come out as with real numbers.
#include "workbench/clustering.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>

#include "platform/canvas.h"
#include "platform/colour.h"
#include "workbench/views.h"
#include "workspace/index_and_palettes.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int Side = ChannelCubeRaster::Side;
constexpr int Slots = 5;

inline std::int32_t Dot5(const std::int32_t* a, const std::int32_t* b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4];
}

// Fills columns left..left+9 of rows top..top+9, clipped to the picture.
void Square(Surface& picture, int left, int top, TColor colour)
{
  const int first = std::clamp(left, 0, picture.Width());
  const int end = std::clamp(left + 10, 0, picture.Width());
  for (int y = std::max(top, 0); y <= std::min(top + 9, picture.Height() - 1); ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    std::fill(row + first, row + end, ToArgb(colour));
  }
}

}  // namespace

ClusterLabels LeaderClustering(const ChannelCubeRaster& cube, const std::array<int, 5>& channels, int clusterMax,
                               int radius)
{
  clusterMax = std::clamp(clusterMax, 1, MaxClusters);
  static const std::array<std::uint8_t, ChannelCubeRaster::PlaneSize> zeroPlane{};
  std::array<const std::uint8_t*, Slots> planes{};
  for (int s = 0; s < Slots; ++s) {
    const int channel = channels[static_cast<std::size_t>(s)];
    planes[static_cast<std::size_t>(s)] = channel >= 1 && channel <= 8 ? cube.Plane(channel) : zeroPlane.data();
  }
  // Beyond sqrt(5) * 255 every radius behaves alike; the limit keeps r^2 in range.
  radius = std::clamp(radius, 0, 1000);
  const std::int32_t radiusSquared = radius * radius;

  // Centres as rows of five slots, with their squared lengths.
  std::array<std::array<std::int32_t, Slots>, MaxClusters> centres{};
  std::array<std::int32_t, MaxClusters> lengths{};
  int n = 0;

  ClusterLabels result;
  result.Labels.assign(static_cast<std::size_t>(Side) * Side, 0);
  std::uint8_t* label = result.Labels.data();
  std::array<std::int32_t, Slots> v{};
  for (int y = 1; y <= Side; ++y) {
    std::size_t offset = static_cast<std::size_t>(y - 1);  // column 1 of row y; columns lie 480 apart
    for (int x = 1; x <= Side; ++x, offset += Side, ++label) {
      for (int s = 0; s < Slots; ++s) v[static_cast<std::size_t>(s)] = planes[static_cast<std::size_t>(s)][offset];
      const std::int32_t vv = Dot5(v.data(), v.data());
      if (n == 0) {
        centres[0] = v;
        lengths[0] = vv;
        n = 1;
      }
      std::int32_t best = INT32_MIN;
      int winner = 0;
      for (int l = 0; l < n; ++l) {
        const std::int32_t t = 2 * Dot5(centres[static_cast<std::size_t>(l)].data(), v.data()) -
                               lengths[static_cast<std::size_t>(l)];
        if (t > best) {  // ties keep the lower centre
          best = t;
          winner = l;
        }
      }
      if (vv - radiusSquared > best && n < clusterMax) {
        // The nearest centre lies farther than the radius: the pixel founds one.
        centres[static_cast<std::size_t>(n)] = v;
        lengths[static_cast<std::size_t>(n)] = vv;
        winner = n;
        ++n;
      }
      *label = static_cast<std::uint8_t>(winner + 1);
    }
  }
  result.Count = n;
  return result;
}

std::optional<ClusterRun> RunClustering(Workspace& ws, int clusterMax, int radius, Surface& picture)
{
  if (!ws.Bench.SetLoaded) return std::nullopt;
  // The spin edit's range; the centre table has room for 64, and the palette
  // step 255 div clusterMax needs at least one.
  clusterMax = std::clamp(clusterMax, FewestClusters, MaxClusters);
  const int step = 255 / clusterMax;
  const int legendLeft = picture.Width() - 38;

  ClearLegendStrip(picture);
  BuildPalette(ws.Bench.PaletteNumber, ws.Palette);
  ws.Bench.ClassifiedCount.fill(0);

  std::array<int, 5> channels{};
  for (int s = 0; s < 5; ++s) channels[static_cast<std::size_t>(s)] = ws.ClassifyChannels[static_cast<std::size_t>(s + 1)];
  ClusterLabels clusters = LeaderClustering(ws.ChannelCube, channels, clusterMax, radius);

  std::array<std::uint32_t, MaxClusters + 1> words{};
  for (int k = 1; k <= clusterMax; ++k)
    words[static_cast<std::size_t>(k)] = ToArgb(ws.Palette[static_cast<std::size_t>(k * step)]);
  // With a class frame only the pixels strictly inside it are painted; the
  // others still took part in founding and joining clusters.
  const ClassFrameRect frame = ws.Bench.ClassFrame;
  const bool framed = ws.Bench.ClassFrameOn;
  const int lastColumn = std::min(Side, picture.Width() - 1);
  const std::uint32_t progress = ToArgb(clBlue);
  for (int y = 1; y <= Side; ++y) {
    if (y < picture.Height()) {
      std::uint32_t* row = picture.ScanLine(y);
      const std::uint8_t* label = clusters.Labels.data() + static_cast<std::size_t>(y - 1) * Side;
      for (int x = 1; x <= lastColumn; ++x) {
        if (framed && !(x > frame.X1 && x < frame.X2 && y > frame.Y1 && y < frame.Y2)) continue;
        row[x] = words[label[x - 1]];
      }
      if (487 < picture.Width()) row[487] = progress;
    }
  }

  // One square per possible cluster; those below row 480 (clusters 41 and
  // above) move up into a second column.
  for (int k = 1; k <= clusterMax; ++k) {
    const TColor colour = ws.Palette[static_cast<std::size_t>(k * step)];
    const int top = 12 * k - 10;
    if (top > 480)
      Square(picture, picture.Width() - 26 + 1, top - 480, colour);
    else
      Square(picture, legendLeft + 1, top, colour);
  }

  ws.ProductTitle = "cluster_" + std::to_string(clusterMax) + "_" + std::to_string(radius);
  ws.ShownProduct = 9;
  ws.ScreenBitmap = picture;
  return ClusterRun{ws.Bench.SceneTitle + " CLUS " + RightAligned(clusterMax, 2), clusterMax, radius,
                    clusters.Count, std::move(clusters.Labels)};
}

std::string SimilarityFill::Start(Workspace& ws, Surface& picture)
{
  ws.ProductTitle = "KLASSE5";
  ClearLegendStrip(picture);
  BuildPalette(1, ws.Palette);  // the fill's own palette; PaletteNumber stays
  const int end = std::min(491, picture.Width());
  for (int y = 0; y <= std::min(511, picture.Height() - 1); ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    if (end > 481) std::fill(row + 481, row + end, ToArgb(ws.Palette[static_cast<std::size_t>(y / 2)]));
  }
  selected_ = 253;
  active_ = true;
  countRow_ = 2;
  return ws.Bench.SceneTitle + " KLASSE5";
}

void SimilarityFill::SelectBarEntry(int y) { selected_ = std::clamp(y, 0, 511) / 2; }

std::optional<FillCount> SimilarityFill::Press(Workspace& ws, int x, int y, Surface& picture)
{
  if (!active_ || y < 0 || y >= 480) return std::nullopt;
  if (x > 480 && x < 490) {
    SelectBarEntry(y);
    return std::nullopt;
  }
  // Column and row 0 of the picture lie outside the image (pixels 1..480).
  if (x >= 1 && x < 480 && y >= 1) return Fill(ws, x, y, picture);
  return std::nullopt;
}

FillCount SimilarityFill::Fill(Workspace& ws, int x, int y, Surface& picture)
{
  const int s = selected_;
  int count = 0;
  if (ChannelCubeRaster::InRaster(x, y) && s > 0 && s < 255) {
    // Per channel, the grey values within one of the reference value.
    std::array<std::array<bool, 256>, 5> near{};
    for (int c = 1; c <= 5; ++c) {
      const int reference = ws.ChannelCube.At(c, x, y);
      for (int v = std::max(reference - 1, 0); v <= std::min(reference + 1, 255); ++v)
        near[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(v)] = true;
    }
    std::array<const std::uint8_t*, 5> planes{};
    for (int c = 0; c < 5; ++c) planes[static_cast<std::size_t>(c)] = ws.ChannelCube.Plane(c + 1);
    const std::uint32_t word = ToArgb(ws.Palette[static_cast<std::size_t>(s)]);
    const int lastColumn = std::min(Side, picture.Width() - 1);
    for (int row = 1; row <= Side; ++row) {
      std::uint32_t* line = row < picture.Height() ? picture.ScanLine(row) : nullptr;
      std::size_t offset = static_cast<std::size_t>(row - 1);
      for (int column = 1; column <= Side; ++column, offset += Side) {
        bool match = true;
        for (int c = 0; c < 5 && match; ++c)
          match = near[static_cast<std::size_t>(c)][planes[static_cast<std::size_t>(c)][offset]];
        if (!match) continue;
        ++count;
        if (line != nullptr && column <= lastColumn) line[column] = word;
      }
    }
  }

  FillCount result{count, RightAligned(count, 5), countRow_};
  Canvas canvas = PictureCanvas(picture);
  canvas.BrushColour = ws.Palette[static_cast<std::size_t>(s)];
  canvas.TextOut(2, countRow_, result.Text);
  countRow_ += 14;
  ws.ScreenBitmap = picture;
  return result;
}

}  // namespace velumbra
