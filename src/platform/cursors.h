#pragma once
// The program's numbered cursor slots. Slots are registered once at program
// start from the program's cursor images (by resource number); windows then
// select a cursor by its slot number.
class QWidget;
class QCursor;

namespace velumbra {

// Registers a cursor image under a slot (replacing what was there).
void RegisterCursorSlot(int slot, int resourceNumber);
// True when the slot has a cursor.
bool HasCursorSlot(int slot);
// The resource number registered for a slot; 0 when none.
int CursorSlotResource(int slot);
// The cursor of a slot; the arrow for an empty slot.
QCursor CursorOfSlot(int slot);
// Sets a widget's cursor to a slot's cursor; slot 0 is the default arrow.
void SetWidgetCursor(QWidget* widget, int slot);

// Shows the hourglass for the lifetime of the object.
class ScopedHourglass {
 public:
  ScopedHourglass();
  ~ScopedHourglass();
  ScopedHourglass(const ScopedHourglass&) = delete;
  ScopedHourglass& operator=(const ScopedHourglass&) = delete;

 private:
  bool active_ = false;
};

}  // namespace velumbra
