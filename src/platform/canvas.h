#pragma once
// Drawing on a surface with the semantics of the Windows graphics interface
// that the program's drawings were made for:
//  - pen modes copy, not-xor and xor (a not-xor or xor drawing made twice
//    restores the picture, which the rubber bands rely on);
//  - a line does not draw its end point;
//  - rectangles exclude their right and bottom edge;
//  - text has an opaque background in the brush colour unless the brush is clear;
//  - flood fill in border mode (spread until the border colour) and surface
//    mode (spread over the given colour), 4-connected;
//  - block copies with the raster operations the map editor combines pictures by.
#include <functional>
#include <string>

#include "platform/colour.h"
#include "platform/surface.h"

class QFont;

namespace velumbra {

// Left, top inclusive; right, bottom exclusive.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const Rect&) const = default;
};

enum class PenMode { Copy, NotXor, Xor, Not };
enum class BrushStyle { Solid, Clear };
enum class FillStyle { Border, Surface };

// Raster operations of block copies; "source" is the picture copied,
// "destination" what lies under it.
enum class RasterOp {
  Copy,                        // S
  And,                         // S and D
  Xor,                         // S xor D
  SourceAndNotDestination,     // S and not D
  Or,                          // S or D
  NotSourceOrDestination,      // (not S) or D
  NotSourceCopy,               // not S
};

struct FontSpec {
  std::string Name = "MS Sans Serif";  // Windows name; fontconfig maps it
  int PointSize = 8;                   // used when PixelHeight is 0
  int PixelHeight = 0;                 // glyph height in pixels, when set
  bool Bold = false;
  bool Italic = false;
  TColor Colour = clBlack;
};

QFont ToQFont(const FontSpec& fontSpec);

class Canvas {
 public:
  // Draws on the given surface; changed is called after every drawing
  // operation (a paint box uses it to show the change).
  explicit Canvas(Surface& surface, std::function<void()> changed = {});

  Surface& Target() { return *surface_; }

  // Pen, brush, font: the state stays with the canvas, as on a window's canvas.
  TColor PenColour = clBlack;
  int PenWidth = 1;
  PenMode Mode = PenMode::Copy;
  TColor BrushColour = clWhite;
  BrushStyle Brush = BrushStyle::Solid;
  FontSpec Font;
  RasterOp CopyMode = RasterOp::Copy;

  int PenX() const { return penX_; }
  int PenY() const { return penY_; }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);  // end point excluded; the pen moves there
  // Outline with the pen and inside with the brush (unless clear), in the pen mode.
  void Rectangle(int x1, int y1, int x2, int y2);
  // Fills with the brush colour in copy mode; right and bottom excluded.
  void FillRect(const Rect& r);
  void FrameRect(const Rect& r);  // one-pixel frame in the brush colour
  void TextOut(int x, int y, const std::string& latin1Text);
  int TextWidth(const std::string& latin1Text) const;
  int TextHeight(const std::string& latin1Text) const;

  TColor Pixel(int x, int y) const { return surface_->Pixel(x, y); }
  void SetPixel(int x, int y, TColor colour);

  void Draw(int x, int y, const Surface& picture);
  void StretchDraw(const Rect& dest, const Surface& picture);
  // Copies srcRect of source into dest (stretched when the sizes differ)
  // with the raster operation CopyMode.
  void CopyRect(const Rect& dest, const Surface& source, const Rect& srcRect);
  // Block copy without stretching with an explicit raster operation.
  void BlockCopy(int destX, int destY, int width, int height, const Surface& source, int srcX,
                 int srcY, RasterOp op);

  // Fills with the brush colour, starting at (x, y). Border: spreads over
  // pixels not of colour; Surface: spreads over pixels of colour.
  void FloodFill(int x, int y, TColor colour, FillStyle style);

 private:
  void Plot(int x, int y);  // one pen pixel in the pen mode
  void Changed();

  Surface* surface_;
  std::function<void()> changed_;
  int penX_ = 0;
  int penY_ = 0;
};

// Applies a pen mode to a destination colour.
TColor ApplyPenMode(PenMode mode, TColor pen, TColor destination);
// Applies a raster operation to one source and destination colour.
TColor ApplyRasterOp(RasterOp op, TColor source, TColor destination);

}  // namespace velumbra
