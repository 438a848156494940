// The file copier window: copying and deleting the selection, a new target
// folder.
#include <QApplication>
#include <QListWidget>
#include <cstdlib>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/file_copier_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Inherits TestContext, so ctx_, ws_ and dialogs_ are at hand; SetUp puts three files in satbild,
// each holding its own name, and makes the temporary folder the start folder.
class FileCopierWindowTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    files::MakeDirectory(dir_ / "satbild");
    files::MakeDirectory(dir_ / "stick");
    for (const char* name : {"Kan3.jpg", "Kom321.jpg", "NDVI43.jpg"}) files::WriteAll(dir_ / "satbild/" + name, name);
    ws_->StartDir = dir_.Path();
  }
  void Select(TKopier& k, std::initializer_list<int> rows)
  {
    // Only rows in the source list, FileListBox[0], are selected; FileListBox[1] lists the target.
    for (int row : rows) k.FileListBox[0]->item(row)->setSelected(true);
  }
  test::TempDir dir_;
};

TEST_F(FileCopierWindowTest, CopyDeleteAndNewFolder)
{
  TKopier k(ctx_);
  EXPECT_EQ(k.windowTitle(), "Dateien kopieren");
  k.SetFolder(0, dir_ / "satbild");
  k.SetFolder(1, dir_ / "stick");
  ASSERT_EQ(k.FileListBox[0]->count(), 3);
  // Nothing selected: nothing happens, nothing is asked.
  k.OnButton1Click();
  k.OnButton2Click();
  EXPECT_EQ(k.FileListBox[1]->count(), 0);

  // Rows 0 and 2 pick Kan3.jpg and NDVI43.jpg, the first and last of the three names.
  Select(k, {0, 2});
  k.OnButton1Click();
  EXPECT_EQ(files::ReadAll(dir_ / "stick/Kan3.jpg"), "Kan3.jpg");
  EXPECT_EQ(files::ReadAll(dir_ / "stick/NDVI43.jpg"), "NDVI43.jpg");
  EXPECT_EQ(k.FileListBox[1]->count(), 2);

  // Source and target the same folder: refused, the file stays whole.
  k.SetFolder(1, dir_ / "satbild");
  // Row 1 is Kom321.jpg; copying it onto its own folder gives only one message.
  Select(k, {1});
  k.OnButton1Click();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], "Quelle und Ziel sind derselbe Ordner: nichts kopiert.");
  EXPECT_EQ(files::ReadAll(dir_ / "satbild/Kom321.jpg"), "Kom321.jpg");

  // Delete after the question, only the selection of the source folder.
  k.SetFolder(1, dir_ / "stick");
  Select(k, {0});
  // A no answer leaves Kan3.jpg in place.
  dialogs_.AnswerQuestion(false);
  k.OnButton2Click();
  EXPECT_TRUE(files::Exists(dir_ / "satbild/Kan3.jpg"));
  Select(k, {0});
  dialogs_.AnswerQuestion(true);
  k.OnButton2Click();
  // The question names the file about to be deleted.
  EXPECT_NE(dialogs_.Questions().back().find("Kan3.jpg"), std::string::npos);
  EXPECT_FALSE(files::Exists(dir_ / "satbild/Kan3.jpg"));
  // The copy made earlier in stick is untouched, and the source list drops to two entries.
  EXPECT_TRUE(files::Exists(dir_ / "stick/Kan3.jpg"));
  EXPECT_EQ(k.FileListBox[0]->count(), 2);

  // The typed name becomes a new folder inside the target folder.
  dialogs_.AnswerInput(std::string("Ergebnisse"));
  k.OnButton4Click();
  EXPECT_TRUE(files::IsDirectory(dir_ / "stick/Ergebnisse"));
  EXPECT_EQ(k.DirectoryListBox[1]->count(), 2);  // ".." and the new folder
  // A name leading out of the target is refused with a second message, the first being the
  // same-folder refusal.
  dialogs_.AnswerInput(std::string("../x"));
  k.OnButton4Click();
  EXPECT_EQ(dialogs_.Messages().size(), 2u);
}

TEST_F(FileCopierWindowTest, Screenshot)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  // Runs only when VELUMBRA_SHOT_DIR names a folder; the PNG is written there.
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  TKopier k(ctx_);
  k.SetFolder(0, dir_ / "satbild");
  k.SetFolder(1, dir_.Path());
  Select(k, {1});
  k.show();
  // Lets Qt lay out and paint the shown window before grab renders it.
  QApplication::processEvents();
  EXPECT_TRUE(k.grab().save(QString::fromLocal8Bit(shots) + "/file_copier.png"));
}

}  // namespace
}  // namespace velumbra
