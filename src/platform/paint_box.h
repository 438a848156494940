#pragma once
// A paint box: a widget showing a persistent surface. Drawing goes to the
// surface through Canvas() and is shown at once. Invalidate() behaves as the
// window system does: the surface is erased to the window's background and
// the owner's paint handler runs, so drawings the handler does not redo
// vanish. The handler also runs when the box is first shown.
#include <QWidget>
#include <functional>

#include "platform/canvas.h"
#include "platform/surface.h"

namespace velumbra {

enum class MouseButton { None, Left, Right, Middle };

struct MouseEvent {
  int X = 0;  // paint-box coordinates
  int Y = 0;
  MouseButton Button = MouseButton::None;
  bool Shift = false;
  bool Control = false;
};

class PaintBox : public QWidget {
  Q_OBJECT
 public:
  PaintBox(QWidget* parent, const char* objectName, int width, int height);

  Surface& Picture() { return surface_; }
  const Surface& Picture() const { return surface_; }
  Canvas& Draw() { return canvas_; }

  TColor Background() const { return background_; }
  void SetBackground(TColor colour) { background_ = colour; }

  // Erases the surface to the background and runs the paint handler.
  void Invalidate();
  // Shows the surface now (for progress drawn inside a long command).
  void Flush();
  // New size of box and surface; the part that fits is kept.
  void SetBoxSize(int width, int height);

  std::function<void()> OnPaint;
  std::function<void(const MouseEvent&)> OnMouseDown;
  std::function<void(const MouseEvent&)> OnMouseMove;
  std::function<void(const MouseEvent&)> OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Surface surface_;
  Canvas canvas_;
  TColor background_ = clBtnFace;
  bool everPainted_ = false;
};

}  // namespace velumbra
