#pragma once
// A pixel surface: the off-screen bitmaps and the contents of paint boxes.
// Copies share their pixels until one of them is written (Qt's implicit
// sharing), so handing a bitmap from one window to another is cheap and safe.
#include <QImage>
#include <cstdint>

#include "platform/colour.h"

namespace velumbra {

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, TColor fill = clWhite);
  // Takes any QImage; it is converted to 32-bit RGB.
  explicit Surface(const QImage& image);

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool IsEmpty() const { return image_.isNull(); }

  // Pixel read: clInvalid outside the surface (as the window system answers).
  TColor Pixel(int x, int y) const;
  // Pixel write: ignored outside the surface.
  void SetPixel(int x, int y, TColor colour);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

  void Fill(TColor colour);
  // New size; the top-left part that fits is kept, new area is white.
  void SetSize(int width, int height);
  // "Frees" the bitmap: afterwards it is empty.
  void Reset() { image_ = QImage(); }

  // Raw rows for allocation-free loops: 0xFFRRGGBB words.
  std::uint32_t* ScanLine(int y) { return reinterpret_cast<std::uint32_t*>(image_.scanLine(y)); }
  const std::uint32_t* ConstScanLine(int y) const
  {
    return reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
  }

  const QImage& Image() const { return image_; }
  QImage& MutableImage() { return image_; }

  bool operator==(const Surface& other) const { return image_ == other.image_; }

 private:
  QImage image_;
};

}  // namespace velumbra
