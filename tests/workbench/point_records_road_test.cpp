// The road a class takes with its field data: the workbench's "LupePos" and
// a click, "GLupe", "Pixel bearbeiten", names and types, two records stored
// and one deleted, the table edited, taken over and exported; the
// point-record file, the marks and the spreadsheet checked, and a failed
// write that leaves the file as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/paint_box.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/compare_lupe_window.h"
#include "tools/lupe_window.h"
#include "tools/point_record_window.h"
#include "training/attribute_table.h"
#include "training/attribute_table_window.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

class PointRecordsRoadTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    ws_->StartDir = dir_.Path();
    for (int c = 1; c <= 8; ++c) {
      const std::string base = dir_ / ("ug0" + std::to_string(c));
      test::MakeRawImg(base + ".img", 480, 480, [c](int x, int y) { return static_cast<std::uint8_t>((x + y + c) % 200 + 20); });
      files::WriteLines(base + ".doc", {"satellit: LS8      04-08-2015 KAN" + std::to_string(c), "kanal   : 1"});
    }
  }

  // Cell of scene pixel (x, y) in a magnifier whose square starts at (84, 184).
  static QPoint Cell(int x, int y) { return {(x - 84) * 10 + 5, (y - 184) * 10 + 5}; }

  void Store(TEinPix& records, int x, int y, std::vector<std::string> values)
  {
    records.OnPaintBox1MouseDown(Cell(x, y).x(), Cell(x, y).y());
    for (std::size_t f = 0; f < values.size(); ++f) records.Edits[f + 1]->setText(QString::fromLatin1(values[f].c_str()));
    records.Buttons[2]->click();
  }

  test::TempDir dir_;
};

TEST_F(PointRecordsRoadTest, FromTheWorkbenchToTheSpreadsheet)
{
  Workspace& ws = *ws_;
  Thrpt bench(ctx_);
  dialogs_.AnswerOpen(dir_ / "ug01.img");
  bench.OnDateiClick();
  const std::string recordFile = dir_ / "ug00.DOC";
  EXPECT_EQ(ws.ChannelDocNames[0], recordFile);

  bench.Button("Button3")->click();
  bench.OnPaint6MD(100, 200);
  TLupe* position = bench.findChild<TLupe*>();
  ASSERT_NE(position, nullptr);
  EXPECT_TRUE(position->isVisible());
  position->OnPaintBox1MouseDown(Cell(100, 200).x(), Cell(100, 200).y());
  EXPECT_EQ(position->Buttons[25]->text(), "100");

  bench.Button("Button14")->click();
  TLupeNeu* lupe = bench.findChild<TLupeNeu*>();
  ASSERT_NE(lupe, nullptr);
  EXPECT_EQ(ws.LupeCol, 84);
  EXPECT_EQ(ws.LupeRow, 184);
  lupe->Buttons[30]->click();
  TEinPix* records = lupe->PointRecordWindow();
  ASSERT_NE(records, nullptr);

  // Names and types, once.
  records->Buttons[5]->click();
  records->OnTypePanelDrop(13, 1);
  records->OnTypePanelDrop(14, 2);
  records->OnTypePanelDrop(15, 3);
  records->Edits[1]->setText("Boden");
  records->Edits[2]->setText("Anzahl");
  records->Edits[3]->setText("pH");
  records->Buttons[6]->click();
  const std::string header = "P000_000x12300000=Boden=Anzahl=pH=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8=";

  Store(*records, 100, 200, {"Wiese", "12", "6,5"});
  Store(*records, 101, 200, {"Acker", "3", "7"});
  Store(*records, 102, 200, {"Wald", "1", "5"});
  records->Buttons[3]->click();  // the last one again removed
  const std::vector<std::string> stored = {header, BuildPointRecord("P100_200", {"Wiese", "12", "6,5"}),
                                           BuildPointRecord("P101_200", {"Acker", "3", "7"})};
  EXPECT_EQ(files::ReadLines(recordFile), stored);
  EXPECT_EQ(ws.PointCount, 2);
  const Surface& marks = records->MarksPicture();
  EXPECT_EQ(marks.Pixel(Cell(100, 200).x(), Cell(100, 200).y()), clRed);
  EXPECT_EQ(marks.Pixel(Cell(101, 200).x(), Cell(101, 200).y()), clRed);
  EXPECT_EQ(marks.Pixel(Cell(102, 200).x(), Cell(102, 200).y()), clWhite);
  EXPECT_EQ(ws.ChannelCube.At(0, 100, 200), 10);
  EXPECT_EQ(ws.ChannelCube.At(0, 102, 200), 0);

  // The table: a decimal typed, checked on Enter, taken over, exported and saved.
  records->Buttons[4]->click();
  TTabel* table = lupe->findChild<TTabel*>();
  ASSERT_NE(table, nullptr);
  QTableWidget* grid = table->StringGrid1;
  EXPECT_EQ(grid->item(0, 2)->text(), "Boden=");
  grid->item(2, 4)->setText("7 ,25");
  grid->setCurrentCell(2, 4);
  table->OnStringGrid1Enter();
  EXPECT_EQ(grid->currentColumn(), 5);
  grid->item(2, 3)->setText("drei");
  grid->setCurrentCell(2, 3);
  table->OnStringGrid1Enter();
  EXPECT_EQ(grid->currentColumn(), 3);  // not a whole number: the cursor stays
  grid->item(2, 3)->setText("3");
  table->Buttons[6]->click();
  EXPECT_TRUE(table->Modified());
  EXPECT_EQ(PointRecordField(ws.PointRecords[2], 3), "7,25      ");
  table->Buttons[3]->click();
  const std::string sheet = dir_ / "doku/ExlDatei.xls";
  EXPECT_EQ(files::ReadAll(sheet), AttributeSpreadsheetBytes(ws));
  table->Buttons[2]->click();
  EXPECT_FALSE(table->Modified());
  EXPECT_EQ(files::ReadLines(recordFile)[2], ws.PointRecords[2]);

  // A write that fails leaves the file byte for byte and says so.
  const std::string before = files::ReadAll(recordFile);
  ASSERT_EQ(::chmod(files::ToNative(dir_.Path()).c_str(), 0555), 0);
  if (::geteuid() == 0) files::SetReadOnly(recordFile, true);  // the owner of everything ignores folder rights
  Store(*records, 103, 200, {"Heide", "2", "4"});
  ::chmod(files::ToNative(dir_.Path()).c_str(), 0755);
  files::SetReadOnly(recordFile, false);
  EXPECT_EQ(files::ReadAll(recordFile), before);
  ASSERT_FALSE(dialogs_.Messages().empty());
  EXPECT_NE(dialogs_.Messages().back().find("ug00.DOC"), std::string::npos);
  EXPECT_EQ(ws.PointCount, 2);
  EXPECT_EQ(files::List(dir_ / ".*tmp").size(), 0u);

  dialogs_.AnswerQuestion(false);
  table->Buttons[6]->click();
  table->Buttons[1]->click();
  EXPECT_EQ(dialogs_.Questions().back(), "Ge\xE4nderte Datei speichern?");
  EXPECT_EQ(files::ReadAll(recordFile), before);
}

TEST_F(PointRecordsRoadTest, LupeAndGLupeUseTheLastPress)
{
  Workspace& ws = *ws_;
  Thrpt bench(ctx_);
  dialogs_.AnswerOpen(dir_ / "ug01.img");
  bench.OnDateiClick();
  // No press yet: "GLupe" takes the middle of the picture.
  bench.Button("Button14")->click();
  EXPECT_EQ(ws.LupeCol, 224);
  EXPECT_EQ(ws.LupeRow, 224);
  EXPECT_NE(bench.findChild<TLupeNeu*>(), nullptr);
  EXPECT_TRUE(ws.Bench.MagnifierPositionMode);
  // A press near the corner: the square stays inside; "Lupe" opens on it again.
  bench.OnPaint6MD(5, 470);
  EXPECT_EQ(ws.LupeCol, 1);
  EXPECT_EQ(ws.LupeRow, 449);
  ws.LupeCol = ws.LupeRow = 0;
  bench.Button("Button31")->click();
  EXPECT_EQ(ws.LupeCol, 1);
  EXPECT_EQ(ws.LupeRow, 449);
  EXPECT_EQ(bench.findChildren<TLupe*>().size(), 2);
  EXPECT_EQ(ws.ImageScale, 1);
}

}  // namespace
}  // namespace velumbra
