// Index views, the N file, the extra planes and the difference picture.
#include "workbench/indices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "workspace/index_and_palettes.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// 480 image columns, plus the strip to their right that holds the index legend.
constexpr int PictureWidth = 522;
constexpr int PictureHeight = 480;
constexpr int LegendLeft = PictureWidth - 38;  // first column of the index legend
// Any pixel still at Backdrop was left untouched by the view under test.
constexpr TColor Backdrop = RGB(11, 22, 33);   // a colour no view draws

std::unique_ptr<Workspace> MakeWorkspace()
{
  auto ws = std::make_unique<Workspace>();
  ws->Bench.SceneTitle = "Szene";
  ws->Bench.PaletteNumber = 3;
  // The index angle is passed on as the last argument of TwoChannelIndex; every expected value
  // here assumes 45 degrees.
  ws->IndexAngle = 45.0f;
  return ws;
}

void FillChannel(Workspace& ws, int channel, const std::function<std::uint8_t(int, int)>& cell)
{
  // Columns and rows run from 1 to 480, as the channel cube is indexed from 1.
  for (int x = 1; x <= 480; ++x)
    for (int y = 1; y <= 480; ++y) ws.ChannelCube.At(channel, x, y) = cell(x, y);
}

// Channels 4 (A) and 3 (B) of value 1, except for one probe pixel.
void ProbeChannels(Workspace& ws, int a, int b, int probeX, int probeY)
{
  // ShowIndex is called with channel 4 as A and channel 3 as B, which matches this fill.
  FillChannel(ws, 4, [&](int x, int y) { return x == probeX && y == probeY ? a : 1; });
  FillChannel(ws, 3, [&](int x, int y) { return x == probeX && y == probeY ? b : 1; });
}

// --- Index values and texts ---

struct IndexCase {
  IndexKind Kind;
  int A;
  int B;
  // This is also the palette entry the probe pixel must show.
  int Expected;  // index value of the probe pixel
  const char* Panel;
  const char* Product;
};

class IndexValueTest : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexValueTest, ProbePixelShowsPaletteEntryOfItsIndex)
{
  const IndexCase& c = GetParam();
  auto ws = MakeWorkspace();
  ProbeChannels(*ws, c.A, c.B, 17, 9);
  Surface picture(PictureWidth, PictureHeight, Backdrop);

  EXPECT_EQ(ShowIndex(*ws, c.Kind, 4, 3, picture), c.Panel);
  EXPECT_EQ(ws->ProductTitle, c.Product);
  // 43 joins the numbers of channels 4 and 3, as the panel text and the product title show.
  EXPECT_EQ(ws->ShownProduct, 43);

  PaletteTable palette{};
  BuildPalette(3, palette);
  EXPECT_EQ(ws->Palette, palette);  // indices use the palette, not a grey ramp
  EXPECT_EQ(picture.Pixel(17, 9), palette[static_cast<std::size_t>(c.Expected)]);
  // Column and row are not swapped: the probe's mirror position shows (1, 1).
  const int neutral = TwoChannelIndex(static_cast<int>(c.Kind), 1, 1, 45.0f);
  EXPECT_EQ(picture.Pixel(9, 17), palette[static_cast<std::size_t>(neutral)]);
  EXPECT_EQ(picture.Pixel(0, 5), Backdrop);  // column 0 is no image column
  EXPECT_EQ(ws->ScreenBitmap, picture);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, IndexValueTest,
    testing::Values(IndexCase{IndexKind::Ndvi, 200, 50, 192, "Szene NDVI=43", "NDVI=(43)"},
                    IndexCase{IndexKind::Ndvi, 0, 200, 1, "Szene NDVI=43", "NDVI=(43)"},
                    IndexCase{IndexKind::Cdvi, 0, 0, 123, "Szene CDVI=43", "CDVI=(43)"},
                    IndexCase{IndexKind::Pvi, 77, 77, 120, "Szene PVI=43", "PVI_=(43)"},
                    IndexCase{IndexKind::Pvi, 0, 60, 56, "Szene PVI=43", "PVI_=(43)"},
                    IndexCase{IndexKind::Difference, 255, 0, 255, "Szene A-B=43", "AmB=(43)"},
                    IndexCase{IndexKind::Difference, 0, 255, 1, "Szene A-B=43", "AmB=(43)"},
                    IndexCase{IndexKind::Ratio, 200, 100, 120, "Szene A/B=43", "AdB_=(43)"},
                    IndexCase{IndexKind::Ratio, 100, 200, 1, "Szene A/B=43", "AdB_=(43)"},
                    IndexCase{IndexKind::Ratio, 100, 0, 1, "Szene A/B=43", "AdB_=(43)"}));

// --- Legends ---

constexpr int LabelEntries[24] = {66,  82,  98,  114, 120, 126, 132, 138, 142, 148, 154, 162,
                                  168, 174, 180, 186, 192, 198, 204, 210, 216, 222, 228, 234};

class ScaleLegendTest : public testing::TestWithParam<IndexKind> {};

TEST_P(ScaleLegendTest, TitleAndTwentyFourLabelsOnTheirPaletteColours)
{
  auto ws = MakeWorkspace();
  ws->Bench.PaletteNumber = 1;
  // The probe values only need to be present so that the view draws; the legend is checked, not
  // the image.
  ProbeChannels(*ws, 90, 40, 1, 1);
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  ShowIndex(*ws, GetParam(), 4, 3, picture);

  // Every label begins with a blank, so its first columns show the brush.
  EXPECT_EQ(picture.Pixel(LegendLeft + 1, 3), ws->Palette[255]);
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(picture.Pixel(LegendLeft + 1, 16 * (i + 1) + 3), ws->Palette[LabelEntries[i]]) << "label " << i;
  // Nothing after the 24th label, and no colour bar.
  EXPECT_EQ(picture.Pixel(LegendLeft + 1, 440), clBtnFace);
  // Column 481 would hold a colour bar; these kinds show labels instead.
  EXPECT_EQ(picture.Pixel(481, 3), clBtnFace);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ScaleLegendTest, testing::Values(IndexKind::Ndvi, IndexKind::Cdvi, IndexKind::Pvi));

// Weighted luma in per mille, for colours with 0..255 channels; this keeps the result in 0..255.
int Luminance(TColor c) { return (299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c)) / 1000; }

// With every palette, the title and each label end before the picture's
// right edge (the strip shows there), and each is written in a colour that
// stands out from its palette entry, also on the darkest ones.
TEST(IndexLegendTest, EveryLabelFitsTheStripAndReadsOnItsColour)
{
  // Three kinds times 13 palettes, each with a title (i = 0) and 24 labels, each 13 rows high.
  for (IndexKind kind : {IndexKind::Ndvi, IndexKind::Cdvi, IndexKind::Pvi})
    for (int palette = 1; palette <= 13; ++palette) {
      auto ws = MakeWorkspace();
      ws->Bench.PaletteNumber = palette;
      ProbeChannels(*ws, 90, 40, 1, 1);
      Surface picture(PictureWidth, PictureHeight, Backdrop);
      ShowIndex(*ws, kind, 4, 3, picture);
      for (int i = 0; i <= 24; ++i) {
        const int top = 16 * i;
        const TColor brush = ws->Palette[i == 0 ? 255 : LabelEntries[i - 1]];
        int contrast = 0;
        for (int y = top; y < top + 13; ++y) {
          // Column 521 is the last picture column; it must stay button face on every text row, or
          // the text has run to the edge.
          ASSERT_EQ(picture.Pixel(PictureWidth - 1, y), clBtnFace)
              << "palette " << palette << " text " << i << " runs to the edge";
          for (int x = LegendLeft; x < PictureWidth - 1; ++x)
            contrast = std::max(contrast, std::abs(Luminance(picture.Pixel(x, y)) - Luminance(brush)));
        }
        EXPECT_GE(contrast, 100) << "palette " << palette << " text " << i;
      }
    }
}

class BarLegendTest : public testing::TestWithParam<IndexKind> {};

TEST_P(BarLegendTest, ColourBarOfTenColumnsAndNoLabels)
{
  auto ws = MakeWorkspace();
  ProbeChannels(*ws, 90, 40, 1, 1);
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  ShowIndex(*ws, GetParam(), 4, 3, picture);

  for (int y : {0, 1, 2, 101, 250, 479}) {
    // Column 484 is left empty, and the bar takes the ten columns 485..494 from row 0 down to row
    // 479.
    EXPECT_EQ(picture.Pixel(LegendLeft, y), clBtnFace) << y;
    for (int x = LegendLeft + 1; x <= LegendLeft + 10; ++x)
      EXPECT_EQ(picture.Pixel(x, y), ws->Palette[static_cast<std::size_t>(y / 2)]) << x << "," << y;
    EXPECT_EQ(picture.Pixel(LegendLeft + 11, y), clBtnFace) << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BarLegendTest, testing::Values(IndexKind::Difference, IndexKind::Ratio));

// --- Missing channels ---

TEST(IndexMissingChannelTest, OnlyTextsLegendStripAndPalette)
{
  for (int missing : {3, 4}) {
    auto ws = MakeWorkspace();
    ProbeChannels(*ws, 90, 40, 2, 2);
    // The probe sits at (2, 2), so zeroing (1, 1) does not disturb it.
    ws->ChannelCube.At(missing, 1, 1) = 0;  // pixel (1, 1) = 0: the channel counts as absent
    Surface picture(PictureWidth, PictureHeight, Backdrop);

    EXPECT_EQ(ShowIndex(*ws, IndexKind::Ndvi, 4, 3, picture), "Szene NDVI=43");
    EXPECT_EQ(ws->ShownProduct, 43);
    EXPECT_EQ(ws->ProductTitle, "NDVI=(43)");
    // Every seventh row and every fifth column across columns 0..480 still shows the backdrop.
    for (int y = 0; y < PictureHeight; y += 7)
      for (int x = 0; x <= 480; x += 5) ASSERT_EQ(picture.Pixel(x, y), Backdrop) << x << "," << y;
    EXPECT_EQ(picture.Pixel(LegendLeft + 1, 20), clBtnFace);  // no legend
    // Unlike the index view that draws, a view that draws no image keeps no screen bitmap.
    EXPECT_TRUE(ws->ScreenBitmap.IsEmpty());                 // nothing kept
  }
}

// --- N file ---

class IndexFileTest : public testing::Test {
 protected:
  void SetUp() override
  {
    ws = MakeWorkspace();
    const std::string base = dir / "szene";
    // Entries 0..9 name the channel files and entry 10 the N file that WriteNdviFile writes.
    for (int i = 0; i <= 9; ++i) ws->ChannelFileNames[static_cast<std::size_t>(i)] = base + std::to_string(i) + ".IMG";
    ws->ChannelFileNames[10] = base + "N.IMG";
    ws->Bench.SetLoaded = true;
  }
  // Channel A: 200 at (x 2, y 0), 0 at (x 0, y 2); B: 50 and 200 there.
  void WriteChannels(int rowsOfB = 480)
  {
    // In the file, coordinates start at 0 and bytes run row by row.
    test::MakeRawImg(dir / "szene4.img", 480, 480, [](int x, int y) -> std::uint8_t {
      if (x == 2 && y == 0) return 200;
      if (x == 0 && y == 2) return 0;
      return static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
    });
    // Passing fewer rows gives a B file shorter than 480 x 480 bytes.
    test::MakeRawImg(dir / "szene3.img", 480, rowsOfB, [](int x, int y) -> std::uint8_t {
      if (x == 2 && y == 0) return 50;
      if (x == 0 && y == 2) return 200;
      return static_cast<std::uint8_t>((x + 2 * y) % 256);
    });
  }
  test::TempDir dir;
  std::unique_ptr<Workspace> ws;
};

TEST_F(IndexFileTest, NdviOfTheChannelFilesRowByRow)
{
  WriteChannels();
  ASSERT_TRUE(WriteNdviFile(*ws, 4, 3));

  const std::string bytes = files::ReadAll(dir / "szeneN.IMG");
  // 480 x 480 = 230400 bytes, one per pixel.
  ASSERT_EQ(bytes.size(), 230400u);
  auto at = [&](int x, int y) { return static_cast<unsigned char>(bytes[static_cast<std::size_t>(y * 480 + x)]); };
  // Both probe bytes match the Ndvi table cases: 200 and 50 give 192, and 0 and 200 give 1.
  EXPECT_EQ(at(2, 0), 192);
  EXPECT_EQ(at(0, 2), 1);
  // Columns start at 3, so these samples miss both probe bytes at columns 0 and 2; kind 1 is the
  // NDVI used for the file.
  for (int y = 0; y < 480; y += 37)
    for (int x = 3; x < 480; x += 41)
      ASSERT_EQ(at(x, y), TwoChannelIndex(1, (x * 7 + y * 3) % 256, (x + 2 * y) % 256, 45.0f)) << x << "," << y;
}

TEST_F(IndexFileTest, DoesNothingWithoutSetOrChannelFile)
{
  WriteChannels();
  ws->Bench.SetLoaded = false;
  EXPECT_FALSE(WriteNdviFile(*ws, 4, 3));
  ws->Bench.SetLoaded = true;
  // Channel 5 has a name in the table, but no file was written for it.
  EXPECT_FALSE(WriteNdviFile(*ws, 4, 5));  // no file for channel 5
  EXPECT_FALSE(files::Exists(dir / "szeneN.IMG"));
}

TEST_F(IndexFileTest, ShortChannelFileStopsBeforeTheNFileIsWritten)
{
  WriteChannels(100);
  // A B file of only 100 rows raises IoError, and the check below shows the N file was never
  // created.
  EXPECT_THROW(WriteNdviFile(*ws, 4, 3), IoError);
  EXPECT_FALSE(files::Exists(dir / "szeneN.IMG"));
}

TEST_F(IndexFileTest, ImgnDrawsTheFileThroughThePaletteWithoutKeepingIt)
{
  test::MakeRawImg(dir / "szeneN.img", 480, 480, [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 256); });
  Surface picture(PictureWidth, PictureHeight, Backdrop);

  const auto title = ShowIndexFile(*ws, false, picture);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(*title, "Szene Kan= IMGN");
  EXPECT_EQ(ws->ProductTitle, "Kanal= IMGN");
  // Grey mode: the plain ramp 1..255; image pixel (x, y) is byte x - 1 of row y - 1.
  EXPECT_EQ(picture.Pixel(10, 1), RGB(8, 8, 8));
  EXPECT_EQ(picture.Pixel(1, 100), RGB(98, 98, 98));
  EXPECT_TRUE(ws->ScreenBitmap.IsEmpty());

  ws->Bench.SetLoaded = false;
  EXPECT_FALSE(ShowIndexFile(*ws, false, picture).has_value());
}

TEST(ExtraPlaneTest, ClassCodesInClassColoursOthersUntouched)
{
  auto ws = MakeWorkspace();
  ws->Bench.SetLoaded = true;
  ws->ChannelCube.At(9, 3, 4) = 10;
  ws->ChannelCube.At(9, 5, 6) = 50;
  ws->ChannelCube.At(9, 7, 8) = 80;
  // Codes 10, 50 and 80 have class colours and 15 has none, so that pixel keeps the backdrop.
  ws->ChannelCube.At(9, 9, 10) = 15;  // no class code
  // This code lies in plane 0, so showing plane 9 leaves it untouched.
  ws->ChannelCube.At(0, 11, 12) = 30;
  Surface picture(PictureWidth, PictureHeight, Backdrop);

  const auto title = ShowExtraPlane(*ws, 9, true, picture);
  ASSERT_TRUE(title.has_value());
  EXPECT_EQ(*title, "Szene Kan= IMG9");
  EXPECT_EQ(ws->ProductTitle, "Kanal= IMG9");
  EXPECT_EQ(picture.Pixel(3, 4), clRed);
  EXPECT_EQ(picture.Pixel(5, 6), clAqua);
  EXPECT_EQ(picture.Pixel(7, 8), clLime);
  EXPECT_EQ(picture.Pixel(9, 10), Backdrop);
  EXPECT_EQ(picture.Pixel(11, 12), Backdrop);

  ASSERT_TRUE(ShowExtraPlane(*ws, 0, true, picture).has_value());
  EXPECT_EQ(picture.Pixel(11, 12), clGreen);
  EXPECT_EQ(ws->ProductTitle, "Kanal= IMG0");

  ws->Bench.SetLoaded = false;
  EXPECT_FALSE(ShowExtraPlane(*ws, 9, true, picture).has_value());
}

// --- Difference picture ---

class DifferencePictureTest : public testing::Test {
 protected:
  DifferencePictureTest()
  {
    files::MakeDirectory(dir / "p1");
    files::MakeDirectory(dir / "p2");
    ws.StartDir = dir.Path();
    // The request holds the first scene file, the second scene file, the satellite text, the
    // period and the name; the output folder name is built from the period and the name.
    request = {dir / "p1/alt01.img", dir / "p2/neu01.img", "LANDSAT", "0599--0603", "wald"};
  }
  std::string Output(const std::string& file) const { return dir / ("Projekte/vb_0599--0603_wald/" + file); }
  test::TempDir dir;
  Workspace ws;
  DifferenceRequest request;
};

TEST_F(DifferencePictureTest, DifferencesPlus128LimitedAndEndingWithTheShorterScene)
{
  // Channel 1: 250 - 10 and 5 - 200 reach both limits; channel 2: scene 2 holds only 100 rows.
  test::MakeRawImg(dir / "p1/alt01.img", 480, 480, [](int x, int) -> std::uint8_t { return x == 0 ? 250 : 5; });
  test::MakeRawImg(dir / "p2/neu01.img", 480, 480, [](int x, int) -> std::uint8_t { return x == 0 ? 10 : 200; });
  test::MakeRawImg(dir / "p1/alt02.img", 480, 480, [](int, int) -> std::uint8_t { return 100; });
  test::MakeRawImg(dir / "p2/neu02.img", 480, 100, [](int, int) -> std::uint8_t { return 90; });

  const DifferenceOutcome outcome = WriteDifferencePicture(ws, request);
  // An empty refusal text means the request was accepted.
  EXPECT_TRUE(outcome.Refusal.empty());
  EXPECT_EQ(outcome.ChannelCount, 2);

  const std::string first = files::ReadAll(Output("wald01.img"));
  ASSERT_EQ(first.size(), 230400u);
  // Byte 480 is column 0 of row 1: 250 - 10 + 128 = 368 is held at 255; byte 481 gives 5 - 200 +
  // 128 = -67, held at 0.
  EXPECT_EQ(static_cast<unsigned char>(first[480]), 255);
  EXPECT_EQ(static_cast<unsigned char>(first[481]), 0);
  // 100 - 90 + 128 = 138, and the output stops after the 100 x 480 = 48000 bytes the shorter scene
  // holds.
  EXPECT_EQ(files::ReadAll(Output("wald02.img")), std::string(48000, static_cast<char>(138)));
  for (const char* sub : {"doku", "satbild", "region"}) EXPECT_TRUE(files::IsDirectory(Output(sub))) << sub;
}

TEST_F(DifferencePictureTest, IdenticalScenesGive128AndNumberedDescriptions)
{
  // Channels 01 and 03: the gap at 02 still gets its description.
  for (const char* file : {"p1/alt01.img", "p2/neu01.img", "p1/alt03.img", "p2/neu03.img"})
    test::MakeRawImg(dir / file, 480, 480, [](int x, int y) { return static_cast<std::uint8_t>(x ^ y); });

  const DifferenceOutcome outcome = WriteDifferencePicture(ws, request);
  // The count here is 3 although only channels 01 and 03 exist.
  EXPECT_EQ(outcome.ChannelCount, 3);
  EXPECT_EQ(files::ReadAll(Output("wald03.img")), std::string(230400, static_cast<char>(128)));
  // Channel 02 gets a description but no image.
  EXPECT_FALSE(files::Exists(Output("wald02.img")));
  const std::vector<std::string> expected = {"satellit: LANDSAT 0599--0603 wald KAN3",
                                             "kanal   : 3",
                                             "spalten : 480",
                                             "zeilen  : 480",
                                             "min.grau:   0",
                                             "max.grau: 255",
                                             "or.datei: NNN",
                                             "bild-xm : NNN",
                                             "bild-ym : NNN"};
  EXPECT_EQ(files::ReadLines(Output("wald03.doc")), expected);
  for (const char* doc : {"wald01.doc", "wald02.doc"}) EXPECT_TRUE(files::IsFile(Output(doc))) << doc;
  EXPECT_FALSE(files::Exists(Output("wald04.doc")));
}

TEST_F(DifferencePictureTest, UnusableNameIsRefusedAndNothingWritten)
{
  test::MakeRawImg(dir / "p1/alt01.img", 480, 480, [](int, int) -> std::uint8_t { return 1; });
  // A name holding ".." is refused before any folder is made.
  request.Name = "../weg";
  const DifferenceOutcome outcome = WriteDifferencePicture(ws, request);
  EXPECT_FALSE(outcome.Refusal.empty());
  EXPECT_EQ(outcome.ChannelCount, 0);
  EXPECT_FALSE(files::Exists(dir / "Projekte"));
}

TEST(DifferenceMessageTest, ThreeLinesJoinedByCarriageReturns)
{
  EXPECT_EQ(DifferenceIntroMessage(),
            "Geben Sie bei den n\xE4" "chsten 2 Eingabeaufforderungen\rjeweils die erste *.img-Datei der 2 "
            "VERSCHIEDENEN\rDatens\xE4tze von 2 verschiedenen Projekten an!!");
}

}  // namespace
}  // namespace velumbra
