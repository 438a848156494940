// velumbra-batch dgm, header, export and render --settings against the
// viewer window: the same files byte for byte; then the refusals.
#include <QAction>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include "batch_tool.h"
#include "cutter/viewer_window.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workspace/workspace.h"

namespace velumbra::batch {
namespace {

// Each test makes its own inputs in the temporary folder, which is also the current folder; a
// viewer exists only after a test asks for one.
class SceneFileCommandsTest : public ::testing::Test, protected test::TestContext {
 protected:
  // Makes a fresh viewer and clears the records its constructor left. It opens nothing, so the
  // caller queues the answers and then triggers the action.
  THRPX& Viewer()
  {
    viewer_ = std::make_unique<THRPX>(ctx_);
    dialogs_.ClearRecords();  // the template message when there is none
    return *viewer_;
  }

  // Tile t: sample (row, col) = t * 7000 + row * 11 + col * 13 (mod 65536).
  std::vector<std::string> Tiles()
  {
    std::vector<std::string> names;
    for (int t = 0; t < 4; ++t) {
      // Each tile is 1201 rows of 1201 two-byte samples: 2402 bytes a row, 2884802 bytes in all.
      std::string bytes(static_cast<std::size_t>(1201) * 2402, '\0');
      for (int r = 0; r < 1201; ++r)
        for (int c = 0; c < 1201; ++c) {
          const unsigned s = static_cast<unsigned>(t * 7000 + r * 11 + c * 13) % 65536u;
          // High byte first. Example: tile 1, row 0, col 1 gives 7000 + 13 = 7013, written as 27
          // then 101.
          bytes[static_cast<std::size_t>(r) * 2402 + 2 * static_cast<std::size_t>(c)] = static_cast<char>(s >> 8);
          bytes[static_cast<std::size_t>(r) * 2402 + 2 * static_cast<std::size_t>(c) + 1] = static_cast<char>(s);
        }
      // Files N00E010.hgt to N03E010.hgt. The order of the returned names is the order in which
      // the window's open dialog and the tool receive them.
      names.push_back(dir_ / ("N0" + std::to_string(t) + "E010.hgt"));
      files::WriteAll(names.back(), bytes);
    }
    return names;
  }

  // A MODIS strip of 2100 x 50 pixels and its channels 2 and 3 (no byte 10
  // among the first, which would end the header there).
  std::string Strip()
  {
    // Writes strip01.pgm to strip03.pgm as binary PGM with width 2100, height 50 and maximum 255,
    // and returns the first.
    for (int k = 1; k <= 3; ++k) {
      std::string bytes = "P5\n2100 50\n255\n";
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 2100; ++x) bytes += static_cast<char>((x * k + y * (4 - k)) % 240 + 11);
      files::WriteAll(dir_ / ("strip0" + std::to_string(k) + ".pgm"), bytes);
    }
    return dir_ / "strip01.pgm";
  }

  test::TempDir dir_;
  test::CurrentFolder here_{dir_.Path()};
  std::unique_ptr<THRPX> viewer_;
};

TEST_F(SceneFileCommandsTest, DgmWritesTheWindowsFileAndRefusesShortTiles)
{
  const std::vector<std::string> tiles = Tiles();
  THRPX& viewer = Viewer();
  // One open answer per tile, in order, queued before the menu item consumes them.
  for (const std::string& tile : tiles) dialogs_.AnswerOpen(tile);
  viewer.MenuItem("4*hgt->dgm8")->trigger();
  ASSERT_TRUE(dialogs_.Messages().empty());
  // The window's file is moved aside so that the tool writes its karte8.DGM fresh; the file name
  // follows the divisor, 8 here and 4 below.
  files::CopyFile(dir_ / "karte8.DGM", dir_ / "fenster.DGM");
  files::Remove(dir_ / "karte8.DGM");

  const Outcome made = RunTool({"dgm", tiles[0], tiles[1], tiles[2], tiles[3], "--divisor", "8"});
  ASSERT_EQ(made.Code, 0) << made.Err;
  EXPECT_EQ(files::ReadAll(dir_ / "karte8.DGM"), files::ReadAll(dir_ / "fenster.DGM"));
  // --divisor 0 with --out writes under the given name; only the size is checked.
  const Outcome raw = RunTool({"dgm", tiles[0], tiles[1], tiles[2], tiles[3], "--divisor", "0", "--out",
                               dir_ / "roh.dgm"});
  ASSERT_EQ(raw.Code, 0) << raw.Err;
  EXPECT_EQ(files::SizeOf(dir_ / "roh.dgm"), 11520000);

  // Tile 2 cut to 100 bytes: the run must fail, name that tile and its place, and leave no
  // karte4.DGM behind.
  files::WriteAll(tiles[2], std::string(100, '\0'));
  const Outcome shortTile = RunTool({"dgm", tiles[0], tiles[1], tiles[2], tiles[3], "--divisor", "4"});
  EXPECT_EQ(shortTile.Code, 1);
  EXPECT_NE(shortTile.Err.find("N02E010.hgt"), std::string::npos) << shortTile.Err;
  EXPECT_NE(shortTile.Err.find("unten links"), std::string::npos) << shortTile.Err;
  EXPECT_FALSE(files::Exists(dir_ / "karte4.DGM"));
  // These are usage errors, exiting with 2: no divisor, divisor 5, and only three tiles. The names
  // need not exist.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"dgm", "a", "b", "c", "d"}, {"dgm", "a", "b", "c", "d", "--divisor", "5"},
        {"dgm", "a", "b", "c", "--divisor", "4"}})
    EXPECT_EQ(RunTool(args).Code, 2) << args.size();
}

TEST_F(SceneFileCommandsTest, HeaderPrintsTheInspectorsLines)
{
  // A 120 x 110 grey TIFF whose pixel value is its x; only the start of the tool's output is
  // compared.
  test::MakeGreyTiff(dir_ / "mm.tif", 120, 110, false, [](int x, int) { return static_cast<std::uint8_t>(x); });
  const Outcome tif = RunTool({"header", dir_ / "mm.tif"});
  ASSERT_EQ(tif.Code, 0) << tif.Err;
  EXPECT_EQ(tif.Out.rfind("Format  = MOTOROLA\nHeader1=          8\nBildweite=      13200\n", 0), 0u) << tif.Out;
  test::MakeLanScene(dir_.Path(), "feld", 640, 2, 1, [](int, int) { return std::uint8_t{1}; });
  // For a LAN scene the whole output is compared: three lines giving its 640 x 2 size.
  EXPECT_EQ(RunTool({"header", dir_ / "feld1.lan"}).Out, "Format = LAN\nB_breite=  640\nB_höhe =    2\n");

  files::WriteAll(dir_ / "kaputt.tif", "nichts");
  const Outcome bad = RunTool({"header", dir_ / "kaputt.tif"});
  // A file that is not a TIFF fails with 1, and so does a missing LAN scene.
  EXPECT_EQ(bad.Code, 1);
  EXPECT_NE(bad.Err.find("Keine brauchbare TIF-Datei!"), std::string::npos);
  EXPECT_EQ(RunTool({"header", dir_ / "fehlt.lan"}).Code, 1);
}

TEST_F(SceneFileCommandsTest, ExportWritesTheWindowsJpegByteForByte)
{
  const std::string scene = Strip();
  THRPX& viewer = Viewer();
  dialogs_.AnswerOpen(scene);
  viewer.OnDateiClick();
  // Spin edits 14 to 16 at 3, 2, 1 pair with --composite 3,2,1, and spin edit 4 at 180 with
  // --stretch 2:1,180. The picture is drawn before the menu item and the click at 200,20, which
  // --at 200,20 repeats.
  viewer.SpinEdit(14)->setValue(3);
  viewer.SpinEdit(15)->setValue(2);
  viewer.SpinEdit(16)->setValue(1);
  viewer.SpinEdit(4)->setValue(180);
  viewer.OnDreikanalClick();
  viewer.MenuItem("MODIS->JPG")->trigger();
  // The save answer is queued after the menu item but before the click that uses it.
  dialogs_.AnswerSave(dir_ / "fenster.jpg");
  QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(200, 20));
  ASSERT_TRUE(files::IsFile(dir_ / "fenster.jpg"));

  const Outcome made = RunTool({"export", scene, "--modis", "--composite", "3,2,1", "--stretch", "2:1,180",
                                "--at", "200,20", "--out", dir_ / "tool.jpg"});
  ASSERT_EQ(made.Code, 0) << made.Err;
  EXPECT_EQ(files::ReadAll(dir_ / "tool.jpg"), files::ReadAll(dir_ / "fenster.jpg"));
  // The tool's output must also name MODISTest.JPG.
  EXPECT_NE(made.Out.find("MODISTest.JPG"), std::string::npos);

  // --msg on this strip is refused as too small and must write nothing.
  const Outcome tooSmall = RunTool({"export", scene, "--msg", "--channel", "1", "--out", dir_ / "msg.jpg"});
  EXPECT_EQ(tooSmall.Code, 1);
  EXPECT_NE(tooSmall.Err.find("Bild zu klein"), std::string::npos);
  EXPECT_FALSE(files::Exists(dir_ / "msg.jpg"));
  // Without --modis or --msg the export is a usage error.
  EXPECT_EQ(RunTool({"export", scene, "--channel", "1", "--out", dir_ / "x.jpg"}).Code, 2);
}

TEST_F(SceneFileCommandsTest, RenderLoadsASettingsFileBeforeTheOtherOptions)
{
  const std::string scene = Strip();
  std::vector<std::string> lines(50, "1000");
  lines[0] = "1030";   // channel 1 stretched 30 .. 90
  lines[1] = "1090";
  lines[13] = "1002";  // composite 2, 3, 1
  lines[14] = "1003";
  lines[15] = "1001";
  files::WriteLines(dir_ / "klasse.ein", lines);
  // The stretch from the settings file and the same stretch typed as an option must give the same
  // picture.
  const Outcome loaded = RunTool({"render", scene, "--settings", dir_ / "klasse.ein", "--channel", "1", "--out",
                                  dir_ / "a.png"});
  ASSERT_EQ(loaded.Code, 0) << loaded.Err;
  const Outcome typed = RunTool({"render", scene, "--stretch", "1:30,90", "--channel", "1", "--out", dir_ / "b.png"});
  ASSERT_EQ(typed.Code, 0) << typed.Err;
  EXPECT_EQ(DifferingPixels(ReadPicture(dir_ / "a.png"), ReadPicture(dir_ / "b.png")), 0);
  // The options come after the file.
  const Outcome over = RunTool({"render", scene, "--settings", dir_ / "klasse.ein", "--stretch", "1:1,255",
                                "--channel", "1", "--out", dir_ / "c.png"});
  // --stretch 1:1,255 given after --settings replaces the file's 30..90, so the pictures must
  // differ.
  ASSERT_EQ(over.Code, 0) << over.Err;
  EXPECT_GT(DifferingPixels(ReadPicture(dir_ / "a.png"), ReadPicture(dir_ / "c.png")), 0);
  // A missing settings file fails with 1.
  EXPECT_EQ(RunTool({"render", scene, "--settings", dir_ / "fehlt.ein", "--channel", "1", "--out", dir_ / "d.png"}).Code,
            1);
}

}  // namespace
}  // namespace velumbra::batch
