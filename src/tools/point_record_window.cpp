/*
 * Runs the point-record dialog over the magnifier's square. The enlarged picture (magnifier_), the
 * marks picture painted from plane 0's codes (marks_) and a region photograph (photo_) sit side by
 * side, and OnPaint copies all three onto their boxes. A click on the enlarged picture selects a
 * scene pixel and shows its eight channel values, its photograph when its code names one, and the
 * fields of its record; saving or deleting a record changes that pixel's code in LupeMarks plane 0
 * and repaints the marks. While no record file exists, "festlegen" lets type panels be dragged
 * onto the eight edits and "fertig" creates the file from those types and names.
 */
#include "tools/point_record_window.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "platform/printer.h"
#include "platform/widget_makers.h"
#include "tools/magnifier_core.h"
#include "workspace/file_helpers.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr int Side = 320;
// This MIME type carries a dragged type panel's number, so the edits accept drags only from those
// panels.
const char* const TypeMime = "application/x-velumbra-point-type";

// Type panels 13..16 and the type each stands for, with its colour.
struct TypePanel {
  int Panel;
  int Type;
  TColor Colour;
  const char* Caption;
};
// Panel 16 "Leer" stands for type 0; TypeColour gives white and PanelType 0 for anything not
// listed here.
constexpr TypePanel TypePanels[] = {
    {13, 1, clAqua, "Text"}, {14, 2, clLime, "Ganze Zahlen"}, {15, 3, clYellow, "Dezimalzahlen"}, {16, 0, clWhite, "Leer"}};

TColor TypeColour(int type)
{
  for (const TypePanel& p : TypePanels)
    if (p.Type == type) return p.Colour;
  return clWhite;
}

int PanelType(int panel)
{
  for (const TypePanel& p : TypePanels)
    if (p.Panel == panel) return p.Type;
  return 0;
}

// "leer     ", "TEXT     ", "GANZZAHL ", "DEZIMAL  ".
std::string TypeName(int type)
{
  static const char* const names[] = {"leer     ", "TEXT     ", "GANZZAHL ", "DEZIMAL  "};
  // Types outside 0..3 print as "leer"; each name is nine characters wide, so the worksheet's type
  // line stays in columns under "Feld1".."Feld8".
  return names[type >= 0 && type <= 3 ? type : 0];
}

void Frame(QWidget* parent, int x, int y, int w, int h)
{
  auto* frame = new QFrame(parent);
  // The frame lies one pixel outside the box on each side and is lowered behind its siblings, so
  // only its border shows around the box.
  frame->setGeometry(x - 1, y - 1, w + 2, h + 2);
  frame->setStyleSheet(QStringLiteral("border: 1px solid black;"));
  frame->lower();
}

QLabel* MakePanel(int number, QWidget* parent, int x, int y, int w, int h = 24)
{
  QLabel* panel = MakeNamedLabel(QStringLiteral("Panel%1").arg(number), QString(), parent, x, y, w, h);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAlignment(Qt::AlignCenter);
  return panel;
}

}  // namespace

TEinPix::TEinPix(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  Workspace& ws = ctx_.Ws;
  setObjectName("TEinPix");
  setWindowTitle(ToQt(ws.ProductTitle));
  BuildControls();
  magnifier_ = Surface(Side, Side);
  marks_ = Surface(Side, Side);
  photo_ = Surface(Side, Side);

  // The colours of the eight edits come from the types in the header record PointRecords[0], when
  // that record yields them.
  if (const auto types = HeaderTypes(ws.PointRecords[0]))
    for (int e = 1; e <= 8; ++e) ShowEditType(e, (*types)[static_cast<std::size_t>(e - 1)]);
  // Labels 11..18 take class names 1..8 once TakeHeaderNames finds them.
  if (TakeHeaderNames(ws))
    for (std::size_t j = 1; j <= 8; ++j) Labels[10 + j]->setText(ToQt(ws.PointClassNames[j]));
  // TakeLupeSquare copies planes 0..8 of the square, plane 0 holding the mark codes, and may shift
  // LupeCol and LupeRow so the square fits; every cell lookup below uses the shifted corner.
  TakeLupeSquare(ws, 0);
  PaintMarkCodes(marks_, ws, false);
  if (!ws.LupeBitmap.IsEmpty()) Canvas(magnifier_).Draw(0, 0, ws.LupeBitmap);
  Canvas& cursor = PaintBox2->Draw();
  // The marks box draws in NotXor, so drawing the same red rectangle twice restores what lay under
  // it; that is how the cursor square moves.
  cursor.Mode = PenMode::NotXor;
  cursor.PenColour = clRed;
  cursor.BrushColour = clRed;
  OnPaint();
}

void TEinPix::BuildControls()
{
  resize(1010, 700);
  QLabel* title = MakeLabel(QStringLiteral("Ortavel-Bildpunkte bearbeiten"), this, 10, 4, 500, 28);
  QFont big = title->font();
  big.setPointSize(14);
  big.setBold(true);
  title->setFont(big);

  const int top = 56;
  PaintBox1 = new PaintBox(this, "PaintBox1", Side, Side);
  PaintBox1->move(10, top);
  PaintBox2 = new PaintBox(this, "PaintBox2", Side, Side);
  PaintBox2->move(340, top);
  PaintBox3 = new PaintBox(this, "PaintBox3", PaintBox1->width(), Side);
  PaintBox3->move(670, top);
  Frame(this, 340, top, Side, Side);
  Frame(this, 670, top, Side, Side);
  MakeLabel(QStringLiteral("Bearbeitete Bildpunkte"), this, 340, top - 22, 200);
  MakeLabel(QStringLiteral("Foto"), this, 670, top - 22, 100);
  for (PaintBox* box : {PaintBox1, PaintBox2, PaintBox3}) box->OnPaint = [this] { OnPaint(); };
  PaintBox1->setMouseTracking(true);
  PaintBox1->OnMouseMove = [this](const MouseEvent& e) { OnPaintBox1MouseMove(e.X, e.Y); };
  // Clicks run inside Guarded; mouse moves do not.
  PaintBox1->OnMouseDown = [this](const MouseEvent& e) {
    Guarded(ctx_.Dlg, [&] { OnPaintBox1MouseDown(e.X, e.Y); });
  };

  // Position under the mouse and of the selected pixel.
  const int below = top + Side + 12;
  Panels[1] = MakePanel(1, this, 10, below, 48);
  Panels[2] = MakePanel(2, this, 62, below, 48);
  MakeLabel(QStringLiteral("Koordinaten:"), this, 10, below + 30, 90);
  MakeLabel(QStringLiteral("X="), this, 100, below + 30, 20);
  Panels[11] = MakePanel(11, this, 120, below + 30, 48);
  MakeLabel(QStringLiteral("Y="), this, 174, below + 30, 20);
  Panels[12] = MakePanel(12, this, 194, below + 30, 48);

  // Grey values and attribute values, side by side.
  MakeLabel(QStringLiteral("Grauwerte zu"), this, 10, below + 62, 120);
  MakeLabel(QStringLiteral("Daten:"), this, 190, below + 62, 120);
  for (int k = 1; k <= 8; ++k) {
    // Row k of the value panels, labels and edits sits 28 pixels below row k - 1; channel k's
    // value goes to Panels[k + 2], its data label is Labels[10 + k].
    const int y = below + 86 + (k - 1) * 28;
    MakeLabel(QStringLiteral("Kanal_%1=").arg(k), this, 10, y, 70);
    Panels[static_cast<std::size_t>(k + 2)] = MakePanel(k + 2, this, 80, y, 60);
    Labels[static_cast<std::size_t>(10 + k)] =
        MakeNamedLabel(QStringLiteral("Label%1").arg(10 + k), QStringLiteral("Daten_%1=").arg(k), this, 190, y, 130);
    Edits[static_cast<std::size_t>(k)] = MakeEdit(k, this, 322, y, 120, false);
    // Each edit takes drops and routes its events through eventFilter, where only type-panel drags
    // are accepted.
    Edits[static_cast<std::size_t>(k)]->setAcceptDrops(true);
    Edits[static_cast<std::size_t>(k)]->installEventFilter(this);
    connect(Edits[static_cast<std::size_t>(k)], &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
  }

  // The type colours and how to set them.
  const int typesLeft = 470;
  MakeLabel(QStringLiteral("Die Farben stehen für folgende"), this, typesLeft, below, 220);
  MakeLabel(QStringLiteral("Datentypen :"), this, typesLeft, below + 20, 220);
  for (std::size_t p = 0; p < 4; ++p) {
    const TypePanel& tp = TypePanels[p];
    QLabel* panel = MakePanel(tp.Panel, this, typesLeft, below + 48 + static_cast<int>(p) * 30, 140, 26);
    panel->setText(QString::fromUtf8(tp.Caption));
    panel->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(CssColour(tp.Colour)));
    // Presses on the panel reach eventFilter, which starts the drag.
    panel->installEventFilter(this);
    Panels[static_cast<std::size_t>(tp.Panel)] = panel;
  }
  MakeLabel(QStringLiteral("Die Farben können für ein Projekt"), this, typesLeft, below + 172, 240);
  MakeLabel(QStringLiteral("nur EINMAL festgelegt werden !"), this, typesLeft, below + 192, 240);
  Buttons[5] = MakeButton("Button5", QStringLiteral("festlegen"), this, typesLeft, below + 220, 110);
  Buttons[6] = MakeButton("Button6", QStringLiteral("fertig"), this, typesLeft + 120, below + 220, 110);

  const int commandsLeft = 760;
  Buttons[2] = MakeButton("Button2", QStringLiteral("Datensatz speichern"), this, commandsLeft, below, 200);
  Buttons[3] = MakeButton("Button3", QStringLiteral("Datensatz löschen"), this, commandsLeft, below + 34, 200);
  Buttons[4] = MakeButton("Button4", QStringLiteral("Tabelle bearbeiten"), this, commandsLeft, below + 80, 200);
  Buttons[7] = MakeButton("Button7", QStringLiteral("Arbeitsblatt drucken"), this, commandsLeft, below + 114, 200);
  MakeLabel(QStringLiteral("Bemerkungen"), this, commandsLeft, below + 160, 200);
  Buttons[1] = MakeButton("Button1", QStringLiteral("Zurück"), this, commandsLeft, below + 220, 200);

  auto on = [this](QPushButton* button, void (TEinPix::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(ctx_.Dlg, [&] { (this->*handler)(); }); });
  };
  on(Buttons[1], &TEinPix::OnButton1Click);
  on(Buttons[2], &TEinPix::OnButton2Click);
  on(Buttons[3], &TEinPix::OnButton3Click);
  on(Buttons[4], &TEinPix::OnButton4Click);
  on(Buttons[5], &TEinPix::OnButton5Click);
  on(Buttons[6], &TEinPix::OnButton6Click);
  on(Buttons[7], &TEinPix::OnButton7Click);
}

void TEinPix::ShowEditType(int edit, int type)
{
  // editTypes_ keeps the type beside the colour, and "fertig" reads the types from there.
  editTypes_[static_cast<std::size_t>(edit)] = type;
  Edits[static_cast<std::size_t>(edit)]->setStyleSheet(
      QStringLiteral("background-color: %1; color: black;").arg(CssColour(TypeColour(type))));
}

void TEinPix::OnPaint()
{
  // The enlarged picture becomes the box's picture by assignment, whereas the marks box is drawn
  // on, since its canvas also carries the cursor square.
  PaintBox1->Picture() = magnifier_;
  Canvas& marks = PaintBox2->Draw();
  const PenMode mode = marks.Mode;
  // The marks picture is copied in Copy mode so NotXor does not mix it with what the box held; the
  // old mode comes back for the cursor square.
  marks.Mode = PenMode::Copy;
  marks.Draw(0, 0, marks_);
  marks.Mode = mode;
  // The cursor square stays where the mouse left it.
  if (lastX_ < Side + 5) marks.Rectangle(lastX_ - 5, lastY_ - 5, lastX_ + 5, lastY_ + 5);
  PaintBox3->Draw().Draw(0, 0, photo_);
  for (PaintBox* box : {PaintBox1, PaintBox2, PaintBox3}) box->update();
}

void TEinPix::OnPaintBox1MouseMove(int x, int y)
{
  const Workspace& ws = ctx_.Ws;
  const int w = PaintBox1->width();
  const int h = PaintBox1->height();
  // The square follows the mouse only while it fits 5 pixels inside the box; under NotXor the
  // first rectangle erases the previous square and the second draws the new one.
  if (x > 5 && x < w - 5 && y > 5 && y < h - 5) {
    Canvas& marks = PaintBox2->Draw();
    marks.Rectangle(lastX_ - 5, lastY_ - 5, lastX_ + 5, lastY_ + 5);
    marks.Rectangle(x - 5, y - 5, x + 5, y + 5);
    lastX_ = x;
    lastY_ = y;
  }
  // The cell read-out changes on every move, even outside that margin.
  const auto [column, row] = LupeCellOf(ws, x, y);
  Panels[1]->setText(ToQt(RightAligned(column, 3)));
  Panels[2]->setText(ToQt(RightAligned(row, 3)));
}

void TEinPix::ShowPhoto(const std::string& fileName)
{
  const auto photo = PhotoThroughClipboard(ctx_.Clip, fileName);
  // A missing photograph leaves the previous one on the box.
  if (!photo) return;
  photo_ = *photo;
  PaintBox3->Draw().Draw(0, 0, photo_);
}

void TEinPix::OnPaintBox1MouseDown(int x, int y)
{
  // Points in the margin beside the enlarged picture or in the row below it select nothing.
  if (!InLupePicture(x, y)) return;
  const Workspace& ws = ctx_.Ws;
  const int s = LupeCellSize(ws.ImageScale);
  // The cell is the point divided by the cell size, kept inside the square: at scale 1, x = 157
  // lies in cell 15 (10-pixel cells); at scale 2, in cell 31 (5-pixel cells).
  cellI_ = std::clamp(x / s, 0, LupeSide(ws.ImageScale) - 1);
  cellJ_ = std::clamp(y / s, 0, LupeSide(ws.ImageScale) - 1);
  // The selected scene pixel is the square's corner plus the cell; saving and deleting use it
  // until another click selects a different one.
  column_ = ws.LupeCol + cellI_;
  row_ = ws.LupeRow + cellJ_;
  selected_ = true;
  Panels[11]->setText(ToQt(ZeroPadded(column_, 3)));
  Panels[12]->setText(ToQt(ZeroPadded(row_, 3)));
  for (int c = 1; c <= 8; ++c)
    Panels[static_cast<std::size_t>(c + 2)]->setText(QString::number(LupeCellValue(ws, c, x, y)));

  const int code = LupeCellValue(ws, 0, x, y);
  // Codes 20 and 30 show the pixel's "F" photograph, 40 and 50 its "L" one; other codes leave the
  // photo box as it is.
  if (code == 20 || code == 30) ShowPhoto(RegionPhotoName(ws, 'F', column_, row_));
  if (code == 40 || code == 50) ShowPhoto(RegionPhotoName(ws, 'L', column_, row_));

  // A record found (index above 0) fills the edits field by field; otherwise the edits are
  // emptied.
  const int found = FindPointRecord(ws, PointRecordKey(column_, row_));
  for (int f = 1; f <= 8; ++f)
    Edits[static_cast<std::size_t>(f)]->setText(
        found > 0 ? ToQt(PointRecordField(ws.PointRecords[static_cast<std::size_t>(found)], f)) : QString());
}

void TEinPix::DrawMarks()
{
  marks_.Fill(clWhite);
  PaintMarkCodes(marks_, ctx_.Ws, true);
  OnPaint();
}

void TEinPix::OnButton2Click()
{
  Workspace& ws = ctx_.Ws;
  // Without a selected pixel the key would be "P000_000", the header's own.
  if (!selected_) {
    ctx_.Dlg.Message("Bitte zuerst einen Bildpunkt anklicken!");
    return;
  }
  PointValues values;
  // The eight edits become the record's values in order, field 1 first.
  for (int f = 1; f <= 8; ++f) values[static_cast<std::size_t>(f - 1)] = FromQt(Edits[static_cast<std::size_t>(f)]->text());
  const PointRecordChange change = StorePointRecord(ws, BuildPointRecord(PointRecordKey(column_, row_), values));
  if (!change.Done) {
    ctx_.Dlg.Message(change.Refusal);
    return;
  }
  // LupeMarks is indexed from 1, so cell (i, j) of the square sits at [i + 1][j + 1] of plane 0;
  // its code gains the record mark before the marks picture is repainted.
  std::uint8_t& code = ws.LupeMarks[0][static_cast<std::size_t>(cellI_ + 1)][static_cast<std::size_t>(cellJ_ + 1)];
  code = WithRecordMark(code);
  DrawMarks();
}

void TEinPix::OnButton3Click()
{
  Workspace& ws = ctx_.Ws;
  // The mark is removed only when the file existed beforehand and the record was deleted; the
  // edits are cleared in every case, even with no pixel selected.
  if (selected_) {
    const bool fileExists = PointRecordFileExists(ws);
    const PointRecordChange change = DeletePointRecord(ws, PointRecordKey(column_, row_));
    if (fileExists && change.Done) {
      std::uint8_t& code = ws.LupeMarks[0][static_cast<std::size_t>(cellI_ + 1)][static_cast<std::size_t>(cellJ_ + 1)];
      code = WithoutRecordMark(code);
      DrawMarks();
    }
  }
  for (int f = 1; f <= 8; ++f) Edits[static_cast<std::size_t>(f)]->clear();
}

// Defining is possible only while no record file exists; once it does, the types stay as they are.
void TEinPix::OnButton5Click() { defining_ = !PointRecordFileExists(ctx_.Ws); }

// Only panels 13..16 may be dragged, and only in defining mode.
bool TEinPix::OnTypePanelMouseDown(int panel) { return defining_ && PanelType(panel) >= 0 && panel >= 13 && panel <= 16; }

void TEinPix::OnTypePanelDrop(int panel, int edit)
{
  if (!defining_) return;
  // A drag that ended outside every edit arrives as edit 0; for the "Text" panel that beeps, for
  // the others nothing happens.
  if (edit >= 1 && edit <= 8) {
    ShowEditType(edit, PanelType(panel));
  } else if (panel == 13) {
    QApplication::beep();
  }
}

void TEinPix::OnButton6Click()
{
  Workspace& ws = ctx_.Ws;
  // With a record file already there, "fertig" only leaves defining mode.
  if (PointRecordFileExists(ws)) {
    defining_ = false;
    return;
  }
  std::array<std::string, 8> names;
  PointTypes types{};
  for (int e = 1; e <= 8; ++e) {
    const std::string typed = FromQt(Edits[static_cast<std::size_t>(e)]->text());
    if (!typed.empty()) {
      if (const auto refusal = RefuseAttributeName(typed)) {
        ctx_.Dlg.Message(*refusal);
        return;  // the user may correct the name and press "fertig" again
      }
    }
    // A typed name is stored with "=" appended; an empty edit keeps the label's current text, e.g.
    // "Daten_3=", so untouched fields keep their names.
    names[static_cast<std::size_t>(e - 1)] =
        typed.empty() ? FromQt(Labels[static_cast<std::size_t>(10 + e)]->text()) : typed + "=";
    types[static_cast<std::size_t>(e - 1)] = editTypes_[static_cast<std::size_t>(e)];
  }
  // On a refusal defining mode stays on and the edits keep their contents for another try.
  const PointRecordChange change = CreatePointRecordFile(ws, types, names);
  if (!change.Done) {
    ctx_.Dlg.Message(change.Refusal);
    return;
  }
  defining_ = false;
  for (int e = 1; e <= 8; ++e) {
    Labels[static_cast<std::size_t>(10 + e)]->setText(ToQt(names[static_cast<std::size_t>(e - 1)]));
    Edits[static_cast<std::size_t>(e)]->clear();
  }
}

void TEinPix::OnButton4Click()
{
  // OpenTable may be empty; then the button does nothing.
  if (OpenTable) OpenTable();
}

void TEinPix::OnButton7Click()
{
  const Workspace& ws = ctx_.Ws;
  // Without a record file no sheet is printed.
  if (!PointRecordFileExists(ws)) return;
  const std::string fileName = files::Resolve(ws.ChannelDocNames[0]);
  // A black cross at row and column 164 is drawn into magnifier_ itself, from 130 to 199 with a
  // gap over 160..169 around the centre; it stays in the enlarged picture until the window closes.
  for (int x = 130; x <= 199; ++x) {
    if (x >= 160 && x < 170) continue;
    magnifier_.SetPixel(x, 164, clBlack);
    magnifier_.SetPixel(164, x, clBlack);
  }
  OnPaint();

  const std::vector<std::string> lines = files::ReadLines(fileName);
  const std::string header = lines.empty() ? std::string() : lines[0];
  std::string typeNames;
  for (int j = 1; j <= 8; ++j) {
    // Header characters 9..16 hold the eight field types as digits; a short header or a character
    // outside '0'..'3' counts as type 0.
    const char c = header.size() >= static_cast<std::size_t>(9 + j) ? header[static_cast<std::size_t>(8 + j)] : '0';
    typeNames += TypeName(c >= '0' && c <= '3' ? c - '0' : 0);
  }
  std::string namesLine;
  for (int j = 1; j <= 8; ++j) {
    std::string name = ws.PointClassNames[static_cast<std::size_t>(j)];
    // Each class name is cut or padded to 8 characters plus a space, matching the 9-character type
    // names on the line above it.
    name.resize(8, ' ');
    namesLine += name + " ";
  }
  // Mended: the target point's coordinates follow the magnifier's scale
  // (its centre lies 16 or 32 pixels from the corner).
  const int offset = LupeCentreOffset(ws.ImageScale);

  Printer& printer = ctx_.Print;
  ScopedHourglass busy;
  if (!printer.BeginDoc("Arbeitsblatt")) return;
  // Mended: the sheet's positions are units of an A4 page 2480 wide (300 dots
  // an inch) and its font heights are screen pixels (96 an inch). Both are
  // scaled to the paper's width, so the sheet fills the page in legible
  // letters on every printer; taken as device dots, a 600-dot printer had
  // put it into the top-left corner in letters half a millimetre high.
  const double unit = printer.PageWidth() / 2480.0;
  // at turns sheet units into device dots: on a page 4960 dots wide unit is 2, so (600, 300) lands
  // at (1200, 600).
  const auto at = [unit](int v) { return static_cast<int>(std::lround(v * unit)); };
  const auto text = [&](int x, int y, const std::string& latin1) { printer.TextOut(at(x), at(y), latin1); };
  printer.SetFont(FontSpec{});
  text(200, 10, fileName);
  FontSpec font;
  font.Name = "Courier New";
  font.Bold = true;
  // 21 screen pixels become 21 x 300 / 96, about 65.6 sheet units, then device dots; on a 4960-dot
  // page the title is 131 dots high.
  font.PixelHeight = static_cast<int>(std::lround(21 * 300.0 / 96.0 * unit));
  printer.SetFont(font);
  text(200, 100, "ARBEITSBLATT ZUR ERFASSUNG VON ZUSATZDATEN");
  font.PixelHeight = static_cast<int>(std::lround(13 * 300.0 / 96.0 * unit));
  printer.SetFont(font);
  text(200, 200, "zur  Datei : " + files::NameOf(fileName) + "  angelegt am: " + FileDateText(fileName) +
                     " NAME: ________________");
  // The enlarged picture, cross included, fills a square of 1000 x 1000 sheet units.
  printer.DrawPicture(Rect{at(600), at(300), at(1600), at(1300)}, magnifier_);
  text(600, 1350, "Koordinaten des Zielpunktes: Zx=" + RightAligned(ws.LupeCol + offset, 3) + "  Zy=" +
                      RightAligned(ws.LupeRow + offset, 3));
  text(200, 1450, "Koordinaten Feld1    Feld2    Feld3    Feld4    Feld5    Feld6    Feld7    Feld8");
  text(200, 1500, "xxx yyy     " + typeNames);
  text(200, 1550, std::string(12, ' ') + namesLine);
  // Sixteen underscore lines, from 1600 to 3100, leave room for records written by hand.
  for (int y = 1600; y <= 3100; y += 100) text(200, y, std::string(82, '_'));
  printer.EndDoc();
}

void TEinPix::OnButton1Click()
{
  magnifier_.Reset();
  marks_.Reset();
  photo_.Reset();
  close();
}

bool TEinPix::eventFilter(QObject* watched, QEvent* event)
{
  for (const TypePanel& tp : TypePanels) {
    // Presses on the four type panels are handled here; every other event goes on to the edits'
    // loop.
    if (watched != Panels[static_cast<std::size_t>(tp.Panel)] || event->type() != QEvent::MouseButtonPress) continue;
    // A press that may not start a drag is swallowed, so the panel never sees it.
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton || !OnTypePanelMouseDown(tp.Panel)) return true;
    auto* drag = new QDrag(Panels[static_cast<std::size_t>(tp.Panel)]);
    auto* mime = new QMimeData;
    // The dragged data is the panel number as text, read back with toInt on the drop.
    mime->setData(TypeMime, QByteArray::number(tp.Panel));
    drag->setMimeData(mime);
    // exec returns once the drag ends; an ignored drag means no edit took it.
    if (drag->exec(Qt::CopyAction) == Qt::IgnoreAction) OnTypePanelDrop(tp.Panel, 0);
    return true;
  }
  for (int e = 1; e <= 8; ++e) {
    if (watched != Edits[static_cast<std::size_t>(e)]) continue;
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // Edits accept enter and move only for type-panel data, which is what lets the drop land on
      // them.
      if (drag->mimeData()->hasFormat(TypeMime)) {
        drag->acceptProposedAction();
        return true;
      }
    } else if (event->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(event);
      if (drop->mimeData()->hasFormat(TypeMime)) {
        // The panel number from the data and this edit's number set the edit's type and colour.
        OnTypePanelDrop(drop->mimeData()->data(TypeMime).toInt(), e);
        drop->acceptProposedAction();
        return true;
      }
    }
  }
  // Everything else, ordinary typing in the edits included, goes on as usual.
  return QDialog::eventFilter(watched, event);
}

}  // namespace velumbra
