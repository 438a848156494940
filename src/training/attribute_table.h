#pragma once
// The attribute table of the point records, without its window: the types of
// the table's columns, the check of a typed cell, the cursor's way through
// the grid, taking the table back into the records, the spreadsheet export
// and the printout.
#include <array>
#include <string>
#include <vector>

namespace velumbra {

struct Workspace;
class Printer;

// Table columns: 0 the row number, 1 the key, 2..9 the attribute values 1..8.
constexpr int TableColumns = 10;
using TableRow = std::array<std::string, TableColumns>;

// "1" followed by the header's eight type digits (characters 10..17):
// character c (1..9) is the type of table column c.
std::string TableTypes(const Workspace& ws);
// The type character of table column c (1..9); the key column is "1".
char TableColumnType(const std::string& types, int column);

// Row 0 (headings) and rows 1..PointCount, as the grid shows them.
std::vector<TableRow> TableRows(const Workspace& ws);
// The cell editor is on in the attribute columns 2..9 only.
bool TableCellEditable(int column);
// The check on Enter: type "1" always passes, "2" a whole number, "3" a
// decimal number (point or comma; blanks are ignored), any other type never.
bool TableCellPasses(char type, const std::string& text);
// Where the cursor goes after a passed check: one column right; from the last
// column to column 2 of the next row, from the last row to column 2 of row 1.
std::pair<int, int> NextTableCell(int column, int row, int rowCount);

// "Änderungen übernehmen": the attribute cells of every row (blanks removed,
// padded or cut to ten characters, each followed by a blank) after the
// record's first 9 characters, cut to 120.
void TakeTableIntoRecords(Workspace& ws, const std::vector<TableRow>& rows);

// SetDir\doku\ExlDatei.xls.
std::string SpreadsheetFileName(const Workspace& ws);
// The spreadsheet of the point records: row 0 the headings of columns 1..9,
// then per record its key as text and its values by their column types
// (text, whole number, decimal number; type 0 and values that do not
// convert give no cell). Replaces the file in one rename.
void WriteAttributeSpreadsheet(const Workspace& ws, const std::string& fileName);
// The spreadsheet's bytes (as WriteAttributeSpreadsheet writes them).
std::string AttributeSpreadsheetBytes(const Workspace& ws);

// "Datei.Drucken": header and records one per line in a fixed font.
// False when the print dialog was cancelled.
bool PrintPointRecords(const Workspace& ws, Printer& printer);

}  // namespace velumbra
