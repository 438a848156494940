/*
 * Runs the map editor dialog around three pictures: the map (map_), the scene (scene_) and the
 * last composed view (result_). The 480 x 480 paint box shows one of them at a time. Moving either
 * scroll bar or changing the combination number recomposes result_ through ComposeMapView, from
 * the map part at the scroll position and the scene, and shows it. The buttons move pictures
 * between these three, the clipboard, BMP files, the three channel files and the workspace, and
 * "Test" blinks result_ and scene_ through the replaceable Wait. Every control handler except the
 * paint handler runs inside Guarded with the dialog service.
 */
#include "tools/map_editor_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QThread>

#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "platform/widget_makers.h"
#include "tools/map_overlay.h"
#include "workspace/file_helpers.h"
#include "workspace/picture_files.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {
constexpr int BoxLeft = 8;
constexpr int BoxTop = 8;
// Left edge of the column of panels and buttons: the box margin, the viewport and 30 pixels for
// the vertical scroll bar (8 + 480 + 30 = 518).
constexpr int Side = BoxLeft + MapViewport + 30;

// The top-left 480 x 480 of a picture (white where it is smaller).
Surface TopLeft480(const Surface& picture)
{
  Surface part(MapViewport, MapViewport);
  // Drawing at 0, 0 keeps only the top-left 480 x 480 of a larger picture; an empty picture is not
  // drawn at all.
  if (!picture.IsEmpty()) Canvas(part).Draw(0, 0, picture);
  return part;
}

// Waits the given time while the window goes on painting; clicks and keys
// wait until the blink is over.
void PaintingWait(int milliseconds)
{
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    // Each pass handles pending paint and timer events for up to 10 ms, then sleeps 5 ms, so the
    // wait can run a few milliseconds past the given time; user input stays queued and is handled
    // after the blink.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    QThread::msleep(5);
  }
}
}  // namespace

TKart::TKart(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  // Wait is a public std::function so it can be replaced; the blink in OnButton10Click waits only
  // through it.
  Wait = PaintingWait;
  setObjectName("TKart");
  setWindowTitle(QStringLiteral("Karte bearbeiten"));
  BuildControls();
  const Workspace& ws = ctx_.Ws;
  // The map starts as 600 x 600 with the workbench's result picture in its top-left 480 x 480;
  // without a result picture nothing is copied into it.
  map_ = Surface(600, 600);
  if (!ws.ResultBitmap.IsEmpty()) Canvas(map_).BlockCopy(0, 0, 480, 480, ws.ResultBitmap, 0, 0, RasterOp::Copy);
  scene_ = TopLeft480(ws.ScreenBitmap);
  result_ = TopLeft480(ws.ResultBitmap);
  Panel1->setText(ToQt(ws.ChannelFileNames[1]));
  // Both scroll values start right-aligned in 4; later ShowPositions uses 3 after a horizontal
  // scroll.
  Panel4->setText(ToQt("X= " + RightAligned(ScrollBar1->value(), 4) + "    Y= " + RightAligned(ScrollBar2->value(), 4)));
  firstPaintDone_ = false;
}

// Every control handler passes through here, so Guarded with the dialog service surrounds each
// command.
void TKart::Run(const std::function<void()>& command) { Guarded(ctx_.Dlg, command); }

void TKart::BuildControls()
{
  resize(Side + 440, BoxTop + MapViewport + 40);
  PaintBox1 = new PaintBox(this, "PaintBox1", MapViewport, MapViewport);
  PaintBox1->move(BoxLeft, BoxTop);
  PaintBox1->setMouseTracking(true);
  PaintBox1->OnPaint = [this] { OnPaintBox1Paint(); };
  PaintBox1->OnMouseMove = [this](const MouseEvent& e) { Run([this, e] { OnPaintBox1MouseMove(e.X, e.Y); }); };

  ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setGeometry(BoxLeft, BoxTop + MapViewport + 2, MapViewport, 20);
  ScrollBar2 = new QScrollBar(Qt::Vertical, this);
  ScrollBar2->setObjectName("ScrollBar2");
  ScrollBar2->setGeometry(BoxLeft + MapViewport + 2, BoxTop, 20, MapViewport);
  // Both bars start at 0..600 to match the 600 x 600 start map; loading a map sets new maxima.
  for (QScrollBar* bar : {ScrollBar1, ScrollBar2}) bar->setRange(0, 600);
  // Any change of a scroll value redraws the combined view at once; a setMaximum or setValue
  // elsewhere that moves the value fires this too.
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { Run([this] { Redraw(); ShowPositions(true); }); });
  connect(ScrollBar2, &QScrollBar::valueChanged, this, [this] { Run([this] { Redraw(); ShowPositions(false); }); });

  auto panel = [this](const char* name, int y, int w) {
    QLabel* p = MakeNamedLabel(QString::fromLatin1(name), QString(), this, Side, y, w, 26);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return p;
  };
  Panel1 = panel("Panel1", BoxTop, 420);
  MakeLabel(QStringLiteral("CURSOR-Position"), this, Side, BoxTop + 34, 200);
  Panel3 = panel("Panel3", BoxTop + 56, 200);
  MakeLabel(QStringLiteral("SCROLLBAR-Position"), this, Side + 220, BoxTop + 34, 200);
  Panel4 = panel("Panel4", BoxTop + 56, 200);
  Panel4->move(Side + 220, BoxTop + 56);
  Panel5 = panel("Panel5", BoxTop + 88, 200);
  Panel5->move(Side + 220, BoxTop + 88);

  int y = BoxTop + 128;
  MakeLabel(ToQt("VERKN\xDC" "PFUNG"), this, Side, y, 130);
  MakeLabel(QStringLiteral("der Bilder"), this, Side, y + 20, 130);
  // SpinEdit1 picks the combination 0..5 of MapCombination and starts at 0 (none); SpinEdit2 is
  // Dauer 1..10, SpinEdit3 Anzahl 10..40 in steps of 5 starting at 20.
  SpinEdit1 = MakeSpin(QStringLiteral("SpinEdit1"), 0, 5, 0, this, Side + 134, y + 6, 60, 28);
  MakeLabel(QStringLiteral("Dauer"), this, Side + 220, y, 60);
  SpinEdit2 = MakeSpin(QStringLiteral("SpinEdit2"), 1, 10, 1, this, Side + 220, y + 20, 60, 26);
  MakeLabel(QStringLiteral("Anzahl"), this, Side + 300, y, 60);
  SpinEdit3 = MakeSpin(QStringLiteral("SpinEdit3"), 10, 40, 20, this, Side + 300, y + 20, 60, 26);
  SpinEdit3->setSingleStep(5);
  // Only the combination redraws at once; Dauer and Anzahl are read when "Test" starts.
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { Run([this] { Redraw(); }); });

  struct ButtonSpec {
    const char* Name;
    const char* Caption;
    int Column, Row;
    void (TKart::*Handler)();
  };
  // Column and row place each button on a grid of 140 x 36 pixels below the spin boxes; row 5
  // stays empty, so the two return buttons stand apart.
  const ButtonSpec buttons[] = {
      {"Button3", "Karte laden", 0, 0, &TKart::OnButton3Click},
      {"Button16", "Karte aus ClipB", 1, 0, &TKart::OnButton16Click},
      {"Button7", "Bild laden", 0, 1, &TKart::OnButton7Click},
      {"Button4", "Clip->Schirm", 1, 1, &TKart::OnButton4Click},
      {"Button5", "Schirm->Clip", 2, 1, &TKart::OnButton5Click},
      {"Button8", "Karte->Schirm", 0, 2, &TKart::OnButton8Click},
      {"Button9", "Bild->Schirm", 1, 2, &TKart::OnButton9Click},
      {"Button6", "ClrScr", 2, 2, &TKart::OnButton6Click},
      {"Button10", "Test", 2, 0, &TKart::OnButton10Click},
      {"Button11", "POSI merken", 0, 3, &TKart::OnButton11Click},
      {"Button12", "POSI holen", 1, 3, &TKart::OnButton12Click},
      {"Button14", "CLIP Clear", 2, 3, &TKart::OnButton14Click},
      {"Button2", "Karte ->BMP", 0, 4, &TKart::OnButton2Click},
      {"Button15", "Schirm->RGB", 1, 4, &TKart::OnButton15Click},
      {"Button1", "Zur\xFC" "ck(mit CLIP)", 0, 6, &TKart::OnButton1Click},
      {"Button13", "Zur\xFC" "ck(ohneCLIP)", 1, 6, &TKart::OnButton13Click},
  };
  const int top = y + 66;
  for (const ButtonSpec& b : buttons) {
    QPushButton* button = MakeButton(QString::fromLatin1(b.Name), ToQt(b.Caption), this, Side + b.Column * 140,
                                     top + b.Row * 36, 134, 30);
    const auto handler = b.Handler;
    // The member pointer is copied into the lambda, because the ButtonSpec array ends with this
    // function.
    connect(button, &QPushButton::clicked, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  }
}

std::optional<std::string> TKart::AskForBmp(bool save)
{
  FileDialogRequest request;
  request.Filter = "BMP|*.bmp";
  request.DefaultExt = "bmp";
  return save ? ctx_.Dlg.SaveFile(request) : ctx_.Dlg.OpenFile(request);
}

void TKart::ShowOnBox(const Surface& picture) { PaintBox1->Draw().Draw(0, 0, picture); }

Surface TKart::MapPart() const
{
  Surface part;
  // Combination 0 gives no raster operation, so the part is the map alone from the scroll
  // position, white beyond its edge.
  ComposeMapView(map_, ScrollBar1->value(), ScrollBar2->value(), scene_, 0, part);
  return part;
}

void TKart::OnPaintBox1Paint()
{
  // Only the first paint puts the scene on the box; later paints leave whatever a command last
  // drew there.
  if (firstPaintDone_) return;
  firstPaintDone_ = true;
  ShowOnBox(scene_);
}

void TKart::Redraw()
{
  // result_ is overwritten on every scroll or combination change; "Karte->Schirm" and the return
  // buttons replace it with the plain part instead.
  ComposeMapView(map_, ScrollBar1->value(), ScrollBar2->value(), scene_, SpinEdit1->value(), result_);
  ShowOnBox(result_);
}

void TKart::ShowPositions(bool fromScrollBar1)
{
  // A horizontal scroll shows both values right-aligned in 3, every other call in 4.
  const int width = fromScrollBar1 ? 3 : 4;
  const int sx = ScrollBar1->value(), sy = ScrollBar2->value();
  Panel4->setText(ToQt("X= " + RightAligned(sx, width) + "    Y= " + RightAligned(sy, width)));
  const Workspace& ws = ctx_.Ws;
  // Panel5 is filled only once the workspace holds a click position (both values positive); it
  // adds the scroll offset minus 60, e.g. ClickCol 100 with horizontal scroll 50 gives X= 90.
  if (ws.ClickCol > 0 && ws.ClickRow > 0)
    Panel5->setText(
        ToQt("X= " + RightAligned(ws.ClickCol + sx - 60, 4) + " Y= " + RightAligned(ws.ClickRow + sy - 60, 4)));
}

void TKart::OnPaintBox1MouseMove(int x, int y)
{
  // Every mouse move also refreshes the scroll panel, with the width used for a vertical scroll.
  ShowPositions(false);
  // Box points 1..480 count as inside; point 0 of either axis does not.
  if (x > 0 && x <= MapViewport && y > 0 && y <= MapViewport) {
    PaintBox1->setCursor(Qt::CrossCursor);
    Panel3->setText(ToQt("X= " + RightAligned(x, 4) + " Y= " + RightAligned(y, 4)));
  } else {
    PaintBox1->unsetCursor();
  }
}

void TKart::OnButton3Click()
{
  const auto chosen = AskForBmp(false);
  if (!chosen) return;
  map_ = ReadBmp(*chosen);  // a file that is no BMP leaves the map as it was
  // The maximum leaves 480 only when the map exceeds the viewport by 480 or more: a 1200-pixel
  // side gives 720, an 800-pixel side gives 480. A new maximum below the current value moves the
  // bar and so redraws the combined view, which the plain part below then replaces on the box.
  ScrollBar1->setMaximum(MapScrollMaximum(map_.Width(), PaintBox1->width()));
  ScrollBar2->setMaximum(MapScrollMaximum(map_.Height(), PaintBox1->height()));
  ShowOnBox(MapPart());
}

void TKart::OnButton16Click()
{
  if (!ctx_.Clip.HasBitmap()) return;
  // The clipboard map is shown whole from its corner, not through MapPart, and both maxima become
  // 480 whatever its size.
  map_ = ctx_.Clip.GetBitmap();
  ShowOnBox(map_);
  ScrollBar1->setMaximum(480);
  ScrollBar2->setMaximum(480);
}

void TKart::OnButton7Click()
{
  const auto chosen = AskForBmp(false);
  if (!chosen) return;
  scene_ = ReadBmp(*chosen);
  ShowOnBox(scene_);
  // The clipboard is emptied first so it then holds only the new scene.
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(scene_);
}

void TKart::OnButton4Click()
{
  if (!ctx_.Clip.HasBitmap()) return;
  scene_ = ctx_.Clip.GetBitmap();
  ShowOnBox(scene_);
}

void TKart::OnButton5Click()
{
  // The scene becomes whatever the box shows now, a combined view included, and goes to the
  // clipboard as well.
  scene_ = TopLeft480(PaintBox1->Picture());
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(scene_);
}

void TKart::OnButton8Click()
{
  // result_ becomes the uncombined map part, replacing any combined view that Redraw left there.
  result_ = MapPart();
  ShowOnBox(result_);
}

void TKart::OnButton9Click() { ShowOnBox(scene_); }

// Any repaint this asks for finds firstPaintDone_ already set, so OnPaintBox1Paint does not draw
// the scene again.
void TKart::OnButton6Click() { PaintBox1->Invalidate(); }

void TKart::OnButton10Click()
{
  // Chosen: a timed wait of 100 ms per "Dauer" step; the window paints
  // meanwhile, and the blink runs Anzahl + 1 times.
  blinking_ = true;
  // With the defaults Anzahl 20 and Dauer 1 this gives 21 rounds of 100 ms per picture, about 4.2
  // s in all; blinking_ makes closeEvent refuse to close meanwhile.
  const int rounds = BlinkRounds(SpinEdit3->value());
  const int wait = BlinkWaitMs(SpinEdit2->value());
  for (int i = 0; i < rounds; ++i) {
    ShowOnBox(result_);
    Wait(wait);
    ShowOnBox(scene_);
    Wait(wait);
  }
  // Cleared only after the last picture, so a close requested during the blink is refused and has
  // to be repeated.
  blinking_ = false;
}

void TKart::OnButton11Click()
{
  // The scroll position is kept in the workspace, so it outlives this window and "POSI holen" can
  // restore it in a later one.
  ctx_.Ws.MapScrollX = ScrollBar1->value();
  ctx_.Ws.MapScrollY = ScrollBar2->value();
}

void TKart::OnButton12Click()
{
  // A value that differs from the current one fires valueChanged, so each bar that moves redraws
  // the combined view; an unchanged value redraws nothing.
  ScrollBar1->setValue(ctx_.Ws.MapScrollX);
  ScrollBar2->setValue(ctx_.Ws.MapScrollY);
}

void TKart::OnButton14Click() { ctx_.Clip.Clear(); }

void TKart::OnButton2Click()
{
  // result_ takes the box's current picture before the dialog opens, so it changes even when the
  // save is cancelled.
  result_ = TopLeft480(PaintBox1->Picture());
  const auto chosen = AskForBmp(true);
  if (!chosen) return;
  WriteBmpFile(ctx_.Ws, *chosen, result_);
  ShowOnBox(result_);
}

void TKart::OnButton15Click()
{
  FileDialogRequest request;
  request.Filter = "IMG|*.img";
  const auto chosen = ctx_.Dlg.SaveFile(request);
  if (!chosen) return;
  const std::string base = RgbFileBase(*chosen);
  // The name check sees only the file-name part of the base, without its folder.
  if (auto refusal = RefuseTypedName(files::NameOf(base), "Dateiname")) {
    ctx_.Dlg.Message(*refusal);
    return;
  }
  // The hourglass lasts until all six files are written.
  ScopedHourglass busy;
  WriteScreenRgb(ctx_.Ws, PaintBox1->Picture(), base);
}

void TKart::FreeAndClose()
{
  map_.Reset();
  scene_.Reset();
  result_.Reset();
  close();
}

void TKart::OnButton1Click()
{
  // The return hands back the uncombined map part at the scroll position, not the combination the
  // box may show; the clipboard and the workspace's result picture both receive it.
  result_ = MapPart();
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(result_);
  ctx_.Ws.ResultBitmap = result_;
  FreeAndClose();
}

void TKart::OnButton13Click() { FreeAndClose(); }

void TKart::closeEvent(QCloseEvent* event)
{
  // The blink runs in this window's handler; it ends before the window may go.
  if (blinking_) {
    // The ignored close leaves the dialog open until the user closes it again after the blink.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace velumbra
