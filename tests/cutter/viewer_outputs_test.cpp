// The viewer's settings block and files, picture file names, and the
// full-resolution export.
#include <gtest/gtest.h>

#include "cutter/scene_files.h"
#include "cutter/viewer_outputs.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// A bare Workspace is used, with no window or dialogs. V() reaches its viewer state.
class ViewerOutputsTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  ViewerState& V() { return ws_->Viewer; }
};

TEST_F(ViewerOutputsTest, SpeichernWritesFiftyLinesWithThePaletteInLine49)
{
  ViewerControls c;  // the design values
  V().ViewerPaletteNumber = 3;
  const std::string file = dir_ / "klasse.ein";
  SaveViewerSettingsFile(file, c, V(), ws_->SettingsBlock);
  const std::vector<std::string> lines = files::ReadLines(file);
  ASSERT_EQ(lines.size(), 50u);
  // The first ten bytes show that lines end with CR LF.
  EXPECT_EQ(files::ReadAll(file).substr(0, 10), "1001\r\n1128");
  const std::pair<int, const char*> expected[] = {{10, "1003"}, {13, "1005"}, {19, "1128"}, {21, "1250"},
                                                 {22, "1008"}, {30, "1000"}, {49, "1003"}};
  for (auto [line, text] : expected) EXPECT_EQ(lines[static_cast<std::size_t>(line)], text) << line;
}

TEST_F(ViewerOutputsTest, LadenSetsTheControlsButNotZoomChannelOrPaletteAndKeepsBrokenLines)
{
  SettingsArray block{};
  // block[i] = i + 2, so an unchanged entry is easy to spot: block[3] stays 5.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::int32_t>(i + 2);
  std::vector<std::string> lines;
  for (int i = 0; i < 50; ++i) lines.push_back(std::to_string(1100 + i));
  // "abc" cannot be read as a number.
  lines[3] = "abc";
  lines.resize(45);  // a short file: the missing lines keep their entries
  files::WriteLines(dir_ / "muster.ein", lines);

  ViewerControls c;
  LoadViewerSettingsFile(dir_ / "muster.ein", c, block);
  EXPECT_EQ(block[2], 102);
  EXPECT_EQ(block[3], 5);  // "abc": unchanged
  EXPECT_EQ(block[46], 48);
  EXPECT_EQ(c.Value(3), 102);
  EXPECT_EQ(c.Value(4), 5);  // from the entry that kept its value
  EXPECT_EQ(c.Value(21), 8);  // 111 held to the selector's range
  EXPECT_EQ(c.Value(19), 121);
  EXPECT_EQ(c.Value(20), 3);  // the zoom factor is not loaded
  EXPECT_EQ(c.Value(23), 8);
}

TEST_F(ViewerOutputsTest, HolenRestoresWhatMerkenStored)
{
  ViewerControls c;
  // The stored controls include zoom 5 in SpinEdit20 and channel 9 in SpinEdit23, with the pair
  // 30, 90 in SpinEdits 18 and 19.
  for (auto [spin, value] : std::initializer_list<std::pair<int, int>>{{1, 7}, {17, 200}, {20, 5}, {23, 9}, {18, 30}, {19, 90}})
    c.Set(spin, value);
  V().ViewerPaletteNumber = 6;
  SettingsArray block{};
  StoreViewerSettings(c, V(), block);
  EXPECT_EQ(block[22], 9);
  EXPECT_EQ(block[49], 6);

  ViewerControls fetched;
  V().ViewerPaletteNumber = 0;
  // Channel 9's stretch is set to 1, 250 before fetching, to show that it does not replace the
  // stored 30, 90.
  V().ChannelStretch[9] = {1, 250};
  FetchViewerSettings(fetched, V(), block);
  EXPECT_EQ(fetched, c);  // SpinEdit23's own pair does not overwrite the stored one
  EXPECT_EQ(V().ViewerPaletteNumber, 6);
  // Fetching also sets the viewer state's palette number and zoom factor.
  EXPECT_EQ(V().ZoomFactor, 5);
}

TEST_F(ViewerOutputsTest, PictureFileNames)
{
  // A name without an extension gets .bmp. Either case of .bmp is kept, any other extension gives
  // no name, and a dot in a folder name does not count as an extension.
  const std::pair<const char*, std::optional<std::string>> bmp[] = {
      {"/a/bild", "/a/bild.bmp"}, {"/a/bild.BMP", "/a/bild.BMP"}, {"/a/bild.bmp", "/a/bild.bmp"},
      {"/a/bild.png", std::nullopt}, {"/a.x/bild", "/a.x/bild.bmp"}};
  for (const auto& [chosen, expected] : bmp) EXPECT_EQ(BmpOutputName(chosen), expected) << chosen;
  EXPECT_EQ(WithExtension("/a/bild", ".jpg"), "/a/bild.jpg");
  // An existing .jpeg extension is kept as it is.
  EXPECT_EQ(WithExtension("/a/bild.jpeg", ".jpg"), "/a/bild.jpeg");

  V().SceneFileName = "/daten/HMSG1_IR_108_04011200.raw";
  // true gives a name built from the scene file name; false gives a fixed name.
  EXPECT_EQ(ProposedExportName(V(), true), "MSG1_04011200.ra.JPG");
  EXPECT_EQ(ProposedExportName(V(), false), "MODISTest.JPG");
}

TEST_F(ViewerOutputsTest, ExportSizeStartAndClamps)
{
  // With no scene, or with a LAN scene, there is no export size.
  EXPECT_FALSE(ExportSizeFor(V(), true));  // nothing loaded
  V().SceneLoaded = true;
  V().SceneKind = SceneLan;
  EXPECT_FALSE(ExportSizeFor(V(), true));
  V().SceneKind = ScenePgm;
  V().SampleMode = 2;
  V().PixelsPerLine = 7424;  // a 10-bit strip: 3712 pixels of two bytes
  V().LineCount = 3712;
  V().ZoomFactor = 4;
  V().RowOffset = 960;
  const ExportSize whole = *ExportSizeFor(V(), false);
  EXPECT_EQ(whole.Width, 3712);
  EXPECT_EQ(whole.Height, 3712);
  // For the MSG export the start is 0, 0 wherever the click falls.
  const ExportSize msg = *ExportSizeFor(V(), true);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{879, 607}, std::pair{400, 300}}) {
    const auto start = ExportStartFor(V(), msg, x, y);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Line, 0);
    EXPECT_EQ(start->Pixel, 0);
  }

  // A smaller export of an 8-bit scene follows the click within the scene.
  V().SceneKind = SceneRaw;
  V().SampleMode = 1;
  V().PixelsPerLine = 3000;
  V().LineCount = 2500;
  V().ZoomFactor = 2;
  V().RowOffset = 100;
  V().ColOffset = 0;
  // A 1000 x 1000 export of a 3000 x 2500 scene at zoom 2.
  const ExportSize part{1000, 1000};
  struct Case {
    int x, y, line, pixel;
  };
  for (const Case& c : {Case{0, 0, 0, 0}, Case{400, 500, 500, 400}, Case{879, 607, 714, 1358}, Case{879, 2000, 1500, 1358}}) {
    const auto start = ExportStartFor(V(), part, c.x, c.y);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->Line, c.line) << c.x << "," << c.y;
    EXPECT_EQ(start->Pixel, c.pixel) << c.x << "," << c.y;
  }
  // 3712 x 3712 does not fit into 3000 x 2500, so there is no start.
  EXPECT_FALSE(ExportStartFor(V(), ExportSize{3712, 3712}, 0, 0));  // the scene is smaller
}

TEST_F(ViewerOutputsTest, FullResolutionDrawsEveryPixelDownToTheLastLine)
{
  // A PGM strip of 2048 x 40 pixels; pixel (x, y) = (x + 3y) mod 240 + 11.
  const std::string header = "P5\n2048 40\n255\n";
  std::string bytes = header;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 2048; ++x) bytes += static_cast<char>((x + 3 * y) % 240 + 11);
  files::WriteAll(dir_ / "modis01.pgm", bytes);
  // The scene is opened for an 880 x 608 screen; an empty message means it opened.
  ASSERT_TRUE(OpenScene(*ws_, dir_ / "modis01.pgm", 880, 608).Message.empty());
  ASSERT_TRUE(V().SceneLoaded);
  V().ViewMode = 1;
  V().ViewerPaletteNumber = 0;
  ViewerControls c;
  c.Set(1, 1);
  c.Set(2, 255);
  const ExportSize size = *ExportSizeFor(V(), false);
  ASSERT_EQ(size.Width, 2048);
  ASSERT_EQ(size.Height, 40);
  const ExportStart start = *ExportStartFor(V(), size, 300, 300);
  EXPECT_EQ(start.Line, 0);  // a PGM above 2000 wide starts at 0, 0
  EXPECT_EQ(start.Pixel, 0);
  const Surface picture = DrawFullResolution(*ws_, c, start, size);
  PaletteTable grey{};
  // The reference palette is a grey stretch over 1..255, the same bounds set in SpinEdits 1 and 2.
  GreyStretchPalette(1, 255, grey);
  // The corners and the last line are included. For example, (2047, 39) gives (2047 + 117) mod 240
  // + 11 = 4 + 11 = 15.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{2047, 0}, std::pair{1000, 20}, std::pair{5, 39}, std::pair{2047, 39}})
    EXPECT_EQ(picture.Pixel(x, y), grey[static_cast<std::size_t>((x + 3 * y) % 240 + 11)]) << x << "," << y;

  // The index: every pixel in the colours of palette 3, no count text.
  V().ViewMode = ViewIndex;
  V().IndexKind = 1;
  // Both index channels are channel 1, so the two values are equal. Pixel (77, 0) holds 77 mod 240
  // + 11 = 88, and (10, 10) holds 40 + 11 = 51.
  c.Set(22, 1);
  c.Set(21, 1);
  const Surface index = DrawFullResolution(*ws_, c, start, size);
  PaletteTable three{};
  BuildPalette(3, three);
  const TColor expected = three[static_cast<std::size_t>(TwoChannelIndex(1, 88, 88, 0.0f))];
  EXPECT_EQ(index.Pixel(77, 0), expected);
  EXPECT_EQ(index.Pixel(10, 10), three[static_cast<std::size_t>(TwoChannelIndex(1, 51, 51, 0.0f))]);
}

}  // namespace
}  // namespace velumbra
