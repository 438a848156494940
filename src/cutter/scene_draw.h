#pragma once
// Drawing a scene straight from its channel files, line by line with
// subsampling: one channel through a palette, three channels as a colour
// composite, or a two-channel index. Each reads only the lines it shows.
#include <string>
#include <vector>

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

// What a drawing fills, found from the files' sizes alone (nothing is read):
// every pixel of rows 0..Rows-1 in columns 0..Columns-1 gets a new value.
struct FilledArea {
  int Rows = 0;
  int Columns = 0;
  bool Empty() const { return Rows <= 0 || Columns <= 0; }
  // Every pixel of other lies inside this area.
  bool Holds(const FilledArea& other) const
  {
    return other.Empty() || (Rows >= other.Rows && Columns >= other.Columns);
  }
};

// The area that DrawChannel (one file) or DrawComposite (three files) fills
// in a picture of width x height.
FilledArea AreaFilled(const ViewerState& v, const std::vector<std::string>& fileNames, const SceneWindow& at,
                      int width, int height);
// The same for DrawIndex: at zoom 1 to 4 it keeps every pixel at or below
// the threshold, so it fills nothing for sure; from zoom 5 on, as above.
FilledArea IndexAreaFilled(const ViewerState& v, const std::string& fileA, const std::string& fileB,
                           const SceneWindow& at, int width, int height);

}  // namespace velumbra
