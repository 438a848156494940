/*
 * Grabs the primary screen whole. When that grab comes back null, or there is no screen, the
 * program's visible top-level windows are drawn onto a white picture instead.
 */
#include "platform/screen_capture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace velumbra {

namespace {

Surface CaptureOwnWindows(const QRect& screenArea)
{
  QRect area = screenArea;
  if (area.isEmpty()) {
    // No screen geometry at all: take the bounding box of the windows.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->isVisible()) area = area.united(widget->frameGeometry());
  }
  if (area.isEmpty()) return {};

  QImage picture(area.size(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->isVisible()) continue;
    const QPixmap shot = widget->grab();
    // Each window is placed at its position minus the area's top-left: with the area starting at
    // (-1920, 0), a window at (0, 0) lands at (1920, 0).
    painter.drawPixmap(widget->geometry().topLeft() - area.topLeft(), shot);
  }
  painter.end();
  return Surface(picture);
}

}  // namespace

Surface CaptureScreen()
{
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect area;
  if (screen != nullptr) {
    area = screen->geometry();
    const QPixmap shot = screen->grabWindow(0);
    if (!shot.isNull()) return Surface(shot.toImage().convertToFormat(QImage::Format_RGB32));
  }
  // A null area reaches here when there is no screen, and the windows' bounding box is used
  // instead.
  return CaptureOwnWindows(area);
}

}  // namespace velumbra
