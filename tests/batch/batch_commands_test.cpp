// The command line of velumbra-batch: dispatch, help, usage errors and the
// demo command.
#include <gtest/gtest.h>

#include <sstream>

#include "batch/batch_commands.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra::batch {
namespace {

struct Outcome {
  int Code = -1;
  std::string Out;
  std::string Err;
};

Outcome RunTool(const std::vector<std::string>& args)
{
  std::ostringstream out, err;
  Outcome o;
  o.Code = RunBatch(args, out, err);
  o.Out = out.str();
  o.Err = err.str();
  return o;
}

struct UsageCase {
  const char* Label;
  std::vector<std::string> Args;
  const char* ErrorMentions;  // a piece of the message that names the fault
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, ExitsWithTwoAndNamesTheFault)
{
  const UsageCase& c = GetParam();
  const Outcome o = RunTool(c.Args);
  EXPECT_EQ(o.Code, ExitUsage);
  EXPECT_NE(o.Err.find(c.ErrorMentions), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("--help"), std::string::npos) << "points to the help: " << o.Err;
  EXPECT_TRUE(o.Out.empty());
}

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
                      UsageCase{"Zero", {"demo", "d", "--height", "0"}, "„0“"}),
    [](const auto& info) { return info.param.Label; });

TEST(BatchHelpTest, ToolAndCommandHelpGoToStandardOutput)
{
  const Outcome tool = RunTool({"--help"});
  EXPECT_EQ(tool.Code, ExitSuccess);
  EXPECT_NE(tool.Out.find("Aufruf: velumbra-batch BEFEHL"), std::string::npos);
  EXPECT_NE(tool.Out.find("demo"), std::string::npos) << "lists the commands";
  EXPECT_TRUE(tool.Err.empty());

  // Help wins over everything else on the line, even a missing folder.
  const Outcome demo = RunTool({"demo", "--width", "5", "--help"});
  EXPECT_EQ(demo.Code, ExitSuccess);
  EXPECT_NE(demo.Out.find("Aufruf: velumbra-batch demo ORDNER"), std::string::npos);
  EXPECT_NE(demo.Out.find("--height N"), std::string::npos);
  EXPECT_TRUE(demo.Err.empty());
}

TEST(BatchDemoTest, CreatesTheMissingFolderAndReportsTheFiles)
{
  test::TempDir dir;
  const std::string folder = dir / "neu/szene";
  const Outcome o = RunTool({"demo", folder, "--width=200", "--height", "150"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_TRUE(o.Err.empty());
  for (int k = 1; k <= 7; ++k) {
    const std::string lan = "demo" + std::to_string(k) + ".lan";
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
  const Outcome o = RunTool({"demo", dir / "Übung/szene", "--width", "100", "--height", "100"});
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_TRUE(o.Out.empty());
  EXPECT_NE(o.Err.find("Dateifehler"), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("/Übung\""), std::string::npos) << o.Err;
  EXPECT_EQ(o.Err.find("\xDC" "bung"), std::string::npos) << "no Latin-1 byte on the terminal";
}

TEST(BatchDemoTest, FolderNameOutsideLatin1IsRefused)
{
  test::TempDir dir;
  const Outcome o = RunTool({"demo", dir / "Szene€", "--width", "100", "--height", "100"});
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_NE(o.Err.find("Szene€"), std::string::npos) << o.Err;
  EXPECT_FALSE(files::Exists(dir / "Szene?"));
}

}  // namespace
}  // namespace velumbra::batch
