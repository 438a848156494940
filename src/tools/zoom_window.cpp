/*
 * A dialog that shows the workspace's screen bitmap enlarged 1 to 20 times in a paint box,
 * scrolled by two scroll bars, beside edits for two reference points. The constructor builds the
 * controls, fills the edits from GeoFieldsOf, and copies the screen bitmap into zoomBitmap_.
 * DrawView is the one path that paints zoomBitmap_ into the paint box; scrolling, a zoom change
 * and the first showing all lead to it. Mouse moves report the picture column and row under the
 * cursor. The buttons save the enlarged view as a BMP, write JPEG files named after the title, or
 * hand the edited reference back to the workspace and close.
 */
#include "tools/zoom_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "platform/dialogs.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/widget_makers.h"
#include "workspace/file_helpers.h"
#include "workspace/picture_files.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {
constexpr int BoxLeft = 8;
constexpr int BoxTop = 8;
// The vertical scroll bar starts 2 pixels right of the paint box and is 20 wide, so this leaves a
// 6-pixel gap before the control column.
constexpr int Side = BoxLeft + ZoomBitmapWidth + 28;  // the control column

// The edits of the reference points: column, row, and the three fields of
// longitude and latitude, for point 1 and point 2.
struct PointEdits {
  int X, Y, L[3], B[3];
};
// Edits is indexed by these numbers, up to 17, and edit 1 holds the title; point 1's longitude,
// for example, lies in edits 4, 10 and 11.
constexpr PointEdits Points[2] = {{2, 3, {4, 10, 11}, {5, 12, 13}}, {6, 7, {8, 14, 15}, {9, 16, 17}}};
}  // namespace

TZooming::TZooming(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TZooming");
  setWindowTitle(QStringLiteral("VELUMBRA ZOOM"));
  // Must run first: it creates every edit, spin box and scroll bar that the lines below and
  // OnShowZoom use.
  BuildControls();
  // Creation: the zoom bitmap and the fields.
  zoomBitmap_ = Surface(ZoomBitmapWidth, ZoomBitmapHeight);
  Edits[1]->setText(ToQt(ctx_.Ws.ZoomTitle));
  const GeoFields fields = GeoFieldsOf(ctx_.Ws);
  for (std::size_t p = 0; p < 2; ++p) {
    Edits[static_cast<std::size_t>(Points[p].X)]->setText(ToQt(fields.X[p]));
    Edits[static_cast<std::size_t>(Points[p].Y)]->setText(ToQt(fields.Y[p]));
    const std::string l[3] = {fields.L[p].Degrees, fields.L[p].Minutes, fields.L[p].Seconds};
    const std::string b[3] = {fields.B[p].Degrees, fields.B[p].Minutes, fields.B[p].Seconds};
    for (int k = 0; k < 3; ++k) {
      Edits[static_cast<std::size_t>(Points[p].L[k])]->setText(ToQt(l[k]));
      Edits[static_cast<std::size_t>(Points[p].B[k])]->setText(ToQt(b[k]));
    }
  }
  OnShowZoom();
}

// Every signal and mouse handler below reaches its code through Run, which passes the command to
// Guarded together with the context's dialogs.
void TZooming::Run(const std::function<void()>& command) { Guarded(ctx_.Dlg, command); }

void TZooming::BuildControls()
{
  resize(Side + 300, BoxTop + ZoomBitmapHeight + 40);
  PaintBox1 = new PaintBox(this, "PaintBox1", ZoomBitmapWidth, ZoomBitmapHeight);
  PaintBox1->move(BoxLeft, BoxTop);
  PaintBox1->setMouseTracking(true);
  PaintBox1->OnPaint = [this] { DrawView(); };
  // The event is captured by value, because Run receives a closure that is separate from the mouse
  // callback.
  PaintBox1->OnMouseMove = [this](const MouseEvent& e) { Run([this, e] { OnPaintBox1MouseMove(e.X, e.Y); }); };

  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setGeometry(BoxLeft + ZoomBitmapWidth + 2, BoxTop, 20, ZoomBitmapHeight);
  ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar2->setObjectName("ScrollBar2");
  ScrollBar2->setGeometry(BoxLeft, BoxTop + ZoomBitmapHeight + 2, ZoomBitmapWidth, 20);
  for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
    // The range stays 0..0 until SetMaxima derives the maxima from the zoom.
    bar->setRange(0, 0);
    connect(bar, &QScrollBar::valueChanged, this, [this] { Run([this] { DrawView(); }); });
  }

  int y = BoxTop;
  MakeLabel(QStringLiteral("Zoom"), this, Side, y + 2, 50);
  zoom = MakeSpin(QStringLiteral("zoom"), 1, 20, 1, this, Side + 56, y, 64, 26);
  Button1 = MakeButton(QStringLiteral("Button1"), QStringLiteral("Zoom"), this, Side + 130, y, 120);
  connect(zoom, &QSpinBox::valueChanged, this, [this] { Run([this] { OnZoomChange(); }); });
  y += 36;
  // Has no text and no click handler; mouse moves write the column and row under the cursor into
  // it.
  Button3 = MakeButton(QStringLiteral("Button3"), QString(), this, Side, y, 250);
  y += 36;
  Edits[1] = MakeEdit(1, this, Side, y, 250, false);
  y += 40;
  for (std::size_t p = 0; p < 2; ++p) {
    const QString n = QString::number(p + 1);
    MakeLabel(QStringLiteral("X%1=").arg(n), this, Side, y + 2, 40);
    Edits[static_cast<std::size_t>(Points[p].X)] = MakeEdit(Points[p].X, this, Side + 40, y, 70, false);
    MakeLabel(QStringLiteral("Y%1=").arg(n), this, Side + 124, y + 2, 40);
    Edits[static_cast<std::size_t>(Points[p].Y)] = MakeEdit(Points[p].Y, this, Side + 164, y, 70, false);
    y += 30;
    for (int angle = 0; angle < 2; ++angle) {
      MakeLabel((angle == 0 ? QStringLiteral("L%1=") : QStringLiteral("B%1=")).arg(n), this, Side, y + 2, 40);
      const int* numbers = angle == 0 ? Points[p].L : Points[p].B;
      const char* units[3] = {"\xB0", "m", "s"};
      for (int k = 0; k < 3; ++k) {
        Edits[static_cast<std::size_t>(numbers[k])] = MakeEdit(numbers[k], this, Side + 40 + k * 66, y, 46, false);
        MakeLabel(ToQt(units[k]), this, Side + 88 + k * 66, y + 2, 16);
      }
      y += 30;
    }
    y += 10;
  }
  y += 10;
  Button5 = MakeButton(QStringLiteral("Button5"), QStringLiteral("Karte->BMP"), this, Side, y, 120);
  Button4 = MakeButton(QStringLiteral("Button4"), QStringLiteral("Bild-->Doku"), this, Side + 130, y, 120);
  y += 40;
  Button2 = MakeButton(QStringLiteral("Button2"), ToQt("zur\xFC" "ck"), this, Side, y, 250);
  connect(Button2, &QPushButton::clicked, this, [this] { Run([this] { OnButton2Click(); }); });
  connect(Button4, &QPushButton::clicked, this, [this] { Run([this] { OnButton4Click(); }); });
  connect(Button5, &QPushButton::clicked, this, [this] { Run([this] { OnButton5Click(); }); });
}

void TZooming::SetMaxima()
{
  // Only the maxima change, so the minimum stays 0. If a scroll bar's value exceeds its new
  // maximum, Qt clamps the value, and the resulting valueChanged redraws the view.
  const ScrollMaxima m = ZoomScrollMaxima(zoom->value());
  ScrollBar1->setMaximum(m.Vertical);
  ScrollBar2->setMaximum(m.Horizontal);
}

void TZooming::OnShowZoom()
{
  SetMaxima();
  // The top-left 880 x 600 of the opener's picture; what it lacks stays white.
  zoomBitmap_.Fill(clWhite);
  if (!ctx_.Ws.ScreenBitmap.IsEmpty()) Canvas(zoomBitmap_).Draw(0, 0, ctx_.Ws.ScreenBitmap);
  DrawView();
}

void TZooming::DrawView()
{
  const int z = zoom->value();
  const int left = ScrollBar2->value();
  const int top = ScrollBar1->value();
  const int width = PaintBox1->width(), height = PaintBox1->height();
  // The source rectangle is the paint box size divided by the zoom and cut to whole pixels. For
  // example, a box 800 wide at zoom 3 takes 266 columns from left and stretches them over the 800.
  PaintBox1->Draw().CopyRect(Rect{0, 0, width, height}, zoomBitmap_,
                             Rect{left, top, left + width / z, top + height / z});
}

void TZooming::OnZoomChange()
{
  SetMaxima();
  DrawView();
}

void TZooming::OnPaintBox1MouseMove(int x, int y)
{
  // Only x is checked against the box; leaving it sideways restores the normal cursor and clears
  // the readout.
  if (x <= 0 || x >= PaintBox1->width()) {
    PaintBox1->unsetCursor();
    Button3->setText(QString());
    return;
  }
  PaintBox1->setCursor(Qt::CrossCursor);
  const int z = zoom->value();
  // The inverse of DrawView's mapping. For example, x=45 at zoom 4 with the horizontal bar at 100
  // gives column 45/4+100 = 111.
  const int col = x / z + ScrollBar2->value();
  const int row = ScrollBar1->value() + y / z;
  Button3->setText(ToQt("x=" + RightAligned(col, 3) + " y=" + RightAligned(row, 3)));
  // Drawn straight onto the paint box near its bottom edge, so the next DrawView paints over it.
  if (ctx_.Ws.CoordsOn) PaintBox1->Draw().TextOut(2, 586, GeoPositionText(ctx_.Ws, col, row));
}

GeoFields TZooming::FieldsShown() const
{
  // Reads the edits back in the same layout the constructor used to fill them.
  auto text = [this](int number) { return FromQt(Edits[static_cast<std::size_t>(number)]->text()); };
  GeoFields f;
  for (std::size_t p = 0; p < 2; ++p) {
    f.X[p] = text(Points[p].X);
    f.Y[p] = text(Points[p].Y);
    f.L[p] = {text(Points[p].L[0]), text(Points[p].L[1]), text(Points[p].L[2])};
    f.B[p] = {text(Points[p].B[0]), text(Points[p].B[1]), text(Points[p].B[2])};
  }
  return f;
}

void TZooming::OnButton2Click()
{
  // The reference is handed over before the bitmap is reset and the dialog closes.
  TakeOverGeoReference(ctx_.Ws, FieldsShown());
  zoomBitmap_.Reset();
  close();
}

void TZooming::OnButton5Click()
{
  // From now on the zoom bitmap holds the enlarged view.
  zoomBitmap_ = PaintBox1->Picture();
  FileDialogRequest request;
  request.Filter = "BMP|*.bmp";
  request.DefaultExt = "bmp";
  request.FileName = "karte.bmp";
  const auto chosen = ctx_.Dlg.SaveFile(request);
  if (chosen) {
    // Repaints the box from the enlarged picture before the 650 x 600 region is copied out for the
    // file.
    PaintBox1->Draw().Draw(0, 0, zoomBitmap_);
    Surface map(650, 600);
    Canvas(map).BlockCopy(0, 0, 650, 600, PaintBox1->Picture(), 0, 0, RasterOp::Copy);
    WriteBmpFile(ctx_.Ws, *chosen, map);
  }
  // Runs whether or not a file was chosen, so the box always shows zoomBitmap_ afterwards.
  PaintBox1->Draw().Draw(0, 0, zoomBitmap_);
}

void TZooming::OnButton4Click()
{
  Workspace& ws = ctx_.Ws;
  // The title becomes part of the file names.
  if (auto refusal = RefuseTypedName(ws.ZoomTitle, "Titel")) {
    // A refused title writes no file and leaves the view untouched.
    ctx_.Dlg.Message(*refusal);
    return;
  }
  Canvas& canvas = PaintBox1->Draw();
  canvas.TextOut(10, 10, ws.ProductTitle);
  // Captured after the product title is drawn, so every JPEG carries it. Each name from
  // ZoomPictureNames receives the same view.
  const Surface view = PaintBox1->Picture();
  for (const std::string& name : ZoomPictureNames(ws.SetDir, ws.ZoomTitle, zoom->value()))
    WriteJpegFile(ws, name, view);
  canvas.Draw(0, 0, view);
}

}  // namespace velumbra
