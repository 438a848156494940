#pragma once
// "Trennbarkeit und Genauigkeit": how well the trained classes can be told
// apart (Jeffries-Matusita distances and the training hints) and how well the
// last classification agrees with the marked areas (confusion table,
// producer's and user's accuracy, overall accuracy, kappa). The tables can be
// printed and written as the worksheet "Genauigkeit.xls" in the set's "doku"
// folder. The statistics window opens it on the separability, the results
// window on the accuracy; both tables are always shown.
#include <QDialog>
#include <string>
#include <vector>

#include "workspace/app_context.h"

class QPlainTextEdit;
class QPushButton;

namespace velumbra {

class TQuality : public QDialog {
  Q_OBJECT
 public:
  enum class Focus { Separability, Accuracy };
  TQuality(AppContext context, Focus focus, QWidget* parent = nullptr);

  QPlainTextEdit* SeparabilityText = nullptr;
  QPlainTextEdit* AccuracyText = nullptr;
  QPushButton* PrintButton = nullptr;   // DRUCKEN
  QPushButton* ExportButton = nullptr;  // Tabelle->Doku
  QPushButton* BackButton = nullptr;    // zurück

  // The shown lines, UTF-8.
  const std::vector<std::string>& SeparabilityShown() const { return separability_; }
  const std::vector<std::string>& AccuracyShown() const { return accuracy_; }

  void OnPrintClick();
  void OnExportClick();

  // The worksheet's place: doku/Genauigkeit.xls in the set's folder.
  static std::string SpreadsheetPath(const Workspace& ws);

 private:
  AppContext ctx_;
  std::vector<std::string> separability_;
  std::vector<std::string> accuracy_;
};

}  // namespace velumbra
