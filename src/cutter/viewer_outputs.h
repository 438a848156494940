#pragma once
// The viewer's picture outputs and settings without its window: the settings
// block ("Merken", "Holen", "Laden", "Speichern"), the names of picture
// files, the texts written onto the picture, and the full-resolution export
// ("MSG-->JPG", "MODIS->JPG") of the current view.
#include <optional>
#include <string>

#include "cutter/viewer_settings.h"
#include "cutter/viewer_views.h"
#include "platform/canvas.h"
#include "platform/surface.h"

namespace velumbra {

struct Workspace;
struct ViewerState;

// --- Settings ---

// "Merken": the controls into the settings block, the palette number into 49.
void StoreViewerSettings(const ViewerControls& c, const ViewerState& v, SettingsArray& block);
// "Holen": every control from the block, ZoomFactor with SpinEdit20, and the
// palette number from entry 49 (kept when it is no palette 0..9).
void FetchViewerSettings(ViewerControls& c, ViewerState& v, const SettingsArray& block);
// "Laden": the file into the block, then the controls of entries 0..9 and
// 11..21. IoError when the file cannot be read.
void LoadViewerSettingsFile(const std::string& fileName, ViewerControls& c, SettingsArray& block);
// "Speichern": "Merken", then the file (replaced through a temporary name).
void SaveViewerSettingsFile(const std::string& fileName, const ViewerControls& c, const ViewerState& v,
                            SettingsArray& block);

// --- Picture files ---

// The name with extension appended when the name has none.
std::string WithExtension(const std::string& name, const std::string& extension);
// "SCR-->BMP": the name for ".BMP" and ".bmp", with ".bmp" appended when it
// has no extension; nullopt (nothing saved) for any other extension.
std::optional<std::string> BmpOutputName(const std::string& chosen);
// Writes a JPEG (quality 95) or BMP file, replacing an old one through a
// temporary name.
void SaveJpegPicture(const std::string& fileName, const Surface& picture);
void SaveBmpPicture(const std::string& fileName, const Surface& picture);
// "700*500-->JPG": the top left 700 x 500 pixels of the picture.
Surface TopLeftPicture(const Surface& picture);

// --- Texts on the picture ---

// "Bildinfo": "Breite=... Pixel, Höhe=... Pixel, 256 Grauwerte" at 2, 16.
std::string PictureInfoText(const ViewerState& v);
void DrawPictureInfo(const ViewerState& v, Surface& picture);
// "*.DOC zeigen": the description of channel ViewMode (1..8, else 1), each
// line followed by 10 blanks, at x = 10, y = 10, 26, ... on aqua in font.
// False when there is no description file.
bool DrawChannelDescription(const Workspace& ws, const FontSpec& font, Surface& picture);
// "Beschriften": text at 500, 20 with clear background in font (its colour).
void DrawLabel(const std::string& text, const FontSpec& font, Surface& picture);

// --- Full-resolution export ---

inline constexpr int MsgExportSize = 3712;

// Arming: the picture size of the export, or nullopt without a loaded RAW or
// PGM scene ("Funktion nicht möglich:Bild zu klein!"). The whole scene is
// counted in pixels (a 10-bit strip has two bytes per pixel).
struct ExportSize {
  int Width = 0;
  int Height = 0;
};
std::optional<ExportSize> ExportSizeFor(const ViewerState& v, bool msg);

// The scene line and pixel of the export's top left corner for a click at
// picture position (x, y), limited to the scene; nullopt when the scene is
// smaller than the export.
struct ExportStart {
  int Line = 0;
  int Pixel = 0;
};
std::optional<ExportStart> ExportStartFor(const ViewerState& v, const ExportSize& size, int x, int y);

// The current view (ViewMode) drawn at full resolution, every pixel, from
// the start into a picture of the export's size.
Surface DrawFullResolution(const Workspace& ws, const ViewerControls& c, const ExportStart& start,
                           const ExportSize& size);

// The name the save dialog proposes: for "MSG-->JPG" characters 2..6 and
// 14..24 of the scene file's name and ".JPG"; else "MODISTest.JPG".
std::string ProposedExportName(const ViewerState& v, bool msg);

}  // namespace velumbra
