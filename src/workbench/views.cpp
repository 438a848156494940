// The workbench's views: single channel, composite, histogram, scatter and
// the palette bar. Image pixels are written straight into the scan lines of
// the picture; axes, curves and texts go through the canvas so that they keep
// the window system's line and text rules. Nothing is ever written outside
// the picture: the paint box is 480 rows high, so image row 480 and the parts
// of the legends below it simply fall off its edge.
#include "workbench/views.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/colour.h"
#include "workbench/set_loader.h"
#include "workspace/channel_cube.h"
#include "workspace/index_and_palettes.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int Side = ChannelCubeRaster::Side;
constexpr int StripLeft = 481;  // first column of the legend strip
constexpr int AxisRow = 460;    // the x axis of histogram and scatter

bool IsChannel(int channel) { return channel >= 1 && channel <= 8; }

// The picture's font: the workbench window's bold 16-pixel font, which the
// paint box takes over from its window. The 16 pixels are the height of a
// text line (the font's cell, as the window's system font counts it), which
// is a 13-pixel em here: with a 16-pixel em the index legend's labels
// ("-0.25", "NDVI") ran past the right edge of the picture.
FontSpec PictureFont()
{
  FontSpec font;
  font.PixelHeight = 13;
  font.Bold = true;
  font.Colour = clBlack;
  return font;
}

// Pen and brush in one colour, as the legends are written.
void PenAndBrush(Canvas& canvas, TColor pen, TColor brush)
{
  canvas.PenColour = pen;
  canvas.Mode = PenMode::Copy;
  canvas.BrushColour = brush;
  canvas.Brush = BrushStyle::Solid;
}

// A straight run of pen pixels from (x1, y1) to (x2, y2), both ends included.
void Run(Canvas& canvas, int x1, int y1, int x2, int y2)
{
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
  canvas.SetPixel(x2, y2, canvas.PenColour);
}

// The x axis at row 460 from column `first` to `last` with its ticks below
// it: 6 pixels every 20 columns, 11 every 100, 21 every 200.
void XAxisWithTicks(Canvas& canvas, int first, int last)
{
  Run(canvas, first, AxisRow, last, AxisRow);
  for (int x = 0; x <= last; x += 20) {
    if (x < first) continue;
    const int length = x % 200 == 0 ? 21 : x % 100 == 0 ? 11 : 6;
    Run(canvas, x, AxisRow, x, AxisRow + length - 1);
  }
}

// The marks of 16 pixels at rows 60 and 260 (counts 400 and 200).
void CountMarks(Canvas& canvas)
{
  Run(canvas, 1, 60, 16, 60);
  Run(canvas, 1, 260, 16, 260);
}

void KeepPicture(Workspace& ws, const Surface& picture) { ws.ScreenBitmap = picture; }

// The visible part of the image: columns and rows 1..480 that the picture holds.
int LastImageColumn(const Surface& picture) { return std::min(Side, picture.Width() - 1); }
int LastImageRow(const Surface& picture) { return std::min(Side, picture.Height() - 1); }

struct ChannelColours {
  TColor Pen;
  TColor Brush;
};

ChannelColours HistogramColours(int channel)
{
  switch (channel) {
    case 1: return {clBlue, clBlue};
    case 2: return {clGreen, clGreen};
    case 3: return {clRed, clRed};
    case 4: return {clFuchsia, clFuchsia};
    case 5: return {clLime, clLime};
    case 6: return {clBlack, clSilver};
    case 7: return {clAqua, clAqua};
    default: return {clPurple, clGray};
  }
}

}  // namespace

bool ChannelPresent(const Workspace& ws, int channel)
{
  return IsChannel(channel) && ws.ChannelCube.PlaneLoaded(channel);
}

Canvas PictureCanvas(Surface& picture)
{
  Canvas canvas(picture);
  canvas.Font = PictureFont();
  return canvas;
}

void ClearLegendStrip(Surface& picture)
{
  Canvas canvas(picture);
  PenAndBrush(canvas, clBtnFace, clBtnFace);
  canvas.FillRect(Rect{StripLeft, 0, picture.Width(), picture.Height()});
}

void DrawPaletteBar(const Workspace& ws, Surface& picture, int lastRow)
{
  // Two rows per palette entry; 512 rows hold the whole palette.
  const int left = std::max(0, picture.Width() - 29);
  const int right = std::max(left, std::min(picture.Width(), picture.Width() - 29 + 10));  // exclusive
  const int last = std::min({lastRow, 511, picture.Height() - 1});
  for (int y = 0; y <= last; ++y) {
    const std::uint32_t word = ToArgb(ws.Palette[y / 2]);
    std::uint32_t* row = picture.ScanLine(y);
    std::fill(row + left, row + right, word);
  }
}

void DrawBarLabels(Surface& picture)
{
  Canvas canvas = PictureCanvas(picture);
  canvas.BrushColour = clBtnFace;
  canvas.Brush = BrushStyle::Solid;
  canvas.TextOut(484, 0, "  0");
  canvas.TextOut(484, 120, " 63");
  canvas.TextOut(484, 248, "127");
  canvas.TextOut(484, 376, "191");
  canvas.TextOut(484, 468, "255");
}

std::string ShowChannel(Workspace& ws, int channel, LimitPair limits, bool paletteMode, Surface& picture)
{
  const std::string number = std::to_string(channel);
  ws.ShownProduct = channel;
  ws.ProductTitle = "Kanal=" + number;
  const std::string title = ws.Bench.SceneTitle + " Kan= " + number;

  ClearLegendStrip(picture);
  if (paletteMode)
    BuildPalette(ws.Bench.PaletteNumber, ws.Palette);
  else
    GreyStretchPalette(limits.Lower, limits.Upper, ws.Palette);
  DrawPaletteBar(ws, picture, 511);
  ws.ViewKind = "KANA";

  // A channel without data shows only its legend; the image stays as it was.
  if (!ChannelPresent(ws, channel)) return title;

  std::array<std::uint32_t, 256> words;
  for (int v = 0; v < 256; ++v) words[v] = ToArgb(ws.Palette[v]);
  const std::uint8_t* plane = ws.ChannelCube.Plane(channel);
  const int lastColumn = LastImageColumn(picture);
  const int lastRow = LastImageRow(picture);
  for (int y = 1; y <= lastRow; ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    const std::uint8_t* cell = plane + (y - 1);  // column 1 of row y; columns are 480 apart
    for (int x = 1; x <= lastColumn; ++x, cell += Side) row[x] = words[*cell];
  }
  // The labels go in before the picture is kept, so a repaint from the kept
  // picture shows them too.
  DrawBarLabels(picture);
  KeepPicture(ws, picture);
  return title;
}

std::string ShowComposite(Workspace& ws, int red, int green, int blue, const std::array<LimitPair, 9>& limits,
                          Surface& picture)
{
  ClearLegendStrip(picture);
  ws.ViewKind = "3KAN";
  const int code = 100 * red + 10 * green + blue;
  const std::string number = std::to_string(code);
  ws.ShownProduct = code;
  ws.ProductTitle = "RGB=(" + number + ")";
  const std::string title = ws.Bench.SceneTitle + " RGB= " + number;

  if (IsChannel(red)) StretchTable(limits[red].Lower, limits[red].Upper, ws.LutRed);
  if (IsChannel(green)) StretchTable(limits[green].Lower, limits[green].Upper, ws.LutGreen);
  if (IsChannel(blue)) StretchTable(limits[blue].Lower, limits[blue].Upper, ws.LutBlue);

  if (!ChannelPresent(ws, red) || !ChannelPresent(ws, green) || !ChannelPresent(ws, blue)) return title;

  // The three tables as ready-made colour words: red, green and blue each in
  // their own byte, so a pixel is the sum of three lookups.
  std::array<std::uint32_t, 256> redWords, greenWords, blueWords;
  for (int v = 0; v < 256; ++v) {
    redWords[v] = 0xFF000000u | (static_cast<std::uint32_t>(ws.LutRed[v] & 0xFF) << 16);
    greenWords[v] = static_cast<std::uint32_t>(ws.LutGreen[v] & 0xFF) << 8;
    blueWords[v] = static_cast<std::uint32_t>(ws.LutBlue[v] & 0xFF);
  }
  const std::uint8_t* redPlane = ws.ChannelCube.Plane(red);
  const std::uint8_t* greenPlane = ws.ChannelCube.Plane(green);
  const std::uint8_t* bluePlane = ws.ChannelCube.Plane(blue);
  const int lastColumn = LastImageColumn(picture);
  const int lastRow = LastImageRow(picture);
  for (int y = 1; y <= lastRow; ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    std::size_t offset = static_cast<std::size_t>(y - 1);
    for (int x = 1; x <= lastColumn; ++x, offset += Side)
      row[x] = redWords[redPlane[offset]] | greenWords[greenPlane[offset]] | blueWords[bluePlane[offset]];
  }
  KeepPicture(ws, picture);
  return title;
}

std::string ShowHistogram(Workspace& ws, int channel, Surface& picture)
{
  const std::string label = " HIS=" + std::to_string(channel);
  ws.ShownProduct = 10;
  ws.ProductTitle = "HISTO=" + label;
  const std::string title = ws.Bench.SceneTitle + label;

  // The picture is not cleared: histograms of several channels are drawn
  // over each other.
  if (!ChannelPresent(ws, channel)) return title;
  const AutoStretchResult stretch = AutoStretch(ws.ChannelCube, 1, channel);
  if (stretch.Lower <= 0 || stretch.Lower >= stretch.Upper) return title;
  const std::array<int, 256>& counts = stretch.Counts;

  Canvas canvas = PictureCanvas(picture);
  PenAndBrush(canvas, clRed, clRed);
  XAxisWithTicks(canvas, 0, 512);
  for (int y = AxisRow; y >= 1; y -= 20) Run(canvas, 1, y, 6, y);
  Run(canvas, 1, 1, 1, 510);
  CountMarks(canvas);
  // The scaled counts dotted at twice the width, each value over two columns.
  for (int k = 1; k <= 510; ++k) {
    const int y = AxisRow - counts[k / 2];
    if (picture.Contains(k, y)) canvas.SetPixel(k, y, clRed);
  }

  PenAndBrush(canvas, clAqua, clAqua);
  canvas.TextOut(8, 470, "0");
  canvas.TextOut(104, 466, "50");
  canvas.TextOut(204, 466, "100");
  canvas.TextOut(310, 466, "150");
  canvas.TextOut(404, 466, "200");
  canvas.TextOut(260, 466, "P I X E L W E R T");
  canvas.TextOut(10, 20, "REL.H\xC4UFIGKEIT");

  const ChannelColours colours = HistogramColours(channel);
  PenAndBrush(canvas, colours.Pen, colours.Brush);
  canvas.MoveTo(1, AxisRow - counts[0]);
  for (int k = 1; k <= 255; ++k) canvas.LineTo(2 * k + 1, AxisRow - counts[k]);
  canvas.TextOut(56 * channel - 6, 36, "K" + std::to_string(channel));
  KeepPicture(ws, picture);
  return title;
}

std::string ShowScatter(Workspace& ws, int channelA, int channelB, Surface& picture)
{
  ClearLegendStrip(picture);
  const std::string number = std::to_string(10 * channelA + channelB);
  ws.ProductTitle = "Hxy=(" + number + ")";
  ws.ShownProduct = 19;
  const std::string title = ws.Bench.SceneTitle + " Hxy= " + number;

  if (ChannelPresent(ws, channelA) && ChannelPresent(ws, channelB)) {
    BuildPalette(ws.Bench.PaletteNumber, ws.Palette);
    Canvas canvas = PictureCanvas(picture);
    PenAndBrush(canvas, ws.Palette[253], ws.Palette[253]);
    XAxisWithTicks(canvas, 1, 516);
    Run(canvas, 1, 1, 1, AxisRow);
    CountMarks(canvas);

    // Every pixel, row by row, marks the point of its two values. The colour
    // index n runs on from pixel to pixel and steps to the next palette entry
    // where the point already shows the current one, so dense clusters build
    // up through the palette.
    std::array<std::uint32_t, 256> words;
    for (int v = 0; v < 256; ++v) words[v] = ToArgb(ws.Palette[v]);
    const std::uint8_t* planeA = ws.ChannelCube.Plane(channelA);
    const std::uint8_t* planeB = ws.ChannelCube.Plane(channelB);
    // Every plot point lies in columns 0..480 and rows 20..460; a smaller
    // picture has its points tested one by one.
    const bool wholeRange = picture.Width() > 2 * 240 && picture.Height() > AxisRow;
    auto* const bits = picture.IsEmpty() ? nullptr : reinterpret_cast<unsigned char*>(picture.ScanLine(0));
    const std::ptrdiff_t stride = picture.Image().bytesPerLine();
    int n = 1;
    for (int y = 1; y <= Side; ++y) {
      std::size_t offset = static_cast<std::size_t>(y - 1);
      for (int x = 1; x <= Side; ++x, offset += Side) {
        const int px = 2 * std::min<int>(planeA[offset], 240);
        const int py = AxisRow - 2 * std::min<int>(planeB[offset], 220);
        if (!wholeRange && !picture.Contains(px, py)) continue;
        std::uint32_t& point = reinterpret_cast<std::uint32_t*>(bits + py * stride)[px];
        n = std::min(n, 254);
        if (point == words[n]) {
          ++n;
          if (n == 255) n = 1;
        }
        point = words[n];
      }
    }

    PenAndBrush(canvas, clAqua, clAqua);
    canvas.TextOut(8, 464, "0");
    canvas.TextOut(104, 464, "50");
    canvas.TextOut(204, 464, "100");
    canvas.TextOut(310, 464, "150");
    canvas.TextOut(404, 464, "200");
    canvas.TextOut(460, 464, "K" + std::to_string(channelA));
    canvas.TextOut(372, 480, "P I X E L W E R T");
    canvas.TextOut(8, 63, "200");
    canvas.TextOut(8, 40, "K" + std::to_string(channelB));
  }
  KeepPicture(ws, picture);
  return title;
}

void ChoosePalette(Workspace& ws, int number, Surface& picture)
{
  ws.Bench.PaletteNumber = number;
  BuildPalette(number, ws.Palette);
  DrawPaletteBar(ws, picture, 480);
  DrawBarLabels(picture);
}

}  // namespace velumbra
