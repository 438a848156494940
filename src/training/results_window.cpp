/*
 * Builds the "Ergebnisse" dialog with controls at fixed positions, fills them from the workspace
 * and connects each button to its handler. resultView_ holds the workbench picture as it stood at
 * construction or after ZOOM. Highlighting paints only onto the box's picture, and
 * RestoreResultView draws resultView_ back over it. Each output handler keeps the same order: read
 * the title from Edit11, stamp it onto the box and copy the box (CapturePaintBox), restore the
 * box, then write the files. Handlers that can fail run inside Guarded, so an exception ends the
 * handler at that point.
 */
#include "training/results_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/widget_makers.h"
#include "platform/picture_codecs.h"
#include "platform/screen_capture.h"
#include "training/results.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// The box is one pixel taller than the 480 raster because the highlight loop sets raster cells x,
// y = 1..480 at the same pixel coordinates, so row 480 must still lie inside the box.
constexpr int BoxWidth = 521;
constexpr int BoxHeight = 481;
constexpr int BoxLeft = 8;
constexpr int BoxTop = 36;
// The legend area: the panels, names, counts and the remark, written as the
// legend picture.
constexpr int LegendLeft = 540;
constexpr int LegendTop = 100;
constexpr int LegendSide = 480;

// Panel1's face colour shows the legend mode; ShowModePanel picks one of these two along with the
// matching caption.
constexpr TColor HighlightModeColour = 0xC0DCC0;    // "Klass/Mark"
constexpr TColor ChooseColourModeColour = 0xF0CAA6; // "Farbwahl"

// Edit numbers of the class counts: classes 1..6 in Edit1..Edit6, class 7 in
// Edit8, class 8 in Edit9 (Edit7 holds the unclassified pixels).
constexpr std::array<int, 9> CountEdit = {0, 1, 2, 3, 4, 5, 6, 8, 9};

}  // namespace

// Order matters here. BuildControls creates every Edits and Panels entry that the later calls use.
// PrepareLegendColors must run before ShowLegendColours, which reads ws.Bench.LegendColors. Where
// ws.ScreenBitmap is empty, the view stays white.
Tergeb::Tergeb(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("Tergeb");
  setWindowTitle(QStringLiteral("Ergebnisse"));
  BuildControls();

  Workspace& ws = ctx_.Ws;
  resultView_ = Surface(BoxWidth, BoxHeight, clWhite);
  if (!ws.ScreenBitmap.IsEmpty()) Canvas(resultView_).Draw(0, 0, ws.ScreenBitmap);
  resultPicture480_ = Surface(480, 480, clWhite);

  PrepareLegendColors(ws);
  ShowLegendColours();
  ShowCounts();
  // Class names always fill Edit12..Edit19. A marking name goes into Edit20..Edit27 only when it
  // is not empty.
  for (std::size_t k = 1; k <= 8; ++k) {
    Edits[11 + k]->setText(ToQt(ws.ClassNames[k]));
    if (!ws.MarkNames[k].empty()) Edits[19 + k]->setText(ToQt(ws.MarkNames[k]));
  }
  ShowModePanel();
  // The title line and the remark are filled by OnPaintBox1Paint, the box's paint handler, not
  // here.
  PaintBox1->Invalidate();
}

void Tergeb::BuildControls()
{
  setFixedSize(1030, 590);

  Label1 = MakeLabel(QStringLiteral("ORTAVEL-Ergebnisse zu :"), this, BoxLeft, 6, 170, 24);
  Label1->setObjectName("Label1");
  Edits[11] = MakeEdit(11, this, BoxLeft + 172, 6, BoxWidth - 172, false);

  PaintBox1 = new PaintBox(this, "PaintBox1", BoxWidth, BoxHeight);
  PaintBox1->move(BoxLeft, BoxTop);
  PaintBox1->OnPaint = [this] { OnPaintBox1Paint(); };

  // --- commands, above the legend area
  Panels[1] = MakeButton("Panel1", QStringLiteral("Klass/Mark"), this, 540, 4, 110);
  Panels[18] = MakeButton("Panel18", QStringLiteral("Klassen"), this, 654, 4, 110);
  Panels[19] = MakeButton("Panel19", QStringLiteral("Markierung"), this, 768, 4, 110);
  Button5 = MakeButton("Button5", QStringLiteral("Klass/Mark.Löschen"), this, 882, 4, 140);
  Button3 = MakeButton("Button3", QStringLiteral("Bild480->Doku"), this, 540, 36, 120);
  Button4 = MakeButton("Button4", QStringLiteral("Bild1000->Doku"), this, 664, 36, 120);
  Button2 = MakeButton("Button2", QStringLiteral("Legende->Doku"), this, 788, 36, 120);
  Button6 = MakeButton("Button6", QStringLiteral("ZOOM"), this, 912, 36, 110);
  Button7 = MakeButton("Button7", QStringLiteral("Karte laden"), this, 540, 68, 120);
  Button1 = MakeButton("Button1", QStringLiteral("Zurück"), this, 912, 68, 110);

  // --- the legend area: 480 x 480 from (540, 100)
  QFont fixed(QStringLiteral("Courier New"));
  fixed.setStyleHint(QFont::Monospace);
  fixed.setPointSize(9);
  MakeLabel(QStringLiteral("Klassen"), this, 592, LegendTop + 2, 128);
  MakeLabel(QStringLiteral("Pixel / Anteil"), this, 724, LegendTop + 2, 130);
  MakeLabel(QStringLiteral("Markierung"), this, 900, LegendTop + 2, 118);
  // Row k lies at y = LegendTop + 28 + (k - 1) * 30, which is 128 for k = 1 and 338 for k = 8.
  // Each row holds Obj k (Panel k+1), class name Edit(11+k), the count edit from CountEdit, M k
  // (Panel k+9) and marking name Edit(19+k).
  for (int k = 1; k <= 8; ++k) {
    const int y = LegendTop + 28 + (k - 1) * 30;
    Panels[static_cast<std::size_t>(k + 1)] =
        MakeButton(QStringLiteral("Panel%1").arg(k + 1), QStringLiteral("Obj%1").arg(k), this, LegendLeft, y, 48, 26);
    Edits[static_cast<std::size_t>(11 + k)] = MakeEdit(11 + k, this, 592, y + 1, 128, false);
    QLineEdit* count = MakeEdit(CountEdit[static_cast<std::size_t>(k)], this, 724, y + 1, 130, true);
    count->setFont(fixed);
    Edits[static_cast<std::size_t>(CountEdit[static_cast<std::size_t>(k)])] = count;
    Panels[static_cast<std::size_t>(k + 9)] =
        MakeButton(QStringLiteral("Panel%1").arg(k + 9), QStringLiteral("M%1").arg(k), this, 858, y, 38, 26);
    Edits[static_cast<std::size_t>(19 + k)] = MakeEdit(19 + k, this, 900, y + 1, 118, false);
  }
  // 100 + 28 + 240 + 6 = 374, ten pixels under row 8's bottom (338 + 26). The remark box then ends
  // at 374 + 86 + 70 = 530, inside the legend square that LegendPicture grabs, which ends at 580.
  const int below = LegendTop + 28 + 8 * 30 + 6;
  MakeLabel(QStringLiteral("NICHT klassifiziert"), this, 592, below, 128);
  Edits[7] = MakeEdit(7, this, 724, below, 130, true);
  Edits[7]->setFont(fixed);
  MakeLabel(QStringLiteral("Gesamtzahl :"), this, 592, below + 30, 128);
  Edits[10] = MakeEdit(10, this, 724, below + 30, 130, true);
  Edits[10]->setFont(fixed);
  MakeLabel(QStringLiteral("Bemerkungen:"), this, LegendLeft, below + 62, 200);
  Sonst = new QPlainTextEdit(this);
  Sonst->setObjectName("Sonst");
  Sonst->setGeometry(LegendLeft, below + 86, 478, 70);

  connect(Panels[1], &QPushButton::clicked, this, [this] { OnPanel1Click(); });
  // Legend entries 1..16 map to Panels[2..17]. Each lambda captures its own entry, and
  // OnLegendClick uses the current mode to decide what a click does.
  for (int entry = 1; entry <= 16; ++entry) {
    const std::size_t panel = static_cast<std::size_t>(entry + 1);
    connect(Panels[panel], &QPushButton::clicked, this, [this, entry] { OnLegendClick(entry); });
  }
  connect(Panels[18], &QPushButton::clicked, this, [this] { OnPanel18Click(); });
  connect(Panels[19], &QPushButton::clicked, this, [this] { OnPanel19Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { OnButton1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { OnButton2Click(); });
  connect(Button3, &QPushButton::clicked, this, [this] { OnButton3Click(); });
  connect(Button4, &QPushButton::clicked, this, [this] { OnButton4Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { OnButton5Click(); });
  connect(Button6, &QPushButton::clicked, this, [this] { OnButton6Click(); });
  connect(Button7, &QPushButton::clicked, this, [this] { OnButton7Click(); });
}

void Tergeb::ShowCounts()
{
  const ResultCountTexts texts = FormatResultCounts(ctx_.Ws.Bench);
  for (std::size_t k = 1; k <= 8; ++k)
    Edits[static_cast<std::size_t>(CountEdit[k])]->setText(ToQt(texts.Classes[k]));
  Edits[7]->setText(ToQt(texts.Unclassified));
  Edits[10]->setText(ToQt(texts.Total));
}

void Tergeb::SetPanelColour(int panel, TColor colour)
{
  SetFaceColour(Panels[static_cast<std::size_t>(panel)], colour);
}

// panelColours_ mirrors what the sixteen legend panels show, with entry n on Panel n+1;
// LegendPanelColour reads it.
void Tergeb::ShowLegendColours()
{
  for (int entry = 1; entry <= 16; ++entry) {
    const TColor colour = ctx_.Ws.Bench.LegendColors[static_cast<std::size_t>(entry)];
    panelColours_[static_cast<std::size_t>(entry)] = colour;
    SetPanelColour(entry + 1, colour);
  }
}

void Tergeb::ShowModePanel()
{
  const bool highlight = mode_ == LegendMode::Highlight;
  Panels[1]->setText(highlight ? QStringLiteral("Klass/Mark") : QStringLiteral("Farbwahl"));
  SetPanelColour(1, highlight ? HighlightModeColour : ChooseColourModeColour);
}

// Each paint sets Edit11 back to ResultTitle(ws), so text typed into it holds only until the next
// repaint.
std::string Tergeb::TitleText() const { return FromQt(Edits[11]->text()); }

void Tergeb::OnPaintBox1Paint()
{
  Workspace& ws = ctx_.Ws;
  PaintBox1->Draw().Draw(0, 0, resultView_);
  Edits[11]->setText(ToQt(ResultTitle(ws)));
  // RemarkLine takes the workspace because it may also store the remark in ws.ChannelListText.
  Sonst->setPlainText(ToQt(RemarkLine(ws)));
}

void Tergeb::OnPanel1Click()
{
  mode_ = mode_ == LegendMode::Highlight ? LegendMode::ChooseColour : LegendMode::Highlight;
  ShowModePanel();
}

void Tergeb::OnLegendClick(int entry)
{
  if (entry < 1 || entry > 16) return;
  Guarded(ctx_.Dlg, [&] {
    Workspace& ws = ctx_.Ws;
    const auto index = static_cast<std::size_t>(entry);
    // ChooseColour returns no value when the dialog is cancelled, and then nothing changes.
    // ResultsValid makes PrepareLegendColors keep a chosen colour at the next opening.
    if (mode_ == LegendMode::ChooseColour) {
      const auto colour = ctx_.Dlg.ChooseColour(ws.Bench.LegendColors[index]);
      if (!colour) return;
      ws.Bench.LegendColors[index] = *colour;
      panelColours_[index] = *colour;
      SetPanelColour(entry + 1, *colour);
      ws.ResultsValid = true;
      return;
    }
    // Highlight: the cells of the class or marking object take the legend
    // colour on the screen only; the planes and ResultView stay as they are.
    const int plane = entry <= 8 ? ChannelCubeRaster::ClassPlane : ChannelCubeRaster::MarkPlane;
    const int object = entry <= 8 ? entry : entry - 8;
    const auto code = static_cast<std::uint8_t>(10 * object);
    const TColor colour = ws.Bench.LegendColors[index];
    Surface& picture = PaintBox1->Picture();
    for (int y = 1; y <= 480; ++y)
      for (int x = 1; x <= 480; ++x)
        if (ws.ChannelCube.At(plane, x, y) == code) picture.SetPixel(x, y, colour);
    PaintBox1->update();
  });
}

void Tergeb::RestoreResultView()
{
  PaintBox1->Draw().Draw(0, 0, resultView_);
}

void Tergeb::CapturePaintBox()
{
  Workspace& ws = ctx_.Ws;
  // Edit11's text becomes ws.ProductTitle, which ResultTitle and RemarkLine read at the next
  // paint.
  ws.ProductTitle = TitleText();
  Canvas& canvas = PaintBox1->Draw();
  canvas.Brush = BrushStyle::Solid;
  canvas.BrushColour = clWhite;
  canvas.TextOut(10, 10, ws.ProductTitle);
  // The last row and column of the 480 picture keep what they held.
  Canvas(resultPicture480_).CopyRect(Rect{0, 0, 479, 479}, PaintBox1->Picture(), Rect{0, 0, 479, 479});
}

Surface Tergeb::LegendPicture()
{
  // grab may return more than 480 x 480 pixels on scaled displays, so a shot of any other size is
  // scaled back. A null shot leaves the picture white.
  const QImage shot = grab(QRect(LegendLeft, LegendTop, LegendSide, LegendSide)).toImage();
  Surface picture(LegendSide, LegendSide, clWhite);
  if (!shot.isNull()) {
    const QImage sized = shot.size() == QSize(LegendSide, LegendSide)
                             ? shot
                             : shot.scaled(LegendSide, LegendSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Canvas(picture).Draw(0, 0, Surface(sized));
  }
  return picture;
}

void Tergeb::OnButton3Click()
{
  Guarded(ctx_.Dlg, [&] {
    // The title is read before CapturePaintBox changes the box. The restore clears the stamped
    // title from the screen before writing, so a failed write changes only resultPicture480_ and
    // ws.ProductTitle.
    const std::string title = TitleText();
    CapturePaintBox();
    RestoreResultView();
    WriteResultPictures(ctx_.Ws, ResultOutput::Picture480, title, resultPicture480_);
  });
}

void Tergeb::OnButton4Click()
{
  Guarded(ctx_.Dlg, [&] {
    const Surface picture = ScreenPicture1000(CaptureScreen());
    WriteResultPictures(ctx_.Ws, ResultOutput::ScreenPicture, TitleText(), picture);
  });
}

void Tergeb::OnButton2Click()
{
  Guarded(ctx_.Dlg, [&] {
    WriteResultPictures(ctx_.Ws, ResultOutput::Legend, TitleText(), LegendPicture());
  });
}

void Tergeb::OnPanel18Click()
{
  Guarded(ctx_.Dlg, [&] {
    const std::string title = TitleText();
    CapturePaintBox();
    RestoreResultView();
    // The capture is written first; if that write throws, the legend picture is not written.
    WriteResultPictures(ctx_.Ws, ResultOutput::Classes, title, resultPicture480_);
    WriteResultPictures(ctx_.Ws, ResultOutput::ClassesLegend, title, LegendPicture());
  });
}

void Tergeb::OnPanel19Click()
{
  Guarded(ctx_.Dlg, [&] {
    const std::string title = TitleText();
    CapturePaintBox();
    RestoreResultView();
    WriteResultPictures(ctx_.Ws, ResultOutput::Marking, title, resultPicture480_);
    WriteResultPictures(ctx_.Ws, ResultOutput::MarkingLegend, title, LegendPicture());
  });
}

void Tergeb::OnButton5Click() { RestoreResultView(); }

void Tergeb::OnButton6Click()
{
  Guarded(ctx_.Dlg, [&] {
    Workspace& ws = ctx_.Ws;
    // The zoom window works on ws.ScreenBitmap, so the box's current picture, highlights included,
    // is handed over first. Without OpenZoomWindow, resultView_ is simply rebuilt from that
    // picture.
    ws.ScreenBitmap = PaintBox1->Picture();
    if (OpenZoomWindow) OpenZoomWindow(TitleText());
    // What the zoom window left in ScreenBitmap becomes the window's picture.
    resultView_ = Surface(BoxWidth, BoxHeight, clWhite);
    if (!ws.ScreenBitmap.IsEmpty()) Canvas(resultView_).Draw(0, 0, ws.ScreenBitmap);
  });
}

void Tergeb::OnButton7Click()
{
  Guarded(ctx_.Dlg, [&] {
    FileDialogRequest request;
    request.Title = "Karte laden";
    request.Filter = "JPEG|*.jpg|BMP|*.bmp|PNG|*.png";
    request.InitialDir = files::CurrentDirectory();
    request.DefaultExt = "jpg";
    request.FileName = "karte.jpg";
    const auto fileName = ctx_.Dlg.OpenPicture(request);
    if (!fileName) return;
    const Surface map = ReadPicture(*fileName);
    PaintBox1->Invalidate();
    // The map passes through the clipboard before it becomes ws.ResultBitmap. resultView_ is
    // unchanged, so Klass/Mark.Löschen brings the result back.
    ctx_.Clip.SetBitmap(map);
    ctx_.Ws.ResultBitmap = ctx_.Clip.GetBitmap();
    PaintBox1->Draw().Draw(0, 0, ctx_.Ws.ResultBitmap);
  });
}

void Tergeb::OnButton1Click()
{
  Workspace& ws = ctx_.Ws;
  // The box's picture, including any highlight or loaded map, returns to ws.ScreenBitmap for the
  // next window. Both working surfaces are released before closing.
  ws.ScreenBitmap = PaintBox1->Picture();
  resultView_.Reset();
  resultPicture480_.Reset();
  close();
}

}  // namespace velumbra
