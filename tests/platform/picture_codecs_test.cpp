// Picture files: JPEG written at quality 95 and read back, broken JPEGs
// reported as file errors, BMP and PNG through Qt, the format told by the
// first bytes, and names found regardless of case.
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

using namespace std::string_literals;

// Smooth colour ramps with a few flat blocks: what a satellite picture or a
// legend looks like, and what JPEG keeps well.
Surface TestPicture(int width, int height)
{
  Surface picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(x, y, RGB(x * 255 / width, y * 255 / height, 128));
  for (int y = 8; y < 24; ++y)
    for (int x = 8; x < 24; ++x) picture.SetPixel(x, y, clRed);
  return picture;
}

// Mean and largest difference of one channel, leaving out the 4-pixel ring
// around the red block, where JPEG's halved colour resolution smears the
// sharp colour edge.
struct Difference {
  double Mean = 0;
  int Largest = 0;
};

bool NearRedEdge(int x, int y)
{
  const bool around = x >= 4 && x < 28 && y >= 4 && y < 28;
  const bool inside = x >= 12 && x < 20 && y >= 12 && y < 20;
  return around && !inside;
}

Difference Compare(const Surface& a, const Surface& b, bool skipRedEdge = true)
{
  Difference d;
  long sum = 0;
  int counted = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      if (skipRedEdge && NearRedEdge(x, y)) continue;
      const TColor p = a.Pixel(x, y), q = b.Pixel(x, y);
      const int worst = std::max({std::abs(RedOf(p) - RedOf(q)), std::abs(GreenOf(p) - GreenOf(q)),
                                  std::abs(BlueOf(p) - BlueOf(q))});
      sum += worst;
      ++counted;
      d.Largest = std::max(d.Largest, worst);
    }
  d.Mean = counted == 0 ? 0 : static_cast<double>(sum) / counted;
  return d;
}

void ExpectClose(const Surface& original, const Surface& back, int largest)
{
  ASSERT_EQ(back.Width(), original.Width());
  ASSERT_EQ(back.Height(), original.Height());
  const Difference d = Compare(original, back);
  EXPECT_LT(d.Mean, 2.5);
  EXPECT_LE(d.Largest, largest);
}

// The first entry of the first quantisation table (DQT) of a JPEG stream.
int FirstQuantisationEntry(const std::string& jpeg)
{
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    const std::size_t length = (static_cast<unsigned char>(jpeg[at + 2]) << 8) |
                               static_cast<unsigned char>(jpeg[at + 3]);
    if (marker == 0xDB) {
      const auto tableInfo = static_cast<unsigned char>(jpeg[at + 4]);
      EXPECT_EQ(tableInfo, 0) << "8-bit table 0 (luminance) first";
      return static_cast<unsigned char>(jpeg[at + 5]);
    }
    at += 2 + length;
  }
  return -1;
}

bool HasMarker(const std::string& jpeg, unsigned char wanted)
{
  std::size_t at = 2;
  while (at + 4 <= jpeg.size()) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (marker == wanted) return true;
    if (marker == 0xDA) return false;  // picture data follow
    at += 2 + ((static_cast<unsigned char>(jpeg[at + 2]) << 8) |
               static_cast<unsigned char>(jpeg[at + 3]));
  }
  return false;
}

TEST(JpegTest, WrittenAtQuality95AndReadBackClose)
{
  test::TempDir dir;
  const Surface picture = TestPicture(67, 45);  // not a multiple of the 8 x 8 blocks
  WriteJpeg(dir / "legende.jpg", picture);

  const std::string bytes = files::ReadAll(dir / "legende.jpg");
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
  // libjpeg scales its standard luminance table (first entry 16) by 10 % at
  // quality 95: 16 * 10 / 100 rounds to 2.
  EXPECT_EQ(FirstQuantisationEntry(bytes), 2);
  EXPECT_TRUE(HasMarker(bytes, 0xC0)) << "baseline frame";

  const Surface back = ReadJpeg(dir / "legende.jpg");
  ExpectClose(picture, back, 10);
  EXPECT_GT(RedOf(back.Pixel(15, 15)), 230);
  EXPECT_LT(GreenOf(back.Pixel(15, 15)), 25);
}

TEST(JpegTest, GreyAndProgressiveFilesAreRead)
{
  test::TempDir dir;
  QImage grey(40, 30, QImage::Format_Grayscale8);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) grey.setPixel(x, y, qRgb(x * 6, x * 6, x * 6));
  ASSERT_TRUE(grey.save(QString::fromStdString(dir / "grau.jpg"), "JPEG", 95));

  // A progressive file made with Qt's writer option.
  QImage colour = TestPicture(50, 20).Image();
  {
    QImageWriter writer(QString::fromStdString(dir / "prog.jpg"), "JPEG");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(90);
    ASSERT_TRUE(writer.write(colour));
  }

  const Surface g = ReadJpeg(dir / "grau.jpg");
  ASSERT_EQ(g.Width(), 40);
  const TColor p = g.Pixel(30, 10);
  EXPECT_EQ(RedOf(p), GreenOf(p));
  EXPECT_EQ(GreenOf(p), BlueOf(p));
  EXPECT_NEAR(RedOf(p), 180, 6);

  // The same pixels as Qt's own JPEG reader finds, give or take rounding.
  const Surface c = ReadJpeg(dir / "prog.jpg");
  const QImage qt(QString::fromStdString(dir / "prog.jpg"));
  ASSERT_EQ(c.Width(), qt.width());
  ASSERT_EQ(c.Height(), qt.height());
  EXPECT_TRUE(HasMarker(files::ReadAll(dir / "prog.jpg"), 0xC2)) << "progressive frame";
  const Difference d = Compare(c, Surface(qt), false);
  EXPECT_LE(d.Largest, 2);
}

TEST(JpegTest, BrokenFilesAreFileErrorsNamingTheFile)
{
  test::TempDir dir;
  WriteJpeg(dir / "ganz.jpg", TestPicture(64, 64));
  const std::string whole = files::ReadAll(dir / "ganz.jpg");

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"halb.jpg", whole.substr(0, whole.size() / 2)},      // ends inside the picture data
      {"kopf.jpg", whole.substr(0, 40)},                    // ends inside the header
      {"leer.jpg", std::string()},                          // empty
      {"text.jpg", std::string("Dies ist kein Bild.\r\n")},  // garbage
      {"falsch.jpg", "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00garbage and more garbage"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files::WriteAll(dir / c.name, c.bytes);
    try {
      ReadJpeg(dir / c.name);
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.FileName(), dir / c.name);
      EXPECT_FALSE(error.Reason().empty());
      if (std::string(c.name) == "text.jpg") {
        EXPECT_EQ(error.Reason(), "Keine g\xFCltige JPEG-Datei");
      }
    }
  }
  EXPECT_THROW(ReadJpeg(dir / "fehlt.jpg"), IoError);
  // The program goes on: a good file still reads after the failures.
  EXPECT_EQ(ReadJpeg(dir / "ganz.jpg").Width(), 64);
}

TEST(JpegTest, EmptyPictureIsNotWritten)
{
  test::TempDir dir;
  EXPECT_THROW(WriteJpeg(dir / "leer.jpg", Surface()), IoError);
  EXPECT_FALSE(files::Exists(dir / "leer.jpg"));
}

TEST(PictureNamesTest, NamesInAnotherCaseFindTheFile)
{
  test::TempDir dir;
  files::MakeDirectory(dir / "Satbild");
  WriteJpeg(dir / "Satbild/Szene1.jpg", TestPicture(16, 16));
  WriteBmp(dir / "Satbild/KARTE.bmp", TestPicture(16, 16));

  EXPECT_EQ(ReadJpeg(dir / "satbild/SZENE1.JPG").Width(), 16);
  EXPECT_EQ(ReadBmp(dir / "SATBILD/karte.BMP").Width(), 16);
  EXPECT_EQ(ReadPicture(dir / "satbild/szene1.jpg").Height(), 16);
}

TEST(BmpTest, RoundTripIsExactAnd24Bit)
{
  test::TempDir dir;
  const Surface picture = TestPicture(33, 21);  // rows need padding at 3 bytes a pixel
  WriteBmp(dir / "bild.bmp", picture);

  const std::string bytes = files::ReadAll(dir / "bild.bmp");
  ASSERT_GE(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);
  EXPECT_EQ(ReadBmp(dir / "bild.bmp"), picture);
}

TEST(BmpTest, NotABmpIsAFileError)
{
  test::TempDir dir;
  WriteJpeg(dir / "foto.bmp", TestPicture(8, 8));  // a JPEG under a BMP name
  files::WriteAll(dir / "kaputt.bmp", "BM\x10\x00");
  for (const char* name : {"foto.bmp", "kaputt.bmp", "fehlt.bmp"}) {
    SCOPED_TRACE(name);
    try {
      ReadBmp(dir / name);
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.FileName(), dir / name);
    }
  }
}

TEST(PictureTest, FormatIsToldByTheFirstBytes)
{
  test::TempDir dir;
  const Surface picture = TestPicture(40, 30);
  // Names that say nothing of the format.
  WriteBmp(dir / "a.dat", picture);
  WriteJpeg(dir / "b.dat", picture);
  WritePng(dir / "c.dat", picture);
  files::WriteAll(dir / "d.dat", "GIF89a......");

  EXPECT_EQ(ReadPicture(dir / "a.dat"), picture);
  ExpectClose(picture, ReadPicture(dir / "b.dat"), 12);
  EXPECT_EQ(ReadPicture(dir / "c.dat"), picture);
  EXPECT_EQ(files::ReadHead(dir / "c.dat", 4), "\x89PNG");
  try {
    ReadPicture(dir / "d.dat");
    FAIL();
  } catch (const IoError& error) {
    EXPECT_EQ(error.FileName(), dir / "d.dat");
  }
}

}  // namespace
}  // namespace velumbra
