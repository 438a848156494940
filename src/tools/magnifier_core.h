#pragma once
// What the two magnifiers and the point-record window compute and write,
// without their windows: the square copied from the channel planes, the
// read-outs of a cell, the target point, the task material for the class,
// the mark colours, the attribute planes and the profiles along marking
// objects.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/surface.h"

namespace velumbra {

struct Workspace;
class Canvas;

// Scale 1: a square of 32 scene pixels in cells of 10 screen pixels; scale 2:
// 64 pixels in cells of 5. Any other value counts as 1.
int LupeSide(int scale);
int LupeCellSize(int scale);
// Offset of the centre cell from the square's first cell (16 or 32).
int LupeCentreOffset(int scale);

struct PlaneRange {
  int Minimum = 255;
  int Maximum = 1;
};
using PlaneRanges = std::array<PlaneRange, 9>;

// Copies planes firstPlane..8 of the square at LupeCol, LupeRow into
// LupeMarks and gives each channel plane's minimum (from 255) and maximum
// (from 1); plane 0 counts as 0..255. A corner so near the edge that the
// square would leave the 480 x 480 planes is shifted first (LupeCol, LupeRow
// change), so the square always lies inside.
PlaneRanges TakeLupeSquare(Workspace& ws, int firstPlane);

// (K4 - K3) / (K4 + K3); -1 when both are 0.
double Ndvi(int k3, int k4);

// True for a point of the 320 x 320 enlarged picture; the margin beside it
// and the row below name no cell of the square.
bool InLupePicture(int x, int y);
// Scene column and row of the cell under paint-box point (x, y).
std::pair<int, int> LupeCellOf(const Workspace& ws, int x, int y);
// The grey value of channel c (0..8) at the cell under (x, y).
std::uint8_t LupeCellValue(const Workspace& ws, int plane, int x, int y);

// The red cross around the centre cell (in the canvas's colour settings
// except the pen colour, which is given).
void DrawTargetCross(Canvas& canvas, int scale, TColor colour);
// The texts of the right margin: "Zx=", "Zy=", a blank line, "K1=".."K8=",
// "NDVI=" and the value. Coordinates zero-padded (position magnifier) or
// right-aligned in 3 (comparison magnifier).
std::vector<std::string> TargetPointLines(const Workspace& ws, bool zeroPadded);
// Cross and margin texts at x = width - 45 from y = 40, 16 apart.
void DrawTargetPoint(Canvas& canvas, const Workspace& ws, bool zeroPadded);

// Centre column and row as the task names carry them: zero-padded three
// digits for scale 1, right-aligned in 3 for scale 2.
std::string TaskCoordinate(int value, int scale);
// "Pixel->Aufgabe": SetDir\aufgaben\P<x>_<y> with ridarov.jpg (the picture),
// Zadururo.jpg (the box with the target point) and PL<x>_<y>.txt.
void WritePixelTask(const Workspace& ws, const std::string& x, const std::string& y, const Surface& picture,
                    const Surface& withTarget);
// The first free slot 1..10 of SetDir\aufgaben\zadururo_01..10 (a slot is
// taken when it holds exactly one "*.txt"); missing slot folders are made.
std::optional<int> FindFreeTaskSlot(const Workspace& ws);
// "Lupe->Aufgabe" into slot k: Zadururo_kk.jpg, Ridarov_kk.jpg, SL<x>_<y>.txt.
void WriteSlotTask(const Workspace& ws, int slot, const std::string& x, const std::string& y,
                   const Surface& picture, const Surface& withTarget);

// The colour of a mark code 10..80; nullopt for other codes.
std::optional<TColor> MarkCodeColour(int code);
// Paints the cells of the square whose plane-0 code has a colour; with
// whiteElsewhere the other pixels become white.
void PaintMarkCodes(Surface& picture, const Workspace& ws, bool whiteElsewhere);

// Attribute planes 1..8 of LupeValues from the point records in the square,
// scaled to 0..200 per plane where the values differ (only when records exist).
void FillAttributePlanes(Workspace& ws);

// The cells of the straight walk between two vertices, start cell first.
std::vector<std::pair<int, int>> ProfileWalk(int x1, int y1, int x2, int y2);
// Samples along marking object k: channel values (fromData false) or
// attribute values of plane v, of the walked cells inside the square.
std::vector<std::uint8_t> ProfileSamples(const Workspace& ws, int object, int plane, bool fromData);
// Horizontal pixels per sample for N samples.
int ProfileStep(int count);
// Axes and polyline of a profile (nothing for an object of fewer than two
// vertices).
void DrawProfile(Canvas& canvas, const Workspace& ws, int object, int plane, bool fromData);
// The pen colour of a profile of plane v.
TColor ProfileColour(int plane);

// A channel plane of the square as a grey picture stretched from its minimum
// to its maximum; plane 0 is all white.
void DrawChannelSquare(Surface& picture, const Workspace& ws, int plane, const PlaneRange& range);

}  // namespace velumbra

namespace velumbra {
class Clipboard;
// SetDir\region\<letter><column>_<row>.jpg, column and row zero-padded.
std::string RegionPhotoName(const Workspace& ws, char letter, int column, int row);
// The photograph passed through the clipboard (which keeps it) into a
// 320 x 320 picture; nullopt when the file does not exist. Chosen: the
// photograph is stretched to the box, so the whole of it shows.
std::optional<Surface> PhotoThroughClipboard(Clipboard& clipboard, const std::string& fileName);
}  // namespace velumbra
