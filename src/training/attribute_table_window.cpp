/*
 * Shows the workspace's point records in an editable QTableWidget, checks each cell on Enter and
 * moves the cursor, and writes changes back through the attribute-table functions. FillGrid
 * rebuilds every item from TableRows. OnButton6Click reads the grid back into the records and
 * refills it. modified_ tracks whether the records changed since the last save, so that "Zurück"
 * can ask before closing. Button handlers run inside Guarded with the context's dialog object.
 * Enter reaches the same check two ways: through the event filter when no editor is open, and
 * through the delegate's closeEditor signal when one is.
 */
#include "training/attribute_table_window.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/widget_makers.h"
#include "tools/point_records.h"
#include "training/attribute_table.h"
#include "workspace/workspace.h"

namespace velumbra {

TTabel::TTabel(AppContext context, QWidget* parent) : QDialog(parent), ctx_(context)
{
  setObjectName("TTabel");
  setWindowTitle(QStringLiteral("Ortavel-Tabelle"));
  BuildControls();
  FillGrid();
  // Cleared after FillGrid so that building the grid does not count as a change.
  modified_ = false;
}

void TTabel::BuildControls()
{
  resize(1100, 600);
  QLabel* heading = MakeLabel(QStringLiteral("Bearbeitung der Zusatzdatentabelle"), this, 10, 6, 500, 28);
  QFont big = heading->font();
  big.setPointSize(14);
  big.setBold(true);
  heading->setFont(big);

  StringGrid1 = new QTableWidget(this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setGeometry(10, 40, 1080, 440);
  StringGrid1->setColumnCount(TableColumns);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setFont(QFont(QStringLiteral("Courier New"), 9));
  StringGrid1->setColumnWidth(0, 30);
  StringGrid1->setColumnWidth(1, 90);
  for (int c = 2; c < TableColumns; ++c) StringGrid1->setColumnWidth(c, 116);
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
  // The dialog filters the grid's own events to catch Return/Enter and loss of focus.
  StringGrid1->installEventFilter(this);
  // Enter inside the cell editor ends the edit; the check follows at once.
  connect(StringGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
          [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
            // Only the submit hint, which Enter in the editor gives, starts the check; other ways
            // of closing the editor give another hint and are ignored. The zero-delay timer runs
            // the check once control is back in the event loop, after the close has been handled.
            if (hint == QAbstractItemDelegate::SubmitModelCache)
              QTimer::singleShot(0, this, [this] { OnStringGrid1Enter(); });
          });

  const int y = 492;
  Buttons[6] = MakeButton("Button6", QStringLiteral("Änderungen übernehmen"), this, 10, y, 180);
  Buttons[2] = MakeButton("Button2", QStringLiteral("Speichern->DOC"), this, 200, y, 150);
  Buttons[3] = MakeButton("Button3", QStringLiteral("Speichern->EXCEL"), this, 360, y, 150);
  Buttons[5] = MakeButton("Button5", QStringLiteral("Datei.Drucken"), this, 520, y, 150);
  Buttons[4] = MakeButton("Button4", QStringLiteral("Datei.Anhängen"), this, 680, y, 150);
  Buttons[1] = MakeButton("Button1", QStringLiteral("Zurück"), this, 940, y, 150);
  Label2 = MakeNamedLabel(
      "Label2", QStringLiteral("ACHTUNG: Es können nur Dateien mit der gleichen Datenstruktur aneinandergehängt werden!"),
      this, 10, y + 40, 900);

  // Each click is wrapped the same way, so an exception in any handler goes to Guarded with
  // ctx_.Dlg.
  auto on = [this](QPushButton* button, void (TTabel::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] { Guarded(ctx_.Dlg, [&] { (this->*handler)(); }); });
  };
  on(Buttons[6], &TTabel::OnButton6Click);
  on(Buttons[2], &TTabel::OnButton2Click);
  on(Buttons[3], &TTabel::OnButton3Click);
  on(Buttons[5], &TTabel::OnButton5Click);
  on(Buttons[1], &TTabel::OnButton1Click);
  // "Datei.Anhängen" has no function (the warning beside it refers to it).
}

void TTabel::FillGrid()
{
  // Drops the selection before every item is replaced.
  StringGrid1->clearSelection();
  const std::vector<TableRow> rows = TableRows(ctx_.Ws);
  // The row count follows the current records, so a changed PointCount shows up on the next fill.
  StringGrid1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < TableColumns; ++c) {
      auto* item = new QTableWidgetItem(ToQt(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      // The cell editor works in the attribute columns 2..9 of the records only.
      if (r == 0 || !TableCellEditable(c)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      StringGrid1->setItem(r, c, item);
    }
  }
}

void TTabel::OnStringGrid1Enter()
{
  const int column = StringGrid1->currentColumn();
  const int row = StringGrid1->currentRow();
  // With no current cell, for example in an empty grid, there is nothing to check.
  if (column < 0 || row < 0) return;
  const QTableWidgetItem* item = StringGrid1->item(row, column);
  const std::string text = item ? FromQt(item->text()) : std::string();
  // A failing check leaves the cursor where it is until the cell is corrected. The types are read
  // from the header record on each check.
  if (!TableCellPasses(TableColumnType(TableTypes(ctx_.Ws), column), text)) return;
  // rowCount includes heading row 0, so the wrap from the last record row goes back to row 1.
  const auto [nextColumn, nextRow] = NextTableCell(column, row, StringGrid1->rowCount());
  StringGrid1->setCurrentCell(nextRow, nextColumn);
}

void TTabel::OnButton6Click()
{
  // Every item's text is copied; a missing item leaves its cell empty, which TakeTableIntoRecords
  // turns into a blank-padded field.
  std::vector<TableRow> rows(static_cast<std::size_t>(StringGrid1->rowCount()));
  for (int r = 0; r < StringGrid1->rowCount(); ++r)
    for (int c = 0; c < TableColumns; ++c)
      if (const QTableWidgetItem* item = StringGrid1->item(r, c))
        rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = FromQt(item->text());
  TakeTableIntoRecords(ctx_.Ws, rows);
  // Refilling shows the records as now stored, with blanks removed and values cut to the field
  // width.
  FillGrid();
  // Set only here, so "Zurück" asks only after edits have been taken into the records.
  modified_ = true;
}

void TTabel::OnButton2Click()
{
  // Writes the records as they are, so grid edits not yet taken over with "Änderungen übernehmen"
  // are not included.
  WritePointRecordFile(ctx_.Ws);
  // Cleared after writing so that "Zurück" stops asking.
  modified_ = false;
}

void TTabel::OnButton3Click()
{
  const std::string fileName = SpreadsheetFileName(ctx_.Ws);
  // Creates the folder of the target file before the spreadsheet is written into it.
  files::MakeDirectories(files::FolderOf(fileName));
  WriteAttributeSpreadsheet(ctx_.Ws, fileName);
}

void TTabel::OnButton5Click() { PrintPointRecords(ctx_.Ws, ctx_.Print); }

void TTabel::OnButton1Click()
{
  // Asks only when records were changed since the last save. A yes saves through the same handler
  // as "Speichern->DOC", and the window closes either way.
  if (modified_ && ctx_.Dlg.Question("Ge\xE4nderte Datei speichern?")) OnButton2Click();
  close();
}

bool TTabel::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return and Enter are consumed here, so the grid does no handling of its own for them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Guarded(ctx_.Dlg, [this] { OnStringGrid1Enter(); });
      return true;
    }
  }
  // Losing focus clears the selection, and the event is still passed on.
  if (watched == StringGrid1 && event->type() == QEvent::FocusOut) StringGrid1->clearSelection();
  return QDialog::eventFilter(watched, event);
}

}  // namespace velumbra
