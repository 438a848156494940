// The workbench's outputs, picture inputs, settings and the tool windows it
// opens, through its menu items and buttons.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/map_editor_window.h"
#include "tools/zoom_window.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Gives each channel its own pattern in the range 20 to 219: (3x + y + 17c) mod 200 plus 20, e.g.
// channel 1 at (1, 1) gives 21 + 20 = 41.
std::uint8_t Value(int channel, int x, int y) { return static_cast<std::uint8_t>((3 * x + y + 17 * channel) % 200 + 20); }

// Fixture that writes eight raw 480 by 480 channels ug01 to ug08 with their doc files, builds the
// workbench and loads the set through its open dialog.
class WorkbenchOutputTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    // The outputs checked below land in doku and satbild folders under this start directory.
    ws_->StartDir = dir_.Path();
    for (int c = 1; c <= 8; ++c) {
      const std::string base = dir_ / ("ug0" + std::to_string(c));
      test::MakeRawImg(base + ".img", 480, 480, [c](int x, int y) { return Value(c, x, y); });
      files::WriteLines(base + ".doc", {"satellit: LS8      04-08-2015 KAN" + std::to_string(c), "kanal   : 1"});
    }
    bench_ = std::make_unique<Thrpt>(ctx_);
    // The dialog answer must be queued before the click, because the click asks the dialog for the
    // file to open.
    dialogs_.AnswerOpen(dir_ / "ug01.img");
    bench_->OnDateiClick();
  }
  // Menu items are looked up by their caption and fired as a user would fire them.
  void Trigger(const char* item) { bench_->MenuItem(item)->trigger(); }

  test::TempDir dir_;
  std::unique_ptr<Thrpt> bench_;
};

TEST_F(WorkbenchOutputTest, JpegPicturesAreNamedAfterTheProduct)
{
  // The product name sets the file names: the composite 3, 2, 1 gives Kom321, the sketch in doku
  // gets the suffix _skizze, and its copy goes into satbild.
  bench_->Button("Dreikanal")->click();  // composite 3, 2, 1
  Trigger("JPG-480");
  EXPECT_EQ(ReadJpeg(dir_ / "doku/Kom321_skizze.jpg").Width(), 480);
  EXPECT_EQ(ReadJpeg(dir_ / "satbild/Kom321.jpg").Width(), 480);

  bench_->Button("ndvi")->click();  // channels 4 and 3
  // This button writes the full 522-wide paint box, unlike the 480-wide outputs.
  bench_->Button("Button1")->click();  // "Bild520->Doku"
  EXPECT_EQ(ReadJpeg(dir_ / "doku/NDVI43_b_skizze.jpg").Width(), 522);
  EXPECT_TRUE(files::IsFile(dir_ / "satbild/NDVI43_b.jpg"));

  // Removing satbild checks that the next picture output makes the folder again instead of failing
  // or showing a message.
  std::filesystem::remove_all(dir_ / "satbild");  // a missing folder is made again
  bench_->Button("Button28")->click();  // "Cluster" with 7 and 7
  bench_->Button("Button32")->click();  // "Bild480->Doku"
  EXPECT_TRUE(files::IsFile(dir_ / "satbild/cluster_7_7.jpg"));
  EXPECT_TRUE(dialogs_.Messages().empty());
}

TEST_F(WorkbenchOutputTest, BmpOnlyUnderABmpNameAndClipboard)
{
  // A name ending in .png makes the BMP output write nothing, while the upper-case .BMP below is
  // accepted.
  dialogs_.AnswerSave(dir_ / "bild.png");
  Trigger("BMP-520");
  EXPECT_FALSE(files::Exists(dir_ / "bild.png"));
  dialogs_.AnswerSave(dir_ / "bild480.BMP");
  Trigger("BMP-480");
  EXPECT_EQ(ReadBmp(dir_ / "bild480.BMP").Width(), 480);
  // The clipboard outputs keep the two widths of the file outputs: 522 and 480.
  Trigger("Clipb-520");
  EXPECT_EQ(clipboard_.GetBitmap().Width(), 522);
  Trigger("Clipb-480");
  EXPECT_EQ(clipboard_.GetBitmap().Width(), 480);
}

TEST_F(WorkbenchOutputTest, SettingsFileRoundTripAndHolenKeepsTheClusterSpins)
{
  bench_->SpinEdit(14)->setValue(5);
  bench_->SpinEdit(2)->setValue(200);
  dialogs_.AnswerSave(dir_ / "klasse.EIN");
  Trigger("Speichern");
  // Each line holds 1000 plus a spin value, at the spin number minus one, so spin 2 at 200 gives
  // lines[1] = "1200" and spin 14 at 5 gives lines[13] = "1005".
  auto lines = files::ReadLines(dir_ / "klasse.EIN");
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[1], "1200");
  EXPECT_EQ(lines[13], "1005");
  EXPECT_EQ(lines[49], "1003");
  // After loading, "1030" at index 23 is expected to show up as ThresholdMaxLik 30.
  lines[23] = "1030";
  lines[1] = "zweihundert";
  files::WriteLines(dir_ / "klasse.EIN", lines);

  bench_->SpinEdit(14)->setValue(1);
  bench_->SpinEdit(2)->setValue(99);
  // Spin 23 is set just before loading and is expected to keep 12 afterwards.
  bench_->SpinEdit(23)->setValue(12);
  dialogs_.AnswerOpen(dir_ / "klasse.EIN");
  Trigger("Laden");
  EXPECT_EQ(ws_->ThresholdMaxLik, 30);
  EXPECT_EQ(bench_->SpinEdit(14)->value(), 5);
  EXPECT_EQ(bench_->SpinEdit(2)->value(), 200);  // the line that is no number kept the entry
  EXPECT_EQ(bench_->SpinEdit(23)->value(), 12);
}

TEST_F(WorkbenchOutputTest, PictureAsMarkingRaster)
{
  // The red part of each pixel goes into channel 9, 40 at (100, 200) and 30 elsewhere, while the
  // full colour goes into the result picture and the clipboard.
  Surface picture(480, 480, RGB(30, 0, 0));
  picture.SetPixel(100, 200, RGB(40, 1, 2));
  WritePng(dir_ / "marken.png", picture);
  dialogs_.AnswerOpenPicture(dir_ / "marken.png");
  Trigger("JPG480");
  EXPECT_EQ(ws_->ChannelCube.At(9, 100, 200), 40);
  EXPECT_EQ(ws_->ChannelCube.At(9, 5, 5), 30);
  EXPECT_EQ(ws_->ResultBitmap.Pixel(100, 200), RGB(40, 1, 2));
  EXPECT_TRUE(clipboard_.HasBitmap());
}

TEST_F(WorkbenchOutputTest, TiffIntoTheResultPicture)
{
  test::MakeGreyTiff(dir_ / "luft.TIF", 60, 40, false, [](int x, int y) { return static_cast<std::uint8_t>(x + y); });
  // The shown picture is saved so the test can check that the paint box returns to it after
  // loading the TIFF.
  const Surface shown = bench_->PaintBox6->Picture();
  dialogs_.AnswerOpen(dir_ / "luft.TIF");
  Trigger("TIF-Bild");
  ASSERT_EQ(ws_->ResultBitmap.Width(), 60);
  // The grey TIFF holds x + y, so pixel (10, 20) reads 30 in each colour.
  EXPECT_EQ(ws_->ResultBitmap.Pixel(10, 20), RGB(30, 30, 30));
  EXPECT_EQ(bench_->PaintBox6->Picture(), shown);  // back to the kept picture
  // A file that is no TIFF: the reader's message, the result picture stays.
  files::WriteAll(dir_ / "kaputt.TIF", "kein TIFF");
  dialogs_.AnswerOpen(dir_ / "kaputt.TIF");
  Trigger("TIF-Bild");
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(ws_->ResultBitmap.Width(), 60);
}

TEST_F(WorkbenchOutputTest, ZoomGetsItsTitle)
{
  bench_->Button("Kanal2")->click();
  // The zoom window's title joins the set prefix ug with the product title of the channel shown
  // before, here channel 2.
  bench_->Button("Button18")->click();
  EXPECT_EQ(ws_->ZoomTitle, "ug_Kanal=2");
  auto* zoom = bench_->findChild<TZooming*>();
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(ws_->Bench.ChildWindowOpened);
  zoom->OnButton2Click();
}

TEST_F(WorkbenchOutputTest, MapEditorScreenToRgbMakesASetTheWorkbenchLoads)
{
  Trigger("Karte-Bearbeiten");
  auto* kart = bench_->findChild<TKart*>();
  ASSERT_NE(kart, nullptr);
  Surface view(480, 480, clWhite);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) view.SetPixel(x, y, RGB(x / 2 + 5, y / 2 + 5, 77));
  // The gradient is drawn straight into the map editor's paint box, so the save step has a known
  // screen to split into blue, green and red.
  kart->PaintBox1->Draw().Draw(0, 0, view);
  // The rgb folder is made before saving, since the save writes its six files into it.
  files::MakeDirectory(dir_ / "rgb");
  dialogs_.AnswerSave(dir_ / "rgb/karte.bmp");
  kart->OnButton15Click();
  for (const char* name : {"karte1.img", "karte2.img", "karte3.img", "karte1.doc", "karte2.doc", "karte3.doc"})
    EXPECT_TRUE(files::IsFile(dir_ / "rgb/" + std::string(name))) << name;
  kart->OnButton13Click();

  dialogs_.AnswerOpen(dir_ / "rgb/karte1.img");
  bench_->OnDateiClick();
  ASSERT_TRUE(ws_->Bench.SetLoaded);
  // View pixel (10, 20) was RGB(10 / 2 + 5, 20 / 2 + 5, 77), so channel 1 holds blue, channel 2
  // green and channel 3 red at the same position.
  EXPECT_EQ(ws_->ChannelCube.At(1, 10, 20), 77);      // blue
  EXPECT_EQ(ws_->ChannelCube.At(2, 10, 20), 20 / 2 + 5);  // green of point (10, 20)
  EXPECT_EQ(ws_->ChannelCube.At(3, 10, 20), 10 / 2 + 5);  // red
}

}  // namespace
}  // namespace velumbra
