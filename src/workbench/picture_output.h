#pragma once
// The workbench's picture outputs and inputs on its picture (522 x 480,
// image pixel (x, y) at picture point (x, y)): the title stamp, the 480
// picture, the JPEG pictures for the set's folders, the channel's
// description text, and a loaded picture as marking raster.
#include <string>
#include <vector>

#include "workbench/picture_names.h"

namespace velumbra {

class Canvas;
class Surface;
struct Workspace;

// ProductTitle at (10, 10); the JPEG outputs write on a white brush, the
// others with the canvas's brush as it is.
void StampTitle(Canvas& canvas, const std::string& title, bool whiteBrush);

// ResultBitmap (made 480 x 480 when missing) takes 479 x 479 pixels from
// the top-left corner of the picture.
void FillResultBitmap(Workspace& ws, const Surface& picture);

// Writes the sketch, then the picture (and for the 480 output of an HK
// composite the two extra names) as JPEG; returns the names written.
std::vector<std::string> WriteJpegPictures(const Workspace& ws, const Surface& picture, PictureSize size);

// "DOC-Datei": the description file of the shown channel (1..7) line by
// line from (10, 10), 16 pixels apart, each line with ten blanks after it,
// in Courier New 13 px on aqua. False (nothing drawn) for other products.
bool DrawChannelDescription(const Workspace& ws, Canvas& canvas);

// "JPG480": MarkPlane(x, y) = the red part of picture point (x, y), x, y = 1..480.
void PictureToMarkPlane(Workspace& ws, const Surface& picture);

}  // namespace velumbra
