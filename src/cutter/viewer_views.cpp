/*
 * Holds the viewer's spin-edit values in ViewerControls, where each Set is clamped to the spin's
 * range. OpenViewerScene fills them from the scene's selector bound, the presets and "muster.ein",
 * then draws channel 1. The channel, composite and index views each build ws.Palette or the
 * composite tables from those values. They set ViewMode so that RedrawViewerView can repeat them,
 * draw through ShownWindow and copy the result into ws.ScreenBitmap. The cut functions turn a
 * click into CutTop and CutLeft in ws.Viewer, then write the set. ScreenBitmap is the clean
 * picture that the window restores after the rubber band.
 */
#include "cutter/viewer_views.h"

#include <algorithm>
#include <cstdint>

#include "cutter/scene_draw.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/picture_codecs.h"
#include "workspace/file_helpers.h"
#include "workspace/picture_files.h"
#include "workspace/text_format.h"
#include "workspace/viewer_state.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// The stretch spin edits of channels 1..7: lower, upper.
constexpr int StretchSpins[8][2] = {{0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 17}};

// The channel selectors whose bound follows the files found.
constexpr int SelectorSpins[] = {21, 22, 14, 15, 16, 23};

// The part of the scene a view draws. Where the drawing lowers the first
// shown pixel so that the row fits the line, ColOffset becomes that pixel:
// the mouse read-out, the rubber band and the cut then name the scene pixel
// under the mouse, not one further right.
SceneWindow ShownWindow(ViewerState& v, const Surface& picture)
{
  // Row, column and zoom come from the walking state. FirstPixel is only recomputed when there is
  // a picture and a known line width.
  SceneWindow at{v.RowOffset, v.ColOffset, v.ZoomFactor};
  if (!picture.IsEmpty() && v.PixelsPerLine > 0) {
    at.FirstPixel = FirstShownPixel(v, at, picture.Width());
    // ColOffset is overwritten here, so any draw can move the horizontal walking position to the
    // pixel the row really starts at.
    v.ColOffset = at.FirstPixel;
  }
  return at;
}

std::string PgmStatusPrefix(const Workspace& ws)
{
  const std::string name = files::NameOf(ws.ChannelFileNames[1]);
  // The status prefix is two pieces that Copy takes from the name of channel 1's file (not its
  // path), then "_K". The composite and index views append their two-digit channel numbers to it.
  return Copy(name, 1, 6) + Copy(name, 14, 11) + "_K";
}

}  // namespace

// --- Controls ---

ViewerControls::ViewerControls()
{
  // Each of channels 1..7 gets a lower spin 1..255 starting at 1 and an upper spin 1..255 starting
  // at 128. Row 0 of StretchSpins is skipped, so the table is indexed by channel number. Channel 7
  // pairs SpinEdit13 with SpinEdit17.
  for (int k = 1; k <= 7; ++k) {
    At(StretchSpins[k][0]) = {1, 255, 1};
    At(StretchSpins[k][1]) = {1, 255, 128};
  }
  At(23) = {8, 32, 8};   // "Kanal": channels 8..11 exist
  At(18) = {1, 255, 1};  // the pair of the channel in SpinEdit23
  At(19) = {1, 255, 250};
  At(14) = {1, 8, 5};    // composite red, green, blue
  At(15) = {1, 8, 4};
  At(16) = {1, 8, 3};
  At(22) = {1, 8, 4};    // index: first and second channel
  At(21) = {1, 8, 3};
  At(20) = {1, 6, 3};    // zoom factor
}

const ViewerControls::Spin& ViewerControls::At(int number) const
{
  // at() throws std::out_of_range for numbers outside 0..23. Entry 0 exists but no spin uses it.
  return spins_.at(static_cast<std::size_t>(number));
}

ViewerControls::Spin& ViewerControls::At(int number) { return spins_.at(static_cast<std::size_t>(number)); }

void ViewerControls::Set(int number, int value)
{
  Spin& s = At(number);
  // For example, Set(20, 9) stores 6, because the zoom spin's range is 1..6.
  s.Value = std::clamp(value, s.Min, s.Max);
}

void ViewerControls::SetMaximum(int number, int maximum)
{
  Spin& s = At(number);
  // The bound never drops below Min, and the value is only ever lowered. SetMaximum(23, 5) leaves
  // SpinEdit23 with Max 8, since its Min is 8.
  s.Max = std::max(maximum, s.Min);
  s.Value = std::min(s.Value, s.Max);
}

void StartViewerState(Workspace& ws, int boxWidth, int boxHeight, TColor background)
{
  ViewerState& v = ws.Viewer;
  v.PixelsPerLine = 15000;
  v.PresetsOn = true;
  v.CutSize = 480;
  // All three bitmaps are recreated on each call, so earlier contents are lost. Only ScreenBitmap
  // takes the paint box's size and background.
  ws.LupeBitmap = Surface(320, 320);
  ws.ScreenBitmap = Surface(boxWidth, boxHeight, background);
  ws.ViewerBitmap480 = Surface(480, 480);
  ws.ClearReadOnly = false;
  // With all six armed flags cleared, a click on the picture does nothing until an action is armed
  // again.
  v.ArmedUgSet = v.ArmedTif = v.ArmedPix = v.ArmedPhotoSet = v.ArmedClip = v.ArmedExport = false;
  v.SceneLoaded = false;
  v.ViewerPaletteNumber = 0;
  v.RowOffset = 0;
  v.ColOffset = 0;
  v.ZoomFactor = 3;
  v.BandX = 2000;
  v.BandY = 2000;
  v.IndexKind = 1;
  ws.ImageScale = 1;
  // Channels 8..11 start with the full range.
  for (int k = 8; k <= 11; ++k) v.ChannelStretch[static_cast<std::size_t>(k)] = {1, 250};
}

bool LoadTiffTemplate(ViewerState& v)
{
  // Both are cleared first, so they stay empty when the file is missing or the length check
  // throws.
  v.TiffHeader.clear();
  v.TiffTrailer.clear();
  if (!files::IsFile("Dini.res")) return false;
  const std::string bytes = files::ReadAll("Dini.res");
  // Past the end of the file b yields 0, so a file shorter than six bytes reads zero lengths
  // instead of reading out of range.
  const auto b = [&](std::size_t i) { return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u; };
  // Each length is three bytes, lowest first: bytes 16, 2, 0 give 16 + 512 = 528.
  const std::size_t header = b(0) + 256u * b(1) + 65536u * b(2);
  const std::size_t trailer = b(3) + 256u * b(4) + 65536u * b(5);
  // Bytes 6 and 7 are skipped but counted in the 8. A header of 528 and a trailer of 100 need at
  // least 636 bytes.
  if (bytes.size() < 8 + header + trailer) throw IoError("Dini.res", "Die Datei ist k\xFCrzer als ihre Kopfangaben");
  v.TiffHeader = bytes.substr(8, header);
  v.TiffTrailer = bytes.substr(8 + header, trailer);
  return true;
}

// 0 for any channel outside 1..7 names the unused spin entry.
int LowerStretchSpin(int channel) { return channel >= 1 && channel <= 7 ? StretchSpins[channel][0] : 0; }
int UpperStretchSpin(int channel) { return channel >= 1 && channel <= 7 ? StretchSpins[channel][1] : 0; }

int StretchLower(const ViewerControls& c, const ViewerState& v, int channel)
{
  // Any channel outside 1..11 falls back to the full range 1..255.
  if (channel >= 1 && channel <= 7) return c.Value(StretchSpins[channel][0]);
  if (channel >= 8 && channel <= 11) return v.ChannelStretch[static_cast<std::size_t>(channel)].Lower;
  return 1;
}

int StretchUpper(const ViewerControls& c, const ViewerState& v, int channel)
{
  if (channel >= 1 && channel <= 7) return c.Value(StretchSpins[channel][1]);
  if (channel >= 8 && channel <= 11) return v.ChannelStretch[static_cast<std::size_t>(channel)].Upper;
  return 255;
}

const std::string& ViewerChannelFile(const Workspace& ws, int channel)
{
  // The selectors' bound is the count of channel and description files, so
  // it can pass 11; such a number names no file.
  static const std::string none;
  // A reference to the static empty string is returned, so callers can hold the result like a real
  // file name.
  if (channel < 1 || channel > 11) return none;
  return ws.ChannelFileNames[static_cast<std::size_t>(channel)];
}

void SetSelectorMax(ViewerControls& c, const ViewerState& v, int max)
{
  // The chosen channel is read before the bounds change. Only when SetMaximum pulls SpinEdit23
  // down (for example 12 to 9) is the new channel's pair loaded.
  const int chosen = c.Value(23);
  for (int n : SelectorSpins) c.SetMaximum(n, max);
  if (c.Value(23) != chosen) LoadChosenChannelStretch(c, v);
}

void LoadChosenChannelStretch(ViewerControls& c, const ViewerState& v)
{
  const int k = c.Value(23);
  // Only channels 8..11 have stored pairs. For 12..32, SpinEdit18/19 keep their values.
  if (k < 8 || k > 11) return;
  const ChannelStretchPair pair = v.ChannelStretch[static_cast<std::size_t>(k)];
  c.Set(18, pair.Lower);
  c.Set(19, pair.Upper);
}

void ApplyPresets(ViewerControls& c, ViewerState& v)
{
  const auto presets = PresetsFor(v.SceneKind, v.SceneFileName);
  // Without presets for this kind and file, the controls stay as they are.
  if (!presets) return;
  // Every channel's lower spin and SpinEdit18 go to 1. Upper1 goes to channels 1 and 2, Upper2 to
  // channel 3, and Upper3 to channels 4..7. Each Set clamps to the spin's range.
  for (int n : {1, 3, 5, 7, 9, 11, 13, 18}) c.Set(n, 1);
  c.Set(19, 250);
  for (int n : {2, 4}) c.Set(n, presets->Upper1);
  c.Set(6, presets->Upper2);
  for (int n : {8, 10, 12, 17}) c.Set(n, presets->Upper3);
  c.Set(14, presets->Red);
  c.Set(15, presets->Green);
  c.Set(16, presets->Blue);
  c.Set(21, presets->IndexSecond);
  c.Set(22, presets->IndexFirst);
  if (presets->HighChannels)
    for (int k = 8; k <= 11; ++k) v.ChannelStretch[static_cast<std::size_t>(k)] = {1, 250};
}

void ApplySettingsBlock(ViewerControls& c, const SettingsArray& block)
{
  // Entry i goes to SpinEdit i+1 for i = 0..9. Entry 10 is not read, and the table spreads entries
  // 11..21 over the other spins. An out-of-range entry lands on the spin's bound.
  for (int i = 0; i <= 9; ++i) c.Set(i + 1, block[static_cast<std::size_t>(i)]);
  constexpr std::pair<int, int> table[] = {{21, 11}, {22, 12}, {14, 13}, {15, 14}, {16, 15}, {11, 16},
                                           {12, 17}, {13, 18}, {17, 19}, {18, 20}, {19, 21}};
  for (auto [spin, entry] : table) c.Set(spin, block[static_cast<std::size_t>(entry)]);
}

// --- Opening ---

ViewerOpenOutcome OpenViewerScene(Workspace& ws, ViewerControls& c, const std::string& fileName, Surface& picture,
                                  bool readMuster, bool drawChannelOne)
{
  ViewerState& v = ws.Viewer;
  ViewerOpenOutcome out;
  out.Scene = OpenScene(ws, fileName, picture.Width(), picture.Height());
  // The selector bound is set before the presets and "muster.ein", so their channel numbers are
  // clamped to the channels the scene has.
  SetSelectorMax(c, v, out.Scene.SelectorMax);
  // ZoomFactor itself is not changed here; only the shown spin is kept within 1..6.
  c.Set(20, std::max(v.ZoomFactor, 1));
  if (v.PresetsOn) ApplyPresets(c, v);
  // The file is read after the presets, so its values win over them.
  if (readMuster && files::IsFile("muster.ein")) {
    ReadSettingsFile("muster.ein", ws.SettingsBlock);
    ApplySettingsBlock(c, ws.SettingsBlock);
  }
  // If any of the four conditions fails, offsets, palette and dates stay as they were, and only
  // the parameter status is returned.
  if (v.SceneKind > 0 && v.LineCount > 0 && v.SceneLoaded && v.ZoomFactor > 0) {
    const auto time = files::ModificationTime(v.SceneFileName);
    // A file whose time cannot be read gets date 0.
    v.SceneFileDate = time ? static_cast<std::int64_t>(*time) : 0;
    v.SceneDateText = FileDateText(v.SceneFileName);
    ws.SceneDate = v.SceneDateText;
    v.RowOffset = 0;
    v.ColOffset = 0;
    // Palette 0 makes DrawChannelView use the grey stretch of channel 1's pair, and the view
    // restarts at the scene's top left.
    v.ViewerPaletteNumber = 0;
    // This is set whether or not the drawing is done here, so a caller can tell that it owes the
    // picture.
    out.ChannelOneDue = true;
    if (drawChannelOne) {
      out.Status = DrawChannelView(ws, c, 1, picture);
      out.Drawn = true;
    }
  } else {
    out.Status = SceneParameterStatus(v);
  }
  return out;
}

// --- Pictures ---

std::string DrawChannelView(Workspace& ws, const ViewerControls& c, int channel, Surface& picture)
{
  ViewerState& v = ws.Viewer;
  // ViewMode is set first, so a later RedrawViewerView repeats this channel.
  v.ViewMode = channel;
  // A palette chosen with "Pal1".."Pal9" overrides the stretch. With 0, the channel's pair (for
  // example 1/128) becomes a grey ramp.
  if (v.ViewerPaletteNumber != 0)
    BuildPalette(v.ViewerPaletteNumber, ws.Palette);
  else
    GreyStretchPalette(StretchLower(c, v, channel), StretchUpper(c, v, channel), ws.Palette);
  DrawChannel(v, ViewerChannelFile(ws, channel), ShownWindow(v, picture), ws.Palette, picture);
  // The copy is the clean picture that cuts and the rubber-band restore draw from.
  ws.ScreenBitmap = picture;
  return ChannelStatusText(ws, channel);
}

bool DrawChosenChannelView(Workspace& ws, ViewerControls& c, Surface& picture, std::string& status)
{
  ViewerState& v = ws.Viewer;
  // When the value is below 8 it is raised to 8, and channel 8's pair is loaded into
  // SpinEdit18/19, so the pair stored below is channel 8's own.
  int k = c.Value(23);
  if (k < 8) {
    k = 8;
    c.Set(23, 8);
    LoadChosenChannelStretch(c, v);
  }
  if (k > 11) return false;  // only channels 8 to 11 exist
  const std::string& name = ViewerChannelFile(ws, k);
  if (name.empty() || !files::IsFile(name)) return false;
  // Stored before drawing, so StretchLower and StretchUpper read this pair back through
  // ChannelStretch.
  v.ChannelStretch[static_cast<std::size_t>(k)] = {c.Value(18), c.Value(19)};
  status = DrawChannelView(ws, c, k, picture);
  return true;
}

std::string DrawCompositeView(Workspace& ws, const ViewerControls& c, Surface& picture)
{
  ViewerState& v = ws.Viewer;
  BuildColourCubePalette(1, ws.Palette);
  const int r = c.Value(14), g = c.Value(15), b = c.Value(16);
  // SpinEdit18/19 become channel 8's pair whatever SpinEdit23 shows: with 18/19 at 20/200, a
  // composite using channel 8 stretches it 20..200.
  v.ChannelStretch[8] = {c.Value(18), c.Value(19)};
  // Each chosen channel's pair becomes its colour's lookup table. Channel numbers above 11 get
  // 1..255.
  StretchTable(StretchLower(c, v, r), StretchUpper(c, v, r), v.CompLutRed);
  StretchTable(StretchLower(c, v, g), StretchUpper(c, v, g), v.CompLutGreen);
  StretchTable(StretchLower(c, v, b), StretchUpper(c, v, b), v.CompLutBlue);
  v.ViewMode = ViewComposite;
  // For PGM the status is the prefix with red, green and blue as two digits, for example
  // "..._K05_04_03". For other kinds it is the red channel's status text.
  const std::string status =
      v.SceneKind == ScenePgm
          ? PgmStatusPrefix(ws) + ZeroPadded(r, 2) + "_" + ZeroPadded(g, 2) + "_" + ZeroPadded(b, 2)
          : ChannelStatusText(ws, r);
  DrawComposite(v, ViewerChannelFile(ws, r), ViewerChannelFile(ws, g), ViewerChannelFile(ws, b), ShownWindow(v, picture),
                v.CompLutRed, v.CompLutGreen, v.CompLutBlue, picture);
  ws.ScreenBitmap = picture;
  return status;
}

std::string DrawIndexView(Workspace& ws, const ViewerControls& c, Surface& picture)
{
  ViewerState& v = ws.Viewer;
  // a comes from SpinEdit22 and b from SpinEdit21. The PGM status names b first: with 21 = 3 and
  // 22 = 4 it ends "_K03_04".
  const int a = c.Value(22), b = c.Value(21);
  // SpinEdit17 also holds channel 7's upper stretch, so the threshold and that stretch share one
  // value.
  v.IndexThreshold = c.Value(17);
  // Unlike the channel view, the palette number is used as it is, including 0.
  BuildPalette(v.ViewerPaletteNumber, ws.Palette);
  v.ViewMode = ViewIndex;
  DrawIndex(v, v.IndexKind, ws.IndexAngle, ViewerChannelFile(ws, a), ViewerChannelFile(ws, b), v.IndexThreshold,
            ws.Palette, ShownWindow(v, picture), picture);
  ws.ScreenBitmap = picture;
  // Outside PGM, the status is channel 4's text whichever channels were chosen.
  return v.SceneKind == ScenePgm ? PgmStatusPrefix(ws) + ZeroPadded(b, 2) + "_" + ZeroPadded(a, 2)
                                 : ChannelStatusText(ws, 4);
}

void RedrawViewerView(Workspace& ws, const ViewerControls& c, Surface& picture, std::string& status)
{
  const ViewerState& v = ws.Viewer;
  // Without a scene, neither the picture nor status changes.
  if (!v.SceneLoaded) return;
  if (v.ViewMode == ViewComposite)
    status = DrawCompositeView(ws, c, picture);
  else if (v.ViewMode == ViewIndex)
    status = DrawIndexView(ws, c, picture);
  else if (v.ViewMode >= 1 && v.ViewMode <= 8)
    status = DrawChannelView(ws, c, v.ViewMode, picture);
}

void ChooseViewerPalette(Workspace& ws, int number, Surface& picture)
{
  ws.Viewer.ViewerPaletteNumber = number;
  BuildPalette(number, ws.Palette);
  const int w = picture.Width();
  // The bar covers the ten columns from w-29 to w-20 and rows 0..511. row / 2 gives entries
  // 0..255, each on two rows. It goes into picture only, so ScreenBitmap keeps the picture without
  // it.
  for (int row = 0; row < 512 && row < picture.Height(); ++row)
    for (int x = w - 29; x <= w - 20; ++x) picture.SetPixel(x, row, ws.Palette[static_cast<std::size_t>(row / 2)]);
}

// --- Cutting ---

void DrawCutBand(const ViewerState& v, int x, int y, Surface& picture)
{
  // A cut of 480 at zoom 3 gives 240 / 3 = 80, a square 160 pixels across. The floor of 1 avoids a
  // division by zero.
  const int h = (v.CutSize / 2) / std::max(v.ZoomFactor, 1);
  Canvas c(picture);
  // With NotXor, drawing the same square a second time restores the pixels under it.
  c.Mode = PenMode::NotXor;
  c.PenColour = clRed;
  c.Brush = BrushStyle::Clear;
  c.Rectangle(x - h, y - h, x + h, y + h);
}

std::string UgSetLabel(const ViewerState& v, const UgSetRequest& request)
{
  // Picture positions become scene positions: x = 100 at zoom 3 with ColOffset 200 gives 500,
  // right-aligned in four characters.
  return request.Satellite + " " + request.Date + " " + request.Name + " X= " +
         RightAligned(request.X * v.ZoomFactor + v.ColOffset, 4) + " Y= " +
         RightAligned(request.Y * v.ZoomFactor + v.RowOffset, 4);
}

UgSetResult WriteUgSet(Workspace& ws, const UgSetRequest& request, Surface* picture)
{
  ViewerState& v = ws.Viewer;
  // A UG set is always 480, whatever size was armed before.
  v.CutSize = 480;
  const CutPosition at = CutPositionFor(v, request.X, request.Y, v.CutSize);
  v.CutTop = at.Top;
  v.CutLeft = at.Left;

  // Refused before the project folder is made, as the set could not be sound.
  CutRequest check;
  check.CutTop = v.CutTop;
  check.CutLeft = v.CutLeft;
  check.CutSize = v.CutSize;
  RequireCutFits(ws, check);

  UgSetResult result;
  result.ProjectFolder = ProjectFolder(ws.StartDir, "vb", request.Date, request.Name);
  // The folders are made from the outside in: "Projekte", then the project folder, then its three
  // subfolders.
  files::MakeDirectory(files::Join(ws.StartDir, "Projekte"));
  files::MakeDirectory(result.ProjectFolder);
  for (const char* sub : {"doku", "satbild", "region"}) files::MakeDirectory(files::Join(result.ProjectFolder, sub));
  ws.ViewerProjectDir = result.ProjectFolder;

  // The overview of the region: the clean picture (without the rubber band
  // that followed the mouse), the cut's name and position on white, and the
  // cut's square drawn once.
  Surface overview = ws.ScreenBitmap;
  {
    Canvas c(overview);
    c.Brush = BrushStyle::Solid;
    c.BrushColour = clWhite;
    // The label is written on a solid white background, so it stays readable over the scene.
    c.TextOut(10, 10, UgSetLabel(v, request));
  }
  // Drawn once with NotXor, the square stays visible in the overview.
  DrawCutBand(v, request.X, request.Y, overview);
  // The overview replaces the clean picture, so the restore after the click shows it with its
  // label and square.
  ws.ScreenBitmap = overview;
  result.Overview = files::Join(files::Join(result.ProjectFolder, "region"), "ug.jpg");
  WriteJpegFile(ws, result.Overview, overview);

  // WriteFileCut recomputes the same 480 position with kind Img before writing the channel set.
  result.Cut = WriteFileCut(ws, CutKind::Img, files::Join(result.ProjectFolder, request.Name + ".img"), request.X,
                            request.Y, request.Satellite, request.Date, request.Now, picture);
  return result;
}

CutResult WriteFileCut(Workspace& ws, CutKind kind, const std::string& output, int x, int y,
                       const std::string& satellite, const std::string& date, std::time_t now, Surface* picture)
{
  ViewerState& v = ws.Viewer;
  // PIX cuts are 600, and TIF and IMG cuts are 480.
  v.CutSize = kind == CutKind::Pix ? 600 : 480;
  const CutPosition at = CutPositionFor(v, x, y, v.CutSize);
  v.CutTop = at.Top;
  v.CutLeft = at.Left;
  CutRequest request;
  request.OutputName = output;
  request.Kind = kind;
  request.CutTop = v.CutTop;
  request.CutLeft = v.CutLeft;
  request.CutSize = v.CutSize;
  request.ClickX = x;
  request.ClickY = y;
  request.Satellite = satellite;
  request.Date = date;
  request.Now = now;
  // ViewerBitmap480 is passed as the second picture for every kind.
  return WriteCutSet(ws, request, picture, &ws.ViewerBitmap480);
}

std::string FileCutOutputName(const std::string& chosen, CutKind kind)
{
  const std::string extension = kind == CutKind::Tif ? ".tif" : kind == CutKind::Pix ? ".pix" : ".img";
  // The dot is looked for in the name only, so a dot in a folder name does not count.
  const bool hasExtension = files::NameOf(chosen).find('.') != std::string::npos;
  // "cut.img" with kind Tif gives "cut.tif", and "cut" gives "cut.tif".
  return hasExtension ? chosen.substr(0, chosen.size() - std::min<std::size_t>(4, chosen.size())) + extension
                      : chosen + extension;
}

}  // namespace velumbra
