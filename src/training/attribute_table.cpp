/*
 * Turns the workspace's point records into a ten-column table and back. It checks each typed cell
 * against the type character of its column and feeds the same rows into a spreadsheet and a
 * printout. TableRows builds the grid from PointRecords, the window checks edits with
 * TableCellPasses and moves the cursor with NextTableCell, and TakeTableIntoRecords writes the
 * attribute columns back as fixed-width fields. All column types come from TableTypes, so the key
 * column counts as text and each attribute column follows its header character. BuildSpreadsheet
 * serves both the file writer and the byte producer, so the two give the same cells.
 */
#include "training/attribute_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/files.h"
#include "platform/printer.h"
#include "tools/point_records.h"
#include "training/xls_export.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// Removes every blank, not only leading and trailing ones, so "1 234" becomes "1234".
std::string WithoutBlanks(std::string text)
{
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

// Accepts one leading '+', which from_chars rejects by itself, and requires the whole text to be
// consumed: "+12" gives 12, while "12a", "", "+" and values outside int32 give nullopt.
std::optional<std::int32_t> WholeNumber(const std::string& text)
{
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  std::int32_t value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (begin == end || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Chosen: a decimal number may carry a point or the German comma.
std::optional<double> DecimalNumber(std::string text)
{
  // The comma becomes a point before parsing, so "3,5" is read as 3.5.
  std::replace(text.begin(), text.end(), ',', '.');
  // The text needs at least one digit and may hold only sign, point, digit or exponent characters,
  // so "inf", "nan" and hex forms never reach strtod.
  if (text.empty() || text.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  if (text.find_first_not_of("+-.0123456789eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod must consume the whole text and give a finite value, so "1.2.3" fails because it stops
  // early, and "1e999" fails because it is infinite.
  if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// Prepends "1" so that character c of the result is the type of table column c: the key column 1
// is always text, and the header record's type characters follow for columns 2..9.
std::string TableTypes(const Workspace& ws) { return "1" + Copy(ws.PointRecords[0], 10, 8); }

char TableColumnType(const std::string& types, int column)
{
  // Column 0 and any column past the end of types get '0', which TableCellPasses never lets pass
  // and the export skips.
  return column >= 1 && static_cast<std::size_t>(column) <= types.size() ? types[static_cast<std::size_t>(column - 1)]
                                                                         : '0';
}

std::vector<TableRow> TableRows(const Workspace& ws)
{
  // One row per point record plus heading row 0, so PointRecords must hold entries 1..PointCount.
  std::vector<TableRow> rows(static_cast<std::size_t>(ws.PointCount) + 1);
  rows[0][0] = "Nr.";
  rows[0][1] = "Xpos_Ypos";
  // Headings of columns 2..9 are PointClassNames 1..8.
  for (int c = 2; c <= 9; ++c) rows[0][static_cast<std::size_t>(c)] = ws.PointClassNames[static_cast<std::size_t>(c - 1)];
  for (int r = 1; r <= ws.PointCount; ++r) {
    const std::string& record = ws.PointRecords[static_cast<std::size_t>(r)];
    TableRow& row = rows[static_cast<std::size_t>(r)];
    row[0] = std::to_string(r);
    row[1] = Copy(record, 1, 8);
    // Attribute f goes to column f+1, so attribute 1 lands in column 2.
    for (int f = 1; f <= 8; ++f) row[static_cast<std::size_t>(f + 1)] = PointRecordField(record, f);
  }
  return rows;
}

// Mended: the first attribute stands in column 2, where Enter also leads
// from the end of a row; the editor is on there too, so every attribute can
// be edited (columns 3..9 only had left the first one out).
bool TableCellEditable(int column) { return column >= 2 && column <= 9; }

// Blanks are removed before the number checks, so "1 000" passes as a whole number. Type '1'
// accepts even empty text, while '2' and '3' reject it.
bool TableCellPasses(char type, const std::string& text)
{
  switch (type) {
    case '1': return true;
    case '2': return WholeNumber(WithoutBlanks(text)).has_value();
    case '3': return DecimalNumber(WithoutBlanks(text)).has_value();
    default: return false;
  }
}

std::pair<int, int> NextTableCell(int column, int row, int rowCount)
{
  // With TableColumns 10 and five grid rows: (4,2) goes to (5,2), (9,2) to (2,3), and (9,4) wraps
  // to (2,1). Heading row 0 is never reached.
  if (column < TableColumns - 1) return {column + 1, row};
  if (row < rowCount - 1) return {2, row + 1};
  return {2, 1};
}

void TakeTableIntoRecords(Workspace& ws, const std::vector<TableRow>& rows)
{
  // Stops at whichever runs out first, the records or the given rows, so a shorter grid leaves the
  // later records as they are.
  for (int r = 1; r <= ws.PointCount && static_cast<std::size_t>(r) < rows.size(); ++r) {
    std::string joined;
    for (int c = 2; c <= 9; ++c) {
      std::string piece = WithoutBlanks(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
      // Every value is padded or cut to PointValueWidth and followed by one blank, which keeps
      // each field at a fixed offset.
      piece.resize(PointValueWidth, ' ');
      joined += piece + ' ';
    }
    std::string& record = ws.PointRecords[static_cast<std::size_t>(r)];
    // The record keeps its first nine characters, the joined fields follow, and the result is cut
    // to 120 characters.
    record = (Copy(record, 1, 9) + joined).substr(0, 120);
  }
}

std::string SpreadsheetFileName(const Workspace& ws)
{
  return files::Join(files::Join(ws.SetDir, "doku"), "ExlDatei.xls");
}

namespace {

TXLSExport BuildSpreadsheet(const Workspace& ws, const std::string& fileName)
{
  TXLSExport sheet(fileName);
  const std::vector<TableRow> rows = TableRows(ws);
  // Spreadsheet column c-1 holds table column c, so the row-number column is left out and the key
  // lands in column 0.
  for (int c = 1; c <= 9; ++c) sheet.WriteText(c - 1, 0, rows[0][static_cast<std::size_t>(c)]);
  const std::string types = TableTypes(ws);
  for (int r = 1; r <= ws.PointCount; ++r) {
    const std::string& record = ws.PointRecords[static_cast<std::size_t>(r)];
    for (int i = 1; i <= 9; ++i) {
      // i == 1 is the key taken from the record's start; the other values are attribute i-1.
      // Blanks are removed from both.
      const std::string field = WithoutBlanks(i == 1 ? Copy(record, 1, 8) : PointRecordField(record, i - 1));
      switch (TableColumnType(types, i)) {
        case '1':
          sheet.WriteText(i - 1, r, field);
          break;
        case '2':
          // A value that does not convert writes no cell at all, leaving a gap instead of text.
          if (const auto value = WholeNumber(field)) sheet.WriteInteger(i - 1, r, *value);
          break;
        case '3':
          if (const auto value = DecimalNumber(field)) sheet.WriteDecimal(i - 1, r, *value);
          break;
        default:
          break;
      }
    }
  }
  return sheet;
}

}  // namespace

void WriteAttributeSpreadsheet(const Workspace& ws, const std::string& fileName)
{
  BuildSpreadsheet(ws, fileName).Close();
}

std::string AttributeSpreadsheetBytes(const Workspace& ws)
{
  // An empty file name is passed here, and Finish takes the place of Close before the bytes are
  // read back.
  TXLSExport sheet = BuildSpreadsheet(ws, {});
  sheet.Finish();
  return sheet.Bytes();
}

bool PrintPointRecords(const Workspace& ws, Printer& printer)
{
  // When BeginDoc fails, nothing is printed and false is returned before a font is set.
  if (!printer.BeginDoc("Ortavel-Tabelle")) return false;
  FontSpec font;
  font.Name = "Courier New";
  font.PointSize = 10;
  printer.SetFont(font);
  // Prints from record 0, the header, through record PointCount, one line each.
  for (int r = 0; r <= ws.PointCount; ++r) printer.WriteLine(ws.PointRecords[static_cast<std::size_t>(r)]);
  // The line feed, form feed and carriage return that ended the old
  // line-printer stream end the document here.
  printer.EndDoc();
  return true;
}

}  // namespace velumbra
