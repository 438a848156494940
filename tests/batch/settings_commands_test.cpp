// velumbra-batch settings and view --settings: the workbench's settings
// file through its own core.
#include <gtest/gtest.h>

#include "batch_tool.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace velumbra::batch {
namespace {

// Each fixture run builds eight 480 × 480 channel files ug01.img to ug08.img and a description for
// channel 1 only, in a fresh temporary folder.
class SettingsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The 30 * k shift gives each channel its own pattern. The "% 250 + 1" keeps every value in
    // 1..250, so no byte is 0.
    for (int k = 1; k <= 8; ++k)
      test::MakeRawImg(dir_ / ("ug0" + std::to_string(k) + ".img"), 480, 480,
                       [k](int x, int y) { return static_cast<std::uint8_t>((x + y + 30 * k) % 250 + 1); });
    // The tool takes the satellite line of ug01.doc as the scene's description when it opens
    // ug01.img.
    files::WriteLines(dir_ / "ug01.doc", {"satellit: LS8      04-08-2015 KAN1", "Kanal 1"});
  }
  test::TempDir dir_;
};

TEST_F(SettingsCommandTest, SaveThenLoadShowsTheFilesValues)
{
  const Outcome saved = RunTool({"settings", dir_ / "ug01.img", "--save", dir_ / "start.EIN"});
  ASSERT_EQ(saved.Code, 0) << saved.Err;
  const auto lines = files::ReadLines(dir_ / "start.EIN");
  // The settings file holds 50 lines. Each line stores its value plus 1000: "1001" is 1 and "1255"
  // is 255.
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0], "1001");    // stretch limits 1/255
  EXPECT_EQ(lines[1], "1255");
  EXPECT_EQ(lines[13], "1003");   // composite red
  EXPECT_EQ(lines[22], "1020");   // MiDi threshold
  EXPECT_EQ(lines[49], "1003");   // palette
  EXPECT_NE(saved.Out.find("Palette: 3"), std::string::npos);

  auto edited = lines;
  edited[23] = "1030";
  edited[2] = "1050";
  edited[3] = "1100";
  files::WriteLines(dir_ / "klasse.EIN", edited);
  const Outcome loaded = RunTool({"settings", dir_ / "ug01.img", "--load", dir_ / "klasse.EIN"});
  ASSERT_EQ(loaded.Code, 0) << loaded.Err;
  EXPECT_NE(loaded.Out.find("Kanal 2: 50/100"), std::string::npos) << loaded.Out;
  EXPECT_NE(loaded.Out.find("Schwellen MiDi, Maxlik, Maha: 20, 30, 20"), std::string::npos) << loaded.Out;

  // A load from a file that does not exist gives exit 1, and the message names that file.
  const Outcome missing = RunTool({"settings", dir_ / "ug01.img", "--load", dir_ / "fehlt.EIN"});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find("fehlt.EIN"), std::string::npos);
}

TEST_F(SettingsCommandTest, ViewTakesLimitsAndPaletteFromTheSettings)
{
  ASSERT_EQ(RunTool({"settings", dir_ / "ug01.img", "--save", dir_ / "a.EIN"}).Code, 0);
  auto lines = files::ReadLines(dir_ / "a.EIN");
  lines[0] = "1100";  // channel 1 from 100 to 101
  lines[1] = "1101";
  files::WriteLines(dir_ / "a.EIN", lines);
  // Without --settings, the view uses the tool's own stretch for channel 1. This gives the
  // reference picture that the settings must change.
  const Outcome plain = RunTool({"view", dir_ / "ug01.img", "--channel", "1", "--grey", "--out", dir_ / "plain.png"});
  const Outcome set = RunTool({"view", dir_ / "ug01.img", "--channel", "1", "--grey", "--settings", dir_ / "a.EIN",
                               "--out", dir_ / "set.png"});
  ASSERT_EQ(plain.Code, 0) << plain.Err;
  ASSERT_EQ(set.Code, 0) << set.Err;
  const Surface a = ReadPicture(dir_ / "plain.png");
  const Surface b = ReadPicture(dir_ / "set.png");
  // Value 1 + (x + y + 30) % 250 at image (x, y): 150 is grey in the plain
  // picture and white between the limits 100 and 101.
  EXPECT_EQ(b.Pixel(60, 60), clWhite);
  // The same pixel must differ without the settings, so the white in the set picture comes from
  // the loaded limits.
  EXPECT_NE(a.Pixel(60, 60), clWhite);
}

}  // namespace
}  // namespace velumbra::batch
