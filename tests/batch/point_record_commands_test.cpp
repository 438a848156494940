// velumbra-batch records and xls: the point records of a set listed, and the
// spreadsheet written byte for byte as the attribute table writes it.
#include <QPushButton>
#include <gtest/gtest.h>

#include "batch_tool.h"
#include "platform/files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/point_record_window.h"
#include "training/attribute_table_window.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra::batch {
namespace {

// Header line of the point file: a first token, then field names each ending in "="; the records
// test expects the first four to be listed as Boden, Daten_2, Anzahl and Daten_4.
const std::string Header = "P000_000x13200000=Boden=Daten_2=Anzahl=Daten_4=Daten_5=Daten_6=Daten_7=Daten_8=";

class PointRecordCommandsTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    // The tool is given only ug01.img; the point records sit beside it in ug00.doc.
    test::MakeRawImg(dir_ / "ug01.img", 480, 480, [](int x, int y) { return std::uint8_t(1 + (x + y) % 250); });
    files::WriteLines(dir_ / "ug01.doc", {"satellit: LS8      04-08-2015 KAN1", "kanal   : 1"});
    // The first record spells Grünland with the single byte \xFC; records must list it as
    // "Grünland".
    files::WriteLines(dir_ / "ug00.doc",
                      {Header, "P007_045 Gr\xFCnland  2,5        12         0          0          0          0          0         ",
                       "P100_200 Acker     x          -1         0          0          0          0          0         "});
  }
  test::TempDir dir_;
};

TEST_F(PointRecordCommandsTest, RecordsListsNamesTypesAndRecords)
{
  const Outcome o = RunTool({"records", dir_ / "ug01.img"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_NE(o.Out.find("  Feld 1: Boden= (Text)\n  Feld 2: Daten_2= (Dezimalzahl)\n  Feld 3: Anzahl= (ganze Zahl)\n"
                       "  Feld 4: Daten_4= (leer)\n"),
            std::string::npos)
      << o.Out;
  EXPECT_NE(o.Out.find("Punkteinträge: 2\nP007_045 Grünland  2,5 "), std::string::npos) << o.Out;

  // Without ug00.doc the set has no point file, and records must fail saying so.
  files::Remove(dir_ / "ug00.doc");
  const Outcome missing = RunTool({"records", dir_ / "ug01.img"});
  EXPECT_EQ(missing.Code, ExitFailure);
  EXPECT_NE(missing.Err.find("keine Punktdatei"), std::string::npos) << missing.Err;
}

TEST_F(PointRecordCommandsTest, XlsWritesWhatTheTableWrites)
{
  // The window's road: the set loaded, the point records opened, the table's "Speichern->EXCEL".
  Thrpt bench(ctx_);
  // The open dialog is answered before the click, so loading reads ug01.img without a user.
  dialogs_.AnswerOpen(dir_ / "ug01.img");
  bench.OnDateiClick();
  TEinPix records(ctx_);
  TTabel table(ctx_);
  // The table's fourth button writes doku/ExlDatei.xls, which becomes the reference for the tool's
  // output.
  table.Buttons[3]->click();
  const std::string byWindow = files::ReadAll(dir_ / "doku/ExlDatei.xls");
  ASSERT_FALSE(byWindow.empty());

  const Outcome o = RunTool({"xls", dir_ / "ug01.img", "--out", dir_ / "tool.xls"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_EQ(files::ReadAll(dir_ / "tool.xls"), byWindow);
  // The default target is removed first, so after the call without --out its content can only come
  // from the tool.
  files::Remove(dir_ / "doku/ExlDatei.xls");
  EXPECT_EQ(RunTool({"xls", dir_ / "ug01.img"}).Code, ExitSuccess);
  EXPECT_EQ(files::ReadAll(dir_ / "doku/ExlDatei.xls"), byWindow);

  // An --out inside a folder that does not exist fails the command; xls without a set is a usage
  // error.
  const Outcome nowhere = RunTool({"xls", dir_ / "ug01.img", "--out", dir_ / "none/tool.xls"});
  EXPECT_EQ(nowhere.Code, ExitFailure);
  EXPECT_EQ(RunTool({"xls"}).Code, ExitUsage);
}

}  // namespace
}  // namespace velumbra::batch
