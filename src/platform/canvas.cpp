/*
 * Draws on a Surface with pen modes, lines that leave out their end point, rectangles that leave
 * out their right and bottom edge, opaque text, block copies with raster operations and a scanline
 * flood fill. Lines and rectangle frames first collect their pixels in a PixelMask. Each collected
 * pixel then goes once through Plot, which reads the old pixel and writes the pen mode's result,
 * so drawing the same xor figure twice restores the picture. Fills, text and block copies write
 * the surface's 32-bit words directly. The pen, brush and font are the Canvas's public fields and
 * are read afresh at each call.
 */
#include "platform/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/latin1.h"

namespace velumbra {

namespace {
// Keeps the low 24 bits; a result masked with it has a zero top byte, so it can never equal
// clInvalid (-1).
constexpr TColor Low24 = 0xFFFFFF;

// The pixels of one drawing, each taken once, so that xor-like pen modes
// never toggle a pixel twice within one operation.
class PixelMask {
 public:
  // One byte per surface pixel, row-major; a negative width or height counts as zero and gives a
  // mask whose ForEach visits nothing.
  PixelMask(int width, int height) : width_(width), height_(height), marks_(static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0), 0) {}
  void Add(int x, int y)
  {
    // Points off the surface are dropped here, which is what clips thick pens and frames.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    marks_[static_cast<std::size_t>(y) * width_ + x] = 1;
  }
  // Visits the marked pixels row by row, left to right, each once however often it was added.
  template <typename F>
  void ForEach(F&& f) const
  {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (marks_[static_cast<std::size_t>(y) * width_ + x]) f(x, y);
  }

 private:
  int width_, height_;
  std::vector<unsigned char> marks_;
};

// Bresenham's line from (x0, y0) towards (x1, y1) without the end point.
template <typename F>
void WalkLine(int x0, int y0, int x1, int y1, F&& visit)
{
  // dy is kept negative so that err = dx + dy balances both steps; e2 >= dy takes an x step and e2
  // <= dx a y step, and a diagonal takes both.
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  // The loop stops on reaching (x1, y1) before visiting it. From (0,0) to (3,1) it visits (0,0),
  // (1,0) and (2,1), and a line from a point to itself visits nothing.
  while (x != x1 || y != y1) {
    visit(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}
}  // namespace

QFont ToQFont(const FontSpec& fontSpec)
{
  QFont font(QString::fromLatin1(fontSpec.Name.c_str()));
  // A positive pixel height wins over the point size; the point size is raised to at least 1 for
  // Qt.
  if (fontSpec.PixelHeight > 0)
    font.setPixelSize(fontSpec.PixelHeight);
  else
    font.setPointSize(std::max(fontSpec.PointSize, 1));
  font.setBold(fontSpec.Bold);
  font.setItalic(fontSpec.Italic);
  // Windows' bitmap fonts are not here; let fontconfig pick the nearest sans.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Not ignores the pen colour. Xor of pen 0xFFFFFF on 0x000080 gives 0xFFFF7F, and a second Xor
// gives 0x000080 back.
TColor ApplyPenMode(PenMode mode, TColor pen, TColor destination)
{
  switch (mode) {
    case PenMode::Copy: return pen & Low24;
    case PenMode::NotXor: return ~(pen ^ destination) & Low24;
    case PenMode::Xor: return (pen ^ destination) & Low24;
    case PenMode::Not: return ~destination & Low24;
  }
  // Reached only for a value outside the enumerators, which then acts like Copy.
  return pen & Low24;
}

// Works bit by bit: NotSourceOrDestination with S = 0x0000FF and D = 0x00FF00 gives 0xFFFF00 |
// 0x00FF00 = 0xFFFF00.
TColor ApplyRasterOp(RasterOp op, TColor s, TColor d)
{
  switch (op) {
    case RasterOp::Copy: return s & Low24;
    case RasterOp::And: return s & d & Low24;
    case RasterOp::Xor: return (s ^ d) & Low24;
    case RasterOp::SourceAndNotDestination: return s & ~d & Low24;
    case RasterOp::Or: return (s | d) & Low24;
    case RasterOp::NotSourceOrDestination: return (~s | d) & Low24;
    case RasterOp::NotSourceCopy: return ~s & Low24;
  }
  return s & Low24;
}

// Only a pointer to the surface is kept, so the surface must outlive the canvas; the callback may
// be empty.
Canvas::Canvas(Surface& surface, std::function<void()> changed)
    : surface_(&surface), changed_(std::move(changed))
{
}

void Canvas::Changed()
{
  if (changed_) changed_();
}

void Canvas::Plot(int x, int y)
{
  const TColor old = surface_->Pixel(x, y);
  // clInvalid marks a point outside the surface, which is skipped rather than written.
  if (old == clInvalid) return;
  surface_->SetPixel(x, y, ApplyPenMode(Mode, PenColour, old));
}

void Canvas::MoveTo(int x, int y)
{
  penX_ = x;
  penY_ = y;
}

void Canvas::LineTo(int x, int y)
{
  // Bresenham's path has no repeated points, so a one-pixel pen needs no mask.
  if (PenWidth <= 1) {
    WalkLine(penX_, penY_, x, y, [this](int px, int py) { Plot(px, py); });
  } else {
    // A wider pen stamps a square on each line point. Neighbouring squares overlap, and the mask
    // plots each covered pixel once so xor modes do not cancel themselves.
    PixelMask mask(surface_->Width(), surface_->Height());
    // The square covers -half to PenWidth - half - 1 around each point: width 3 gives -1..1, width
    // 4 gives -2..1.
    const int half = PenWidth / 2;
    WalkLine(penX_, penY_, x, y, [&](int px, int py) {
      for (int oy = 0; oy < PenWidth; ++oy)
        for (int ox = 0; ox < PenWidth; ++ox) mask.Add(px - half + ox, py - half + oy);
    });
    mask.ForEach([this](int px, int py) { Plot(px, py); });
  }
  // The pen moves to the undrawn end point, and the next LineTo starts there, so each joint of a
  // polyline is drawn exactly once.
  penX_ = x;
  penY_ = y;
  Changed();
}

void Canvas::SetPixel(int x, int y, TColor colour)
{
  surface_->SetPixel(x, y, colour);
  Changed();
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
  // The corners may come in any order; after the swaps (x1, y1) is the top left and (x2, y2) the
  // exclusive bottom right.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // An empty rectangle returns without calling Changed.
  if (x2 - x1 < 1 || y2 - y1 < 1) return;
  const int w = std::max(PenWidth, 1);
  // The brush fills the inside, the pen draws the frame; both in the pen mode.
  if (Brush == BrushStyle::Solid) {
    // The inside runs from x1 + w to x2 - w, clipped to the surface. With x1 = 0, x2 = 10 and w =
    // 1 it covers columns 1 to 8, and the frame takes 0 and 9.
    for (int y = std::max(y1 + w, 0); y < std::min(y2 - w, surface_->Height()); ++y)
      for (int x = std::max(x1 + w, 0); x < std::min(x2 - w, surface_->Width()); ++x) {
        const TColor old = surface_->Pixel(x, y);
        surface_->SetPixel(x, y, ApplyPenMode(Mode, BrushColour, old));
      }
  }
  // All w rings go into one mask, so corners and overlapping rings of a small rectangle are
  // plotted once.
  PixelMask frame(surface_->Width(), surface_->Height());
  for (int k = 0; k < w; ++k) {
    for (int x = x1; x < x2; ++x) {
      frame.Add(x, y1 + k);
      frame.Add(x, y2 - 1 - k);
    }
    for (int y = y1; y < y2; ++y) {
      frame.Add(x1 + k, y);
      frame.Add(x2 - 1 - k, y);
    }
  }
  frame.ForEach([this](int x, int y) { Plot(x, y); });
  Changed();
}

// Unlike Rectangle, this ignores the pen mode and writes the brush colour's word straight into
// each scanline.
void Canvas::FillRect(const Rect& r)
{
  if (Brush == BrushStyle::Clear) return;
  const int left = std::max(r.Left, 0), right = std::min(r.Right, surface_->Width());
  const int top = std::max(r.Top, 0), bottom = std::min(r.Bottom, surface_->Height());
  const std::uint32_t word = ToArgb(BrushColour);
  // When clipping puts right left of left, std::max(right, left) makes the row range empty.
  for (int y = top; y < bottom; ++y) std::fill(surface_->ScanLine(y) + left, surface_->ScanLine(y) + std::max(right, left), word);
  Changed();
}

// Draws the edges on the last inner row and column in the brush colour, with no pen mode, so
// corners written twice come out the same.
void Canvas::FrameRect(const Rect& r)
{
  for (int x = r.Left; x < r.Right; ++x) {
    surface_->SetPixel(x, r.Top, BrushColour);
    surface_->SetPixel(x, r.Bottom - 1, BrushColour);
  }
  for (int y = r.Top; y < r.Bottom; ++y) {
    surface_->SetPixel(r.Left, y, BrushColour);
    surface_->SetPixel(r.Right - 1, y, BrushColour);
  }
  Changed();
}

void Canvas::TextOut(int x, int y, const std::string& latin1Text)
{
  // On an empty surface the pen's y still moves and Changed still runs.
  if (!surface_->IsEmpty()) {
    const QFont font = ToQFont(Font);
    const QFontMetrics metrics(font);
    const QString text = ToQt(latin1Text);
    // QPainter paints straight into the surface's image, so the pen mode does not apply to text.
    QPainter painter(&surface_->MutableImage());
    painter.setFont(font);
    const int width = metrics.horizontalAdvance(text);
    if (Brush == BrushStyle::Solid) {
      // The box is the text's cell, widened to every pixel the glyphs ink:
      // in some fonts the underscore and the descenders reach below the
      // cell, and on a dark picture they would vanish outside the box.
      const QRect cell(x, y, width, metrics.height());
      // boundingRect is measured from the baseline, hence the shift by y plus the ascent.
      const QRect ink = metrics.boundingRect(text).translated(x, y + metrics.ascent());
      painter.fillRect(cell.united(ink), QColor::fromRgb(ToArgb(BrushColour)));
    }
    painter.setPen(QColor::fromRgb(ToArgb(Font.Colour)));
    // y is the top of the text cell, and the baseline lies ascent pixels below it.
    painter.drawText(x, y + metrics.ascent(), text);
    // The pen ends after the text's advance, so a following TextOut at PenX continues the line.
    penX_ = x + width;
  }
  penY_ = y;
  Changed();
}

int Canvas::TextWidth(const std::string& latin1Text) const
{
  return QFontMetrics(ToQFont(Font)).horizontalAdvance(ToQt(latin1Text));
}

// The height depends only on the font.
int Canvas::TextHeight(const std::string&) const { return QFontMetrics(ToQFont(Font)).height(); }

void Canvas::BlockCopy(int destX, int destY, int width, int height, const Surface& source,
                       int srcX, int srcY, RasterOp op)
{
  // Clip against both surfaces.
  if (srcX < 0) { destX -= srcX; width += srcX; srcX = 0; }
  if (srcY < 0) { destY -= srcY; height += srcY; srcY = 0; }
  // Each negative origin shifts both origins and shrinks the size by the same amount: srcX = -3,
  // destX = 10, width = 20 becomes 0, 13, 17.
  if (destX < 0) { srcX -= destX; width += destX; destX = 0; }
  if (destY < 0) { srcY -= destY; height += destY; destY = 0; }
  // The block is then cut to what fits in both surfaces; a size of zero or less copies nothing.
  width = std::min({width, source.Width() - srcX, surface_->Width() - destX});
  height = std::min({height, source.Height() - srcY, surface_->Height() - destY});
  if (width > 0 && height > 0) {
    // Copy the source rows first: source and destination may be one surface.
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    // Same-surface copies buffer the source block first, so overlapping areas read the original
    // pixels and not ones this copy already wrote.
    const bool sameSurface = &source == surface_;
    std::vector<std::uint32_t> block;
    if (sameSurface) {
      block.resize(static_cast<std::size_t>(width) * height);
      for (int y = 0; y < height; ++y)
        std::copy_n(source.ConstScanLine(srcY + y) + srcX, width, block.begin() + static_cast<std::ptrdiff_t>(y) * width);
    }
    for (int y = 0; y < height; ++y) {
      const std::uint32_t* s = sameSurface ? block.data() + static_cast<std::size_t>(y) * width
                                           : source.ConstScanLine(srcY + y) + srcX;
      std::uint32_t* d = surface_->ScanLine(destY + y) + destX;
      // Copy moves the words unchanged. Other operations pass through TColor, which keeps only
      // red, green and blue, and write the result fully opaque.
      if (op == RasterOp::Copy) {
        std::copy_n(s, width, d);
      } else {
        for (int x = 0; x < width; ++x) d[x] = ToArgb(ApplyRasterOp(op, FromArgb(s[x]), FromArgb(d[x])));
      }
    }
  }
  // Called even when clipping left nothing to copy.
  Changed();
}

void Canvas::Draw(int x, int y, const Surface& picture)
{
  BlockCopy(x, y, picture.Width(), picture.Height(), picture, 0, 0, CopyMode);
}

void Canvas::CopyRect(const Rect& dest, const Surface& source, const Rect& srcRect)
{
  // Equal sizes take the unstretched copy.
  if (dest.Width() == srcRect.Width() && dest.Height() == srcRect.Height()) {
    BlockCopy(dest.Left, dest.Top, dest.Width(), dest.Height(), source, srcRect.Left, srcRect.Top,
              CopyMode);
    return;
  }
  // Sizes of zero or less, which include mirrored rectangles, draw nothing.
  if (dest.Width() <= 0 || dest.Height() <= 0 || srcRect.Width() <= 0 || srcRect.Height() <= 0) return;
  // Stretched copy: each destination pixel takes its nearest source pixel
  // (the colour-on-colour stretch mode: no blending).
  Surface scaled(dest.Width(), dest.Height());
  for (int y = 0; y < dest.Height(); ++y) {
    // Nearest pixel by integer division: a 4-pixel source row stretched to 8 takes source offsets
    // 0, 0, 1, 1, 2, 2, 3, 3.
    const int sy = srcRect.Top + static_cast<int>(static_cast<long long>(y) * srcRect.Height() / dest.Height());
    std::uint32_t* d = scaled.ScanLine(y);
    for (int x = 0; x < dest.Width(); ++x) {
      const int sx = srcRect.Left + static_cast<int>(static_cast<long long>(x) * srcRect.Width() / dest.Width());
      const TColor c = source.Pixel(sx, sy);
      // Source points outside the source surface come out black.
      d[x] = ToArgb(c == clInvalid ? clBlack : c);
    }
  }
  // CopyMode applies only after stretching, and BlockCopy clips the result to the canvas.
  BlockCopy(dest.Left, dest.Top, dest.Width(), dest.Height(), scaled, 0, 0, CopyMode);
}

void Canvas::StretchDraw(const Rect& dest, const Surface& picture)
{
  CopyRect(dest, picture, Rect{0, 0, picture.Width(), picture.Height()});
}

void Canvas::FloodFill(int x, int y, TColor colour, FillStyle style)
{
  const int width = surface_->Width(), height = surface_->Height();
  // A start off the surface, or one not inside the fill, returns without calling Changed.
  if (!surface_->Contains(x, y)) return;
  colour &= Low24;
  auto inside = [&](int px, int py) {
    const TColor c = surface_->Pixel(px, py);
    return style == FillStyle::Border ? c != colour : c == colour;
  };
  if (!inside(x, y)) return;
  // Scanline fill with a visited mask, so a fill colour equal to the
  // colour searched for cannot loop.
  std::vector<unsigned char> done(static_cast<std::size_t>(width) * height, 0);
  // Each stack entry is the seed of a run still to be filled.
  std::vector<std::pair<int, int>> stack{{x, y}};
  const std::uint32_t fill = ToArgb(BrushColour);
  auto open = [&](int px, int py) {
    return !done[static_cast<std::size_t>(py) * width + px] && inside(px, py);
  };
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // A seed can be filled by another run before it is popped; it is then skipped.
    if (!open(sx, sy)) continue;
    int left = sx, right = sx;
    while (left > 0 && open(left - 1, sy)) --left;
    while (right < width - 1 && open(right + 1, sy)) ++right;
    for (int px = left; px <= right; ++px) {
      done[static_cast<std::size_t>(sy) * width + px] = 1;
      // The brush colour is written as a raw word, without the pen mode.
      surface_->ScanLine(sy)[px] = fill;
    }
    // In the rows above and below, only the first open pixel of each open run within left..right
    // is pushed, so "..XX.X.." gives two seeds. Diagonal neighbours are never scanned, which makes
    // the fill 4-connected.
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height) continue;
      bool inRun = false;
      for (int px = left; px <= right; ++px) {
        const bool o = open(px, ny);
        if (o && !inRun) stack.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
  Changed();
}

}  // namespace velumbra
