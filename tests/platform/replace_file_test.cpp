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

}  // namespace
}  // namespace velumbra
