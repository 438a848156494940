/*
 * Passes Surface pictures to and from the desktop clipboard through Qt's application clipboard,
 * turning a null clipboard image into an empty Surface.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace velumbra {

bool QtClipboard::HasBitmap() const
{
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  // mimeData may be null, which counts as no bitmap.
  return data != nullptr && data->hasImage();
}

Surface QtClipboard::GetBitmap() const
{
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return Surface();
  return Surface(image);
}

void QtClipboard::SetBitmap(const Surface& picture) { QGuiApplication::clipboard()->setImage(picture.Image()); }

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

}  // namespace velumbra
