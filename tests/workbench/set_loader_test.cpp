// Loading channel sets (IMG, TIFF, tiled) into the planes, stretch limits,
// point records and region marks, the set's folders, the project written from
// a tiled file, and the clearing of training data on loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "training/matrix_routines.h"
#include "workbench/set_loader.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int Side = 480;

// Channel pictures without symmetry between rows and columns, never 0
// (a plane whose first pixel is 0 counts as not loaded).
std::uint8_t Pattern(int channel, int x, int y)
{
  // Multiplying x by 7 and y by 3 keeps the picture asymmetric, so swapped axes show up; the +1
  // after the modulo keeps every value in 1..250. Example: channel 3 at (16, 299) gives (112 + 897
  // + 87) % 250 + 1 = 97, while (299, 16) gives 229.
  return static_cast<std::uint8_t>((x * 7 + y * 3 + channel * 29) % 250 + 1);
}

// Each test gets its own temporary folder and a fresh Workspace held through a unique_ptr, so its
// planes live on the heap and no state carries over from one test to the next.
class SetLoaderTest : public ::testing::Test {
 protected:
  Workspace& Ws() { return *ws_; }
  // Writes through this reference land in the same cube the loaders fill, so tests can prepare or
  // mark planes before a load.
  ChannelCubeRaster& Cube() { return ws_->ChannelCube; }

  // IMG channel files base + k + ".img" (lower case, as cut sets are
  // written) for k in channels.
  void WriteImgSet(const std::string& base, const std::vector<int>& channels,
                   const test::ChannelPixelFunction& pixel = Pattern)
  {
    // The callback receives 0-based x and y, while Cube().At takes 1-based ones; the checks below
    // compare At(k, x, y) with Pattern(k, x - 1, y - 1).
    for (int k : channels)
      test::MakeRawImg(dir_ / (base + std::to_string(k) + ".img"), Side, Side,
                       [&](int x, int y) { return pixel(k, x, y); });
  }

  void WriteDoc(const std::string& name, const std::vector<std::string>& lines)
  {
    files::WriteLines(dir_ / name, lines);
  }

  // Every channel plane filled with a value no loader writes here.
  void MarkPlanes(std::uint8_t value = 0xAB)
  {
    // Plane 0 is marked as well. Tests compare cells against this value afterwards to show that a
    // loader left a plane untouched.
    for (int p = 0; p < ChannelCubeRaster::PlaneCount; ++p)
      std::fill(Cube().Plane(p), Cube().Plane(p) + ChannelCubeRaster::PlaneSize, value);
  }

  int CountNonZero(int plane)
  {
    const std::uint8_t* cells = Cube().Plane(plane);
    // Counts every cell of the plane that is not 0 over all PlaneSize cells.
    return static_cast<int>(std::count_if(cells, cells + ChannelCubeRaster::PlaneSize,
                                          [](std::uint8_t v) { return v != 0; }));
  }

  test::TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
};

// ---- Names, case and layout ----

TEST_F(SetLoaderTest, ChosenFileGivesTheSetsNamesAndFindsLowerCaseFiles)
{
  WriteImgSet("scene", {1, 2});
  // The chosen file is written in lower case, yet the stored names below are built with upper-case
  // .IMG and .DOC, so the loader must match the name case-insensitively when it looks for files.
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "scene1.img");

  EXPECT_EQ(outcome.Kind, SetKind::Img);
  EXPECT_EQ(outcome.ChannelFilesFound, 2);
  EXPECT_EQ(Ws().SetDir, dir_.Path() + "/");
  EXPECT_EQ(Ws().SetFileName, dir_ / "scene1.img");
  // Slots 0..9 each get the base name plus their digit; slot 10 and the set's description file use
  // the letters shown rather than a digit.
  for (int k = 0; k <= 9; ++k) {
    EXPECT_EQ(Ws().ChannelFileNames[static_cast<std::size_t>(k)], dir_ / ("scene" + std::to_string(k) + ".IMG"));
    EXPECT_EQ(Ws().ChannelDocNames[static_cast<std::size_t>(k)], dir_ / ("scene" + std::to_string(k) + ".DOC"));
  }
  EXPECT_EQ(Ws().ChannelFileNames[10], dir_ / "sceneN.IMG");
  EXPECT_EQ(Ws().DocFileName, dir_ / "sceneH.DOC");
  EXPECT_TRUE(Ws().Bench.SetLoaded);
  // Only planes whose channel file exists count as loaded; scene3.img was never written, so plane
  // 3 stays unloaded.
  EXPECT_TRUE(Cube().PlaneLoaded(1));
  EXPECT_TRUE(Cube().PlaneLoaded(2));
  EXPECT_FALSE(Cube().PlaneLoaded(3));
}

TEST_F(SetLoaderTest, RowsOfTheFileBecomeColumnsOfThePlane)
{
  WriteImgSet("scene", {1, 3});
  LoadChannelSet(Ws(), dir_ / "scene1.img");
  // Corners plus the pair (17,300) and (300,17) are checked; because Pattern is not symmetric, a
  // loader that swapped rows and columns would fail at both.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {480, 1}, {1, 480}, {17, 300}, {300, 17}, {480, 480}}) {
    EXPECT_EQ(Cube().At(3, x, y), Pattern(3, x - 1, y - 1)) << x << "," << y;
    EXPECT_EQ(Cube().At(1, x, y), Pattern(1, x - 1, y - 1)) << x << "," << y;
  }
}

TEST_F(SetLoaderTest, PlanesWithoutFileKeepTheirContents)
{
  // Only channel 2 is written, and the chosen scene1.img does not exist itself; the set still
  // loads from the other files, and every plane without a file keeps 0x33.
  MarkPlanes(0x33);
  WriteImgSet("scene", {2});
  LoadChannelSet(Ws(), dir_ / "scene1.img");
  EXPECT_EQ(Cube().At(1, 5, 5), 0x33);
  EXPECT_EQ(Cube().At(2, 5, 5), Pattern(2, 4, 4));
  EXPECT_EQ(Cube().At(8, 5, 5), 0x33);
}

TEST_F(SetLoaderTest, NoChannelFileLoadsNothing)
{
  MarkPlanes(0x33);
  // With no files at all the outcome reports zero, SetLoaded stays at its default false and no
  // plane is touched.
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "scene1.img");
  EXPECT_EQ(outcome.ChannelFilesFound, 0);
  EXPECT_FALSE(Ws().Bench.SetLoaded);
  EXPECT_EQ(Cube().At(1, 1, 1), 0x33);
}

TEST_F(SetLoaderTest, OtherSpellingsOfTheExtensionLoadNothing)
{
  WriteImgSet("scene", {1});
  // SetLoaded is preset to true to show that a refused extension leaves the flag as it was instead
  // of clearing it, even though scene1.img exists on disk.
  Ws().Bench.SetLoaded = true;
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "scene1.Img");
  EXPECT_EQ(outcome.Kind, SetKind::None);
  EXPECT_EQ(outcome.ChannelFilesFound, 0);
  EXPECT_TRUE(Ws().Bench.SetLoaded);
  EXPECT_FALSE(Cube().PlaneLoaded(1));
}

// ---- Title and inverted infrared ----

struct TitleCase {
  const char* Name;
  std::vector<std::string> DocLines;  // empty: no description file
  std::string Title;
  // Expected contents of SceneDate after loading.
  std::string Date;
  // Expected text of the outcome's Panel1 field.
  std::string Panel1;
  bool Inverted;
};

class TitleTest : public SetLoaderTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, FirstLineOfChannelOneDescription)
{
  const TitleCase& c = GetParam();
  WriteImgSet("scene", {1});
  // The Missing case writes no description file at all.
  if (!c.DocLines.empty()) WriteDoc("scene1.doc", c.DocLines);
  // A leftover title shows that loading overwrites it, with an empty string when the description
  // is missing.
  Ws().Bench.SceneTitle = "previous set";
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "scene1.img");
  EXPECT_EQ(Ws().Bench.SceneTitle, c.Title);
  EXPECT_EQ(Ws().SceneDate, c.Date);
  EXPECT_EQ(outcome.Panel1, c.Panel1);
  EXPECT_EQ(outcome.InvertedInfrared, c.Inverted);
}

// In OtherKind the title runs to the end of the line, not only to character 29, and the date is
// the ten characters from 21: "uli 1999 u". Panel1 is the title plus " Kan= 1", or a fixed message
// when the file is missing. The last lambda names each instance after its Name field.
INSTANTIATE_TEST_SUITE_P(
    Lines, TitleTest,
    ::testing::Values(
        // Characters 11..29 are the title; the date is taken from 21 on, one
        // character after the date's start.
        TitleCase{"CutSet", {"satellit: LANDSAT5 12-05-2003 KAN1", "kanal   : 1"}, "LANDSAT5 12-05-2003",
                  "2-05-2003 ", "LANDSAT5 12-05-2003 Kan= 1", false},
        TitleCase{"MssIsInverted", {"satellit: MSS      12-05-2003 KAN1"}, "MSS      12-05-2003", "2-05-2003 ",
                  "MSS      12-05-2003 Kan= 1", true},
        TitleCase{"OtherKind", {"original: Bodensee Juli 1999 und mehr"}, "Bodensee Juli 1999 und mehr",
                  "uli 1999 u", "Bodensee Juli 1999 und mehr Kan= 1", false},
        TitleCase{"Missing", {}, "", "", "*.DOC fehlt !", false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SetLoaderTest, InvertedInfraredSetStoresChannelsFourToEightInverted)
{
  // Every pixel is 10, and channels 6 and 7 have no file.
  WriteImgSet("mss", {1, 2, 3, 4, 5, 8}, [](int, int, int) { return std::uint8_t{10}; });
  WriteDoc("mss1.doc", {"satellit: MSS      12-05-2003 KAN1"});
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "mss1.img");
  // ASSERT stops the test here, so the plane checks below run only for a set recognised as
  // inverted.
  ASSERT_TRUE(outcome.InvertedInfrared);
  EXPECT_EQ(Cube().At(2, 100, 200), 10);
  EXPECT_EQ(Cube().At(3, 1, 1), 10);
  // Channels 4, 5 and 8 are stored as 255 - 10 = 245, while channels 2 and 3 keep the raw value
  // 10.
  EXPECT_EQ(Cube().At(4, 480, 480), 245);
  EXPECT_EQ(Cube().At(5, 100, 200), 245);
  EXPECT_EQ(Cube().At(8, 7, 9), 245);
}

// ---- Stretch limits ----

// Channel plane filled with given counts of values; the rest 0.
void FillPlane(ChannelCubeRaster& cube, int plane, const std::vector<std::pair<int, int>>& valueCounts)
{
  std::uint8_t* cells = cube.Plane(plane);
  // Cells beyond the listed counts stay 0; the scaled tests below show Counts[0] as 0, so zero
  // cells are not counted.
  std::fill(cells, cells + ChannelCubeRaster::PlaneSize, std::uint8_t{0});
  std::size_t at = 0;
  for (auto [value, count] : valueCounts)
    for (int i = 0; i < count; ++i) cells[at++] = static_cast<std::uint8_t>(value);
}

TEST(AutoStretchTest, EmptyChannelGivesZeroLimits)
{
  auto cube = std::make_unique<ChannelCubeRaster>();
  // The arguments are the mode and the plane. Plane 3 of a fresh cube has no nonzero value, so
  // both limits come out 0.
  const AutoStretchResult r = AutoStretch(*cube, 1, 3);
  EXPECT_EQ(r.Lower, 0);
  EXPECT_EQ(r.Upper, 0);
}

TEST(AutoStretchTest, CountsAreScaledAndRoundedHalfToEven)
{
  auto cube = std::make_unique<ChannelCubeRaster>();
  // The largest count 1200 gives scale 1200 div 400 + 1 = 4. 10 / 4 = 2.5
  // rounds to 2 (not above 3), 14 / 4 = 3.5 rounds to 4 (above 3).
  FillPlane(*cube, 2, {{50, 1200}, {60, 1000}, {70, 10}, {80, 14}, {90, 10}});
  const AutoStretchResult r = AutoStretch(*cube, 1, 2);
  EXPECT_EQ(r.Scale, 4);
  EXPECT_EQ(r.Counts[50], 300);
  EXPECT_EQ(r.Counts[60], 250);
  EXPECT_EQ(r.Counts[70], 2);
  EXPECT_EQ(r.Counts[80], 4);
  EXPECT_EQ(r.Counts[90], 2);
  EXPECT_EQ(r.Counts[0], 0);
  // Lower is the smallest and Upper the largest value whose scaled count is above 3: 70 and 90
  // drop out at 2, while 80 stays in at 4.
  EXPECT_EQ(r.Lower, 50);
  EXPECT_EQ(r.Upper, 80);
}

TEST(AutoStretchTest, ModeBelowOneGivesFullRangeAndRawCounts)
{
  auto cube = std::make_unique<ChannelCubeRaster>();
  FillPlane(*cube, 1, {{50, 1200}, {90, 3}});
  // Mode 0 leaves the counts unscaled (1200 and 3) and gives the full range 0..255.
  const AutoStretchResult r = AutoStretch(*cube, 0, 1);
  EXPECT_EQ(r.Lower, 0);
  EXPECT_EQ(r.Upper, 255);
  EXPECT_EQ(r.Counts[50], 1200);
  EXPECT_EQ(r.Counts[90], 3);
}

TEST_F(SetLoaderTest, FixedLimitsAreOneTo255ForEveryChannel)
{
  WriteImgSet("scene", {1, 2, 3});
  LoadChannelSet(Ws(), dir_ / "scene1.img");
  // With the flag false, every channel 1..8 gets 1/255 whatever its data, and the snapshot holds
  // the same pair.
  ComputeStretchLimits(Ws(), SetKind::Img, false);
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(Ws().Bench.StretchLimits[static_cast<std::size_t>(k)].Lower, 1);
    EXPECT_EQ(Ws().Bench.StretchLimits[static_cast<std::size_t>(k)].Upper, 255);
    EXPECT_EQ(Ws().Bench.StretchSnapshot[static_cast<std::size_t>(k)].Lower, 1);
    EXPECT_EQ(Ws().Bench.StretchSnapshot[static_cast<std::size_t>(k)].Upper, 255);
  }
}

TEST_F(SetLoaderTest, AutomaticLimitsComeFromTheHistogram)
{
  // Channel 1: values 40..199 in bands, every value far above the
  // threshold; channel 2: one value only (lower = upper gives 1/255);
  // channel 4 has no file although its plane holds data.
  WriteImgSet("scene", {1}, [](int, int x, int y) { return static_cast<std::uint8_t>(40 + (x + y) % 160); });
  WriteImgSet("scene", {2}, [](int, int, int) { return std::uint8_t{77}; });
  // This fill comes before the load, which has no file for channel 4 and so leaves the plane as
  // filled.
  FillPlane(Cube(), 4, {{30, 5000}, {31, 5000}});
  LoadChannelSet(Ws(), dir_ / "scene1.img");
  ComputeStretchLimits(Ws(), SetKind::Img, true);
  const auto& limits = Ws().Bench.StretchLimits;
  EXPECT_EQ(limits[1].Lower, 40);
  EXPECT_EQ(limits[1].Upper, 199);
  // Channel 2 holds 230400 cells of 77. Scale is 230400 / 400 + 1 = 577, giving a scaled count of
  // 399, so lower and upper are both 77 and the pair falls back to 1/255.
  EXPECT_EQ(limits[2].Lower, 1);
  EXPECT_EQ(limits[2].Upper, 255);
  EXPECT_EQ(limits[4].Lower, 1);
  EXPECT_EQ(limits[4].Upper, 255);
  // The snapshot copies the computed limits, not the fixed ones.
  EXPECT_EQ(Ws().Bench.StretchSnapshot[1].Lower, 40);
  EXPECT_EQ(Ws().Bench.StretchSnapshot[1].Upper, 199);
}

// ---- TIFF sets ----

TEST_F(SetLoaderTest, BigEndianTiffIsRefusedOncePerChannelFile)
{
  // The fourth argument false writes big-endian files for channels 1, 2 and 4.
  for (int k : {1, 2, 4})
    test::MakeGreyTiff(dir_ / ("base" + std::to_string(k) + ".TIF"), 64, 32, false,
                       [](int, int) { return std::uint8_t{9}; });
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "base1.TIF");
  EXPECT_EQ(outcome.Kind, SetKind::Tif);
  // One message per found file, in channel order, so index 1 names the second file, base2.TIF.
  ASSERT_EQ(outcome.Messages.size(), 3u);
  EXPECT_EQ(outcome.Messages[1], "Kein verwendbares TIF-Format!\n\"base2.TIF\": Gelesen werden nur TIF-Dateien "
                                 "mit der Byte-Folge \"II\" (Intel).");
  EXPECT_EQ(outcome.ChannelsLoaded, 0);
  EXPECT_FALSE(Cube().PlaneLoaded(1));
}

TEST_F(SetLoaderTest, TiffDirectoriesAndSizesThatCannotBeAreRefusedWithTheirReason)
{
  auto grey = [](int, int) { return std::uint8_t{9}; };
  struct Case {
    std::uint32_t Offset;  // 0: as written
    std::uint32_t Width;   // 0: as written, else a LONG tag
    const char* Reason;
  };
  for (const Case& c :
       {Case{1, 0, "Das Bildverzeichnis liegt au\xDF" "erhalb der Datei (bei Byte 1)."},
        Case{9000, 0, "Das Bildverzeichnis liegt au\xDF" "erhalb der Datei (bei Byte 9000)."},
        Case{0, 0xFFFFFFFF, "Ein Bild von 4294967295 x 4294967295 Pixeln passt nicht vor das Bildverzeichnis bei "
                            "Byte 2056."},
        Case{0, 65, "Ein Bild von 65 x 65 Pixeln passt nicht vor das Bildverzeichnis bei Byte 2056."}}) {
    // Each case starts from a freshly written file, because the previous case patched the bytes on
    // disk.
    test::MakeGreyTiff(dir_ / "base1.tif", 64, 32, true, grey);
    std::string bytes = files::ReadAll(dir_ / "base1.tif");
    // Writes the value little-endian, matching the files made with the fourth argument true.
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
      for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    // Bytes 4..7 of the header hold the offset of the image directory.
    if (c.Offset != 0) put32(4, c.Offset);
    // Entries 256 and 257 come first in the directory behind the pixels.
    const std::size_t directory = 8 + 64 * 32;
    if (c.Width != 0)
      for (std::size_t e = 0; e < 2; ++e) {
        // Each directory entry is 12 bytes after a 2-byte entry count; its type field sits at
        // entry + 2 and its value at entry + 8. Type 4 makes the value a 32-bit LONG, and both
        // width (256) and height (257) are patched, hence "65 x 65".
        bytes[directory + 2 + 12 * e + 2] = 4;
        put32(directory + 2 + 12 * e + 8, c.Width);
      }
    files::WriteAll(dir_ / "base1.tif", bytes);
    const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "base1.tif");
    EXPECT_EQ(outcome.Messages,
              std::vector<std::string>{std::string("Kein verwendbares TIF-Format!\n\"base1.tif\": ") + c.Reason});
    EXPECT_EQ(outcome.ChannelsLoaded, 0);
  }
}

TEST_F(SetLoaderTest, CompressedOrColourTiffIsRefused)
{
  // The extra arguments are compression and colour representation, as echoed in the messages:
  // base1 is compressed and base2 is not greyscale.
  test::MakeGreyTiff(dir_ / "base1.tif", 64, 32, true, [](int, int) { return std::uint8_t{9}; }, 5, 1);
  test::MakeGreyTiff(dir_ / "base2.tif", 64, 32, true, [](int, int) { return std::uint8_t{9}; }, 1, 2);
  test::MakeGreyTiff(dir_ / "base3.tif", 64, 32, true, [](int, int) { return std::uint8_t{9}; });
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "base1.tif");
  EXPECT_EQ(outcome.Messages,
            (std::vector<std::string>{"Komprimiertes oder RGB-TIF-Format!\n\"base1.tif\": Kompression 5 und "
                                      "Farbdarstellung 1; lesbar sind nur unkomprimierte Graustufen (1 und 1).",
                                      "Komprimiertes oder RGB-TIF-Format!\n\"base2.tif\": Kompression 1 und "
                                      "Farbdarstellung 2; lesbar sind nur unkomprimierte Graustufen (1 und 1)."}));
  // ChannelsLoaded counts only the planes actually filled; ChannelFilesFound would count all three
  // files.
  EXPECT_EQ(outcome.ChannelsLoaded, 1);
  EXPECT_FALSE(Cube().PlaneLoaded(1));
  EXPECT_FALSE(Cube().PlaneLoaded(2));
  EXPECT_EQ(Cube().At(3, 64, 32), 9);
}

struct TiffSize {
  int Width;
  int Height;
};

class TiffSetTest : public SetLoaderTest, public ::testing::WithParamInterface<TiffSize> {};

TEST_P(TiffSetTest, LittleEndianChannelsLoadTheirTopLeft480Square)
{
  // Planes start at 0xAB, so cells the picture does not cover show whether the loader cleared
  // them.
  const auto [width, height] = GetParam();
  MarkPlanes();
  for (int k : {1, 2})
    test::MakeGreyTiff(dir_ / ("base" + std::to_string(k) + ".tif"), width, height, true,
                       [k](int x, int y) { return Pattern(k, x, y); });
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "base1.tif");
  EXPECT_TRUE(outcome.Messages.empty());
  EXPECT_EQ(outcome.ChannelFilesFound, 2);
  // Pictures larger than the plane are cut to their top-left 480 x 480 corner; 600 x 500 gives w =
  // h = 480.
  const int w = std::min(width, Side);
  const int h = std::min(height, Side);
  for (int k : {1, 2}) {
    EXPECT_EQ(Cube().At(k, 1, 1), Pattern(k, 0, 0));
    EXPECT_EQ(Cube().At(k, w, 1), Pattern(k, w - 1, 0));
    EXPECT_EQ(Cube().At(k, 1, h), Pattern(k, 0, h - 1));
    EXPECT_EQ(Cube().At(k, w, h), Pattern(k, w - 1, h - 1));
    // What the picture does not cover is empty, not left from before.
    if (w < Side) {
      EXPECT_EQ(Cube().At(k, w + 1, 1), 0);
    }
    if (h < Side) {
      EXPECT_EQ(Cube().At(k, 1, h + 1), 0);
    }
  }
  // Plane 3 has no file and keeps the 0xAB marker.
  EXPECT_EQ(Cube().At(3, 1, 1), 0xAB);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TiffSetTest,
                         ::testing::Values(TiffSize{480, 480}, TiffSize{100, 50}, TiffSize{600, 500}));

// ---- Tiled multi-channel files ----

std::uint8_t TiledPixel(int channel, int x, int y)
{
  // The +1 after the modulo keeps values in 1..251, never 0.
  return static_cast<std::uint8_t>((x * 3 + y * 5 + channel * 11) % 251 + 1);
}

// The header carries "EHFA", the size marker and width and height; the tile
// walk then holds 64 x 64 tiles, channels 1..7 per tile position, tile rows
// 1..height div 64 + 1 and columns 1..width div 64 + 1. Tile cells outside
// the picture hold 0xEE. tilesKept cuts the file after that many tiles
// (and cutBytes more); -1 keeps all.
std::string TiledFile(int width, int height, int tilesKept = -1, int cutBytes = 0)
{
  // The header is 2768 zero bytes, and tiles are appended after it.
  std::string file(2768, '\0');
  file.replace(0, 4, "EHFA");
  file[336] = static_cast<char>(0xD0);
  file[337] = 0x41;
  // Width and height are stored as 16-bit little-endian values at bytes 338 and 342.
  file[338] = static_cast<char>(width & 0xFF);
  file[339] = static_cast<char>(width >> 8);
  file[342] = static_cast<char>(height & 0xFF);
  file[343] = static_cast<char>(height >> 8);
  int tiles = 0;
  // For 100 x 70 this gives 2 tile rows and 2 columns, so 4 positions x 7 channels = 28 tiles of
  // 4096 bytes each.
  for (int R = 1; R <= height / 64 + 1; ++R)
    for (int C = 1; C <= width / 64 + 1; ++C)
      for (int ch = 1; ch <= 7; ++ch) {
        std::string tile(4096, static_cast<char>(0xEE));
        for (int r = 0; r < 64; ++r)
          for (int c = 0; c < 64; ++c) {
            // Tile cell (r, c) maps to 1-based picture coordinates, the same ones At takes.
            const int x = (C - 1) * 64 + c + 1;
            const int y = (R - 1) * 64 + r + 1;
            if (x <= width && y <= height) tile[static_cast<std::size_t>(r * 64 + c)] = static_cast<char>(TiledPixel(ch, x, y));
          }
        // After tilesKept whole tiles, only the first cutBytes bytes of the next tile are appended
        // and the file ends there.
        if (tilesKept >= 0 && tiles == tilesKept) {
          file += tile.substr(0, static_cast<std::size_t>(cutBytes));
          return file;
        }
        file += tile;
        ++tiles;
      }
  return file;
}

void ExpectTiledPicture(const ChannelCubeRaster& cube, int width, int height)
{
  // The sample points include tile seams (64 and 65), corners and the centre; points outside a
  // small picture are skipped. ASSERT stops at the first mismatch so a broken layout reports only
  // once.
  for (int ch = 1; ch <= 7; ++ch)
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {1, 1}, {64, 64}, {65, 1}, {1, 65}, {width, 1}, {1, height}, {width, height}, {width / 2, height / 2}})
      if (x <= width && y <= height) {
        ASSERT_EQ(cube.At(ch, x, y), TiledPixel(ch, x, y)) << "channel " << ch << " at " << x << "," << y;
      }
}

TEST_F(SetLoaderTest, TiledFileWithPartialLastTiles)
{
  MarkPlanes();
  files::WriteAll(dir_ / "kachel.img", TiledFile(100, 70));
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "kachel.img");
  EXPECT_EQ(outcome.Kind, SetKind::Tiled);
  EXPECT_EQ(outcome.TiledWidth, 100);
  EXPECT_EQ(outcome.TiledHeight, 70);
  // The whole set comes from a single file, counted once and stored in slot 1 only.
  EXPECT_EQ(outcome.ChannelFilesFound, 1);
  EXPECT_EQ(Ws().ChannelFileNames[1], dir_ / "kachel.img");
  EXPECT_TRUE(Ws().ChannelFileNames[2].empty());
  EXPECT_TRUE(Ws().Bench.SetLoaded);
  ExpectTiledPicture(Cube(), 100, 70);
  for (int ch = 1; ch <= 7; ++ch) {
    // Cells past the picture read 0: the loader neither keeps 0xAB nor copies the 0xEE filler.
    EXPECT_EQ(Cube().At(ch, 101, 1), 0);
    EXPECT_EQ(Cube().At(ch, 1, 71), 0);
  }
  // A tiled file fills only channels 1..7, so plane 8 keeps its marker.
  EXPECT_EQ(Cube().At(8, 1, 1), 0xAB);

  // The channels of a tiled set get automatic limits without files of their own.
  ComputeStretchLimits(Ws(), outcome.Kind, true);
  // Calling AutoStretch directly with mode 1 on plane 5 must give the stored limits, showing they
  // came from the histogram.
  const AutoStretchResult channel5 = AutoStretch(Cube(), 1, 5);
  EXPECT_EQ(Ws().Bench.StretchLimits[5].Lower, channel5.Lower);
  EXPECT_EQ(Ws().Bench.StretchLimits[5].Upper, channel5.Upper);
  EXPECT_LT(channel5.Upper, 255);
}

TEST_F(SetLoaderTest, TiledFileWithSizeAMultipleOf64NeverReadsPastItsEnd)
{
  // 128 x 64: the walk passes a third tile column and a second tile row
  // that hold no picture. Whether the file carries those tiles or ends
  // after the last picture tile, the same picture comes out.
  const int pictureTiles = 2 * 7;
  for (const std::string& content : {TiledFile(128, 64), TiledFile(128, 64, pictureTiles)}) {
    MarkPlanes();
    files::WriteAll(dir_ / "kachel.img", content);
    const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "kachel.img");
    EXPECT_TRUE(outcome.Messages.empty());
    ExpectTiledPicture(Cube(), 128, 64);
    EXPECT_EQ(Cube().At(1, 129, 1), 0);
    EXPECT_EQ(Cube().At(1, 1, 65), 0);
  }
}

TEST_F(SetLoaderTest, TiledFileShorterThanItsTilesIsRefusedLikeAShortChannel)
{
  // No tiles at all, the file ending in the second tile position's
  // channel 3, and a file cut off inside its header.
  for (const std::string& content :
       {TiledFile(100, 70, 0, 0), TiledFile(100, 70, 7 + 2, 1000), TiledFile(100, 70).substr(0, 400)}) {
    MarkPlanes();
    files::WriteAll(dir_ / "kachel.img", content);
    try {
      LoadChannelSet(Ws(), dir_ / "kachel.img");
      // ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining cases.
      ADD_FAILURE() << content.size() << " bytes loaded";
    } catch (const IoError& e) {
      EXPECT_EQ(e.FileName(), dir_ / "kachel.img");
      EXPECT_EQ(e.Reason(), "Unerwartetes Dateiende");
    }
    // Even when the first tile position is complete, plane 1 is not written, so a short tiled file
    // leaves every checked plane unchanged.
    EXPECT_EQ(Cube().At(1, 1, 1), 0xAB) << content.size();
  }
}

struct RefusedSize {
  int Width;
  int Height;
};

class RefusedTiledTest : public SetLoaderTest, public ::testing::WithParamInterface<RefusedSize> {};

TEST_P(RefusedTiledTest, SizesOutside1To480LoadNothing)
{
  const auto [width, height] = GetParam();
  MarkPlanes();
  // Only the header: a refused size must not even look at tiles.
  files::WriteAll(dir_ / "gross.img", TiledFile(width, height, 0, 0));
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "gross.img");
  EXPECT_EQ(outcome.Kind, SetKind::Tiled);
  EXPECT_EQ(outcome.ChannelFilesFound, 0);
  ASSERT_EQ(outcome.Messages.size(), 1u);
  EXPECT_FALSE(Ws().Bench.SetLoaded);
  // A refused size yields exactly one message, no thrown error, an unset SetLoaded flag and
  // untouched planes.
  EXPECT_EQ(Cube().At(1, 1, 1), 0xAB);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RefusedTiledTest,
                         ::testing::Values(RefusedSize{481, 100}, RefusedSize{100, 481}, RefusedSize{4000, 4000},
                                           RefusedSize{0, 100}, RefusedSize{100, 0}));

TEST_F(SetLoaderTest, TiledHeaderWithoutSizeMarkerIsRefused)
{
  std::string file = TiledFile(100, 70);
  // Clearing the first marker byte alone is enough for the header to be refused; the outcome then
  // reports both sizes as 0.
  file[336] = 0;
  files::WriteAll(dir_ / "kachel.img", file);
  const SetLoadOutcome outcome = LoadChannelSet(Ws(), dir_ / "kachel.img");
  EXPECT_EQ(outcome.TiledWidth, 0);
  EXPECT_EQ(outcome.TiledHeight, 0);
  EXPECT_EQ(outcome.ChannelFilesFound, 0);
  EXPECT_EQ(outcome.Messages.size(), 1u);
}

// ---- Short files ----

TEST_F(SetLoaderTest, ShortChannelFileThrowsNamingItAndEarlierChannelsStay)
{
  MarkPlanes();
  WriteImgSet("scene", {1, 3});
  // 1000 bytes is far short of the 480 x 480 bytes a channel file needs.
  files::WriteAll(dir_ / "scene2.img", std::string(1000, '\x07'));
  try {
    LoadChannelSet(Ws(), dir_ / "scene1.img");
    FAIL() << "a short channel file must be reported";
  } catch (const IoError& error) {
    // The error names the short file, scene2, rather than the chosen scene1.
    EXPECT_NE(error.FileName().find("scene2"), std::string::npos) << error.FileName();
  }
  // SetLoaded is already set and plane 1 already filled when channel 2 fails; plane 2 keeps its
  // marker.
  EXPECT_TRUE(Ws().Bench.SetLoaded);
  EXPECT_EQ(Cube().At(1, 17, 300), Pattern(1, 16, 299));
  EXPECT_EQ(Cube().At(2, 1, 1), 0xAB);
}

// ---- Point records and region marks ----

TEST_F(SetLoaderTest, RegionFilesAddTheirCodes)
{
  WriteImgSet("scene", {1});
  files::MakeDirectory(dir_ / "region");
  const std::vector<std::string> names = {
      "F123_045.jpg", "L123_045.jpg",        // 20 + 40
      "f010_020.jpg",                        // case does not matter
      "L480_480.jpg", "F481_001.jpg",        // the second lies outside
      "Fabc_045.jpg", "L123_x5y.jpg", "F1", // unusable names
      "ug.jpg",
  };
  for (const std::string& name : names) files::WriteAll(dir_ / ("region/" + name), "x");
  // Six photographs and four magnifier pictures of one pixel: 280 stays 255.
  for (const char* ext : {"jpg", "bmp", "png", "gif", "txt", "doc"})
    files::WriteAll(dir_ / (std::string("region/F200_200.") + ext), "x");
  // Six F files at 20 each and four L files at 40 each make 120 + 160 = 280; the extension does
  // not matter, not even .txt or .doc.
  for (const char* ext : {"jpg", "bmp", "png", "gif"})
    files::WriteAll(dir_ / (std::string("region/L200_200.") + ext), "x");

  LoadChannelSet(Ws(), dir_ / "scene1.img");
  // Both steps run after the load; the checks look only at plane 0.
  LoadPointRecords(Ws());
  AddRegionMarks(Ws());
  EXPECT_EQ(Cube().At(0, 123, 45), 60);
  EXPECT_EQ(Cube().At(0, 10, 20), 20);
  EXPECT_EQ(Cube().At(0, 480, 480), 40);
  EXPECT_EQ(Cube().At(0, 200, 200), 255);
  // Only four cells carry a code: (123,45), (10,20), (480,480) and (200,200). Out-of-range and
  // unusable names add nothing.
  EXPECT_EQ(CountNonZero(0), 4);
}

// ---- Folders of a set ----

const std::vector<std::string> TasksPage = {
    "<html><body bgcolor=\"white\" text=\"black\">",
    "<table align=\"center\" border=\"0\" width=\"700\"><tr><td>",
    "<table align=\"center\" border=\"0\" width=\"100%\"><tr>",
    "<td width=\"30\" align=\"center\" valign=\"middle\"><p align=\"center\">",
    "<a href=\"../ortavel_viewer/training.htm\"><font size=\"4\"><b>zur&uuml;ck</b>",
    "</font></a></p></td><td align=\"center\" valign=\"middle\">",
    "<h2 align=\"center\">Landschaften im Satellitenbild</h2></td>",
    "<td width=\"30\" align=\"center\" valign=\"middle\"><p align=\"center\">",
    "<a href=\"../ortavel_viewer/klassifikation.htm\"><font size=\"4\">",
    "<b>weiter</b></font></a></p></td></tr></table>",
    "<h2 align=\"center\">Es wurden bisher keine Aufgaben vergeben,<br>mehr dazu bei der &quot;Lupe&quot;.</h2>",
    "</td></tr></table></body></html>",
};

TEST_F(SetLoaderTest, SetFoldersAndTheTasksPage)
{
  // The path is passed with a trailing slash.
  MakeSetFolders(dir_.Path() + "/");
  for (const char* folder : {"doku", "ortavel_viewer", "region", "aufgaben", "satbild"})
    EXPECT_TRUE(files::IsDirectory(dir_ / folder)) << folder;
  // The task subfolders are numbered with two digits from 01 to 10; 00 and 11 must not exist.
  for (const char* folder : {"zadururo_01", "zadururo_05", "zadururo_10"})
    EXPECT_TRUE(files::IsDirectory(dir_ / (std::string("aufgaben/") + folder))) << folder;
  EXPECT_FALSE(files::Exists(dir_ / "aufgaben/zadururo_11"));
  EXPECT_FALSE(files::Exists(dir_ / "aufgaben/zadururo_00"));

  std::string expected;
  // Every line of the page, the last one included, ends in CR LF.
  for (const std::string& line : TasksPage) expected += line + "\r\n";
  EXPECT_EQ(files::ReadAll(dir_ / "aufgaben/aufgaben.htm"), expected);
}

TEST_F(SetLoaderTest, ExistingTasksPageIsKept)
{
  files::MakeDirectory(dir_ / "aufgaben");
  // The existing page uses mixed case, so the check for an existing page must ignore case.
  files::WriteAll(dir_ / "aufgaben/Aufgaben.HTM", "eigene Aufgaben");
  MakeSetFolders(dir_.Path() + "/");
  // A second call neither fails nor overwrites the page, and the numbered subfolders are still
  // created.
  MakeSetFolders(dir_.Path() + "/");
  EXPECT_EQ(files::ReadAll(dir_ / "aufgaben/Aufgaben.HTM"), "eigene Aufgaben");
  EXPECT_TRUE(files::IsDirectory(dir_ / "aufgaben/zadururo_07"));
}

// ---- Project from a tiled file ----

TEST_F(SetLoaderTest, TiledProjectWritesSevenChannelsThatLoadAgain)
{
  files::WriteAll(dir_ / "kachel.img", TiledFile(100, 70));
  LoadChannelSet(Ws(), dir_ / "kachel.img");
  ComputeStretchLimits(Ws(), SetKind::Tiled, false);
  // Only channel 3 gets its own limits; they should appear in its description file.
  Ws().Bench.StretchLimits[3] = {7, 200};
  Ws().StartDir = dir_.Path();

  // The arguments are the satellite name, the date and the project name; the folder becomes
  // StartDir/Projekte/vb_<date>_<name>.
  const std::string folder = WriteTiledProject(Ws(), "TM", "12-05-2003", "tal");
  EXPECT_EQ(folder, dir_ / "Projekte/vb_12-05-2003_tal");
  for (int k = 1; k <= 7; ++k)
    EXPECT_EQ(files::SizeOf(folder + "/tal" + std::to_string(k) + ".img"), 230400) << k;
  EXPECT_FALSE(files::Exists(folder + "/tal8.img"));
  for (const char* sub : {"doku", "satbild", "region"}) EXPECT_TRUE(files::IsDirectory(folder + "/" + sub));

  // The limits 7 and 200 are written right-aligned in four characters.
  EXPECT_EQ(files::ReadLines(folder + "/tal3.doc"),
            (std::vector<std::string>{"satellit: TM tal KAN3", "kanal   : 3", "spalten : 480", "zeilen  : 480",
                                      "min.grau:   7", "max.grau: 200", "or.datei: NNN", "bild-xm :     0",
                                      "bild-ym :     0"}));
  // Lines end in CR LF.
  EXPECT_NE(files::ReadAll(folder + "/tal3.doc").find("KAN3\r\n"), std::string::npos);

  // The files are row by row: loaded as a set they give the same planes
  // (a satellite name beginning with "M" would mark them as inverted).
  auto again = std::make_unique<Workspace>();
  // A second Workspace reads the written files as an ordinary IMG set. Points such as (101,71) and
  // (480,480), which lie outside the picture, must match as well.
  LoadChannelSet(*again, folder + "/tal1.img");
  for (int ch = 1; ch <= 7; ++ch)
    for (auto [x, y] : std::vector<std::pair<int, int>>{{1, 1}, {100, 1}, {1, 70}, {37, 52}, {101, 71}, {480, 480}})
      EXPECT_EQ(again->ChannelCube.At(ch, x, y), Cube().At(ch, x, y)) << ch << " " << x << "," << y;
}

TEST_F(SetLoaderTest, TiledProjectNameMustStayBelowTheProjectsFolder)
{
  Ws().StartDir = dir_.Path();
  // A name containing ".." and a date containing "/" both throw IoError, and no file escapes to
  // the folder above.
  EXPECT_THROW(WriteTiledProject(Ws(), "MSS", "12-05-2003", "../weg"), IoError);
  EXPECT_THROW(WriteTiledProject(Ws(), "MSS", "12/05/2003", "tal"), IoError);
  EXPECT_FALSE(files::Exists(dir_ / "weg1.img"));
}

// ---- Training data cleared on loading ----

TEST(MatrixRoutinesTest, ClearTrainCountsEmptiesEveryClass)
{
  auto training = std::make_unique<TrainingData>();
  // Index 0 is filled as well, but only classes 1..8 are checked afterwards.
  for (auto& count : training->TrainCount) count = 99;
  training->TrainSamples[2][1][1] = 5;
  ClearTrainCounts(*training);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(training->TrainCount[static_cast<std::size_t>(k)], 0);
  // The samples are not cleared, only the counts.
  EXPECT_EQ(training->TrainSamples[2][1][1], 5);
}

TEST(MatrixRoutinesTest, ClearClassStatisticsClearsTheUsedEntriesOnly)
{
  auto training = std::make_unique<TrainingData>();
  for (int k = 0; k <= 8; ++k) {
    training->ClassMean[static_cast<std::size_t>(k)].fill(7.0);
    training->ClassSigma[static_cast<std::size_t>(k)].fill(7.0);
    for (auto& row : training->ClassMatrix[static_cast<std::size_t>(k)]) row.fill(7.0);
    training->ClassDet[static_cast<std::size_t>(k)] = 7.0;
  }
  // The second argument is the number of channels in use.
  ClearClassStatistics(*training, 5);
  for (std::size_t k = 1; k <= 8; ++k) {
    for (std::size_t j = 0; j < 8; ++j) {
      // Mean and sigma are cleared at indices 0..4, but the matrix at 1..5 in both directions.
      // Example: matrix entry [k][5][5] becomes 0, while mean [k][5] keeps 7.0.
      EXPECT_EQ(training->ClassMean[k][j], j < 5 ? 0.0 : 7.0);
      EXPECT_EQ(training->ClassSigma[k][j], j < 5 ? 0.0 : 7.0);
      for (std::size_t l = 0; l < 8; ++l) {
        const bool used = j >= 1 && j <= 5 && l >= 1 && l <= 5;
        EXPECT_EQ(training->ClassMatrix[k][j][l], used ? 0.0 : 7.0) << k << " " << j << " " << l;
      }
    }
    // The determinant is left alone, and class 0 is untouched.
    EXPECT_EQ(training->ClassDet[k], 7.0);
  }
  EXPECT_EQ(training->ClassMean[0][0], 7.0);
}

}  // namespace
}  // namespace velumbra
