// Drawing channels, composites and indices from scene files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cutter/scene_draw.h"
#include "cutter/scene_files.h"
#include "platform/files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

std::uint8_t Pattern(int x, int y) { return static_cast<std::uint8_t>((x * 3 + y * 7) % 250 + 1); }

class SceneDrawTest : public ::testing::Test {
 protected:
  // A LAN scene of width x height whose channel c has pixel Pattern(x, y) + c.
  void MakeScene(int width, int height)
  {
    test::MakeLanSceneOfChannels(dir_.Path(), "s", width, height, 3, [](int c, int x, int y) {
      return static_cast<std::uint8_t>(Pattern(x, y) + c);
    });
    OpenScene(*ws_, dir_ / "s1.lan", 880, 608);
    ASSERT_TRUE(ws_->Viewer.SceneLoaded);
  }
  TColor Grey(int v) const { return RGB(v, v, v); }

  test::TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  Surface picture_{880, 608, clWhite};
};

TEST_F(SceneDrawTest, SubsamplesEveryZoomthPixelOfEveryZoomthLine)
{
  MakeScene(2000, 700);
  PaletteTable grey{};
  BuildPalette(0, grey);
  for (int zoom : {1, 2, 3}) {
    picture_.Fill(clWhite);
    const SceneWindow at{10, 20, zoom};
    DrawChannel(ws_->Viewer, ws_->ChannelFileNames[1], at, grey, picture_);
    for (auto [px, py] : {std::pair{0, 0}, {5, 7}, {300, 100}, {600, 150}}) {
      const int expected = Pattern(at.FirstPixel + px * zoom, at.FirstLine + py * zoom) + 1;
      EXPECT_EQ(picture_.Pixel(px, py), Grey(expected)) << "zoom " << zoom << " at " << px << "," << py;
    }
  }
}

TEST_F(SceneDrawTest, RowRestIsFilledForZoomThreeToSix)
{
  MakeScene(1000, 700);
  PaletteTable grey{};
  BuildPalette(0, grey);
  // Zoom 3: 333 pixels per row, the rest continues the last pixel.
  DrawChannel(ws_->Viewer, ws_->ChannelFileNames[1], SceneWindow{0, 0, 3}, grey, picture_);
  EXPECT_EQ(picture_.Pixel(332, 4), Grey(Pattern(332 * 3, 12) + 1));
  EXPECT_EQ(picture_.Pixel(333, 4), picture_.Pixel(332, 4));
  EXPECT_EQ(picture_.Pixel(879, 4), picture_.Pixel(332, 4));
  // Zoom 5: 200 pixels, the rest black; the rows stop before the scene's end.
  picture_.Fill(clWhite);
  DrawChannel(ws_->Viewer, ws_->ChannelFileNames[1], SceneWindow{0, 0, 5}, grey, picture_);
  EXPECT_EQ(picture_.Pixel(199, 3), Grey(Pattern(995, 15) + 1));
  EXPECT_EQ(picture_.Pixel(200, 3), clBlack);
  EXPECT_EQ(picture_.Pixel(879, 3), clBlack);
  const int lastRow = (ws_->Viewer.LineCount - 5) / 5;  // first line + y * zoom <= LineCount - zoom
  EXPECT_NE(picture_.Pixel(0, lastRow - 1), clWhite);
  EXPECT_EQ(picture_.Pixel(0, lastRow), clWhite);
}

TEST_F(SceneDrawTest, FirstPixelIsLoweredAtTheLineEnd)
{
  MakeScene(1000, 300);
  PaletteTable grey{};
  BuildPalette(0, grey);
  // 880 pixels shown from pixel 500 would pass the end: the row starts at 120.
  DrawChannel(ws_->Viewer, ws_->ChannelFileNames[1], SceneWindow{0, 500, 1}, grey, picture_);
  EXPECT_EQ(picture_.Pixel(0, 2), Grey(Pattern(120, 2) + 1));
  EXPECT_EQ(picture_.Pixel(879, 2), Grey(Pattern(999, 2) + 1));
}

TEST_F(SceneDrawTest, GreyStretchOnePlus128)
{
  const std::string name = dir_ / "rampe1.lan";
  test::MakeLanScene(dir_.Path(), "rampe", 600, 10, 1, [](int x, int) { return static_cast<std::uint8_t>(x % 256); });
  OpenScene(*ws_, name, 880, 608);
  PaletteTable palette{};
  GreyStretchPalette(1, 128, palette);
  DrawChannel(ws_->Viewer, ws_->ChannelFileNames[1], SceneWindow{0, 0, 1}, palette, picture_);
  EXPECT_EQ(picture_.Pixel(1, 0), clBlack);
  EXPECT_EQ(picture_.Pixel(64, 0), Grey(126));
  EXPECT_EQ(picture_.Pixel(128, 0), clWhite);
  EXPECT_EQ(picture_.Pixel(200, 0), clWhite);
  // A file that cannot be opened leaves the picture as it was.
  const Surface before = picture_;
  DrawChannel(ws_->Viewer, dir_ / "fehlt.lan", SceneWindow{0, 0, 1}, palette, picture_);
  EXPECT_EQ(picture_, before);
}

TEST_F(SceneDrawTest, CompositeTakesEachChannelThroughItsTable)
{
  MakeScene(900, 620);
  StretchLut identity{};
  for (int i = 0; i < 256; ++i) identity[static_cast<std::size_t>(i)] = i;
  StretchLut inverted{};
  StretchTable(255, 0, inverted);
  const auto& n = ws_->ChannelFileNames;
  DrawComposite(ws_->Viewer, n[3], n[2], n[1], SceneWindow{0, 0, 1}, identity, identity, inverted, picture_);
  const int p = Pattern(40, 30);
  EXPECT_EQ(picture_.Pixel(40, 30), RGB(p + 3, p + 2, inverted[static_cast<std::size_t>(p + 1)]));
}

TEST_F(SceneDrawTest, IndexAboveTheThresholdTurnsGreenAndIsCounted)
{
  // Channel a bright on the left half, b dark: index (a - b) / (a + b).
  test::MakeLanSceneOfChannels(dir_.Path(), "v", 900, 620, 2, [](int c, int x, int) {
    if (c == 1) return std::uint8_t{40};
    return static_cast<std::uint8_t>(x < 450 ? 200 : 50);
  });
  OpenScene(*ws_, dir_ / "v1.lan", 880, 608);
  PaletteTable palette{};
  BuildPalette(3, palette);
  picture_.Fill(clBlue);
  const auto& n = ws_->ChannelFileNames;
  const long count = DrawIndex(ws_->Viewer, 1, 45.0f, n[2], n[1], 180, palette, SceneWindow{0, 0, 1}, picture_);
  // a = 200, b = 40: (160 / 240) * 120 + 120 = 200 > 180; a = 50 gives 133 and stays.
  EXPECT_EQ(count, 450L * 608);
  EXPECT_EQ(picture_.Pixel(300, 300), clGreen);
  EXPECT_EQ(picture_.Pixel(600, 300), clBlue);
  EXPECT_EQ(IndexCountText(180, 12345), "NDVI>0.50 :      12345");
  EXPECT_EQ(IndexCountText(60, 7), "NDVI>-0.50 :          7");

  // Zoom 5: every pixel through the palette, nothing counted.
  const long none = DrawIndex(ws_->Viewer, 1, 45.0f, n[2], n[1], 180, palette, SceneWindow{0, 0, 5}, picture_);
  EXPECT_EQ(none, 0);
  EXPECT_EQ(picture_.Pixel(10, 10), palette[200]);
  EXPECT_EQ(picture_.Pixel(150, 10), palette[133]);
}

TEST_F(SceneDrawTest, TenBitLinesAreShiftedRightByTwo)
{
  const std::string name = "HMSG1_VIS006_2004-04-01_1200.pgm";
  std::string line;
  for (int i = 0; i < 3712; ++i) {
    line += static_cast<char>(i % 4);               // high bits
    line += static_cast<char>((i * 4) % 256);       // low byte
  }
  std::string body;
  for (int r = 0; r < 20; ++r) body += line;
  files::WriteAll(dir_ / name, "P5\n3712 3712\n1023\n" + body);
  OpenScene(*ws_, dir_ / name, 880, 608);
  ASSERT_EQ(ws_->Viewer.SampleMode, 2);
  PaletteTable grey{};
  BuildPalette(0, grey);
  DrawChannel(ws_->Viewer, ws_->ChannelFileNames[1], SceneWindow{0, 0, 1}, grey, picture_);
  for (int i : {0, 1, 5, 77}) {
    const int expected = ((i % 4) * 64 + ((i * 4) % 256) / 4) % 256;
    EXPECT_EQ(picture_.Pixel(i, 0), Grey(expected)) << i;
  }
}

// AreaFilled predicts from the files' sizes what a drawing replaces. Each
// drawing runs on two pictures of different colours: a pixel is drawn when it
// came out the same on both. The area must be drawn completely, and the row
// below it and the column right of it must be left untouched (so the area is
// not merely a safe guess but the whole of it).
TEST_F(SceneDrawTest, AreaFilledIsExactlyWhatTheDrawingFills)
{
  PaletteTable grey{};
  BuildPalette(0, grey);
  StretchLut same{};
  StretchTable(1, 255, same);
  struct Scene {
    int Width, Height;
    long Channel2Bytes;  // channel 2's file cut to this size (0: whole)
  };
  for (const Scene scene : {Scene{2000, 700, 0}, Scene{1000, 3400, 0}, Scene{700, 300, 0}, Scene{2000, 3100, 900000}}) {
    MakeScene(scene.Width, scene.Height);
    const ViewerState& v = ws_->Viewer;
    const std::string one = ws_->ChannelFileNames[1], two = ws_->ChannelFileNames[2], three = ws_->ChannelFileNames[3];
    if (scene.Channel2Bytes != 0) std::filesystem::resize_file(files::ToNative(files::Resolve(two)), scene.Channel2Bytes);
    for (int zoom = 1; zoom <= 6; ++zoom)
      for (const int firstLine : {0, 150}) {
        const SceneWindow at{firstLine, 0, zoom};
        struct Drawing {
          const char* Name;
          FilledArea Area;
          std::function<void(Surface&)> Draw;
        };
        const Drawing drawings[] = {
            {"channel", AreaFilled(v, {one}, at, 880, 608), [&](Surface& p) { DrawChannel(v, one, at, grey, p); }},
            {"composite", AreaFilled(v, {one, two, three}, at, 880, 608),
             [&](Surface& p) { DrawComposite(v, one, two, three, at, same, same, same, p); }},
            {"index", IndexAreaFilled(v, two, three, at, 880, 608),
             [&](Surface& p) { DrawIndex(v, 1, 45.0f, two, three, 300, grey, at, p); }},
        };
        for (const Drawing& d : drawings) {
          SCOPED_TRACE(std::string(d.Name) + " of " + std::to_string(scene.Width) + " x " +
                       std::to_string(scene.Height) + ", zoom " + std::to_string(zoom) + ", line " +
                       std::to_string(firstLine));
          Surface a(880, 608, RGB(1, 2, 3)), b(880, 608, RGB(250, 251, 252));
          d.Draw(a);
          d.Draw(b);
          const auto drawn = [&](int x, int y) { return a.Pixel(x, y) == b.Pixel(x, y); };
          if (zoom < 5 && std::string(d.Name) == "index") {
            EXPECT_TRUE(d.Area.Empty());
            continue;
          }
          ASSERT_FALSE(d.Area.Empty());
          long missing = 0;
          for (int y = 0; y < d.Area.Rows; ++y)
            for (int x = 0; x < d.Area.Columns; ++x) missing += !drawn(x, y);
          EXPECT_EQ(missing, 0);
          if (d.Area.Rows < 608) {
            EXPECT_FALSE(drawn(0, d.Area.Rows));
          }
          if (d.Area.Columns < 880) {
            EXPECT_FALSE(drawn(d.Area.Columns, 0));
          }
        }
      }
  }
}

}  // namespace
}  // namespace velumbra
