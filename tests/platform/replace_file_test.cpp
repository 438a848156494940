// Replacing a file whole through a temporary name.
#include "platform/replace_file.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

TEST(ReplaceFileTest, ReplacesWholeLeavesNoTemporaryAndKeepsReadOnlyFiles)
{
  test::TempDir dir;
  const std::string path = dir / "kanal.pix";
  files::WriteAll(path, "old contents, longer than the new");
  files::ReplaceLines(path, {"a", "b"});
  EXPECT_EQ(files::ReadAll(path), "a\r\nb\r\n");
  EXPECT_EQ(files::List(dir / "*").size(), 3u);  // ".", ".." and the file: no temporary left

  // The name resolves case-insensitively, as every lookup of an existing file.
  files::ReplaceFile(dir / "KANAL.PIX", "neu");
  EXPECT_EQ(files::ReadAll(path), "neu");

  files::SetReadOnly(path, true);
  EXPECT_THROW(files::ReplaceFile(path, "x"), IoError);
  EXPECT_EQ(files::ReadAll(path), "neu");
  EXPECT_THROW(files::ReplaceFile(dir / "fehlt/neu.pix", "x"), IoError);
  EXPECT_EQ(files::List(dir / "*").size(), 3u);
}

TEST(ReplaceFileTest, WriterFillsTheTemporaryOrLeavesTheOldFile)
{
  test::TempDir dir;
  const std::string path = dir / "Karte.txt";
  files::WriteAll(path, "alt");
  // Another spelling replaces the existing file, and nothing else is left.
  files::WriteReplacing(dir / "KARTE.TXT", [](const std::string& temporary) { files::WriteAll(temporary, "neu"); });
  EXPECT_EQ(files::ReadAll(path), "neu");
  EXPECT_EQ(files::List(dir / "*").size(), 3u);  // ".", ".." and the file
  // A failing writer leaves the old contents and no temporary file.
  try {
    files::WriteReplacing(path, [](const std::string& temporary) {
      files::WriteAll(temporary, "halb");
      throw IoError(temporary, "voll");
    });
    ADD_FAILURE() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.FileName(), path);
  }
  EXPECT_EQ(files::ReadAll(path), "neu");
  EXPECT_EQ(files::List(dir / "*").size(), 3u);
  // A read-only file is refused as a plain write would be.
  files::SetReadOnly(path, true);
  EXPECT_THROW(files::WriteReplacing(path, [](const std::string& t) { files::WriteAll(t, "x"); }), IoError);
  EXPECT_EQ(files::ReadAll(path), "neu");
  // A new file appears under the name as built.
  files::WriteReplacing(dir / "neu.TXT", [](const std::string& t) { files::WriteAll(t, "eins"); });
  EXPECT_EQ(files::ReadAll(dir / "neu.TXT"), "eins");
}

// Several files appear together on Commit, or none of them: a group that
// ends uncommitted, or fails on a read-only target, leaves the folder as it was.
TEST(StagedFilesTest, AllFilesAppearOnCommitOrNone)
{
  test::TempDir dir;
  files::WriteAll(dir / "szene1.lan", "alt");
  auto write = [](files::StagedFiles& group, const std::string& target, const std::string& bytes) {
    files::BinaryFile f(group.Stage(target), files::BinaryFile::Mode::Write);
    f.Write(bytes);
    f.Close();
  };
  {
    files::StagedFiles group;
    write(group, dir / "szene1.lan", "neu1");
    write(group, dir / "szene2.lan", "neu2");
    EXPECT_EQ(files::List(dir / "*").size(), 5u);  // ".", "..", the old file and two temporaries
  }
  EXPECT_EQ(files::List(dir / "*").size(), 3u);
  EXPECT_EQ(files::ReadAll(dir / "szene1.lan"), "alt");

  {
    files::StagedFiles group;
    write(group, dir / "SZENE1.LAN", "neu1");  // replaces the existing file whatever its case
    write(group, dir / "szene2.lan", "neu2");
    group.Commit();
  }
  EXPECT_EQ(files::ReadAll(dir / "szene1.lan"), "neu1");
  EXPECT_EQ(files::ReadAll(dir / "szene2.lan"), "neu2");
  EXPECT_EQ(files::List(dir / "*").size(), 4u);

  files::SetReadOnly(dir / "szene1.lan", true);
  {
    files::StagedFiles group;
    write(group, dir / "szene1.lan", "x");
    EXPECT_THROW(group.Commit(), IoError);
  }
  EXPECT_EQ(files::ReadAll(dir / "szene1.lan"), "neu1");
  EXPECT_EQ(files::List(dir / "*").size(), 4u);
  {
    // A read-only file later in the group stops it before the first rename.
    files::StagedFiles group;
    write(group, dir / "szene2.lan", "neu3");
    write(group, dir / "szene1.lan", "neu3");
    EXPECT_THROW(group.Commit(), IoError);
  }
  EXPECT_EQ(files::ReadAll(dir / "szene2.lan"), "neu2");
  EXPECT_EQ(files::List(dir / "*").size(), 4u);
  {
    // An error about a temporary file names the file it stands for.
    files::StagedFiles group;
    const std::string temporary = group.Stage(dir / "szene3.lan");
    EXPECT_EQ(group.Retold(IoError(temporary, "voll")).FileName(), dir / "szene3.lan");
    EXPECT_EQ(group.Retold(IoError("andere", "voll")).FileName(), "andere");
  }
  EXPECT_THROW(files::StagedFiles().Stage(dir / "fehlt/neu.lan"), IoError);
}

}  // namespace
}  // namespace velumbra
