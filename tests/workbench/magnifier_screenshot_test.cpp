// The magnifiers, the point records and the table with a real set, rendered
// to PNG files and the worksheet printed to a PDF file for looking at them,
// when VELUMBRA_SHOT_DIR names a folder and VELUMBRA_SHOT_SET an IMG set's
// first channel file; skipped otherwise. The set is copied first: the run
// writes point records and task material.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <cstdlib>
#include <gtest/gtest.h>
#include <QTableWidget>

#include "platform/files.h"
#include "platform/printer.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/compare_lupe_window.h"
#include "tools/lupe_window.h"
#include "tools/point_record_window.h"
#include "training/attribute_table_window.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(MagnifierScreenshotTest, ThreeWindowsWithARealSet)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  const char* set = std::getenv("VELUMBRA_SHOT_SET");
  if (shots == nullptr || set == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR or VELUMBRA_SHOT_SET not set";
  const QString out = QString::fromLocal8Bit(shots);
  test::TempDir copy;
  const std::string setFile(set);
  for (const files::DirEntry& entry : files::List(files::Join(files::FolderOf(setFile), "*.*")))
    if (!entry.Directory) files::CopyFile(files::Join(files::FolderOf(setFile), entry.Name), copy / entry.Name);

  test::TestContext app;
  auto pdf = MakePdfPrinter(std::string(shots) + "/arbeitsblatt.pdf");
  AppContext ctx{*app.ws_, app.dialogs_, app.clipboard_, *pdf};
  Workspace& ws = *app.ws_;
  ws.StartDir = copy.Path();
  Thrpt bench(ctx);
  bench.show();
  app.dialogs_.AnswerOpen(copy / files::NameOf(setFile));
  bench.OnDateiClick();
  for (int g = 0; g < 5; ++g) bench.OpenGroup(g);
  bench.SpinEdit(14)->setValue(5);
  bench.SpinEdit(15)->setValue(4);
  bench.SpinEdit(16)->setValue(3);
  bench.On3KanClick();
  // A marking object across the square for the profile.
  ws.MarkPointCount[1] = 3;
  ws.MarkPointX[1][1] = 220; ws.MarkPointY[1][1] = 230;
  ws.MarkPointX[1][2] = 245; ws.MarkPointY[1][2] = 245;
  ws.MarkPointX[1][3] = 256; ws.MarkPointY[1][3] = 226;

  bench.Button("Button3")->click();
  bench.OnPaint6MD(240, 240);
  TLupe* position = bench.findChild<TLupe*>();
  ASSERT_NE(position, nullptr);
  position->OnPaintBox1MouseDown(165, 165);
  position->OnButton1Click();
  position->OnButton27Click();
  QApplication::processEvents();
  EXPECT_TRUE(position->grab().save(out + "/lupe.png"));

  bench.Button("Button14")->click();
  TLupeNeu* lupe = bench.findChild<TLupeNeu*>();
  ASSERT_NE(lupe, nullptr);
  lupe->Buttons[30]->click();
  TEinPix* records = lupe->PointRecordWindow();
  ASSERT_NE(records, nullptr);
  records->Buttons[5]->click();
  records->OnTypePanelDrop(13, 1);
  records->OnTypePanelDrop(14, 2);
  records->OnTypePanelDrop(15, 3);
  records->Edits[1]->setText("Boden");
  records->Edits[2]->setText("Pflanzen");
  records->Edits[3]->setText("pH");
  records->Buttons[6]->click();
  const char* values[][3] = {{"Wiese", "24", "6,5"}, {"Acker", "3", "7,1"}, {"Wald", "41", "5,2"}};
  const int cells[][2] = {{165, 165}, {185, 145}, {105, 215}};
  for (int r = 0; r < 3; ++r) {
    records->OnPaintBox1MouseDown(cells[r][0], cells[r][1]);
    for (int f = 0; f < 3; ++f) records->Edits[static_cast<std::size_t>(f + 1)]->setText(values[r][f]);
    records->Buttons[2]->click();
  }
  records->OnPaintBox1MouseDown(185, 145);
  records->OnPaintBox1MouseMove(190, 150);
  records->showNormal();
  records->resize(1010, 700);
  QApplication::processEvents();
  EXPECT_TRUE(records->grab().save(out + "/punkte.png"));
  records->Buttons[7]->click();  // the worksheet into the PDF file

  records->Buttons[4]->click();
  TTabel* table = lupe->findChild<TTabel*>();
  ASSERT_NE(table, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(table->grab().save(out + "/tabelle.png"));
  // The first attribute in its cell editor.
  table->StringGrid1->setCurrentCell(1, 2);
  table->StringGrid1->editItem(table->StringGrid1->item(1, 2));
  QApplication::processEvents();
  EXPECT_TRUE(table->grab().save(out + "/tabelle_bearbeiten.png"));
  records->close();

  // Box 1 channel 4, box 2 the red-channel profile along object 1, box 3 the edited pixels.
  lupe->SpinEdit2->setValue(4);
  lupe->OnButton13Click();
  lupe->SpinEdit1->setValue(2);
  lupe->SpinEdit2->setValue(3);
  lupe->SpeedButtons[5]->setChecked(true);
  lupe->OnButton13Click();
  lupe->SpinEdit1->setValue(3);
  lupe->OnButton2Click();
  lupe->OnPaintBox1MouseDown(165, 165);
  lupe->OnPaintBox1MouseMove(175, 175);
  lupe->OnButton1Click();
  lupe->OnButton27Click();
  lupe->showNormal();
  lupe->resize(1160, 780);
  QApplication::processEvents();
  EXPECT_TRUE(lupe->grab().save(out + "/vergleich.png"));
}

}  // namespace
}  // namespace velumbra
