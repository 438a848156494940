#pragma once
// The workbench's views of the loaded set, drawn into the 522 x 480 picture:
// image pixel (x, y), x, y = 1..480, at picture point (x, y); the strip right
// of column 480 holds legends and palette bars. Each view sets ShownProduct,
// ProductTitle (and ViewKind) in the workspace, keeps the picture in
// ScreenBitmap where the view says so, and returns the title line for Panel1.
#include <array>
#include <string>

#include "platform/canvas.h"
#include "platform/surface.h"
#include "workspace/workbench_state.h"

namespace velumbra {

struct Workspace;

// A channel 1..8 counts as present when its pixel (1, 1) is not 0.
bool ChannelPresent(const Workspace& ws, int channel);
// A canvas on the picture with the workbench window's bold 16-pixel font,
// which the paint box takes over from its window.
Canvas PictureCanvas(Surface& picture);

void ClearLegendStrip(Surface& picture);
// Palette[y div 2] in the 10 columns from width - 29, rows 0..lastRow.
void DrawPaletteBar(const Workspace& ws, Surface& picture, int lastRow);
void DrawBarLabels(Surface& picture);

// Channel k through the grey ramp of its limits (grey mode) or the chosen palette.
std::string ShowChannel(Workspace& ws, int channel, LimitPair limits, bool paletteMode, Surface& picture);
// Three channels through their stretch tables; limits[1..8] are the spin values.
std::string ShowComposite(Workspace& ws, int red, int green, int blue, const std::array<LimitPair, 9>& limits,
                          Surface& picture);
std::string ShowHistogram(Workspace& ws, int channel, Surface& picture);
std::string ShowScatter(Workspace& ws, int channelA, int channelB, Surface& picture);
// "Pal1".."Pal13": the palette, its bar (rows 0..480) and labels; the picture stays.
void ChoosePalette(Workspace& ws, int number, Surface& picture);

}  // namespace velumbra
