// The map editor window: combinations, scrolling over a loaded map, the
// read-outs, the blink and the ways back.
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/map_editor_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

class MapEditorTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    // The screen is 522 wide and the result 480 wide. Both have the same background and red
    // diagonal over the first 480 columns, so combining them pixel by pixel is predictable.
    ws_->ScreenBitmap = Surface(522, 480, RGB(40, 160, 80));
    ws_->ResultBitmap = Surface(480, 480, RGB(40, 160, 80));
    for (int i = 0; i < 480; ++i) {
      ws_->ScreenBitmap.SetPixel(i, i, clRed);
      ws_->ResultBitmap.SetPixel(i, i, clRed);
    }
    // Panel1 shows the file name of channel 1.
    ws_->ChannelFileNames[1] = "/p/ug1.IMG";
  }
  test::TempDir dir_;
};

TEST_F(MapEditorTest, XorOfIdenticalPicturesIsBlackAndMapScrolls)
{
  TKart kart(ctx_);
  EXPECT_EQ(kart.windowTitle(), "Karte bearbeiten");
  EXPECT_EQ(kart.Panel1->text(), "/p/ug1.IMG");
  EXPECT_EQ(kart.Panel4->text(), "X=    0    Y=    0");
  // Combination 2 is XOR, so identical screen and result pictures give black.
  kart.SpinEdit1->setValue(2);
  EXPECT_EQ(kart.Result(), Surface(480, 480, clBlack));
  EXPECT_EQ(kart.PaintBox1->Picture(), Surface(480, 480, clBlack));

  Surface map(300, 300, clYellow);
  map.SetPixel(250, 20, clBlue);
  WriteBmp(dir_ / "karte.bmp", map);
  dialogs_.AnswerOpen(dir_ / "karte.bmp");
  kart.OnButton3Click();
  // A 300-pixel map still gets 480 as its scroll maximum.
  EXPECT_EQ(kart.ScrollBar1->maximum(), 480);
  EXPECT_EQ(kart.ScrollBar2->maximum(), 480);
  kart.SpinEdit1->setValue(0);
  kart.ScrollBar1->setValue(200);
  // Scrolled 200 to the right, view pixel (50, 20) is map pixel (250, 20), the blue one.
  EXPECT_EQ(kart.PaintBox1->Picture().Pixel(50, 20), clBlue);
  EXPECT_EQ(kart.Panel4->text(), "X= 200    Y=   0");
  kart.OnPaintBox1MouseMove(12, 345);
  EXPECT_EQ(kart.Panel3->text(), "X=   12 Y=  345");
  EXPECT_EQ(kart.Panel5->text(), "");  // ClickCol 0: unchanged
  // Panel5 stays empty while ClickCol is 0 and is filled once a clicked pixel is set.
  ws_->ClickCol = 100;
  ws_->ClickRow = 70;
  kart.OnPaintBox1MouseMove(12, 345);
  EXPECT_EQ(kart.Panel5->text(), "X=  240 Y=   10");
  // Button 11 stores the scroll position and button 12 goes back to it.
  kart.OnButton11Click();
  kart.ScrollBar1->setValue(0);
  kart.OnButton12Click();
  EXPECT_EQ(kart.ScrollBar1->value(), 200);

  // A file that is no BMP: an error for the button's guard to report; the map stays.
  files::WriteAll(dir_ / "kaputt.bmp", "BMkaputt");
  dialogs_.AnswerOpen(dir_ / "kaputt.bmp");
  // The load error leaves the handler as an IoError, and the 300-wide map loaded before stays.
  EXPECT_THROW(kart.OnButton3Click(), IoError);
  EXPECT_EQ(kart.Map().Width(), 300);
}

TEST_F(MapEditorTest, TwentyOneBlinksAndBackWithClipboard)
{
  TKart kart(ctx_);
  int waits = 0;
  int totalMs = 0;
  // Replacing Wait lets the blink run without sleeping while the calls and milliseconds are
  // counted. The result is 21 rounds of two waits, 200 ms each for the value 2, which fits
  // BlinkWaitMs giving 100 ms per unit.
  kart.Wait = [&](int ms) {
    ++waits;
    totalMs += ms;
  };
  kart.SpinEdit2->setValue(2);
  kart.OnButton10Click();
  EXPECT_EQ(waits, 2 * 21);
  EXPECT_EQ(totalMs, 2 * 21 * 200);

  kart.ScrollBar1->setValue(10);
  // Going back puts the result on the clipboard and drops the loaded map.
  kart.OnButton1Click();
  ASSERT_TRUE(clipboard_.HasBitmap());
  EXPECT_EQ(ws_->ResultBitmap.Pixel(0, 10), clRed);  // map point (10, 10)
  EXPECT_EQ(clipboard_.GetBitmap(), ws_->ResultBitmap);
  EXPECT_TRUE(kart.Map().IsEmpty());
}

TEST_F(MapEditorTest, Screenshot)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  // Runs only when a shot directory is given, and saves a grab of the shown window into it.
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  // A checkerboard of 40-pixel squares crossed by a slanted blue line makes scrolling visible in
  // the shot.
  Surface map(700, 700, clWhite);
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 700; ++x)
      if ((x / 40 + y / 40) % 2 == 0) map.SetPixel(x, y, RGB(255, 220, 120));
  for (int x = 0; x < 700; ++x) map.SetPixel(x, 300 + x / 5, clBlue);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) ws_->ScreenBitmap.SetPixel(x, y, RGB(x / 2, 100 + y / 4, 60));
  clipboard_.SetBitmap(map);
  TKart kart(ctx_);
  kart.show();
  kart.OnButton16Click();
  kart.SpinEdit1->setValue(1);
  kart.ScrollBar1->setValue(60);
  QApplication::processEvents();
  EXPECT_TRUE(kart.grab().save(QString::fromLocal8Bit(shots) + "/map_editor.png"));
}

}  // namespace
}  // namespace velumbra
