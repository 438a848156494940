/*
 * Keeps pixels as a 32-bit RGB QImage. Pixel access is guarded by Contains, so reads outside
 * answer clInvalid and writes outside do nothing.
 */
#include "platform/surface.h"

#include <QPainter>
#include <algorithm>

namespace velumbra {

Surface::Surface(int width, int height, TColor fill)
    : image_(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32)
{
  // Negative sizes become 0, giving a null image that is left unfilled.
  if (!image_.isNull()) Fill(fill);
}

Surface::Surface(const QImage& image)
    : image_(image.format() == QImage::Format_RGB32 ? image
                                                   : image.convertToFormat(QImage::Format_RGB32))
{
}

TColor Surface::Pixel(int x, int y) const
{
  if (!Contains(x, y)) return clInvalid;
  return FromArgb(ConstScanLine(y)[x]);
}

void Surface::SetPixel(int x, int y, TColor colour)
{
  if (!Contains(x, y)) return;
  ScanLine(y)[x] = ToArgb(colour);
}

void Surface::Fill(TColor colour)
{
  if (!image_.isNull()) image_.fill(ToArgb(colour));
}

void Surface::SetSize(int width, int height)
{
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  QImage resized(width, height, QImage::Format_RGB32);
  // A zero size or a failed allocation leaves the surface empty.
  if (resized.isNull()) {
    image_ = QImage();
    return;
  }
  resized.fill(ToArgb(clWhite));
  if (!image_.isNull()) {
    QPainter painter(&resized);
    // Source mode copies the old pixels as they are: growing 100x100 to 150x80 keeps the top
    // 100x80 and leaves the rest white.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image_);
  }
  image_ = resized;
}

}  // namespace velumbra
