/*
 * Shows a copy of the workbench picture, zoomed and scrolled, and turns mouse presses on it into
 * training samples or marking vertices for the object whose button is down, using the computations
 * of training_input.h. Button handlers select Klassifizieren or Markieren mode, cover the other
 * side's column with a panel, and call the matching computation on the workspace and on
 * workPicture_, redrawing afterwards. The mouse-move handler sets posX_ and posY_, and the press
 * handlers read them. counted_ records that the name boxes hold pixel counts instead of names. The
 * committing and leaving handlers write the names back to the workspace and close the window.
 */
#include "training/training_window.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

#include "platform/cursors.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/widget_makers.h"
#include "workspace/object_colours.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// Geometry: marking buttons in the left column, the picture in the middle,
// training buttons in the right column, objects and names below the picture.
constexpr int PictureLeft = 140;
constexpr int PictureTop = 40;
constexpr int LeftColumn = 32;
constexpr int RightColumn = 888;

// Caption of object k's button: "OB", k, "=" and the count as RightAligned formats it with width
// 3.
std::string ObjectCaption(int k, int count)
{
  return "OB" + std::to_string(k) + "=" + RightAligned(count, 3);
}

}  // namespace

TZOOMER::TZOOMER(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TZOOMER");
  setWindowTitle(QStringLiteral("EINGABE Klassifikation/Markierung"));
  BuildControls();

  // Opening: a fresh copy of the main picture; vertices restart while
  // MarkPlane keeps its cells.
  Workspace& ws = ctx_.Ws;
  // A fresh white 720 x 480 picture with the screen picture at its top left, so marks drawn
  // earlier on the workbench are not carried over.
  workPicture_ = MakeWorkPicture(ws.ScreenBitmap);
  PaintBox1->SetBoxSize(workPicture_.Width(), workPicture_.Height());
  borderClosed_.fill(false);
  // Vertex lists restart, but MarkPlane keeps its cells, so earlier markings still count and can
  // still be deleted.
  for (std::size_t k = 1; k <= 8; ++k) ws.MarkPointCount[k] = 0;
  mode_ = Mode::None;
  counted_ = false;
  SetUpView();
}

void TZOOMER::BuildControls()
{
  resize(1024, 700);

  Panel1 = MakeNamedLabel("Panel1", QStringLiteral(" X ="), this, PictureLeft, 8, 80, 24);
  Panel2 = MakeNamedLabel("Panel2", QStringLiteral("Y ="), this, PictureLeft + 90, 8, 80, 24);
  Panel3 = MakeNamedLabel("Panel3", QString(), this, PictureLeft + 190, 8, 300, 24);
  // Sunken frames for the two position read-outs and the mode line.
  for (QLabel* panel : {Panel1, Panel2, Panel3}) panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  Panel1->setFont(QFont(QStringLiteral("Courier New")));
  Panel2->setFont(QFont(QStringLiteral("Courier New")));
  zoom = new QSpinBox(this);
  zoom->setObjectName("zoom");
  zoom->setRange(1, 20);
  zoom->setValue(1);
  zoom->setGeometry(PictureLeft + 500, 8, 60, 24);
  Button1 = MakeButton("Button1", QStringLiteral("ZOOM"), this, PictureLeft + 570, 6, 80, 28);

  PaintBox1 = new PaintBox(this, "PaintBox1", WorkPictureWidth, WorkPictureHeight);
  PaintBox1->move(PictureLeft, PictureTop);
  // Every event handler is run through Guarded with the context's Dlg.
  PaintBox1->OnMouseMove = [this](const MouseEvent& e) { Guarded(ctx_.Dlg, [&] { OnPaintBox1MouseMove(e); }); };
  PaintBox1->OnMouseDown = [this](const MouseEvent& e) { Guarded(ctx_.Dlg, [&] { OnPaintBox1MouseDown(e); }); };
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName("ScrollBar1");
  ScrollBar1->setGeometry(PictureLeft + WorkPictureWidth + 2, PictureTop, 16, WorkPictureHeight);
  ScrollBar2 = new QScrollBar(Qt::Horizontal, this);
  ScrollBar2->setObjectName("ScrollBar2");
  ScrollBar2->setGeometry(PictureLeft, PictureTop + WorkPictureHeight + 2, WorkPictureWidth, 16);
  connect(ScrollBar1, &QScrollBar::valueChanged, this, [this] { Guarded(ctx_.Dlg, [&] { OnScrollBarChange(); }); });
  connect(ScrollBar2, &QScrollBar::valueChanged, this, [this] { Guarded(ctx_.Dlg, [&] { OnScrollBarChange(); }); });
  connect(zoom, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Guarded(ctx_.Dlg, [&] { OnzoomChange(); }); });

  const int textTop = PictureTop + WorkPictureHeight + 22;
  MakeNamedLabel("Anleitung1",
            QStringLiteral("Anleitung: Eingabe zum Klassifizieren ODER Markieren. Dazu entweder 1.Punkte ODER "
                           "1.Training anklicken !"),
            this, PictureLeft, textTop, 720, 18);
  MakeNamedLabel("Anleitung2", QStringLiteral("Danach die  einzelne Objekte anklicken und bearbeiten !   "), this,
            PictureLeft, textTop + 18, 720, 18);

  // Objects: colour key, selection button, name box.
  const int objTop = textTop + 42;
  for (int k = 1; k <= 8; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    const int x = PictureLeft + (k - 1) * 90;
    // The widget name goes through a Latin-1 byte string because MakeNamedLabel takes a C string.
    Labels[kk] = MakeNamedLabel(QStringLiteral("Label%1").arg(k).toLatin1().constData(), QStringLiteral("########"),
                           this, x, objTop, 86, 18);
    Labels[kk]->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(CssColour(ObjectColours[kk])));
    obj[kk] = MakeButton(QStringLiteral("obj%1").arg(k).toLatin1().constData(), QStringLiteral("OB%1=0").arg(k),
                         this, x, objTop + 20, 86, 26, true);
    // Auto-exclusive keeps at most one of the eight object buttons down. SelectedObject and
    // ClearSelection depend on this.
    obj[kk]->setAutoExclusive(true);
    Edits[kk] = new QLineEdit(this);
    Edits[kk]->setObjectName(QStringLiteral("Edit%1").arg(k));
    Edits[kk]->setGeometry(x, objTop + 48, 86, 24);
  }
  // Label1 has no click signal, so its mouse presses are caught in eventFilter.
  Labels[1]->installEventFilter(this);

  // Marking side (left column).
  MakeNamedLabel("Label10", QStringLiteral("Markieren"), this, LeftColumn, 130, 97);
  Button8 = MakeButton("Button8", QStringLiteral("Start"), this, LeftColumn, 154, 97, 32);
  SpeedButton2 = MakeButton("SpeedButton2", QStringLiteral("1.Punkte"), this, LeftColumn, 200, 97, 32, true);
  SpeedButton3 = MakeButton("SpeedButton3", QStringLiteral("2.Strecke"), this, LeftColumn, 236, 97, 32, true);
  SpeedButton4 = MakeButton("SpeedButton4", QStringLiteral("2.Rand"), this, LeftColumn, 272, 97, 32, true);
  SpeedButton7 = MakeButton("SpeedButton7", QStringLiteral("3.Gebiet"), this, LeftColumn, 308, 97, 32, true);
  SpeedButton6 = MakeButton("SpeedButton6", QString::fromUtf8("Zählen"), this, LeftColumn, 360, 97, 32, true);
  SpeedButton8 = MakeButton("SpeedButton8", QStringLiteral("MarkEntf."), this, LeftColumn, 396, 97, 32, true);
  Button4 = MakeButton("Button4", QStringLiteral("4.Fertig"), this, LeftColumn, 448, 97, 32);
  Button7 = MakeButton("Button7", QStringLiteral("Neu"), this, LeftColumn, 484, 97, 32);
  Button6 = MakeButton("Button6", QString::fromUtf8("Zurück"), this, LeftColumn, 580, 97, 32);

  // Training side (right column).
  MakeNamedLabel("Label9", QStringLiteral("Klassifizieren"), this, RightColumn, 130, 121);
  Button9 = MakeButton("Button9", QStringLiteral("Start"), this, RightColumn, 154, 121, 32);
  SpeedButton1 = MakeButton("SpeedButton1", QStringLiteral("1.Training"), this, RightColumn, 200, 121, 32, true);
  Button3 = MakeButton("Button3", QStringLiteral("2.FERTIG"), this, RightColumn, 248, 121, 32);
  Button5 = MakeButton("Button5", QStringLiteral("NEU"), this, RightColumn, 296, 121, 32);
  Button2 = MakeButton("Button2", QString::fromUtf8("Zurück"), this, RightColumn, 580, 121, 32);

  // The seven checkable tool buttons that ReleaseOthers keeps mutually exclusive.
  speedGroup_ = {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton7, SpeedButton6, SpeedButton8};
  auto onClick = [this](QPushButton* button, void (TZOOMER::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(ctx_.Dlg, [&] { (this->*handler)(); }); });
  };
  onClick(Button9, &TZOOMER::OnButton9Click);
  onClick(Button8, &TZOOMER::OnButton8Click);
  onClick(SpeedButton1, &TZOOMER::OnSpeedButton1Click);
  onClick(SpeedButton2, &TZOOMER::OnSpeedButton2Click);
  onClick(SpeedButton3, &TZOOMER::OnSpeedButton3Click);
  onClick(SpeedButton4, &TZOOMER::OnSpeedButton4Click);
  onClick(SpeedButton7, &TZOOMER::OnSpeedButton7Click);
  onClick(SpeedButton6, &TZOOMER::OnSpeedButton6Click);
  onClick(SpeedButton8, &TZOOMER::OnSpeedButton8Click);
  onClick(Button3, &TZOOMER::OnButton3Click);
  onClick(Button5, &TZOOMER::OnButton5Click);
  onClick(Button4, &TZOOMER::OnButton4Click);
  onClick(Button7, &TZOOMER::OnButton7Click);
  onClick(Button2, &TZOOMER::OnZurueckClick);
  // Both Zurück buttons share one handler, which acts on the current mode rather than on the
  // button's side.
  onClick(Button6, &TZOOMER::OnZurueckClick);
}

void TZOOMER::showEvent(QShowEvent* event)
{
  QDialog::showEvent(event);
  // Maximising and recomputing the view happen only on the first show, not each time the window is
  // re-shown.
  if (shownOnce_) return;
  shownOnce_ = true;
  setWindowState(windowState() | Qt::WindowMaximized);
  SetUpView();
}

bool TZOOMER::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == Labels[1] && event->type() == QEvent::MouseButtonPress) {
    Guarded(ctx_.Dlg, [&] { OnLabel1Click(); });
    // Returning true consumes the press, so Label1 itself never sees it.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

int TZOOMER::SelectedObject() const
{
  // Returns the first checked button found from 8 downwards. Auto-exclusivity makes that the only
  // one; it returns 0 after ClearSelection or before any pick.
  for (int k = 8; k >= 1; --k) {
    if (obj[static_cast<std::size_t>(k)]->isChecked()) return k;
  }
  return 0;
}

// --- View ---

void TZOOMER::SetUpView()
{
  const int z = zoom->value();
  const int w = workPicture_.Width();
  const int h = workPicture_.Height();
  // The largest scroll offset leaves exactly h / z source rows visible. For example, h = 480 and z
  // = 4 gives 360, so rows 360..479 fill the view. At z = 1 the maximum is 0 and nothing scrolls.
  ScrollBar1->setMaximum(h - h / z);
  ScrollBar2->setMaximum(w - w / z);
  Redraw();
}

void TZOOMER::Redraw()
{
  // After Leave has reset the picture there is nothing to draw.
  if (workPicture_.IsEmpty()) return;
  const int z = zoom->value();
  const int cw = PaintBox1->width();
  const int ch = PaintBox1->height();
  const int sx = ScrollBar2->value();
  const int sy = ScrollBar1->value();
  // Copies a source rectangle of cw / z by ch / z pixels, starting at the scroll offsets, onto the
  // whole box, which magnifies it z times.
  PaintBox1->Draw().CopyRect(Rect{0, 0, cw, ch}, workPicture_, Rect{sx, sy, sx + cw / z, sy + ch / z});
}

void TZOOMER::OnScrollBarChange() { Redraw(); }

void TZOOMER::OnzoomChange() { SetUpView(); }

void TZOOMER::OnPaintBox1MouseMove(const MouseEvent& e)
{
  // Only X is range-checked. Outside that range the cursor is reset and posX_ and posY_ keep their
  // previous values.
  if (e.X > 0 && e.X < PaintBox1->width()) {
    PaintBox1->setCursor(Qt::CrossCursor);
    const int z = zoom->value();
    // Maps a box pixel to a picture position. For example, z = 4, horizontal offset 100 and e.X =
    // 10 give 10 / 4 + 100 = 102.
    posX_ = e.X / z + ScrollBar2->value();
    posY_ = e.Y / z + ScrollBar1->value();
    Panel1->setText(ToQt("x=" + RightAligned(posX_, 3)));
    Panel2->setText(ToQt("y=" + RightAligned(posY_, 3)));
  } else {
    PaintBox1->unsetCursor();
  }
}

void TZOOMER::OnPaintBox1MouseDown(const MouseEvent& e)
{
  // A press can arrive without a move before it at that spot; the press
  // position is taken as a move first, as the window system would report it.
  OnPaintBox1MouseMove(e);
  Workspace& ws = ctx_.Ws;
  const int k = SelectedObject();
  // Without a selected object a press does nothing.
  if (k == 0) return;
  if (SpeedButton1->isChecked()) {
    // A rejected sample (wrong class, outside the raster, or 255 samples already) leaves the
    // caption and the picture unchanged.
    if (!AddTrainingSample(ws, k, posX_, posY_)) return;
    const auto kk = static_cast<std::size_t>(k);
    obj[kk]->setText(ToQt(ObjectCaption(k, ws.Training.TrainCount[kk])));
    workPicture_.SetPixel(posX_, posY_, ObjectColour(k));
    Redraw();
  } else if (SpeedButton2->isChecked()) {
    // AddMarkVertex paints the vertex pixel itself; the view is redrawn only when the vertex was
    // accepted.
    if (AddMarkVertex(ws, workPicture_, k, posX_, posY_)) Redraw();
  }
}

// --- Modes ---

void TZOOMER::Cover(int left, int width)
{
  // Any earlier cover is removed first; deleting a null pointer does nothing.
  delete Pane4;
  Pane4 = new QFrame(this);
  Pane4->setObjectName("Pane4");
  Pane4->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Pane4->setAutoFillBackground(true);
  // The raised, filled frame spans the other side's column from its heading to below Zurück.
  // raise() puts it above those buttons, which can then no longer be clicked.
  Pane4->setGeometry(left, 128, width, 497);
  Pane4->show();
  Pane4->raise();
}

void TZOOMER::OnButton9Click()
{
  // Pressing Start again in the current mode changes nothing, so the cover and the names stay as
  // they are.
  if (mode_ == Mode::Klassifizieren) return;
  Panel3->setText(QStringLiteral("Eingabemodus : Klassifizieren"));
  Panel3->setStyleSheet(QStringLiteral("color: red;"));
  Cover(LeftColumn, 97);
  mode_ = Mode::Klassifizieren;
  for (std::size_t k = 1; k <= 8; ++k) Edits[k]->setText(ToQt(ctx_.Ws.ClassNames[k]));
}

void TZOOMER::OnButton8Click()
{
  if (mode_ == Mode::Markieren) return;
  Panel3->setText(QStringLiteral("Eingabemodus : Markieren"));
  Panel3->setStyleSheet(QStringLiteral("color: blue;"));
  Cover(RightColumn, 121);
  mode_ = Mode::Markieren;
  Workspace& ws = ctx_.Ws;
  // Committed markings bring their names back. Otherwise the plane and the counts are emptied, so
  // marking starts from scratch.
  if (ws.MarkingsPresent) {
    for (std::size_t k = 1; k <= 8; ++k) Edits[k]->setText(ToQt(ws.MarkNames[k]));
  } else {
    for (std::size_t k = 1; k <= 8; ++k) ws.MarkPixelCount[k] = 0;
    ws.ChannelCube.ClearPlane(ChannelCubeRaster::MarkPlane);
  }
}

void TZOOMER::ReleaseOthers(QPushButton* pressed)
{
  // When the button was just released, the others are already up and are left alone.
  if (!pressed->isChecked()) return;
  for (QPushButton* button : speedGroup_) {
    if (button != pressed) button->setChecked(false);
  }
}

void TZOOMER::ClearSelection()
{
  // An auto-exclusive group refuses to uncheck its last checked button, so exclusivity is switched
  // off around the unchecking.
  for (std::size_t k = 1; k <= 8; ++k) obj[k]->setAutoExclusive(false);
  for (std::size_t k = 1; k <= 8; ++k) obj[k]->setChecked(false);
  for (std::size_t k = 1; k <= 8; ++k) obj[k]->setAutoExclusive(true);
}

// --- Training side ---

void TZOOMER::OnSpeedButton1Click()
{
  ReleaseOthers(SpeedButton1);
  // Outside Klassifizieren mode the button stays down but nothing is shown.
  if (!SpeedButton1->isChecked() || mode_ != Mode::Klassifizieren) return;
  Panel3->setText(QStringLiteral("Eingabemodus : Klassifizieren"));
  Panel3->setStyleSheet(QStringLiteral("color: red;"));
  const Workspace& ws = ctx_.Ws;
  for (std::size_t k = 1; k <= 8; ++k) {
    // Only classes that already hold samples get their caption and name back.
    if (ws.Training.TrainCount[k] == 0) continue;
    obj[k]->setText(ToQt(ObjectCaption(static_cast<int>(k), ws.Training.TrainCount[k])));
    Edits[k]->setText(ToQt(ws.ClassNames[k]));
  }
}

void TZOOMER::OnButton5Click()
{
  DiscardTraining(ctx_.Ws);
  for (int k = 1; k <= 8; ++k) {
    // Captions and names are reset to match the emptied training.
    obj[static_cast<std::size_t>(k)]->setText(QStringLiteral("OB%1=0").arg(k));
    Edits[static_cast<std::size_t>(k)]->clear();
  }
}

void TZOOMER::OnButton3Click()
{
  const bool classifying = mode_ == Mode::Klassifizieren;
  // Selection is cleared only in Klassifizieren mode, and statistics are computed only then.
  if (classifying) ClearSelection();
  CommitTraining(ctx_.Ws, NamesFromEdits(), classifying);
  Leave();
}

// --- Marking side ---

void TZOOMER::OnSpeedButton2Click()
{
  ReleaseOthers(SpeedButton2);
  if (!SpeedButton2->isChecked() || mode_ != Mode::Markieren) return;
  Panel3->setText(QStringLiteral("Eingabemodus : Markieren"));
  Panel3->setStyleSheet(QStringLiteral("color: blue;"));
  for (std::size_t k = 1; k <= 8; ++k) {
    // Empty stored names do not overwrite what is typed in the boxes.
    if (!ctx_.Ws.MarkNames[k].empty()) Edits[k]->setText(ToQt(ctx_.Ws.MarkNames[k]));
  }
}

void TZOOMER::OnSpeedButton3Click()
{
  ReleaseOthers(SpeedButton3);
  if (ConnectMarkVertices(ctx_.Ws, workPicture_, SelectedObject())) Redraw();
  // Acts once and pops back up; the same holds for 2.Rand and MarkEntf.
  SpeedButton3->setChecked(false);
}

void TZOOMER::OnSpeedButton4Click()
{
  ReleaseOthers(SpeedButton4);
  const int k = SelectedObject();
  // Only three or more vertices mark the border as closed. With two, MarkPlane still gets the
  // segment but 3.Gebiet will refuse to fill.
  if (k != 0 && CloseMarkBorder(ctx_.Ws, workPicture_, k)) borderClosed_[static_cast<std::size_t>(k)] = true;
  Redraw();
  SpeedButton4->setChecked(false);
}

void TZOOMER::OnSpeedButton7Click()
{
  ReleaseOthers(SpeedButton7);
  const int k = SelectedObject();
  if (k == 0) return;
  ScopedHourglass hourglass;
  // Unlike 2.Strecke this button stays down after the fill; the hourglass covers the possibly long
  // fill.
  if (FillMarkArea(ctx_.Ws, workPicture_, k, borderClosed_[static_cast<std::size_t>(k)])) Redraw();
}

void TZOOMER::OnSpeedButton6Click()
{
  ReleaseOthers(SpeedButton6);
  // A release only pops the button; counting happens on the press.
  if (!SpeedButton6->isChecked()) return;
  Workspace& ws = ctx_.Ws;
  counted_ = true;
  {
    ScopedHourglass hourglass;
    const ObjectNames names = NamesFromEdits();
    // Names are saved before the boxes are overwritten with pixel counts. counted_ tells
    // RestoreMarkNamesIfCounted to put them back.
    for (std::size_t k = 1; k <= 8; ++k) ws.MarkNames[k] = CutObjectName(names[k]);
    CountMarkPixels(ws);
  }
  // Runs after the hourglass scope ends, so the cursor is back before the boxes change.
  for (std::size_t k = 1; k <= 8; ++k) Edits[k]->setText(QString::number(ws.MarkPixelCount[k]));
}

void TZOOMER::OnSpeedButton8Click()
{
  ReleaseOthers(SpeedButton8);
  if (!SpeedButton8->isChecked()) return;
  const int k = SelectedObject();
  if (k != 0) {
    ScopedHourglass hourglass;
    // Pixels of the object's colour are restored from the workspace screen picture, so sample
    // pixels of the same colour are also removed.
    DeleteMarking(ctx_.Ws, workPicture_, ctx_.Ws.ScreenBitmap, k);
  }
  Redraw();
  SpeedButton8->setChecked(false);
}

void TZOOMER::OnButton7Click()
{
  for (std::size_t k = 1; k <= 8; ++k) Edits[k]->clear();
  DiscardMarkings(ctx_.Ws);
  borderClosed_.fill(false);
  // Rebuilding the picture also drops any training pixels drawn on it.
  workPicture_ = MakeWorkPicture(ctx_.Ws.ScreenBitmap);
  Redraw();
}

void TZOOMER::OnButton4Click()
{
  // Without this, pixel counts shown after Zählen would be committed as marking names.
  RestoreMarkNamesIfCounted();
  CommitMarkings(ctx_.Ws, NamesFromEdits());
  Leave();
}

void TZOOMER::OnLabel1Click()
{
  for (std::size_t k = 1; k <= 8; ++k) Edits[k]->setText(ToQt(ctx_.Ws.MarkNames[k]));
}

// --- Leaving ---

void TZOOMER::OnZurueckClick()
{
  Workspace& ws = ctx_.Ws;
  // Sample counts are copied whichever mode is active; in no mode nothing else is stored.
  CopyTrainCounts(ws);
  if (mode_ == Mode::Klassifizieren) {
    const ObjectNames names = NamesFromEdits();
    for (std::size_t k = 1; k <= 8; ++k) ws.ClassNames[k] = CutObjectName(names[k]);
  } else if (mode_ == Mode::Markieren) {
    RestoreMarkNamesIfCounted();
    const ObjectNames names = NamesFromEdits();
    for (std::size_t k = 1; k <= 8; ++k) ws.MarkNames[k] = CutObjectName(names[k]);
    // Leaving Markieren mode this way counts as committed markings, as 4.Fertig does.
    ws.MarkingsPresent = true;
  }
  Leave();
}

ObjectNames TZOOMER::NamesFromEdits() const
{
  // Entry 0 stays empty; only entries 1..8 are read from the boxes.
  ObjectNames names;
  for (std::size_t k = 1; k <= 8; ++k) names[k] = FromQt(Edits[k]->text());
  return names;
}

void TZOOMER::RestoreMarkNamesIfCounted()
{
  // Restores names only once per Zählen, since counted_ is cleared here.
  if (!counted_) return;
  for (std::size_t k = 1; k <= 8; ++k) Edits[k]->setText(ToQt(ctx_.Ws.MarkNames[k]));
  counted_ = false;
}

void TZOOMER::Leave()
{
  delete Pane4;
  Pane4 = nullptr;
  // Resetting the picture makes any later Redraw return early.
  workPicture_.Reset();
  close();
}

}  // namespace velumbra
