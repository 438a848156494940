// The inspector's lines for LAN, PGM and TIFF files and the TIFF layout printout.
#include <gtest/gtest.h>

#include "cutter/scene_headers.h"
#include "platform/files.h"
#include "support/fixtures.h"
#include "support/recording_printer.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

// Keeps only the line texts and drops the X and Y positions.
std::vector<std::string> Texts(const Inspection& inspection)
{
  std::vector<std::string> texts;
  for (const InspectorLine& line : inspection.Lines) texts.push_back(line.Text);
  return texts;
}

class SceneInspectorTest : public ::testing::Test {
 protected:
  std::string Tiff(const std::string& name, bool littleEndian)
  {
    const std::string path = dir_ / name;
    // 200 x 150 pixels after the 8-byte header, the directory of 9 entries
    // (114 bytes) behind them.
    test::MakeGreyTiff(path, 200, 150, littleEndian, [](int x, int y) { return static_cast<std::uint8_t>(x ^ y); });
    return path;
  }
  test::TempDir dir_;
};

TEST_F(SceneInspectorTest, LanAndPgmHeadersAreShownLineByLine)
{
  test::MakeLanScene(dir_.Path(), "feld", 8996, 3, 1, [](int, int) { return std::uint8_t{7}; });
  const Inspection lan = InspectSceneFile(dir_ / "feld1.lan");
  ASSERT_EQ(lan.Lines.size(), 3u);
  EXPECT_EQ(Texts(lan), (std::vector<std::string>{"Format = LAN", "B_breite= 8996", "B_h\xF6he =    3"}));
  // Each line carries a screen position; the third LAN line's is X 20, Y 42.
  EXPECT_EQ(lan.Lines[2].X, 20);
  EXPECT_EQ(lan.Lines[2].Y, 42);

  // Only lines a line feed ends are shown; control characters are dropped.
  files::WriteAll(dir_ / "strip.pgm", "P5\n# MODIS\t1024\n3712 3712\n255\n\x01\x02rest without end");
  const Inspection pgm = InspectSceneFile(dir_ / "strip.pgm");
  // The tab inside the comment line is dropped, and the bytes after 255 are not shown because no
  // line feed ends them.
  EXPECT_EQ(Texts(pgm), (std::vector<std::string>{"P5", "# MODIS1024", "3712 3712", "255"}));
  EXPECT_EQ(pgm.Lines[3].X, 10);
  EXPECT_EQ(pgm.Lines[3].Y, 48);

  // A .doc file produces no lines.
  EXPECT_TRUE(InspectSceneFile(dir_ / "feld1.doc").Lines.empty());
}

TEST_F(SceneInspectorTest, TiffHeadersOfBothByteOrders)
{
  for (bool little : {true, false}) {
    const Inspection tif = InspectSceneFile(Tiff(little ? "ii.tif" : "mm.TIF", little));
    // Seven summary lines, then one line for each of the nine tags.
    ASSERT_EQ(tif.Lines.size(), 7u + 9u) << little;
    const std::vector<std::string> texts = Texts(tif);
    // Header2 is the directory size, 2 + 9 x 12 + 4 = 114, and Summe, 8 + 30000 + 114 = 30122,
    // matches the file size.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 8),
              (std::vector<std::string>{little ? "Format  = INTEL   " : "Format  = MOTOROLA", "Header1=          8",
                                        "Bildweite=      30000", "Header2 =        114", "Summe  = 30122",
                                        "FileSize =      30122", "TIF-TAGs:   9", "   256     4     1   200"}));
    // The fourth tag line: compression, type SHORT, count 1, value 1.
    EXPECT_EQ(texts[10], "   259     3     1     1");
    // The last of the 16 lines lies at Y 122 + 128 = 250.
    EXPECT_EQ(tif.Lines.back().Y, 122 + 16 * 8);
  }
  files::WriteAll(dir_ / "kaputt.tif", "XX*\0garbage");
  const Inspection bad = InspectSceneFile(dir_ / "kaputt.tif");
  // Without II or MM the file gives no lines, only the message.
  EXPECT_TRUE(bad.Lines.empty());
  EXPECT_EQ(bad.Message, "Keine brauchbare TIF-Datei!");
}

TEST_F(SceneInspectorTest, TiffLayoutIsPrintedAsTextLines)
{
  test::RecordingPrinter printer;
  // The same layout as print lines, with an empty first line, different labels and narrower tag
  // columns.
  ASSERT_TRUE(PrintTiffLayout(TiffLayoutLines(Tiff("mm.tif", false)), printer));
  const std::vector<std::string> lines = printer.Lines();
  ASSERT_EQ(lines.size(), 7u + 9u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
            (std::vector<std::string>{"", "Header1=          8", "Bild   =      30000", "Header2=        114",
                                      "Summe  =      30122", "FileSize=      30122", "TIF-TAGs:   9",
                                      " 256   4   1 200"}));
  // A finished print counts as one document on the recording printer.
  EXPECT_EQ(printer.FinishedDocuments(), 1);

  printer.CancelDialog = true;
  // A cancelled print dialog makes printing return false.
  EXPECT_FALSE(PrintTiffLayout(TiffLayoutLines(Tiff("ii.tif", true)), printer));
  files::WriteAll(dir_ / "kaputt.tif", "GIF89a");
  // The layout lister reports its own message, which differs from the inspector's.
  EXPECT_EQ(TiffLayoutLines(dir_ / "kaputt.tif").Message, "Keine g\xFCltige TIF-Datei!");
}

}  // namespace
}  // namespace velumbra
