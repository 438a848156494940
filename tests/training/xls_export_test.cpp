/*
 * Tests the spreadsheet writer and the attribute table built on it. TXLSExport is compared byte
 * for byte with hand-built records. Further tests check the whole-number range at which the cell
 * kind changes, and how Close replaces a file. The AttributeTableTest fixture builds a workspace
 * with a header record and two point records. Its tests cover type checks and cursor moves, taking
 * an edited table back into the records, the spreadsheet bytes and file, and the printout.
 */
#include "training/xls_export.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/files.h"
#include "support/recording_printer.h"
#include "support/temp_dir.h"
#include "training/attribute_table.h"
#include "tools/point_records.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Builds a string from a list of byte values, one char per value, so that expected records can be
// written as number lists.
std::string Bytes(std::initializer_list<int> values)
{
  std::string bytes;
  for (const int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// What a sheet holds right after construction, before any cell is written; every expected stream
// below begins with it.
const std::string Bof = Bytes({0x09, 0x08, 0x08, 0x00, 0x00, 0x00, 0x10, 0x00, 0x01, 0x00, 0x00, 0x00});
// What Finish appends at the end; every finished expected stream ends with it.
const std::string Eof = Bytes({0x0A, 0x00, 0x00, 0x00});

TEST(TXLSExport, RecordsByteForByte)
{
  // The name only matters to Close, which this test never calls; Bytes gives the stream built in
  // memory.
  TXLSExport sheet("unused");
  EXPECT_EQ(sheet.Bytes(), Bof);
  sheet.WriteText(2, 1, "Wiese");
  // An empty text still produces a record, only with no text bytes after it.
  sheet.WriteText(0, 0, "");
  // 5 and -1 lie inside the whole-number range, so both come out as the shorter 0x7E record rather
  // than the record that carries eight bytes of double.
  sheet.WriteInteger(1, 3, 5);
  sheet.WriteInteger(1, 4, -1);
  // Row 258 does not fit one byte, so the expected record shows its low byte 2 before its high
  // byte 1.
  sheet.WriteDecimal(0, 258, 2.5);
  sheet.Finish();
  const std::string expected =
      Bof +
      Bytes({0x04, 0x02, 13, 0, 1, 0, 2, 0, 0, 0, 5, 0}) + "Wiese" +
      Bytes({0x04, 0x02, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
      Bytes({0x7E, 0x02, 0x0A, 0, 3, 0, 1, 0, 0, 0, 0x16, 0, 0, 0}) +
      Bytes({0x7E, 0x02, 0x0A, 0, 4, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}) +
      Bytes({0x03, 0x02, 0x0E, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40}) + Eof;
  EXPECT_EQ(sheet.Bytes(), expected);
}

TEST(TXLSExport, WholeNumbersBeyondTheRkRangeKeepTheirValue)
{
  struct Case { std::int32_t Value; bool Rk; };
  // Each limit itself still gives the short 0x7E record. One step past either limit, and the int32
  // maximum, must give the 0x03 record, whose eight bytes from offset 10 hold the value as a
  // double.
  for (const Case c : {Case{TXLSExport::RkMaximum, true}, Case{TXLSExport::RkMinimum, true},
                       Case{TXLSExport::RkMaximum + 1, false}, Case{TXLSExport::RkMinimum - 1, false},
                       Case{2147483647, false}}) {
    TXLSExport sheet("unused");
    sheet.WriteInteger(0, 0, c.Value);
    // Removing the leading Bof bytes leaves only the one cell record.
    const std::string cell = sheet.Bytes().substr(Bof.size());
    ASSERT_EQ(cell[0], c.Rk ? 0x7E : 0x03) << c.Value;
    if (c.Rk) continue;
    double stored = 0;
    // memcpy copies the eight stored bytes into a double without an aliasing cast.
    std::memcpy(&stored, cell.data() + 10, 8);
    EXPECT_EQ(stored, static_cast<double>(c.Value));
  }
}

TEST(TXLSExport, CloseReplacesTheFileOrLeavesTheOldOne)
{
  test::TempDir dir;
  const std::string name = dir / "ExlDatei.xls";
  // Older and longer content shows that Close replaces the whole file, not just its start.
  files::WriteAll(name, "older and longer content");
  TXLSExport first(name);
  first.WriteInteger(0, 0, 1);
  first.Close();
  EXPECT_EQ(files::ReadAll(name), first.Bytes());
  {
    TXLSExport abandoned(name);  // never closed: writes nothing
  }
  // The unclosed writer left the file as it was.
  EXPECT_EQ(files::ReadAll(name), first.Bytes());
  TXLSExport missingFolder(dir / "none/ExlDatei.xls");
  // A folder that does not exist makes Close throw IoError rather than fail without a sign.
  EXPECT_THROW(missingFolder.Close(), IoError);
}

class AttributeTableTest : public ::testing::Test {
 protected:
  AttributeTableTest()
  {
    ws_->SetDir = dir_.Path();
    ws_->ChannelDocNames[0] = dir_ / "scene0.doc";
    ws_->PointRecords[0] = "P000_000x10230000=Name=Zahl=Dez=Leer=Daten_5=Daten_6=Daten_7=Daten_8=";
    // PointClassNames 1..8 are taken from the header record's names through HeaderNames.
    for (std::size_t j = 1; j <= 8; ++j) ws_->PointClassNames[j] = *Name(j);
    // Record 1 holds values that pass their column types: a text with a blank, "5" and "1,25".
    // Record 2 holds -1 and "abc", which fails its decimal type.
    ws_->PointRecords[1] = BuildPointRecord("P007_045", {"zwei Worte", "x", "5", "1,25", "7"});
    ws_->PointRecords[2] = BuildPointRecord("P100_200", {"Acker", "x", "-1", "abc", "7"});
    ws_->PointCount = 2;
  }
  // The fixture's header record yields names, so the optional is dereferenced without a check.
  std::optional<std::string> Name(std::size_t j) { return (*HeaderNames(ws_->PointRecords[0]))[j - 1]; }
  test::TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
};

TEST_F(AttributeTableTest, TypeCheckAndCursor)
{
  struct Case { char Type; const char* Text; bool Passes; };
  // Type '1' takes any text. Type '2' takes whole numbers, trailing blanks included, but not "1,5"
  // or empty text. Type '3' takes decimals with a comma or an exponent. Types '0' and '7' take
  // nothing.
  for (const Case c : {Case{'1', "irgendwas", true}, Case{'2', "5         ", true}, Case{'2', "-12", true},
                       Case{'2', "1,5", false}, Case{'2', "", false}, Case{'3', "1,5", true}, Case{'3', "2.5e3", true},
                       Case{'3', "x1", false}, Case{'3', "-", false}, Case{'0', "5", false}, Case{'7', "5", false}})
    EXPECT_EQ(TableCellPasses(c.Type, c.Text), c.Passes) << c.Type << " " << c.Text;
  // A leading 1 for the key column, then the eight digits after 'x' in the header record.
  EXPECT_EQ(TableTypes(*ws_), "110230000");
  // With three rows the cursor moves one column right. After column 9 it goes to column 2 of the
  // next row, and from row 2 it wraps back to row 1, never onto the heading row 0.
  EXPECT_EQ(NextTableCell(4, 1, 3), std::make_pair(5, 1));
  EXPECT_EQ(NextTableCell(9, 1, 3), std::make_pair(2, 2));
  EXPECT_EQ(NextTableCell(9, 2, 3), std::make_pair(2, 1));
  // Every attribute column can be edited, the first one (column 2) too; the number and key cannot.
  for (int column = 0; column <= 10; ++column)
    EXPECT_EQ(TableCellEditable(column), column >= 2 && column <= 9) << column;
}

TEST_F(AttributeTableTest, TakingTheTableBackRemovesBlanks)
{
  // Row 0 holds the headings and column 1 the key; attribute values begin at column 2.
  std::vector<TableRow> rows = TableRows(*ws_);
  EXPECT_EQ(rows[0][1], "Xpos_Ypos");
  EXPECT_EQ(rows[0][2], "Name=");
  EXPECT_EQ(rows[1][2], "zwei Worte");
  // Blanks around and inside the value are to be removed when the table is taken back.
  rows[2][4] = " 4 2 ";
  TakeTableIntoRecords(*ws_, rows);
  // The blank-free value comes back padded to ten characters.
  EXPECT_EQ(PointRecordField(ws_->PointRecords[1], 1), "zweiWorte ");
  EXPECT_EQ(PointRecordField(ws_->PointRecords[2], 3), "42        ");
  // 97 characters matches a 9-character key plus eight fields of eleven characters each.
  EXPECT_EQ(ws_->PointRecords[2].size(), 97u);
  EXPECT_EQ(ws_->PointRecords[2].substr(0, 9), "P100_200 ");
}

TEST_F(AttributeTableTest, SpreadsheetCellsFollowTheColumnTypes)
{
  // The expected sheet is built with the writer itself, so this compares which cells are written,
  // not the record layout.
  TXLSExport expected("unused");
  const char* headings[] = {"Xpos_Ypos", "Name=", "Zahl=", "Dez=", "Leer=", "Daten_5=", "Daten_6=", "Daten_7=", "Daten_8="};
  for (int c = 0; c < 9; ++c) expected.WriteText(c, 0, headings[c]);
  expected.WriteText(0, 1, "P007_045");
  // The blank inside "zwei Worte" does not reach the sheet.
  expected.WriteText(1, 1, "zweiWorte");
  // Column 3 is typed 2 and column 4 typed 3 in the header, so only those get numeric cells.
  expected.WriteInteger(3, 1, 5);
  expected.WriteDecimal(4, 1, 1.25);
  expected.WriteText(0, 2, "P100_200");
  expected.WriteText(1, 2, "Acker");
  expected.WriteInteger(3, 2, -1);  // "abc" gives no decimal cell; type 0 columns give none
  expected.Finish();
  EXPECT_EQ(AttributeSpreadsheetBytes(*ws_), expected.Bytes());

  // SpreadsheetFileName points into the doku folder under SetDir, and that folder must exist
  // before writing.
  files::MakeDirectory(dir_ / "doku");
  EXPECT_EQ(SpreadsheetFileName(*ws_), dir_ / "doku/ExlDatei.xls");
  WriteAttributeSpreadsheet(*ws_, SpreadsheetFileName(*ws_));
  WriteAttributeSpreadsheet(*ws_, SpreadsheetFileName(*ws_));  // twice: replaced
  // After two writes the file holds one sheet, not two.
  EXPECT_EQ(files::ReadAll(SpreadsheetFileName(*ws_)), expected.Bytes());
}

TEST_F(AttributeTableTest, PrintoutHoldsHeaderAndRecords)
{
  test::RecordingPrinter printer;
  // One printed line per record, header included, all in a single document.
  ASSERT_TRUE(PrintPointRecords(*ws_, printer));
  EXPECT_EQ(printer.Lines(), (std::vector<std::string>{ws_->PointRecords[0], ws_->PointRecords[1], ws_->PointRecords[2]}));
  EXPECT_EQ(printer.FinishedDocuments(), 1);
  // A cancelled print dialog makes PrintPointRecords return false.
  printer.CancelDialog = true;
  EXPECT_FALSE(PrintPointRecords(*ws_, printer));
}

}  // namespace
}  // namespace velumbra
