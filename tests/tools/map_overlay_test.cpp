// The map editor's combinations, scroll range, blink count and the
// "Schirm->RGB" channel files.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "tools/map_overlay.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(MapOverlayTest, CombinationsOnKnownPixels)
{
  const TColor map = RGB(0xF0, 0x0F, 0xAA);
  const TColor scene = RGB(0xCC, 0x33, 0x0F);
  struct Case {
    int Number;
    TColor Expected;
  };
  // Per channel, map is F0 0F AA and scene is CC 33 0F. Case 1 is AND (C0 03 0A), 2 is XOR (3C 3C
  // A5), 3 is scene AND NOT map (0C 30 05), 4 is OR (FC 3F AF) and 5 is map OR NOT scene (F3 CF
  // FA).
  const Case cases[] = {{0, map},
                        {1, RGB(0xC0, 0x03, 0x0A)},
                        {2, RGB(0x3C, 0x3C, 0xA5)},
                        {3, RGB(0x0C, 0x30, 0x05)},
                        {4, RGB(0xFC, 0x3F, 0xAF)},
                        {5, RGB(0xF3, 0xCF, 0xFA)}};
  Surface result;
  for (const Case& c : cases) {
    ComposeMapView(Surface(600, 600, map), 10, 20, Surface(480, 480, scene), c.Number, result);
    EXPECT_EQ(result.Pixel(5, 7), c.Expected) << c.Number;
  }
  // The same picture twice, XOR: black.
  Surface picture(480, 480, RGB(30, 140, 250));
  picture.SetPixel(100, 100, clRed);
  ComposeMapView(picture, 0, 0, picture, 2, result);
  EXPECT_EQ(result, Surface(480, 480, clBlack));
  // Beyond the map's edge: white.
  ComposeMapView(Surface(300, 300, map), 0, 0, Surface(480, 480, scene), 0, result);
  EXPECT_EQ(result.Pixel(299, 299), map);
  EXPECT_EQ(result.Pixel(300, 10), clWhite);
}

TEST(MapOverlayTest, ScrollMaximaAndBlinks)
{
  // The maximum is the larger of 480 and the width minus 480: 1200 gives 720, while 900 gives only
  // 420 and so gets 480.
  EXPECT_EQ(MapScrollMaximum(300, 480), 480);
  EXPECT_EQ(MapScrollMaximum(900, 480), 480);
  EXPECT_EQ(MapScrollMaximum(1200, 480), 720);
  // BlinkRounds adds one to its argument, and BlinkWaitMs gives 100 ms per unit.
  EXPECT_EQ(BlinkRounds(20), 21);
  EXPECT_EQ(BlinkWaitMs(3), 300);
}

TEST(MapOverlayTest, ScreenRgbWritesThreeChannelsAndDescriptions)
{
  test::TempDir dir;
  // The .bmp extension is dropped, and a name without it stays as it is.
  EXPECT_EQ(RgbFileBase(dir / "karte.bmp"), dir / "karte");
  EXPECT_EQ(RgbFileBase(dir / "karte"), dir / "karte");
  Surface view(480, 480, RGB(10, 20, 30));
  view.SetPixel(1, 1, RGB(200, 100, 50));
  view.SetPixel(479, 2, RGB(7, 8, 9));
  const Workspace ws;
  // Three channel files and three descriptions are written, numbered 1 for blue, 2 for green and 3
  // for red.
  const auto written = WriteScreenRgb(ws, view, dir / "karte");
  ASSERT_EQ(written.size(), 6u);
  const std::string blue = files::ReadAll(dir / "karte1.img");
  const std::string red = files::ReadAll(dir / "karte3.img");
  ASSERT_EQ(blue.size(), 480u * 480u);
  // Each file holds 480 x 480 bytes starting at viewport pixel (1, 1). So (1, 1) is byte 0 and
  // (479, 2) is byte 480 + 478, and column 480 lies past the view and repeats column 479.
  EXPECT_EQ(static_cast<unsigned char>(blue[0]), 50);   // viewport (1, 1)
  EXPECT_EQ(static_cast<unsigned char>(red[0]), 200);
  EXPECT_EQ(static_cast<unsigned char>(red[480 + 478]), 7);  // (479, 2)
  EXPECT_EQ(static_cast<unsigned char>(red[480 + 479]), 7);  // column 480 repeats it
  EXPECT_EQ(static_cast<unsigned char>(files::ReadAll(dir / "karte2.img")[1]), 20);
  const auto doc = files::ReadLines(dir / "karte2.doc");
  ASSERT_EQ(doc.size(), 21u);
  EXPECT_EQ(doc.front(), "file title  : TESTBILD");
  EXPECT_EQ(doc[3], "columns     : 480");
  EXPECT_EQ(doc.back(), "legend cats : 0");
}

}  // namespace
}  // namespace velumbra
