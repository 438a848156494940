/*
 * Keeps a program-wide map from cursor slot to resource number and turns a slot into a QCursor.
 * The cursor is either one of Qt's standard shapes or a picture drawn here on a 32 x 32 pixmap.
 * RegisterCursorSlot fills the map, and the other slot functions read it; SetWidgetCursor applies
 * a slot to a widget. ScopedHourglass shows the wait cursor for its lifetime when a widget
 * application runs.
 */
#include "platform/cursors.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <map>

namespace velumbra {

namespace {
std::map<int, int>& Slots()
{
  // A function-local static is built on first use, whatever the order of static initialisation.
  static std::map<int, int> registry;
  return registry;
}

// Our own cursor images, drawn in black with a white outline on a
// transparent 32 x 32 field; hot spot in the middle unless said otherwise.
enum class Shape { CrossHair, Magnifier, Pencil, Target, Square };

QCursor Drawn(Shape shape)
{
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  // Each shape is drawn twice, first 3 pixels wide in white and then 1 pixel wide in black on top,
  // which leaves a white rim around the black lines.
  auto outlined = [&](auto draw) {
    p.setPen(QPen(Qt::white, 3));
    draw();
    p.setPen(QPen(Qt::black, 1));
    draw();
  };
  int hotX = 15, hotY = 15;
  switch (shape) {
    case Shape::CrossHair:
      outlined([&] {
        p.drawLine(15, 2, 15, 12);
        p.drawLine(15, 18, 15, 28);
        p.drawLine(2, 15, 12, 15);
        p.drawLine(18, 15, 28, 15);
      });
      break;
    case Shape::Magnifier:
      outlined([&] {
        p.drawEllipse(4, 4, 14, 14);
        p.drawLine(16, 16, 27, 27);
      });
      // The hot spot is the middle of the circle, 4 + 14 / 2 on both axes.
      hotX = 11;
      hotY = 11;
      break;
    case Shape::Pencil:
      outlined([&] {
        p.drawLine(2, 29, 24, 7);
        p.drawLine(6, 29, 28, 7);
        p.drawLine(24, 7, 28, 7);
        p.drawLine(2, 29, 6, 29);
      });
      hotX = 2;
      // The pencil's hot spot is its tip at the bottom left.
      hotY = 29;
      break;
    case Shape::Target:
      outlined([&] {
        p.drawEllipse(6, 6, 18, 18);
        p.drawLine(15, 0, 15, 30);
        p.drawLine(0, 15, 30, 15);
      });
      break;
    case Shape::Square:
      outlined([&] {
        p.drawRect(5, 5, 20, 20);
        p.drawPoint(15, 15);
      });
      break;
  }
  p.end();
  return QCursor(pixmap, hotX, hotY);
}

// The look of each of the program's cursor resources.
QCursor CursorOfResource(int resource)
{
  // Any resource number without a case shows the arrow.
  switch (resource) {
    case 1: return Drawn(Shape::CrossHair);
    case 3: return QCursor(Qt::CrossCursor);
    case 4: return QCursor(Qt::WhatsThisCursor);
    case 6: return Drawn(Shape::Magnifier);
    case 8: return Drawn(Shape::Pencil);
    case 12: return QCursor(Qt::PointingHandCursor);
    case 103: return QCursor(Qt::SizeAllCursor);
    case 104: return QCursor(Qt::UpArrowCursor);
    case 110: return Drawn(Shape::Square);
    case 131: return Drawn(Shape::Target);
    case 133: return QCursor(Qt::CrossCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}
}  // namespace

void RegisterCursorSlot(int slot, int resourceNumber) { Slots()[slot] = resourceNumber; }

// count does not create an entry, as operator[] would.
bool HasCursorSlot(int slot) { return Slots().count(slot) > 0; }

int CursorSlotResource(int slot)
{
  const auto it = Slots().find(slot);
  return it == Slots().end() ? 0 : it->second;
}

QCursor CursorOfSlot(int slot)
{
  const int resource = CursorSlotResource(slot);
  // A slot registered with resource 0 acts like an empty slot.
  return resource == 0 ? QCursor(Qt::ArrowCursor) : CursorOfResource(resource);
}

void SetWidgetCursor(QWidget* widget, int slot)
{
  if (widget == nullptr) return;
  // Slot 0 unsets the cursor, so the widget shows its parent's cursor again.
  if (slot == 0)
    widget->unsetCursor();
  else
    widget->setCursor(CursorOfSlot(slot));
}

ScopedHourglass::ScopedHourglass()
{
  // Without a QApplication the object does nothing, and active_ keeps the destructor from
  // restoring a cursor it never set.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    active_ = true;
  }
}

ScopedHourglass::~ScopedHourglass()
{
  if (active_) QApplication::restoreOverrideCursor();
}

}  // namespace velumbra
