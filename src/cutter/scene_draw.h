#pragma once
// Drawing a scene straight from its channel files, line by line with
// subsampling: one channel through a palette, three channels as a colour
// composite, or a two-channel index. Each reads only the lines it shows.
#include <string>

#include "platform/surface.h"
#include "workspace/index_and_palettes.h"

namespace velumbra {

struct ViewerState;

// Where and how a picture is read from the scene files.
struct SceneWindow {
  int FirstLine = 0;   // scene line shown in the top picture row
  int FirstPixel = 0;  // scene pixel shown in the left picture column
  int Zoom = 1;        // every Zoom-th pixel of every Zoom-th line
};

// The scene pixel shown in the left column of a picture of the given width:
// the requested first pixel, lowered where the row would run past the end of
// the line. Lines are never moved: rows past the scene's end stay undrawn.
int FirstShownPixel(const ViewerState& v, const SceneWindow& at, int pictureWidth);

// Draws one channel file into the picture. A file that cannot be opened
// leaves the picture unchanged. Read errors throw IoError.
void DrawChannel(const ViewerState& v, const std::string& fileName, const SceneWindow& at,
                 const PaletteTable& palette, Surface& picture);

// Draws three channel files as a colour composite through the stretch tables.
void DrawComposite(const ViewerState& v, const std::string& redFile, const std::string& greenFile,
                   const std::string& blueFile, const SceneWindow& at, const StretchLut& red,
                   const StretchLut& green, const StretchLut& blue, Surface& picture);

// Draws the two-channel index of files a and b; returns the number of pixels
// above the threshold (zoom 1..4), which it also writes onto the picture.
long DrawIndex(const ViewerState& v, int kind, float indexAngle, const std::string& fileA,
               const std::string& fileB, int threshold, const PaletteTable& palette,
               const SceneWindow& at, Surface& picture);

// The text written at 10, 10 after an index picture.
std::string IndexCountText(int threshold, long count);

}  // namespace velumbra
