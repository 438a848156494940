/*
 * Runs the picture cutting window: a fixed 880 x 600 paint box shows the part of picture_ whose
 * top-left corner the two scroll bars choose, and a column of buttons beside it loads, copies and
 * exports pictures. Every button and scroll handler is called through Guarded with the window's
 * dialogs. Each loaded picture goes through TakePicture, which sets the scroll ranges, before it
 * is drawn. The PGM export needs lastPictureFile_, which only the picture-file button sets. The
 * screen-channel export first redraws picture_ at the origin and then writes what the paint box
 * holds.
 */
#include "tools/image_cutting_window.h"

#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <array>

#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/handler_guard.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "platform/widget_makers.h"
#include "tools/image_cutting.h"
#include "tools/tiff_reader.h"
#include "workspace/file_helpers.h"

namespace velumbra {

namespace {
constexpr int BoxWidth = 880;
constexpr int BoxHeight = 600;
constexpr int BoxLeft = 8;
constexpr int BoxTop = 8;
constexpr int BarThickness = 18;
// 8 + 880 + 18 + 14 = 920, so the buttons start 14 pixels to the right of the vertical scroll bar.
constexpr int ColumnX = BoxLeft + BoxWidth + BarThickness + 14;  // the buttons right of the view
constexpr int ButtonWidth = 170;
const char* const NoPictureMessage = "Kein Bild in der Zwischenablage!";
}  // namespace

TBildEIN::TBildEIN(AppContext context, QWidget* parent) : QWidget(parent, Qt::Window), ctx_(context)
{
  setObjectName("TBildEIN");
  setWindowTitle(QStringLiteral("Bild-Schneiden"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Until TakePicture runs, both scroll ranges are 0..0, so only the top-left 880 x 600 of this
  // white surface can be shown.
  picture_ = Surface(1200, 1000, clWhite);
  screenCopy_ = Surface(BoxWidth, BoxHeight, clWhite);
  BuildControls();
}

QPushButton* TBildEIN::Button(const char* objectName) const
{
  return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

// All button and scroll-bar handlers pass through here, so each one runs inside Guarded with the
// window's dialogs.
void TBildEIN::Run(void (TBildEIN::*handler)())
{
  Guarded(ctx_.Dlg, [this, handler] { (this->*handler)(); });
}

void TBildEIN::BuildControls()
{
  // The window is 920 + 170 + 16 = 1106 pixels wide and 8 + 600 + 18 + 16 = 642 pixels high.
  resize(ColumnX + ButtonWidth + 16, BoxTop + BoxHeight + BarThickness + 16);
  PaintBox1 = new PaintBox(this, "PaintBox1", BoxWidth, BoxHeight);
  PaintBox1->move(BoxLeft, BoxTop);
  PaintBox1->SetBackground(clBtnFace);
  PaintBox1->OnPaint = [this] { Guarded(ctx_.Dlg, [this] { OnPaintBox1Paint(); }); };

  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setGeometry(BoxLeft + BoxWidth, BoxTop, BarThickness, BoxHeight);
  ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar2->setObjectName("ScrollBar2");
  ScrollBar2->setGeometry(BoxLeft, BoxTop + BoxHeight, BoxWidth, BarThickness);
  for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) {
    // The range stays 0..0 until TakePicture widens it to fit a picture.
    bar->setRange(0, 0);
    bar->setPageStep(100);
    bar->setSingleStep(10);
    // A change on either bar redraws the visible part, except while TakePicture blocks these
    // signals during its range changes.
    connect(bar, &QScrollBar::valueChanged, this, [this] { Run(&TBildEIN::OnScrollBarChange); });
  }

  struct Spec {
    const char* Name;
    const char* Caption;
    void (TBildEIN::*Handler)();
    int Gap;  // space above the button
  };
  const Spec buttons[] = {
      {"Button1", "Clipboard-->BitMap", &TBildEIN::OnButton1Click, 0},
      {"Button4", "SCR->Clipboard", &TBildEIN::OnButton4Click, 0},
      {"Button3", "JPG-->BitMap", &TBildEIN::OnButton3Click, 16},
      {"Button5", "TIF->BitMap", &TBildEIN::OnButton5Click, 0},
      {"Button6", "BitMap-->RGB", &TBildEIN::OnButton6Click, 16},
      {"Button7", "SCR143", &TBildEIN::OnButton7Click, 0},
      {"Button8", "SCR526", &TBildEIN::OnButton8Click, 0},
      {"Button2", "Zur\xFC" "ck", &TBildEIN::OnButton2Click, 40},
  };
  // Each button moves y on by 36 (30 for the button, 6 for the gap) plus its Gap, so Button3 lands
  // at 8 + 2 * 36 + 16 = 96.
  int y = BoxTop;
  for (const Spec& b : buttons) {
    y += b.Gap;
    QPushButton* button = MakeButton(QString::fromLatin1(b.Name), QString::fromLatin1(b.Caption), this, ColumnX, y,
                                     ButtonWidth, 30);
    // The member pointer is captured by value, so each lambda keeps its own handler after the loop
    // variable is gone.
    connect(button, &QPushButton::clicked, this, [this, h = b.Handler] { Run(h); });
    y += 36;
  }
}

void TBildEIN::TakePicture(const Surface& picture)
{
  picture_ = picture;
  // setMaximum can clamp a bar's value and emit valueChanged, which would call ShowPart halfway
  // through the update. The blockers stop that, and callers draw for themselves afterwards.
  const QSignalBlocker blockRows(ScrollBar1);
  const QSignalBlocker blockColumns(ScrollBar2);
  // A 1200 x 1000 picture gives a vertical maximum of 400 and a horizontal maximum of 320; a
  // picture smaller than the box gives 0.
  ScrollBar1->setMaximum(std::max(picture_.Height() - PaintBox1->height(), 0));
  ScrollBar2->setMaximum(std::max(picture_.Width() - PaintBox1->width(), 0));
}

void TBildEIN::ShowPart()
{
  Canvas& canvas = PaintBox1->Draw();
  // The source rectangle starts at (horizontal value, vertical value) and has the size of the box.
  // On a 1200 x 1000 picture, values 320 and 400 show its bottom-right 880 x 600.
  canvas.CopyRect(Rect{0, 0, PaintBox1->width(), PaintBox1->height()}, picture_,
                  Rect{ScrollBar2->value(), ScrollBar1->value(), ScrollBar2->value() + PaintBox1->width(),
                       ScrollBar1->value() + PaintBox1->height()});
}

void TBildEIN::ClearView()
{
  // Chosen: loading a file erases the view without the paint handler's
  // look at the clipboard, whose report of a missing picture would only
  // puzzle while a file is being loaded.
  PaintBox1->Picture().Fill(PaintBox1->Background());
  PaintBox1->update();
}

void TBildEIN::OnButton1Click()
{
  // With no bitmap on the clipboard this reports the message; otherwise the bitmap is taken and
  // shown at the current, possibly clamped, scroll positions.
  if (!ctx_.Clip.HasBitmap()) {
    ctx_.Dlg.Message(NoPictureMessage);
    return;
  }
  TakePicture(ctx_.Clip.GetBitmap());
  ShowPart();
}

void TBildEIN::OnPaintBox1Paint()
{
  // Chosen: while the clipboard stays empty, the message comes once, not
  // with every repaint; a picture on the clipboard rearms it.
  if (!ctx_.Clip.HasBitmap()) {
    if (!missingShown_) {
      missingShown_ = true;
      ctx_.Dlg.Message(NoPictureMessage);
    }
    return;
  }
  missingShown_ = false;
  // Each repaint while the clipboard holds a bitmap takes that bitmap again and redraws the part.
  OnButton1Click();
}

void TBildEIN::OnScrollBarChange() { ShowPart(); }

void TBildEIN::OnButton4Click()
{
  // The 880 x 600 screenCopy_ receives the paint box contents at the origin and is then put on the
  // clipboard.
  Canvas(screenCopy_).Draw(0, 0, PaintBox1->Picture());
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(screenCopy_);
}

void TBildEIN::OnButton3Click()
{
  FileDialogRequest request;
  request.Filter = "JPEG|*.jpg;*.jpeg|BMP|*.bmp|PNG|*.png|Alle|*.*";
  const auto chosen = ctx_.Dlg.OpenPicture(request);
  if (!chosen) return;
  // The file name is kept so that OnButton6Click can size its PGM files from this file's JPEG
  // header.
  lastPictureFile_ = *chosen;
  ClearReadOnlyAttribute(ctx_.Ws, *chosen);
  ClearView();
  image1_ = ReadPicture(*chosen);
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(image1_);
  // picture_ is taken back from the clipboard. The whole picture is then drawn at the origin, not
  // at the scroll positions.
  TakePicture(ctx_.Clip.GetBitmap());
  PaintBox1->Draw().Draw(0, 0, picture_);
}

void TBildEIN::OnButton5Click()
{
  FileDialogRequest request;
  request.Filter = "TIF|*.tif|TIFF|*.tiff";
  const auto chosen = ctx_.Dlg.OpenFile(request);
  if (!chosen) return;
  ClearReadOnlyAttribute(ctx_.Ws, *chosen);
  ClearView();
  // Chosen: the clipboard is emptied only when the file gives a picture, so
  // that a file that cannot be read does not cost the picture held there.
  if (!ReadTiffFile(*chosen, image1_, ctx_.Dlg)) return;
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(image1_);
  TakePicture(image1_);
  // The TIFF picture is drawn straight from image1_ rather than read back from the clipboard.
  PaintBox1->Draw().Draw(0, 0, image1_);
}

void TBildEIN::OnButton6Click()
{
  // The PGM sizes come from the header of lastPictureFile_, so the export is refused until a
  // picture file has been chosen.
  if (lastPictureFile_.empty()) {
    ctx_.Dlg.Message("Bitte zuerst mit \"JPG-->BitMap\" ein JPEG-Bild laden.");
    return;
  }
  // Both input boxes start with a single space; RefusePgmNames decides whether the typed names can
  // be used.
  const std::string name = ctx_.Dlg.InputBox("Eingabe Dateiname", "Name:", " ");
  const std::string channels = ctx_.Dlg.InputBox("Eingabe Kan\xE4le ", "3Kan\xE4le (z.B.143):", " ");
  if (const auto refusal = RefusePgmNames(name, channels)) {
    ctx_.Dlg.Message(*refusal);
    return;
  }
  ScopedHourglass busy;
  // The list of files written is not used here.
  WriteRgbPgmSet(lastPictureFile_, name, channels, picture_);
}

void TBildEIN::WriteScreenChannels(int first, int second, int third)
{
  FileDialogRequest request;
  request.Filter = "PIX|*.pix";
  request.DefaultExt = "pix";
  const auto chosen = ctx_.Dlg.SaveFile(request);
  if (!chosen) return;
  // picture_ is redrawn at the origin, so the channel files hold the picture's top-left corner
  // whatever the scroll positions are.
  PaintBox1->Draw().Draw(0, 0, picture_);
  ScopedHourglass busy;
  WriteScreenChannelSet(*chosen, {first, second, third}, PaintBox1->Picture());
}

// The channel numbers are in blue, green, red order: SCR143 writes blue as channel 1, green as 4
// and red as 3.
void TBildEIN::OnButton7Click() { WriteScreenChannels(1, 4, 3); }
void TBildEIN::OnButton8Click() { WriteScreenChannels(5, 2, 6); }

void TBildEIN::OnButton2Click()
{
  picture_.Reset();
  screenCopy_.Reset();
  close();
}

TBildEIN* OpenImageCuttingWindow(AppContext context, QWidget* parent)
{
  // Whatever is on the clipboard is cleared unless it is a bitmap. Each call creates a new window,
  // which deletes itself on close because of WA_DeleteOnClose.
  if (!context.Clip.HasBitmap()) context.Clip.Clear();
  auto* window = new TBildEIN(context, parent);
  window->showMaximized();
  return window;
}

}  // namespace velumbra
