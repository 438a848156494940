// The command line of velumbra-batch: dispatch, help, usage errors and the
// demo, info, load, ndvi, pca and view commands on their own.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "batch/batch_commands.h"
#include "batch_tool.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "platform/surface.h"
#include "support/fixtures.h"
#include "support/recording_printer.h"
#include "support/temp_dir.h"
#include "workbench/indices.h"
#include "workbench/principal_components.h"
#include "workbench/set_loader.h"
#include "workbench/views.h"
#include "workspace/workspace.h"

namespace velumbra::batch {
namespace {

struct UsageCase {
  const char* Label;
  std::vector<std::string> Args;
  const char* ErrorMentions;  // a piece of the message that names the fault
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

// Demands exit code 2 (ExitUsage), a message naming the mistake and pointing to --help, and
// nothing on standard output.
TEST_P(UsageErrorTest, ExitsWithTwoAndNamesTheFault)
{
  const UsageCase& c = GetParam();
  const Outcome o = RunTool(c.Args);
  EXPECT_EQ(o.Code, ExitUsage);
  EXPECT_NE(o.Err.find(c.ErrorMentions), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("--help"), std::string::npos) << "points to the help: " << o.Err;
  EXPECT_TRUE(o.Out.empty());
}

// None of the named files exist, so each line must be refused from its words alone. 65536 is
// refused as one past 65535, and 0 is not accepted as a size. An option given an empty value is
// refused rather than treated as left out.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageErrorTest,
    ::testing::Values(UsageCase{"NoCommand", {}, "Befehl fehlt"},
                      UsageCase{"UnknownCommand", {"zeige"}, "„zeige“"},
                      UsageCase{"DemoWithoutFolder", {"demo"}, "ORDNER fehlt"},
                      UsageCase{"DemoTwoFolders", {"demo", "a", "b"}, "„b“"},
                      UsageCase{"UnknownOption", {"demo", "d", "--depth", "3"}, "„--depth“"},
                      UsageCase{"OptionWithoutValue", {"demo", "d", "--width"}, "--width"},
                      UsageCase{"NotANumber", {"demo", "d", "--height=12x"}, "„12x“"},
                      UsageCase{"TooWide", {"demo", "d", "--width", "65536"}, "65535"},
                      UsageCase{"Zero", {"demo", "d", "--height", "0"}, "„0“"},
                      UsageCase{"InfoWithoutScene", {"info"}, "SZENE fehlt"},
                      UsageCase{"InfoTwoScenes", {"info", "a.lan", "b.lan"}, "„b.lan“"},
                      UsageCase{"LoadWithoutSet", {"load", "--auto"}, "SATZ fehlt"},
                      UsageCase{"LoadAutoWithValue", {"load", "a.img", "--auto=1"}, "--auto"},
                      UsageCase{"NdviAWithoutValue", {"ndvi", "a.img", "--a"}, "--a braucht eine Zahl"},
                      UsageCase{"NdviBTooHigh", {"ndvi", "a.img", "--b", "9"}, "„9“"},
                      UsageCase{"NdviAZero", {"ndvi", "a.img", "--a=0"}, "„0“"},
                      UsageCase{"PcaSkalTooHigh", {"pca", "a.img", "--skal", "11"}, "1 bis 10"},
                      UsageCase{"PcaStretchWithValue", {"pca", "a.img", "--stretch=1"}, "--stretch"},
                      UsageCase{"ViewWithoutPicture", {"view", "a.img", "--out", "b.png"}, "--composite"},
                      UsageCase{"ViewTwoPictures",
                                {"view", "a.img", "--channel", "1", "--composite", "1,2,3", "--out", "b.png"},
                                "genau eins"},
                      UsageCase{"ViewWithoutOut", {"view", "a.img", "--channel", "1"}, "--out fehlt"},
                      UsageCase{"ViewOutWithoutValue", {"view", "a.img", "--channel", "1", "--out"},
                                "--out braucht einen Wert"},
                      UsageCase{"ViewChannelNine", {"view", "a.img", "--channel", "9", "--out", "b.png"}, "„9“"},
                      UsageCase{"ViewPaletteTooHigh",
                                {"view", "a.img", "--channel", "1", "--palette", "14", "--out", "b.png"},
                                "1 bis 13"},
                      UsageCase{"ViewCompositeOfTwo", {"view", "a.img", "--composite", "1,2", "--out", "b.png"},
                                "„1,2“"},
                      UsageCase{"ViewCompositeChannelNine",
                                {"view", "a.img", "--composite", "1,2,9", "--out", "b.png"}, "„9“"},
                      UsageCase{"ViewUnknownIndex", {"view", "a.img", "--index", "EVI", "--out", "b.png"},
                                "„EVI“"},
                      UsageCase{"ViewScatterOfOne", {"view", "a.img", "--scatter", "4", "--out", "b.png"},
                                "„4“"},
                      UsageCase{"ViewHistogramAndIndex",
                                {"view", "a.img", "--histogram", "2", "--index", "PVI", "--out", "b.png"},
                                "genau eins"},
                      UsageCase{"PcaReportWithoutFile", {"pca", "a.img", "--report"}, "--report braucht"},
                      // An empty name is no name, not an option left out.
                      UsageCase{"PcaEmptyReport", {"pca", "a.img", "--report", ""}, "--report: ein leerer Wert"},
                      UsageCase{"ClassifyEmptyRaster", {"classify", "a.img", "--sta", "k.sta", "--raster="},
                                "--raster: ein leerer Wert"},
                      UsageCase{"ClusterEmptyPicture", {"cluster", "a.img", "--picture", ""},
                                "--picture: ein leerer Wert"},
                      UsageCase{"ViewEmptyOut", {"view", "a.img", "--channel", "1", "--out", ""},
                                "--out: ein leerer Wert"}),
    [](const auto& info) { return info.param.Label; });

TEST(BatchHelpTest, ToolAndCommandHelpGoToStandardOutput)
{
  const Outcome tool = RunTool({"--help"});
  EXPECT_EQ(tool.Code, ExitSuccess);
  EXPECT_NE(tool.Out.find("Aufruf: velumbra-batch BEFEHL"), std::string::npos);
  for (const char* command : {"demo", "info", "load", "ndvi", "pca", "view"})
    EXPECT_NE(tool.Out.find(std::string("\n  ") + command), std::string::npos) << "lists " << command;
  EXPECT_TRUE(tool.Err.empty());

  // Help wins over everything else on the line, even a missing folder.
  const Outcome demo = RunTool({"demo", "--width", "5", "--help"});
  EXPECT_EQ(demo.Code, ExitSuccess);
  EXPECT_NE(demo.Out.find("Aufruf: velumbra-batch demo ORDNER"), std::string::npos);
  EXPECT_NE(demo.Out.find("--height N"), std::string::npos);
  EXPECT_TRUE(demo.Err.empty());

  // load's usage line shows --auto as an optional flag after the set.
  const Outcome load = RunTool({"load", "--help"});
  EXPECT_EQ(load.Code, ExitSuccess);
  EXPECT_NE(load.Out.find("Aufruf: velumbra-batch load SATZ [--auto]"), std::string::npos);
}

// Neither the folder nor its parent exists yet, and the demo must make both.
TEST(BatchDemoTest, CreatesTheMissingFolderAndReportsTheFiles)
{
  test::TempDir dir;
  const std::string folder = dir / "neu/szene";
  const Outcome o = RunTool({"demo", folder, "--width=200", "--height", "150"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_TRUE(o.Err.empty());
  for (int k = 1; k <= 7; ++k) {
    const std::string lan = "demo" + std::to_string(k) + ".lan";
    // Each scene file is a 128-byte header plus one byte per pixel: 128 + 200 x 150 = 30128 bytes,
    // the size the report must name.
    EXPECT_EQ(files::SizeOf(files::Join(folder, lan)), 128 + 200 * 150) << lan;
    EXPECT_TRUE(files::IsFile(files::Join(folder, "demo" + std::to_string(k) + ".doc")));
    EXPECT_NE(o.Out.find(lan), std::string::npos) << "names " << lan;
  }
  EXPECT_NE(o.Out.find("30128 Byte"), std::string::npos) << o.Out;
}

TEST(BatchDemoTest, FolderThatCannotBeMadeFailsWithOneNamingItInUtf8)
{
  test::TempDir dir;
  // A plain file stands where a folder on the way should be. The program
  // spells its name in Latin-1; the command line and the terminal in UTF-8.
  files::WriteAll(dir / "\xDC" "bung", "x");
  // The path runs through a plain file, so making the folder must fail with exit 1 and a
  // Dateifehler message naming the path in UTF-8.
  const Outcome o = RunTool({"demo", dir / "Übung/szene", "--width", "100", "--height", "100"});
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_TRUE(o.Out.empty());
  EXPECT_NE(o.Err.find("Dateifehler"), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("/Übung\""), std::string::npos) << o.Err;
  // The raw Latin-1 byte of the name must not appear on standard error.
  EXPECT_EQ(o.Err.find("\xDC" "bung"), std::string::npos) << "no Latin-1 byte on the terminal";
}

TEST(BatchDemoTest, FolderNameOutsideLatin1IsRefused)
{
  test::TempDir dir;
  // A name holding a character that Latin-1 cannot represent is refused and named as given. The
  // check on "Szene?" shows that no folder was made under a substituted character.
  const Outcome o = RunTool({"demo", dir / "Szene€", "--width", "100", "--height", "100"});
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_NE(o.Err.find("Szene€"), std::string::npos) << o.Err;
  EXPECT_FALSE(files::Exists(dir / "Szene?"));
}

TEST(BatchInfoTest, ReportsWhatTheViewerFindsInALanScene)
{
  test::TempDir dir;
  // Writes three channel files szene1..3 of 200 x 150 pixels, each pixel holding x + y cut to a
  // byte.
  test::MakeLanScene(dir.Path(), "szene", 200, 150, 3, [](int x, int y) { return std::uint8_t(x + y); });
  const Outcome o = RunTool({"info", dir / "szene1.lan"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_TRUE(o.Err.empty()) << o.Err;
  // The report marks the third channel as present and the fourth as missing.
  for (const char* line : {"Art: LAN (1)\n", "Pixel je Zeile: 200\n", "Zeilen: 150\n",
                           "Kopflänge: 128 Byte\n", "Geladen: ja\n", "szene3.LAN (vorhanden)",
                           "szene4.LAN (fehlt)"})
    EXPECT_NE(o.Out.find(line), std::string::npos) << line << " in\n" << o.Out;
}

// An IMG set of three 480 x 480 channels whose channel-1 description names
// the satellite and the date, and a point record file of two records.
void MakeImgSet(const test::TempDir& dir)
{
  // Channel k holds 10k + (x + y) % 100, so channel 1 spans 10..109 and never reaches the limits 1
  // and 255.
  for (int k = 1; k <= 3; ++k)
    test::MakeRawImg(dir / ("ug0" + std::to_string(k) + ".img"), 480, 480,
                     [k](int x, int y) { return std::uint8_t(10 * k + (x + y) % 100); });
  files::WriteLines(dir / "ug01.doc", {"satellit: LS8      04-08-2015 KAN1", "Kanal 1"});
  // ug00.doc holds a heading line followed by two records, which the report counts as
  // Punkteinträge: 2.
  files::WriteLines(dir / "ug00.doc", {"Punkte", "A 1", "B 2"});
}

TEST(BatchLoadTest, ReportsTitleChannelsLimitsAndPoints)
{
  test::TempDir dir;
  MakeImgSet(dir);
  const Outcome o = RunTool({"load", dir / "ug01.img"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_TRUE(o.Err.empty()) << o.Err;
  // Without --auto every channel keeps the limits 1/255, even channel 8, which has no file. The
  // title is the first description line's text after the colon, without its channel word.
  for (const char* line : {"Art: IMG\n", "Titel: LS8      04-08-2015\n", "Datum: ",
                           "Kanäle geladen: 1 2 3\n", "Kanal 1: 1/255\n", "Kanal 8: 1/255\n",
                           "Punkteinträge: 2\n"})
    EXPECT_NE(o.Out.find(line), std::string::npos) << line << " in\n" << o.Out;
}

TEST(BatchLoadTest, AutomaticLimitsComeFromTheChannelsThatHaveAFile)
{
  test::TempDir dir;
  MakeImgSet(dir);
  // --auto stands before the set here, so the option may come before it.
  const Outcome o = RunTool({"load", "--auto", dir / "ug01.img"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_NE(o.Out.find("(automatisch)"), std::string::npos) << o.Out;
  // With --auto, channel 1's limits come from its values 10..109, so 1/255 must be gone. Channel 4
  // has no file and keeps them.
  EXPECT_EQ(o.Out.find("Kanal 1: 1/255"), std::string::npos) << o.Out;
  EXPECT_NE(o.Out.find("Kanal 4: 1/255"), std::string::npos) << "no file, no histogram: " << o.Out;
}

// A full IMG set of seven 480 x 480 channels with textures of their own, so
// that indices and components are not trivial. Pixel (1, 1) is never 0.
void MakeSevenChannelSet(const test::TempDir& dir)
{
  for (int k = 1; k <= 7; ++k)
    test::MakeRawImg(dir / ("ug0" + std::to_string(k) + ".img"), 480, 480, [k](int x, int y) {
      // 1 plus a remainder of 250 gives values 1..250, so no pixel anywhere is 0.
      return std::uint8_t(1 + (x * (k + 1) + y * (9 - k) + (x * y) % (5 + k) * 7) % 250);
    });
}

// The set loaded as the workbench loads it, for the direct calls.
std::unique_ptr<Workspace> LoadedWorkspace(const test::TempDir& dir)
{
  auto ws = std::make_unique<Workspace>();
  // Expects all seven channel files. EXPECT rather than ASSERT lets the caller go on with whatever
  // loaded.
  const SetLoadOutcome outcome = LoadChannelSet(*ws, dir / "ug01.img");
  EXPECT_EQ(outcome.ChannelFilesFound, 7);
  ComputeStretchLimits(*ws, outcome.Kind, false);
  return ws;
}

TEST(BatchNdviTest, WritesTheSameNFileAsTheWorkbench)
{
  // Two identical sets in separate folders: the tool writes its N file into dir and the direct
  // call into direct, so neither overwrites the other.
  test::TempDir dir, direct;
  MakeSevenChannelSet(dir);
  MakeSevenChannelSet(direct);

  // Uses both spellings of an option value: a separate word and =.
  const Outcome o = RunTool({"ndvi", dir / "ug01.img", "--a", "5", "--b=2"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_TRUE(o.Err.empty()) << o.Err;

  const auto ws = LoadedWorkspace(direct);
  ASSERT_TRUE(WriteNdviFile(*ws, 5, 2));
  // WriteNdviFile records its output's name in channel slot 10. The tool must write a file of the
  // same name in its own folder.
  const std::string expected = ws->ChannelFileNames[10];
  const std::string written = dir / files::NameOf(expected);
  // 480 x 480 = 230400 bytes, one per pixel.
  EXPECT_EQ(files::SizeOf(written), 230400);
  EXPECT_TRUE(files::ReadAll(written) == files::ReadAll(expected)) << "byte for byte";
  // The report line gives the file name, two spaces and the size in bytes.
  EXPECT_NE(o.Out.find(files::NameOf(expected) + "  230400 Byte"), std::string::npos) << o.Out;
}

TEST(BatchPcaTest, WritesTheSameComponentsAsTheWorkbench)
{
  test::TempDir dir, direct;
  MakeSevenChannelSet(dir);
  MakeSevenChannelSet(direct);

  // --stretch is a flag and --skal 5 the scale, matching Stretch and Scale set on the direct
  // workspace below.
  const Outcome o = RunTool({"pca", dir / "ug01.img", "--stretch", "--skal", "5"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_NE(o.Out.find("Eigenwerte:\n  1: "), std::string::npos) << o.Out;

  const auto ws = LoadedWorkspace(direct);
  ws->Bench.Pca.Stretch = true;
  ws->Bench.Pca.Scale = 5;
  // With printing off, the direct run is compared only through the files it writes.
  ws->Bench.Pca.Print = false;
  test::RecordingPrinter printer;
  const PcaResult result = RunPrincipalComponents(*ws, printer);
  ASSERT_EQ(result.Status, PcaStatus::Done);
  // Seven components come from seven channels. Each must equal, byte for byte, the tool's file of
  // the same name, which the report lists between two spaces on each side.
  ASSERT_EQ(result.FilesWritten.size(), 7u);
  for (const std::string& expected : result.FilesWritten) {
    const std::string name = files::NameOf(expected);
    EXPECT_TRUE(files::ReadAll(dir / name) == files::ReadAll(expected)) << name << " byte for byte";
    EXPECT_NE(o.Out.find("  " + name + "  "), std::string::npos) << name << " in\n" << o.Out;
  }
}

TEST(BatchRefusalTest, MissingChannelFilesExitWithOne)
{
  test::TempDir dir;
  MakeImgSet(dir);  // channels 1..3 only

  // With only three channels neither the NDVI nor the components can be computed. Both runs exit
  // with 1, and no N file is created.
  const Outcome ndvi = RunTool({"ndvi", dir / "ug01.img"});
  EXPECT_EQ(ndvi.Code, ExitFailure);
  EXPECT_NE(ndvi.Err.find("keine N-Datei"), std::string::npos) << ndvi.Err;
  EXPECT_FALSE(files::Exists(dir / "ug0N.IMG"));

  const Outcome pca = RunTool({"pca", dir / "ug01.img"});
  EXPECT_EQ(pca.Code, ExitFailure);
  EXPECT_NE(pca.Err.find("keine Hauptkomponenten"), std::string::npos) << pca.Err;
}

TEST(BatchViewTest, ChannelPictureEqualsTheWorkbenchView)
{
  test::TempDir dir;
  MakeSevenChannelSet(dir);
  const std::string png = dir / "kanal1.png";

  const Outcome o = RunTool({"view", dir / "ug01.img", "--channel", "1", "--out", png});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_TRUE(files::List(files::FolderOf(png) + "/~*").empty());

  // Builds the expected picture the workbench way: a 522 x 480 surface in the button-face colour,
  // palette 3, and channel 1 drawn with its stretch limits.
  const auto ws = LoadedWorkspace(dir);
  Surface expected(522, 480, clBtnFace);
  ChoosePalette(*ws, 3, expected);
  ShowChannel(*ws, 1, ws->Bench.StretchLimits[1], true, expected);

  // The PNG must match the expected picture pixel for pixel.
  EXPECT_EQ(DifferingPixels(ReadPicture(png), expected), 0);
}

TEST(BatchOutputFolderTest, AMissingOutputFolderStopsTheRunBeforeAnyWork)
{
  test::TempDir dir;
  MakeSevenChannelSet(dir);

  // A missing output folder makes the run fail with 1, naming the path as given.
  const Outcome view = RunTool({"view", dir / "ug01.img", "--channel", "1", "--out", dir / "fehlt/bild.png"});
  EXPECT_EQ(view.Code, ExitFailure);
  EXPECT_NE(view.Err.find("fehlt/bild.png"), std::string::npos) << view.Err;

  const Outcome pca = RunTool({"pca", dir / "ug01.img", "--report", dir / "fehlt/bericht.txt"});
  EXPECT_EQ(pca.Code, ExitFailure);
  EXPECT_NE(pca.Err.find("fehlt/bericht.txt"), std::string::npos) << pca.Err;
  // With the report folder missing, no HK file may be written.
  EXPECT_TRUE(files::List(dir / "HK*").empty()) << "no component written";
}

TEST(BatchOutputFolderTest, AFailedWriteNamesTheFileTheUserGaveNotItsTemporaryName)
{
  test::TempDir dir;
  MakeSevenChannelSet(dir);
  // A name of 250 characters: the file could be made, its longer temporary
  // twin cannot.
  const std::string name = std::string(246, 'b') + ".png";

  const Outcome o = RunTool({"view", dir / "ug01.img", "--channel", "1", "--out", dir / name});
  EXPECT_EQ(o.Code, ExitFailure);
  // The message quotes the user's name, then gives the reason after a colon and a line break. No
  // file matching *b.png* may remain, neither the output nor its temporary twin.
  EXPECT_NE(o.Err.find(name + "\":\nDer Dateiname ist zu lang"), std::string::npos) << o.Err;
  EXPECT_EQ(files::List(dir / "*b.png*").size(), 0u);
}

struct FailureCase {
  const char* Label;
  const char* Command;
  const char* FileName;  // in the test's folder
  const char* Contents;  // nullptr: the file is not written
  const char* ErrorMentions;
};

class BatchFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(BatchFailureTest, ExitsWithOneAndSaysWhy)
{
  const FailureCase& c = GetParam();
  test::TempDir dir;
  // Without contents the file is never written, for the cases about a missing file.
  if (c.Contents != nullptr) files::WriteAll(dir / c.FileName, c.Contents);
  const Outcome o = RunTool({c.Command, dir / c.FileName});
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_NE(o.Err.find(c.ErrorMentions), std::string::npos) << o.Err;
  // The message must also name the file.
  EXPECT_NE(o.Err.find(c.FileName), std::string::npos) << o.Err;
}

// Each case feeds one file to one command. LAN, PGM and IMG inputs are refused for what their
// headers or descriptions lack, an IMG needs its .DOC description, and an unknown extension is
// named along with what is accepted, such as IMG oder TIF for load.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BatchFailureTest,
    ::testing::Values(FailureCase{"InfoMissingScene", "info", "fehlt1.lan", nullptr, "gibt es nicht"},
                      FailureCase{"InfoSceneWithoutSize", "info", "leer1.lan", "HEAD74", "keine Pixelzahl je Zeile"},
                      FailureCase{"InfoPgmBadSizeLine", "info", "bild01.pgm", "P5\nbreit 2\n255\n",
                                  "Größenzeile \"breit 2\" nennt keine Breite"},
                      FailureCase{"InfoPgmWithoutHeader", "info", "bild01.pgm", "P5\n", "PGM-Kopf ist unvollständig"},
                      FailureCase{"InfoImgWithoutDescription", "info", "ug1.img", "x",
                                  "Beschreibung \"ug1.DOC\" mit der Größe der Szene fehlt"},
                      FailureCase{"InfoUnknownExtension", "info", "bild.bmp", "BM", "Unbekannte Endung"},
                      FailureCase{"LoadMissingSet", "load", "fehlt01.img", nullptr, "keine Kanaldatei"},
                      FailureCase{"LoadUnknownExtension", "load", "bild01.bmp", "BM", "IMG oder TIF"},
                      FailureCase{"NdviMissingSet", "ndvi", "fehlt01.img", nullptr, "keine Kanaldatei"},
                      FailureCase{"PcaMissingSet", "pca", "fehlt01.img", nullptr, "keine Kanaldatei"}),
    [](const auto& info) { return info.param.Label; });

}  // namespace
}  // namespace velumbra::batch
