// "Aufgaben": spy points and tasks found in the set's task folder, marked on
// the picture, and the pupils' page rebuilt from its template.
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workbench/task_page.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Fixture that builds a task folder named aufgaben under the set directory, holding ten numbered
// zadururo folders. Two of them hold one AG file each and so become tasks. One holds two text
// files and so is not a task. A P folder without any file stands for a spy point.
class TaskPageTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    ws_->SetDir = dir_.Path() + "/";
    tasks_ = dir_ / "aufgaben";
    files::MakeDirectory(tasks_);
    // Numbers below 10 get a leading zero, so k = 2 gives zadururo_02 and k = 10 gives
    // zadururo_10.
    for (int k = 1; k <= 10; ++k) files::MakeDirectory(tasks_ + "/zadururo_" + (k < 10 ? "0" : "") + std::to_string(k));
    // The file name carries the position and the folder carries the task number: AG123_045 in
    // zadururo_02 becomes the list line "123_045 AG_2<br>" and an area at coords "123, 45, 10",
    // where the leading zero is dropped.
    files::WriteLines(tasks_ + "/zadururo_02/AG123_045.txt", {"Aufgabe"});
    files::WriteLines(tasks_ + "/zadururo_07/AG300_300.txt", {"Aufgabe"});
    // Two text files: not a task.
    files::WriteLines(tasks_ + "/zadururo_04/AG050_050.txt", {""});
    // The page test expects no line for 050_050 or 060_060 and no ink around (50, 50).
    files::WriteLines(tasks_ + "/zadururo_04/AG060_060.txt", {""});
    // The spy point needs only its folder name: P200_210 is listed as Sp&auml;her after the tasks
    // and links to P200_210/spy.htm.
    files::MakeDirectory(tasks_ + "/P200_210");
  }
  test::TempDir dir_;
  std::string tasks_;
};

TEST_F(TaskPageTest, PageListsTasksAndSpyPointsWithTheirAreas)
{
  // In the expected page, the third template line gives way to the list framed by blank lines and
  // the fifth to the area lines framed likewise. The other lines up to the map line are kept.
  files::WriteLines(tasks_ + "/aufgaben.txt",
                    {"<html><body>", "<h2>Aufgaben</h2>", "leer", "<img src=\"aufgaben.jpg\" usemap=\"#k\">",
                     "alte Zeile", "<map name=\"k\">", "</map></body></html>"});
  // The picture is 522 wide, but the JPEG kept beside the page is 480 wide, as the last check
  // shows.
  Surface picture(522, 480, clWhite);
  WriteTaskOverview(*ws_, picture);
  const std::vector<std::string> expected = {
      "<html><body>",
      "<h2>Aufgaben</h2>",
      "",
      "123_045 AG_2<br>",
      "300_300 AG_7<br>",
      "200_210 Sp&auml;her<br>",
      "",
      "<img src=\"aufgaben.jpg\" usemap=\"#k\">",
      "",
      "<area shape=\"circle\" coords=\"123, 45, 10\" href=\"zadururo_02/zadururo_02.htm\">",
      "<area shape=\"circle\" coords=\"300, 300, 10\" href=\"zadururo_07/zadururo_07.htm\">",
      "<area shape=\"circle\" coords=\"200, 210, 10\" href=\"P200_210/spy.htm\">",
      "",
      "<map name=\"k\">",
  };
  EXPECT_EQ(files::ReadLines(tasks_ + "/aufgaben.htm"), expected);
  EXPECT_EQ(ws_->ProductTitle, "AUFGABEN");
  // The marks are drawn near their positions and the picture is kept as JPEG.
  auto inked = [&](int x0, int y0) {
    // A mark counts as drawn if any non-white pixel lies in a box from 3 left to 7 right and 4
    // above to 11 below its position, so the exact shape of the mark does not matter.
    for (int y = y0 - 4; y < y0 + 12; ++y)
      for (int x = x0 - 3; x < x0 + 8; ++x)
        if (picture.Pixel(x, y) != clWhite) return true;
    return false;
  };
  EXPECT_TRUE(inked(123, 45));
  EXPECT_TRUE(inked(200, 210));
  EXPECT_FALSE(inked(50, 50));
  EXPECT_EQ(ReadJpeg(tasks_ + "/aufgaben.jpg").Width(), 480);
}

TEST_F(TaskPageTest, ShortTemplateAndNoTemplate)
{
  // Here the overview is built straight from the folder, without the workspace.
  const TaskOverview overview = FindTasks(tasks_);
  // With a one-line template, the first list line follows "kopf" directly, with no blank line in
  // between.
  const std::vector<std::string> page = TaskPageLines({"kopf"}, overview);
  EXPECT_EQ(page.front(), "kopf");
  EXPECT_EQ(page[1], "123_045 AG_2<br>");
  EXPECT_EQ(page.size(), 12u);
  Surface picture(522, 480, clWhite);
  // SetUp writes no aufgaben.txt, so no page is written, yet the JPEG still is.
  WriteTaskOverview(*ws_, picture);
  EXPECT_FALSE(files::Exists(tasks_ + "/aufgaben.htm"));
  EXPECT_TRUE(files::IsFile(tasks_ + "/aufgaben.jpg"));
}

// Writes a task page with its picture into VELUMBRA_SHOT_DIR/aufgaben for
// looking at it in a browser; skipped otherwise.
TEST(TaskPageShot, PageForTheBrowser)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  // Without the variable the test is skipped, so ordinary runs write nothing outside the temporary
  // directory.
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  // A fresh context stands in for the fixture, whose temporary directory would be deleted after
  // the run.
  test::TestContext app;
  app.ws_->SetDir = std::string(shots) + "/";
  const std::string tasks = std::string(shots) + "/aufgaben";
  files::MakeDirectory(tasks);
  for (const char* folder : {"zadururo_02", "zadururo_07", "P200_210", "P380_100"})
    files::MakeDirectory(tasks + "/" + folder);
  files::WriteLines(tasks + "/zadururo_02/AG123_045.txt", {"Aufgabe"});
  files::WriteLines(tasks + "/zadururo_07/AG300_300.txt", {"Aufgabe"});
  files::WriteLines(tasks + "/aufgaben.txt",
                    {"<html><body bgcolor=\"white\" text=\"black\">", "<h2 align=\"center\">Aufgaben im Satellitenbild</h2>",
                     "<table align=\"center\"><tr><td valign=\"top\">", "leer",
                     "</td><td><img src=\"aufgaben.jpg\" usemap=\"#karte\" border=\"0\"><map name=\"karte\">",
                     "wird ersetzt", "</map></td></tr></table></body></html>"});
  Surface picture(522, 480, clWhite);
  // Pixels 1 to 480 get a soft gradient so the marks stand out, e.g. (480, 480) gives RGB(150,
  // 188, 90); the strip right of column 480 stays white.
  for (int y = 1; y <= 480; ++y)
    for (int x = 1; x <= 480; ++x) picture.SetPixel(x, y, RGB(90 + x / 8, 140 + y / 10, 90));
  WriteTaskOverview(*app.ws_, picture);
  EXPECT_TRUE(files::IsFile(tasks + "/aufgaben.htm"));
}

}  // namespace
}  // namespace velumbra
