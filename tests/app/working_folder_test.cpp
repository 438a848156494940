// The working folder: a folder holding Dini.res is used as it is; otherwise
// the user's own HOME/VELUMBRA (or the chosen folder) is made ready with the
// data files it lacks and an empty "Projekte", keeping what is there.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/working_folder.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

class WorkingFolderTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // An installed program: prefix/bin and prefix/share/velumbra.
    files::MakeDirectories(prefix_ / "bin");
    files::MakeDirectories(prefix_ / "share/velumbra");
    for (const std::string& name : DataFileNames)
      files::WriteAll(files::Join(prefix_ / "share/velumbra", name), "data of " + name);
    files::MakeDirectory(home_ / "home");
    request_.CurrentFolder = start_.Path();
    request_.HomeFolder = home_ / "home";
    request_.DataFolder = FindDataFolder(prefix_ / "bin");
  }

  static std::vector<std::string> Names(const std::string& folder)
  {
    std::vector<std::string> names;
    for (const files::DirEntry& entry : files::List(files::Join(folder, "*")))
      if (entry.Name != "." && entry.Name != "..") names.push_back(entry.Name);
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir prefix_;
  test::TempDir home_;
  test::TempDir start_;
  WorkingFolderRequest request_;
};

TEST_F(WorkingFolderTest, DataFilesFoundBesideTheProgramOrInItsShareFolder)
{
  EXPECT_EQ(request_.DataFolder, prefix_ / "share/velumbra");
  // The build tree: the files beside the executable.
  for (const std::string& name : DataFileNames) files::WriteAll(start_ / name, name);
  EXPECT_EQ(FindDataFolder(start_.Path()), start_.Path());
  // A folder holding only some of them does not count.
  files::Remove(start_ / "Dini.res");
  files::Remove(prefix_ / "share/velumbra/Dini.res");
  EXPECT_EQ(FindDataFolder(start_.Path()), "");
  EXPECT_EQ(FindDataFolder(prefix_ / "bin"), "");
}

TEST_F(WorkingFolderTest, AFolderWithDiniResIsUsedAsItIs)
{
  files::WriteAll(start_ / "dini.RES", "the class's own");
  EXPECT_EQ(PrepareWorkingFolder(request_), start_.Path());
  EXPECT_EQ(Names(start_.Path()), std::vector<std::string>{"dini.RES"});
  EXPECT_FALSE(files::Exists(home_ / "home/VELUMBRA"));
}

TEST_F(WorkingFolderTest, ElsewhereTheUsersOwnFolderIsMadeOnFirstStartAndKeptAfterwards)
{
  const std::string own = home_ / "home/VELUMBRA";
  EXPECT_EQ(PrepareWorkingFolder(request_), own);
  EXPECT_EQ(Names(own), (std::vector<std::string>{"Dini.res", "Projekte", "bild1.bmp", "bild2.bmp"}));
  for (const std::string& name : DataFileNames)
    EXPECT_EQ(files::ReadAll(files::Join(own, name)), "data of " + name);
  EXPECT_TRUE(Names(own + "/Projekte").empty());
  EXPECT_TRUE(Names(start_.Path()).empty()) << "the start folder stays untouched";

  // Later starts: the teacher's own picture and the projects stay, a lost
  // Dini.res comes back.
  files::WriteAll(own + "/bild1.bmp", "own picture");
  files::MakeDirectory(own + "/Projekte/vb_04-08-2015_Feld");
  files::Remove(own + "/Dini.res");
  EXPECT_EQ(PrepareWorkingFolder(request_), own);
  EXPECT_EQ(files::ReadAll(own + "/bild1.bmp"), "own picture");
  EXPECT_EQ(files::ReadAll(own + "/Dini.res"), "data of Dini.res");
  EXPECT_EQ(Names(own + "/Projekte"), std::vector<std::string>{"vb_04-08-2015_Feld"});
}

TEST_F(WorkingFolderTest, AChosenFolderWinsAndIsMadeReadyLikeTheUsersOwn)
{
  files::WriteAll(start_ / "Dini.res", "the class's own");
  request_.ChosenFolder = "klasse/10b";  // relative to the current folder
  const std::string chosen = start_ / "klasse/10b";
  EXPECT_EQ(PrepareWorkingFolder(request_), chosen);
  EXPECT_EQ(Names(chosen), (std::vector<std::string>{"Dini.res", "Projekte", "bild1.bmp", "bild2.bmp"}));
  // Spelt in other letters, the folder on disk is meant and completed.
  files::Remove(chosen + "/Dini.res");
  request_.ChosenFolder = "KLASSE/10B";
  EXPECT_EQ(PrepareWorkingFolder(request_), chosen);
  EXPECT_EQ(Names(chosen), (std::vector<std::string>{"Dini.res", "Projekte", "bild1.bmp", "bild2.bmp"}));

  request_.ChosenFolder = home_ / "absolut";
  EXPECT_EQ(PrepareWorkingFolder(request_), home_ / "absolut");
  EXPECT_FALSE(files::Exists(home_ / "home/VELUMBRA"));
}

TEST_F(WorkingFolderTest, FailuresNameTheFileAndLeaveNoHalfCopies)
{
  // No data files to copy from.
  request_.DataFolder.clear();
  try {
    PrepareWorkingFolder(request_);
    FAIL() << "no data files";
  } catch (const IoError& error) {
    EXPECT_EQ(error.FileName(), "bild1.bmp");
  }
  EXPECT_TRUE(Names(home_ / "home/VELUMBRA").empty());

  // HOME/VELUMBRA is a file, not a folder.
  files::Remove(home_ / "home/VELUMBRA");
  files::WriteAll(home_ / "home/VELUMBRA", "not a folder");
  request_.DataFolder = prefix_ / "share/velumbra";
  EXPECT_THROW(PrepareWorkingFolder(request_), IoError);
  EXPECT_EQ(files::ReadAll(home_ / "home/VELUMBRA"), "not a folder");

  // A data file that cannot be read: nothing stands under its name afterwards.
  files::Remove(home_ / "home/VELUMBRA");
  files::Remove(prefix_ / "share/velumbra/Dini.res");
  files::MakeDirectory(prefix_ / "share/velumbra/Dini.res");
  EXPECT_THROW(PrepareWorkingFolder(request_), IoError);
  EXPECT_EQ(Names(home_ / "home/VELUMBRA"), (std::vector<std::string>{"bild1.bmp", "bild2.bmp"}));
}

TEST(StartOptionsTest, CommandLines)
{
  struct Case {
    std::vector<std::string> Arguments;
    std::string Folder;
    bool Help, SelfCheck, Wrong;
  };
  const Case cases[] = {
      {{}, "", false, false, false},
      {{"--arbeitsordner", "/schule/klasse"}, "/schule/klasse", false, false, false},
      {{"--arbeitsordner=klasse"}, "klasse", false, false, false},
      {{"--selbsttest", "--arbeitsordner", "x"}, "x", false, true, false},
      {{"--hilfe"}, "", true, false, false},
      {{"--help"}, "", true, false, false},
      {{"--arbeitsordner"}, "", false, false, true},
      {{"--arbeitsordner="}, "", false, false, true},
      {{"bild.lan"}, "", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arguments.empty() ? "(none)" : c.Arguments.front());
    const StartOptions options = ReadStartOptions(c.Arguments);
    EXPECT_EQ(options.ChosenFolder, c.Folder);
    EXPECT_EQ(options.Help, c.Help);
    EXPECT_EQ(options.SelfCheck, c.SelfCheck);
    EXPECT_EQ(!options.Error.empty(), c.Wrong);
  }
}

}  // namespace
}  // namespace velumbra
