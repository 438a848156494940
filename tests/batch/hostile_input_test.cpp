// velumbra-batch against hostile inputs: sizes that overflow, channel files
// that are links to devices or pipes, outputs that are not plain files,
// sets with nothing usable, descriptions and templates that promise what the
// files do not hold. Every refusal names the file and the reason in German
// and leaves nothing new behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "batch_tool.h"
#include "platform/files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_context.h"

namespace velumbra::batch {
namespace {

// Deterministic grey value for pixel (x, y), always from 1 to 250: (x*3 + y*7) % 250 lies in
// 0..249 before the +1, so x = 2, y = 3 gives 6 + 21 + 1 = 28.
std::uint8_t Texture(int x, int y) { return static_cast<std::uint8_t>(1 + (x * 3 + y * 7) % 250); }

// A TIFF whose width and height tags are LONG 0xFFFFFFFF, as a hand-edited
// cut channel file would carry them.
void MakeHugeTiff(const std::string& path)
{
  // Starts from a valid 64 x 32 grey TIFF written by the fixture, then patches only its size tags
  // in the bytes read back.
  test::MakeGreyTiff(path, 64, 32, true, Texture);
  std::string bytes = files::ReadAll(path);
  const auto at = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i])); };
  // The directory offset is read little-endian from bytes 4 to 6, which is enough for a small
  // fixture file; the entry count is the little-endian 16-bit value at that offset.
  const std::size_t directory = at(4) | at(5) << 8 | at(6) << 16;
  const std::size_t count = at(directory) | at(directory + 1) << 8;
  // Each 12-byte entry holds tag, type, count and value; only tags 256 and 257, image width and
  // image length in TIFF, are rewritten.
  for (std::size_t e = 0; e < count; ++e) {
    const std::size_t entry = directory + 2 + 12 * e;
    const std::size_t tag = at(entry) | at(entry + 1) << 8;
    if (tag != 256 && tag != 257) continue;
    // Overwrites exactly the 10 bytes after the tag, so the entry keeps its place and the rest of
    // the directory does not move.
    bytes.replace(entry + 2, 10, std::string("\x04\0\x01\0\0\0\xFF\xFF\xFF\xFF", 10));
  }
  files::WriteAll(path, bytes);
}

class HostileInputTest : public ::testing::Test {
 protected:
  // An IMG set of seven 480 x 480 channels with their descriptions.
  void MakeImgSet(const std::string& base)
  {
    for (int k = 1; k <= 7; ++k) {
      // Channel k adds 9*k to the texture so the seven channels differ; for k = 7 the sum reaches
      // 250 + 63 = 313 and wraps to 57 in the uint8_t cast.
      test::MakeRawImg(dir_ / (base + std::to_string(k) + ".img"), 480, 480,
                       [k](int x, int y) { return static_cast<std::uint8_t>(Texture(x, y) + 9 * k); });
      Describe(base + std::to_string(k) + ".doc", "480", "480");
    }
  }
  void Describe(const std::string& name, const std::string& width, const std::string& height)
  {
    files::WriteLines(dir_ / name, {"satellit: LANDSAT5 04-08-2015 KAN1", "kanal   : 1", "spalten : " + width,
                                    "zeilen  : " + height, "min.grau: " + height, "max.grau: 255",
                                    "or.datei: NNN", "bild-xm :     0", "bild-ym :     0"});
  }
  // Sorted, so a listing taken before a command can be compared with one taken after, whatever
  // order List returns.
  std::vector<std::string> Names() const
  {
    std::vector<std::string> names;
    for (const files::DirEntry& e : files::List(dir_ / "*"))
      if (e.Name != "." && e.Name != "..") names.push_back(e.Name);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Searches only standard error, where every refusal here is expected.
  bool Mentions(const Outcome& o, const std::string& piece) const { return o.Err.find(piece) != std::string::npos; }

  // dir_ must stay declared before here_: members are built in declaration order, and here_ is
  // built from dir_.Path().
  test::TempDir dir_;
  test::CurrentFolder here_{dir_.Path()};
};

// info and load must both fail on the same patched file: info reports the size as too large, while
// load names the file, says that size does not fit before the image directory, and reports that no
// channel file was found.
TEST_F(HostileInputTest, TiffSizesThatOverflowAreRefusedWithTheirSize)
{
  MakeHugeTiff(dir_ / "riesig1.tif");
  const Outcome info = RunTool({"info", dir_ / "riesig1.tif"});
  EXPECT_EQ(info.Code, ExitFailure);
  EXPECT_TRUE(Mentions(info, "4294967295 x 4294967295 Pixeln zu groß")) << info.Err;

  const Outcome load = RunTool({"load", dir_ / "riesig1.tif"});
  EXPECT_EQ(load.Code, ExitFailure);
  EXPECT_TRUE(Mentions(load, "\"riesig1.tif\"")) << load.Err;
  EXPECT_TRUE(Mentions(load, "4294967295 x 4294967295 Pixeln passt nicht vor das Bildverzeichnis")) << load.Err;
  EXPECT_TRUE(Mentions(load, "Keine Kanaldatei von")) << load.Err;
}

TEST_F(HostileInputTest, ASetWithNothingUsableIsRefusedAndWritesNothing)
{
  struct Case {
    const char* Label;
    std::string Bytes;
    const char* Reason;
  };
  // A 2768-byte header that begins with "EHFA" and, by its own comment, carries a 64 x 48 size;
  // the IMG cases give it no tile data, 4096 * 3 bytes of it, or only its first 400 bytes, and
  // each must end in an unexpected end of file.
  std::string tiled(2768, '\0');
  tiled.replace(0, 4, "EHFA");
  tiled.replace(336, 8, std::string("\xD0\x41\x40\x00\x00\x00\x30\x00", 8));  // 64 x 48
  // A little-endian TIFF header whose directory offset is 0, which the expected reason reports as
  // outside the file.
  const std::string offsetZero("II*\0\0\0\0\0\x01\0\0\0", 12);
  for (const Case& c : {Case{"tif", offsetZero, "Das Bildverzeichnis liegt außerhalb der Datei (bei Byte 0)"},
                        Case{"img", tiled, "Unerwartetes Dateiende"},                           // no tiles
                        Case{"img", tiled + std::string(4096 * 3, '\x50'), "Unerwartetes Dateiende"},  // half
                        Case{"img", tiled.substr(0, 400), "Unerwartetes Dateiende"}}) {          // cut in its header
    // The label picks the extension and with it the reader, while the name stays satz1 so every
    // message can be checked for it.
    const std::string set = dir_ / (std::string("satz1.") + c.Label);
    files::WriteAll(set, c.Bytes);
    // All three commands must refuse each set with the same reason.
    for (const char* command : {"load", "ndvi", "cluster"}) {
      const Outcome o = RunTool({command, set});
      EXPECT_EQ(o.Code, ExitFailure) << command << " " << c.Reason;
      EXPECT_TRUE(Mentions(o, c.Reason)) << o.Err;
      EXPECT_TRUE(Mentions(o, "satz1")) << o.Err;
    }
    // Only the set file may remain, proving no command wrote anything; it is then removed so the
    // next case starts from an empty folder.
    EXPECT_EQ(Names(), std::vector<std::string>{files::NameOf(set)}) << c.Reason;
    files::Remove(set);
  }
}

// A symbolic link to /dev/null and then a FIFO take the place of channel 3, and pca must count
// both as a missing channel instead of reading them.
TEST_F(HostileInputTest, PcaCountsLinksToDevicesAndPipesAsMissingChannels)
{
  MakeImgSet("ug");
  files::Remove(dir_ / "ug3.img");
  // ASSERT stops the test if the link cannot be made, since the check would otherwise pass on a
  // plainly missing file.
  ASSERT_EQ(::symlink("/dev/null", (dir_ / "ug3.img").c_str()), 0);
  const Outcome linked = RunTool({"pca", dir_ / "ug1.img"});
  EXPECT_EQ(linked.Code, ExitFailure);
  EXPECT_TRUE(Mentions(linked, "ug3.img fehlt")) << linked.Err;

  files::Remove(dir_ / "ug3.img");
  // Opening a FIFO for reading without O_NONBLOCK blocks until a writer opens it, so a tool that
  // read it as a file would hang this test.
  ASSERT_EQ(::mkfifo((dir_ / "ug3.img").c_str(), 0600), 0);
  const Outcome piped = RunTool({"pca", dir_ / "ug1.img"});  // must not wait for a writer
  EXPECT_EQ(piped.Code, ExitFailure);
  EXPECT_TRUE(Mentions(piped, "ug3.img fehlt")) << piped.Err;
  // rfind(name, 0) == 0 tests for a prefix: no file beginning with "HK" may be left.
  for (const std::string& name : Names()) EXPECT_NE(name.rfind("HK", 0), 0u) << name;
}

TEST_F(HostileInputTest, AFailedCommandLeavesNoOutputBehind)
{
  MakeImgSet("ug");
  files::MakeDirectory(dir_ / "ordner");
  const std::vector<std::string> before = Names();
  struct Case {
    std::vector<std::string> Args;
    const char* Reason;
  };
  // Each call names as output an existing folder, "ordner", "..", or "."; the listing must then
  // equal the one taken before, so outputs named earlier in the same call, such as o.raw, must not
  // be left either.
  for (const Case& c :
       {Case{{"cluster", dir_ / "ug1.img", "--raster", dir_ / "o.raw", "--picture", dir_ / "ordner"},
             "Ist ein Verzeichnis"},
        Case{{"classify", dir_ / "ug1.img", "--sta", dir_ / "k.sta", "--raster", dir_ / "o.raw", "--picture", ".."},
             "Ist ein Verzeichnis"},
        Case{{"pca", dir_ / "ug1.img", "--report", "."}, "Ist ein Verzeichnis"}}) {
    const Outcome o = RunTool(c.Args);
    EXPECT_EQ(o.Code, ExitFailure) << c.Args[0];
    EXPECT_TRUE(Mentions(o, c.Reason)) << o.Err;
    EXPECT_EQ(Names(), before) << c.Args[0];
  }
}

TEST_F(HostileInputTest, OutputsAreWrittenThroughLinksAndNeverOverDevicesOrTheUsersFiles)
{
  MakeImgSet("ug");
  // A user's file named like a temporary copy of v.png; writing v.png must leave its content
  // "meins" untouched.
  files::WriteAll(dir_ / "v.png.tmp", "meins");
  // The link points to ziel.png, which does not exist yet; writing through link.png must create
  // it.
  ASSERT_EQ(::symlink("ziel.png", (dir_ / "link.png").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir_ / "pipe.png").c_str(), 0600), 0);
  for (const char* out : {"v.png", "link.png"}) {
    const Outcome o = RunTool({"view", dir_ / "ug1.img", "--channel", "1", "--out", dir_ / out});
    EXPECT_EQ(o.Code, ExitSuccess) << o.Err;
  }
  EXPECT_EQ(files::ReadAll(dir_ / "v.png.tmp"), "meins");
  // ziel.png must begin with the PNG signature, and link.png, checked with lstat so the link is
  // not followed, must still be a link and not a file put in its place.
  EXPECT_EQ(files::ReadHead(dir_ / "ziel.png", 4), "\x89PNG");
  struct stat info {};
  ASSERT_EQ(::lstat((dir_ / "link.png").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));

  // A FIFO as output is refused with its name and reason, and lstat shows it is still a FIFO
  // afterward.
  const Outcome piped = RunTool({"view", dir_ / "ug1.img", "--channel", "1", "--out", dir_ / "pipe.png"});
  EXPECT_EQ(piped.Code, ExitFailure);
  EXPECT_TRUE(Mentions(piped, "pipe.png")) << piped.Err;
  EXPECT_TRUE(Mentions(piped, "Ist keine gewöhnliche Datei")) << piped.Err;
  ASSERT_EQ(::lstat((dir_ / "pipe.png").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));

  // The same for an input: a pipe is not "missing".
  const Outcome scene = RunTool({"info", dir_ / "pipe.png"});
  EXPECT_EQ(scene.Code, ExitFailure);
  EXPECT_TRUE(Mentions(scene, "ist keine gewöhnliche Datei")) << scene.Err;
}

// A cut whose description promises more data than the channel file holds must be refused before
// writing, for both output kinds, --pix to a file and --name.
TEST_F(HostileInputTest, CutsThatCannotGiveASoundSetAreRefusedBeforeWriting)
{
  MakeImgSet("ug");
  // A cut set's description read as a scene's: its lines 4 and 5 promise
  // 65536 pixels per line and 65536 lines.
  files::WriteLines(dir_ / "ug1.doc", {"satellit: x", "kanal   : 1", "spalten : 480", "zeilen  : 65536",
                                       "min.grau: 65536"});
  for (const std::vector<std::string>& kind :
       {std::vector<std::string>{"--pix", dir_ / "k.img"}, std::vector<std::string>{"--name", "A"}}) {
    std::vector<std::string> args{"cut", dir_ / "ug1.img", "--at", "400,300", "--date", "d"};
    args.insert(args.end(), kind.begin(), kind.end());
    const Outcome promised = RunTool(args);
    EXPECT_EQ(promised.Code, ExitFailure) << kind[0];
    EXPECT_TRUE(Mentions(promised, "hinter dem Ende der Datei")) << promised.Err;
    EXPECT_TRUE(Mentions(promised, "Es wurde nichts geschrieben")) << promised.Err;
    // "unvollständig" must not appear: the refusal comes before writing, not as a partial result
    // reported as incomplete.
    EXPECT_FALSE(Mentions(promised, "unvollständig")) << promised.Err;
  }
  // Neither output kind may create a Projekte folder in the test folder.
  EXPECT_FALSE(files::Exists(dir_ / "Projekte"));

  // A template whose header is too short for the directory it names.
  Describe("ug1.doc", "480", "480");
  // The shipped template is copied into the test folder with its first byte set to 0, 7 and 26 in
  // turn, and each variant must be refused with the template's name and reason.
  std::string dini = files::ReadAll(std::string(VELUMBRA_DATA_DIR) + "/Dini.res");
  for (int length : {0, 7, 26}) {
    dini[0] = static_cast<char>(length);
    files::WriteAll(dir_ / "Dini.res", dini);
    const Outcome o = RunTool({"cut", dir_ / "ug1.img", "--at", "10,10", "--date", "d", "--tif", dir_ / "k.img"});
    EXPECT_EQ(o.Code, ExitFailure) << length;
    EXPECT_TRUE(Mentions(o, "Dini.res")) << o.Err;
    EXPECT_TRUE(Mentions(o, "Die TIF-Vorlage passt nicht")) << o.Err;
  }
  // No file whose name begins with "k" may remain, covering k.img from both parts of the test.
  for (const std::string& name : Names()) EXPECT_NE(name.rfind("k", 0), 0u) << name;
}

}  // namespace
}  // namespace velumbra::batch
