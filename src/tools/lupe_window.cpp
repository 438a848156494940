/*
 * Runs the magnifier dialog: a paint box showing the workspace's LupeBitmap, read-out buttons that
 * a click into the picture fills in, and a column of action buttons. The constructor takes the
 * lupe square from the channel cube, starting at plane 1, before the first paint. Both task
 * buttons share PrepareTask, which writes the coordinates, takes pictureCopy_ before the target
 * point is drawn and boxCopy_ after it. They then hand both copies to the writers of
 * magnifier_core.
 */
#include "tools/lupe_window.h"

#include <QPushButton>

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/widget_makers.h"
#include "tools/magnifier_core.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr int BoxWidth = 368;
constexpr int BoxHeight = 321;
constexpr int PictureSide = 320;

// Draws source at the origin of a new surface of the given size; a smaller size keeps only the
// top-left part, for example 320 x 320 out of the 368 x 321 box.
Surface CopyOf(const Surface& source, int width, int height)
{
  Surface copy(width, height);
  Canvas(copy).Draw(0, 0, source);
  return copy;
}

}  // namespace

TLupe::TLupe(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TLupe");
  setWindowTitle(QStringLiteral("ORTAVEL-Lupepos"));
  BuildControls();
  boxCopy_ = Surface(BoxWidth, BoxHeight);
  pictureCopy_ = Surface(PictureSide, PictureSide);
  // Starting at plane 1 leaves the mark plane LupeMarks[0] as it was; TakeLupeSquare also clamps
  // LupeCol and LupeRow.
  TakeLupeSquare(ctx_.Ws, 1);
  PaintBox1->Invalidate();
}

void TLupe::BuildControls()
{
  setFixedSize(640, 340);
  PaintBox1 = new PaintBox(this, "PaintBox1", BoxWidth, BoxHeight);
  PaintBox1->move(8, 8);
  PaintBox1->OnPaint = [this] { OnPaintBox1Paint(); };
  PaintBox1->OnMouseDown = [this](const MouseEvent& e) { OnPaintBox1MouseDown(e.X, e.Y); };

  // Channel labels and their values, then NDVI and the position.
  const int labels[] = {3, 4, 5, 6, 7, 12, 8, 11};
  for (int c = 1; c <= 8; ++c) {
    const int y = 8 + (c - 1) * 26;
    const int label = labels[c - 1];
    Buttons[static_cast<std::size_t>(label)] =
        MakeButton(QStringLiteral("Button%1").arg(label), QStringLiteral("Kan%1").arg(c), this, 386, y, 56, 24);
    Buttons[static_cast<std::size_t>(14 + c)] =
        MakeButton(QStringLiteral("Button%1").arg(14 + c), QString(), this, 446, y, 56, 24);
  }
  Buttons[9] = MakeButton("Button9", QStringLiteral("NDVI"), this, 386, 216, 56, 24);
  Buttons[23] = MakeButton("Button23", QString(), this, 446, 216, 56, 24);
  Buttons[24] = MakeButton("Button24", QStringLiteral("x  Position  y"), this, 386, 244, 116, 24);
  Buttons[25] = MakeButton("Button25", QString(), this, 386, 270, 56, 24);
  Buttons[26] = MakeButton("Button26", QString(), this, 446, 270, 56, 24);

  Buttons[13] = MakeButton("Button13", QStringLiteral("Zeige:"), this, 514, 8, 116, 26);
  Buttons[1] = MakeButton("Button1", QStringLiteral("Zielpunkt"), this, 514, 40, 116, 26);
  CLR = MakeButton("CLR", QStringLiteral("CLRand"), this, 514, 72, 116, 26);
  Buttons[27] = MakeButton("Button27", QStringLiteral("Beschriften"), this, 514, 104, 116, 26);
  Buttons[10] = MakeButton("Button10", QStringLiteral("Pixel->Aufgabe"), this, 514, 150, 116, 26);
  Buttons[28] = MakeButton("Button28", QStringLiteral("Lupe->Aufgabe"), this, 514, 182, 116, 26);
  Buttons[14] = MakeButton("Button14", QStringLiteral("Zurück"), this, 514, 296, 116, 26);
  // A fixed-width font lines up the right-aligned numbers in the read-out buttons.
  for (QPushButton* readOut : {Buttons[15], Buttons[16], Buttons[17], Buttons[18], Buttons[19], Buttons[20],
                               Buttons[21], Buttons[22], Buttons[23], Buttons[25], Buttons[26]})
    readOut->setFont(QFont(QStringLiteral("Courier New"), 9));

  auto on = [this](QPushButton* button, void (TLupe::*handler)()) {
    // Only the clicked handlers go through Guarded; the paint and mouse callbacks set above call
    // their handlers directly.
    connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(ctx_.Dlg, [&] { (this->*handler)(); }); });
  };
  on(Buttons[13], &TLupe::OnButton13Click);
  on(Buttons[1], &TLupe::OnButton1Click);
  on(CLR, &TLupe::OnCLRClick);
  on(Buttons[27], &TLupe::OnButton27Click);
  on(Buttons[10], &TLupe::OnButton10Click);
  on(Buttons[28], &TLupe::OnButton28Click);
  on(Buttons[14], &TLupe::OnButton14Click);
}

void TLupe::OnPaintBox1Paint()
{
  if (!ctx_.Ws.LupeBitmap.IsEmpty()) PaintBox1->Draw().Draw(0, 0, ctx_.Ws.LupeBitmap);
}

void TLupe::OnPaintBox1MouseDown(int x, int y)
{
  // Clicks outside the top-left 320 x 320 picture are ignored. At scale 1 (cells of 10) a click at
  // (55, 23) gives column LupeCol + 5 and row LupeRow + 2.
  if (!InLupePicture(x, y)) return;
  const Workspace& ws = ctx_.Ws;
  const auto [column, row] = LupeCellOf(ws, x, y);
  Buttons[25]->setText(ToQt(RightAligned(column, 3)));
  Buttons[26]->setText(ToQt(RightAligned(row, 3)));
  for (int c = 1; c <= 8; ++c)
    Buttons[static_cast<std::size_t>(14 + c)]->setText(ToQt(RightAligned(LupeCellValue(ws, c, x, y), 3)));
  // NDVI is computed from channels 3 and 4 of the clicked cell and shown 5 wide with 3 decimals.
  const double ndvi = Ndvi(LupeCellValue(ws, 3, x, y), LupeCellValue(ws, 4, x, y));
  Buttons[23]->setText(ToQt(FixedDecimals(ndvi, 5, 3)));
}

void TLupe::OnButton13Click()
{
  // Chosen: the three states only change the caption.
  const QString now = Buttons[13]->text();
  // The caption cycles through Zeige:, Drucke:, File:; any other caption returns to Zeige:.
  Buttons[13]->setText(now == "Zeige:" ? QStringLiteral("Drucke:")
                       : now == "Drucke:" ? QStringLiteral("File:")
                                          : QStringLiteral("Zeige:"));
}

void TLupe::OnButton1Click() { DrawTargetPoint(PaintBox1->Draw(), ctx_.Ws, true); }

void TLupe::OnCLRClick()
{
  Canvas& c = PaintBox1->Draw();
  c.BrushColour = clBtnFace;
  // Fills x 320..368 and y 0..301, the strip right of the picture where DrawTargetPoint writes its
  // text, then sets the brush back to white.
  c.FillRect(Rect{BoxWidth - 48, 0, BoxWidth, BoxHeight - 20});
  c.BrushColour = clWhite;
}

void TLupe::OnButton27Click() { PaintBox1->Draw().TextOut(2, 10, ctx_.Ws.ProductTitle); }

void TLupe::PrepareTask(const std::string& x, const std::string& y)
{
  Canvas& c = PaintBox1->Draw();
  c.TextOut(10, 14, "Zx=" + x + "  " + "Zy=" + y);
  // pictureCopy_ holds the coordinate text but neither the cross nor the target values. boxCopy_,
  // taken after DrawTargetPoint, holds both.
  pictureCopy_ = CopyOf(PaintBox1->Picture(), PictureSide, PictureSide);
  DrawTargetPoint(c, ctx_.Ws, true);
  boxCopy_ = CopyOf(PaintBox1->Picture(), BoxWidth, BoxHeight);
}

void TLupe::OnButton10Click()
{
  const Workspace& ws = ctx_.Ws;
  // The coordinates are the lupe corner plus the centre offset. At scale 1 they are zero-padded:
  // LupeCol 5 gives "021". At scale 2 the offset is 32 and the padding is spaces.
  const int offset = LupeCentreOffset(ws.ImageScale);
  const std::string x = TaskCoordinate(ws.LupeCol + offset, ws.ImageScale);
  const std::string y = TaskCoordinate(ws.LupeRow + offset, ws.ImageScale);
  PrepareTask(x, y);
  WritePixelTask(ws, x, y, pictureCopy_, boxCopy_);
  // Drawing pictureCopy_ over the top-left hides the cross again, while the target text in the
  // strip to the right stays.
  PaintBox1->Draw().Draw(0, 0, pictureCopy_);
}

void TLupe::OnButton28Click()
{
  const Workspace& ws = ctx_.Ws;
  const int offset = LupeCentreOffset(ws.ImageScale);
  const std::string x = TaskCoordinate(ws.LupeCol + offset, ws.ImageScale);
  const std::string y = TaskCoordinate(ws.LupeRow + offset, ws.ImageScale);
  PrepareTask(x, y);
  // The slot is searched only after PrepareTask, so when all slots are taken the paint box still
  // shows the coordinates and the target point, but nothing is written.
  const std::optional<int> slot = FindFreeTaskSlot(ws);
  if (!slot) {
    ctx_.Dlg.Message("Die Lupe konnte nicht abgelegt werden,\rda alle 10 Lupenpl\xE4tze besetzt sind!");
    return;
  }
  WriteSlotTask(ws, *slot, x, y, pictureCopy_, boxCopy_);
  PaintBox1->Draw().Draw(0, 0, boxCopy_);
}

void TLupe::OnButton14Click()
{
  // Both copies are released before the dialog closes.
  boxCopy_.Reset();
  pictureCopy_.Reset();
  close();
}

}  // namespace velumbra
