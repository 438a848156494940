// velumbra-batch tiff: the picture the reader decodes as PNG, the reader's
// messages on standard error, and exit 1 when no page decodes.
#include <gtest/gtest.h>

#include "batch_tool.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace velumbra::batch {
namespace {

// The cast keeps only the low byte. For example, (30, 8) gives 270 + 32 = 302, stored as 46. The
// test pictures therefore include values that wrap.
std::uint8_t Grey(int x, int y) { return static_cast<std::uint8_t>(x * 9 + y * 4); }

TEST(TiffCommandTest, WritesTheDecodedPictureAsPng)
{
  test::TempDir dir;
  // The false flag builds the 31 × 9 file that the reader decodes. The lzw.tif case below sets it
  // to true and gets the compressed-image message.
  test::MakeGreyTiff(dir / "grau.tif", 31, 9, false, Grey);
  const Outcome o = RunTool({"tiff", dir / "grau.tif", "--out", dir / "grau.png"});
  EXPECT_EQ(o.Code, ExitSuccess) << o.Err;
  // A successful decode writes nothing to standard error, and standard output reports the size as
  // width × height.
  EXPECT_TRUE(o.Err.empty());
  EXPECT_NE(o.Out.find("31 × 9"), std::string::npos);
  const Surface png = ReadPicture(dir / "grau.png");
  ASSERT_EQ(png.Width(), 31);
  ASSERT_EQ(png.Height(), 9);
  int differing = 0;
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 31; ++x) differing += png.Pixel(x, y) != RGB(Grey(x, y), Grey(x, y), Grey(x, y));
  EXPECT_EQ(differing, 0);
}

TEST(TiffCommandTest, NoDecodedPageGivesTheReadersMessagesAndExitOne)
{
  test::TempDir dir;
  test::MakeGreyTiff(dir / "lzw.tif", 4, 4, true, Grey, 5);
  // alt.png already holds "old", so each failing case can show that the output file is left
  // untouched.
  files::WriteAll(dir / "alt.png", "old");
  struct Case {
    std::string File;
    std::string Message;  // the reader's, on one line
  };
  const Case cases[] = {
      {dir / "lzw.tif",
       "Cant read compressed Gray Scale Image feel free to implement this type of image and send it back to "
       "the VELUMBRA issue tracker"},
      {dir / "fehlt.tif", "<" + dir / "fehlt.tif" + "> is not a valid TIFF file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File);
    const Outcome o = RunTool({"tiff", c.File, "--out", dir / "alt.png"});
    EXPECT_EQ(o.Code, ExitFailure);
    // Each of the reader's messages appears with the tool-name prefix and ends its own line.
    EXPECT_NE(o.Err.find("velumbra-batch tiff: Meldung des TIFF-Lesers: " + c.Message + "\n"), std::string::npos)
        << o.Err;
    // After the reader's messages, the tool also says that no picture was produced.
    EXPECT_NE(o.Err.find("kein Bild"), std::string::npos);
    EXPECT_EQ(files::ReadAll(dir / "alt.png"), "old");
  }
  // A failed read does not create the missing input file.
  EXPECT_FALSE(files::Exists(dir / "fehlt.tif"));
  // Leaving out --out is a usage error with its own exit code, separate from a failed decode.
  EXPECT_EQ(RunTool({"tiff", dir / "lzw.tif"}).Code, ExitUsage);
}

}  // namespace
}  // namespace velumbra::batch
