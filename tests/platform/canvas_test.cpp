// Drawing semantics that the windows rely on.
#include <algorithm>

#include <gtest/gtest.h>

#include "platform/canvas.h"

namespace velumbra {
namespace {

// Gives each pixel a colour computed from its coordinates, so neighbouring pixels differ and any
// stray write shows up; for example, pixel (1, 1) becomes RGB(13, 29, 14).
Surface Checkerboard(int w, int h)
{
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, RGB(x * 13 % 256, y * 29 % 256, (x + y) * 7 % 256));
  return s;
}

// Scans every row and column and counts the exact matches. The tests use this count to measure how
// many pixels a drawing call touched.
int CountColour(const Surface& s, TColor c)
{
  int n = 0;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) n += s.Pixel(x, y) == c;
  return n;
}

TEST(CanvasTest, NotXorAndXorDrawnTwiceRestoreThePicture)
{
  // The same figure is drawn in both pen modes. Drawing it a second time must undo every change,
  // including where the rectangle frame and the two crossing lines overlap.
  for (PenMode mode : {PenMode::NotXor, PenMode::Xor}) {
    Surface picture = Checkerboard(40, 30);
    const Surface original = picture;
    Canvas c(picture);
    c.Mode = mode;
    c.PenColour = clRed;
    // With a clear brush, Rectangle draws only its outline, so the figure consists of lines alone.
    c.Brush = BrushStyle::Clear;
    auto rubberBand = [&] {
      c.Rectangle(3, 4, 25, 20);
      c.MoveTo(0, 0);
      c.LineTo(39, 29);
      c.MoveTo(5, 25);
      c.LineTo(35, 2);
    };
    rubberBand();
    EXPECT_NE(picture, original);
    rubberBand();
    EXPECT_EQ(picture, original) << "pen mode " << static_cast<int>(mode);
  }
}

TEST(CanvasTest, NotXorOfRedOnWhiteGivesRed)
{
  Surface s(4, 4, clWhite);
  Canvas c(s);
  c.Mode = PenMode::NotXor;
  c.PenColour = clRed;
  c.MoveTo(0, 1);
  c.LineTo(4, 1);
  // Red is RGB(255, 0, 0). Red xor white gives (0, 255, 255), and its inverse is (255, 0, 0)
  // again. Row 0 is left untouched.
  EXPECT_EQ(s.Pixel(0, 1), clRed);  // not (red xor white) = red
  EXPECT_EQ(s.Pixel(0, 0), clWhite);
}

TEST(CanvasTest, LinesLeaveOutTheirEndPoint)
{
  struct Case {
    int x0, y0, x1, y1, pixels;
  };
  // Each case gives the expected number of inked pixels, which is the larger of |dx| and |dy|.
  // From 2,2 to 8,2 this is columns 2..7, six pixels. From 8,7 to 1,3 it is seven. A zero-length
  // line inks nothing.
  for (const Case& k : {Case{2, 2, 8, 2, 6}, Case{2, 2, 2, 9, 7}, Case{1, 1, 6, 6, 5},
                        Case{8, 7, 1, 3, 7}, Case{4, 4, 4, 4, 0}}) {
    Surface s(12, 12, clWhite);
    Canvas c(s);
    c.MoveTo(k.x0, k.y0);
    c.LineTo(k.x1, k.y1);
    EXPECT_EQ(CountColour(s, clBlack), k.pixels) << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1;
    EXPECT_EQ(s.Pixel(k.x1, k.y1), clWhite);
    if (k.pixels > 0) EXPECT_EQ(s.Pixel(k.x0, k.y0), clBlack);
    // After LineTo the pen sits on the end point, so a following LineTo carries on from there.
    EXPECT_EQ(c.PenX(), k.x1);
    EXPECT_EQ(c.PenY(), k.y1);
  }
}

TEST(CanvasTest, RectangleExcludesRightAndBottomEdge)
{
  Surface s(10, 10, clWhite);
  Canvas c(s);
  c.PenColour = clBlue;
  c.BrushColour = clYellow;
  // Of the 5 x 5 = 25 covered pixels, the frame takes 16 in the pen colour and the 3 x 3 interior
  // takes 9 in the brush colour.
  c.Rectangle(2, 3, 7, 8);  // covers columns 2..6 and rows 3..7
  EXPECT_EQ(s.Pixel(2, 3), clBlue);
  EXPECT_EQ(s.Pixel(6, 7), clBlue);
  EXPECT_EQ(s.Pixel(7, 7), clWhite);
  EXPECT_EQ(s.Pixel(6, 8), clWhite);
  EXPECT_EQ(s.Pixel(4, 5), clYellow);
  EXPECT_EQ(CountColour(s, clBlue), 16);
  EXPECT_EQ(CountColour(s, clYellow), 9);

  c.BrushColour = clRed;
  // FillRect uses the brush colour and skips the right edge: 3 columns by 2 rows gives 6 pixels,
  // and column 3 stays white.
  c.FillRect(Rect{0, 0, 3, 2});
  EXPECT_EQ(CountColour(s, clRed), 6);
  EXPECT_EQ(s.Pixel(3, 0), clWhite);
}

TEST(CanvasTest, TextBackgroundIsOpaqueUnlessTheBrushIsClear)
{
  for (BrushStyle brush : {BrushStyle::Solid, BrushStyle::Clear}) {
    Surface s(120, 30, clWhite);
    Canvas c(s);
    c.Brush = brush;
    c.BrushColour = clLime;
    c.Font.Colour = clBlack;
    c.TextOut(2, 2, "Kanal \xE4\xB0");
    const int greens = CountColour(s, clLime);
    const int width = c.TextWidth("Kanal \xE4\xB0");
    EXPECT_GT(width, 20);
    // TextOut advances the pen's X by the text width, just as LineTo moves the pen.
    EXPECT_EQ(c.PenX(), 2 + width);
    // A solid background must cover at least five rows of the text's width. A clear brush must
    // leave no lime at all.
    if (brush == BrushStyle::Solid)
      EXPECT_GT(greens, width * 5);
    else
      EXPECT_EQ(greens, 0);
    EXPECT_GT(CountColour(s, clWhite) + greens, 0);
  }
}

// On a dark picture every inked pixel must lie on the text's box: the
// changed pixels fill their bounding rectangle, with no picture pixel left
// inside it (an underscore below the box would leave picture beside it).
TEST(CanvasTest, TextBoxHoldsTheWholeText)
{
  struct Case {
    const char* Name;
    int PixelHeight;
    bool Bold;
  };
  const Case fonts[] = {{"MS Sans Serif", 0, false}, {"MS Sans Serif", 10, false}, {"MS Sans Serif", 13, true},
                        {"MS Sans Serif", 16, true}, {"Arial", 16, false},        {"Arial", 20, false},
                        {"Times New Roman", 16, true}, {"Courier New", 13, false}};
  for (const Case& f : fonts)
    for (const char* text : {"Aber_DAD=MAHA", "gjpqy_", "\xC4\xD6\xDC|"}) {
      Surface s(260, 60, clNavy);
      Canvas c(s);
      c.Font.Name = f.Name;
      c.Font.PixelHeight = f.PixelHeight;
      c.Font.Bold = f.Bold;
      c.Font.Colour = clBlack;
      c.Brush = BrushStyle::Solid;
      c.BrushColour = clWhite;
      c.TextOut(10, 20, text);
      // The box starts inverted, so the first changed pixel sets all four edges.
      int left = s.Width(), top = s.Height(), right = -1, bottom = -1;
      for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
          if (s.Pixel(x, y) != clNavy) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
          }
      // Counts navy pixels inside the bounding box. Any such pixel means ink was drawn outside the
      // white text background.
      int picture = 0;
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) picture += s.Pixel(x, y) == clNavy;
      EXPECT_EQ(picture, 0) << f.Name << " " << f.PixelHeight << (f.Bold ? " bold " : " ") << text;
    }
}

TEST(CanvasTest, FloodFillStopsAtItsBorderColour)
{
  Surface s(20, 20, clWhite);
  Canvas c(s);
  c.PenColour = clRed;
  c.Brush = BrushStyle::Clear;
  // The frame covers columns and rows 5..14. Its interior, 6..13, is 8 x 8 = 64 pixels, which
  // matches the green count below.
  c.Rectangle(5, 5, 15, 15);  // red frame: columns/rows 5..14
  s.SetPixel(8, 8, clBlue);   // a foreign pixel inside is taken into the area
  c.BrushColour = clGreen;
  // Border mode fills every colour until it reaches red, which is why the blue pixel inside is
  // filled too.
  c.FloodFill(10, 10, clRed, FillStyle::Border);
  EXPECT_EQ(s.Pixel(10, 10), clGreen);
  EXPECT_EQ(s.Pixel(8, 8), clGreen);
  EXPECT_EQ(s.Pixel(6, 6), clGreen);
  EXPECT_EQ(s.Pixel(5, 5), clRed);
  EXPECT_EQ(s.Pixel(3, 3), clWhite);
  EXPECT_EQ(CountColour(s, clGreen), 64);

  // Starting on the border colour fills nothing.
  c.BrushColour = clYellow;
  c.FloodFill(5, 10, clRed, FillStyle::Border);
  EXPECT_EQ(CountColour(s, clYellow), 0);
}

TEST(CanvasTest, FloodFillSurfaceModeSpreadsOverOneColour)
{
  Surface s(10, 10, clWhite);
  for (int y = 0; y < 10; ++y) s.SetPixel(4, y, clBlack);  // a wall
  Canvas c(s);
  c.BrushColour = clAqua;
  c.FloodFill(1, 1, clWhite, FillStyle::Surface);
  // The wall in column 4 stops the fill, so only columns 0..3 of all ten rows turn aqua: 4 x 10 =
  // 40 pixels.
  EXPECT_EQ(CountColour(s, clAqua), 40);
  EXPECT_EQ(s.Pixel(6, 6), clWhite);
  // The fill colour equal to the searched colour ends too.
  c.BrushColour = clWhite;
  c.FloodFill(7, 7, clWhite, FillStyle::Surface);
  // Columns 5..9 stay white, 5 x 10 = 50 pixels. This shows the white-on-white fill changed
  // nothing.
  EXPECT_EQ(CountColour(s, clWhite), 50);
  // Outside the surface: nothing.
  c.FloodFill(-1, 30, clWhite, FillStyle::Surface);
}

TEST(CanvasTest, BlockCopyRasterOperations)
{
  const TColor src = RGB(0xF0, 0x0F, 0x55);
  const TColor dst = RGB(0xCC, 0x33, 0x0F);
  struct Case {
    RasterOp op;
    TColor expected;
  };
  // The expected values are the bitwise operations applied per channel. For example, And gives
  // F0&CC = C0, and SourceAndNotDestination gives F0 & ~CC = 30.
  const Case cases[] = {
      {RasterOp::Copy, src},
      {RasterOp::And, RGB(0xC0, 0x03, 0x05)},
      {RasterOp::Xor, RGB(0x3C, 0x3C, 0x5A)},
      {RasterOp::SourceAndNotDestination, RGB(0x30, 0x0C, 0x50)},
      {RasterOp::Or, RGB(0xFC, 0x3F, 0x5F)},
      {RasterOp::NotSourceOrDestination, RGB(0xCF, 0xF3, 0xAF)},
      {RasterOp::NotSourceCopy, RGB(0x0F, 0xF0, 0xAA)},
  };
  for (const Case& k : cases) {
    Surface source(3, 3, src);
    Surface dest(5, 5, dst);
    Canvas c(dest);
    c.BlockCopy(1, 1, 3, 3, source, 0, 0, k.op);
    // Pixel (2, 2) lies within the copied block, while (0, 0) and (4, 4) lie outside it and keep
    // the destination colour.
    EXPECT_EQ(dest.Pixel(2, 2), k.expected) << static_cast<int>(k.op);
    EXPECT_EQ(dest.Pixel(0, 0), dst);
    EXPECT_EQ(dest.Pixel(4, 4), dst);
  }
}

TEST(CanvasTest, CopiesClipAndStretchWithoutBlending)
{
  Surface source(2, 2);
  source.SetPixel(0, 0, clRed);
  source.SetPixel(1, 0, clBlue);
  source.SetPixel(0, 1, clLime);
  source.SetPixel(1, 1, clBlack);
  Surface dest(20, 20, clWhite);
  Canvas c(dest);
  // Each source pixel becomes a 10 x 10 block with no blending. Red fills exactly 100 pixels, and
  // the colour changes between columns and rows 9 and 10.
  c.StretchDraw(Rect{0, 0, 20, 20}, source);
  EXPECT_EQ(dest.Pixel(9, 9), clRed);
  EXPECT_EQ(dest.Pixel(10, 9), clBlue);
  EXPECT_EQ(dest.Pixel(9, 10), clLime);
  EXPECT_EQ(dest.Pixel(19, 19), clBlack);
  EXPECT_EQ(CountColour(dest, clRed), 100);

  // Drawing partly outside is clipped, never written out of bounds.
  c.Draw(-1, 19, source);
  // Only the source's right column lands on the surface at column 0 of row 19. Everything else is
  // clipped.
  EXPECT_EQ(dest.Pixel(0, 19), clBlue);
  // Both rectangles reach past their surfaces. The call only has to return without writing out of
  // bounds.
  c.CopyRect(Rect{15, 15, 40, 40}, source, Rect{-5, -5, 30, 30});
}

TEST(CanvasTest, PixelAccessOutsideTheSurface)
{
  Surface s(3, 3, clWhite);
  // Reading outside the surface gives clInvalid rather than a colour.
  EXPECT_EQ(s.Pixel(-1, 0), clInvalid);
  EXPECT_EQ(s.Pixel(3, 0), clInvalid);
  s.SetPixel(5, 5, clRed);  // ignored
  Canvas c(s);
  c.MoveTo(-10, 1);
  c.LineTo(10, 1);
  // The line from -10 to 10 on row 1 is clipped to the surface's three columns.
  EXPECT_EQ(CountColour(s, clBlack), 3);
}

}  // namespace
}  // namespace velumbra
