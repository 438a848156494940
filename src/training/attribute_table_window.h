#pragma once
// TTabel, "Ortavel-Tabelle": the point records of the loaded set as a table.
// The attribute values can be edited with a check of their column's type,
// taken back into the records, written to the point-record file, printed and
// exported as the spreadsheet "ExlDatei.xls" in the set's "doku" folder.
#include <QDialog>
#include <array>

#include "workspace/app_context.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace velumbra {

class TTabel : public QDialog {
  Q_OBJECT
 public:
  explicit TTabel(AppContext context, QWidget* parent = nullptr);

  QTableWidget* StringGrid1 = nullptr;
  QLabel* Label2 = nullptr;
  std::array<QPushButton*, 7> Buttons{};  // Button1..Button6
  bool Modified() const { return modified_; }

  // The Enter key on the current cell: the type check and the cursor move.
  void OnStringGrid1Enter();
  void OnButton6Click();  // "Änderungen übernehmen"
  void OnButton2Click();  // "Speichern->DOC"
  void OnButton3Click();  // "Speichern->EXCEL"
  void OnButton5Click();  // "Datei.Drucken"
  void OnButton1Click();  // "Zurück"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FillGrid();

  AppContext ctx_;
  bool modified_ = false;
};

}  // namespace velumbra
