#pragma once
// "VELUMBRA ZOOM": enlarges the picture of the window that opened it
// (ScreenBitmap) by a whole factor 1..20, scrolls over it, reads out the
// picture position under the mouse and, once a geo-reference is set, its
// longitude and latitude. Holds the two-point geo-reference, which "zurück"
// takes over. Writes the view as BMP ("Karte->BMP") and as JPEG into the
// set's folders ("Bild-->Doku").
#include <QDialog>
#include <array>

#include "platform/surface.h"
#include "tools/geo_reference.h"
#include "workspace/app_context.h"

class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace velumbra {

class PaintBox;

class TZooming : public QDialog {
  Q_OBJECT
 public:
  explicit TZooming(AppContext context, QWidget* parent = nullptr);

  PaintBox* PaintBox1 = nullptr;
  QSpinBox* zoom = nullptr;
  QScrollBar* ScrollBar1 = nullptr;  // vertical: top row
  QScrollBar* ScrollBar2 = nullptr;  // horizontal: left column
  QPushButton* Button1 = nullptr;    // "Zoom" (no action)
  QPushButton* Button2 = nullptr;    // "zurück"
  QPushButton* Button3 = nullptr;    // position read-out
  QPushButton* Button4 = nullptr;    // "Bild-->Doku"
  QPushButton* Button5 = nullptr;    // "Karte->BMP"
  // Edits[1..17] are Edit1..Edit17.
  std::array<QLineEdit*, 18> Edits{};

  const Surface& ZoomBitmap() const { return zoomBitmap_; }

  void OnShowZoom();           // maximised: scroll range, picture, view
  void DrawView();             // the visible part stretched over the box
  void OnZoomChange();
  void OnPaintBox1MouseMove(int x, int y);
  void OnButton2Click();       // "zurück"
  void OnButton4Click();       // "Bild-->Doku"
  void OnButton5Click();       // "Karte->BMP"

 private:
  void BuildControls();
  GeoFields FieldsShown() const;
  void SetMaxima();
  void Run(const std::function<void()>& command);

  AppContext ctx_;
  Surface zoomBitmap_;
};

}  // namespace velumbra
