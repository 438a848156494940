// velumbra-batch render and cut against the viewer window: the same steps
// taken with the mouse and the spin edits give the same picture, pixel for
// pixel, and the same cut files, byte for byte. Then the refusals.
#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "batch/batch_commands.h"
#include "batch_tool.h"
#include "cutter/viewer_window.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "platform/surface.h"
#include "support/fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workspace/workspace.h"

namespace velumbra::batch {
namespace {

// Eight channels with textures of their own: the index has pixels on both
// sides of its threshold, the composite's channels differ.
std::uint8_t Texture(int c, int x, int y)
{
  // Integer arithmetic throughout. The modulo keeps the sum in 0..249 and the added 1 moves it to
  // 1..250, so no pixel is 0. The block term grows with c and vanishes for c = 0. Example: c = 1,
  // x = 3, y = 2 gives 3*2/3 = 2 and 2*8/2 = 8, with a block term of 0, so 1 + 10 = 11.
  return static_cast<std::uint8_t>(1 + (x * (c + 1) / 3 + y * (9 - c) / 2 + (x / 40 + y / 30) * 13 * c) % 250);
}

// A scene of 1000 x 800 pixels in a fresh folder that is also the current
// folder (the viewer looks for "muster.ein" and "Dini.res" there), and a
// viewer window that has opened it.
class SceneCutTest : public ::testing::Test, protected test::TestContext {
 protected:
  // Runs before each test. It writes the eight-channel scene into the temporary folder and points
  // the workspace's start folder at its subfolder "fenster". That subfolder must exist before a
  // cut from the window writes its project below it. The batch runs write elsewhere, so the two
  // sets of output can be read apart.
  void SetUp() override
  {
    // The base name "see" is what Scene() turns into "see1.lan"; the last argument gives every
    // channel its pixels.
    test::MakeLanSceneOfChannels(dir_.Path(), "see", 1000, 800, 8, Texture);
    ws_->StartDir = dir_ / "fenster";
    files::MakeDirectory(ws_->StartDir);
  }

  // Makes a new viewer on each call and destroys any earlier one held in viewer_. Records are
  // cleared after the constructor has run, so nothing it reported shows up in later checks of
  // Messages(). The open answer must be queued before OnDateiClick, which consumes it. The
  // returned reference lives until the next call or the end of the test.
  THRPX& OpenInWindow()
  {
    viewer_ = std::make_unique<THRPX>(ctx_);
    dialogs_.ClearRecords();  // the template message when there is none
    dialogs_.AnswerOpen(Scene());
    viewer_->OnDateiClick();
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
    // returns void; a failed load still fails the test.
    EXPECT_TRUE(ws_->Viewer.SceneLoaded);
    return *viewer_;
  }

  std::string Scene() const { return dir_ / "see1.lan"; }

  // Members are built in declaration order, so the folder exists before it becomes the current
  // folder. They are destroyed in reverse: viewer_, then here_, then dir_.
  test::TempDir dir_;
  test::CurrentFolder here_{dir_.Path()};
  std::unique_ptr<THRPX> viewer_;
};

// --- render: the picture of the window ---

struct RenderCase {
  // The suite's naming lambda turns Label into the instance name, so it may hold only letters,
  // digits and underscores.
  const char* Label;
  std::function<void(THRPX&)> InWindow;  // after opening the scene
  std::vector<std::string> Options;      // the same on the command line
};

class RenderAgainstWindowTest : public SceneCutTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(RenderAgainstWindowTest, PictureEqualsTheWindowsPixelForPixel)
{
  const RenderCase& c = GetParam();
  THRPX& viewer = OpenInWindow();
  c.InWindow(viewer);
  // Copied out of the paint box right after the case's steps, before the tool runs.
  const Surface shown = viewer.PaintBox6->Picture();

  // Every case uses the same order: the scene, then the case's options, then --out.
  std::vector<std::string> args{"render", Scene()};
  args.insert(args.end(), c.Options.begin(), c.Options.end());
  const std::string png = dir_ / "bild.png";
  args.insert(args.end(), {"--out", png});
  const Outcome o = RunTool(args);
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  // rfind with position 0 only matches at index 0, so the check means the output begins with the
  // button's text and a newline.
  EXPECT_EQ(o.Out.rfind(viewer.Button7->text().toStdString() + "\n", 0), 0u) << "the status line first: " << o.Out;
  // No file whose name begins with "~" may be left beside the picture.
  EXPECT_TRUE(files::List(files::FolderOf(png) + "/~*").empty());
  // Only zero differing pixels passes; ReadPicture decodes the PNG the tool wrote.
  EXPECT_EQ(DifferingPixels(ReadPicture(png), shown), 0);
}

// The last argument names each instance after its Label, e.g.
// Views/RenderAgainstWindowTest.PictureEqualsTheWindowsPixelForPixel/ChannelEightWithItsPair.
INSTANTIATE_TEST_SUITE_P(
    Views, RenderAgainstWindowTest,
    ::testing::Values(
        RenderCase{"ChannelWithStretchWalkedAtZoomOne",
                   [](THRPX& w) {
                     // These steps pair with the options below. Spin edit 20 at 1 matches --zoom
                     // 1, and the two walking steps match --row 100 and --col 100. Spin edits 5
                     // and 6 at 20 and 180 match --stretch 3:20,180, and the button matches
                     // --channel 3.
                     w.SpinEdit(20)->setValue(1);
                     w.OnSpinButton1DownClick();
                     w.OnButton12Click();
                     w.SpinEdit(5)->setValue(20);
                     w.SpinEdit(6)->setValue(180);
                     w.Button("Button4")->click();  // "Kanal3"
                   },
                   {"--channel", "3", "--zoom", "1", "--row", "100", "--col", "100", "--stretch", "3:20,180"}},
        RenderCase{"ChannelEightWithItsPair",
                   [](THRPX& w) {
                     // Spin edits 18 and 19 take the pair 30 and 90 that --stretch 8:30,90 gives
                     // channel 8; Button9 then draws what --channel 8 renders.
                     w.SpinEdit(18)->setValue(30);
                     w.SpinEdit(19)->setValue(90);
                     w.Button("Button9")->click();
                   },
                   {"--channel", "8", "--stretch", "8:30,90"}},
        RenderCase{"ChannelThroughPaletteFiveAtZoomThree",
                   [](THRPX& w) {
                     // Palette and zoom are set before the channel button, so the drawing already
                     // uses both, as --palette 5 --zoom 3 does.
                     w.MenuItem("Pal5")->trigger();
                     w.SpinEdit(20)->setValue(3);
                     w.Button("Kanal2")->click();
                   },
                   {"--channel", "2", "--palette", "5", "--zoom", "3"}},
        RenderCase{"CompositeWithAStretchedGreen",
                   [](THRPX& w) {
                     // Spin edits 14 to 16 hold the composite's channels in the order of
                     // --composite 3,8,1. Spin edits 18 and 19 give channel 8 the stretch 40,200,
                     // which here acts on the composite's middle channel.
                     w.SpinEdit(14)->setValue(3);
                     w.SpinEdit(15)->setValue(8);
                     w.SpinEdit(16)->setValue(1);
                     w.SpinEdit(18)->setValue(40);
                     w.SpinEdit(19)->setValue(200);
                     w.Button("Dreikanal")->click();
                   },
                   {"--composite", "3,8,1", "--stretch", "8:40,200"}},
        RenderCase{"IndexOverChannelOneWalkedWithItsCount",
                   [](THRPX& w) {
                     w.SpinEdit(20)->setValue(1);
                     w.OnSpinButton1DownClick();  // channel 1 redrawn 100 lines further down
                     // Spin edits 22 and 21 carry the pair of --index 5,2, and spin edit 17 the
                     // threshold 140. Together with the zoom of 1 and the walk down, the options
                     // add --zoom 1 --row 100 but no --col.
                     w.SpinEdit(22)->setValue(5);
                     w.SpinEdit(21)->setValue(2);
                     w.SpinEdit(17)->setValue(140);
                     w.Button("Button13")->click();
                   },
                   {"--index", "5,2", "--threshold", "140", "--zoom", "1", "--row", "100"}},
        RenderCase{"IndexThroughPaletteThreeAtZoomFive",
                   [](THRPX& w) {
                     // Palette 3 and zoom 5 pair with --palette 3 --zoom 5; spin edits 22 and 21
                     // give --index 4,3.
                     w.MenuItem("Pal3")->trigger();
                     w.SpinEdit(20)->setValue(5);
                     w.SpinEdit(22)->setValue(4);
                     w.SpinEdit(21)->setValue(3);
                     w.Button("Button13")->click();
                   },
                   {"--index", "4,3", "--palette", "3", "--zoom", "5"}}),
    [](const auto& info) { return info.param.Label; });

TEST_F(SceneCutTest, MusterEinShapesTheRenderAsItShapesTheWindow)
{
  // Fifty lines of 1000, of which only the first two are changed. The file is written before the
  // viewer opens the scene, because the viewer reads muster.ein from the current folder when it
  // opens.
  std::vector<std::string> lines(50, "1000");
  lines[0] = "1060";  // channel 1 stretched 60..90
  lines[1] = "1090";
  files::WriteLines("muster.ein", lines);
  THRPX& viewer = OpenInWindow();
  // The line "1060" reads back as 60 in spin edit 1, which shows the file was applied before the
  // button draws.
  EXPECT_EQ(viewer.SpinEdit(1)->value(), 60);
  viewer.Button("Kanal1")->click();

  // The batch render also reads muster.ein from the current folder, so with no stretch option it
  // must match the window.
  const Outcome o = RunTool({"render", Scene(), "--channel", "1", "--out", dir_ / "mit.png"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_EQ(DifferingPixels(ReadPicture(dir_ / "mit.png"), viewer.PaintBox6->Picture()), 0);

  // --no-muster ignores the file, so channel 1 is drawn without the 60..90 stretch and at least
  // one pixel must differ.
  const Outcome without = RunTool({"render", Scene(), "--channel", "1", "--no-muster", "--out", dir_ / "ohne.png"});
  ASSERT_EQ(without.Code, ExitSuccess) << without.Err;
  EXPECT_GT(DifferingPixels(ReadPicture(dir_ / "ohne.png"), viewer.PaintBox6->Picture()), 0);
}

// --- cut: the files of the window ---

// Every file below folder, by its path relative to it.
std::map<std::string, std::string> FilesBelow(const std::string& folder, const std::string& prefix = "")
{
  // Keys are built from prefix with "/" as separator. Folders get no entry of their own, so an
  // empty folder leaves no trace in the map. Each file is read whole into memory.
  std::map<std::string, std::string> found;
  for (const files::DirEntry& entry : files::List(files::Join(folder, "*"))) {
    // The listing may hold the entries for the folder itself and its parent; following them would
    // recurse without end.
    if (entry.Name == "." || entry.Name == "..") continue;
    const std::string path = files::Join(folder, entry.Name);
    if (entry.Directory) {
      // The recursive call already puts the full relative path in each key, so its entries are
      // copied over unchanged.
      for (auto& [sub, bytes] : FilesBelow(path, prefix + entry.Name + "/")) found[sub] = bytes;
    } else {
      found[prefix + entry.Name] = files::ReadAll(path);
    }
  }
  return found;
}

// Map keys are unique, so equal counts plus every window name found in batch means both maps hold
// the same names. An ASSERT here returns from this helper only; the calling test goes on.
void ExpectSameFiles(const std::map<std::string, std::string>& window, const std::map<std::string, std::string>& batch)
{
  ASSERT_EQ(window.size(), batch.size());
  for (const auto& [name, bytes] : window) {
    const auto other = batch.find(name);
    ASSERT_NE(other, batch.end()) << name;
    // Comparing with == inside EXPECT_TRUE keeps gtest from printing the contents of large files
    // on a mismatch.
    EXPECT_TRUE(bytes == other->second) << name << " byte for byte";
  }
}

// X and Y are the click point in paint box coordinates, given to the tool as --at X,Y.
struct UgCase {
  const char* Label;
  std::function<void(THRPX&)> InWindow;
  std::vector<std::string> Options;
  int X = 0;
  int Y = 0;
};

class UgSetAgainstWindowTest : public SceneCutTest, public ::testing::WithParamInterface<UgCase> {};

TEST_P(UgSetAgainstWindowTest, ProjectFolderEqualsTheWindowsByteForByte)
{
  const UgCase& c = GetParam();
  THRPX& viewer = OpenInWindow();
  c.InWindow(viewer);
  // Called first, so that the moves and the click below act on a cut that is being placed.
  viewer.OnButton15Click();
  // The rubber band follows the mouse before the click.
  viewer.OnPaintBox6MouseMove(c.X + 37, c.Y + 11);
  // The second move ends at the click point, so the band was drawn in two places, the last of them
  // where the click falls.
  viewer.OnPaintBox6MouseMove(c.X, c.Y);
  // Three answers are queued in the order the click asks for them: satellite, date, name. The
  // batch run gets the same three values through --satellite, --date and --name.
  dialogs_.AnswerInput("LS8");
  dialogs_.AnswerInput("04-08-2015");
  dialogs_.AnswerInput("Bucht");
  QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(c.X, c.Y));
  // gtest streams the message only on failure, when Messages() holds at least one entry.
  ASSERT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages()[0];
  // A snapshot of the window's files, taken before the tool runs. The tool writes into dir_/batch,
  // which is not below the start folder "fenster".
  const auto window = FilesBelow(ws_->StartDir);

  const std::string start = dir_ / "batch";
  files::MakeDirectory(start);
  std::vector<std::string> args{"cut",    Scene(),  "--at",   std::to_string(c.X) + "," + std::to_string(c.Y),
                                "--satellite", "LS8", "--date", "04-08-2015", "--name", "Bucht", "--start", start};
  args.insert(args.end(), c.Options.begin(), c.Options.end());
  const Outcome o = RunTool(args);
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  const auto batch = FilesBelow(start);

  // The project folder is vb_<date>_<name>, here vb_04-08-2015_Bucht. Requiring these two files
  // means that empty output on both sides cannot pass.
  EXPECT_EQ(window.count("Projekte/vb_04-08-2015_Bucht/region/ug.jpg"), 1u);
  EXPECT_EQ(window.count("Projekte/vb_04-08-2015_Bucht/Bucht08.img"), 1u);
  ExpectSameFiles(window, batch);
  // FilesBelow lists files only, so the three subfolders are checked separately.
  for (const char* sub : {"doku", "satbild", "region"})
    EXPECT_TRUE(files::IsDirectory(start + "/Projekte/vb_04-08-2015_Bucht/" + sub)) << sub;
  // The tool's output must list Bucht08.doc followed by two spaces.
  EXPECT_NE(o.Out.find("Bucht08.doc  "), std::string::npos) << o.Out;
}

// The first case cuts with no window steps and no options, so it relies on both sides starting
// from the same state after opening.
INSTANTIATE_TEST_SUITE_P(
    Cuts, UgSetAgainstWindowTest,
    ::testing::Values(UgCase{"OnChannelOneAfterOpening", [](THRPX&) {}, {}, 200, 150},
                      UgCase{"NearTheCornerOnAComposite",
                             [](THRPX& w) {
                               // Zoom 1 and one walk down pair with --zoom 1 --row 100; the
                               // composite the button draws must match --composite 5,4,3.
                               w.SpinEdit(20)->setValue(1);
                               w.OnSpinButton1DownClick();
                               w.Button("Dreikanal")->click();
                             },
                             {"--composite", "5,4,3", "--zoom", "1", "--row", "100"},
                             860,
                             600}),
    [](const auto& info) { return info.param.Label; });

TEST_F(SceneCutTest, TifAndPixCutsEqualTheWindows)
{
  // The TIF cut needs Dini.res in the current folder; TifWithoutTemplate below shows the refusal
  // without it. The file is copied before opening.
  files::CopyFile(std::string(VELUMBRA_DATA_DIR) + "/Dini.res", dir_ / "Dini.res");
  THRPX& viewer = OpenInWindow();
  const std::string window = dir_ / "fenster";
  // For each cut the menu item comes first, then the save name and inputs are queued, and the
  // click uses them. The TIF date is written with dots and the PIX date with dashes, and the batch
  // runs repeat both spellings.
  viewer.MenuItem("TIF-480-Bild")->trigger();
  dialogs_.AnswerSave(window + "/karte.img");
  dialogs_.AnswerInput("LS8");
  dialogs_.AnswerInput("04.08.2015");
  QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(420, 300));
  viewer.MenuItem("PIX-600-Bild")->trigger();
  dialogs_.AnswerSave(window + "/feld");
  dialogs_.AnswerInput("LS8");
  dialogs_.AnswerInput("04-08-2015");
  QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(100, 500));
  // Every queued answer must have been consumed, so neither cut stopped before its last question.
  ASSERT_TRUE(dialogs_.AllAnswersUsed());

  const std::string batch = dir_ / "batch";
  files::MakeDirectory(batch);
  const Outcome tif = RunTool({"cut", Scene(), "--at", "420,300", "--satellite", "LS8", "--date", "04.08.2015", "--tif",
                               batch + "/karte.img"});
  ASSERT_EQ(tif.Code, ExitSuccess) << tif.Err;
  // --at=100,500 tests the joined form of the option alongside the split form used above.
  const Outcome pix =
      RunTool({"cut", Scene(), "--at=100,500", "--satellite", "LS8", "--date", "04-08-2015", "--pix", batch + "/feld"});
  ASSERT_EQ(pix.Code, ExitSuccess) << pix.Err;

  auto windowFiles = FilesBelow(window);
  auto batchFiles = FilesBelow(batch);
  // The window turns karte.img into karte01.tif and feld into feld08.pix; the batch must write the
  // same names.
  ASSERT_EQ(windowFiles.count("karte01.tif"), 1u);
  ASSERT_EQ(windowFiles.count("feld08.pix"), 1u);
  // 600 * 600 * 2 = 720000 bytes.
  EXPECT_EQ(windowFiles["feld08.pix"].size(), 600u * 600u * 2u);
  // The TIFF headers carry the time of writing (bytes 8..26); the rest is equal.
  for (auto* set : {&windowFiles, &batchFiles})
    for (auto& [name, bytes] : *set)
      if (name.ends_with(".tif")) bytes.replace(8, 19, 19, '#');
  // Compared after masking, which changed both maps in place and kept each file's length, since
  // replace writes 19 characters over 19.
  ExpectSameFiles(windowFiles, batchFiles);
}

// --- The overview picture of a UG set ---

TEST_F(SceneCutTest, OverviewShowsOneSquareWhereverTheMouseWent)
{
  THRPX& viewer = OpenInWindow();
  // A copy of the picture before the cut starts; each checked pixel is derived from it.
  const Surface clean = viewer.PaintBox6->Picture();
  viewer.OnButton15Click();
  // The band was last drawn at the click and once elsewhere: neither may
  // erase nor double the square of the overview.
  viewer.OnPaintBox6MouseMove(500, 400);
  // The band drawn around 500,400 must be gone by the end. Only the one at 300,200, where the
  // press lands, may leave its square.
  viewer.OnPaintBox6MouseMove(300, 200);
  dialogs_.AnswerInput("LS8");
  dialogs_.AnswerInput("04-08-2015");
  dialogs_.AnswerInput("Bucht");
  // The press goes straight to the handler, at the same point as the last move.
  viewer.OnPaintBox6MouseDown(300, 200);
  // A reference to the workspace's bitmap, read after the handler has run.
  const Surface& overview = ws_->ScreenBitmap;
  // With h = 120 the square around 300,200 spans 180..419 across (300 + 120 - 1 = 419) and 80..319
  // down. The three points lie on its left, top and right edges. Each must equal the clean pixel
  // combined once with red under NotXor, since two NotXor drawings restore the original pixel. The
  // points 380,400 and 500,280 sat on the earlier band and must equal the clean picture.
  const int h = 240 / 2;  // zoom 2
  for (auto [x, y] : {std::pair{300 - h, 200}, {300, 200 - h}, {300 + h - 1, 250}})
    EXPECT_EQ(overview.Pixel(x, y), ApplyPenMode(PenMode::NotXor, clRed, clean.Pixel(x, y))) << x << "," << y;
  for (auto [x, y] : {std::pair{500 - h, 400}, {500, 400 - h}})
    EXPECT_EQ(overview.Pixel(x, y), clean.Pixel(x, y)) << "no band left at " << x << "," << y;
  EXPECT_EQ(overview.Pixel(10, 10), clWhite) << "the text line on white";
  // The paint box must show exactly the bitmap that was checked.
  EXPECT_EQ(viewer.PaintBox6->Picture(), overview);
}

TEST_F(SceneCutTest, AFailedChannelFileLeavesTheEarlierSetAsItWas)
{
  // An earlier set stands in the project; a folder stands where channel 3
  // of the new set should be written.
  const std::string project = dir_ / "Projekte/vb_04-08-2015_Bucht";
  // This call also creates the project folder, so the earlier set exists before the run. A folder
  // named Bucht03.img cannot be opened as a file for writing.
  files::MakeDirectories(project + "/Bucht03.img");
  files::WriteAll(project + "/Bucht01.img", "alt");
  // There is no --start, so the tool writes below the current folder, dir_, where this project
  // lies; there is no --satellite either.
  const Outcome o = RunTool({"cut", Scene(), "--at", "200,150", "--date", "04-08-2015", "--name", "Bucht"});
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_NE(o.Err.find("Bucht03.img"), std::string::npos) << o.Err;
  // The message must say that the earlier files of the set remain.
  EXPECT_NE(o.Err.find("frühere Dateien des Satzes bleiben"), std::string::npos) << o.Err;
  // The old channel 1 keeps its bytes. No file of the new set may appear, whether its channel
  // comes before or after channel 3.
  EXPECT_EQ(files::ReadAll(project + "/Bucht01.img"), "alt");
  for (const char* name : {"Bucht01.doc", "Bucht02.img", "Bucht04.img"})
    EXPECT_FALSE(files::Exists(project + "/" + name)) << name;
  // Names starting with ".Bucht" count as leftovers; rfind at 0 is a prefix test.
  for (const files::DirEntry& entry : files::List(project + "/*"))
    EXPECT_NE(entry.Name.rfind(".Bucht", 0), 0U) << "a temporary file stayed: " << entry.Name;
}

TEST(SceneCutHelpTest, RenderAndCutExplainThemselvesInGerman)
{
  const Outcome tool = RunTool({"--help"});
  // A plain TEST without the fixture, since help needs neither scene nor folder. Each command must
  // start a line indented by two spaces in the general help.
  for (const char* command : {"\n  render", "\n  cut"}) EXPECT_NE(tool.Out.find(command), std::string::npos);
  for (const char* command : {"render", "cut"}) {
    const Outcome o = RunTool({command, "--help"});
    EXPECT_EQ(o.Code, ExitSuccess);
    // The usage line must open the output; the pieces below may appear anywhere in it.
    EXPECT_EQ(o.Out.rfind(std::string("Aufruf: velumbra-batch ") + command + " SZENE", 0), 0u) << o.Out;
    for (const char* piece : {"Rückgabewert 0", "Optionen:\n", "--stretch K:LO,HI", "muster.ein", "--help"})
      EXPECT_NE(o.Out.find(piece), std::string::npos) << command << ": " << piece;
  }
}

// --- Refusals ---

struct UsageCase {
  // Args use "SCENE" as a placeholder for the scene path. ErrorMentions is a substring that the
  // error output must contain.
  const char* Label;
  std::vector<std::string> Args;
  const char* ErrorMentions;
};

class SceneCutUsageTest : public SceneCutTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(SceneCutUsageTest, ExitsWithTwoAndWritesNothing)
{
  const UsageCase& c = GetParam();
  // Only the literal "SCENE" is replaced, so a case that leaves it out tests a missing scene.
  std::vector<std::string> args = c.Args;
  for (std::string& arg : args)
    if (arg == "SCENE") arg = Scene();
  const Outcome o = RunTool(args);
  EXPECT_EQ(o.Code, ExitUsage) << o.Err;
  EXPECT_NE(o.Err.find(c.ErrorMentions), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("--help"), std::string::npos) << o.Err;
  // Both paths are relative to the current folder, dir_, where a refused run must not have written
  // a picture or started a project.
  EXPECT_FALSE(files::Exists("b.png"));
  EXPECT_FALSE(files::Exists("Projekte"));
}

// Each command line must be refused before anything is written. The bounds quoted in the messages
// are the ones the tool reports: channels 1 to 11, zoom 1 to 6, palette 0 to 9, threshold 1 to
// 255, kind 1 to 5, and --at 0 to 879 by 0 to 607. --row 800 equals the scene's height and is
// refused.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, SceneCutUsageTest,
    ::testing::Values(
        UsageCase{"RenderWithoutScene", {"render", "--channel", "1", "--out", "b.png"}, "SZENE fehlt"},
        UsageCase{"RenderWithoutPicture", {"render", "SCENE", "--out", "b.png"}, "genau eins"},
        UsageCase{"RenderTwoPictures", {"render", "SCENE", "--channel", "1", "--index", "4,3", "--out", "b.png"},
                  "höchstens eins"},
        UsageCase{"RenderWithoutOut", {"render", "SCENE", "--channel", "1"}, "--out fehlt"},
        UsageCase{"ChannelTwelve", {"render", "SCENE", "--channel", "12", "--out", "b.png"}, "1 bis 11"},
        UsageCase{"ZoomSeven", {"render", "SCENE", "--channel", "1", "--zoom", "7", "--out", "b.png"}, "1 bis 6"},
        UsageCase{"PaletteTen", {"render", "SCENE", "--channel", "1", "--palette", "10", "--out", "b.png"}, "0 bis 9"},
        UsageCase{"ThresholdZero", {"render", "SCENE", "--index", "4,3", "--threshold", "0", "--out", "b.png"},
                  "1 bis 255"},
        UsageCase{"KindSix", {"render", "SCENE", "--index", "4,3", "--kind", "6", "--out", "b.png"}, "1 bis 5"},
        UsageCase{"KindWithoutIndex", {"render", "SCENE", "--channel", "1", "--kind", "2", "--out", "b.png"},
                  "gehören zu --index"},
        UsageCase{"IndexOfOne", {"render", "SCENE", "--index", "4", "--out", "b.png"}, "„4“"},
        UsageCase{"StretchWithoutChannel", {"render", "SCENE", "--channel", "1", "--stretch", "20,180", "--out", "b.png"},
                  "K:LO,HI"},
        UsageCase{"StretchAboveRange", {"render", "SCENE", "--channel", "1", "--stretch", "1:20,256", "--out", "b.png"},
                  "„256“"},
        UsageCase{"ThresholdAgainstStretchSeven",
                  {"render", "SCENE", "--index", "4,3", "--threshold", "140", "--stretch", "7:1,128", "--out", "b.png"},
                  "widersprechen sich"},
        // The scene's 8 channel files and no descriptions bound the selectors at 8.
        UsageCase{"CompositeBeyondTheSelectors", {"render", "SCENE", "--composite", "9,2,1", "--out", "b.png"},
                  "außerhalb von 1 bis 8"},
        UsageCase{"RowBeyondTheScene", {"render", "SCENE", "--channel", "1", "--row", "800", "--out", "b.png"},
                  "letzten Zeile"},
        UsageCase{"CutWithoutPosition", {"cut", "SCENE", "--date", "04-08-2015", "--name", "A"}, "--at fehlt"},
        UsageCase{"CutOutsideThePicture", {"cut", "SCENE", "--at", "880,10", "--date", "d", "--name", "A"}, "0 bis 879"},
        UsageCase{"CutBelowThePicture", {"cut", "SCENE", "--at", "10,608", "--date", "d", "--name", "A"}, "0 bis 607"},
        UsageCase{"CutWithoutDate", {"cut", "SCENE", "--at", "10,10", "--name", "A"}, "--date fehlt"},
        UsageCase{"CutWithoutName", {"cut", "SCENE", "--at", "10,10", "--date", "d"}, "--name fehlt"},
        UsageCase{"CutTifAndPix", {"cut", "SCENE", "--at", "10,10", "--date", "d", "--tif", "a.img", "--pix", "a.pix"},
                  "höchstens eins von --tif"},
        UsageCase{"CutTifWithName", {"cut", "SCENE", "--at", "10,10", "--date", "d", "--tif", "a.img", "--name", "A"},
                  "gehören zum UG-Satz"}),
    [](const auto& info) { return info.param.Label; });

// Like UsageCase, but for inputs that pass the command-line checks and fail when files are read or
// written.
struct FailureCase {
  const char* Label;
  std::vector<std::string> Args;  // "SCENE" stands for the scene, "DIR" for the test's folder
  const char* ErrorMentions;
};

class SceneCutFailureTest : public SceneCutTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SceneCutFailureTest, ExitsWithOneAndSaysWhy)
{
  const FailureCase& c = GetParam();
  files::WriteAll("leer1.lan", "HEAD74");  // a header too short to give a size
  files::MakeDirectory("gesperrt");
  // vorher.png must still hold "alt" at the end, even in cases that name it as the --out target or
  // the start folder.
  files::WriteAll("vorher.png", "alt");
  // Descriptions for all eight channels. With them channel 9 passes the selector check and fails
  // for lack of a file, unlike the usage case where 9 is out of range.
  for (int k = 1; k <= 8; ++k) files::WriteLines("see" + std::to_string(k) + ".doc", {"satellit: LS8"});
  std::vector<std::string> args = c.Args;
  for (std::string& arg : args) {
    if (arg == "SCENE") arg = Scene();
    // substr(4) drops "DIR/", and the rest is joined onto the test's folder.
    if (arg.starts_with("DIR/")) arg = dir_ / arg.substr(4);
  }
  const Outcome o = RunTool(args);
  EXPECT_EQ(o.Code, ExitFailure) << o.Err;
  EXPECT_NE(o.Err.find(c.ErrorMentions), std::string::npos) << o.Err;
  EXPECT_EQ(files::ReadAll("vorher.png"), "alt");
  // No name of the form dot, anything, dot, six characters may be left in the current folder.
  EXPECT_TRUE(files::List(".*.??????").empty());
  EXPECT_FALSE(files::Exists("Projekte"));
}

// fehlt1.lan does not exist, and leer1.lan is the short header written above. vorher.png is a
// file, so no folder can be made below it, and it cannot serve as a start folder.
INSTANTIATE_TEST_SUITE_P(
    Inputs, SceneCutFailureTest,
    ::testing::Values(
        FailureCase{"MissingScene", {"render", "DIR/fehlt1.lan", "--channel", "1", "--out", "vorher.png"},
                    "gibt es nicht"},
        FailureCase{"UnloadableScene", {"render", "DIR/leer1.lan", "--channel", "1", "--out", "vorher.png"},
                    "nicht geladen"},
        // With the descriptions the selectors reach 16: channel 9 is allowed but has no file.
        FailureCase{"ChannelWithoutFile", {"render", "SCENE", "--composite", "9,2,1", "--out", "DIR/vorher.png"},
                    "Kanal 9"},
        FailureCase{"OutputInAFolderThatIsAFile",
                    {"render", "SCENE", "--channel", "1", "--out", "DIR/vorher.png/bild.png"}, "vorher.png"},
        FailureCase{"NameWithASlash", {"cut", "SCENE", "--at", "10,10", "--date", "04-08-2015", "--name", "a/b"},
                    "Bildname"},
        FailureCase{"BlankDate", {"cut", "SCENE", "--at", "10,10", "--date", " ", "--name", "A"}, "Aufnahmedatum"},
        FailureCase{"TifWithoutTemplate", {"cut", "SCENE", "--at", "10,10", "--date", "d", "--tif", "DIR/k.img"},
                    "Dini.res"},
        FailureCase{"StartFolderThatIsAFile",
                    {"cut", "SCENE", "--at", "10,10", "--date", "d", "--name", "A", "--start", "DIR/vorher.png"},
                    "vorher.png"}),
    [](const auto& info) { return info.param.Label; });

}  // namespace
}  // namespace velumbra::batch
