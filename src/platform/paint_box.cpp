/*
 * Qt widget around a persistent surface. paintEvent only copies the surface to the screen, and
 * Invalidate refills it with the background and reruns OnPaint. The mouse overrides turn Qt events
 * into MouseEvent values for the owner's handlers, each called only when set.
 */
#include "platform/paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace velumbra {

namespace {
MouseEvent ToMouseEvent(const QMouseEvent* event, Qt::MouseButton button)
{
  MouseEvent e;
  const QPoint p = event->position().toPoint();
  e.X = p.x();
  e.Y = p.y();
  switch (button) {
    case Qt::LeftButton: e.Button = MouseButton::Left; break;
    case Qt::RightButton: e.Button = MouseButton::Right; break;
    case Qt::MiddleButton: e.Button = MouseButton::Middle; break;
    default: e.Button = MouseButton::None; break;
  }
  e.Shift = event->modifiers().testFlag(Qt::ShiftModifier);
  e.Control = event->modifiers().testFlag(Qt::ControlModifier);
  return e;
}
}  // namespace

// surface_ is declared before canvas_, so it exists when canvas_ binds to it; canvas_ is given
// update() as its callback.
PaintBox::PaintBox(QWidget* parent, const char* objectName, int width, int height)
    : QWidget(parent), surface_(width, height, clBtnFace), canvas_(surface_, [this] { update(); })
{
  setObjectName(QString::fromLatin1(objectName));
  setFixedSize(width, height);
  setMouseTracking(true);
  // paintEvent draws the whole surface at 0,0, so Qt need not erase behind it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::Invalidate()
{
  everPainted_ = true;
  surface_.Fill(background_);
  if (OnPaint) OnPaint();
  update();
}

// repaint() paints before returning, unlike the queued update(), so progress shows during a long
// command.
void PaintBox::Flush() { repaint(); }

void PaintBox::SetBoxSize(int width, int height)
{
  setFixedSize(width, height);
  surface_.SetSize(width, height);
  update();
}

void PaintBox::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // The window system paints a box when it first appears.
  if (!everPainted_) Invalidate();
}

void PaintBox::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  painter.drawImage(0, 0, surface_.Image());
}

void PaintBox::mousePressEvent(QMouseEvent* event)
{
  if (OnMouseDown) OnMouseDown(ToMouseEvent(event, event->button()));
}

void PaintBox::mouseMoveEvent(QMouseEvent* event)
{
  Qt::MouseButton held = Qt::NoButton;
  // With both buttons held, Left is reported; the middle button alone gives MouseButton::None.
  if (event->buttons() & Qt::LeftButton) held = Qt::LeftButton;
  else if (event->buttons() & Qt::RightButton) held = Qt::RightButton;
  if (OnMouseMove) OnMouseMove(ToMouseEvent(event, held));
}

void PaintBox::mouseReleaseEvent(QMouseEvent* event)
{
  if (OnMouseUp) OnMouseUp(ToMouseEvent(event, event->button()));
}

}  // namespace velumbra
