// The workbench window: creation, loading a set through the open dialog,
// the views' buttons, the classification frame and the cover panels.
#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "support/fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_context.h"
#include "support/temp_dir.h"
#include "training/results_window.h"
#include "training/statistics_window.h"
#include "workbench/channel_choice_dialog.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Gives every pixel of the test set a value between 20 and 219, because the sum is taken modulo
// 200 and then 20 is added; for example, Value(1, 9, 19) = (9 + 38 + 9) % 200 + 20 = 76.
std::uint8_t Value(int channel, int x, int y) { return static_cast<std::uint8_t>((x + 2 * y + 9 * channel) % 200 + 20); }

// Fixture for the window tests; the context supplies ctx_, the workspace ws_ and the scripted
// dialogs_ used throughout.
class WorkbenchWindowTest : public ::testing::Test, protected test::TestContext {
 protected:
  // Points the workspace's start folder at the temporary folder, so files the window reads or
  // writes stay inside it.
  void SetUp() override { ws_->StartDir = dir_.Path(); }

  // Builds a new window with the fixture's context and keeps it in bench_, so it lives until the
  // fixture is destroyed; calling it again replaces the earlier window.
  Thrpt& Make()
  {
    bench_ = std::make_unique<Thrpt>(ctx_);
    return *bench_;
  }

  // An eight-channel set "ug01.img".."ug08.img" with descriptions, as cut sets are.
  void MakeSet()
  {
    // Writes channels 1 to 8, each as a 480 x 480 raw image plus a two-line description file whose
    // first line ends in the channel number.
    for (int c = 1; c <= 8; ++c) {
      const std::string base = dir_ / ("ug0" + std::to_string(c));
      test::MakeRawImg(base + ".img", 480, 480, [c](int x, int y) { return Value(c, x, y); });
      files::WriteLines(base + ".doc", {"satellit: LS8      04-08-2015 KAN" + std::to_string(c), "kanal   : 1"});
    }
  }

  // Queues the answer before the click, because the open dialog shown by OnDateiClick takes the
  // next queued answer; without it the dialog would have nothing to return.
  void Load(Thrpt& bench)
  {
    dialogs_.AnswerOpen(dir_ / "ug01.img");
    bench.OnDateiClick();
  }

  test::TempDir dir_;
  std::unique_ptr<Thrpt> bench_;
};

TEST_F(WorkbenchWindowTest, CreationSetsStartValuesAndCoversTheGroups)
{
  Thrpt& bench = Make();
  EXPECT_EQ(bench.PaintBox6->width(), 522);
  EXPECT_EQ(bench.PaintBox6->height(), 480);
  EXPECT_EQ(bench.PaintBox6->pos(), QPoint(223, 124));
  EXPECT_EQ(bench.Panel1->text(), "Einen neuen  Satz *.IMG - Bilder laden  ----->");
  EXPECT_EQ(bench.Panel4->text(), "G");
  EXPECT_EQ(bench.Panel5->text(), "N");
  struct Start {
    int spin, lo, hi, value;
  };
  for (const Start& s : {Start{11, 1, 8, 1}, Start{12, 1, 8, 4}, Start{13, 1, 8, 3}, Start{14, 1, 8, 3},
                         Start{16, 1, 8, 1}, Start{23, 2, 64, 7}, Start{24, 1, 250, 7}, Start{2, 1, 255, 255},
                         Start{21, 1, 255, 1}, Start{22, 1, 255, 255}}) {
    // ASSERT stops the test before a missing spin edit is dereferenced; the streamed number names
    // the failing entry.
    ASSERT_NE(bench.SpinEdit(s.spin), nullptr) << s.spin;
    EXPECT_EQ(bench.SpinEdit(s.spin)->minimum(), s.lo) << s.spin;
    EXPECT_EQ(bench.SpinEdit(s.spin)->maximum(), s.hi) << s.spin;
    EXPECT_EQ(bench.SpinEdit(s.spin)->value(), s.value) << s.spin;
  }
  for (const char* b : {"Button6", "Button7", "ndvi", "Button8", "Button11", "Button17", "Button13", "Dreikanal",
                        "Button21", "Button23", "Button28", "Button15", "Button16", "Button19", "Button25",
                        "Button26", "Button27", "Button22", "Button2", "Kanal1", "Button12", "Button24",
                        "Button32", "Button1", "Button3", "Button31", "Button14", "Button18", "Button30",
                        "Button29", "Button35", "Button20"})
    EXPECT_NE(bench.Button(b), nullptr) << b;
  // The last name is split into two literals so the hex escape ends before the letter b instead of
  // swallowing it.
  for (const char* item : {"HKTein", "Aufgaben", "Pal13", "DGM-Bearbeiten", "KlasKan", "GPS-Aus", "Differenzbild",
                           "Alle-Auf", "Klass(\xFC" "b)_zu"})
    EXPECT_NE(bench.MenuItem(item), nullptr) << item;
  // Groups 0 to 4 all start closed.
  for (int g = 0; g < 5; ++g) EXPECT_TRUE(bench.GroupClosed(g)) << g;
  // Pane8 exists while group 2 is closed and is gone once that group is opened.
  EXPECT_NE(bench.findChild<QWidget*>("Pane8"), nullptr);
  bench.MenuItem("Dreikanal_auf")->trigger();
  EXPECT_FALSE(bench.GroupClosed(2));
  EXPECT_EQ(bench.findChild<QWidget*>("Pane8"), nullptr);
  // Triggered twice; the test only requires that all five groups be open afterwards.
  bench.MenuItem("Alle-Auf")->trigger();
  bench.MenuItem("Alle-Auf")->trigger();
  for (int g = 0; g < 5; ++g) EXPECT_FALSE(bench.GroupClosed(g));
  // Creating the window also sets these workspace start values.
  EXPECT_EQ(ws_->Bench.PaletteNumber, 3);
  EXPECT_EQ(ws_->ThresholdMaha, 20);
  EXPECT_DOUBLE_EQ(ws_->Training.QuadFactor, 1.5);
  EXPECT_EQ(ws_->ClassifyChannels[5], 5);
}

TEST_F(WorkbenchWindowTest, LoadingShowsTitleLimitsAndChannelOne)
{
  MakeSet();
  Thrpt& bench = Make();
  // Switches Panel5 from "N" to "S" before loading, so the load computes the limits itself.
  bench.OnPAnel5Click();  // automatic limits
  EXPECT_EQ(bench.Panel5->text(), "S");
  Load(bench);
  // ASSERT, because every later check needs a loaded set.
  ASSERT_TRUE(ws_->Bench.SetLoaded);
  EXPECT_TRUE(dialogs_.Messages().empty());
  // The title comes from the satellite and date text in the description file, followed by the
  // channel number.
  EXPECT_EQ(bench.Panel1->text(), "LS8      04-08-2015 Kan= 1");
  EXPECT_EQ(ws_->ProductTitle, "Kanal=1");
  // The computed limits must lie inside 20..219, the range Value can produce.
  for (int k = 1; k <= 8; ++k) {
    EXPECT_GE(ws_->Bench.StretchLimits[static_cast<std::size_t>(k)].Lower, 20) << k;
    EXPECT_LE(ws_->Bench.StretchLimits[static_cast<std::size_t>(k)].Upper, 219) << k;
  }
  // Spin edit 1 shows the lower limit of channel 1 and spin edit 22 the upper limit of channel 8.
  EXPECT_EQ(bench.SpinEdit(1)->value(), ws_->Bench.StretchLimits[1].Lower);
  EXPECT_EQ(bench.SpinEdit(22)->value(), ws_->Bench.StretchLimits[8].Upper);
  // Channel 1 on screen at image pixel (x, y) = picture point (x, y).
  EXPECT_EQ(ws_->ChannelCube.At(1, 10, 20), Value(1, 9, 19));
  // With the cube counted from 1, cube point (10, 20) holds raw pixel (9, 19), which is 76, and
  // the paint box shows palette entry 76 there.
  EXPECT_EQ(bench.PaintBox6->Picture().Pixel(10, 20), ws_->Palette[Value(1, 9, 19)]);
  EXPECT_EQ(ws_->ScreenBitmap, bench.PaintBox6->Picture());
  // Loading also writes the task page below the start folder.
  EXPECT_TRUE(files::IsFile(dir_ / "aufgaben/aufgaben.htm"));

  // "N": every channel 1 / 255.
  bench.OnPAnel5Click();
  // Reloading after switching back to "N" gives every channel the limits 1 and 255, as spin edits
  // 7 and 8 show.
  Load(bench);
  EXPECT_EQ(bench.SpinEdit(7)->value(), 1);
  EXPECT_EQ(bench.SpinEdit(8)->value(), 255);
}

TEST_F(WorkbenchWindowTest, ViewsDoNothingWithoutASet)
{
  Thrpt& bench = Make();
  // A copy of the picture, compared after the view buttons have been pressed.
  const Surface before = bench.PaintBox6->Picture();
  bench.OnChannelClick(1);
  bench.On3KanClick();
  bench.OnHistoClick();
  bench.OnHisxyClick();
  EXPECT_EQ(bench.PaintBox6->Picture(), before);
  // A cancelled dialog leaves everything as it was.
  dialogs_.AnswerOpen(std::nullopt);
  // An empty answer makes the open dialog act as cancelled.
  bench.OnDateiClick();
  EXPECT_FALSE(ws_->Bench.SetLoaded);
}

TEST_F(WorkbenchWindowTest, ClassificationFrame)
{
  MakeSet();
  Thrpt& bench = Make();
  Load(bench);
  const Surface clean = bench.PaintBox6->Picture();
  bench.MenuItem("KlassRaEIN")->trigger();
  // Pressing at (100, 120) and moving to (200, 150) draws a frame, so the picture changes even
  // before the button is released.
  bench.OnPaint6MD(100, 120);
  bench.OnPaint6MM(200, 150);
  EXPECT_NE(bench.PaintBox6->Picture(), clean);
  // Releasing stores the corners; Y1 is not checked here.
  bench.OnPain6MU(200, 150);
  EXPECT_TRUE(ws_->Bench.ClassFrameOn);
  EXPECT_EQ(ws_->Bench.ClassFrame.X1, 100);
  EXPECT_EQ(ws_->Bench.ClassFrame.X2, 200);
  EXPECT_EQ(ws_->Bench.ClassFrame.Y2, 150);
  // Released at its start point: the frame is switched off.
  bench.MenuItem("KlassRaEIN")->trigger();
  // Press and release at the same point, so the frame has no size.
  bench.OnPaint6MD(50, 60);
  bench.OnPain6MU(50, 60);
  EXPECT_FALSE(ws_->Bench.ClassFrameOn);
  EXPECT_FALSE(bench.FrameDrawing());
}

TEST_F(WorkbenchWindowTest, PositionReadOutAndMagnifierSquare)
{
  MakeSet();
  Thrpt& bench = Make();
  Load(bench);
  bench.OnPaint6MM(12, 345);
  // Both numbers are right-aligned to three places, so 12 becomes " 12".
  EXPECT_EQ(bench.Panel3->text(), "X= 12 Y=345");
  bench.OnLupepos();
  // A press at (100, 200) puts the magnifier square's corner 16 pixels up and left of it, at (84,
  // 184).
  bench.OnPaint6MD(100, 200);
  EXPECT_EQ(ws_->LupeCol, 84);
  EXPECT_EQ(ws_->LupeRow, 184);
  EXPECT_EQ(ws_->ImageScaleShown, 1);
  EXPECT_EQ(ws_->LupeBitmap.Pixel(5, 5), ws_->ScreenBitmap.Pixel(84, 184));
  // The press also takes a snapshot of the stretch limits, which must match spin edit 1.
  EXPECT_EQ(ws_->Bench.StretchSnapshot[1].Lower, bench.SpinEdit(1)->value());
  bench.OnGPSein();
  // Switching coordinates on fails while the set has no geo-reference.
  EXPECT_FALSE(ws_->CoordsOn);  // no geo-reference yet
}

TEST_F(WorkbenchWindowTest, IndexClusterAndClassifierButtonsDrawTheirProducts)
{
  MakeSet();
  Thrpt& bench = Make();
  Load(bench);
  bench.Button("ndvi")->click();
  EXPECT_EQ(ws_->ShownProduct, 43);
  EXPECT_NE(ws_->ScreenBitmap, Surface());
  bench.Button("Button28")->click();
  EXPECT_EQ(ws_->ShownProduct, 9);
  // Column 487 lies right of the 480-pixel image but inside the 522-pixel-wide paint box.
  EXPECT_EQ(bench.PaintBox6->Picture().Pixel(487, 100), clBlue);
  // One trained class around the set's values: MiDi paints it.
  ws_->TrainCountCopy[1] = 10;
  // Class 1's mean is set to the values of channels 1 to 5 at pixel (5, 5), so that pixel sits
  // exactly on the class mean.
  for (int j = 0; j < 5; ++j) ws_->Training.ClassMean[1][static_cast<std::size_t>(j)] = ws_->ChannelCube.At(j + 1, 5, 5);
  bench.Button("Button25")->click();
  EXPECT_TRUE(bench.Panel1->text().contains(" MIDI "));
  // MiDi writes 10 into the class plane at (5, 5) and paints that pixel red, with no message
  // shown.
  EXPECT_EQ(ws_->ChannelCube.At(ChannelCubeRaster::ClassPlane, 5, 5), 10);
  EXPECT_EQ(bench.PaintBox6->Picture().Pixel(5, 5), clRed);
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(WorkbenchWindowTest, StatisticsWindowOpensOnlyWithASet)
{
  Thrpt& bench = Make();
  bench.Button("Button16")->click();
  // Before a set is loaded, the button opens no statistics window.
  EXPECT_EQ(bench.findChild<TSTATIS*>(), nullptr);
  MakeSet();
  Load(bench);
  bench.Button("Button16")->click();
  auto* statistics = bench.findChild<TSTATIS*>();
  ASSERT_NE(statistics, nullptr);
  EXPECT_EQ(statistics->windowTitle(), "Statistik");
  EXPECT_TRUE(ws_->Bench.ChildWindowOpened);
}

TEST_F(WorkbenchWindowTest, HaKoTransWritesTheComponentSet)
{
  MakeSet();
  Thrpt& bench = Make();
  Load(bench);
  bench.Button("Button24")->click();
  EXPECT_TRUE(dialogs_.Messages().empty());
  int written = 0;
  // Only entries that are not folders are counted among those matching HK*.img.
  for (const auto& entry : files::List(dir_ / "HK*.img")) written += entry.Directory ? 0 : 1;
  EXPECT_EQ(written, 7);
}

TEST_F(WorkbenchWindowTest, DifferencePictureOfTwoScenes)
{
  MakeSet();
  Thrpt& bench = Make();
  Load(bench);
  // The answers are taken in the order queued: two scenes (both ug01.img), a yes, then three
  // inputs whose last two name the output folder and file.
  dialogs_.AnswerOpen(dir_ / "ug01.img");
  dialogs_.AnswerOpen(dir_ / "ug01.img");
  dialogs_.AnswerQuestion(true);
  for (const char* answer : {"LS8", "0815--0816", "Diff"}) dialogs_.AnswerInput(std::string(answer));
  bench.MenuItem("Differenzbild")->trigger();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);  // the introduction only
  const std::string out = dir_ / "Projekte/vb_0815--0816_Diff/Diff01.img";
  ASSERT_TRUE(files::IsFile(out));
  const std::string bytes = files::ReadAll(out);
  // 480 x 480 = 230400, one byte per pixel.
  EXPECT_EQ(bytes.size(), 230400u);
  // The same scene against itself gives 128 at byte 1000.
  EXPECT_EQ(static_cast<unsigned char>(bytes[1000]), 128);  // the same scene twice
  // Every queued answer must have been used, which confirms the dialog sequence.
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(WorkbenchWindowTest, ResultsWindowOpensOnceWithASet)
{
  Thrpt& bench = Make();
  bench.Button("Button22")->click();
  EXPECT_EQ(bench.findChild<Tergeb*>(), nullptr);
  MakeSet();
  Load(bench);
  bench.Button("Button22")->click();
  bench.Button("Button22")->click();
  // A second click opens no second results window.
  EXPECT_EQ(bench.findChildren<Tergeb*>().size(), 1);
  EXPECT_EQ(bench.findChild<Tergeb*>()->windowTitle(), "Ergebnisse");
}

TEST_F(WorkbenchWindowTest, ChannelChoiceDialogStoresTheFiveChannels)
{
  Thrpt& bench = Make();
  // The dialog's spin edits are indexed 1 to 5, like entries 1 to 5 of this array.
  ws_->ClassifyChannels = {0, 2, 3, 4, 5, 7};
  bench.MenuItem("KlasKan")->trigger();
  auto* dialog = bench.findChild<TKanwa*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Kanalwahl ");
  EXPECT_EQ(dialog->SpinEdit[5]->value(), 7);
  dialog->SpinEdit[1]->setValue(8);
  // Button1 stores the dialog's values: entry 1 takes the changed 8, while entry 5 keeps 7.
  dialog->findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(ws_->ClassifyChannels[1], 8);
  EXPECT_EQ(ws_->ClassifyChannels[5], 7);
  EXPECT_TRUE(ws_->Bench.ChildWindowOpened);
}

}  // namespace
}  // namespace velumbra
