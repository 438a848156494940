/*
 * Connects the workbench picture to its outputs: it stamps the title, copies the picture into
 * ResultBitmap, and writes the JPEG files named by JpegPictureNames. It also draws a channel's
 * description text, and loads a picture's red part into ChannelCube's mark plane.
 */
#include "workbench/picture_output.h"

#include "platform/canvas.h"
#include "platform/files.h"
#include "workspace/picture_files.h"
#include "workspace/workspace.h"

namespace velumbra {

void StampTitle(Canvas& canvas, const std::string& title, bool whiteBrush)
{
  if (whiteBrush) {
    canvas.BrushColour = clWhite;
    canvas.Brush = BrushStyle::Solid;
  }
  canvas.TextOut(10, 10, title);
}

void FillResultBitmap(Workspace& ws, const Surface& picture)
{
  // The bitmap is only replaced when its size differs, so a 480 x 480 bitmap is kept and
  // overwritten.
  if (ws.ResultBitmap.Width() != 480 || ws.ResultBitmap.Height() != 480) ws.ResultBitmap = Surface(480, 480);
  Canvas(ws.ResultBitmap).BlockCopy(0, 0, 479, 479, picture, 0, 0, RasterOp::Copy);
}

std::vector<std::string> WriteJpegPictures(const Workspace& ws, const Surface& picture, PictureSize size)
{
  const auto names = JpegPictureNames(ws, size);
  if (!names) return {};
  // The list is built in write order, so callers see the sketch name first.
  std::vector<std::string> written = {names->Sketch, names->Picture};
  if (size == PictureSize::Size480 && !names->ExtraPicture.empty()) {
    written.push_back(names->ExtraPicture);
    written.push_back(names->ExtraSketch);
  }
  // Every name receives the same picture.
  for (const std::string& name : written) WriteJpegFile(ws, name, picture);
  return written;
}

bool DrawChannelDescription(const Workspace& ws, Canvas& canvas)
{
  // The product code doubles as the ChannelDocNames slot, so only codes 1..7 reach the lookup.
  if (ws.ShownProduct < 1 || ws.ShownProduct > 7) return false;
  const std::vector<std::string> lines =
      files::ReadLines(ws.ChannelDocNames[static_cast<std::size_t>(ws.ShownProduct)]);
  canvas.Font = FontSpec{"Courier New", 8, 13};
  canvas.BrushColour = clAqua;
  canvas.Brush = BrushStyle::Solid;
  canvas.PenColour = clBlack;
  int y = 10;
  for (const std::string& line : lines) {
    canvas.TextOut(10, y, line + std::string(10, ' '));
    y += 16;
  }
  return true;
}

void PictureToMarkPlane(Workspace& ws, const Surface& picture)
{
  for (int y = 1; y <= 480; ++y)
    for (int x = 1; x <= 480; ++x) {
      const TColor colour = picture.Pixel(x, y);
      // An invalid pixel becomes 0; any other keeps only its red byte.
      ws.ChannelCube.At(ChannelCubeRaster::MarkPlane, x, y) =
          colour == clInvalid ? 0 : static_cast<std::uint8_t>(RedOf(colour));
    }
}

}  // namespace velumbra
