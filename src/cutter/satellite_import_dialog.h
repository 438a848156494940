#pragma once
// "Satellitenszene importieren": the dialog that turns satellite bands
// (GeoTIFF, JPEG 2000, a Landsat metadata file) into a LAN scene. It lists
// the bands of the chosen files, lets the user pick and order up to eight
// channels, a window, the percentiles, satellite, date, target folder and
// name, and runs the import with a progress bar and "Abbrechen". The window
// stays responsive: the import hands control back between blocks of rows.
#include <QDialog>
#include <string>
#include <vector>

#include "cutter/satellite_import.h"
#include "workspace/app_context.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace velumbra {

class SatelliteImportDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SatelliteImportDialog(AppContext context, QWidget* parent = nullptr);

  QListWidget* FileList = nullptr;
  QPushButton* AddButton = nullptr;    // "Datei hinzufügen …"
  QPushButton* ClearButton = nullptr;  // "Liste leeren"
  QListWidget* BandList = nullptr;     // checkable, in channel order
  QPushButton* UpButton = nullptr;     // "Nach oben"
  QPushButton* DownButton = nullptr;   // "Nach unten"
  QCheckBox* WindowBox = nullptr;      // "Ausschnitt"
  QSpinBox* WindowX = nullptr;
  QSpinBox* WindowY = nullptr;
  QSpinBox* WindowWidth = nullptr;
  QSpinBox* WindowHeight = nullptr;
  QDoubleSpinBox* LowPercent = nullptr;
  QDoubleSpinBox* HighPercent = nullptr;
  QLineEdit* SatelliteEdit = nullptr;
  QLineEdit* DateEdit = nullptr;
  QLineEdit* FolderEdit = nullptr;
  QLineEdit* NameEdit = nullptr;
  QPushButton* TargetButton = nullptr;  // "Ziel wählen …"
  QProgressBar* Progress = nullptr;
  QLabel* StatusLabel = nullptr;
  QPushButton* StartButton = nullptr;   // "Importieren"
  QPushButton* CancelButton = nullptr;  // "Abbrechen"

  // Adds files (program names) and lists their bands anew; a file that
  // cannot be read is reported and left out.
  void AddFiles(const std::vector<std::string>& files);
  void OnAddClick();
  void OnTargetClick();
  void OnStartClick();
  void OnCancelClick();
  void MoveBand(int step);

  bool Running() const { return running_; }
  // The first channel file of the finished import; "" before or after a cancel.
  const std::string& ImportedScene() const { return imported_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Relist();
  void SetRunning(bool running);

  AppContext ctx_;
  std::vector<std::string> files_;
  SceneSource source_;
  bool running_ = false;
  bool cancelRequested_ = false;
  std::string imported_;
};

}  // namespace velumbra
