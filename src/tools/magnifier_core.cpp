/*
 * Computes the magnifier's data on the Workspace. It copies a square of the channel cube into
 * LupeMarks, maps paint-box pixels to cells of that square, derives NDVI and target-point text,
 * draws crosses, profiles and channel squares, and writes task pictures under the set's "aufgaben"
 * folder. In both scales, cell size times square side fills the 320-pixel box: 32 cells of 10
 * pixels or 64 cells of 5. TakeLupeSquare must run before anything reads LupeMarks, and
 * FillAttributePlanes before ProfileSamples with fromData. Both fill their planes for the current
 * LupeCol and LupeRow.
 */
#include "tools/magnifier_core.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/canvas.h"
#include "platform/replace_file.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "tools/point_records.h"
#include "workspace/file_helpers.h"
#include "workspace/index_and_palettes.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr int BoxSide = 320;

std::string TasksFolder(const Workspace& ws) { return files::Join(ws.SetDir, "aufgaben"); }

void WriteJpegReplacing(const Workspace& ws, const std::string& path, const Surface& picture)
{
  ClearReadOnlyAttribute(ws, path);
  // The read-only attribute of the target is cleared first; the JPEG is then written to the
  // temporary path that ReplaceFile hands to the callback.
  files::ReplaceFile(path, [&](const std::string& temporary) { WriteJpeg(temporary, picture); });
}

void WriteNameFile(const std::string& path, const std::string& line)
{
  // The name file holds exactly one line.
  files::ReplaceLines(path, {line});
}

double AttributeValue(const std::string& field)
{
  // Chosen: a decimal comma counts as the point; a field that is not a
  // number gives 0.
  std::string text = Trim(field);
  std::replace(text.begin(), text.end(), ',', '.');
  if (text.empty()) return 0.0;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod has to consume the whole trimmed text: "12,5" gives 12.5, while "12a" and "inf" give 0.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return 0.0;
  return value;
}

}  // namespace

// Any scale other than 2 is treated as scale 1.
int LupeSide(int scale) { return scale == 2 ? 64 : 32; }
int LupeCellSize(int scale) { return scale == 2 ? 5 : 10; }
int LupeCentreOffset(int scale) { return scale == 2 ? 32 : 16; }

PlaneRanges TakeLupeSquare(Workspace& ws, int firstPlane)
{
  const int side = LupeSide(ws.ImageScale);
  // Chosen: the corner is shifted so that the whole square lies inside the
  // planes (the workbench makes its picture the same way).
  ws.LupeCol = std::clamp(ws.LupeCol, 1, ChannelCubeRaster::Side - side + 1);
  ws.LupeRow = std::clamp(ws.LupeRow, 1, ChannelCubeRaster::Side - side + 1);
  PlaneRanges ranges{};
  // Plane 0 holds mark codes and is not measured, so its range is fixed at 0..255 and the loop
  // skips it at the min/max step.
  ranges[0] = {0, 255};
  // A firstPlane below 0 counts as 0; starting at 1 leaves LupeMarks[0] untouched.
  for (int c = std::max(0, firstPlane); c <= 8; ++c) {
    auto& plane = ws.LupeMarks[static_cast<std::size_t>(c)];
    PlaneRange& range = ranges[static_cast<std::size_t>(c)];
    for (int i = 0; i < side; ++i) {
      for (int j = 0; j < side; ++j) {
        const std::uint8_t value = ws.ChannelCube.At(c, ws.LupeCol + i, ws.LupeRow + j);
        // LupeMarks is 1-based with the column first: cell (i + 1, j + 1) holds the cube value at
        // (LupeCol + i, LupeRow + j).
        plane[static_cast<std::size_t>(i + 1)][static_cast<std::size_t>(j + 1)] = value;
        if (c == 0) continue;
        range.Minimum = std::min(range.Minimum, static_cast<int>(value));
        range.Maximum = std::max(range.Maximum, static_cast<int>(value));
      }
    }
  }
  return ranges;
}

double Ndvi(int k3, int k4)
{
  // When both channels are zero the result is -1. Otherwise, for example, k3 = 20 and k4 = 60 give
  // 40 / 80 = 0.5.
  if (k3 + k4 == 0) return -1.0;
  return static_cast<double>(k4 - k3) / static_cast<double>(k4 + k3);
}

bool InLupePicture(int x, int y) { return x >= 0 && y >= 0 && x < BoxSide && y < BoxSide; }

std::pair<int, int> LupeCellOf(const Workspace& ws, int x, int y)
{
  const int s = LupeCellSize(ws.ImageScale);
  // At scale 2 (cells of 5), x = 37 gives column LupeCol + 7.
  return {ws.LupeCol + x / s, ws.LupeRow + y / s};
}

std::uint8_t LupeCellValue(const Workspace& ws, int plane, int x, int y)
{
  const int s = LupeCellSize(ws.ImageScale);
  const int last = LupeSide(ws.ImageScale);
  // The +1 turns the pixel's cell into a 1-based index, and the clamp keeps it within the square:
  // at scale 1, x = 319 gives 32.
  const int i = std::clamp(x / s + 1, 1, last);
  const int j = std::clamp(y / s + 1, 1, last);
  return ws.LupeMarks[static_cast<std::size_t>(plane)][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
}

void DrawTargetCross(Canvas& canvas, int scale, TColor colour)
{
  // Each axis gets two 30-pixel arms with a gap around the centre cell. At scale 1 the centre is
  // 164, with arms at 130..159 and 170..199. At scale 2 the centre is 162, with arms at 130..159
  // and 166..195.
  const int centre = scale == 2 ? 162 : 164;
  const int secondArm = scale == 2 ? 166 : 170;
  for (int d = 0; d < 30; ++d) {
    for (const int along : {130 + d, secondArm + d}) {
      canvas.Target().SetPixel(along, centre, colour);
      canvas.Target().SetPixel(centre, along, colour);
    }
  }
}

std::vector<std::string> TargetPointLines(const Workspace& ws, bool zeroPadded)
{
  const int offset = LupeCentreOffset(ws.ImageScale);
  const int x = ws.LupeCol + offset;
  const int y = ws.LupeRow + offset;
  auto coordinate = [&](int v) { return zeroPadded ? ZeroPadded(v, 3) : RightAligned(v, 3); };
  // The list has 13 lines: Zx, Zy, a blank, K1..K8, "NDVI=" and the value. The values come from
  // the centre cell offset + 1, which is cell 17 at scale 1.
  std::vector<std::string> lines = {"Zx=" + coordinate(x), "Zy=" + coordinate(y), ""};
  const auto& cell = [&](int c) {
    return ws.LupeMarks[static_cast<std::size_t>(c)][static_cast<std::size_t>(offset + 1)]
                       [static_cast<std::size_t>(offset + 1)];
  };
  for (int c = 1; c <= 8; ++c) lines.push_back("K" + std::to_string(c) + "=" + std::to_string(cell(c)));
  lines.push_back("NDVI=");
  lines.push_back(FixedDecimals(Ndvi(cell(3), cell(4)), 4, 3));
  return lines;
}

void DrawTargetPoint(Canvas& canvas, const Workspace& ws, bool zeroPadded)
{
  DrawTargetCross(canvas, ws.ImageScale, clRed);
  const int x = canvas.Target().Width() - 45;
  int y = 40;
  for (const std::string& line : TargetPointLines(ws, zeroPadded)) {
    // A blank line is not drawn, but y still moves on by 16, which leaves a gap. Drawing starts at
    // y = 40 and x = width - 45, which is 323 on the 368-wide box.
    if (!line.empty()) canvas.TextOut(x, y, line);
    y += 16;
  }
}

std::string TaskCoordinate(int value, int scale)
{
  return scale == 2 ? RightAligned(value, 3) : ZeroPadded(value, 3);
}

void WritePixelTask(const Workspace& ws, const std::string& x, const std::string& y, const Surface& picture,
                    const Surface& withTarget)
{
  // Each pixel task gets its own folder named after its coordinates, so the same coordinates write
  // over the earlier files.
  const std::string folder = files::Join(TasksFolder(ws), "P" + x + "_" + y);
  if (!IsDirectory(folder)) files::MakeDirectories(folder);
  WriteJpegReplacing(ws, files::Join(folder, "ridarov.jpg"), picture);
  WriteJpegReplacing(ws, files::Join(folder, "Zadururo.jpg"), withTarget);
  WriteNameFile(files::Join(folder, "PL" + x + "_" + y + ".txt"), "PL" + x + "_" + y);
}

std::optional<int> FindFreeTaskSlot(const Workspace& ws)
{
  for (int k = 1; k <= 10; ++k) {
    const std::string slot = files::Join(TasksFolder(ws), "zadururo_" + ZeroPadded(k, 2));
    if (!IsDirectory(slot)) files::MakeDirectories(slot);
    // At most 100 names are listed, as the list that counts them holds.
    const std::size_t texts = std::min<std::size_t>(ListFiles(files::Join(slot, "*.txt")).size(), 100);
    if (texts != 1) return k;
  }
  return std::nullopt;
}

void WriteSlotTask(const Workspace& ws, int slot, const std::string& x, const std::string& y,
                   const Surface& picture, const Surface& withTarget)
{
  const std::string kk = ZeroPadded(slot, 2);
  const std::string folder = files::Join(TasksFolder(ws), "zadururo_" + kk);
  if (!IsDirectory(folder)) files::MakeDirectories(folder);
  WriteJpegReplacing(ws, files::Join(folder, "Zadururo_" + kk + ".jpg"), withTarget);
  WriteJpegReplacing(ws, files::Join(folder, "Ridarov_" + kk + ".jpg"), picture);
  WriteNameFile(files::Join(folder, "SL" + x + "_" + y + ".txt"), "SL" + x + "_" + y);
}

std::optional<TColor> MarkCodeColour(int code)
{
  switch (code) {
    case 10: return clRed;
    case 20: return clBlue;
    case 30: return clGreen;
    case 40: return clYellow;
    case 50: return clAqua;
    case 60: return clFuchsia;
    case 70: return clTeal;
    case 80: return clLime;
    default: return std::nullopt;
  }
}

void PaintMarkCodes(Surface& picture, const Workspace& ws, bool whiteElsewhere)
{
  // Only the part of the top-left 320 x 320 that fits inside the picture is painted.
  const int side = std::min({BoxSide, picture.Width(), picture.Height()});
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Plane 0 values 10..80 in steps of 10 pick a colour; any other value leaves the pixel as it
      // is, or turns it white.
      const auto colour = MarkCodeColour(LupeCellValue(ws, 0, x, y));
      if (colour)
        picture.SetPixel(x, y, *colour);
      else if (whiteElsewhere)
        picture.SetPixel(x, y, clWhite);
    }
  }
}

void FillAttributePlanes(Workspace& ws)
{
  // Chosen: the attribute planes cover the whole square in both scales.
  const int side = LupeSide(ws.ImageScale);
  // All eight planes are zeroed over their full extent, so cells without a record read as 0.
  for (int f = 1; f <= 8; ++f)
    for (auto& column : ws.LupeValues[static_cast<std::size_t>(f)]) column.fill(0.0);
  for (int r = 1; r <= ws.PointCount; ++r) {
    const std::string& record = ws.PointRecords[static_cast<std::size_t>(r)];
    const auto pixel = PixelOfRecordKey(record);
    if (!pixel) continue;
    // The record's pixel is mapped to a 1-based cell of the square; records outside the square are
    // skipped.
    const int i = pixel->first - ws.LupeCol + 1;
    const int j = pixel->second - ws.LupeRow + 1;
    if (i < 1 || i > side || j < 1 || j > side) continue;
    for (int f = 1; f <= 8; ++f)
      ws.LupeValues[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          AttributeValue(PointRecordField(record, f));
  }
  // With no records the planes stay at 0 and are not scaled.
  if (ws.PointCount < 1) return;
  for (int f = 1; f <= 8; ++f) {
    auto& plane = ws.LupeValues[static_cast<std::size_t>(f)];
    double minimum = 100000.0;
    double maximum = -100000.0;
    for (int i = 1; i <= side; ++i) {
      for (int j = 1; j <= side; ++j) {
        minimum = std::min(minimum, plane[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        maximum = std::max(maximum, plane[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
      }
    }
    // The minimum and maximum include the zero cells that have no record. A plane whose values are
    // all equal is left as it is. Otherwise, with a minimum of 2 and a maximum of 12, a value of 7
    // becomes 100.
    if (minimum == maximum) continue;
    for (int i = 1; i <= side; ++i)
      for (int j = 1; j <= side; ++j) {
        double& v = plane[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        v = (v - minimum) / (maximum - minimum) * 200.0;
      }
  }
}

std::vector<std::pair<int, int>> ProfileWalk(int x1, int y1, int x2, int y2)
{
  const int dc = std::abs(x2 - x1);
  const int dr = std::abs(y2 - y1);
  // Equal end points give no cells, so the segment adds no samples.
  if (dc == 0 && dr == 0) return {};
  // Start at the vertex with the smaller column; on equal columns at the second.
  const bool fromFirst = x1 < x2;
  int col = fromFirst ? x1 : x2;
  int row = fromFirst ? y1 : y2;
  const int otherRow = fromFirst ? y2 : y1;
  const int rowStep = otherRow < row ? -1 : 1;
  const int n = std::max(dc, dr);
  std::vector<std::pair<int, int>> cells;
  cells.reserve(static_cast<std::size_t>(n) + 1);
  cells.emplace_back(col, row);
  // A horizontal segment steps col by one and a vertical one steps row by rowStep; both give n + 1
  // cells.
  if (dc == 0 || dr == 0) {
    for (int k = 0; k < n; ++k) {
      if (dr == 0)
        ++col;
      else
        row += rowStep;
      cells.emplace_back(col, row);
    }
    return cells;
  }
  // The error term starts at n / 2, and each step can move the column, the row or both. For (0, 0)
  // to (4, 2) this gives (0,0), (1,1), (2,1), (3,2), (4,2).
  int e = n / 2;
  for (int k = 0; k < n; ++k) {
    if (e < dc) {
      e += dr;
      ++col;
    }
    if (e >= dc) {
      e -= dc;
      row += rowStep;
    }
    cells.emplace_back(col, row);
  }
  return cells;
}

std::vector<std::uint8_t> ProfileSamples(const Workspace& ws, int object, int plane, bool fromData)
{
  std::vector<std::uint8_t> samples;
  if (object < 1 || object > 8 || plane < 0 || plane > 8) return samples;
  const auto k = static_cast<std::size_t>(object);
  // The count is capped at the size of MarkPointX minus 1 because the vertex arrays are 1-based.
  // Vertices v and v + 1 form one segment, so a shared vertex is sampled twice.
  const int count = std::min(ws.MarkPointCount[k], static_cast<int>(ws.MarkPointX[k].size()) - 1);
  const int side = LupeSide(ws.ImageScale);
  const auto p = static_cast<std::size_t>(plane);
  for (int v = 1; v < count; ++v) {
    const auto a = static_cast<std::size_t>(v);
    for (const auto& [col, row] :
         ProfileWalk(ws.MarkPointX[k][a], ws.MarkPointY[k][a], ws.MarkPointX[k][a + 1], ws.MarkPointY[k][a + 1])) {
      const int i = col - ws.LupeCol + 1;
      const int j = row - ws.LupeRow + 1;
      if (i < 1 || i > side || j < 1 || j > side) continue;
      const auto ii = static_cast<std::size_t>(i);
      const auto jj = static_cast<std::size_t>(j);
      if (!fromData) {
        samples.push_back(ws.LupeMarks[p][ii][jj]);
      } else {
        // Scaled values lie in 0..200; an unscaled plane is held to a byte's range.
        const double value = std::trunc(std::fabs(ws.LupeValues[p][ii][jj]));
        samples.push_back(static_cast<std::uint8_t>(std::min(value, 255.0)));
      }
    }
  }
  return samples;
}

int ProfileStep(int count)
{
  struct Band { int Above; int Step; };
  // Above 150 samples the step is 1, 101..150 gives 2, down to 26..30 giving 10; 25 or fewer give
  // 12. For example, 80 samples use step 3 and span 240 pixels.
  static constexpr Band bands[] = {{150, 1}, {100, 2}, {75, 3}, {60, 4}, {50, 5},
                                   {42, 6},  {37, 7},  {33, 8}, {30, 9}, {25, 10}};
  for (const Band band : bands)
    if (count > band.Above) return band.Step;
  return 12;
}

TColor ProfileColour(int plane)
{
  static constexpr TColor colours[] = {clBlack, clBlue, clGreen, clRed, clFuchsia,
                                       clLime,  clBlack, clAqua, clPurple};
  return plane >= 0 && plane <= 8 ? colours[plane] : clBlack;
}

void DrawProfile(Canvas& canvas, const Workspace& ws, int object, int plane, bool fromData)
{
  // At least two mark points are needed. The axes are drawn even when no sample falls inside the
  // square.
  if (object < 1 || object > 8 || ws.MarkPointCount[static_cast<std::size_t>(object)] <= 1) return;
  canvas.PenColour = clBlack;
  canvas.MoveTo(0, 300);
  canvas.LineTo(300, 300);
  canvas.MoveTo(0, 300);
  canvas.LineTo(0, 20);
  std::vector<std::uint8_t> samples = ProfileSamples(ws, object, plane, fromData);
  if (samples.empty()) return;
  const int step = ProfileStep(static_cast<int>(samples.size()));
  // Only step 1 can exceed the axis: samples beyond 300 are cut so the line ends at x = 300.
  if (step == 1 && samples.size() > 300) samples.resize(300);
  canvas.PenColour = ProfileColour(plane);
  // The first sample sits at x = 1 and sample i - 1 at i * step. y is 300 minus the value, so 0
  // lies on the axis and 255 at y = 45.
  canvas.MoveTo(1, 300 - samples[0]);
  for (std::size_t i = 2; i <= samples.size(); ++i)
    canvas.LineTo(static_cast<int>(i) * step, 300 - samples[i - 1]);
}

void DrawChannelSquare(Surface& picture, const Workspace& ws, int plane, const PlaneRange& range)
{
  PaletteTable palette{};
  // The grey palette is stretched between the plane's minimum and maximum; plane 0 is painted
  // white instead.
  GreyStretchPalette(range.Minimum, range.Maximum, palette);
  const int side = std::min({BoxSide, picture.Width(), picture.Height()});
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      picture.SetPixel(x, y, plane == 0 ? clWhite : palette[LupeCellValue(ws, plane, x, y)]);
}

}  // namespace velumbra

#include "platform/clipboard.h"

namespace velumbra {

std::string RegionPhotoName(const Workspace& ws, char letter, int column, int row)
{
  // For example, letter 'R', column 7 and row 42 give region/R007_042.jpg under SetDir.
  return files::Join(files::Join(ws.SetDir, "region"),
                     std::string(1, letter) + ZeroPadded(column, 3) + "_" + ZeroPadded(row, 3) + ".jpg");
}

std::optional<Surface> PhotoThroughClipboard(Clipboard& clipboard, const std::string& fileName)
{
  if (!files::IsFile(fileName)) return std::nullopt;
  // The file's picture replaces the clipboard content and is then read back and stretched to 320 x
  // 320. A missing file returns nullopt and leaves the clipboard untouched.
  clipboard.SetBitmap(ReadPicture(fileName));
  Surface photo(BoxSide, BoxSide);
  Canvas(photo).StretchDraw(Rect{0, 0, BoxSide, BoxSide}, clipboard.GetBitmap());
  return photo;
}

}  // namespace velumbra
