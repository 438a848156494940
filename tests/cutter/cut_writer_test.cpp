// Cutting sub-scenes into channel sets (IMG, TIFF, PIX), their descriptions,
// the photo set from the screen picture, and the checks of typed names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <set>

#include "cutter/cut_writer.h"
#include "cutter/scene_files.h"
#include "platform/files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "tools/picture_description.h"
#include "tools/tiff_reader.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// The data folder comes from VELUMBRA_DATA_DIR when the build defines it. Otherwise it is found
// from this source file's path.
std::string DataDir()
{
#ifdef VELUMBRA_DATA_DIR
  return VELUMBRA_DATA_DIR;
#else
  // This file lies in <project>/tests/cutter; the data folder is <project>/data.
  const std::string here = __FILE__;
  // For example, "/p/tests/cutter/cut_writer_test.cpp" gives "/p/data". If "/tests/" is absent,
  // rfind returns npos and the whole path is kept.
  return here.substr(0, here.rfind("/tests/")) + "/data";
#endif
}

// The byte is read as unsigned, so values above 127 compare as 128..255. at() throws if i lies
// past the end.
std::uint8_t At(const std::string& bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes.at(i)); }

// A scene pattern without symmetries along rows, columns or diagonals, with
// zeros in it; values 0..96 in every large window.
std::uint8_t Pattern(int channel, int x, int y)
{
  // For example, channel 1 at (160, 90) gives (2080 + 8100 + 1) % 97 = 93.
  return static_cast<std::uint8_t>((x * 13 + y * y + channel) % 97);
}

// Each test gets its own temporary folder, a fresh workspace and a fixed time stamp. Output is
// therefore written next to the scene, and the TIFF date is predictable.
class CutWriterTest : public ::testing::Test {
 protected:
  // A LAN scene scene1.lan ... opened as the viewer opens it.
  void OpenLan(int width, int height, int channels)
  {
    // The display size 880 × 608 opened here is the size of the picture surfaces that the tests
    // pass in.
    test::MakeLanSceneOfChannels(dir_.Path(), "scene", width, height, channels, Pattern);
    OpenScene(*ws_, dir_ / "scene1.lan", 880, 608);
    ASSERT_TRUE(V().SceneLoaded);
  }

  // The click point 312/47, the satellite name and the date appear again in every description
  // written for the cut. The cut size defaults to 480.
  CutRequest Request(const std::string& outputName, CutKind kind, int top, int left, int size = 480)
  {
    CutRequest r;
    r.OutputName = dir_ / outputName;
    r.Kind = kind;
    r.CutTop = top;
    r.CutLeft = left;
    r.CutSize = size;
    r.ClickX = 312;
    r.ClickY = 47;
    r.Satellite = "LANDSAT";
    r.Date = "12-05-2003";
    r.Now = now_;
    return r;
  }

  // The bytes an IMG cut of the LAN scene must hold: lines top.., pixels left..
  static std::string ExpectedWindow(int channel, int top, int left, int lines, int size)
  {
    std::string bytes;
    for (int y = 0; y < lines; ++y)
      for (int x = 0; x < size; ++x) bytes.push_back(static_cast<char>(Pattern(channel, left + x, top + y)));
    return bytes;
  }

  ViewerState& V() { return ws_->Viewer; }

  test::TempDir dir_;
  // The workspace is held by pointer so a test can swap in a fresh one, as the channel-set loop
  // does for each case.
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  // tm_year counts from 1900 and tm_mon from 0. tm_isdst = -1 lets mktime decide daylight saving,
  // so TiffDateTime gets back the same local clock time.
  std::time_t now_ = [] {
    std::tm t{};
    t.tm_year = 2003 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 12;
    t.tm_hour = 14;
    t.tm_min = 30;
    t.tm_sec = 5;
    t.tm_isdst = -1;
    return std::mktime(&t);
  }();
};

// --- Position of the cut ---

struct PositionCase {
  const char* Name;
  int PixelsPerLine, LineCount, Zoom, RowOffset, ColOffset, X, Y;
  int Top, Left;
  int SampleMode = 1;
};

TEST(CutPositionTest, CentresOnTheClickAndStaysInsideTheScene)
{
  // The scene point is the offset plus click × zoom, and the cut starts 240 before it. The start
  // is then clamped to stay inside the scene. For example, zoom 3: left 200 + 900 − 240 = 860 and
  // top 100 + 600 − 240 = 460. Zoom 2 at the corner gives 3520 and 1976, which clamp to 2520 and
  // 1520. In the two-byte case the left limit is 3712 − 480, not 7424 − 480.
  const PositionCase cases[] = {
      {"top left corner", 3000, 2000, 1, 0, 0, 0, 0, 0, 0},
      {"zoom 4 near the top", 3000, 2000, 4, 0, 0, 100, 50, 0, 160},
      {"inside with offsets", 3000, 2000, 3, 100, 200, 300, 200, 460, 860},
      {"bottom right corner", 3000, 2000, 2, 1000, 2000, 880, 608, 2000 - 480, 3000 - 480},
      {"scene smaller than the cut", 300, 200, 1, 0, 0, 440, 300, 0, 0},
      {"10-bit strip at its right edge", 7424, 3712, 4, 0, 0, 870, 100, 160, 3712 - 480, 2},
  };
  for (const auto& c : cases) {
    ViewerState v;
    v.PixelsPerLine = c.PixelsPerLine;
    v.LineCount = c.LineCount;
    v.ZoomFactor = c.Zoom;
    v.RowOffset = c.RowOffset;
    v.ColOffset = c.ColOffset;
    v.SampleMode = c.SampleMode;
    // The 480 is the cut's edge length, the same size the tests write.
    const CutPosition at = CutPositionFor(v, c.X, c.Y, 480);
    EXPECT_EQ(at.Top, c.Top) << c.Name;
    EXPECT_EQ(at.Left, c.Left) << c.Name;
  }
}

// --- IMG sets ---

TEST_F(CutWriterTest, ImgCutHoldsTheSceneWindowByteForByte)
{
  OpenLan(700, 600, 1);
  Surface picture(880, 608, clWhite);
  Surface bitmap480(480, 480, clWhite);
  // The two surfaces receive the cut as grey pixels while the file is written. Tests that pass
  // nullptr get only the files.
  const CutResult result = WriteCutSet(*ws_, Request("feld.img", CutKind::Img, 90, 160), &picture, &bitmap480);

  EXPECT_EQ(result.Channels, std::vector<int>{1});
  // The channel number is inserted as two digits before the extension, and each channel gets a
  // description file with the same stem.
  EXPECT_EQ(result.FilesWritten, (std::vector<std::string>{dir_ / "feld01.img", dir_ / "feld01.doc"}));
  const std::string cut = files::ReadAll(dir_ / "feld01.img");
  // 230400 is 480 × 480: one byte per pixel for an 8-bit scene.
  ASSERT_EQ(cut.size(), 230400u);
  const std::string expected = ExpectedWindow(1, 90, 160, 480, 480);
  // std::mismatch returns the first differing position. A result of 230400 means every byte
  // matched.
  const auto firstDifference = std::mismatch(cut.begin(), cut.end(), expected.begin()).first - cut.begin();
  EXPECT_EQ(firstDifference, 230400) << "first differing byte";

  // The minimum 0 and maximum 96 are the full range of Pattern, since the window is large enough
  // to contain both.
  EXPECT_EQ(files::ReadLines(dir_ / "feld01.doc"),
            (std::vector<std::string>{"satellit: LANDSAT  12-05-2003 KAN1", "kanal   : 1", "spalten : 480",
                                      "zeilen  : 480", "min.grau:   0", "max.grau:  96", "or.datei: scene1.lan",
                                      "bild-xm :   312", "bild-ym :    47"}));
  const std::string doc = files::ReadAll(dir_ / "feld01.doc");
  // The description ends each line with CR LF, the last line included.
  EXPECT_EQ(doc.substr(doc.size() - 2), "\r\n");
  EXPECT_NE(doc.find("KAN1\r\nkanal"), std::string::npos);

  // Every byte is shown as grey in both surfaces, a 0 as 1; the rest of the
  // picture stays as it was.
  int wrongPixels = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) {
      const int byte = At(expected, static_cast<std::size_t>(y) * 480 + static_cast<std::size_t>(x));
      const int grey = byte == 0 ? 1 : byte;
      if (picture.Pixel(x, y) != RGB(grey, grey, grey) || bitmap480.Pixel(x, y) != RGB(grey, grey, grey)) ++wrongPixels;
    }
  EXPECT_EQ(wrongPixels, 0);
  // Only the top-left 480 × 480 of the 880 × 608 picture is drawn; column 480 and row 480 keep
  // their white.
  EXPECT_EQ(picture.Pixel(480, 0), clWhite);
  EXPECT_EQ(picture.Pixel(0, 480), clWhite);
}

TEST_F(CutWriterTest, EveryChannelOfTheSceneGetsItsOwnNumberedFiles)
{
  // The cut of 480 at top 5 and left 10 fits the 500 × 490 scene exactly (485 ≤ 490 and 490 ≤
  // 500), so no channel is shortened.
  OpenLan(500, 490, 7);
  const CutResult result = WriteCutSet(*ws_, Request("feld.img", CutKind::Img, 5, 10), nullptr, nullptr);

  EXPECT_EQ(result.Channels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  for (int k = 1; k <= 7; ++k) {
    const std::string number = "0" + std::to_string(k);
    EXPECT_EQ(files::ReadAll(dir_ / ("feld" + number + ".img")), ExpectedWindow(k, 5, 10, 480, 480)) << k;
    const auto lines = files::ReadLines(dir_ / ("feld" + number + ".doc"));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "satellit: LANDSAT  12-05-2003 KAN" + std::to_string(k));
    EXPECT_EQ(lines[1], "kanal   : " + std::to_string(k));
  }
  // With seven channels there is no eighth file.
  EXPECT_FALSE(files::Exists(dir_ / "feld08.img"));
}

// Present lists the channels whose files exist on disk. Written lists the channel numbers the cut
// must report and write.
struct ChannelSetCase {
  const char* Name;
  std::set<int> Present;
  std::vector<int> Written;
};

TEST_F(CutWriterTest, ChannelCountFollowsTheHighestChannelFromEightOnAndSkipsGaps)
{
  const ChannelSetCase cases[] = {
      {"seven channels", {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}},
      {"eight channels", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"channel 9 without 8, 10, 11", {1, 2, 3, 4, 5, 6, 7, 9}, {1, 2, 3, 4, 5, 6, 7, 9}},
      {"channel 11 without 9 and 10", {1, 2, 3, 4, 5, 6, 7, 8, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 11}},
      {"a gap below 8", {1, 2, 4, 5, 6, 7}, {1, 2, 4, 5, 6, 7}},
      {"only channels 1 and 10", {1, 10}, {1, 10}},
  };
  int caseNumber = 0;
  for (const auto& c : cases) {
    const std::string folder = dir_ / ("fall" + std::to_string(++caseNumber));
    files::MakeDirectory(folder);
    // A fresh workspace for each case ensures channel names from an earlier case cannot leak into
    // this one.
    ws_ = std::make_unique<Workspace>();
    // The tiny 16 × 4 scene keeps each of the many cuts cheap. Every file then holds 4 lines of
    // 480 bytes.
    V().PixelsPerLine = 16;
    V().LineCount = 4;
    V().SampleMode = 1;
    V().SceneFileName = files::Join(folder, "k1.raw");
    // All eleven channel names are set, but files are made only for the present channels. Each
    // file is filled with its own channel number, so a file's first byte tells which channel it
    // came from.
    for (int k = 1; k <= 11; ++k) {
      ws_->ChannelFileNames[static_cast<std::size_t>(k)] = files::Join(folder, "k" + std::to_string(k) + ".raw");
      if (c.Present.count(k) != 0) test::MakeRawImg(ws_->ChannelFileNames[static_cast<std::size_t>(k)], 16, 4, [k](int, int) { return static_cast<std::uint8_t>(k); });
    }
    // The empty name is replaced on the next line, because Request would place the output in the
    // fixture folder rather than in this case's folder.
    CutRequest request = Request("", CutKind::Img, 0, 0);
    request.OutputName = files::Join(folder, "cut.img");
    const CutResult result = WriteCutSet(*ws_, request, nullptr, nullptr);

    EXPECT_EQ(result.Channels, c.Written) << c.Name;
    int imgFiles = 0;
    for (const auto& entry : files::List(files::Join(folder, "cut*.img"))) {
      ++imgFiles;
      // Each file holds its own channel's bytes: 4 short lines of 480.
      const int k = std::stoi(entry.Name.substr(3, 2));
      EXPECT_EQ(files::ReadAll(files::Join(folder, entry.Name)).substr(0, 1), std::string(1, static_cast<char>(k))) << c.Name;
    }
    // The file count must match the written list. A channel without a file leaves no empty or
    // stray output.
    EXPECT_EQ(imgFiles, static_cast<int>(c.Written.size())) << c.Name;
  }
}

TEST_F(CutWriterTest, SceneEndingBeforeTheCutIsCompleteGivesAShorterFile)
{
  OpenLan(700, 600, 1);
  const CutResult result = WriteCutSet(*ws_, Request("kurz.img", CutKind::Img, 200, 0), nullptr, nullptr);
  ASSERT_EQ(result.Channels, std::vector<int>{1});
  EXPECT_EQ(files::ReadAll(dir_ / "kurz01.img"), ExpectedWindow(1, 200, 0, 400, 480));
}

TEST_F(CutWriterTest, CutReachingPastTheLineEndReadsZerosThere)
{
  OpenLan(700, 600, 1);
  const CutResult result = WriteCutSet(*ws_, Request("rand.img", CutKind::Img, 0, 400), nullptr, nullptr);
  ASSERT_EQ(result.Channels, std::vector<int>{1});
  // Past the end of a line the cut keeps its full width: 480 bytes per row, with the missing part
  // read as 0.
  const std::string cut = files::ReadAll(dir_ / "rand01.img");
  ASSERT_EQ(cut.size(), 230400u);
  // Pixels 400..699 come from the line, 700..879 lie beyond it.
  EXPECT_EQ(At(cut, 10 * 480 + 299), Pattern(1, 699, 10));
  EXPECT_EQ(cut.substr(10 * 480 + 300, 180), std::string(180, '\0'));
}

TEST_F(CutWriterTest, MissingOutputFolderIsReportedWithTheFileName)
{
  OpenLan(700, 600, 1);
  try {
    // The folder "fehlt" does not exist in the temporary folder. The error carries the numbered
    // file name that was being created.
    WriteCutSet(*ws_, Request("fehlt/feld.img", CutKind::Img, 0, 0), nullptr, nullptr);
    FAIL() << "no IoError";
  } catch (const IoError& error) {
    EXPECT_EQ(error.FileName(), dir_ / "fehlt/feld01.img");
  }
}

TEST_F(CutWriterTest, OutputThatWouldOverwriteTheSceneIsRefusedBeforeWriting)
{
  // A cut set opened again: its channel 1 is "cut01.img"; cutting it into
  // "CUT.img" in the same folder would write over it while reading it.
  test::MakeRawImg(dir_ / "cut01.img", 480, 480, [](int x, int y) { return Pattern(1, x, y); });
  const std::string before = files::ReadAll(dir_ / "cut01.img");
  V().PixelsPerLine = 480;
  V().LineCount = 480;
  V().SampleMode = 1;
  V().SceneFileName = dir_ / "cut01.img";
  ws_->ChannelFileNames[1] = dir_ / "cut01.img";

  // The new name differs from the channel file only in letter case, and the write is still refused
  // as an overwrite.
  EXPECT_THROW(WriteCutSet(*ws_, Request("CUT.img", CutKind::Img, 0, 0), nullptr, nullptr), IoError);
  EXPECT_EQ(files::ReadAll(dir_ / "cut01.img"), before);
  // Nothing is written before the refusal, not even the description.
  EXPECT_FALSE(files::Exists(dir_ / "cut01.doc"));
}

// --- Descriptions ---

TEST(CutDescriptionTest, FirstLineCarriesNameDateAndChannel)
{
  struct Case {
    const char* Satellite;
    int Channel;
    const char* Line1;
    const char* Line2;
  };
  const Case cases[] = {
      {"SAT", 3, "satellit: SAT      12-05-2003 KAN3", "kanal   : 3"},
      {"LANDSAT7X", 10, "satellit: LANDSAT7 12-05-2003 KAN10", "kanal   : 10"},
      {"", 1, "satellit:          12-05-2003 KAN1", "kanal   : 1"},
  };
  for (const auto& c : cases) {
    // The arguments are satellite, date, channel, columns (600), minimum (7), maximum (1023),
    // source name and click x/y. Numbers are right-aligned in fixed widths: "  7" in three places,
    // and 1023 takes four. "   312" uses six places, as do 12345 and 123456.
    const auto lines = CutDescriptionLines(c.Satellite, "12-05-2003", c.Channel, 600, 7, 1023, "x.lan", 12345, 123456);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], c.Line1);
    EXPECT_EQ(lines[1], c.Line2);
    EXPECT_EQ(lines[2], "spalten : 600");
    EXPECT_EQ(lines[4], "min.grau:   7");
    EXPECT_EQ(lines[5], "max.grau: 1023");
    EXPECT_EQ(lines[7], "bild-xm : 12345");
    EXPECT_EQ(lines[8], "bild-ym : 123456");
  }
}

TEST(TiffDateTimeTest, GivesTheLocalTimeInTiffForm)
{
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 0;
  t.tm_mday = 9;
  t.tm_hour = 7;
  t.tm_min = 5;
  t.tm_sec = 3;
  t.tm_isdst = -1;
  // The TIFF form is "YYYY:MM:DD HH:MM:SS" with zero padding, taken from the local time that
  // mktime was given.
  EXPECT_EQ(TiffDateTime(std::mktime(&t)), "2024:01:09 07:05:03");
}

// --- TIFF and PIX ---

TEST_F(CutWriterTest, TifCutWithTheTemplateIsAGreyTiffTheViewerCanOpen)
{
  const std::string resource = files::ReadAll(files::Join(DataDir(), "Dini.res"));
  ASSERT_GE(resource.size(), 8u);
  // The resource starts with an 8-byte head. Its first two 3-byte little-endian fields give the
  // header and trailer lengths, and the assert below checks that nothing else follows them.
  const std::size_t headerLength = At(resource, 0) + 256u * At(resource, 1) + 65536u * At(resource, 2);
  const std::size_t trailerLength = At(resource, 3) + 256u * At(resource, 4) + 65536u * At(resource, 5);
  ASSERT_EQ(resource.size(), 8 + headerLength + trailerLength);
  OpenLan(700, 600, 1);
  // The template halves live in the viewer state. A TIFF cut is written as header, then raw
  // pixels, then trailer.
  V().TiffHeader = resource.substr(8, headerLength);
  V().TiffTrailer = resource.substr(8 + headerLength, trailerLength);

  WriteCutSet(*ws_, Request("feld.tif", CutKind::Tif, 90, 160), nullptr, nullptr);
  const std::string tif = files::ReadAll(dir_ / "feld01.tif");
  ASSERT_EQ(tif.size(), headerLength + 230400 + trailerLength);
  // The 19-character date is stamped into the copied header at offset 8, taken from the request's
  // Now.
  EXPECT_EQ(tif.substr(8, 19), TiffDateTime(now_));
  EXPECT_EQ(tif.substr(headerLength, 230400), ExpectedWindow(1, 90, 160, 480, 480));
  EXPECT_EQ(tif.substr(headerLength + 230400), V().TiffTrailer);

  const TiffProbe probe = ProbeTiff(dir_ / "feld01.tif");
  EXPECT_TRUE(probe.Recognised);
  EXPECT_EQ(probe.Tags.Width, 480);
  EXPECT_EQ(probe.Tags.Height, 480);
  EXPECT_EQ(probe.Tags.Compression, 1);
  EXPECT_EQ(probe.Tags.Photometric, 1);
  // The pixel data begins right after the template header, so the header's length is also the data
  // offset.
  EXPECT_EQ(probe.DataOffset, static_cast<std::int64_t>(headerLength));
  EXPECT_EQ(files::ReadLines(dir_ / "feld01.doc").at(0), "satellit: LANDSAT  12-05-2003 KAN1");

  // The TIFF picture reader shows the cut's grey values.
  const TiffReadResult read = ReadTiffPicture(dir_ / "feld01.tif");
  // An uncompressed grey cut decodes with no reader messages.
  EXPECT_TRUE(read.Messages.empty());
  ASSERT_TRUE(read.Picture);
  ASSERT_EQ(read.Picture->Width, 480);
  ASSERT_EQ(read.Picture->Height, 480);
  const std::string window = ExpectedWindow(1, 90, 160, 480, 480);
  int differing = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) {
      const int v = At(window, static_cast<std::size_t>(y * 480 + x));
      differing += read.Picture->Colour(x, y) != RGB(v, v, v);
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(CutWriterTest, TifCutWithoutTemplateHoldsOnlyThePixels)
{
  OpenLan(700, 600, 1);
  WriteCutSet(*ws_, Request("feld.tif", CutKind::Tif, 90, 160), nullptr, nullptr);
  // With no template in the viewer state, the TIFF file is just the raw 480 × 480 window.
  EXPECT_EQ(files::ReadAll(dir_ / "feld01.tif"), ExpectedWindow(1, 90, 160, 480, 480));
}

TEST_F(CutWriterTest, TemplateShorterThanTheDateFieldIsStampedOnlyAsFarAsItReaches)
{
  OpenLan(700, 600, 1);
  // The directory offset 12 + 230400 = 0x3840C; four bytes of the date fit.
  V().TiffHeader = std::string("II*\0\x0C\x84\x03\0ABCD", 12);
  V().TiffTrailer = "END";
  WriteCutSet(*ws_, Request("feld.tif", CutKind::Tif, 0, 0), nullptr, nullptr);
  const std::string tif = files::ReadAll(dir_ / "feld01.tif");
  ASSERT_EQ(tif.size(), 12u + 230400u + 3u);
  // The signature and offset stay as they are; only bytes 8..11 take the first four characters of
  // the date.
  EXPECT_EQ(tif.substr(0, 12), std::string("II*\0\x0C\x84\x03\0", 8) + TiffDateTime(now_).substr(0, 4));
  EXPECT_EQ(tif.substr(tif.size() - 3), "END");
}

TEST_F(CutWriterTest, TemplatesAndScenesThatCannotGiveASoundSetAreRefusedBeforeWriting)
{
  OpenLan(700, 600, 1);
  struct Case {
    std::string Header;
    int Top;
    const char* File;
  };
  // The refused cases are: a directory offset that does not point past the pixels, a header of six
  // bytes, a big-endian "MM" template, and a start line beyond the 600-line file. Template faults
  // name the template resource in the error; the bad start line names the channel file.
  for (const Case& c : {Case{std::string("II*\0ABCDEFGH", 12), 0, "Dini.res"},     // offset not behind the pixels
                        Case{std::string("II*\0\x0C\x84", 6), 0, "Dini.res"},      // shorter than a TIFF header
                        Case{std::string("MM\0*\x0C\x84\x03\0ABCD", 12), 0, "Dini.res"},
                        // A fitting template, but the cut starts behind the end of the channel file.
                        Case{std::string("II*\0\x0C\x84\x03\0ABCD", 12), 5000, "scene1.LAN"}}) {
    V().TiffHeader = c.Header;
    V().TiffTrailer = "END";
    try {
      WriteCutSet(*ws_, Request("feld.tif", CutKind::Tif, c.Top, 0), nullptr, nullptr);
      ADD_FAILURE() << c.File << " accepted";
    } catch (const IoError& e) {
      EXPECT_EQ(files::NameOf(e.FileName()), c.File);
    }
    // Every refusal comes before any output, so no partial TIFF is left behind.
    EXPECT_FALSE(files::Exists(dir_ / "feld01.tif"));
  }
}

TEST_F(CutWriterTest, PixCutOfAnEightBitSceneWritesZeroThenTheByte)
{
  OpenLan(700, 600, 1);
  // The 600 × 600 cut at left 50 fits the 700 × 600 scene, so no part reads past the data.
  const CutResult result = WriteCutSet(*ws_, Request("feld.pix", CutKind::Pix, 0, 50, 600), nullptr, nullptr);
  EXPECT_EQ(result.FilesWritten, (std::vector<std::string>{dir_ / "feld01.pix", dir_ / "feld01.doc"}));
  const std::string pix = files::ReadAll(dir_ / "feld01.pix");
  ASSERT_EQ(pix.size(), 600u * 600u * 2u);
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 600; ++x) {
      const std::size_t at = 2 * (static_cast<std::size_t>(y) * 600 + static_cast<std::size_t>(x));
      // Each PIX sample takes two bytes, high part first. For an 8-bit scene the high byte is
      // always 0.
      if (At(pix, at) != 0 || At(pix, at + 1) != Pattern(1, 50 + x, y)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  const auto lines = files::ReadLines(dir_ / "feld01.doc");
  EXPECT_EQ(lines.at(2), "spalten : 600");
  EXPECT_EQ(lines.at(3), "zeilen  : 600");
}

// A 10-bit MSG strip: 3712 samples per line, two bytes each, high part first.
class TenBitCutTest : public CutWriterTest {
 protected:
  static constexpr int Lines = 20;
  // Samples stay in 0..1023, so every value fits 10 bits.
  static int Sample(int x, int y) { return (4 * x + 3 * y + 1) % 1024; }

  void SetUp() override
  {
    // The PGM header is 3 + 10 + 5 = 18 bytes, which matches the HeaderLength asserted below. It
    // announces 3712 lines, but only 20 are written, so the scene ends early.
    std::string bytes = "P5\n3712 3712\n1023\n";
    for (int y = 0; y < Lines; ++y)
      for (int x = 0; x < 3712; ++x) {
        // Each sample is stored with its high byte first.
        bytes.push_back(static_cast<char>(Sample(x, y) >> 8));
        bytes.push_back(static_cast<char>(Sample(x, y) & 0xFF));
      }
    files::WriteAll(dir_ / "HMSG1_VIS006_04011200.pgm", bytes);
    OpenScene(*ws_, dir_ / "HMSG1_VIS006_04011200.pgm", 880, 608);
    ASSERT_TRUE(V().SceneLoaded);
    // SampleMode 2 marks two bytes per sample.
    ASSERT_EQ(V().SampleMode, 2);
    ASSERT_EQ(V().HeaderLength, 18);
  }
};

TEST_F(TenBitCutTest, ImgCutHoldsTheValuesReducedToEightBits)
{
  const CutResult result = WriteCutSet(*ws_, Request("msg.img", CutKind::Img, 2, 100), nullptr, nullptr);
  EXPECT_EQ(result.Channels, std::vector<int>{1});
  const std::string cut = files::ReadAll(dir_ / "msg01.img");
  ASSERT_EQ(cut.size(), static_cast<std::size_t>(Lines - 2) * 480);
  int wrong = 0;
  for (int y = 0; y < Lines - 2; ++y)
    for (int x = 0; x < 480; ++x)
      if (At(cut, static_cast<std::size_t>(y) * 480 + static_cast<std::size_t>(x)) != Sample(100 + x, 2 + y) / 4) ++wrong;
  EXPECT_EQ(wrong, 0);
  // The description names the scene file the cut came from.
  EXPECT_EQ(files::ReadLines(dir_ / "msg01.doc").at(6), "or.datei: HMSG1_VIS006_04011200.pgm");
}

TEST_F(TenBitCutTest, PixCutKeepsTheScenesTwoByteSamples)
{
  WriteCutSet(*ws_, Request("msg.pix", CutKind::Pix, 2, 100, 600), nullptr, nullptr);
  const std::string pix = files::ReadAll(dir_ / "msg01.pix");
  ASSERT_EQ(pix.size(), static_cast<std::size_t>(Lines - 2) * 600 * 2);
  int wrong = 0;
  for (int y = 0; y < Lines - 2; ++y)
    for (int x = 0; x < 600; ++x) {
      const std::size_t at = 2 * (static_cast<std::size_t>(y) * 600 + static_cast<std::size_t>(x));
      // The PIX file keeps both bytes in scene order. For example, 407 is stored as 1 and 151.
      if (At(pix, at) * 256 + At(pix, at + 1) != Sample(100 + x, 2 + y)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(TenBitCutTest, CutBeyondTheSamplesOfALineReadsZeros)
{
  // The clamp allows pixels up to the line's byte count; the 3712 samples
  // end earlier.
  WriteCutSet(*ws_, Request("msg.img", CutKind::Img, 0, 3500), nullptr, nullptr);
  const std::string cut = files::ReadAll(dir_ / "msg01.img");
  ASSERT_EQ(cut.size(), static_cast<std::size_t>(Lines) * 480);
  // Columns 3500..3711 are 212 samples, so byte 211 is the last real one: Sample(3711, 0) = 509,
  // stored as 127.
  EXPECT_EQ(At(cut, 211), Sample(3711, 0) / 4);
  EXPECT_EQ(cut.substr(212, 480 - 212), std::string(480 - 212, '\0'));
}

// --- Photo sets ---

TEST_F(CutWriterTest, PhotoSetSplitsTheColoursIntoFiveFiles)
{
  // Every picture pixel is (10, 20, 30) except the red and black pixels set below.
  Surface picture(880, 608, RGB(10, 20, 30));
  // Click (400, 300): the square starts at column 160 + 1, row 60 + 1.
  picture.SetPixel(160 + 10, 60 + 5, clRed);
  picture.SetPixel(160 + 11, 60 + 5, clBlack);
  const auto written = WritePhotoSet(dir_ / "ort.img", picture, 400, 300);

  std::vector<std::string> expectedNames;
  for (const char* ext : {".img", ".doc"})
    for (int f = 1; f <= 5; ++f) expectedNames.push_back(dir_ / ("ort" + std::to_string(f) + ext));
  EXPECT_EQ(written, expectedNames);

  // Picture pixel (170, 65) lies 4 rows and 9 columns into the square that starts at (161, 61).
  const std::size_t red = 4 * 480 + 9;
  // The five files are blue, green, red, green and blue in that order. The red pixel (255, 0, 0)
  // therefore gives 255 only in file 3, and its 0 parts are written as 1 like every other 0.
  const std::uint8_t expectedRed[5] = {1, 1, 255, 1, 1};
  const std::uint8_t expectedPlain[5] = {30, 20, 10, 20, 30};
  for (int f = 0; f < 5; ++f) {
    const std::string img = files::ReadAll(dir_ / ("ort" + std::to_string(f + 1) + ".img"));
    ASSERT_EQ(img.size(), 230400u);
    EXPECT_EQ(At(img, red), expectedRed[f]) << "file " << f + 1;
    EXPECT_EQ(At(img, red + 1), 1) << "black is written as 1, file " << f + 1;
    EXPECT_EQ(At(img, 0), expectedPlain[f]) << "file " << f + 1;
    EXPECT_EQ(At(img, 230399), expectedPlain[f]) << "file " << f + 1;
  }
}

TEST_F(CutWriterTest, PhotoSetReadsWhiteOutsideThePicture)
{
  Surface picture(880, 608, RGB(10, 20, 30));
  // A click on the bottom right pixel: the square starts at column 639 + 1,
  // row 367 + 1 and reaches beyond the picture.
  WritePhotoSet(dir_ / "ort.img", picture, 879, 607);
  const std::string img = files::ReadAll(dir_ / "ort3.img");
  ASSERT_EQ(img.size(), 230400u);
  // Row 1: columns 640..879 inside, 880.. outside.
  EXPECT_EQ(At(img, 239), 10);
  // Outside the picture the square reads white, so file 3 (red) holds 255 there.
  EXPECT_EQ(At(img, 240), 255);
  EXPECT_EQ(At(img, 479), 255);
  // Row 241 would be picture row 608, below the picture.
  EXPECT_EQ(At(img, 239 + 239 * 480), 10);
  EXPECT_EQ(At(img, 239 + 240 * 480), 255);
  EXPECT_EQ(At(img, 230399), 255);
}

TEST_F(CutWriterTest, PhotoSetIsAnImgSetTheViewerOpensAs480By480)
{
  Surface picture(880, 608, clWhite);
  WritePhotoSet(dir_ / "ort.img", picture, 100, 100);
  const auto lines = files::ReadLines(dir_ / "ort2.doc");
  // Each description holds 21 lines, the same as the screen-picture description for edge 480.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines, ScreenPictureDescriptionLines(480));

  // Opening the first photo file reads back a 480 × 480 scene, so a photo set can be cut or viewed
  // like any IMG set.
  OpenScene(*ws_, dir_ / "ort1.img", 880, 608);
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().PixelsPerLine, 480);
  EXPECT_EQ(V().LineCount, 480);
}

TEST_F(CutWriterTest, PhotoSetNameWithoutExtensionKeepsDotsOfItsFolder)
{
  files::MakeDirectory(dir_ / "v1.0");
  // The name has no extension of its own, so the numbered ".img" and ".doc" names are added to
  // "ort". The dot in "v1.0" is not taken as an extension.
  const auto written = WritePhotoSet(dir_ / "v1.0/ort", Surface(880, 608, clWhite), 0, 0);
  ASSERT_EQ(written.size(), 10u);
  EXPECT_EQ(written.front(), dir_ / "v1.0/ort1.img");
  EXPECT_TRUE(files::IsFile(dir_ / "v1.0/ort5.doc"));
}

// --- Typed names and project folders ---

TEST(RefuseTypedNameTest, AcceptsPlainNamesAndRefusesWhatCannotBeAFileName)
{
  // Accepted names include a byte above 127, surrounding spaces and a single dot.
  for (const char* ok : {"Feld_1", "12-05-2003", "Gew\xE4sser", " Ort ", "a.b"})
    EXPECT_EQ(RefuseTypedName(ok, "Bildname"), std::nullopt) << ok;

  // A name of only spaces counts as empty, and the message quotes the field label that was passed
  // in.
  for (const char* empty : {"", " ", "   "})
    EXPECT_EQ(RefuseTypedName(empty, "Bildname"), "Die Eingabe \"Bildname\" darf nicht leer sein.") << empty;

  const std::string refusal = "Die Eingabe \"Ortsname\" darf keine Schr\xE4gstriche, \"..\" oder Sonderzeichen wie "
                              ": * ? \" < > | enthalten.";
  // Refused names contain slashes or backslashes, any "..", the characters : * ? " < > |, or
  // control bytes such as tab and 0x1F. All of them get one message naming the field.
  for (const char* bad : {"a/b", "a\\b", "..", "x..y", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb", "\x1F"})
    EXPECT_EQ(RefuseTypedName(bad, "Ortsname"), refusal) << bad;
}

TEST(ProjectFolderTest, JoinsPrefixDateAndNameBelowProjekte)
{
  // The folder is the base, then "Projekte", then prefix, date and name joined by underscores.
  EXPECT_EQ(ProjectFolder("/home/klasse", "vb", "12-05-2003", "feld"), "/home/klasse/Projekte/vb_12-05-2003_feld");
  EXPECT_EQ(ProjectFolder("/home/klasse", "fo", "01-06-2024", "see"), "/home/klasse/Projekte/fo_01-06-2024_see");
}

}  // namespace
}  // namespace velumbra
