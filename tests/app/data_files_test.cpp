// The data files beside the program: the TIFF templates in Dini.res make a
// valid 480 x 480 grey TIFF when a cut's pixels are put between them, and
// the two start pictures fill the start window's paint boxes.
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>

#include "platform/files.h"
#include "platform/picture_codecs.h"

#ifndef VELUMBRA_DATA_DIR
#error "VELUMBRA_DATA_DIR must name the program's data folder"
#endif

namespace velumbra {
namespace {

const std::string DataDir = VELUMBRA_DATA_DIR;
constexpr std::uint32_t PixelBytes = 480 * 480;

std::uint32_t Le(const std::string& bytes, std::size_t at, int count)
{
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
  return value;
}

struct TiffField {
  std::uint16_t Type = 0;
  std::uint32_t Count = 0;
  std::uint32_t Value = 0;  // SHORT or LONG value, or the offset of larger values
};

// A little-endian TIFF's first directory, by tag; fails the test when the
// file is not a well-formed little-endian TIFF.
std::map<std::uint16_t, TiffField> ReadFirstDirectory(const std::string& tiff)
{
  std::map<std::uint16_t, TiffField> fields;
  EXPECT_EQ(tiff.substr(0, 2), "II");
  EXPECT_EQ(Le(tiff, 2, 2), 42u);
  const std::uint32_t directory = Le(tiff, 4, 4);
  EXPECT_EQ(directory % 2, 0u) << "directories start on a word boundary";
  const std::uint32_t count = Le(tiff, directory, 2);
  EXPECT_LE(directory + 2 + 12 * count + 4, tiff.size());
  std::uint16_t previousTag = 0;
  for (std::uint32_t e = 0; e < count; ++e) {
    const std::size_t at = directory + 2 + 12 * e;
    const auto tag = static_cast<std::uint16_t>(Le(tiff, at, 2));
    EXPECT_GT(tag, previousTag) << "entries sorted by tag";
    previousTag = tag;
    TiffField field;
    field.Type = static_cast<std::uint16_t>(Le(tiff, at + 2, 2));
    field.Count = Le(tiff, at + 4, 4);
    field.Value = Le(tiff, at + 8, field.Type == 3 ? 2 : 4);
    fields[tag] = field;
  }
  EXPECT_EQ(Le(tiff, directory + 2 + 12 * count, 4), 0u) << "one directory only";
  return fields;
}

class DiniResTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    resource_ = files::ReadAll(files::Join(DataDir, "Dini.res"));
    ASSERT_GE(resource_.size(), 8u);
    headerLength_ = Le(resource_, 0, 3);
    trailerLength_ = Le(resource_, 3, 3);
  }

  std::string Header() const { return resource_.substr(8, headerLength_); }
  std::string Trailer() const { return resource_.substr(8 + headerLength_, trailerLength_); }

  std::string resource_;
  std::uint32_t headerLength_ = 0;
  std::uint32_t trailerLength_ = 0;
};

TEST_F(DiniResTest, PrefixGivesTheLengthsOfHeaderAndTrailer)
{
  EXPECT_EQ(headerLength_, 32u);
  EXPECT_GT(trailerLength_, 2u + 12u);
  EXPECT_EQ(resource_[6], '\0');
  EXPECT_EQ(resource_[7], '\0');
  EXPECT_EQ(resource_.size(), 8 + headerLength_ + trailerLength_);
}

TEST_F(DiniResTest, HeaderHoldsADateTimeInBytes8To26)
{
  const std::string header = Header();
  const std::string stamp = header.substr(8, 19);
  // "yyyy:mm:dd hh:mm:ss"
  const std::string pattern = "dddd:dd:dd dd:dd:dd";
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    SCOPED_TRACE(i);
    if (pattern[i] == 'd')
      EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9');
    else
      EXPECT_EQ(stamp[i], pattern[i]);
  }
  EXPECT_EQ(header[27], '\0');
}

TEST_F(DiniResTest, HeaderPixelsAndTrailerMakeA480GreyTiff)
{
  // As a cut writes it: the header with the time of the cut, the pixels, the trailer.
  std::string header = Header();
  header.replace(8, 19, "2024:05:17 09:41:07");
  const std::string tiff = header + std::string(PixelBytes, '\x7F') + Trailer();

  const auto fields = ReadFirstDirectory(tiff);
  const auto value = [&](std::uint16_t tag) {
    const auto it = fields.find(tag);
    EXPECT_NE(it, fields.end()) << "tag " << tag;
    return it == fields.end() ? 0u : it->second.Value;
  };
  EXPECT_EQ(value(256), 480u);     // width
  EXPECT_EQ(value(257), 480u);     // height
  EXPECT_EQ(value(258), 8u);       // bits per sample
  EXPECT_EQ(value(259), 1u);       // no compression
  EXPECT_EQ(value(262), 1u);       // black is zero
  EXPECT_EQ(value(273), headerLength_);  // the strip starts right after the header
  EXPECT_EQ(value(277), 1u);       // one sample per pixel
  EXPECT_EQ(value(279), PixelBytes);

  // The date-time entry reads the stamp the cut wrote into the header.
  ASSERT_EQ(fields.count(306), 1u);
  const TiffField& dateTime = fields.at(306);
  EXPECT_EQ(dateTime.Type, 2);
  EXPECT_EQ(dateTime.Count, 20u);
  EXPECT_EQ(tiff.substr(dateTime.Value, 20), std::string("2024:05:17 09:41:07\0", 20));

  // Resolutions are rationals inside the file.
  for (std::uint16_t tag : {282, 283}) {
    ASSERT_EQ(fields.count(tag), 1u);
    const std::uint32_t at = fields.at(tag).Value;
    ASSERT_LE(at + 8, tiff.size());
    EXPECT_EQ(Le(tiff, at, 4), 72u);
    EXPECT_EQ(Le(tiff, at + 4, 4), 1u);
  }
  EXPECT_EQ(static_cast<unsigned char>(tiff[value(273)]), 0x7F);
}

TEST_F(DiniResTest, ViewerProbeFindsThePixelsAfterTheHeader)
{
  const std::string tiff = Header() + std::string(PixelBytes, '\0') + Trailer();
  const std::uint64_t size = tiff.size();
  const std::uint64_t directory = Le(tiff, 4, 4);
  const std::uint64_t pixels = 480ull * 480ull;
  // The viewer takes the pixels to lie before the directory unless more
  // than a picture's worth of bytes follows it.
  const std::uint64_t dataOffset =
      pixels < size - directory ? (size - directory) - pixels : directory - pixels;
  EXPECT_EQ(dataOffset, headerLength_);
  // The workbench reads the directory offset from 24 bits only.
  EXPECT_LT(directory, 1u << 24);
}

TEST(StartPicturesTest, BothFillThePaintBoxes)
{
  for (const char* name : {"bild1.bmp", "bild2.bmp"}) {
    SCOPED_TRACE(name);
    const std::string path = files::Join(DataDir, name);
    EXPECT_EQ(static_cast<unsigned char>(files::ReadAll(path).at(28)), 24) << "24-bit BMP";
    const Surface picture = ReadBmp(path);
    EXPECT_EQ(picture.Width(), 240);
    EXPECT_EQ(picture.Height(), 241);
  }
}

TEST(StartPicturesTest, TheMapUsesOnlyTheClassColours)
{
  const Surface map = ReadBmp(files::Join(DataDir, "bild2.bmp"));
  const TColor classColours[] = {clRed,    clBlue,    clGreen, clYellow,
                                 clAqua,   clFuchsia, clOlive, clLime};
  std::map<TColor, int> seen;
  for (int y = 0; y < map.Height(); ++y)
    for (int x = 0; x < map.Width(); ++x) ++seen[map.Pixel(x, y)];
  for (const auto& [colour, count] : seen)
    EXPECT_NE(std::find(std::begin(classColours), std::end(classColours), colour),
              std::end(classColours))
        << std::hex << colour;
  EXPECT_EQ(seen.size(), 8u) << "every class appears";
}

}  // namespace
}  // namespace velumbra
