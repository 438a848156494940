// The results core: counts and shares, legend defaults, title and remark,
// the names of the written pictures and the writing itself.
#include "training/results.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// One row of the share table: whether the frame is used, its corners, the count of class 3 and the
// text expected for that class.
struct ShareCase {
  const char* Name;
  bool FrameOn;
  ClassFrameRect Frame;
  std::int32_t Count;
  const char* Expected;
};

class ShareTextTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareTextTest, CountAndShareOfOneClass)
{
  const ShareCase& c = GetParam();
  WorkbenchState bench;
  bench.ClassFrameOn = c.FrameOn;
  bench.ClassFrame = c.Frame;
  bench.ClassifiedCount[3] = c.Count;
  // Only class 3 is filled, so only Classes[3] is checked.
  EXPECT_EQ(FormatResultCounts(bench).Classes[3], c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, ShareTextTest,
    ::testing::Values(
        ShareCase{"WholeScene", false, {}, 1234, "  1234 =  0.54%"},
        ShareCase{"WholeSceneNothing", false, {}, 0, "     0 =  0.00%"},
        ShareCase{"WholeSceneAll", false, {}, 230400, "230400 = 100.00%"},
        // A frame that is switched off does not count.
        ShareCase{"FrameOff", false, {10, 20, 10, 20}, 1234, "  1234 =  0.54%"},
        // 10 x 10 = 100 pixels: divisor 1.
        ShareCase{"FrameOfHundred", true, {10, 20, 10, 20}, 7, "     7 =  7.00%"},
        // Corners given in either order: 10 x 20 = 200 pixels, divisor 2.
        ShareCase{"FrameReversed", true, {20, 10, 30, 10}, 50, "    50 = 25.00%"},
        // 9 x 9 = 81 pixels: no divisor, no share.
        ShareCase{"FrameUnderHundred", true, {1, 10, 1, 10}, 5, "     5 =  -.--%"},
        ShareCase{"EmptyFrame", true, {5, 5, 1, 10}, 0, "     0 =  -.--%"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ResultCounts, NothingClassifiedLeavesTheWholeSceneUnclassified)
{
  // With no classified pixels every class shows zero, and the unclassified count equals the whole
  // scene.
  const ResultCountTexts texts = FormatResultCounts(WorkbenchState{});
  EXPECT_EQ(texts.Unclassified, "230400 = 100.00%");
  EXPECT_EQ(texts.Total, "230400 = 100%");
  // Classes is indexed from 1 to 8.
  for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(texts.Classes[k], "     0 =  0.00%") << k;
}

TEST(ResultCounts, UnclassifiedAndTotalFollowTheFrame)
{
  WorkbenchState bench;
  bench.ClassFrameOn = true;
  // The frame corners are read as {x1, x2, y1, y2}, and the size is |x2 - x1| times |y2 - y1| with
  // no +1. The same rule gives 10 x 10 for {10, 20, 10, 20} and 64 for {1, 9, 1, 9}.
  bench.ClassFrame = {100, 300, 50, 150};  // 200 x 100 = 20000, divisor 200
  bench.ClassifiedCount[1] = 1000;
  bench.ClassifiedCount[8] = 3000;
  const ResultCountTexts texts = FormatResultCounts(bench);
  EXPECT_EQ(texts.Classes[1], "  1000 =  5.00%");
  EXPECT_EQ(texts.Classes[8], "  3000 = 15.00%");
  // Unclassified is 20000 - 1000 - 3000 = 16000, and 16000 / 200 = 80.00.
  EXPECT_EQ(texts.Unclassified, " 16000 = 80.00%");
  // The total line always shows 100% without decimals.
  EXPECT_EQ(texts.Total, " 20000 = 100%");

  bench.ClassFrame = {1, 9, 1, 9};  // 64 pixels
  bench.ClassifiedCount = {};
  bench.ClassifiedCount[2] = 4;
  const ResultCountTexts small = FormatResultCounts(bench);
  // 64 - 4 = 60 pixels are left unclassified. With fewer than 100 pixels there is no divisor, so
  // only the count is printed.
  EXPECT_EQ(small.Unclassified, "    60 =  -.--%");
  EXPECT_EQ(small.Total, "    64 = 100%");
}

TEST(LegendColours, DefaultsAndWhenTheyReturn)
{
  // Entries 1..16 cover the eight classes and then the eight marking objects.
  const auto defaults = DefaultLegendColors();
  EXPECT_EQ(defaults[1], clRed);
  EXPECT_EQ(defaults[2], clBlue);
  EXPECT_EQ(defaults[3], clGreen);
  EXPECT_EQ(defaults[7], clOlive);
  EXPECT_EQ(defaults[8], clLime);
  EXPECT_EQ(defaults[9], RGB(255, 128, 0));
  EXPECT_EQ(defaults[16], RGB(165, 254, 167));

  auto ws = std::make_unique<Workspace>();
  ws->Bench.LegendColors[4] = RGB(1, 2, 3);
  ws->ResultsValid = true;
  // While ResultsValid is set, colours chosen earlier survive the preparation.
  PrepareLegendColors(*ws);
  EXPECT_EQ(ws->Bench.LegendColors[4], RGB(1, 2, 3));  // chosen by the user: kept
  ws->ResultsValid = false;
  PrepareLegendColors(*ws);
  // Once results are invalid, every entry returns to its default, including the one the user
  // chose.
  EXPECT_EQ(ws->Bench.LegendColors, defaults);
}

TEST(ResultTexts, TitleAndRemarkAfterAClassification)
{
  auto ws = std::make_unique<Workspace>();
  ws->ChannelFileNames[1] = "C:\\Projekte\\rhein\\rhein01.img";
  ws->ProductTitle = "DAD=MIDI";
  ws->ClassifyChannels = {0, 1, 2, 3, 4, 7};
  // In the cases shown, the title prefix is the channel file name without its folder and without
  // its last six characters ("rhein01.img" gives "rhein"), followed by "_" and the product title.
  EXPECT_EQ(ResultTitle(*ws), "rhein_DAD=MIDI");
  // ClassifyChannels from index 1 on is written as digits. The 0 at index 0 does not appear.
  EXPECT_EQ(RemarkLine(*ws), "DAD=MIDI mit den Kan\xE4len : 12347");
  // RemarkLine also stores its text in ChannelListText.
  EXPECT_EQ(ws->ChannelListText, "DAD=MIDI mit den Kan\xE4len : 12347");

  // Another product: the remark of the last classification stays.
  ws->ProductTitle = "Kanal=3";
  EXPECT_EQ(RemarkLine(*ws), "DAD=MIDI mit den Kan\xE4len : 12347");
  ws->ChannelFileNames[1] = "a.img";  // shorter than 6 characters
  // With no prefix the title still begins with the underscore.
  EXPECT_EQ(ResultTitle(*ws), "_Kanal=3");
}

struct NameCase {
  ResultOutput Output;
  const char* Title;
  OutputFile First;
  OutputFile Second;
};

class OutputNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputNameTest, FoldersNamesAndOrder)
{
  const NameCase& c = GetParam();
  // OutputNames only builds folder and file names; it writes nothing.
  const OutputPair pair = OutputNames(c.Output, c.Title);
  EXPECT_EQ(pair.First.Folder, c.First.Folder);
  EXPECT_EQ(pair.First.Name, c.First.Name);
  EXPECT_EQ(pair.Second.Folder, c.Second.Folder);
  EXPECT_EQ(pair.Second.Name, c.Second.Name);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, OutputNameTest,
    ::testing::Values(
        NameCase{ResultOutput::Picture480, "Wald", {"doku", "Wald_skizze.jpg"}, {"satbild", "Wald_b.jpg"}},
        NameCase{ResultOutput::Picture480, "Klassen", {"doku", "klassen_skizze.jpg"}, {"satbild", "klassen.jpg"}},
        NameCase{ResultOutput::Picture480, "KLASSEN", {"doku", "klassen_skizze.jpg"}, {"satbild", "klassen.jpg"}},
        NameCase{ResultOutput::Picture480, "Klassen2", {"doku", "Klassen2_skizze.jpg"}, {"satbild", "Klassen2_b.jpg"}},
        NameCase{ResultOutput::ScreenPicture, "Wald", {"satbild", "Wald_gb.jpg"}, {"doku", "Wald_gb_skizze.jpg"}},
        NameCase{ResultOutput::ScreenPicture, "kLaSsEn", {"satbild", "klassen_gb.jpg"},
                 {"doku", "klassen_gb_skizze.jpg"}},
        NameCase{ResultOutput::Legend, "Wald", {"satbild", "Wald_legende.jpg"}, {"doku", "Wald_legende_skizze.jpg"}},
        // The legend has no special name for "Klassen".
        NameCase{ResultOutput::Legend, "Klassen", {"satbild", "Klassen_legende.jpg"},
                 {"doku", "Klassen_legende_skizze.jpg"}},
        NameCase{ResultOutput::Classes, "Wald", {"satbild", "klassen.jpg"}, {"doku", "klassen_skizze.jpg"}},
        NameCase{ResultOutput::ClassesLegend, "Wald", {"satbild", "klassen_legende.jpg"},
                 {"doku", "klassen_legende_skizze.jpg"}},
        NameCase{ResultOutput::Marking, "Wald", {"satbild", "struktur.jpg"}, {"doku", "struktur_skizze.jpg"}},
        NameCase{ResultOutput::MarkingLegend, "Wald", {"satbild", "struktur_legende.jpg"},
                 {"doku", "struktur_legende.jpg"}}));

// Each test gets its own empty temporary folder as SetDir, so output folders start out missing.
class ResultWritingTest : public ::testing::Test {
 protected:
  ResultWritingTest() { ws_->SetDir = dir_.Path(); }
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  test::TempDir dir_;
};

TEST_F(ResultWritingTest, MissingFoldersAreCreatedAndBothFilesDecode)
{
  Surface picture(480, 480, clBlue);
  const auto written = WriteResultPictures(*ws_, ResultOutput::Picture480, "Wald", picture);
  // For Picture480 the sketch under doku comes first and the picture under satbild second, as in
  // OutputNames.
  EXPECT_EQ(written[0], dir_ / "doku/Wald_skizze.jpg");
  EXPECT_EQ(written[1], dir_ / "satbild/Wald_b.jpg");
  for (const std::string& path : written) {
    const Surface read = ReadJpeg(path);
    EXPECT_EQ(read.Width(), 480);
    EXPECT_EQ(read.Height(), 480);
    // JPEG is lossy, so the blue fill is checked within a tolerance rather than exactly.
    EXPECT_LE(RedOf(read.Pixel(240, 240)), 8);
    EXPECT_GE(BlueOf(read.Pixel(240, 240)), 247);
  }
}

TEST_F(ResultWritingTest, AnExistingFolderIsFoundWhateverItsCase)
{
  files::MakeDirectory(dir_ / "SATBILD");
  // The Classes output ignores the title "x" and always writes klassen.jpg.
  WriteResultPictures(*ws_, ResultOutput::Classes, "x", Surface(480, 480));
  EXPECT_TRUE(files::IsFile(dir_ / "SATBILD/klassen.jpg"));
  int folders = 0;
  for (const files::DirEntry& entry : files::List(dir_ / "*"))
    if (entry.Directory && entry.Name != "." && entry.Name != "..") ++folders;
  // Only real subfolders are counted. The "." and ".." entries are skipped.
  EXPECT_EQ(folders, 2);  // SATBILD and the new doku, no second satbild
  EXPECT_TRUE(files::IsFile(dir_ / "doku/klassen_skizze.jpg"));
}

TEST_F(ResultWritingTest, AFolderThatCannotBeMadeThrows)
{
  // A plain file named satbild blocks the folder, so creating it fails with IoError.
  files::WriteAll(dir_ / "satbild", "not a folder");
  EXPECT_THROW(WriteResultPictures(*ws_, ResultOutput::Legend, "x", Surface(480, 480)), IoError);
}

TEST(ScreenPicture, TheScreenAreaLandsAtTenTenOfTheWidePicture)
{
  Surface screen(400, 300, clBlack);
  screen.SetPixel(0, 50, clRed);     // first pixel taken
  screen.SetPixel(5, 49, clBlue);    // above the area: left out
  screen.SetPixel(379, 149, clLime); // last pixel taken (width - 20, height - 200)
  screen.SetPixel(380, 60, clBlue);  // right of the area: left out
  // The area covers screen columns 0..379 and rows 50..149, that is 380 x 100 pixels. It is copied
  // shifted by (+10, -40) onto a white 1024 x 588 picture.
  const Surface picture = ScreenPicture1000(screen);
  EXPECT_EQ(picture.Width(), 1024);
  EXPECT_EQ(picture.Height(), 588);
  EXPECT_EQ(picture.Pixel(10, 10), clRed);
  EXPECT_EQ(picture.Pixel(389, 109), clLime);
  // (390, 20) would come from screen pixel (380, 60), which lies right of the area, so the picture
  // stays white there.
  EXPECT_EQ(picture.Pixel(390, 20), clWhite);
  // (15, 10) comes from screen pixel (5, 50), which is black. The blue pixel at (5, 49) one row
  // above is left out.
  EXPECT_EQ(picture.Pixel(15, 10), clBlack);
  EXPECT_EQ(picture.Pixel(9, 9), clWhite);
  EXPECT_EQ(picture.Pixel(1000, 500), clWhite);
}

}  // namespace
}  // namespace velumbra
