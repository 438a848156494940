// Opening raw scenes: kinds, derived names, sizes, zoom, not-loaded cases.
#include <gtest/gtest.h>

#include "cutter/scene_files.h"
#include "platform/files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Display box size in pixels, passed to OpenScene and ZoomForScene.
constexpr int BoxW = 880;
constexpr int BoxH = 608;

// A little-endian TIFF of a header and one directory right behind it: width
// and height of the given field type, no compression, grey; no pixels.
std::string DirectoryOnlyTiff(std::uint32_t width, std::uint32_t height, int type)
{
  // TIFF header: "II" for little-endian, 42, the first directory at offset 8, then that
  // directory's entry count of 4.
  std::string bytes("II*\0\x08\0\0\0\x04\0", 10);
  // Each directory entry is 12 bytes: tag and field type as little-endian 16-bit words, a count of
  // 1, then the value as four little-endian bytes, so a SHORT value sits in the first two.
  auto entry = [&](int tag, int entryType, std::uint32_t value) {
    const char field[12] = {static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8), static_cast<char>(entryType), 0,
                            1, 0, 0, 0, static_cast<char>(value), static_cast<char>(value >> 8),
                            static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    bytes.append(field, 12);
  };
  // Tags 256 and 257 are width and height, 259 is compression (1, none) and 262 is photometric
  // interpretation (1, black is zero).
  entry(256, type, width);
  entry(257, type, height);
  entry(259, 3, 1);
  entry(262, 3, 1);
  // A next-directory offset of 0 ends the directory chain. No pixel data follows, so the file is
  // far shorter than the tags claim.
  bytes.append(4, '\0');
  return bytes;
}

// Each Open replaces the workspace's viewer state, so V() describes the file opened last.
class SceneFilesTest : public ::testing::Test {
 protected:
  SceneOpenOutcome Open(const std::string& name) { return OpenScene(*ws_, dir_ / name, BoxW, BoxH); }
  const ViewerState& V() const { return ws_->Viewer; }
  void Write(const std::string& name, const std::string& bytes) { files::WriteAll(dir_ / name, bytes); }

  test::TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
};

TEST_F(SceneFilesTest, LanSceneTakesItsWidthFromTheHeaderAndNamesEightChannels)
{
  test::MakeLanScene(dir_.Path(), "scene", 8996, 3, 2, [](int x, int y) { return static_cast<std::uint8_t>(x + y + 1); });
  const auto out = Open("scene1.lan");
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().SceneKind, SceneLan);
  EXPECT_EQ(V().PixelsPerLine, 8996);
  // The line count comes from the whole file size, header included: (128 + 26988) / 8996 = 3 in
  // integer division.
  EXPECT_EQ(V().LineCount, (128 + 8996 * 3) / 8996);
  EXPECT_EQ(V().HeaderLength, 128);
  EXPECT_EQ(ws_->ChannelFileNames[1], dir_ / "scene1.LAN");
  EXPECT_EQ(ws_->ChannelFileNames[8], dir_ / "scene8.LAN");
  EXPECT_EQ(ws_->ChannelDocNames[3], dir_ / "scene3.DOC");
  // Only two of the eight channel files were written, and both are counted.
  EXPECT_EQ(out.FilesFound, 2);
  EXPECT_EQ(out.Status, "maxpixzeil =  8996 Zeilzahl =     3");
  EXPECT_EQ(V().ZoomFactor, 1);  // wider than the box, but not taller
}

TEST_F(SceneFilesTest, RawSceneOf3712LinesGetsZoomFour)
{
  std::string raw(static_cast<std::size_t>(3712) * 3712, '\x05');
  Write("msg01.raw", raw);
  // An empty second channel file still counts as found.
  Write("msg02.raw", "");
  const auto out = Open("msg01.raw");
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().PixelsPerLine, 3712);
  EXPECT_EQ(V().LineCount, 3712);
  EXPECT_EQ(V().ZoomFactor, 4);
  EXPECT_EQ(ws_->ChannelFileNames[11], dir_ / "msg11.RAW");
  EXPECT_EQ(out.FilesFound, 2);
}

TEST_F(SceneFilesTest, ImgSceneReadsItsSizeFromTheDescription)
{
  // "spalten" appears twice, and the later value, 700, is the one used, matching the image file's
  // 700 x 500 bytes.
  files::WriteLines(dir_ / "ug1.doc", {"satellit: X", "kanal   : 1", "spalten : 600", "spalten : 700", "zeilen  : 500"});
  Write("ug1.img", std::string(700 * 500, '\x40'));
  Open("ug1.img");
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().PixelsPerLine, 700);
  EXPECT_EQ(V().LineCount, 500);
  EXPECT_EQ(ws_->ChannelFileNames[2], dir_ / "ug2.IMG");

  // With an "EHFA" signature the file is not loadable.
  Write("ehfa1.img", "EHFA_HEADER_TAG" + std::string(100, '\0'));
  Open("ehfa1.img");
  EXPECT_EQ(V().SceneKind, SceneEhfa);
  EXPECT_FALSE(V().SceneLoaded);
  // The status still shows ug1.img's 700 and 500.
  EXPECT_EQ(SceneParameterStatus(V()), " zoo= 0 bart= 6 mpz=700 mzz= 500 HEAD=    0 gel=N");
}

TEST_F(SceneFilesTest, TiffNamesFollowTheCharacterBeforeTheDot)
{
  auto grey = [](int x, int y) { return static_cast<std::uint8_t>(x ^ y); };
  test::MakeGreyTiff(dir_ / "bild10.tif", 200, 150, true, grey);
  const auto out = Open("bild10.tif");
  EXPECT_TRUE(out.Message.empty());
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().PixelsPerLine, 200);
  EXPECT_EQ(V().LineCount, 150);
  EXPECT_EQ(V().HeaderLength, 8);
  // "bild10" ends in 0 before the dot, so that 0 stays and the digit in front of it carries the
  // channel, with channel 10 written as 0.
  EXPECT_EQ(ws_->ChannelFileNames[2], dir_ / "bild20.TIF");
  EXPECT_EQ(ws_->ChannelFileNames[10], dir_ / "bild00.TIF");
  EXPECT_EQ(ws_->ChannelDocNames[9], dir_ / "bild90.DOC");

  // A big-endian file with a one-digit name, where the last character itself is the channel digit.
  test::MakeGreyTiff(dir_ / "feld3.tif", 300, 120, false, grey);
  Open("feld3.tif");
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(ws_->ChannelFileNames[2], dir_ / "feld2.TIF");
  EXPECT_EQ(ws_->ChannelFileNames[10], dir_ / "feld0.TIF");
  // Without a channel-1 file the opened file is the scene's only channel.
  EXPECT_EQ(ws_->ChannelFileNames[1], dir_ / "feld3.tif");
}

TEST_F(SceneFilesTest, UnusableTiffsAreRefused)
{
  auto grey = [](int, int) { return std::uint8_t{9}; };
  struct Case {
    const char* name;
    int width, height, compression, photometric;
  };
  for (const Case& k : {Case{"pack1.tif", 200, 200, 5, 1}, Case{"rgb1.tif", 200, 200, 1, 2},
                        Case{"tiny1.tif", 100, 300, 1, 1}}) {
    test::MakeGreyTiff(dir_ / k.name, k.width, k.height, true, grey, k.compression, k.photometric);
    const auto out = Open(k.name);
    EXPECT_FALSE(V().SceneLoaded) << k.name;
    EXPECT_EQ(out.Message, "TIF-Format nicht m\xF6glich!") << k.name;
  }
  // A directory offset of 0x7FFFFFFF lies far past the end of the 8-byte file.
  Write("garbage1.tif", "II*\0\xFF\xFF\xFF\x7F");
  // The comma operator opens the file first, then reads the flag.
  EXPECT_FALSE((Open("garbage1.tif"), V().SceneLoaded));

  // A directory right behind the header that claims 200 x 200 pixels: the
  // probe's data offset comes out negative, so the scene is not loaded. The
  // same for width and height as LONG 0xFFFFFFFF, whose product overflows a
  // signed 64-bit size: the probe must not compute with it.
  Write("leer1.tif", DirectoryOnlyTiff(200, 200, 3));
  Write("riesig1.tif", DirectoryOnlyTiff(0xFFFFFFFF, 0xFFFFFFFF, 4));
  for (const char* name : {"leer1.tif", "riesig1.tif"}) {
    EXPECT_LT(ProbeTiff(dir_ / name).DataOffset, 0) << name;
    const auto out = Open(name);
    EXPECT_FALSE(V().SceneLoaded) << name;
    EXPECT_EQ(out.Message, "TIF-Format nicht m\xF6glich!") << name;
  }
  // The reason names the unsigned width and height read from the tags.
  EXPECT_EQ(Open("riesig1.tif").Reason, "Das Bild ist mit 4294967295 x 4294967295 Pixeln zu gro\xDF.");
}

// The literals are split after the \xDF and \xF6 escapes wherever an e or c follows, because a hex
// escape would otherwise take those hex digits too.
TEST_F(SceneFilesTest, ScenesThatDoNotLoadSayWhyInWords)
{
  struct Case {
    const char* Name;
    std::string Bytes;
    const char* Reason;
  };
  // Each file fails a different check, and the reason must say which one: directory offset 0, no
  // byte order mark, a LAN header without a width, an incomplete PGM header, a wrong PGM
  // identifier, a width outside 1751 to 5499, no full line of pixels, or an unknown extension.
  for (const Case& c :
       {Case{"null1.tif", std::string("II*\0\0\0\0\0", 8), "Das Bildverzeichnis liegt au\xDF" "erhalb der Datei (bei Byte 0)."},
        Case{"bild1.tif", "GIF89a", "Keine TIF-Datei: die Kennung \"II\" oder \"MM\" fehlt."},
        Case{"kopf1.lan", "HEAD74", "Der Kopf nennt keine Pixelzahl je Zeile (Byte 16 und 17)."},
        Case{"kurz01.pgm", "P5\n3000\n", "Der PGM-Kopf ist unvollst\xE4ndig: Kennung, Gr\xF6\xDF" "e und H\xF6" "chstwert "
                                         "fehlen in den ersten 100 Byte."},
        Case{"farbe01.pgm", "P6\n3000 2\n255\n", "Die Kennung ist \"P6\" statt \"P5\" (Graustufen, ein Byte je Pixel)."},
        Case{"klein01.pgm", "P5\n100 2\n255\n", "Die Gr\xF6\xDF" "enzeile \"100 2\" nennt keine Breite von 1751 bis 5499 Pixeln."},
        Case{"leer01.pgm", "P5\n3000 2\n255\n", "Die Datei enth\xE4lt keine ganze Zeile von 3000 Pixeln."},
        Case{"bild.gif", "GIF89a", "Unbekannte Endung: Szenen enden auf LAN, IMG, RAW, PGM, TIF, DGM oder PL1 bis PL6."}}) {
    Write(c.Name, c.Bytes);
    const auto out = Open(c.Name);
    EXPECT_FALSE(V().SceneLoaded) << c.Name;
    EXPECT_EQ(out.Reason, c.Reason) << c.Name;
  }
}

// The comment line is skipped but still counted in HeaderLength; PgmHeaderText joins the
// identifier, the size line and the maximum with '+'.
TEST_F(SceneFilesTest, PgmHeaderSkipsCommentLines)
{
  const std::string header = "P5\n# gemessen 2004\n2000 30\n255\n";
  Write("modis01.pgm", header + std::string(2000 * 30, '\x21'));
  Open("modis01.pgm");
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().HeaderLength, static_cast<int>(header.size()));
  EXPECT_EQ(V().PgmHeaderText, "P5+2000 30+255");
  EXPECT_EQ(V().PixelsPerLine, 2000);
  // The header is 3 + 16 + 8 + 4 = 31 bytes, so (31 + 60000) / 2000 = 30 lines.
  EXPECT_EQ(V().LineCount, static_cast<int>((header.size() + 60000) / 2000));
  EXPECT_EQ(ws_->ChannelFileNames[3], dir_ / "modis03.PGM");

  // A non-numeric size line, identifier P2, width 1700 and a header that stops after P5 each leave
  // the scene unloaded.
  for (const char* broken : {"P5\nabc\n255\n", "P2\n2000 30\n255\n", "P5\n1700 30\n255\n", "P5\n"}) {
    Write("bad01.pgm", std::string(broken) + std::string(4000, '\x21'));
    Open("bad01.pgm");
    EXPECT_FALSE(V().SceneLoaded) << broken;
  }
}

TEST_F(SceneFilesTest, TenBitMsgStripsAreNamedByBand)
{
  const std::string name = "HMSG1_IR_108_04011200.pgm";
  Write(name, "P5\n3712 3712\n1023\n" + std::string(7424 * 4, '\x01'));
  Open(name);
  EXPECT_TRUE(V().SceneLoaded);
  // With a maximum of 1023 a line holds 2 x 3712 = 7424 bytes, so (18 + 29696) / 7424 = 4 lines.
  EXPECT_EQ(V().SampleMode, 2);
  EXPECT_EQ(V().PixelsPerLine, 7424);
  EXPECT_EQ(V().LineCount, 4);
  // Other channels swap only the band part of the name and keep the rest.
  EXPECT_EQ(ws_->ChannelFileNames[2], dir_ / "HMSG1_VIS008_04011200.pgm");
  EXPECT_EQ(ws_->ChannelFileNames[11], dir_ / "HMSG1_IR_134_04011200.pgm");
}

TEST_F(SceneFilesTest, PlScenesFallBackToPl6AndDgmIsOneFile)
{
  for (const char* n : {"alpen.PL1", "alpen.PL2", "alpen.PL6"}) Write(n, "x");
  const auto pl = Open("alpen.PL1");
  EXPECT_EQ(V().SceneKind, ScenePl);
  // There is no alpen.PL3, so channel 3 falls back to alpen.PL6.
  EXPECT_EQ(ws_->ChannelFileNames[3], dir_ / "alpen.PL6");
  // The width is 2700 even though each file holds a single byte.
  EXPECT_EQ(V().PixelsPerLine, 2700);
  EXPECT_EQ(pl.FilesFound, 3);

  Write("karte4.DGM", std::string(2400 * 3, '\x10'));
  const auto dgm = Open("karte4.DGM");
  EXPECT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().LineCount, 3);
  EXPECT_EQ(ws_->ChannelFileNames[1], dir_ / "karte4.DGM");
  EXPECT_EQ(dgm.SelectorMax, 1);
}

TEST_F(SceneFilesTest, BrokenLanFilesAreNotLoaded)
{
  std::string zeroWidth(128 + 100, '\0');
  Write("null1.lan", zeroWidth);
  Open("null1.lan");
  EXPECT_FALSE(V().SceneLoaded);
  Write("kurz1.lan", "HEAD74");
  Open("kurz1.lan");
  EXPECT_FALSE(V().SceneLoaded);
  Open("fehlt1.lan");
  EXPECT_FALSE(V().SceneLoaded);
  Open("notiz.txt");
  EXPECT_EQ(V().SceneKind, SceneNone);
  EXPECT_FALSE(V().SceneLoaded);
}

TEST(ZoomRuleTest, FactorGrowsWithTheSceneSize)
{
  struct Case {
    int ppl, lines, zoom;
  };
  // In these cases the factor rises with size; a scene wider than the box but not taller (2000 x
  // 300) stays at 1.
  for (const Case& k : {Case{600, 400, 1}, Case{900, 700, 2}, Case{1800, 1300, 3}, Case{3712, 3712, 4},
                        Case{8996, 7000, 5}, Case{15000, 10000, 6}, Case{2000, 300, 1}, Case{400, 300, 1}}) {
    EXPECT_EQ(ZoomForScene(k.ppl, k.lines, true, BoxW, BoxH), k.zoom) << k.ppl << "x" << k.lines;
  }
  // With the third argument false, the 3712 x 3712 scene gets 0 instead of 4.
  EXPECT_EQ(ZoomForScene(3712, 3712, false, BoxW, BoxH), 0);
}

}  // namespace
}  // namespace velumbra
