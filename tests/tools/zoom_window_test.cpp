// The zoom window: scroll range, position read-out with the geo-reference,
// "zurück" and the pictures it writes.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/zoom_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

class ZoomWindowTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    ws_->SetDir = dir_.Path() + "/";
    // Only the left 480 x 480 gets the pattern; colours follow x and y, so a shifted view shows.
    ws_->ScreenBitmap = Surface(522, 480, clBlue);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 480; ++x) ws_->ScreenBitmap.SetPixel(x, y, RGB(x / 2, y / 2, (x * y) % 256));
    ws_->ZoomTitle = "Kanal=3";
    ws_->ProductTitle = "Kanal=3";
    // Two reference points for L and B: pixel 40 is 9.5 and 52.0, pixel 440 is 10.5 and 51.0.
    ws_->GeoRefX = {40, 440};
    ws_->GeoRefY = {40, 440};
    ws_->GeoRefL = {9.5, 10.5};
    ws_->GeoRefB = {52.0, 51.0};
  }
  test::TempDir dir_;
};

TEST_F(ZoomWindowTest, ZoomScrollAndReadOut)
{
  TZooming zoom(ctx_);
  EXPECT_EQ(zoom.windowTitle(), "VELUMBRA ZOOM");
  EXPECT_EQ(zoom.Edits[1]->text(), "Kanal=3");
  EXPECT_EQ(zoom.Edits[4]->text(), "009");
  EXPECT_EQ(zoom.Edits[10]->text(), "30");
  EXPECT_EQ(zoom.ScrollBar1->maximum(), 0);
  EXPECT_EQ(zoom.PaintBox1->Picture().Pixel(100, 60), ws_->ScreenBitmap.Pixel(100, 60));
  zoom.zoom->setValue(20);
  // At zoom 20, 570 = 19 * 30 and 836 = 19 * 44.
  EXPECT_EQ(zoom.ScrollBar1->maximum(), 570);
  EXPECT_EQ(zoom.ScrollBar2->maximum(), 836);
  // ScrollBar2 shifts x and ScrollBar1 shifts y: screen (67, 59) lies in cell (3, 2) and shows
  // bitmap (100 + 3, 50 + 2).
  zoom.ScrollBar2->setValue(100);
  zoom.ScrollBar1->setValue(50);
  // A visible part of 44 x 30 pixels, each 20 x 20 on the screen.
  EXPECT_EQ(zoom.PaintBox1->Picture().Pixel(20 * 3 + 7, 20 * 2 + 19), ws_->ScreenBitmap.Pixel(103, 52));
  // (65, 45) is also in cell (3, 2), so the read-out names x=103 y=52; at x 0 it is cleared.
  zoom.OnPaintBox1MouseMove(65, 45);
  EXPECT_EQ(zoom.Button3->text(), "x=103 y= 52");
  zoom.OnPaintBox1MouseMove(0, 45);
  EXPECT_EQ(zoom.Button3->text(), "");

  // With coordinates on, a move writes the position into the picture, so some pixel of row 592
  // between x 2 and 199 must change.
  ws_->GeoScaleX = 1.0 / 400;
  ws_->GeoScaleY = 1.0 / 400;
  ws_->CoordsOn = true;
  const Surface before = zoom.PaintBox1->Picture();
  zoom.OnPaintBox1MouseMove(65, 45);
  bool written = false;
  for (int x = 2; x < 200 && !written; ++x) written = zoom.PaintBox1->Picture().Pixel(x, 592) != before.Pixel(x, 592);
  EXPECT_TRUE(written);
}

TEST_F(ZoomWindowTest, BackTakesTheReferenceOver)
{
  ws_->GeoScaleX = 0.5;
  TZooming zoom(ctx_);
  zoom.Edits[6]->setText("40");     // X2 = X1: the x scale stays
  zoom.Edits[13]->setText("75");    // B1 seconds 75: ignored
  zoom.Edits[12]->setText("30");    // B1 minutes
  // B1 becomes 52 degrees 30 minutes, 52.5, and the y scale (52.5 - 51.0) / (440 - 40) = 1.5 /
  // 400; X2 = 40 is taken over though the x scale is kept.
  zoom.OnButton2Click();
  EXPECT_DOUBLE_EQ(ws_->GeoScaleX, 0.5);
  EXPECT_DOUBLE_EQ(ws_->GeoRefB[0], 52.5);
  EXPECT_DOUBLE_EQ(ws_->GeoScaleY, 1.5 / 400);
  EXPECT_EQ(ws_->GeoRefX[1], 40);
}

TEST_F(ZoomWindowTest, PicturesIntoTheSetsFoldersAndBmp)
{
  TZooming zoom(ctx_);
  // At zoom 4 each saved picture is 880 wide; the names come from ZoomTitle and the zoom factor.
  zoom.zoom->setValue(4);
  zoom.OnButton4Click();
  for (const char* name : {"satbild/Kanal=3_Z4.jpg", "satbild/zoom.jpg", "doku/Kanal=3_Z4.jpg"})
    EXPECT_EQ(ReadJpeg(dir_ / name).Width(), 880) << name;
  dialogs_.AnswerSave(dir_ / "karte.bmp");
  // Saved to the name the scripted dialog gives, as a 650 x 600 copy of the paint box.
  zoom.OnButton5Click();
  const Surface map = ReadBmp(dir_ / "karte.bmp");
  EXPECT_EQ(map.Width(), 650);
  EXPECT_EQ(map.Height(), 600);
  EXPECT_EQ(map.Pixel(100, 300), zoom.PaintBox1->Picture().Pixel(100, 300));
  // A title holding "/" ends in one message.
  ws_->ZoomTitle = "a/b";
  zoom.OnButton4Click();
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
}

TEST_F(ZoomWindowTest, Screenshot)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  // Runs only when VELUMBRA_SHOT_DIR names a folder for the grabbed window picture.
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  ws_->GeoScaleX = 1.0 / 400;
  ws_->GeoScaleY = 1.0 / 400;
  ws_->CoordsOn = true;
  TZooming zoom(ctx_);
  zoom.show();
  zoom.zoom->setValue(3);
  zoom.OnPaintBox1MouseMove(300, 200);
  QApplication::processEvents();
  EXPECT_TRUE(zoom.grab().save(QString::fromLocal8Bit(shots) + "/zoom_window.png"));
}

}  // namespace
}  // namespace velumbra
