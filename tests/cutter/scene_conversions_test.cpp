// Thermal channel conversion, JPEG to PGM channels, the corrected MODIS header.
#include <gtest/gtest.h>

#include "cutter/scene_conversions.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

// Only the fields that CheckThermal reads are set here: the probe counts as recognised, with the
// given width, compression and byte order, and every other field keeps its default.
TiffProbe Probe(std::uint32_t width, std::uint32_t compression = 1, bool little = true)
{
  TiffProbe p;
  p.Recognised = true;
  p.LittleEndian = little;
  p.Tags.Width = width;
  p.Tags.Compression = compression;
  return p;
}

TEST(ThermalCheckTest, ErrorNumbersAndWhenTheConversionRuns)
{
  struct Case {
    TiffProbe channel1, chosen;
    bool exists;
    int number;
    bool runs;
  };
  // Each row pairs an error number with the run decision. If the chosen file's doubled width falls
  // short (3900 x 2 = 7800 < 8000), the result is 1 and no run. A wider file (8200) also gives 1
  // but runs. A compression mismatch gives 10000 and still runs. A byte order mismatch stops the
  // run with number 0. A missing file gives 111, and a channel 1 of width 0 gives 1001.
  const Case cases[] = {
      {Probe(8000), Probe(4000), true, 0, true},
      {Probe(8000), Probe(3900), true, 1, false},       // 7800 < 8000
      {Probe(8000), Probe(4100), true, 1, true},        // wider than needed: cut
      {Probe(8000), Probe(4000, 5), true, 10000, true}, // only the byte order has to agree
      {Probe(8000), Probe(4000, 1, false), true, 0, false},
      {Probe(8000), Probe(0), false, 111, false},
      {Probe(0), Probe(4000), true, 1001, false},
  };
  for (const Case& c : cases) {
    const ThermalCheck check = CheckThermal(c.channel1, c.chosen, c.exists);
    EXPECT_EQ(check.ErrorNumber, c.number) << c.chosen.Tags.Width;
    EXPECT_EQ(check.Runs, c.runs) << c.chosen.Tags.Width;
  }
  // The number is right-aligned after the label, padded with spaces.
  EXPECT_EQ(ThermalErrorText(1), "Fehler Nr.:     1");
}

class ConversionFilesTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
};

// Thermal pixel (x, y) must cover channel-1 pixels 2x..2x+1 of rows 2y..2y+1. With 59 rows, row 58
// reads thermal row 29, the last of the 30.
TEST_F(ConversionFilesTest, ThermalPixelsAreRepeatedTwoByTwoBetweenChannelOnesHeaderAndDirectory)
{
  // Channel 1 of 8 x 59 pixels (an odd height), the thermal file of 4 x 30.
  const std::string one = dir_ / "sz10.tif", half = dir_ / "sz6x.tif", six = dir_ / "sz60.tif";
  const auto thermal = [](int x, int y) { return static_cast<std::uint8_t>(10 * y + x + 1); };
  test::MakeGreyTiff(one, 8, 59, true, [](int x, int y) { return static_cast<std::uint8_t>(200 + x + y); });
  test::MakeGreyTiff(half, 4, 30, true, thermal);
  files::WriteAll(six, "der alte Kanal 6");
  const TiffProbe p1 = ProbeTiff(one), p2 = ProbeTiff(half);
  // Pixels start right after the 8-byte header, so row r of this 8-pixel-wide picture begins at
  // byte 8 + 8r, as the checks below assume.
  ASSERT_EQ(p1.DataOffset, 8);
  ASSERT_TRUE(CheckThermal(p1, p2, true).Runs);
  ConvertThermalChannel(one, p1, half, p2, six);

  const std::string before = files::ReadAll(one), after = files::ReadAll(six);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, 8), before.substr(0, 8));
  EXPECT_EQ(after.substr(8 + 8 * 59), before.substr(8 + 8 * 59));  // the directory with channel 1's tags
  for (int r : {0, 1, 2, 3, 57, 58}) {  // the odd last row is filled too
    std::string expected;
    // For r = 3 and x = 5 this is thermal(2, 1) = 13.
    for (int x = 0; x < 8; ++x) expected += static_cast<char>(thermal(x / 2, r / 2));
    EXPECT_EQ(after.substr(8 + 8 * static_cast<std::size_t>(r), 8), expected) << r;
  }
}

TEST_F(ConversionFilesTest, AFailedThermalConversionKeepsChannelSix)
{
  const std::string one = dir_ / "sz10.tif", half = dir_ / "sz6x.tif", six = dir_ / "sz60.tif";
  test::MakeGreyTiff(one, 8, 60, true, [](int, int) { return std::uint8_t{9}; });
  // 30 rows are needed; the file ends after 29 of them.
  test::MakeGreyTiff(half, 4, 30, true, [](int, int) { return std::uint8_t{5}; });
  // The file is probed before it is cut, so the probe still promises 30 rows.
  const TiffProbe p2 = ProbeTiff(half);
  // Keeps 8 + 4 x 29 = 124 bytes: the header and 29 pixel rows, without the last row and the
  // directory.
  files::WriteAll(half, files::ReadAll(half).substr(0, 8 + 4 * 29));
  files::WriteAll(six, "der alte Kanal 6");
  EXPECT_THROW(ConvertThermalChannel(one, ProbeTiff(one), half, p2, six), IoError);
  // A read failure must leave channel 6 exactly as it was, and no file matching the pattern may be
  // left in the directory.
  EXPECT_EQ(files::ReadAll(six), "der alte Kanal 6");
  EXPECT_TRUE(files::List(dir_ / ".*.??????").empty());
}

// A baseline JPEG whose frame marker sits at byte 158: the encoder's own
// header is 20 bytes of APP0, then the quantisation tables (2 x 69), so SOF0
// lands at 2 + 18 + 138 = 158.
std::string ModisJpeg(const std::string& path, const Surface& picture)
{
  WriteJpeg(path, picture);
  // 200 bytes reach past the frame marker at 158, and this head is all that ReadModisJpegHead is
  // given.
  return files::ReadHead(path, 200);
}

TEST_F(ConversionFilesTest, JpegSplitsIntoBlueGreenAndRedChannelFiles)
{
  Surface picture(6, 4, RGB(200, 100, 50));
  const ModisJpegHead head = ReadModisJpegHead(ModisJpeg(dir_ / "modis.jpg", picture));
  ASSERT_TRUE(head.Accepted) << head.Refusal;
  EXPECT_EQ(head.Width, 6);
  EXPECT_EQ(head.Height, 4);

  // The digits 1, 4 and 3 name the files m01, m04 and m03, which receive blue, green and red in
  // that order.
  const auto names = ModisChannelFileNames(dir_.Path(), "m", "143");
  EXPECT_EQ(names, (std::vector<std::string>{dir_ / "m01.pgm", dir_ / "m04.pgm", dir_ / "m03.pgm"}));
  const Surface decoded = ReadJpeg(dir_ / "modis.jpg");
  WriteModisChannels(names, decoded, head.Width, head.Height);
  const std::string header = "P5\n# MODIS1024\n6 4\n255\n";
  const int expected[3] = {50, 100, 200};  // blue, green, red
  for (int i = 0; i < 3; ++i) {
    const std::string bytes = files::ReadAll(names[static_cast<std::size_t>(i)]);
    // Header plus 6 x 4 = 24 one-byte pixels.
    ASSERT_EQ(bytes.size(), header.size() + 24);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    // JPEG coding is lossy, so each value may differ by up to 3 from the source colour.
    for (std::size_t p = header.size(); p < bytes.size(); ++p)
      EXPECT_NEAR(static_cast<unsigned char>(bytes[p]), expected[i], 3) << i;
  }
  EXPECT_EQ(ModisSplitStatus(head, decoded), "4  6  4  6");
}

TEST_F(ConversionFilesTest, JpegsWithoutTheMarkersAndWrongDigitsAreRefused)
{
  std::string head = ModisJpeg(dir_ / "modis.jpg", Surface(6, 4));
  std::string moved = head;
  // Clearing byte 158 removes the frame marker; the empty string has no header at all.
  moved[158] = '\0';
  std::string notJpeg = head;
  notJpeg[0] = 'B';
  for (const std::string& bytes : {moved, notJpeg, std::string()}) {
    const ModisJpegHead refused = ReadModisJpegHead(bytes);
    EXPECT_FALSE(refused.Accepted);
    EXPECT_NE(refused.Refusal.find("nichts geschrieben"), std::string::npos);
  }
  // Two or four characters, a letter, a slash, empty input and blank input are all refused; of
  // these inputs only "143" passes.
  for (const char* digits : {"14", "1434", "1a3", "1/3", "", "   "}) EXPECT_TRUE(RefuseChannelDigits(digits)) << digits;
  EXPECT_FALSE(RefuseChannelDigits("143"));
}

TEST(CorrectedModisHeaderTest, WidthFromTheSizeLineAndTheLineCountDividedByTwenty)
{
  // In integer division 1354 / 20 = 67 and 104 / 20 = 5; the double space before 104 is read the
  // same as a single one.
  EXPECT_EQ(CorrectedModisHeader("P5+2048 1354+255"), "P5\n# MODIS1024\n2048 67\n255\n");
  EXPECT_EQ(CorrectedModisHeader("P5+1024  104+255"), "P5\n# MODIS1024\n1024 5\n255\n");
}

}  // namespace
}  // namespace velumbra
