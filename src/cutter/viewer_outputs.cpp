#include "cutter/viewer_outputs.h"

#include <algorithm>
#include <vector>

#include "cutter/scene_draw.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "workspace/text_format.h"
#include "workspace/viewer_state.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// Settings entries 10..22 and their spin edits (0..9 are SpinEdit1..10).
constexpr std::pair<int, int> SettingsSpins[] = {{10, 20}, {11, 21}, {12, 22}, {13, 14}, {14, 15}, {15, 16}, {16, 11},
                                                 {17, 12}, {18, 13}, {19, 17}, {20, 18}, {21, 19}, {22, 23}};
constexpr int PaletteEntry = 49;

}  // namespace

// --- Settings ---

void StoreViewerSettings(const ViewerControls& c, const ViewerState& v, SettingsArray& block)
{
  for (int i = 0; i <= 9; ++i) block[static_cast<std::size_t>(i)] = c.Value(i + 1);
  for (auto [entry, spin] : SettingsSpins) block[static_cast<std::size_t>(entry)] = c.Value(spin);
  block[PaletteEntry] = v.ViewerPaletteNumber;
}

void FetchViewerSettings(ViewerControls& c, ViewerState& v, const SettingsArray& block)
{
  // SpinEdit23 first: changing it loads its channel's pair into SpinEdit18
  // and SpinEdit19, which would otherwise overwrite the pair just fetched.
  c.Set(23, block[22]);
  LoadChosenChannelStretch(c, v);
  for (int i = 0; i <= 9; ++i) c.Set(i + 1, block[static_cast<std::size_t>(i)]);
  for (auto [entry, spin] : SettingsSpins)
    if (spin != 23) c.Set(spin, block[static_cast<std::size_t>(entry)]);
  v.ZoomFactor = c.Value(20);
  // A number that is no palette would build none; the palette stays then.
  if (block[PaletteEntry] >= 0 && block[PaletteEntry] <= 9) v.ViewerPaletteNumber = block[PaletteEntry];
}

void LoadViewerSettingsFile(const std::string& fileName, ViewerControls& c, SettingsArray& block)
{
  ReadSettingsFile(fileName, block);
  ApplySettingsBlock(c, block);
}

void SaveViewerSettingsFile(const std::string& fileName, const ViewerControls& c, const ViewerState& v,
                            SettingsArray& block)
{
  StoreViewerSettings(c, v, block);
  WriteSettingsFile(fileName, block);
}

// --- Picture files ---

std::string WithExtension(const std::string& name, const std::string& extension)
{
  return files::NameOf(name).find('.') == std::string::npos ? name + extension : name;
}

std::optional<std::string> BmpOutputName(const std::string& chosen)
{
  const std::string bare = files::NameOf(chosen);
  const std::size_t dot = bare.rfind('.');
  if (dot == std::string::npos) return chosen + ".bmp";
  const std::string extension = bare.substr(dot);
  if (extension == ".BMP" || extension == ".bmp") return chosen;
  return std::nullopt;
}

void SaveJpegPicture(const std::string& fileName, const Surface& picture)
{
  files::WriteReplacing(fileName, [&](const std::string& temporary) { WriteJpeg(temporary, picture); });
}

void SaveBmpPicture(const std::string& fileName, const Surface& picture)
{
  files::WriteReplacing(fileName, [&](const std::string& temporary) { WriteBmp(temporary, picture); });
}

Surface TopLeftPicture(const Surface& picture)
{
  Surface part(700, 500, clWhite);
  Canvas(part).Draw(0, 0, picture);
  return part;
}

// --- Texts on the picture ---

std::string PictureInfoText(const ViewerState& v)
{
  return "Breite=" + std::to_string(v.PixelsPerLine) + " Pixel, H\xF6he=" + std::to_string(v.LineCount) +
         " Pixel, 256 Grauwerte";
}

void DrawPictureInfo(const ViewerState& v, Surface& picture) { Canvas(picture).TextOut(2, 16, PictureInfoText(v)); }

bool DrawChannelDescription(const Workspace& ws, const FontSpec& font, Surface& picture)
{
  const int mode = ws.Viewer.ViewMode;
  const int channel = mode >= 1 && mode <= 8 ? mode : 1;
  const std::string& doc = ws.ChannelDocNames[static_cast<std::size_t>(channel)];
  if (doc.empty() || !files::IsFile(doc)) return false;
  Canvas canvas(picture);
  canvas.Font = font;
  canvas.Brush = BrushStyle::Solid;
  canvas.BrushColour = clAqua;
  int y = 10;
  for (const std::string& line : files::ReadLines(doc)) {
    canvas.TextOut(10, y, line + std::string(10, ' '));
    y += 16;
  }
  return true;
}

void DrawLabel(const std::string& text, const FontSpec& font, Surface& picture)
{
  Canvas canvas(picture);
  canvas.Font = font;
  canvas.Brush = BrushStyle::Clear;
  canvas.TextOut(500, 20, text);
}

// --- Full-resolution export ---

std::optional<ExportSize> ExportSizeFor(const ViewerState& v, bool msg)
{
  if (!v.SceneLoaded || (v.SceneKind != SceneRaw && v.SceneKind != ScenePgm)) return std::nullopt;
  if (msg) return ExportSize{MsgExportSize, MsgExportSize};
  // The whole scene in pixels: a 10-bit strip's line holds two bytes per pixel.
  const int pixels = v.SampleMode == 2 ? v.PixelsPerLine / 2 : v.PixelsPerLine;
  return ExportSize{pixels, v.LineCount};
}

std::optional<ExportStart> ExportStartFor(const ViewerState& v, const ExportSize& size, int x, int y)
{
  const int pixels = v.SampleMode == 2 ? v.PixelsPerLine / 2 : v.PixelsPerLine;
  if (pixels < size.Width || v.LineCount < size.Height) return std::nullopt;
  if (size.Width == MsgExportSize || (v.SceneKind == ScenePgm && size.Width > 2000)) return ExportStart{0, 0};
  // Chosen: the click's scene column counts the pixels walked past, as the
  // mouse read-out does.
  ExportStart start;
  start.Line = std::clamp(y * v.ZoomFactor + v.RowOffset - 600, 0, v.LineCount - size.Height);
  start.Pixel = std::clamp(x * v.ZoomFactor + v.ColOffset - 400, 0, pixels - size.Width);
  return start;
}

Surface DrawFullResolution(const Workspace& ws, const ViewerControls& c, const ExportStart& start,
                           const ExportSize& size)
{
  // The scene as the viewer reads it, but with one line more allowed at the
  // end: the display's reader stops a line before the scene's last one,
  // which would leave the export's bottom row empty.
  ViewerState full = ws.Viewer;
  full.LineCount += 1;
  full.ChannelStretch[8] = {c.Value(18), c.Value(19)};
  const SceneWindow at{start.Line, start.Pixel, 1};
  Surface picture(size.Width, size.Height, clWhite);
  const int mode = full.ViewMode;
  if (mode >= 1 && mode <= 8) {
    PaletteTable palette{};
    if (full.ViewerPaletteNumber != 0)
      BuildPalette(full.ViewerPaletteNumber, palette);
    else
      GreyStretchPalette(StretchLower(c, full, mode), StretchUpper(c, full, mode), palette);
    // The channel on the screen; a single-channel scene is its opened file.
    const std::string& channel = ViewerChannelFile(ws, mode);
    DrawChannel(full, !channel.empty() && files::IsFile(channel) ? channel : full.SceneFileName, at, palette, picture);
  } else if (mode == ViewComposite) {
    const int r = c.Value(14), g = c.Value(15), b = c.Value(16);
    StretchLut red{}, green{}, blue{};
    StretchTable(StretchLower(c, full, r), StretchUpper(c, full, r), red);
    StretchTable(StretchLower(c, full, g), StretchUpper(c, full, g), green);
    StretchTable(StretchLower(c, full, b), StretchUpper(c, full, b), blue);
    DrawComposite(full, ViewerChannelFile(ws, r), ViewerChannelFile(ws, g), ViewerChannelFile(ws, b), at, red, green,
                  blue, picture);
  } else if (mode == ViewIndex) {
    // Every pixel in the colour of palette 3: with a threshold above 240 the
    // index drawing paints each pixel from its palette, and one of 255 counts
    // none, so no count text comes onto the export.
    PaletteTable palette{};
    BuildPalette(3, palette);
    DrawIndex(full, full.IndexKind, ws.IndexAngle, ViewerChannelFile(ws, c.Value(22)),
              ViewerChannelFile(ws, c.Value(21)), 255, palette, at, picture);
  }
  return picture;
}

std::string ProposedExportName(const ViewerState& v, bool msg)
{
  if (!msg) return "MODISTest.JPG";
  // Chosen: the characters of the file's own name, not of its folder.
  const std::string name = files::NameOf(v.SceneFileName);
  return Copy(name, 2, 5) + Copy(name, 14, 11) + ".JPG";
}

}  // namespace velumbra
