// The file helpers: file dates, clearing the read-only attribute, listings.
#include "workspace/file_helpers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>

#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// The temporary stream is closed at the end of the statement, so the file is complete before the
// next line uses it.
void WriteRaw(const std::string& path, const std::string& bytes = "x")
{
  std::ofstream(path, std::ios::binary) << bytes;
}

// Masking with 07777 keeps only permission and special bits, so the file type does not enter
// comparisons; EXPECT is used because ASSERT cannot appear in a function that returns a value.
mode_t ModeOf(const std::string& path)
{
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Listings come back in no fixed order, so they are sorted before comparison.
std::vector<std::string> Sorted(std::vector<std::string> names)
{
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileDateTextTest, LocalTimeDayFirstWithLeadingZeros)
{
  test::TempDir dir;
  WriteRaw(dir / "ug0.img");
  std::tm local{};
  local.tm_year = 2021 - 1900;
  local.tm_mon = 0;
  local.tm_mday = 4;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 7;
  // tm_isdst = -1 lets mktime decide daylight saving, so the stamp is exactly this local time.
  local.tm_isdst = -1;
  const std::time_t when = std::mktime(&local);
  const utimbuf times{when, when};
  ASSERT_EQ(::utime((dir / "ug0.img").c_str(), &times), 0);

  // The upper-case name shows the file is found regardless of case.
  EXPECT_EQ(FileDateText(dir / "UG0.IMG"), "04.01.2021 09:05:07");
}

TEST(FileDateTextTest, NoReadableTimeGivesTheFixedDate)
{
  test::TempDir dir;
  EXPECT_EQ(FileDateText(dir / "fehlt.img"), "01.01.1990 00:00:00");
  EXPECT_EQ(FileDateText(dir.Path()), "01.01.1990 00:00:00");  // a folder is no file
  EXPECT_EQ(FileDateText(""), "01.01.1990 00:00:00");
}

TEST(ClearReadOnlyAttributeTest, OnlyAPlainReadOnlyFileIsMadeWritableAndOnlyWhenAsked)
{
  struct Case {
    const char* Label;
    std::string Name;
    mode_t Mode;
    bool Flag;
    mode_t Expected;
  };
  // Only the owner's write bit is added (0444 to 0644, 0400 to 0600); a file that is already
  // writable, or whose name starts with a dot, is left unchanged.
  const Case cases[] = {
      {"flag off", "ug0.img", 0444, false, 0444},
      {"flag on", "ug0.img", 0444, true, 0644},
      {"flag on, only the owner's bit matters", "ug0.img", 0400, true, 0600},
      {"already writable", "ug0.img", 0640, true, 0640},
      {"hidden read-only file", ".ug0.img", 0444, true, 0444},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    test::TempDir dir;
    WriteRaw(dir / c.Name);
    ASSERT_EQ(::chmod((dir / c.Name).c_str(), c.Mode), 0);
    ClearReadOnlyAttribute(c.Flag, dir / c.Name);
    EXPECT_EQ(ModeOf(dir / c.Name), c.Expected);
  }
}

TEST(ClearReadOnlyAttributeTest, FoldersAndMissingFilesAreLeftAlone)
{
  test::TempDir dir;
  ASSERT_EQ(::mkdir((dir / "doku").c_str(), 0555), 0);
  ClearReadOnlyAttribute(true, dir / "doku");
  EXPECT_EQ(ModeOf(dir / "doku"), 0555u);
  EXPECT_NO_THROW(ClearReadOnlyAttribute(true, dir / "fehlt.img"));
  // Gives the folder its write permission back before the temporary folder is removed.
  ASSERT_EQ(::chmod((dir / "doku").c_str(), 0755), 0);
}

TEST(ClearReadOnlyAttributeTest, TheWorkspaceFlagDecidesAndTheNameIsFoundInAnyCase)
{
  test::TempDir dir;
  WriteRaw(dir / "ug0.img");
  ASSERT_EQ(::chmod((dir / "ug0.img").c_str(), 0444), 0);
  auto ws = std::make_unique<Workspace>();
  ClearReadOnlyAttribute(*ws, dir / "UG0.IMG");
  // A new workspace leaves ClearReadOnly off, so nothing changes until the flag is set.
  EXPECT_EQ(ModeOf(dir / "ug0.img"), 0444u);
  ws->ClearReadOnly = true;
  ClearReadOnlyAttribute(*ws, dir / "UG0.IMG");
  EXPECT_EQ(ModeOf(dir / "ug0.img"), 0644u);
}

// The folder holds a hidden file, a read-only file, a folder with an .img name, a hidden folder, a
// FIFO and a dangling symbolic link.
class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    for (const char* name : {"a.img", "B.IMG", ".versteckt.img", "nur-lesen.img", "a.doc"}) {
      WriteRaw(dir_ / name);
    }
    ASSERT_EQ(::chmod((dir_ / "nur-lesen.img").c_str(), 0444), 0);
    ASSERT_EQ(::mkdir((dir_ / "satbild.img").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((dir_ / ".cache").c_str(), 0777), 0);
    ASSERT_EQ(::mkfifo((dir_ / "rohr.img").c_str(), 0666), 0);
    ASSERT_EQ(::symlink((dir_ / "nirgends").c_str(), (dir_ / "weg.img").c_str()), 0);
  }
  test::TempDir dir_;
};

TEST_F(ListingTest, ListFilesTakesEveryFileButNoFoldersAndNoSpecialEntries)
{
  // Matching ignores case and takes hidden files, but skips the folder, the FIFO and the dangling
  // link.
  EXPECT_EQ(Sorted(ListFiles(dir_ / "*.IMG")),
            (std::vector<std::string>{".versteckt.img", "B.IMG", "a.img", "nur-lesen.img"}));
  // ? matches exactly one character.
  EXPECT_EQ(Sorted(ListFiles(dir_ / "?.doc")), std::vector<std::string>{"a.doc"});
  EXPECT_TRUE(ListFiles(dir_ / "*.tif").empty());
  EXPECT_TRUE(ListFiles(dir_ / "fehlt/*.*").empty());
}

TEST_F(ListingTest, ListDirectoriesTakesFoldersAndPlainFilesButNothingHidden)
{
  // The listing keeps . and .. and plain files but drops hidden entries, the FIFO and the dangling
  // link.
  EXPECT_EQ(Sorted(ListDirectories(dir_ / "*.*")),
            (std::vector<std::string>{".", "..", "B.IMG", "a.doc", "a.img", "nur-lesen.img",
                                      "satbild.img"}));
  EXPECT_EQ(Sorted(ListDirectories(dir_ / "SAT*")), std::vector<std::string>{"satbild.img"});
  EXPECT_TRUE(ListDirectories(dir_ / "fehlt/*.*").empty());

  // The name is matched without regard to case.
  EXPECT_TRUE(IsDirectory(dir_ / "SATBILD.IMG"));
  EXPECT_FALSE(IsDirectory(dir_ / "a.img"));
  EXPECT_FALSE(IsDirectory(dir_ / "fehlt"));
}

}  // namespace
}  // namespace velumbra
