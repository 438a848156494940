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

}  // namespace
}  // namespace velumbra
