/*
 * Builds the workbench's main window in code, with every control at a fixed position. Spin edits
 * and menu actions are kept in maps by number and caption so that handlers can find them later.
 * Every button, menu and mouse event goes through Run. Most handlers read spin values and call the
 * view, index, classifier or loader routines on the paint box picture, then show the returned
 * title in Panel1. The workspace in the context holds the shared state. ChildWindowOpened, the
 * magnifier position mode and an armed frame each make the next activation redraw the kept
 * ScreenBitmap. A class frame is drawn by a press, then moves, then a release, in that order.
 */
#include "workbench/workbench_window.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/widget_makers.h"
#include "tools/compare_lupe_window.h"
#include "tools/lupe_window.h"
#include "training/attribute_table_window.h"
#include "training/matrix_routines.h"
#include "training/results_window.h"
#include "training/statistics_window.h"
#include "training/training_window.h"
#include "workbench/channel_choice_dialog.h"
#include "workbench/classifiers.h"
#include "workbench/clustering.h"
#include "workbench/indices.h"
#include "workbench/pca_dialog.h"
#include "workbench/principal_components.h"
#include "workbench/set_loader.h"
#include "workbench/views.h"
#include "workspace/file_helpers.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {
// The paint box is 522 x 480 with its corner at (223, 124). The right column starts at 223 + 522 +
// 34 = 779.
constexpr int BoxLeft = 223;
constexpr int BoxTop = 124;
constexpr int BoxWidth = 522;
constexpr int BoxHeight = 480;
constexpr int RightColumn = BoxLeft + BoxWidth + 34;

// The stretch spin edits (lower, upper) of channels 1..8.
constexpr int LimitSpins[9][2] = {{0, 0}, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {17, 18}, {19, 20}, {21, 22}};
// These are the object names of the channel buttons 1..8, and index 0 is unused. The names do not
// follow the channel numbers; for example, channel 3's button is "Button4".
constexpr const char* ChannelButtons[9] = {"", "Kanal1", "Kanal2", "Button4", "Kanal4",
                                           "Button5", "Button9", "Button10", "Button12"};

// The control groups on the left, stacked in one column; a cover panel of
// the same place closes a group.
struct Group {
  const char* Label;
  int Top;
  int Height;
};
// Each group starts at or just below the end of the one above: 30 + 58 = 88, 89 + 150 = 239, 240 +
// 125 = 365, 365 + 130 = 495. The last group ends at 495 + 180 = 675, and both the window height
// and the bottom row are placed from that value.
constexpr Group Groups[5] = {{"EINKANAL", 30, 58},
                             {"ZWEIKANAL", 89, 150},
                             {"DREIKANAL", 240, 125},
                             {"KLASS(un)", 365, 130},
                             {"KLASS(\xFC" "b)", 495, 180}};
constexpr int GroupLeft = 55;
constexpr int GroupWidth = 140;
}  // namespace

// BuildControls must run before resize, because it sets bottomRowEnd_. The window is at least 949
// wide and 745 high. OnHRPTCreate runs last because it needs the paint box's size and the group
// positions.
Thrpt::Thrpt(AppContext context, QWidget* parent) : QMainWindow(parent), ctx_(context)
{
  setObjectName("Thrpt");
  setAttribute(Qt::WA_DeleteOnClose);
  QFont font = ToQFont(FontSpec{"MS Sans Serif", 8, 16, true});
  setFont(font);
  BuildControls();
  BuildMenu();
  resize(std::max(RightColumn + 170, bottomRowEnd_ + 8), Groups[4].Top + Groups[4].Height + 70);
  Run([this] { OnHRPTCreate(); });
}

Thrpt::~Thrpt() = default;

// Returns null for any number that MakeSpin never registered.
QSpinBox* Thrpt::SpinEdit(int number) const
{
  const auto it = spins_.find(number);
  return it == spins_.end() ? nullptr : it->second;
}

// The button is looked up by object name among the window's children, so two buttons with the same
// name would find only one of them.
QPushButton* Thrpt::Button(const char* objectName) const
{
  return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

QAction* Thrpt::MenuItem(const std::string& caption) const
{
  const auto it = menuItems_.find(caption);
  return it == menuItems_.end() ? nullptr : it->second;
}

void Thrpt::Run(const std::function<void()>& command) { Guarded(ctx_.Dlg, command); }

// The spin is registered under its number; a second spin with the same number would replace the
// first in the map.
QSpinBox* Thrpt::MakeSpin(int number, QWidget* parent, int x, int y, int lo, int hi, int value)
{
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(QStringLiteral("SpinEdit%1").arg(number));
  spin->setRange(lo, hi);
  spin->setValue(value);
  spin->setGeometry(x, y, 56, 26);
  spins_[number] = spin;
  return spin;
}

QPushButton* Thrpt::MakeButton(const char* name, const char* caption, QWidget* parent, int x, int y, int w, int h)
{
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, w, h);
  return button;
}

void Thrpt::BuildControls()
{
  auto* central = new QWidget(this);
  setCentralWidget(central);
  // Every button handler is wrapped in Run, like the menu handlers.
  auto on = [this](QPushButton* b, std::function<void()> f) {
    connect(b, &QPushButton::clicked, this, [this, f] { Run(f); });
  };

  auto* heading = new QLabel(QStringLiteral("ORTAVEL-Strahlungswertanalyse"), central);
  heading->setObjectName("Label9");
  heading->setGeometry(BoxLeft, 20, BoxWidth, 50);
  heading->setAlignment(Qt::AlignCenter);
  QFont headingFont = ToQFont(FontSpec{"Times New Roman", 8, 34, true, true});
  headingFont.setStyleHint(QFont::Serif);
  heading->setFont(headingFont);
  heading->setStyleSheet("color: #000080;");

  Panel1 = new QLabel(QStringLiteral("Einen neuen  Satz *.IMG - Bilder laden  ----->"), central);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(224, 80, 521, 33);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setAlignment(Qt::AlignCenter);
  QFont titleFont = ToQFont(FontSpec{"Times New Roman", 8, 24});
  titleFont.setStyleHint(QFont::Serif);
  Panel1->setFont(titleFont);
  // Panel4 toggles between "G" and "P"; the channel, extra-plane and index-file views use the
  // palette while it shows "P". Panel5 toggles between "N" and "S", and a loaded set computes its
  // stretch limits with the "S" flag.
  Panel4 = new TogglePanel(QStringLiteral("G"), central);
  Panel4->setObjectName("Panel4");
  Panel4->setGeometry(224 - 34, 80, 30, 33);
  Panel5 = new TogglePanel(QStringLiteral("N"), central);
  Panel5->setObjectName("Panel5");
  Panel5->setGeometry(224 + 521 + 4, 80, 30, 33);
  for (QLabel* p : {static_cast<QLabel*>(Panel4), static_cast<QLabel*>(Panel5)}) {
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setAlignment(Qt::AlignCenter);
    p->setAutoFillBackground(true);
  }
  connect(Panel4, &TogglePanel::clicked, this, [this] { Run([this] { OnPAnel4Click(); }); });
  connect(Panel5, &TogglePanel::clicked, this, [this] { Run([this] { OnPAnel5Click(); }); });

  // The mouse handlers receive the paint box's own coordinates, and these match image columns and
  // rows 1..480.
  PaintBox6 = new PaintBox(central, "PaintBox6", BoxWidth, BoxHeight);
  PaintBox6->move(BoxLeft, BoxTop);
  PaintBox6->OnMouseDown = [this](const MouseEvent& e) { Run([this, e] { OnPaint6MD(e.X, e.Y); }); };
  PaintBox6->OnMouseMove = [this](const MouseEvent& e) { Run([this, e] { OnPaint6MM(e.X, e.Y); }); };
  PaintBox6->OnMouseUp = [this](const MouseEvent& e) { Run([this, e] { OnPain6MU(e.X, e.Y); }); };

  // The five control groups in the left column.
  QFont labelFont = ToQFont(FontSpec{"Courier New", 8, 19, true});
  labelFont.setStyleHint(QFont::Monospace);
  std::array<QWidget*, 5> group{};
  // Each group is a plain widget holding its label and controls. CloseGroup lays a cover over
  // exactly this rectangle.
  for (int g = 0; g < 5; ++g) {
    group[g] = new QWidget(central);
    group[g]->setGeometry(GroupLeft, Groups[g].Top, GroupWidth, Groups[g].Height);
    auto* label = new QLabel(QString::fromLatin1(Groups[g].Label), group[g]);
    label->setFont(labelFont);
    label->setStyleSheet("color: #0000FF;");
    label->setGeometry(0, 0, GroupWidth, 22);
  }
  // EINKANAL
  on(MakeButton("Button6", "Histo", group[0], 0, 24, 66, 30), [this] { OnHistoClick(); });
  // Spin 11 is the channel for the histogram.
  MakeSpin(11, group[0], 70, 24, 1, 8, 1)->setFixedHeight(30);
  // ZWEIKANAL
  MakeSpin(12, group[1], 0, 24, 1, 8, 4);
  MakeSpin(13, group[1], 70, 24, 1, 8, 3);
  // Spins 12 and 13 are channels A and B for the scatter, the indices and the NDVI file.
  on(MakeButton("Button7", "HisXY", group[1], 0, 54, 66, 28), [this] { OnHisxyClick(); });
  on(MakeButton("ndvi", "NDVI", group[1], 70, 54, 66, 28), [this] { OnIndex(IndexKind::Ndvi); });
  on(MakeButton("Button8", "CDVI", group[1], 0, 84, 66, 28), [this] { OnIndex(IndexKind::Cdvi); });
  on(MakeButton("Button11", "PVI", group[1], 70, 84, 66, 28), [this] { OnIndex(IndexKind::Pvi); });
  on(MakeButton("Button17", "A - B", group[1], 0, 114, 66, 28), [this] { OnIndex(IndexKind::Difference); });
  on(MakeButton("Button13", "A / B", group[1], 70, 114, 66, 28), [this] { OnIndex(IndexKind::Ratio); });
  // DREIKANAL
  on(MakeButton("Dreikanal", "Start", group[2], 0, 24, 136, 30), [this] { On3KanClick(); });
  const char* rgb[3] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(QString::fromLatin1(rgb[i]), group[2]);
    l->setGeometry(i * 46 + 16, 58, 20, 20);
  }
  // Spins 14, 15 and 16 are the red, green and blue channels for the composite, with default
  // values 3, 2 and 1.
  MakeSpin(14, group[2], 0, 80, 1, 8, 3)->setFixedWidth(44);
  MakeSpin(15, group[2], 46, 80, 1, 8, 2)->setFixedWidth(44);
  MakeSpin(16, group[2], 92, 80, 1, 8, 1)->setFixedWidth(44);
  // KLASS(un)
  on(MakeButton("Button21", "Klasse1", group[3], 0, 24, 66, 28), [this] { OnKlasse1Click(); });
  // Stop goes straight to the similarity run without checking whether a set is loaded.
  on(MakeButton("Button23", "Stop", group[3], 70, 24, 66, 28), [this] { similarity_.Stop(); });
  on(MakeButton("Button28", "Cluster", group[3], 0, 56, 66, 28), [this] { OnClusterClick(); });
  // Spin 23 holds the number of clusters and spin 24 the radius, each within its own range
  // constants.
  MakeSpin(23, group[3], 70, 56, FewestClusters, MaxClusters, ClusterMaxStart);
  auto* radius = new QLabel(QStringLiteral("Rad.="), group[3]);
  radius->setObjectName("Panel2");
  radius->setGeometry(0, 90, 66, 26);
  radius->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MakeSpin(24, group[3], 70, 90, SmallestRadius, LargestRadius, RadiusStart);
  // KLASS(üb)
  on(MakeButton("Button15", "1.EINGABE", group[4], 0, 24, 136, 26), [this] { OnEingabeClick(); });
  on(MakeButton("Button16", "2.STATISTIK", group[4], 0, 52, 136, 26), [this] { OnStatistikClick(); });
  on(MakeButton("Button19", "Quad", group[4], 0, 80, 66, 26), [this] { OnClassify(Classifier::Quad); });
  on(MakeButton("Button25", "MiDi", group[4], 70, 80, 66, 26), [this] { OnClassify(Classifier::MiDi); });
  on(MakeButton("Button26", "Maxlik", group[4], 0, 108, 66, 26), [this] { OnClassify(Classifier::MaxLik); });
  on(MakeButton("Button27", "Maha", group[4], 70, 108, 66, 26), [this] { OnClassify(Classifier::Maha); });
  on(MakeButton("Button22", "4.Ergebnisse", group[4], 0, 140, 136, 30), [this] { OnErgebnisseClick(); });

  // Right column: loading and the eight channel buttons with their limits.
  on(MakeButton("Button2", "Datei laden", central, RightColumn, 80, 150, 34), [this] { OnDateiClick(); });
  // The channel rows are 60 pixels apart: channel 8's button starts at 124 + 7 * 60 = 544 and ends
  // at 601, inside the paint box's height. The upper limit spin is level with the button, and the
  // lower one sits 30 pixels below it.
  for (int k = 1; k <= 8; ++k) {
    const int y = 124 + (k - 1) * 60;
    const std::string caption = "Kanal" + std::to_string(k);
    QPushButton* channelButton = MakeButton(ChannelButtons[k], caption.c_str(), central, RightColumn, y, 57, 57);
    // The square buttons take a smaller face so that "Kanal8" fits.
    channelButton->setFont(ToQFont(FontSpec{"MS Sans Serif", 8, 12, true}));
    on(channelButton, [this, k] { OnChannelClick(k); });
    MakeSpin(LimitSpins[k][1], central, RightColumn + 62, y, 1, 255, 255);
    MakeSpin(LimitSpins[k][0], central, RightColumn + 62, y + 30, 1, 255, 1);
  }

  // Bottom row, below the picture and the control column.
  const int rowY = Groups[4].Top + Groups[4].Height + 8;
  // Panel3 shows the mouse position while the pointer is over the image.
  Panel3 = new QLabel(QStringLiteral("Xpos / Ypos"), central);
  Panel3->setObjectName("Panel3");
  Panel3->setGeometry(8, rowY, 140, 30);
  Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  struct Bottom {
    const char* name;
    const char* caption;
    int width;
  };
  const Bottom bottom[] = {{"Button24", "HaKoTrans", 96},   {"Button32", "Bild480->Doku", 118},
                           {"Button1", "Bild520->Doku", 118}, {"Button3", "LupePos", 76},
                           {"Button31", "Lupe", 56},          {"Button14", "GLupe", 62},
                           {"Button18", "Zoom", 56},          {"Button30", "NDVI>IMGN", 96},
                           {"Button29", "ClrScrW", 72},       {"Button35", "ClrScr", 64},
                           {"Button20", "Exit", 56}};
  // The bottom row runs from column 154, with 4 pixels between buttons. A button is widened to its
  // caption width plus 16 when the given width is smaller. The row's end then sets the window's
  // minimum width.
  int x = 154;
  const QFontMetrics metrics(font());
  for (const Bottom& b : bottom) {
    const int width = std::max(b.width, metrics.horizontalAdvance(QString::fromLatin1(b.caption)) + 16);
    MakeButton(b.name, b.caption, central, x, rowY, width, 30);
    x += width + 4;
  }
  bottomRowEnd_ = x;
  on(Button("Button30"), [this] { OnNdviFileClick(); });
  on(Button("Button24"), [this] { OnHaKoTransClick(); });
  on(Button("Button3"), [this] { OnLupepos(); });
  on(Button("Button31"), [this] { OnKlLupe(); });
  on(Button("Button14"), [this] { OnLupeGis(); });
  on(Button("Button29"), [this] { OnSchirmweiss(); });
  on(Button("Button35"), [this] { OnScRloschen(); });
  on(Button("Button20"), [this] { OnRETURclick(); });
}

// Every item becomes an action keyed by its caption, and each caption must be unique, or the map
// keeps only the last action for it. Here only the palette, extra, run and view items are
// connected.
void Thrpt::BuildMenu()
{
  struct Menu {
    const char* title;
    std::vector<const char*> items;
  };
  const std::vector<Menu> menus = {
      {"EINGABE", {"Clipboard", "BMP-Bild", "JPG480", "TIF-Bild", "HKTein", ""}},
      {"AUSGABE", {"BMP-520", "BMP-480", "JPG-480", "JPG-520", "Clipb-520", "Clipb-480", "DOC-Datei", "Aufgaben"}},
      {"EINSTELLUNGEN", {"Merken", "Holen", "Speichern", "Laden", "SchreibEntEIN", "SchreibEntAUS"}},
      {"PALETTE", {"Pal1", "Pal2", "Pal3", "Pal4", "Pal5", "Pal6", "Pal7", "Pal8", "Pal9", "Pal10", "Pal11",
                   "Pal12", "Pal13"}},
      {"LANDKARTE", {"Karte-Bearbeiten", "DGM-Bearbeiten", "BMP-Laden"}},
      {"EXTRA", {"KlasKan", "KlassRaEIN", "KlassRaAUS", "IMG9", "IMG0", "IMGN", "GPS-Ein", "GPS-Aus"}},
      {"AUSF\xDCHREN", {"HakoTrans", "SpezialDat", "Datei kopieren", "Differenzbild"}},
      {"ANSICHTEN", {"Alle-Schliessen", "Einkanal_auf", "Einkanal_zu", "Zweikanal_auf", "Zweikanal_zu",
                     "Dreikanal_auf", "Dreikanal_zu", "Klass(un)_auf", "Klass(un)_zu", "Klass(\xFC" "b)_auf",
                     "Klass(\xFC" "b)_zu", "Alle-Auf"}},
  };
  for (const Menu& m : menus) {
    QMenu* menu = menuBar()->addMenu(ToQt(m.title));
    for (const char* item : m.items) menuItems_[item] = menu->addAction(ToQt(item));
  }
  auto on = [this](const char* item, std::function<void()> f) {
    connect(MenuItem(item), &QAction::triggered, this, [this, f] { Run(f); });
  };
  // Pal1..Pal13 each pass their own number to OnPalClick.
  for (int n = 1; n <= 13; ++n) on(("Pal" + std::to_string(n)).c_str(), [this, n] { OnPalClick(n); });
  on("KlasKan", [this] { OnKlaskan(); });
  on("HakoTrans", [this] { OnHaKoTransClick(); });
  on("Differenzbild", [this] { OnDifferenzbild(); });
  on("HKTein", [this] { OnHKTeinClick(); });
  on("IMG0", [this] { OnExtraPlane(0); });
  on("IMG9", [this] { OnExtraPlane(9); });
  on("IMGN", [this] { OnIndexFile(); });
  on("KlassRaEIN", [this] { OnKlassrahmen(); });
  on("KlassRaAUS", [this] { KlassrahmenAUS(); });
  on("GPS-Ein", [this] { OnGPSein(); });
  on("GPS-Aus", [this] { OnGPSaus(); });
  // The whole-window items act on all five groups, one after another.
  on("Alle-Schliessen", [this] { for (int g = 0; g < 5; ++g) CloseGroup(g); });
  on("Alle-Auf", [this] { for (int g = 0; g < 5; ++g) OpenGroup(g); });
  // For each group, the first caption closes it and the second opens it.
  const char* groupItems[5][2] = {{"Einkanal_zu", "Einkanal_auf"},
                                  {"Zweikanal_zu", "Zweikanal_auf"},
                                  {"Dreikanal_zu", "Dreikanal_auf"},
                                  {"Klass(un)_zu", "Klass(un)_auf"},
                                  {"Klass(\xFC" "b)_zu", "Klass(\xFC" "b)_auf"}};
  for (int g = 0; g < 5; ++g) {
    on(groupItems[g][0], [this, g] { CloseGroup(g); });
    on(groupItems[g][1], [this, g] { OpenGroup(g); });
  }
}

// The cover is raised above the group's controls, which hides them and takes their clicks. A group
// that is already covered, or a number outside 0..4, is left alone.
void Thrpt::CloseGroup(int group)
{
  if (group < 0 || group > 4 || covers_[group]) return;
  auto* cover = new QLabel(centralWidget());
  cover->setObjectName(QStringLiteral("Pane%1").arg(6 + group));
  cover->setGeometry(GroupLeft, Groups[group].Top, GroupWidth, Groups[group].Height);
  cover->setFrameStyle(QFrame::Panel | QFrame::Raised);
  cover->setAutoFillBackground(true);
  cover->show();
  cover->raise();
  covers_[group] = cover;
}

// Deleting the cover shows the group's controls again. A group that has no cover, or a number
// outside 0..4, is ignored.
void Thrpt::OpenGroup(int group)
{
  if (group < 0 || group > 4 || !covers_[group]) return;
  delete covers_[group].data();
  covers_[group] = nullptr;
}

// Sets up the start state. The result picture is 480 x 480, the kept picture is the paint box's
// size filled with its background, and the magnifier picture is 320 x 320. All five groups start
// closed.
void Thrpt::OnHRPTCreate()
{
  Workspace& ws = ctx_.Ws;
  ws.ResultBitmap = Surface(480, 480);
  ws.ScreenBitmap = Surface(PaintBox6->width(), PaintBox6->height(), PaintBox6->Background());
  ws.LupeBitmap = Surface(320, 320);
  ws.Bench.ChildWindowOpened = false;
  ws.Bench.MagnifierPositionMode = false;
  ws.Bench.ClassFrameOn = false;
  ws.IndexAngle = 45.0f;
  ws.ImageScale = 1;
  ws.ShownProduct = 1;
  SetAnalysisStartValues(ws);
  ws.SettingsBlock.fill(0);
  ws.WorkbenchRanges.fill({});
  ws.MapScrollX = 0;
  ws.MapScrollY = 0;
  ws.Bench.SetLoaded = false;
  ws.ResultsValid = false;
  ws.ClearReadOnly = false;
  ws.CoordsOn = false;
  for (int g = 0; g < 5; ++g) CloseGroup(g);
}

// Only a change that makes this window the active one calls OnHRPTactiv.
void Thrpt::changeEvent(QEvent* event)
{
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Run([this] { OnHRPTactiv(); });
}

// When no child window, magnifier press or frame is pending, the method returns and nothing is
// redrawn.
void Thrpt::OnHRPTactiv()
{
  WorkbenchState& b = ctx_.Ws.Bench;
  // Each magnifier-position press and each armed frame serve until the next
  // activation.
  const bool childWasOpen = b.ChildWindowOpened || b.MagnifierPositionMode || frameArmed_;
  if (!childWasOpen) return;
  b.ChildWindowOpened = false;
  b.MagnifierPositionMode = false;
  frameArmed_ = false;
  PaintBox6->Draw().Draw(0, 0, ctx_.Ws.ScreenBitmap);
}

// Reads channel k's limits from its lower and upper spins; index 0 stays empty.
LimitPairs Thrpt::SpinLimits() const
{
  LimitPairs limits{};
  for (int k = 1; k <= 8; ++k)
    limits[static_cast<std::size_t>(k)] = {SpinEdit(LimitSpins[k][0])->value(), SpinEdit(LimitSpins[k][1])->value()};
  return limits;
}

void Thrpt::SetSpinLimits(const LimitPairs& limits)
{
  for (int k = 1; k <= 8; ++k) {
    SpinEdit(LimitSpins[k][0])->setValue(limits[static_cast<std::size_t>(k)].Lower);
    SpinEdit(LimitSpins[k][1])->setValue(limits[static_cast<std::size_t>(k)].Upper);
  }
}

// Panel1 text is kept as Latin-1 strings and converted here.
void Thrpt::SetPanel1(const std::string& latin1) { Panel1->setText(ToQt(latin1)); }

// Frame, product, coordinates and Panel1 are reset before the dialog opens, so a cancel leaves the
// old set loaded but with these states cleared. The loader's messages are shown before anything
// else. When channel files are found, the stretch limits go into the spins, spins 11..13 return to
// their start values, and channel 1 is shown in grey mode whatever Panel4 shows.
void Thrpt::OnDateiClick()
{
  Workspace& ws = ctx_.Ws;
  ws.Bench.ClassFrameOn = false;
  frameArmed_ = frameDrawing_ = false;
  ws.ShownProduct = 1;
  ws.Bench.ChildWindowOpened = false;
  SetPanel1("");
  ws.CoordsOn = false;
  FileDialogRequest request;
  request.DefaultExt = "img";
  request.FileName = "*.img";
  request.Filter = "IMG|*.img|TIF|*.TIF";
  request.InitialDir = files::Join(ws.StartDir, "Projekte");
  const auto chosen = ctx_.Dlg.OpenFile(request);
  if (!chosen) return;
  ws.ResultsValid = false;
  SetPanel1(*chosen);

  const SetLoadOutcome outcome = LoadChannelSet(ws, *chosen);
  for (const std::string& message : outcome.Messages) ctx_.Dlg.Message(message);
  if (outcome.ChannelFilesFound > 0) {
    if (!outcome.Panel1.empty()) SetPanel1(outcome.Panel1);
    ComputeStretchLimits(ws, outcome.Kind, Panel5->text() == "S");
    SetSpinLimits(ws.Bench.StretchLimits);
    SpinEdit(11)->setValue(1);
    SpinEdit(12)->setValue(4);
    SpinEdit(13)->setValue(3);
    ScopedHourglass busy;
    SetPanel1(ShowChannel(ws, 1, ws.Bench.StretchLimits[1], false, PaintBox6->Picture()));
    // ShowChannel replaced Panel1 with the view title, so the missing-DOC note is put back.
    if (outcome.Panel1 == "*.DOC fehlt !") SetPanel1(outcome.Panel1);
    PaintBox6->update();
  }
  // Point records and region marks are loaded even when no channel file was found.
  LoadPointRecords(ws);
  AddRegionMarks(ws);
  if (ws.Bench.SetLoaded) {
    if (outcome.Kind == SetKind::Tiled) {
      if (ctx_.Dlg.Question("Als Projekt anlegen?")) {
        const std::string satellite = ctx_.Dlg.InputBox("Eingabe Satellitenname", "Name:", " ");
        const std::string date = ctx_.Dlg.InputBox("Eingabe Aufnahmedatum ", "Datum: tt-mm-jjjj", " ");
        const std::string name = ctx_.Dlg.InputBox("Eingabe Bildname(max.8Zeichen)", "Name:", " ");
        // Date and name become the project folder's name.
        const auto refusal = RefuseTypedName(date, "Aufnahmedatum") ? RefuseTypedName(date, "Aufnahmedatum")
                                                                    : RefuseTypedName(name, "Bildname");
        // The satellite name is not checked. The date is checked first, and the image name only
        // when the date passes.
        if (refusal)
          ctx_.Dlg.Message(*refusal);
        else
          WriteTiledProject(ws, satellite, date, name);
      }
      // Redraws the kept picture after the dialogs have covered it.
      PaintBox6->Draw().Draw(0, 0, ws.ScreenBitmap);
    } else {
      // Only sets that are not tiled get their set folders here.
      MakeSetFolders(ws.SetDir);
    }
    ClearTrainCounts(ws.Training);
    ClearClassStatistics(ws.Training, 5);
  }
}

// The limits come from the clicked channel's own spins. The palette is used when Panel4 shows "P".
void Thrpt::OnChannelClick(int channel)
{
  Workspace& ws = ctx_.Ws;
  if (!ws.Bench.SetLoaded) return;
  SetPanel1(ShowChannel(ws, channel, SpinLimits()[static_cast<std::size_t>(channel)], Panel4->text() == "P",
                        PaintBox6->Picture()));
  PaintBox6->update();
}

// The composite takes its red, green and blue channels from spins 14, 15 and 16.
void Thrpt::On3KanClick()
{
  Workspace& ws = ctx_.Ws;
  if (!ws.Bench.SetLoaded) return;
  SetPanel1(ShowComposite(ws, SpinEdit(14)->value(), SpinEdit(15)->value(), SpinEdit(16)->value(), SpinLimits(),
                          PaintBox6->Picture()));
  PaintBox6->update();
}

void Thrpt::OnHistoClick()
{
  Workspace& ws = ctx_.Ws;
  if (!ws.Bench.SetLoaded) return;
  SetPanel1(ShowHistogram(ws, SpinEdit(11)->value(), PaintBox6->Picture()));
  PaintBox6->update();
}

void Thrpt::OnHisxyClick()
{
  Workspace& ws = ctx_.Ws;
  if (!ws.Bench.SetLoaded) return;
  SetPanel1(ShowScatter(ws, SpinEdit(12)->value(), SpinEdit(13)->value(), PaintBox6->Picture()));
  PaintBox6->update();
}

// There is no check for a loaded set here. An empty title leaves Panel1 as it was.
void Thrpt::OnClassify(Classifier which)
{
  ScopedHourglass busy;
  const std::string title = RunClassifier(ctx_.Ws, which, PaintBox6->Picture());
  if (!title.empty()) SetPanel1(title);
  PaintBox6->update();
}

void Thrpt::OnIndex(IndexKind kind)
{
  Workspace& ws = ctx_.Ws;
  if (!ws.Bench.SetLoaded) return;
  SetPanel1(ShowIndex(ws, kind, SpinEdit(12)->value(), SpinEdit(13)->value(), PaintBox6->Picture()));
  PaintBox6->update();
}

void Thrpt::OnNdviFileClick()
{
  ScopedHourglass busy;
  WriteNdviFile(ctx_.Ws, SpinEdit(12)->value(), SpinEdit(13)->value());
}

// Called with plane 0 or 9 from the IMG0 and IMG9 items. Panel1 and the paint box change only when
// a title comes back.
void Thrpt::OnExtraPlane(int plane)
{
  if (const auto title = ShowExtraPlane(ctx_.Ws, plane, Panel4->text() == "P", PaintBox6->Picture())) {
    SetPanel1(*title);
    PaintBox6->update();
  }
}

void Thrpt::OnIndexFile()
{
  if (const auto title = ShowIndexFile(ctx_.Ws, Panel4->text() == "P", PaintBox6->Picture())) {
    SetPanel1(*title);
    PaintBox6->update();
  }
}

// Runs the clustering with the cluster count from spin 23 and the radius from spin 24.
void Thrpt::OnClusterClick()
{
  ScopedHourglass busy;
  if (const auto run = RunClustering(ctx_.Ws, SpinEdit(23)->value(), SpinEdit(24)->value(), PaintBox6->Picture())) {
    SetPanel1(run->Panel1);
    PaintBox6->update();
  }
}

void Thrpt::OnKlasse1Click()
{
  if (!ctx_.Ws.Bench.SetLoaded) return;
  SetPanel1(similarity_.Start(ctx_.Ws, PaintBox6->Picture()));
  PaintBox6->update();
}

void Thrpt::OnEingabeClick()
{
  if (!ctx_.Ws.Bench.SetLoaded) return;
  ctx_.Ws.Bench.ChildWindowOpened = true;  // the picture is drawn again on return
  auto* input = new TZOOMER(ctx_, this);
  input->setAttribute(Qt::WA_DeleteOnClose);
  input->showMaximized();  // the training input opens maximised
}

void Thrpt::OnStatistikClick()
{
  if (!ctx_.Ws.Bench.SetLoaded) return;
  ctx_.Ws.Bench.ChildWindowOpened = true;  // the picture is drawn again on return
  auto* statistics = new TSTATIS(ctx_, this);
  statistics->setAttribute(Qt::WA_DeleteOnClose);
  statistics->show();
}

void Thrpt::OnHaKoTransClick()
{
  Workspace& ws = ctx_.Ws;
  if (!ws.Bench.SetLoaded) return;
  ScopedHourglass busy;
  const PcaResult result = RunPrincipalComponents(ws, ctx_.Print, SpinLimits());
  // The transform works on the files; say when it could not run.
  if (result.Status == PcaStatus::WrongExtension)
    ctx_.Dlg.Message("Die Hauptkomponenten brauchen einen IMG-Satz.");
  else if (result.Status == PcaStatus::InputMissing)
    ctx_.Dlg.Message(result.MissingInput + " fehlt: keine Hauptkomponenten berechnet.");
}

// Both files are chosen before the project question is asked. Answering no only redraws the kept
// picture.
void Thrpt::OnDifferenzbild()
{
  Workspace& ws = ctx_.Ws;
  ctx_.Dlg.Message(DifferenceIntroMessage());
  FileDialogRequest request;
  request.Filter = "IMG|*.img";
  const auto first = ctx_.Dlg.OpenFile(request);
  if (!first) return;
  const auto second = ctx_.Dlg.OpenFile(request);
  if (!second) return;
  const bool asProject = ctx_.Dlg.Question("Als Projekt anlegen?");
  PaintBox6->Draw().Draw(0, 0, ws.ScreenBitmap);
  if (!asProject) return;
  DifferenceRequest difference;
  difference.FirstScene1 = *first;
  difference.FirstScene2 = *second;
  difference.Satellite = ctx_.Dlg.InputBox("Eingabe Satellitenname", "Name:", " ");
  difference.Dates = ctx_.Dlg.InputBox("Eingabe Aufnahmedaten ", "Daten: mmjj--mmjj", " ");
  difference.Name = ctx_.Dlg.InputBox("Eingabe Bildname(max.8Zeichen)", "Name:", " ");
  ScopedHourglass busy;
  const DifferenceOutcome outcome = WriteDifferencePicture(ws, difference);
  if (!outcome.Refusal.empty()) ctx_.Dlg.Message(outcome.Refusal);
  PaintBox6->Draw().Draw(0, 0, ws.ScreenBitmap);
}

// While results_ is set, a second press does nothing. The kept picture is taken from the paint box
// after the results window opens.
void Thrpt::OnErgebnisseClick()
{
  Workspace& ws = ctx_.Ws;
  if (!ws.Bench.SetLoaded || results_) return;
  ws.Bench.ChildWindowOpened = true;  // the picture is drawn again on return
  results_ = new Tergeb(ctx_, this);
  results_->setAttribute(Qt::WA_DeleteOnClose);
  results_->show();
  ws.ScreenBitmap = PaintBox6->Picture();
}

void Thrpt::OnHKTeinClick()
{
  ctx_.Ws.Bench.ChildWindowOpened = true;  // the picture is drawn again on return
  auto* dialog = new THKTeingabe(ctx_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void Thrpt::OnKlaskan()
{
  ctx_.Ws.Bench.ChildWindowOpened = true;  // the picture is drawn again on return
  auto* dialog = new TKanwa(ctx_, this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->show();
}

void Thrpt::OnPalClick(int number)
{
  ChoosePalette(ctx_.Ws, number, PaintBox6->Picture());
  PaintBox6->update();
}

// Switching to "P" gives the panel a red face, and switching back to "G" clears it.
void Thrpt::OnPAnel4Click()
{
  const bool toPalette = Panel4->text() == "G";
  Panel4->setText(toPalette ? "P" : "G");
  if (toPalette)
    SetFaceColour(Panel4, clRed);
  else
    ClearFaceColour(Panel4);
}

void Thrpt::OnPAnel5Click() { Panel5->setText(Panel5->text() == "N" ? "S" : "N"); }

// Fills the paint box picture with white and keeps that as the new ScreenBitmap.
void Thrpt::OnSchirmweiss()
{
  PaintBox6->Invalidate();
  PaintBox6->Picture().Fill(clWhite);
  PaintBox6->update();
  ctx_.Ws.ScreenBitmap = PaintBox6->Picture();
}

// Only invalidates the paint box; the kept picture stays as it was.
void Thrpt::OnScRloschen() { PaintBox6->Invalidate(); }

// Arms the frame, and the next press in the paint box starts the band.
void Thrpt::OnKlassrahmen() { frameArmed_ = true; }

void Thrpt::KlassrahmenAUS()
{
  frameArmed_ = false;
  ctx_.Ws.Bench.ClassFrameOn = false;
}

// Coordinates are switched on only when both scale factors are positive; otherwise this item
// switches them off.
void Thrpt::OnGPSein()
{
  Workspace& ws = ctx_.Ws;
  ws.CoordsOn = ws.GeoScaleX > 0 && ws.GeoScaleY > 0;
}

void Thrpt::OnGPSaus()
{
  ctx_.Ws.CoordsOn = false;
  Button("Button24")->setText(QStringLiteral("HaKoTrans"));
}

void Thrpt::OnLupepos() { ctx_.Ws.Bench.MagnifierPositionMode = true; }

// The square is 64 pixels wide at scale 2 and 32 wide otherwise, and it is clamped into 1..480.
// For example, a press at x = 475 with half = 16 gives 459, which is clamped to 449, so columns
// 449..480 are used. The corner and the scale used are stored with the magnifier picture.
void Thrpt::MakeLupePicture(int x, int y)
{
  Workspace& ws = ctx_.Ws;
  // The square around the press; kept inside the picture so that the
  // magnifier never reads beyond the image.
  const int half = ws.ImageScale == 2 ? 32 : 16;
  const int side = 2 * half;
  const int col = std::clamp(x - half, 1, 480 - side + 1);
  const int row = std::clamp(y - half, 1, 480 - side + 1);
  Canvas lupe(ws.LupeBitmap);
  lupe.CopyRect(Rect{0, 0, 320, 320}, ws.ScreenBitmap, Rect{col, row, col + side, row + side});
  ws.LupeCol = col;
  ws.LupeRow = row;
  ws.ImageScaleShown = ws.ImageScale;
}

// The comparison magnifier opens maximised, and its table belongs to the point-record window when
// that exists, or to the magnifier otherwise.
void Thrpt::OpenMagnifier(bool comparison)
{
  ctx_.Ws.Bench.ChildWindowOpened = true;  // the picture is drawn again on return
  if (!comparison) {
    auto* lupe = new TLupe(ctx_, this);
    lupe->setAttribute(Qt::WA_DeleteOnClose);
    lupe->show();
    return;
  }
  auto* lupe = new TLupeNeu(ctx_, this);
  lupe->setAttribute(Qt::WA_DeleteOnClose);
  lupe->OpenTable = [this, lupe] {
    QWidget* owner = lupe->PointRecordWindow();
    auto* table = new TTabel(ctx_, owner ? owner : lupe);
    table->setAttribute(Qt::WA_DeleteOnClose);
    table->show();
  };
  lupe->showMaximized();
}

// Uses the position of the last press. Scales other than 1 and 2 keep the old magnifier picture.
// Afterwards, position mode makes the next press set a new square.
void Thrpt::OnKlLupe()
{
  Workspace& ws = ctx_.Ws;
  if (ws.ImageScale == 1 || ws.ImageScale == 2) MakeLupePicture(lupePressX_, lupePressY_);
  OpenMagnifier(false);
  ws.Bench.MagnifierPositionMode = true;
}

// Before any press has been made, the position (0, 0) is replaced by the image centre (240, 240).
void Thrpt::OnLupeGis()
{
  Workspace& ws = ctx_.Ws;
  if (lupePressX_ == 0 && lupePressY_ == 0) lupePressX_ = lupePressY_ = 240;
  if (ws.ImageScale == 1 || ws.ImageScale == 2) MakeLupePicture(lupePressX_, lupePressY_);
  OpenMagnifier(true);
  ws.Bench.MagnifierPositionMode = true;
}

// Empties the three workspace pictures before the window closes.
void Thrpt::OnRETURclick()
{
  Workspace& ws = ctx_.Ws;
  ws.ScreenBitmap.Reset();
  ws.LupeBitmap.Reset();
  ws.ResultBitmap.Reset();
  close();
}

// NotXor means that drawing the same rectangle twice restores the pixels underneath, and this is
// how the band is erased. The corners are sorted so that a drag in any direction gives the same
// rectangle. The canvas's mode and brush are restored at the end.
void Thrpt::DrawBand()
{
  Canvas& c = PaintBox6->Draw();
  const PenMode mode = c.Mode;
  const BrushStyle brush = c.Brush;
  c.Mode = PenMode::NotXor;
  c.PenColour = clRed;
  c.Brush = BrushStyle::Clear;
  c.Rectangle(std::min(bandX1_, bandX2_), std::min(bandY1_, bandY2_), std::max(bandX1_, bandX2_) + 1,
              std::max(bandY1_, bandY2_) + 1);
  c.Mode = mode;
  c.Brush = brush;
}

// The three cases do not exclude each other, so a single press can start a frame, go to the
// similarity run and open the magnifier. An armed frame is used up by this press.
void Thrpt::OnPaint6MD(int x, int y)
{
  Workspace& ws = ctx_.Ws;
  if (frameArmed_) {
    frameArmed_ = false;
    frameDrawing_ = true;
    bandX1_ = bandX2_ = x;
    bandY1_ = bandY2_ = y;
    DrawBand();
  }
  if (similarity_.Active()) {
    similarity_.Press(ws, x, y, PaintBox6->Picture());
    PaintBox6->update();
  }
  if (ws.Bench.MagnifierPositionMode) {
    lupePressX_ = x;
    lupePressY_ = y;
    MakeLupePicture(x, y);
    // The spin limits are kept in a snapshot at the moment the magnifier opens.
    ws.Bench.StretchSnapshot = SpinLimits();
    OpenMagnifier(false);
  }
}

// The band is erased at its old corner, moved and drawn again before the range check, so it
// follows the pointer even outside the image.
void Thrpt::OnPaint6MM(int x, int y)
{
  Workspace& ws = ctx_.Ws;
  if (frameDrawing_) {
    DrawBand();
    bandX2_ = x;
    bandY2_ = y;
    DrawBand();
  }
  if (!(x > 0 && x <= 480 && y > 0 && y <= 480)) return;
  Panel3->setText(ToQt("X=" + RightAligned(x, 3) + " Y=" + RightAligned(y, 3)));
  if (ws.CoordsOn) {
    // Example: with reference column 240, pointer x = 250 and a scale of 0.001, l = L0 + 0.01.
    // Rows above the reference row give a larger b. The text is drawn on the paint box only and is
    // not kept.
    const double l = ws.GeoRefL[0] - (ws.GeoRefX[0] - x) * ws.GeoScaleX;
    const double b = (ws.GeoRefY[0] - y) * ws.GeoScaleY + ws.GeoRefB[0];
    Canvas& c = PaintBox6->Draw();
    c.TextOut(2, 466, "L=" + FormatDegrees(l) + " B=" + FormatDegrees(b));
  }
  SetWidgetCursor(PaintBox6, ws.Bench.MagnifierPositionMode ? 4 : 1);
}

// The frame runs from the press corner to the release point. The band drawn last stays on the
// paint box.
void Thrpt::OnPain6MU(int x, int y)
{
  if (!frameDrawing_) return;
  frameDrawing_ = false;
  SetClassFrame(ctx_.Ws.Bench, bandX1_, bandY1_, x, y);
}

}  // namespace velumbra
