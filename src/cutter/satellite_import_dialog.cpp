/*
 * A modal dialog that gathers raster files, lists their bands as checkable, reorderable items,
 * collects the window, percentiles, satellite, date and target, and runs ImportScene on the
 * calling thread. AddFiles checks each file alone, then Relist rebuilds source_ and both lists
 * from files_, so the band list always mirrors files_. OnStartClick turns the checked rows, in
 * list order, into ImportOptions and pumps events from the progress callback. While running_ is
 * set, Cancel, Escape and closing the window only raise cancelRequested_, which the callback
 * returns to the import. On success the first channel file is kept in imported_ and the dialog is
 * accepted.
 */
#include "cutter/satellite_import_dialog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/io_error.h"
#include "platform/latin1.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

QPushButton* Button(const char* utf8, QWidget* parent, const char* objectName)
{
  auto* b = new QPushButton(QString::fromUtf8(utf8), parent);
  b->setObjectName(objectName);
  return b;
}

QDoubleSpinBox* PercentBox(double value, QWidget* parent, const char* objectName)
{
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(objectName);
  s->setRange(0, 100);
  s->setDecimals(2);
  s->setSingleStep(0.5);
  s->setSuffix(QStringLiteral(" %"));
  s->setValue(value);
  return s;
}

// QSpinBox holds values to 0..1000000; whether the window fits the band is checked by ImportScene,
// not here.
QSpinBox* PixelBox(QWidget* parent, const char* objectName)
{
  auto* s = new QSpinBox(parent);
  s->setObjectName(objectName);
  s->setRange(0, 1000000);
  return s;
}

// The spin box shows two decimals; the import counts in hundredths.
int Hundredths(const QDoubleSpinBox* box)
{
  // Rounding rather than truncating matters: 0.29 * 100 can come out as 28.999…, which a cast
  // alone would turn into 28 instead of 29.
  return static_cast<int>(std::lround(box->value() * 100));
}

}  // namespace

SatelliteImportDialog::SatelliteImportDialog(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("SatelliteImportDialog");
  setWindowTitle(QString::fromUtf8("Satellitenszene importieren"));
  auto* top = new QVBoxLayout(this);

  auto* filesGroup =
      new QGroupBox(QString::fromUtf8("Dateien (GeoTIFF, JPEG 2000 oder Landsat-Metadaten *_MTL.txt)"), this);
  auto* filesLayout = new QHBoxLayout(filesGroup);
  FileList = new QListWidget(filesGroup);
  FileList->setObjectName("FileList");
  FileList->setMaximumHeight(80);
  auto* fileButtons = new QVBoxLayout;
  AddButton = Button("Datei hinzufügen …", filesGroup, "AddButton");
  ClearButton = Button("Liste leeren", filesGroup, "ClearButton");
  fileButtons->addWidget(AddButton);
  fileButtons->addWidget(ClearButton);
  fileButtons->addStretch();
  filesLayout->addWidget(FileList, 1);
  filesLayout->addLayout(fileButtons);
  top->addWidget(filesGroup);

  auto* bandsGroup =
      new QGroupBox(QString::fromUtf8("Bänder: angehakt wird ein Kanal, in dieser Reihenfolge (höchstens 8)"), this);
  auto* bandsLayout = new QHBoxLayout(bandsGroup);
  BandList = new QListWidget(bandsGroup);
  BandList->setObjectName("BandList");
  auto* bandButtons = new QVBoxLayout;
  UpButton = Button("Nach oben", bandsGroup, "UpButton");
  DownButton = Button("Nach unten", bandsGroup, "DownButton");
  bandButtons->addWidget(UpButton);
  bandButtons->addWidget(DownButton);
  bandButtons->addStretch();
  bandsLayout->addWidget(BandList, 1);
  bandsLayout->addLayout(bandButtons);
  top->addWidget(bandsGroup, 1);

  auto* settings = new QGroupBox(QString::fromUtf8("Einstellungen"), this);
  auto* grid = new QGridLayout(settings);
  WindowBox = new QCheckBox(QString::fromUtf8("Ausschnitt (Pixel des ersten Bands)"), settings);
  WindowBox->setObjectName("WindowBox");
  WindowX = PixelBox(settings, "WindowX");
  WindowY = PixelBox(settings, "WindowY");
  WindowWidth = PixelBox(settings, "WindowWidth");
  WindowHeight = PixelBox(settings, "WindowHeight");
  grid->addWidget(WindowBox, 0, 0, 1, 4);
  const std::pair<const char*, QSpinBox*> windowFields[] = {
      {"X:", WindowX}, {"Y:", WindowY}, {"Breite:", WindowWidth}, {"Höhe:", WindowHeight}};
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(windowFields[i].first), settings), 1, 2 * i);
    grid->addWidget(windowFields[i].second, 1, 2 * i + 1);
    // The four pixel boxes start disabled and follow WindowBox through the toggled connection
    // below.
    windowFields[i].second->setEnabled(false);
  }
  connect(WindowBox, &QCheckBox::toggled, this, [this](bool on) {
    for (QSpinBox* s : {WindowX, WindowY, WindowWidth, WindowHeight}) s->setEnabled(on);
  });
  // The defaults 100 and 9900 hundredths show as 1.00 % and 99.00 %.
  LowPercent = PercentBox(DefaultLowPercentile / 100.0, settings, "LowPercent");
  HighPercent = PercentBox(DefaultHighPercentile / 100.0, settings, "HighPercent");
  grid->addWidget(new QLabel(QString::fromUtf8("Unteres Perzentil:"), settings), 2, 0, 1, 2);
  grid->addWidget(LowPercent, 2, 2, 1, 2);
  grid->addWidget(new QLabel(QString::fromUtf8("Oberes Perzentil:"), settings), 2, 4, 1, 2);
  grid->addWidget(HighPercent, 2, 6, 1, 2);
  SatelliteEdit = new QLineEdit(settings);
  SatelliteEdit->setObjectName("SatelliteEdit");
  DateEdit = new QLineEdit(settings);
  DateEdit->setObjectName("DateEdit");
  DateEdit->setPlaceholderText(QStringLiteral("TT-MM-JJJJ"));
  grid->addWidget(new QLabel(QString::fromUtf8("Satellit:"), settings), 3, 0, 1, 2);
  grid->addWidget(SatelliteEdit, 3, 2, 1, 2);
  grid->addWidget(new QLabel(QString::fromUtf8("Aufnahmedatum:"), settings), 3, 4, 1, 2);
  grid->addWidget(DateEdit, 3, 6, 1, 2);
  top->addWidget(settings);

  auto* target = new QGroupBox(QString::fromUtf8("Ziel: NAME1.lan … NAMEk.lan mit NAME1.DOC …"), this);
  auto* targetLayout = new QGridLayout(target);
  // The target folder starts as the viewer's project folder, or the current directory when that is
  // empty.
  FolderEdit = new QLineEdit(
      ToQt(ctx_.Ws.ViewerProjectDir.empty() ? files::CurrentDirectory() : ctx_.Ws.ViewerProjectDir), target);
  FolderEdit->setObjectName("FolderEdit");
  NameEdit = new QLineEdit(QStringLiteral("szene"), target);
  NameEdit->setObjectName("NameEdit");
  TargetButton = Button("Ziel wählen …", target, "TargetButton");
  targetLayout->addWidget(new QLabel(QString::fromUtf8("Ordner:"), target), 0, 0);
  targetLayout->addWidget(FolderEdit, 0, 1);
  targetLayout->addWidget(TargetButton, 0, 2);
  targetLayout->addWidget(new QLabel(QString::fromUtf8("Name:"), target), 1, 0);
  targetLayout->addWidget(NameEdit, 1, 1);
  top->addWidget(target);

  Progress = new QProgressBar(this);
  Progress->setObjectName("Progress");
  // A range of 0..1000 gives per-mille steps; the progress callback maps done/total onto it.
  Progress->setRange(0, 1000);
  Progress->setValue(0);
  top->addWidget(Progress);
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  top->addWidget(StatusLabel);
  auto* buttons = new QHBoxLayout;
  StartButton = Button("Importieren", this, "StartButton");
  CancelButton = Button("Abbrechen", this, "CancelButton");
  buttons->addStretch();
  buttons->addWidget(StartButton);
  buttons->addWidget(CancelButton);
  top->addLayout(buttons);
  resize(640, 620);

  connect(AddButton, &QPushButton::clicked, this, [this] { Guarded(ctx_.Dlg, [this] { OnAddClick(); }); });
  // Clearing files_ and relisting empties source_, both lists and the band checks.
  connect(ClearButton, &QPushButton::clicked, this, [this] {
    files_.clear();
    Relist();
  });
  connect(UpButton, &QPushButton::clicked, this, [this] { MoveBand(-1); });
  connect(DownButton, &QPushButton::clicked, this, [this] { MoveBand(1); });
  connect(TargetButton, &QPushButton::clicked, this, [this] { Guarded(ctx_.Dlg, [this] { OnTargetClick(); }); });
  connect(StartButton, &QPushButton::clicked, this, [this] { Guarded(ctx_.Dlg, [this] { OnStartClick(); }); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { OnCancelClick(); });
}

void SatelliteImportDialog::OnAddClick()
{
  FileDialogRequest request;
  request.Title = "Satellitendaten w\xE4hlen";
  request.Filter = "GeoTIFF|*.tif|JPEG 2000|*.jp2|Landsat-Metadaten|*_MTL.txt|Alle Dateien|*.*";
  const auto chosen = ctx_.Dlg.OpenFile(request);
  // One file per click; nothing is added when the file dialog is cancelled.
  if (chosen) AddFiles({*chosen});
}

void SatelliteImportDialog::AddFiles(const std::vector<std::string>& added)
{
  for (const std::string& f : added) {
    // Each file is listed on its own first, so that one unreadable file does
    // not cost the others.
    try {
      // Only the result of the check matters here; the bands are read again for all files in
      // Relist.
      ListSourceBands({f});
      files_.push_back(f);
    } catch (const ImportError& e) {
      ctx_.Dlg.Message(e.what());
    } catch (const IoError& e) {
      ctx_.Dlg.Message(e.UserText());
    }
  }
  Relist();
}

void SatelliteImportDialog::Relist()
{
  // Everything is rebuilt from files_, so earlier checks and band order are lost whenever a file
  // is added or the list is cleared.
  FileList->clear();
  BandList->clear();
  source_ = {};
  for (const std::string& f : files_) FileList->addItem(ToQt(files::NameOf(f)));
  if (!files_.empty()) source_ = ListSourceBands(files_);
  for (std::size_t i = 0; i < source_.Bands.size(); ++i) {
    const SourceBand& b = source_.Bands[i];
    auto* item = new QListWidgetItem(ToQt(b.Title + "   (" + files::NameOf(b.File) + ")"), BandList);
    // The item keeps its 1-based index into source_.Bands, the form ImportOptions::Bands expects,
    // so moving rows changes the channel order but never which band a row stands for.
    item->setData(Qt::UserRole, static_cast<int>(i) + 1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The first MaxImportChannels bands start checked, e.g. bands 1..8 of eleven; the rest start
    // unchecked.
    item->setCheckState(i < static_cast<std::size_t>(MaxImportChannels) ? Qt::Checked : Qt::Unchecked);
  }
  // The window starts as the whole of the first band.
  if (!source_.Bands.empty()) {
    WindowWidth->setValue(source_.Bands.front().Width);
    WindowHeight->setValue(source_.Bands.front().Height);
  }
  // The source's satellite and date fill only empty fields, so text the user typed survives a
  // relist.
  if (SatelliteEdit->text().isEmpty()) SatelliteEdit->setText(ToQt(source_.Satellite));
  if (DateEdit->text().isEmpty()) DateEdit->setText(ToQt(source_.Date));
}

void SatelliteImportDialog::MoveBand(int step)
{
  const int row = BandList->currentRow();
  const int to = row + step;
  // Nothing happens with no current row or at either end, e.g. row 0 with step -1 gives to = -1.
  if (row < 0 || to < 0 || to >= BandList->count()) return;
  QListWidgetItem* item = BandList->takeItem(row);
  BandList->insertItem(to, item);
  BandList->setCurrentRow(to);
}

void SatelliteImportDialog::OnTargetClick()
{
  FileDialogRequest request;
  request.Title = "Ziel der Szene: Name des ersten Kanals";
  request.Filter = "LAN|*.lan";
  request.DefaultExt = "lan";
  request.InitialDir = FromQt(FolderEdit->text());
  request.FileName = FromQt(NameEdit->text()) + "1.lan";
  const auto chosen = ctx_.Dlg.SaveFile(request);
  if (!chosen) return;
  // "NAME1.lan" chosen gives NAME; any other name is taken whole.
  std::string name = files::NameOf(*chosen);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  // "szene1.lan" gives "szene"; "b11.lan" gives "b1"; a bare "1.lan" keeps "1" because the name
  // would otherwise become empty.
  if (name.size() > 1 && name.back() == '1') name.pop_back();
  FolderEdit->setText(ToQt(files::FolderOf(*chosen)));
  NameEdit->setText(ToQt(name));
}

void SatelliteImportDialog::SetRunning(bool running)
{
  running_ = running;
  // CancelButton stays enabled so it can raise cancelRequested_ during the run.
  for (QWidget* w : std::initializer_list<QWidget*>{AddButton, ClearButton, BandList, UpButton, DownButton, WindowBox,
                                                    LowPercent, HighPercent, SatelliteEdit, DateEdit, FolderEdit,
                                                    NameEdit, TargetButton, StartButton})
    w->setEnabled(!running);
  // The pixel boxes come back only if WindowBox is checked, keeping the rule set up by the toggled
  // connection.
  for (QSpinBox* s : {WindowX, WindowY, WindowWidth, WindowHeight}) s->setEnabled(!running && WindowBox->isChecked());
}

void SatelliteImportDialog::OnStartClick()
{
  // processEvents in the progress callback can deliver events while the import runs; this flag
  // stops a second import from starting inside the first.
  if (running_) return;
  ImportOptions o;
  // Checked rows are read top to bottom, so the list order is the channel order.
  for (int row = 0; row < BandList->count(); ++row)
    if (BandList->item(row)->checkState() == Qt::Checked)
      o.Bands.push_back(BandList->item(row)->data(Qt::UserRole).toInt());
  if (o.Bands.empty()) {
    ctx_.Dlg.Message("Bitte mindestens ein Band anhaken.");
    return;
  }
  // More than MaxImportChannels checked rows are refused before any import work starts.
  if (o.Bands.size() > static_cast<std::size_t>(MaxImportChannels)) {
    ctx_.Dlg.Message(
        "Bitte h\xF6"
        "chstens 8 B\xE4nder anhaken.");
    return;
  }
  o.LowPercentile = Hundredths(LowPercent);
  o.HighPercentile = Hundredths(HighPercent);
  if (WindowBox->isChecked())
    o.Window = ImportWindow{WindowX->value(), WindowY->value(), WindowWidth->value(), WindowHeight->value()};
  o.Folder = FromQt(FolderEdit->text().trimmed());
  o.Name = FromQt(NameEdit->text().trimmed());
  o.Satellite = FromQt(SatelliteEdit->text().trimmed());
  o.Date = FromQt(DateEdit->text().trimmed());

  // The flag and imported_ are reset before each run so a cancel or result from an earlier run
  // does not carry over.
  cancelRequested_ = false;
  imported_.clear();
  SetRunning(true);
  StatusLabel->setText(QString::fromUtf8("Import läuft …"));
  Progress->setValue(0);
  ImportResult result;
  try {
    result = ImportScene(source_, o, [this](std::int64_t done, std::int64_t total) {
      // Per-mille of the rows done, e.g. 250 of 1000 rows gives 250; a zero total shows 0.
      Progress->setValue(total > 0 ? static_cast<int>(done * 1000 / total) : 0);
      // The window keeps answering between blocks of rows; "Abbrechen" sets
      // the flag read here.
      QCoreApplication::processEvents();
      // Returning false is the callback's cancel signal to ImportScene.
      return !cancelRequested_;
    });
  } catch (const ImportError& e) {
    SetRunning(false);
    StatusLabel->clear();
    Progress->setValue(0);
    ctx_.Dlg.Message(e.what());
    return;
  } catch (...) {
    SetRunning(false);
    StatusLabel->clear();
    Progress->setValue(0);
    throw;
  }
  SetRunning(false);
  // A cancelled import has written nothing, so the dialog stays open and only says so.
  if (result.Cancelled) {
    Progress->setValue(0);
    StatusLabel->setText(QString::fromUtf8("Abgebrochen – es wurde nichts geschrieben."));
    return;
  }
  // imported_ holds the path of the first channel file written, NAME1.lan.
  imported_ = result.Channels.front().File;
  accept();
}

void SatelliteImportDialog::OnCancelClick()
{
  // While importing, Cancel only asks the progress callback to stop; otherwise it closes the
  // dialog.
  if (running_)
    cancelRequested_ = true;
  else
    QDialog::reject();
}

// Escape reaches the dialog through reject, so without this override it would close the dialog in
// the middle of an import.
void SatelliteImportDialog::reject()
{
  // Escape while the import runs stops it; the dialog stays open to say so.
  if (running_)
    cancelRequested_ = true;
  else
    QDialog::reject();
}

void SatelliteImportDialog::closeEvent(QCloseEvent* event)
{
  // Closing the window during an import is refused and turned into a cancel request, so the dialog
  // stays open until ImportScene has returned.
  if (running_) {
    cancelRequested_ = true;
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace velumbra
