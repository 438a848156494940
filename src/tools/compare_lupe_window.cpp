/*
 * Shows a dialog that compares magnifier pictures: the workspace's LupeBitmap in a picture box,
 * and three 320-pixel boxes. Each box can be filled with a channel square, a magnifier or pixel
 * photo, a profile, or the marks. Moving the mouse over the picture draws a red square at the same
 * place in all three boxes, in NotXor mode, so drawing it again at the old place erases it. A
 * click reads the cell's channel values, NDVI and point record into the read-outs. Each box's
 * content is kept in boxPictures_ without the cursor, so OnPaint can restore it and draw the
 * cursor afresh.
 */
#include "tools/compare_lupe_window.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/widget_makers.h"
#include "tools/point_record_window.h"
#include "tools/point_records.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr int Side = 320;
constexpr int PictureWidth = 368;
constexpr int PictureHeight = 321;

QLabel* MakePanel(int number, QWidget* parent, int x, int y, int w)
{
  // Panels are named "Panel" plus their number and use a fixed-width font.
  QLabel* panel = MakeNamedLabel(QStringLiteral("Panel%1").arg(number), QString(), parent, x, y, w, 24);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setFont(QFont(QStringLiteral("Courier New"), 9));
  return panel;
}

}  // namespace

TLupeNeu::TLupeNeu(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  Workspace& ws = ctx_.Ws;
  setObjectName("TLupeNeu");
  setWindowTitle(QStringLiteral("ORTAVEL-Lupe"));
  BuildControls();
  boxCopy_ = Surface(PictureWidth, PictureHeight);
  photo_ = Surface(Side, Side);
  // Only indices 1 to 3 of boxPictures_ are used. Each box starts as a copy of the magnifier
  // bitmap when the workspace has one.
  for (int b = 1; b <= 3; ++b) {
    boxPictures_[static_cast<std::size_t>(b)] = Surface(Side, Side);
    if (!ws.LupeBitmap.IsEmpty()) Canvas(boxPictures_[static_cast<std::size_t>(b)]).Draw(0, 0, ws.LupeBitmap);
  }
  // These ranges are indexed by channel plane when OnButton13Click draws a channel square.
  ranges_ = TakeLupeSquare(ws, 0);
  FillAttributePlanes(ws);
  // The canvas mode as it was before NotXor; BeginBoxDrawing restores it for plain drawing.
  savedMode_ = Boxes[1]->Draw().Mode;
  for (int b = 1; b <= 3; ++b) {
    Canvas& c = Boxes[static_cast<std::size_t>(b)]->Draw();
    c.Mode = PenMode::NotXor;
    c.PenColour = clRed;
    c.BrushColour = clRed;
  }
  OnPaint();
}

void TLupeNeu::BuildControls()
{
  resize(1160, 780);
  QLabel* title = MakeLabel(QStringLiteral("Ortavel Vergleich von Lupenbildern"), this, 10, 4, 500, 28);
  QFont big = title->font();
  big.setPointSize(14);
  big.setBold(true);
  title->setFont(big);

  // Box 1 top left, box 2 top right, box 3 bottom left, the picture bottom right.
  const int left = 10, right = 350, top = 58, bottom = 58 + Side + 34;
  // Row 0 is unused so places can be indexed by box number; bottom is 58 + 320 + 34 = 412, the top
  // of box 3 and of the picture box.
  const int places[4][2] = {{0, 0}, {left, top}, {right, top}, {left, bottom}};
  for (int b = 1; b <= 3; ++b) {
    const int x = places[b][0], y = places[b][1];
    MakeLabel(QStringLiteral("Box%1").arg(b), this, x, y - 22, 60);
    // Box b is named PaintBox b+1, since PaintBox1 is the picture box.
    Boxes[static_cast<std::size_t>(b)] = new PaintBox(this, QStringLiteral("PaintBox%1").arg(b + 1).toLatin1(), Side, Side);
    Boxes[static_cast<std::size_t>(b)]->move(x, y);
    Boxes[static_cast<std::size_t>(b)]->OnPaint = [this] { OnPaint(); };
  }
  PaintBox1 = new PaintBox(this, "PaintBox1", PictureWidth, PictureHeight);
  PaintBox1->move(right, bottom);
  PaintBox1->OnPaint = [this] { OnPaint(); };
  PaintBox1->setMouseTracking(true);
  PaintBox1->OnMouseMove = [this](const MouseEvent& e) { OnPaintBox1MouseMove(e.X, e.Y); };
  PaintBox1->OnMouseDown = [this](const MouseEvent& e) {
    Guarded(ctx_.Dlg, [&] { OnPaintBox1MouseDown(e.X, e.Y); });
  };
  Panels[10] = MakePanel(10, this, right + 2, bottom + PictureHeight + 6, 48);
  Panels[11] = MakePanel(11, this, right + 54, bottom + PictureHeight + 6, 48);

  // What to show, and where.
  const int c1 = 730, c2 = 860;
  Buttons[13] = MakeButton("Button13", QStringLiteral(" Zeige in Box Nr."), this, c1, top, 124);
  SpinEdit1 = MakeSpin("SpinEdit1", 1, 3, 1, this, c2, top + 2);
  auto* group = new QButtonGroup(this);
  const char* captions[] = {"", "Kanal.Nr.:", "Daten Nr.:", "LupenFoto", "PixelFoto", "Profil Nr.:"};
  for (int k = 1; k <= 5; ++k) {
    SpeedButtons[static_cast<std::size_t>(k)] = MakeButton(QStringLiteral("SpeedButton%1").arg(k),
                                                           QString::fromUtf8(captions[k]), this, c1, top + 4 + k * 32, 124, 28, true);
    group->addButton(SpeedButtons[static_cast<std::size_t>(k)]);
  }
  // One of the five choices is checked at a time, starting with Kanal.
  group->setExclusive(true);
  SpeedButtons[1]->setChecked(true);
  // SpinEdit2 picks the channel plane, 0 to 8; SpinEdit4, level with SpeedButton5, picks the
  // profile number, 1 to 8.
  SpinEdit2 = MakeSpin("SpinEdit2", 0, 8, 1, this, c2, top + 38);
  SpinEdit4 = MakeSpin("SpinEdit4", 1, 8, 1, this, c2, top + 166);
  // Chosen: SpinEdit3 has no effect and is not shown.
  RadioButton1 = new QRadioButton(QStringLiteral("Kanal"), this);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton1->setGeometry(c1, top + 200, 80, 24);
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(QStringLiteral("Daten"), this);
  RadioButton2->setObjectName("RadioButton2");
  RadioButton2->setGeometry(c1 + 90, top + 200, 80, 24);

  // Read-outs of the clicked pixel: channels, NDVI, position, point record.
  const int r = top + 236;
  // Channel c gets label K c, button 14 + c for its value, and panel c for point record field c,
  // one row every 26 pixels.
  for (int c = 1; c <= 8; ++c) {
    MakeLabel(QStringLiteral("K%1").arg(c), this, c1, r + (c - 1) * 26, 24);
    Buttons[static_cast<std::size_t>(14 + c)] =
        MakeButton(QStringLiteral("Button%1").arg(14 + c), QString(), this, c1 + 26, r + (c - 1) * 26, 56, 24);
    Panels[static_cast<std::size_t>(c)] = MakePanel(c, this, c1 + 90, r + (c - 1) * 26, 110);
  }
  MakeLabel(QStringLiteral("NDVI"), this, c1, r + 8 * 26, 40);
  Buttons[23] = MakeButton("Button23", QString(), this, c1 + 40, r + 8 * 26, 70, 24);
  MakeLabel(QStringLiteral("x / y"), this, c1, r + 9 * 26, 40);
  Buttons[25] = MakeButton("Button25", QString(), this, c1 + 40, r + 9 * 26, 56, 24);
  Buttons[26] = MakeButton("Button26", QString(), this, c1 + 100, r + 9 * 26, 56, 24);
  for (int n : {15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26})
    Buttons[static_cast<std::size_t>(n)]->setFont(QFont(QStringLiteral("Courier New"), 9));

  const int c3 = 1000;
  Buttons[1] = MakeButton("Button1", QStringLiteral("Zielpunkt"), this, c3, top, 150);
  Buttons[27] = MakeButton("Button27", QStringLiteral("Beschriften"), this, c3, top + 34, 150);
  Buttons[2] = MakeButton("Button2", QStringLiteral("Zeige bearbeitete Pixel"), this, c3, top + 68, 150);
  Buttons[30] = MakeButton("Button30", QStringLiteral("Pixel bearbeiten"), this, c3, top + 102, 150);
  Buttons[14] = MakeButton("Button14", QStringLiteral("Zurück"), this, c3, top + 166, 150);

  // Connects a button's click to a member handler, run through Guarded like the picture box's
  // clicks.
  auto on = [this](QPushButton* button, void (TLupeNeu::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(ctx_.Dlg, [&] { (this->*handler)(); }); });
  };
  on(Buttons[13], &TLupeNeu::OnButton13Click);
  on(Buttons[2], &TLupeNeu::OnButton2Click);
  on(Buttons[1], &TLupeNeu::OnButton1Click);
  on(Buttons[27], &TLupeNeu::OnButton27Click);
  on(Buttons[30], &TLupeNeu::OnButton30Click);
  on(Buttons[14], &TLupeNeu::OnButton14Click);
}

void TLupeNeu::DrawCursors(int x, int y)
{
  // Draws the 11 by 11 square around (x, y) in each box; under NotXor a second call at the same
  // point erases it.
  for (int b = 1; b <= 3; ++b) Boxes[static_cast<std::size_t>(b)]->Draw().Rectangle(x - 5, y - 5, x + 5, y + 5);
}

void TLupeNeu::OnPaint()
{
  if (!ctx_.Ws.LupeBitmap.IsEmpty()) PaintBox1->Draw().Draw(0, 0, ctx_.Ws.LupeBitmap);
  for (int b = 1; b <= 3; ++b) {
    Canvas& c = Boxes[static_cast<std::size_t>(b)]->Draw();
    const PenMode mode = c.Mode;
    // Copy mode lets the stored picture replace what the box shows; the old mode returns so the
    // cursor drawn next is again in NotXor.
    c.Mode = PenMode::Copy;
    c.Draw(0, 0, boxPictures_[static_cast<std::size_t>(b)]);
    c.Mode = mode;
  }
  DrawCursors(lastX_, lastY_);
}

void TLupeNeu::OnPaintBox1MouseMove(int x, int y)
{
  // Erases the square at the old position, then draws it at the new one.
  DrawCursors(lastX_, lastY_);
  DrawCursors(x, y);
  lastX_ = x;
  lastY_ = y;
  const auto [column, row] = LupeCellOf(ctx_.Ws, x, y);
  Panels[10]->setText(ToQt(RightAligned(column, 3)));
  Panels[11]->setText(ToQt(RightAligned(row, 3)));
}

void TLupeNeu::OnPaintBox1MouseDown(int x, int y)
{
  // Clicks outside the picture change nothing, so the read-outs keep the last cell.
  if (!InLupePicture(x, y)) return;
  const Workspace& ws = ctx_.Ws;
  // The clicked cell also names the photos that OnButton13Click loads.
  std::tie(clickedColumn_, clickedRow_) = LupeCellOf(ws, x, y);
  // Zero-padded to three digits, so column 7 shows "007".
  Buttons[25]->setText(ToQt(ZeroPadded(clickedColumn_, 3)));
  Buttons[26]->setText(ToQt(ZeroPadded(clickedRow_, 3)));
  for (int c = 1; c <= 8; ++c)
    Buttons[static_cast<std::size_t>(14 + c)]->setText(ToQt(RightAligned(LupeCellValue(ws, c, x, y), 3)));
  // NDVI from channels 3 and 4, five characters wide with three decimals.
  Buttons[23]->setText(ToQt(FixedDecimals(Ndvi(LupeCellValue(ws, 3, x, y), LupeCellValue(ws, 4, x, y)), 5, 3)));
  // Only a positive answer fills the eight panels from the record's fields; otherwise they are
  // cleared.
  const int found = FindPointRecord(ws, PointRecordKey(clickedColumn_, clickedRow_));
  for (int f = 1; f <= 8; ++f)
    Panels[static_cast<std::size_t>(f)]->setText(
        found > 0 ? ToQt(PointRecordField(ws.PointRecords[static_cast<std::size_t>(found)], f)) : QString());
}

void TLupeNeu::BeginBoxDrawing(int box)
{
  Canvas& c = Boxes[static_cast<std::size_t>(box)]->Draw();
  // Erases the cursor while the mode is still NotXor, then switches to the saved mode so the
  // content is drawn plainly.
  c.Rectangle(lastX_ - 5, lastY_ - 5, lastX_ + 5, lastY_ + 5);
  c.Mode = savedMode_;
}

void TLupeNeu::EndBoxDrawing(int box)
{
  PaintBox* paintBox = Boxes[static_cast<std::size_t>(box)];
  // Stored before the cursor returns, so boxPictures_ never holds the cursor.
  boxPictures_[static_cast<std::size_t>(box)] = paintBox->Picture();
  Canvas& c = paintBox->Draw();
  c.Mode = PenMode::NotXor;
  c.PenColour = clRed;
  c.BrushColour = clRed;
  // Redraws the cursor in red NotXor at the last mouse position, then asks for a repaint.
  c.Rectangle(lastX_ - 5, lastY_ - 5, lastX_ + 5, lastY_ + 5);
  paintBox->update();
}

void TLupeNeu::OnButton13Click()
{
  const Workspace& ws = ctx_.Ws;
  // SpinEdit1 gives the box, 1 to 3; the speed buttons are exclusive, so at most one branch below
  // draws.
  const int box = SpinEdit1->value();
  const int plane = SpinEdit2->value();
  PaintBox* target = Boxes[static_cast<std::size_t>(box)];
  BeginBoxDrawing(box);
  if (SpeedButtons[1]->isChecked())
    DrawChannelSquare(target->Picture(), ws, plane, ranges_[static_cast<std::size_t>(plane)]);
  // SpeedButton3 loads the 'L' photo and SpeedButton4 the 'F' photo of the clicked cell.
  for (const auto& [button, letter] : {std::pair{3, 'L'}, std::pair{4, 'F'}}) {
    if (!SpeedButtons[static_cast<std::size_t>(button)]->isChecked()) continue;
    // A missing photograph leaves the box as it is, without a message.
    if (const auto photo = PhotoThroughClipboard(ctx_.Clip, RegionPhotoName(ws, letter, clickedColumn_, clickedRow_))) {
      photo_ = *photo;
      target->Draw().Draw(0, 0, photo_);
    }
  }
  if (SpeedButtons[5]->isChecked()) {
    Canvas& c = target->Draw();
    // Passes the profile number and whether Daten is chosen.
    DrawProfile(c, ws, SpinEdit4->value(), plane, RadioButton2->isChecked());
  }
  EndBoxDrawing(box);
}

void TLupeNeu::OnButton2Click()
{
  BeginBoxDrawing(3);
  // Marks always go into box 3, between the same begin and end steps as other box drawing.
  PaintMarkCodes(Boxes[3]->Picture(), ctx_.Ws, false);
  EndBoxDrawing(3);
}

// Drawn straight on the picture box and not kept in boxPictures_.
void TLupeNeu::OnButton1Click() { DrawTargetPoint(PaintBox1->Draw(), ctx_.Ws, false); }

void TLupeNeu::OnButton27Click()
{
  const Workspace& ws = ctx_.Ws;
  // The label shows the set's file name and the centre cell: LupeCol and LupeRow plus the offset
  // for the image scale.
  const int offset = LupeCentreOffset(ws.ImageScale);
  PaintBox1->Draw().TextOut(2, 10, files::NameOf(ws.SetFileName) + "\\\\" + " Zx=" +
                                       RightAligned(ws.LupeCol + offset, 3) + " Zy=" +
                                       RightAligned(ws.LupeRow + offset, 3));
}

void TLupeNeu::OnButton30Click()
{
  auto* window = new TEinPix(ctx_, this);
  window->OpenTable = OpenTable;
  // The window deletes itself when it is closed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  pointRecords_ = window;
  window->showMaximized();
}

void TLupeNeu::OnButton14Click()
{
  // Empties every box picture, index 0 included, and the photo and the copy, before closing.
  for (Surface& picture : boxPictures_) picture.Reset();
  photo_.Reset();
  boxCopy_.Reset();
  close();
}

}  // namespace velumbra
