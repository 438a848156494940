// The spreadsheet as teachers meet it: the exported file opened by
// LibreOffice Calc without a display and converted to CSV, cell by cell.
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "tools/point_records.h"
#include "training/attribute_table.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(SpreadsheetInCalc, CellsReadBackAsWritten)
{
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed";

  test::TempDir dir;
  auto ws = std::make_unique<Workspace>();
  // Types: text, decimal, empty, whole number, then empty.
  ws->PointRecords[0] = "P000_000x13020000=Boden=pH=Leer=Anzahl=Daten_5=Daten_6=Daten_7=Daten_8=";
  TakeHeaderNames(*ws);
  ws->PointRecords[1] = BuildPointRecord("P007_045", {"Gr\xFCnland", "6,5", "nichts", "12"});
  ws->PointRecords[2] = BuildPointRecord("P100_200", {"zwei Worte", "-0.25", "x", "-1"});
  ws->PointRecords[3] = BuildPointRecord("P480_001", {"Wald", "kein", "", "600000000"});
  ws->PointCount = 3;
  const std::string sheet = dir / "ExlDatei.xls";
  WriteAttributeSpreadsheet(*ws, sheet);

  // A profile of its own, so that runs side by side do not meet.
  QProcess calc;
  calc.setProgram(soffice);
  calc.setArguments({QStringLiteral("-env:UserInstallation=file://") + QString::fromStdString(dir / "profile"),
                     "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,1033", "--outdir",
                     QString::fromStdString(dir.Path()), QString::fromStdString(sheet)});
  calc.start();
  ASSERT_TRUE(calc.waitForFinished(180000)) << "LibreOffice did not finish";
  ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();

  const std::vector<std::string> rows = files::ReadLines(dir / "ExlDatei.csv");
  const std::vector<std::string> expected = {
      "Xpos_Ypos,Boden=,pH=,Leer=,Anzahl=,Daten_5=,Daten_6=,Daten_7=,Daten_8=",
      "P007_045,Gr\xC3\xBCnland,6.5,,12,,,,",  // UTF-8 in the CSV
      "P100_200,zweiWorte,-0.25,,-1,,,,",      // blanks removed; type 0 leaves the cell empty
      "P480_001,Wald,,,600000000,,,,",          // "kein" is no number; beyond the RK range still whole
  };
  EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace velumbra
