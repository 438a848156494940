#include "cutter/scene_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/files.h"
#include "workspace/text_format.h"
#include "workspace/viewer_state.h"

namespace velumbra {

namespace {

constexpr int TenBitLineBytes = 7424;

// The picture geometry shared by the three drawings.
struct RowGeometry {
  int Shown = 0;       // pixels drawn per picture row
  int FirstPixel = 0;  // after lowering at the line's end
  int Zoom = 1;
};

RowGeometry GeometryOf(const ViewerState& v, const SceneWindow& at, int boxWidth)
{
  RowGeometry g;
  g.Zoom = std::max(at.Zoom, 1);
  g.Shown = std::min(v.PixelsPerLine / g.Zoom, boxWidth);
  if (v.SampleMode == 2 && g.Zoom >= 5) g.Shown = std::min(v.PixelsPerLine / (2 * g.Zoom), boxWidth);
  g.FirstPixel = at.FirstPixel;
  if (g.FirstPixel + g.Shown > v.PixelsPerLine) g.FirstPixel = v.PixelsPerLine - g.Shown;
  g.FirstPixel = std::max(g.FirstPixel, 0);
  return g;
}

// Reads one channel file line by line from the first shown line, skipping
// Zoom - 1 lines after each. The line buffer reaches beyond the line's end
// with zeros, so a row that runs past the end reads 0 there, never memory
// outside the buffer.
class LineReader {
 public:
  static std::optional<LineReader> Open(const ViewerState& v, const std::string& fileName,
                                        const SceneWindow& at, const RowGeometry& g)
  {
    auto file = files::BinaryFile::TryOpen(fileName, files::BinaryFile::Mode::Read);
    if (!file) return std::nullopt;
    return LineReader(v, std::move(*file), at, g);
  }

  bool HasData() const { return position_ < size_; }

  // Reads the next shown line; returns its pixels (one byte each).
  const std::uint8_t* Next()
  {
    const std::size_t got = file_.ReadAt(position_, raw_.data(), static_cast<std::size_t>(lineBytes_));
    std::fill(raw_.begin() + static_cast<std::ptrdiff_t>(got), raw_.begin() + lineBytes_, 0);
    if (tenBit_) {
      // The 10-bit value shifted right by 2.
      for (int i = 0; i < lineBytes_ / 2; ++i)
        pixels_[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>((raw_[2 * i] * 64 + raw_[2 * i + 1] / 4) % 256);
    }
    position_ = Following(position_, static_cast<std::int64_t>(got), skipBytes_, size_);
    return tenBit_ ? pixels_.data() : raw_.data();
  }

  // How many lines in a row HasData allows, for a file of size bytes (the
  // reads themselves stop only at the file's end).
  static int LinesAvailable(const ViewerState& v, const SceneWindow& at, const RowGeometry& g, std::int64_t size,
                            int most)
  {
    const std::int64_t lineBytes = LineBytes(v);
    const std::int64_t skip = SkipBytes(v, g);
    std::int64_t position = FirstPosition(v, at, size);
    int lines = 0;
    while (lines < most && position < size) {
      position = Following(position, std::min(lineBytes, size - position), skip, size);
      ++lines;
    }
    return lines;
  }

 private:
  static std::int64_t LineBytes(const ViewerState& v)
  {
    return v.SampleMode == 2 ? TenBitLineBytes : std::max(v.PixelsPerLine, 0);
  }
  static std::int64_t SkipBytes(const ViewerState& v, const RowGeometry& g)
  {
    return static_cast<std::int64_t>(g.Zoom - 1) * v.PixelsPerLine;
  }
  static std::int64_t FirstPosition(const ViewerState& v, const SceneWindow& at, std::int64_t size)
  {
    const std::int64_t start = at.FirstLine < 1 ? v.HeaderLength
                                                : static_cast<std::int64_t>(at.FirstLine) * v.PixelsPerLine + v.HeaderLength;
    return std::clamp<std::int64_t>(start, 0, size);
  }
  // The next line follows the skipped ones, but never lies past the end.
  static std::int64_t Following(std::int64_t position, std::int64_t got, std::int64_t skip, std::int64_t size)
  {
    return std::min(position + got + skip, size);
  }

  LineReader(const ViewerState& v, files::BinaryFile file, const SceneWindow& at, const RowGeometry& g)
      : file_(std::move(file)), tenBit_(v.SampleMode == 2)
  {
    lineBytes_ = static_cast<int>(LineBytes(v));
    size_ = file_.Size();
    position_ = FirstPosition(v, at, size_);
    skipBytes_ = SkipBytes(v, g);
    const std::size_t reach = static_cast<std::size_t>(g.FirstPixel) +
                              static_cast<std::size_t>(g.Shown) * static_cast<std::size_t>(g.Zoom) + 16;
    raw_.assign(std::max<std::size_t>(static_cast<std::size_t>(lineBytes_), reach), 0);
    if (tenBit_) pixels_.assign(std::max<std::size_t>(static_cast<std::size_t>(lineBytes_ / 2), reach), 0);
  }

  files::BinaryFile file_;
  bool tenBit_;
  int lineBytes_ = 0;
  std::int64_t size_ = 0;
  std::int64_t position_ = 0;  // where the next line to show begins
  std::int64_t skipBytes_ = 0;
  std::vector<std::uint8_t> raw_;
  std::vector<std::uint8_t> pixels_;
};

// Walks the picture rows while the stop conditions allow: the file has
// data, the row is inside the picture, and the line stays within the scene.
template <typename HasData, typename DrawRow>
void WalkRows(const ViewerState& v, const SceneWindow& at, const RowGeometry& g, int boxHeight,
              HasData&& hasData, DrawRow&& drawRow)
{
  for (int y = 1; y <= boxHeight; ++y) {
    if (!hasData()) break;
    if (static_cast<std::int64_t>(at.FirstLine) + static_cast<std::int64_t>(y) * g.Zoom >
        static_cast<std::int64_t>(v.LineCount) - g.Zoom)
      break;
    drawRow(y - 1);
  }
}

// Zoom 3 and 4 continue the row with its last pixel, zoom 5 and 6 with black.
void FillRowRest(std::uint32_t* row, int shown, int width, int zoom)
{
  if (shown <= 0 || shown >= width) return;
  if (zoom == 3 || zoom == 4)
    std::fill(row + shown, row + width, row[shown - 1]);
  else if (zoom >= 5)
    std::fill(row + shown, row + width, ToArgb(clBlack));
}

std::array<std::uint32_t, 256> ArgbPalette(const PaletteTable& palette)
{
  std::array<std::uint32_t, 256> argb{};
  for (int i = 0; i < 256; ++i) argb[static_cast<std::size_t>(i)] = ToArgb(palette[static_cast<std::size_t>(i)]);
  return argb;
}

// The index of every pair of channel values, made once per kind and angle.
const std::vector<std::uint8_t>& IndexTable(int kind, float angle)
{
  static std::vector<std::uint8_t> table;
  static int tableKind = -1;
  static float tableAngle = 0.0f;
  if (table.empty() || tableKind != kind || tableAngle != angle) {
    table.resize(256 * 256);
    for (int a = 0; a < 256; ++a)
      for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(a * 256 + b)] =
            static_cast<std::uint8_t>(TwoChannelIndex(kind, a, b, angle));
    tableKind = kind;
    tableAngle = angle;
  }
  return table;
}

}  // namespace

int FirstShownPixel(const ViewerState& v, const SceneWindow& at, int pictureWidth)
{
  return GeometryOf(v, at, pictureWidth).FirstPixel;
}

void DrawChannel(const ViewerState& v, const std::string& fileName, const SceneWindow& at,
                 const PaletteTable& palette, Surface& picture)
{
  if (picture.IsEmpty() || v.PixelsPerLine <= 0) return;
  const RowGeometry g = GeometryOf(v, at, picture.Width());
  auto reader = LineReader::Open(v, fileName, at, g);
  if (!reader) return;
  const auto colours = ArgbPalette(palette);
  WalkRows(v, at, g, picture.Height(), [&] { return reader->HasData(); }, [&](int row) {
    const std::uint8_t* line = reader->Next();
    std::uint32_t* out = picture.ScanLine(row);
    const std::uint8_t* p = line + g.FirstPixel;
    for (int x = 0; x < g.Shown; ++x, p += g.Zoom) out[x] = colours[*p];
    FillRowRest(out, g.Shown, picture.Width(), g.Zoom);
  });
}

void DrawComposite(const ViewerState& v, const std::string& redFile, const std::string& greenFile,
                   const std::string& blueFile, const SceneWindow& at, const StretchLut& red,
                   const StretchLut& green, const StretchLut& blue, Surface& picture)
{
  if (picture.IsEmpty() || v.PixelsPerLine <= 0) return;
  const RowGeometry g = GeometryOf(v, at, picture.Width());
  auto r = LineReader::Open(v, redFile, at, g);
  auto gr = LineReader::Open(v, greenFile, at, g);
  auto b = LineReader::Open(v, blueFile, at, g);
  if (!r || !gr || !b) return;
  // The tables as ready-made colour parts.
  std::array<std::uint32_t, 256> redPart{}, greenPart{}, bluePart{};
  for (std::size_t i = 0; i < 256; ++i) {
    redPart[i] = static_cast<std::uint32_t>(red[i] & 0xFF) << 16;
    greenPart[i] = static_cast<std::uint32_t>(green[i] & 0xFF) << 8;
    bluePart[i] = static_cast<std::uint32_t>(blue[i] & 0xFF);
  }
  WalkRows(v, at, g, picture.Height(),
           [&] { return r->HasData() && gr->HasData() && b->HasData(); }, [&](int row) {
             const std::uint8_t* pr = r->Next() + g.FirstPixel;
             const std::uint8_t* pg = gr->Next() + g.FirstPixel;
             const std::uint8_t* pb = b->Next() + g.FirstPixel;
             std::uint32_t* out = picture.ScanLine(row);
             for (int x = 0; x < g.Shown; ++x, pr += g.Zoom, pg += g.Zoom, pb += g.Zoom)
               out[x] = 0xFF000000u | redPart[*pr] | greenPart[*pg] | bluePart[*pb];
             FillRowRest(out, g.Shown, picture.Width(), g.Zoom);
           });
}

long DrawIndex(const ViewerState& v, int kind, float indexAngle, const std::string& fileA,
               const std::string& fileB, int threshold, const PaletteTable& palette,
               const SceneWindow& at, Surface& picture)
{
  if (picture.IsEmpty() || v.PixelsPerLine <= 0) return 0;
  const RowGeometry g = GeometryOf(v, at, picture.Width());
  auto ra = LineReader::Open(v, fileA, at, g);
  auto rb = LineReader::Open(v, fileB, at, g);
  if (!ra || !rb) return 0;
  const auto colours = ArgbPalette(palette);
  const std::uint32_t green = ToArgb(clGreen);
  const std::vector<std::uint8_t>& index = IndexTable(kind, indexAngle);
  const bool everyPixel = g.Zoom >= 5;
  long count = 0;
  WalkRows(v, at, g, picture.Height(), [&] { return ra->HasData() && rb->HasData(); }, [&](int row) {
    const std::uint8_t* pa = ra->Next() + g.FirstPixel;
    const std::uint8_t* pb = rb->Next() + g.FirstPixel;
    std::uint32_t* out = picture.ScanLine(row);
    for (int x = 0; x < g.Shown; ++x, pa += g.Zoom, pb += g.Zoom) {
      const int value = index[static_cast<std::size_t>(*pa) * 256 + *pb];
      if (everyPixel) {
        out[x] = colours[static_cast<std::size_t>(value)];
        continue;
      }
      if (value > threshold) {
        out[x] = green;
        ++count;
      }
      if (threshold > 240) out[x] = colours[static_cast<std::size_t>(value)];
    }
    if (everyPixel) FillRowRest(out, g.Shown, picture.Width(), g.Zoom);
  });
  if (count > 0) {
    Canvas canvas(picture);
    canvas.TextOut(10, 10, IndexCountText(threshold, count));
  }
  return count;
}

std::string IndexCountText(int threshold, long count)
{
  return "NDVI>" + FixedDecimals((threshold - 120) / 120.0, 4, 2) + " : " + RightAligned(count, 10);
}

FilledArea AreaFilled(const ViewerState& v, const std::vector<std::string>& fileNames, const SceneWindow& at,
                      int width, int height)
{
  if (width <= 0 || height <= 0 || v.PixelsPerLine <= 0 || fileNames.empty()) return {};
  const RowGeometry g = GeometryOf(v, at, width);
  // WalkRows: as long as every file has data and the line lies in the scene.
  int rows = height;
  for (const std::string& name : fileNames) {
    const auto file = files::BinaryFile::TryOpen(name, files::BinaryFile::Mode::Read);
    if (!file) return {};  // the drawing leaves the picture as it was
    rows = std::min(rows, LineReader::LinesAvailable(v, at, g, file->Size(), rows));
  }
  for (int y = 1; y <= rows; ++y)
    if (static_cast<std::int64_t>(at.FirstLine) + static_cast<std::int64_t>(y) * g.Zoom >
        static_cast<std::int64_t>(v.LineCount) - g.Zoom) {
      rows = y - 1;
      break;
    }
  // Each row: the shown pixels, then FillRowRest to the right edge at zoom 3 to 6.
  FilledArea area;
  area.Rows = rows;
  if (g.Shown > 0) area.Columns = g.Shown >= width || g.Zoom >= 3 ? width : g.Shown;
  return area;
}

FilledArea IndexAreaFilled(const ViewerState& v, const std::string& fileA, const std::string& fileB,
                           const SceneWindow& at, int width, int height)
{
  if (std::max(at.Zoom, 1) < 5) return {};
  return AreaFilled(v, {fileA, fileB}, at, width, height);
}

}  // namespace velumbra
