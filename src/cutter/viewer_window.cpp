/*
 * THRPX is the viewer's window: spin edits, buttons and menus laid out to match ViewerControls,
 * and handlers that run through Guarded with the dialogs of ctx_. A handler reads the spins into a
 * ViewerControls with Controls(), calls the viewer_views function and writes changed values back
 * with ShowControls, then updates PaintBox6 and the status shown in Button7. Moving the mouse
 * shows scene coordinates and moves an inverting rubber band while a cut is armed. A click runs
 * every armed action, then redraws ws.ScreenBitmap. All of this shares ctx_.Ws.Viewer with the
 * core functions.
 */
#include "cutter/viewer_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <ctime>

#include "cutter/maxpix_dialog.h"
#include "cutter/satellite_import_dialog.h"
#include "cutter/scene_files.h"
#include "cutter/viewer_views.h"
#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "workspace/file_helpers.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {
constexpr int BoxWidth = 880;
constexpr int BoxHeight = 608;
// The control column starts at 8 + 880 + 10 = 898.
constexpr int PanelX = 8 + BoxWidth + 10;  // the control column right of the picture

// Lines (and pixels) one walking step moves, by zoom factor.
int WalkStep(int zoom)
{
  // Zoom 0 and 1 both step 100. Zoom 3 steps 720, and anything above 6 steps 1440.
  static constexpr int Steps[7] = {100, 100, 480, 720, 960, 1200, 1440};
  return Steps[std::clamp(zoom, 0, 6)];
}
}  // namespace

THRPX::THRPX(AppContext context, QWidget* parent) : QMainWindow(parent), ctx_(context)
{
  setObjectName("THRPX");
  // The window is deleted when it closes, so "zurück" (close()) also frees it.
  setAttribute(Qt::WA_DeleteOnClose);
  // BuildControls runs before OnHRPTCreate, which sizes the workspace bitmaps from PaintBox6.
  BuildControls();
  BuildMenu();
  resize(PanelX + 250, 40 + BoxHeight + 60);
  Guarded(ctx_.Dlg, [this] { OnHRPTCreate(); });
}

THRPX::~THRPX() = default;

ViewerState& THRPX::V() { return ctx_.Ws.Viewer; }

QSpinBox* THRPX::SpinEdit(int number) const
{
  const auto it = spins_.find(number);
  // Every number 1..23 is made in BuildControls. nullptr comes back only for other numbers.
  return it == spins_.end() ? nullptr : it->second;
}

QPushButton* THRPX::Button(const char* objectName) const
{
  // nullptr when no button has that object name.
  return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

QAction* THRPX::MenuItem(const std::string& caption) const
{
  const auto it = menuItems_.find(caption);
  return it == menuItems_.end() ? nullptr : it->second;
}

void THRPX::Run(void (THRPX::*handler)())
{
  Guarded(ctx_.Dlg, [this, handler] { (this->*handler)(); });
}

QSpinBox* THRPX::MakeSpin(int number, int x, int y)
{
  // The spins start with the core's ranges and values, so window and core begin equal. The
  // defaults are built once.
  static const ViewerControls defaults;
  auto* spin = new QSpinBox(centralWidget());
  spin->setObjectName(QStringLiteral("SpinEdit%1").arg(number));
  spin->setRange(defaults.Minimum(number), defaults.Maximum(number));
  spin->setValue(defaults.Value(number));
  spin->setGeometry(x, y, 52, 24);
  // Registered here so Controls and ShowControls can go over every spin.
  spins_[number] = spin;
  return spin;
}

QPushButton* THRPX::MakeButton(const char* name, const char* caption, int x, int y, int w, int h)
{
  auto* button = new QPushButton(QString::fromLatin1(caption), centralWidget());
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, w, h);
  return button;
}

void THRPX::BuildControls()
{
  auto* central = new QWidget(this);
  setCentralWidget(central);
  setFont(ToQFont(FontSpec{}));

  auto* load = MakeButton("Button2", "Datei laden", 8, 6, 100, 26);
  connect(load, &QPushButton::clicked, this, [this] { Run(&THRPX::OnDateiClick); });
  // Button7 also serves as the status line, because SetStatus writes its text.
  Button7 = MakeButton("Button7", "Eine neue  *.IMG / *LAN / *TIF / *.RAW - Datei laden  ---------------------->",
                       114, 6, BoxWidth - 140, 26);
  Button7->setStyleSheet("text-align: left; padding-left: 6px;");
  auto* inspect = MakeButton("Button16", "H", 8 + BoxWidth - 20, 6, 20, 26);
  connect(inspect, &QPushButton::clicked, this, [this] { Run(&THRPX::OnAnaTifClick); });

  PaintBox6 = new PaintBox(central, "PaintBox6", BoxWidth, BoxHeight);
  PaintBox6->move(8, 38);
  PaintBox6->SetBackground(clBtnFace);
  // Mouse moves are handled directly; presses run under Guarded, because they may write files.
  PaintBox6->OnMouseMove = [this](const MouseEvent& e) { OnPaintBox6MouseMove(e.X, e.Y); };
  PaintBox6->OnMouseDown = [this](const MouseEvent& e) {
    Guarded(ctx_.Dlg, [this, e] { OnPaintBox6MouseDown(e.X, e.Y); });
  };

  Panel1 = new QLabel(central);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(8, 38 + BoxHeight + 6, 220, 24);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);

  // Right column: the seven channel buttons with their stretch pairs.
  const char* channelNames[8] = {"", "Kanal1", "Kanal2", "Button4", "Kanal4", "Button5", "Button3", "Button8"};
  int y = 38;
  for (int k = 1; k <= 7; ++k, y += 28) {
    const std::string caption = "Kanal" + std::to_string(k);
    auto* b = MakeButton(channelNames[k], caption.c_str(), PanelX, y, 70, 24);
    connect(b, &QPushButton::clicked, this, [this, k] { Guarded(ctx_.Dlg, [this, k] { OnKanalClick(k); }); });
    // Spin numbers come from the core's table, so each channel button sits next to its own stretch
    // pair.
    MakeSpin(LowerStretchSpin(k), PanelX + 74, y);
    MakeSpin(UpperStretchSpin(k), PanelX + 130, y);
  }
  // "Kanal" 8..32 with the stretch pair of the chosen channel.
  auto* kanal = MakeButton("Button9", "Kanal", PanelX, y, 70, 24);
  connect(kanal, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton9Click); });
  MakeSpin(23, PanelX + 74, y);
  y += 28;
  MakeSpin(18, PanelX + 74, y);
  MakeSpin(19, PanelX + 130, y);
  // Programmatic changes made by ShowControls are blocked, so this only runs when the user changes
  // the channel.
  connect(SpinEdit(23), qOverload<int>(&QSpinBox::valueChanged), this, [this] { Run(&THRPX::OnSpinEdit23Change); });
  y += 36;

  auto* three = MakeButton("Dreikanal", "Dreikanal", PanelX, y, 90, 24);
  connect(three, &QPushButton::clicked, this, [this] { Run(&THRPX::OnDreikanalClick); });
  y += 28;
  MakeSpin(14, PanelX, y);
  MakeSpin(15, PanelX + 56, y);
  MakeSpin(16, PanelX + 112, y);
  y += 36;

  auto* ndvi = MakeButton("Button13", "NDVI", PanelX, y, 90, 24);
  connect(ndvi, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton13Click); });
  y += 28;
  MakeSpin(22, PanelX, y);
  MakeSpin(21, PanelX + 56, y);
  y += 36;

  MakeButton("Button11", "AF:", PanelX, y, 40, 24);
  MakeSpin(20, PanelX + 44, y);
  // The zoom spin writes ZoomFactor directly, and the next draw or mouse read-out uses it.
  connect(SpinEdit(20), qOverload<int>(&QSpinBox::valueChanged), this, [this] { Run(&THRPX::OnSpinEdit20Change); });
  y += 32;

  // Walking: lines with the spin button, pixels with the arrows.
  auto* walk = new QWidget(central);
  walk->setObjectName("SpinButton1");
  walk->setGeometry(PanelX, y, 24, 48);
  auto* up = new QToolButton(walk);
  up->setObjectName("SpinButton1Up");
  up->setArrowType(Qt::UpArrow);
  up->setGeometry(0, 0, 24, 24);
  auto* down = new QToolButton(walk);
  down->setObjectName("SpinButton1Down");
  down->setArrowType(Qt::DownArrow);
  down->setGeometry(0, 24, 24, 24);
  connect(up, &QToolButton::clicked, this, [this] { Run(&THRPX::OnSpinButton1UpClick); });
  connect(down, &QToolButton::clicked, this, [this] { Run(&THRPX::OnSpinButton1DownClick); });
  auto* left = MakeButton("Button10", "<-", PanelX + 32, y + 12, 40, 24);
  auto* right = MakeButton("Button12", "->", PanelX + 76, y + 12, 40, 24);
  connect(left, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton10Click); });
  connect(right, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton12Click); });
  y += 60;

  auto* clear = MakeButton("Button1", "ClearScr", PanelX, y, 90, 24);
  connect(clear, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton1Click); });
  MakeButton("Button18", "Zoom", PanelX + 96, y, 86, 24);
  y += 32;
  auto* ug = MakeButton("Button15", "480-UG-Set", PanelX, y, 182, 26);
  connect(ug, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton15Click); });
  y += 30;
  auto* photo = MakeButton("Button6", "480-Foto-Set", PanelX, y, 182, 26);
  connect(photo, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton6Click); });
  y += 38;
  // The literal is split so the hex escape \xFC ends before "ck"; otherwise c would be read as
  // another hex digit.
  auto* back = MakeButton("Button14", "zur\xFC" "ck", PanelX, y, 182, 28);
  connect(back, &QPushButton::clicked, this, [this] { Run(&THRPX::OnButton14Click); });
}

void THRPX::BuildMenu()
{
  struct Menu {
    const char* title;
    std::vector<const char*> items;
  };
  // Captions are the keys of menuItems_, so a caption looked up through MenuItem must match its
  // entry here exactly.
  const std::vector<Menu> menus = {
      {"EINGABE",
       {"Clipboard->SCR", "ClipBoardspezial", "BMP->SCR", "JPG800*600->SCR", "MaxPixZeil", "4*hgt->dgm4",
        "4*hgt->dgm8", "4*hgt->dgm16", "4*hgt->dgm32", "4*hgt->dgmO"}},
      {"AUSGABE",
       {"Scr -> Clipboard", "600*600 -> Clip", "700*500-->JPG", "SCR-->JPG", "SCR-->BMP", "MSG-->JPG",
        "MODIS->JPG", "*.DOC zeigen", "Beschriften", "Bildinfo"}},
      {"SCHNEIDEN", {"TIF-480-Bild", "PIX-600-Bild", "MODsub->PGM", "MODkorPGM"}},
      {"EINSTELLUNGEN",
       {"Merken", "Holen", "Speichern", "Laden", "Vorein: AUS", "Vorein: EIN", "SchreibEntEIN", "SchreibEntAUS",
        "Schriftart/Farbe"}},
      {"SONST", {"AnaTIF", "TIFKoDru", "*6X.TIF->*06.TIF", "KoordEIN", "KoordAUS"}},
      {"PALETTE", {"Pal0", "Pal1", "Pal2", "Pal3", "Pal4", "Pal5", "Pal6", "Pal7", "Pal8", "Pal9"}},
  };
  for (const Menu& m : menus) {
    QMenu* menu = menuBar()->addMenu(QString::fromLatin1(m.title));
    for (const char* item : m.items) {
      QAction* action = menu->addAction(QString::fromLatin1(item));
      menuItems_[item] = action;
    }
  }
  // This runs after all menus exist, so the import item closes "EINGABE".
  AddSatelliteImportItem();
  connect(MenuItem("MaxPixZeil"), &QAction::triggered, this, [this] { Run(&THRPX::OnMaxPixZeilClick); });
  const std::pair<const char*, Cut> cuts[] = {
      {"TIF-480-Bild", Cut::Tif}, {"PIX-600-Bild", Cut::Pix}, {"600*600 -> Clip", Cut::Clip}};
  for (auto [item, action] : cuts) {
    connect(MenuItem(item), &QAction::triggered, this,
            [this, action = action] { Guarded(ctx_.Dlg, [this, action] { Arm(action); }); });
  }
  for (int n = 0; n <= 9; ++n) {
    connect(MenuItem("Pal" + std::to_string(n)), &QAction::triggered, this,
            [this, n] { Guarded(ctx_.Dlg, [this, n] { OnPaletteClick(n); }); });
  }
  ConnectOutputMenus();
}

void THRPX::OnHRPTCreate()
{
  // The bitmaps take PaintBox6's 880 x 608 size and background.
  StartViewerState(ctx_.Ws, PaintBox6->width(), PaintBox6->height(), PaintBox6->Background());
  // A missing template is only reported; TIF cuts then go without header and trailer.
  if (!LoadTiffTemplate(V())) ctx_.Dlg.Message("Keine Dini.res-Datei gefunden!");
}

ViewerControls THRPX::Controls() const
{
  ViewerControls c;
  for (const auto& [number, spin] : spins_) {
    // Max is set before the value, so a spin raised above the core's default bound keeps its
    // value: SpinEdit14 at 12 of 12 stays 12, not 8.
    c.SetMaximum(number, spin->maximum());
    c.Set(number, spin->value());
  }
  return c;
}

void THRPX::ShowControls(const ViewerControls& c)
{
  // The core has already done what the spin edits' change handlers would do.
  for (const auto& [number, spin] : spins_) {
    const QSignalBlocker block(spin);
    // The maximum is set before the value for the same reason, and the blocker keeps the change
    // handlers of 20 and 23 from running again.
    spin->setMaximum(c.Maximum(number));
    spin->setValue(c.Value(number));
  }
}

void THRPX::SetStatus(const std::string& latin1) { Button7->setText(ToQt(latin1)); }

// This copy is the clean picture that the rubber band and the cuts fall back to.
void THRPX::CopyToScreenBitmap() { ctx_.Ws.ScreenBitmap = PaintBox6->Picture(); }

void THRPX::OnDateiClick()
{
  FileDialogRequest request;
  request.Filter = "IMG|*.img|LAN|*.lan|TIF|*.tif|RAW|*.raw|PGM|*.pgm";
  const auto chosen = ctx_.Dlg.OpenFile(request);
  if (chosen) OpenSceneFile(*chosen);
}

void THRPX::OpenSceneFile(const std::string& fileName)
{
  // The controls are read from the spins, changed by the opening, and shown back once it is done.
  ViewerControls c = Controls();
  ViewerOpenOutcome outcome;
  {
    ScopedHourglass busy;
    outcome = OpenViewerScene(ctx_.Ws, c, fileName, PaintBox6->Picture());
  }
  ShowControls(c);
  if (!outcome.Scene.Message.empty()) ctx_.Dlg.Message(outcome.Scene.Message);
  SetStatus(outcome.Status);
  // The paint box is drawn from ScreenBitmap, which holds channel 1 when it was drawn.
  PaintBox6->Draw().Draw(0, 0, ctx_.Ws.ScreenBitmap);
}

void THRPX::AddSatelliteImportItem()
{
  // The satellite import closes the "EINGABE" menu; its caption is not
  // Latin-1 ("…"), so it is added on its own.
  auto* input = qobject_cast<QMenu*>(MenuItem("MaxPixZeil")->parent());
  QAction* action = input->addAction(QString::fromUtf8(SatelliteImportItem));
  menuItems_[SatelliteImportItem] = action;
  connect(action, &QAction::triggered, this, [this] { Run(&THRPX::OnSatelliteImportClick); });
}

void THRPX::OnSatelliteImportClick()
{
  SatelliteImportDialog dialog(ctx_, this);
  // A cancelled dialog, or one that imported nothing, leaves the viewer unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.ImportedScene().empty()) return;
  // The new scene opens as "Datei laden" opens it: channel 1 is drawn.
  OpenSceneFile(dialog.ImportedScene());
}

void THRPX::OnKanalClick(int k)
{
  if (!V().SceneLoaded) return;
  ScopedHourglass busy;
  // DrawChannelView leaves the controls unchanged, so nothing is shown back.
  const std::string status = DrawChannelView(ctx_.Ws, Controls(), k, PaintBox6->Picture());
  PaintBox6->update();
  SetStatus(status);
}

void THRPX::OnButton9Click()
{
  if (!V().SceneLoaded) return;
  ViewerControls c = Controls();
  std::string status;
  ScopedHourglass busy;
  const bool drawn = DrawChosenChannelView(ctx_.Ws, c, PaintBox6->Picture(), status);
  // Shown back even when nothing was drawn, because SpinEdit23 may have been raised to 8.
  ShowControls(c);
  if (!drawn) return;
  PaintBox6->update();
  SetStatus(status);
}

void THRPX::OnSpinEdit23Change()
{
  ViewerControls c = Controls();
  LoadChosenChannelStretch(c, V());
  ShowControls(c);
}

void THRPX::OnDreikanalClick()
{
  if (!V().SceneLoaded) return;
  ScopedHourglass busy;
  const std::string status = DrawCompositeView(ctx_.Ws, Controls(), PaintBox6->Picture());
  PaintBox6->update();
  SetStatus(status);
}

void THRPX::OnButton13Click()
{
  if (!V().SceneLoaded) return;
  ScopedHourglass busy;
  const std::string status = DrawIndexView(ctx_.Ws, Controls(), PaintBox6->Picture());
  PaintBox6->update();
  SetStatus(status);
}

void THRPX::OnPaletteClick(int number)
{
  ChooseViewerPalette(ctx_.Ws, number, PaintBox6->Picture());
  PaintBox6->update();
}

// ClearScr only invalidates the paint box; the workspace bitmaps stay.
void THRPX::OnButton1Click() { PaintBox6->Invalidate(); }

void THRPX::RedrawView()
{
  if (!V().SceneLoaded) return;
  ScopedHourglass busy;
  std::string status;
  RedrawViewerView(ctx_.Ws, Controls(), PaintBox6->Picture(), status);
  PaintBox6->update();
  // A channel keeps the status line it was shown with.
  if (V().ViewMode == ViewComposite || V().ViewMode == ViewIndex) SetStatus(status);
}

void THRPX::Walk(int lineStep, int pixelStep)
{
  ViewerState& v = V();
  if (!v.SceneLoaded) return;
  // One step size, from the zoom, serves both lines and pixels.
  const int step = WalkStep(v.ZoomFactor);
  const int h = PaintBox6->height();
  if (lineStep > 0) {
    v.RowOffset += step;
    // With 5000 lines, a box of 608 and zoom 3, an offset of 4500 + 720 is capped at 4392. It
    // never goes below 0.
    const int limit = v.LineCount - h - (v.ZoomFactor >= 5 ? 1 : 0);
    v.RowOffset = std::max(std::min(v.RowOffset, limit), 0);
  } else if (lineStep < 0) {
    v.RowOffset -= step;
    // Going up is capped at LineCount - 2 * step, then at 0: 500 - 720 at zoom 3 gives 0.
    v.RowOffset = std::max(std::min(v.RowOffset, v.LineCount - 2 * step), 0);
  }
  if (pixelStep != 0) {
    v.ColOffset += pixelStep > 0 ? step : -step;
    // Pixels are capped at PixelsPerLine - 2 * step and at 0, in both directions.
    v.ColOffset = std::max(std::min(v.ColOffset, v.PixelsPerLine - 2 * step), 0);
  }
  // The redraw can move ColOffset again through the view's shown window.
  RedrawView();
}

// The down arrow moves forward through the lines, and the up arrow moves back.
void THRPX::OnSpinButton1DownClick() { Walk(+1, 0); }
void THRPX::OnSpinButton1UpClick() { Walk(-1, 0); }
void THRPX::OnButton12Click() { Walk(0, +1); }
void THRPX::OnButton10Click() { Walk(0, -1); }

void THRPX::OnSpinEdit20Change() { V().ZoomFactor = SpinEdit(20)->value(); }

void THRPX::OnMaxPixZeilClick()
{
  ViewerState& v = V();
  if (!v.SceneLoaded) return;
  const int p = v.PixelsPerLine;
  int zoom = 1;
  // The smallest zoom whose threshold the line width passes: 3000 pixels give 4, and 700 give 2.
  if (p > 666) zoom = 2;
  if (p > 1332) zoom = 3;
  if (p > 2664) zoom = 4;
  if (p > 5328) zoom = 5;
  if (p > 16056) zoom = 6;
  v.ZoomFactor = zoom;
  SpinEdit(20)->setValue(zoom);
  // An earlier line window is closed before a new one opens. Each one deletes itself on close.
  if (tzeil_ != nullptr) tzeil_->close();
  tzeil_ = new Tzeil(ctx_, this);
  tzeil_->setAttribute(Qt::WA_DeleteOnClose);
  tzeil_->show();
}

void THRPX::OnButton14Click()
{
  Workspace& ws = ctx_.Ws;
  // The workspace bitmaps are emptied before the window closes.
  ws.LupeBitmap.Reset();
  ws.ScreenBitmap.Reset();
  ws.ViewerBitmap480.Reset();
  close();
}

void THRPX::OnPaintBox6MouseMove(int x, int y)
{
  ViewerState& v = V();
  if (!v.SceneLoaded) return;
  // Picture position times zoom plus offset gives scene line and pixel, as UgSetLabel prints them.
  Panel1->setText(ToQt("X= " + RightAligned(x * v.ZoomFactor + v.ColOffset, 4) + " Y= " +
                       RightAligned(y * v.ZoomFactor + v.RowOffset, 4)));
  if (!AnyArmed()) return;
  // The inverting square: drawn again at the old place it vanishes.
  DrawBand(v.BandX, v.BandY);
  DrawBand(x, y);
  // Stored so the next move erases the square here. The first erase at 2000, 2000 lies outside the
  // 880 x 608 box for any half side up to 300.
  v.BandX = x;
  v.BandY = y;
}

bool THRPX::AnyArmed() const
{
  const ViewerState& v = ctx_.Ws.Viewer;
  return v.ArmedUgSet || v.ArmedPhotoSet || v.ArmedTif || v.ArmedPix || v.ArmedClip || v.ArmedExport;
}

void THRPX::DrawBand(int x, int y)
{
  DrawCutBand(V(), x, y, PaintBox6->Picture());
  PaintBox6->update();
}

void THRPX::Arm(Cut action)
{
  ViewerState& v = V();
  if (!v.SceneLoaded) return;
  // The picture is saved as it is now, without any rubber band, before anything is armed.
  CopyToScreenBitmap();
  // Arming disarms the file cuts; an armed photo set or clip waits for its click.
  v.ArmedUgSet = v.ArmedTif = v.ArmedPix = false;
  switch (action) {
    case Cut::UgSet: v.CutSize = 480; v.ArmedUgSet = true; break;
    case Cut::Tif: v.CutSize = 480; v.ArmedTif = true; break;
    case Cut::Pix: v.CutSize = 600; v.ArmedPix = true; break;
    case Cut::PhotoSet:
      v.CutSize = 480;
      v.ArmedPhotoSet = true;
      // A photo set works at zoom 1. The spin shows it without running its change handler.
      v.ZoomFactor = 1;
      {
        const QSignalBlocker block(SpinEdit(20));
        SpinEdit(20)->setValue(1);
      }
      break;
    case Cut::Clip: v.CutSize = 600; v.ArmedClip = true; break;
  }
  // The paint box's pen is set for the rubber band; the restore after the click sets it back to
  // copy.
  Canvas& c = PaintBox6->Draw();
  c.Mode = PenMode::NotXor;
  c.PenColour = clRed;
}

bool THRPX::AskName(const std::string& caption, const std::string& prompt, const std::string& what,
                    std::string& answer)
{
  // The box offers " ". RefuseTypedName gives a message for a name it refuses, and that message
  // ends the action.
  answer = ctx_.Dlg.InputBox(caption, prompt, " ");
  if (const auto refusal = RefuseTypedName(answer, what)) {
    ctx_.Dlg.Message(*refusal);
    return false;
  }
  return true;
}

void THRPX::OnPaintBox6MouseDown(int x, int y)
{
  ViewerState& v = V();
  if (!v.SceneLoaded) return;
  // However the actions end, even with a failed file, the pen returns to
  // copy mode and the clean picture comes back.
  struct Restore {
    THRPX* viewer;
    ~Restore()
    {
      viewer->PaintBox6->Draw().Mode = PenMode::Copy;
      viewer->PaintBox6->Draw().Draw(0, 0, viewer->ctx_.Ws.ScreenBitmap);
    }
  } restore{this};
  // Every armed action in this order; each is disarmed before it runs, so a
  // failure never leaves it armed.
  if (v.ArmedClip) {
    v.ArmedClip = false;
    PerformClip(x, y);
  }
  if (v.ArmedExport) {
    v.ArmedExport = false;
    PerformExport(x, y);
  }
  bool cut = false;
  if (v.ArmedUgSet) {
    v.ArmedUgSet = false;
    cut = true;
    PerformUgSet(x, y);
  }
  if (v.ArmedPhotoSet) {
    v.ArmedPhotoSet = false;
    cut = true;
    PerformPhotoSet(x, y);
  }
  if (v.ArmedPix) {
    v.ArmedPix = false;
    cut = true;
    PerformFileCut(CutKind::Pix, x, y);
  }
  if (v.ArmedTif) {
    v.ArmedTif = false;
    cut = true;
    PerformFileCut(CutKind::Tif, x, y);
  }
  if (cut) {
    // The restore has already wiped the old square, so the band is moved off the picture; the next
    // move's erase then draws outside the box.
    v.BandX = 1720;
    v.BandY = 1720;
  }
}

void THRPX::PerformClip(int x, int y)
{
  Workspace& ws = ctx_.Ws;
  const ViewerState& v = ws.Viewer;
  // The click is kept in scene coordinates.
  ws.ClickCol = x * v.ZoomFactor + v.ColOffset;
  ws.ClickRow = y * v.ZoomFactor + v.RowOffset;
  // Taken from the clean copy of the picture, without the rubber band.
  Surface square(600, 600, clWhite);
  // The click lands at the square's centre 300, 300: a click at 100, 50 draws the picture at 200,
  // 250. Area outside the picture stays white.
  Canvas(square).Draw(300 - x, 300 - y, ws.ScreenBitmap);
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(square);
}

void THRPX::PerformUgSet(int x, int y)
{
  UgSetRequest request;
  request.X = x;
  request.Y = y;
  // The satellite name is taken as typed, unlike the date and the picture name.
  request.Satellite = ctx_.Dlg.InputBox("Eingabe Satellitenname", "Name:", " ");
  if (!AskName("Eingabe Aufnahmedatum ", "Datum: TT-MM-JJJJ", "Aufnahmedatum", request.Date)) return;
  if (!AskName("Eingabe Bildname(max.8Zeichen)", "Name:", "Bildname", request.Name)) return;
  // The time is taken after the dialogs, at the moment of writing.
  request.Now = std::time(nullptr);
  ScopedHourglass busy;
  WriteUgSet(ctx_.Ws, request, &PaintBox6->Picture());
  PaintBox6->update();
}

void THRPX::PerformPhotoSet(int x, int y)
{
  Workspace& ws = ctx_.Ws;
  std::string date, place;
  if (!AskName("Eingabe Aufnahmedatum ", "Datum: TT-MM-JJJJ", "Aufnahmedatum", date)) return;
  if (!AskName("Eingabe Ortsname(max.8Zeichen)", "Ort:", "Ortsname", place)) return;
  // Photo sets go to an "fo" project folder, and UG sets to "vb".
  const std::string project = ProjectFolder(ws.StartDir, "fo", date, place);
  files::MakeDirectory(files::Join(ws.StartDir, "Projekte"));
  files::MakeDirectory(project);
  ws.ViewerProjectDir = project;
  ScopedHourglass busy;
  // The colours of the picture as it was when the action was armed: the
  // rubber band is not part of the photograph.
  WritePhotoSet(files::Join(project, place + ".img"), ws.ScreenBitmap, x, y);
  ws.Viewer.SceneLoaded = false;  // the scene must be opened again
}

void THRPX::PerformFileCut(CutKind kind, int x, int y)
{
  FileDialogRequest request;
  // The TIF cut's dialog offers *.img, and FileCutOutputName then puts ".tif" on the chosen name.
  request.Filter = kind == CutKind::Tif ? "IMG|*.img" : "PIX|*.pix";
  const auto chosen = ctx_.Dlg.SaveFile(request);
  if (!chosen) return;
  const std::string satellite = ctx_.Dlg.InputBox("Eingabe Satellitenname", "Name:", " ");
  // The date prompt asks for dots for TIF cuts and dashes for PIX cuts.
  const std::string date = ctx_.Dlg.InputBox(
      "Eingabe Aufnahmedatum ", kind == CutKind::Tif ? "Datum: tt.mm.jjjj" : "Datum: TT-MM-JJJJ", " ");
  ScopedHourglass busy;
  WriteFileCut(ctx_.Ws, kind, FileCutOutputName(*chosen, kind), x, y, satellite, date, std::time(nullptr),
               &PaintBox6->Picture());
  PaintBox6->update();
}

}  // namespace velumbra
