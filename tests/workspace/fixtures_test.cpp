// The fixture makers write the layouts later tests rely on.
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra::test {
namespace {

TEST(FixturesTest, LanSceneHasOneFileWithHeaderPerChannel)
{
  TempDir dir;
  // Three by two pixels in two channels, written as szene1.lan and szene2.lan.
  const auto paths =
      MakeLanSceneOfChannels(dir.Path(), "szene", 3, 2, 2,
                             [](int channel, int x, int y) { return 10 * channel + 3 * y + x; });
  ASSERT_EQ(paths, (std::vector<std::string>{dir / "szene1.lan", dir / "szene2.lan"}));
  const std::string second = files::ReadAll(paths[1]);
  // A 128-byte header followed by the six pixel bytes.
  ASSERT_EQ(second.size(), 128u + 6u);
  EXPECT_EQ(second.substr(0, 6), "HEAD74");
  EXPECT_EQ(second.substr(16, 8), std::string("\x03\0\0\0\x02\0\0\0", 8));
  EXPECT_EQ(second.substr(24, 104), std::string(104, '\0'));
  // Channel 2 gives 20 + 3 * y + x, that is 20 to 25.
  EXPECT_EQ(second.substr(128), std::string("\x14\x15\x16\x17\x18\x19"));

  // The third of three channel files holds the same two pixels, 7 and 8.
  MakeLanScene(dir.Path(), "gleich", 2, 1, 3, [](int x, int) { return 7 + x; });
  EXPECT_EQ(files::ReadAll(dir / "gleich3.lan").substr(128), "\x07\x08");
}

TEST(FixturesTest, RawImgHoldsThePlainRows)
{
  TempDir dir;
  MakeRawImg(dir / "ug1.img", 2, 3, [](int x, int y) { return 'a' + 2 * y + x; });
  // Two columns by three rows, written row after row, give "abcdef".
  EXPECT_EQ(files::ReadAll(dir / "ug1.img"), "abcdef");
}

}  // namespace
}  // namespace velumbra::test
