// The viewer's menus: elevation tiles, the file tools, picture input and
// output, settings files and the full-resolution export, through the window.
#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include "cutter/elevation_import.h"
#include "cutter/viewer_outputs.h"
#include "cutter/viewer_window.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_context.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Every test starts from a small Dini.res in the test folder. The explicit length 8 keeps the zero
// bytes, which a plain string literal would stop at.
class ViewerMenusTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    files::WriteAll("Dini.res", std::string("\x02\x00\x00\x03\x00\x00\x00\x00", 8) + "HHTTT");
    viewer_ = std::make_unique<THRPX>(ctx_);
  }

  void Trigger(const char* item) { viewer_->MenuItem(item)->trigger(); }
  void Click(int x, int y) { QTest::mouseClick(viewer_->PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

  // A MODIS strip of 2048 x 60 pixels, pixel (x, y) = (x + 5y) mod 240 + 11
  // (no byte 10, which would end the header among the first 100 bytes).
  void OpenPgm()
  {
    // A binary PGM: the header, then 2048 * 60 = 122880 one-byte pixels with values 11..250.
    std::string bytes = "P5\n2048 60\n255\n";
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 2048; ++x) bytes += static_cast<char>((x + 5 * y) % 240 + 11);
    files::WriteAll(dir_ / "modis01.pgm", bytes);
    // The answer is queued for the file dialog that OnDateiClick opens.
    dialogs_.AnswerOpen(dir_ / "modis01.pgm");
    viewer_->OnDateiClick();
    ASSERT_TRUE(ws_->Viewer.SceneLoaded);
  }

  std::vector<std::string> Messages() const { return dialogs_.Messages(); }

  test::TempDir dir_;
  test::CurrentFolder here_{dir_.Path()};
  std::unique_ptr<THRPX> viewer_;
};

TEST_F(ViewerMenusTest, FourTilesAreJoinedAndOpenedAsAnElevationScene)
{
  // A tile is 1201 rows of 1201 two-byte samples, so 1201 * 2402 = 2884802 bytes.
  const std::string tile(static_cast<std::size_t>(1201) * 2402, '\x0B');  // every sample 0x0B0B = 2827
  for (const char* name : {"a.hgt", "b.hgt", "c.hgt"}) files::WriteAll(dir_ / name, tile);
  // kurz.hgt holds only 1199 rows.
  files::WriteAll(dir_ / "kurz.hgt", tile.substr(0, 1199 * 2402));

  // A cancelled third dialog writes nothing.
  dialogs_.AnswerOpen(dir_ / "a.hgt");
  dialogs_.AnswerOpen(dir_ / "b.hgt");
  dialogs_.AnswerOpen(std::nullopt);
  // Three rounds follow: a cancelled third dialog, a short fourth tile, and four whole tiles.
  Trigger("4*hgt->dgm16");
  EXPECT_FALSE(files::Exists("karte16.DGM"));

  // A short tile: a message naming it, and no output.
  for (const char* name : {"a.hgt", "b.hgt", "c.hgt", "kurz.hgt"}) dialogs_.AnswerOpen(dir_ / name);
  Trigger("4*hgt->dgm16");
  // Exactly one message is shown. It names the short file and its place as the lower right tile.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("kurz.hgt"), std::string::npos);
  EXPECT_NE(Messages()[0].find("unten rechts"), std::string::npos);
  EXPECT_FALSE(files::Exists("karte16.DGM"));

  // Reusing a.hgt as the fourth tile is accepted.
  for (const char* name : {"a.hgt", "b.hgt", "c.hgt", "a.hgt"}) dialogs_.AnswerOpen(dir_ / name);
  Trigger("4*hgt->dgm16");
  // 5760000 = 2400 * 2400, matching the 2400 lines of the opened scene.
  EXPECT_EQ(files::SizeOf("karte16.DGM"), 5760000);
  EXPECT_EQ(ws_->Viewer.SceneKind, SceneDgm);
  EXPECT_EQ(ws_->Viewer.LineCount, 2400);
  EXPECT_TRUE(ws_->Viewer.SceneLoaded);
  // Every sample holds the same value, so any two shown pixels match.
  EXPECT_EQ(viewer_->PaintBox6->Picture().Pixel(5, 5), viewer_->PaintBox6->Picture().Pixel(400, 300));
  // Every queued answer across all three rounds was taken, with none left over.
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(ViewerMenusTest, SettingsAreSavedAndLoadedThroughTheirFiles)
{
  viewer_->SpinEdit(3)->setValue(40);
  viewer_->OnPaletteClick(4);
  dialogs_.AnswerSave(dir_ / "klasse.ein");
  Trigger("Speichern");
  const std::vector<std::string> lines = files::ReadLines(dir_ / "klasse.ein");
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines[0], "1001");
  EXPECT_EQ(lines[2], "1040");
  EXPECT_EQ(lines[49], "1004");

  // The edited copy holds a new value, an unreadable line and a zoom that must be ignored.
  std::vector<std::string> edited = lines;
  edited[2] = "1077";
  edited[3] = "abc";
  edited[10] = "1006";  // the zoom factor is not loaded
  files::WriteLines(dir_ / "anders.ein", edited);
  // 99 is set only so that it can be seen replaced by the stored 128.
  viewer_->SpinEdit(4)->setValue(99);
  dialogs_.AnswerOpen(dir_ / "anders.ein");
  Trigger("Laden");
  EXPECT_EQ(viewer_->SpinEdit(3)->value(), 77);
  EXPECT_EQ(viewer_->SpinEdit(4)->value(), 128);  // "abc" kept the entry Speichern stored
  EXPECT_EQ(viewer_->SpinEdit(20)->value(), 3);

  // Holen brings back what Merken (through Speichern) stored, palette too.
  viewer_->OnPaletteClick(0);
  // SpinEdit3's 77 is the value Laden read, so Holen returns the block as Laden left it.
  Trigger("Holen");
  EXPECT_EQ(viewer_->SpinEdit(3)->value(), 77);
  EXPECT_EQ(ws_->Viewer.ViewerPaletteNumber, 4);
}

TEST_F(ViewerMenusTest, PicturesGoToBmpAndJpegFilesAndComeBack)
{
  OpenPgm();
  // Three save names are queued. "bild" gets .bmp added, "zwei.BMP" is kept as typed, and
  // "drei.png" is refused with one message and no file.
  dialogs_.AnswerSave(dir_ / "bild");
  dialogs_.AnswerSave(dir_ / "zwei.BMP");
  dialogs_.AnswerSave(dir_ / "drei.png");
  for (int i = 0; i < 3; ++i) Trigger("SCR-->BMP");
  EXPECT_EQ(ReadBmp(dir_ / "bild.bmp"), ws_->ScreenBitmap);
  EXPECT_TRUE(files::IsFile(dir_ / "zwei.BMP"));
  EXPECT_FALSE(files::Exists(dir_ / "drei.png"));
  ASSERT_EQ(Messages().size(), 1u);  // why nothing was saved

  dialogs_.AnswerSave(dir_ / "teil");
  // A name without an extension gets .jpg, and the 700*500 JPEG keeps its width of 700.
  Trigger("700*500-->JPG");
  EXPECT_EQ(ReadJpeg(dir_ / "teil.jpg").Width(), 700);
  // ganz.jpeg keeps its own extension, and the whole screen gives 608 lines.
  dialogs_.AnswerSave(dir_ / "ganz.jpeg");
  Trigger("SCR-->JPG");
  EXPECT_EQ(ReadJpeg(dir_ / "ganz.jpeg").Height(), 608);

  // Clipboard and picture files into the picture.
  Trigger("Clipboard->SCR");
  EXPECT_EQ(Messages().back(), "Kein Bild im Zwischenspeicher!");
  Trigger("Scr -> Clipboard");
  // The bitmap is replaced by a 10 x 10 red one, so Clipboard->SCR can be seen restoring the
  // 880-wide copy.
  ws_->ScreenBitmap = Surface(10, 10, clRed);
  Trigger("Clipboard->SCR");
  EXPECT_EQ(ws_->ScreenBitmap.Width(), 880);
  dialogs_.AnswerOpenPicture(dir_ / "teil.jpg");
  // After the 700-wide JPEG is loaded, x = 800 lies outside the picture, where the paint box shows
  // its background.
  Trigger("JPG800*600->SCR");
  EXPECT_EQ(ws_->ScreenBitmap.Width(), 700);
  EXPECT_EQ(viewer_->PaintBox6->Picture().Pixel(800, 10), viewer_->PaintBox6->Background());
}

TEST_F(ViewerMenusTest, TextsOnThePicture)
{
  OpenPgm();
  // The picture is made white first, so any text Bildinfo draws makes it differ.
  viewer_->PaintBox6->Picture().Fill(clWhite);
  Trigger("Bildinfo");
  const Surface info = viewer_->PaintBox6->Picture();
  EXPECT_NE(info, Surface(880, 608, clWhite));

  FontSpec big;
  big.PixelHeight = 30;
  big.Colour = clRed;
  // The font dialog is answered with a 30-pixel red font. The labelling text comes from Button7.
  dialogs_.AnswerFont(big);
  Trigger("Schriftart/Farbe");
  viewer_->Button7->setText("Beschriftung");
  Trigger("Beschriften");
  bool red = false;
  // The band x 500..699, y 20..59 is searched for at least one red pixel.
  for (int y = 20; y < 60 && !red; ++y)
    for (int x = 500; x < 700 && !red; ++x) red = viewer_->PaintBox6->Picture().Pixel(x, y) == clRed;
  EXPECT_TRUE(red);
  EXPECT_EQ(ws_->ScreenBitmap, viewer_->PaintBox6->Picture());

  // The channel's description on aqua, each line with ten blanks behind it.
  files::WriteLines(dir_ / "modis01.doc", {"satellit: TERRA", "kanal   : 1"});
  viewer_->PaintBox6->Picture().Fill(clWhite);
  Trigger("*.DOC zeigen");
  // Only aqua pixels are counted: more than 1000 of the 290 x 32 = 9280 pixels in the area must be
  // aqua.
  int aqua = 0;
  for (int y = 10; y < 42; ++y)
    for (int x = 10; x < 300; ++x) aqua += viewer_->PaintBox6->Picture().Pixel(x, y) == clAqua;
  EXPECT_GT(aqua, 1000);
}

TEST_F(ViewerMenusTest, SwitchesSetAndClearTheirFlags)
{
  struct Case {
    const char* on;
    const char* off;
    std::function<bool()> flag;
  };
  // Each case holds the off caption, the on caption and a reader of the flag they set.
  const Case cases[] = {{"Vorein: EIN", "Vorein: AUS", [this] { return ws_->Viewer.PresetsOn; }},
                        {"SchreibEntEIN", "SchreibEntAUS", [this] { return ws_->ClearReadOnly; }},
                        {"KoordEIN", "KoordAUS", [this] { return ws_->CoordsOn; }}};
  for (const Case& c : cases) {
    // Off is triggered first, so a pass cannot come from the starting value.
    Trigger(c.off);
    EXPECT_FALSE(c.flag()) << c.off;
    Trigger(c.on);
    EXPECT_TRUE(c.flag()) << c.on;
  }
}

TEST_F(ViewerMenusTest, FullResolutionExportOfTheWholeScene)
{
  // Without a scene the export is refused at once with one message.
  Trigger("MODIS->JPG");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Funktion nicht m\xF6glich:Bild zu klein!");
  OpenPgm();
  // MSG-->JPG arms even so; the size check and its message come only with the click.
  Trigger("MSG-->JPG");  // 3712 x 3712 does not fit this strip: said on the click
  Click(100, 20);
  EXPECT_EQ(Messages().back(), "Funktion nicht m\xF6glich:Bild zu klein!");

  Trigger("MODIS->JPG");
  EXPECT_TRUE(ws_->Viewer.ArmedExport);
  // The dialog's proposed name is fixed for MODIS, and the chosen path modis.jpg is used instead.
  dialogs_.AnswerSave(dir_ / "modis.jpg");
  Click(300, 30);
  EXPECT_FALSE(ws_->Viewer.ArmedExport);
  EXPECT_EQ(dialogs_.FileRequests().back().FileName, "MODISTest.JPG");
  // After the export the cut is disarmed, the band is back at 1720 and the picture matches
  // ScreenBitmap.
  EXPECT_EQ(ws_->Viewer.BandX, 1720);
  EXPECT_EQ(viewer_->PaintBox6->Picture(), ws_->ScreenBitmap);

  // The JPEG shows channel 1 drawn at full resolution, within JPEG's error.
  ViewerControls c;
  // The reference is drawn with the same stretch bounds from SpinEdits 1 and 2, over the whole
  // 2048 x 60 strip.
  c.Set(1, viewer_->SpinEdit(1)->value());
  c.Set(2, viewer_->SpinEdit(2)->value());
  const Surface drawn = DrawFullResolution(*ws_, c, ExportStart{}, ExportSize{2048, 60});
  EXPECT_NE(drawn.Pixel(2047, 59), clWhite);
  const Surface written = ReadJpeg(dir_ / "modis.jpg");
  ASSERT_EQ(written.Width(), 2048);
  ASSERT_EQ(written.Height(), 60);
  long error = 0;
  int worst = 0;
  // Each of the three 8-bit colour parts is compared at shifts 0, 8 and 16. The mean absolute
  // error over 2048 * 60 * 3 = 368640 samples must stay below 3, and no single sample may differ
  // by 48 or more.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 2048; ++x)
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>((written.Pixel(x, y) >> shift) & 0xFF) -
                               static_cast<int>((drawn.Pixel(x, y) >> shift) & 0xFF));
        error += d;
        worst = std::max(worst, d);
      }
  EXPECT_LT(static_cast<double>(error) / (2048.0 * 60 * 3), 3.0);
  EXPECT_LT(worst, 48);
}

TEST_F(ViewerMenusTest, FileToolsInspectPrintAndConvert)
{
  test::MakeGreyTiff(dir_ / "ii.tif", 200, 150, true, [](int x, int) { return static_cast<std::uint8_t>(x); });
  const Surface before = viewer_->PaintBox6->Picture();
  dialogs_.AnswerOpen(dir_ / "ii.tif");
  // Button16 shows the chosen TIF, so the paint box changes.
  QTest::mouseClick(viewer_->Button("Button16"), Qt::LeftButton);
  EXPECT_NE(viewer_->PaintBox6->Picture(), before);
  dialogs_.AnswerOpen(dir_ / "ii.tif");
  Trigger("TIFKoDru");
  ASSERT_FALSE(printer_.Lines().empty());
  EXPECT_EQ(printer_.Lines()[2], "Bild   =      30000");

  // The thermal conversion needs a TIF scene; then its checks decide.
  Trigger("*6X.TIF->*06.TIF");
  // With no TIF scene loaded, the conversion stops at once.
  EXPECT_EQ(Messages().back(), "Keine TIF-Datei!");
  test::MakeGreyTiff(dir_ / "sz10.tif", 8000, 102, true, [](int, int) { return std::uint8_t{50}; });
  test::MakeGreyTiff(dir_ / "sz6x.tif", 3900, 51, true, [](int, int) { return std::uint8_t{90}; });
  dialogs_.AnswerOpen(dir_ / "sz10.tif");
  viewer_->OnDateiClick();
  ASSERT_TRUE(ws_->Viewer.SceneLoaded);
  dialogs_.AnswerOpen(dir_ / "sz6x.tif");
  // With the 8000 x 102 scene loaded and the 3900 x 51 file chosen, the checks report error 1 and
  // channel 6's file is not written.
  Trigger("*6X.TIF->*06.TIF");
  EXPECT_EQ(Messages().back(), "Fehler Nr.:     1");
  EXPECT_FALSE(files::Exists(ws_->ChannelFileNames[6]));

  // MODsub->PGM: refused names and a JPEG without the MODIS markers write nothing.
  WriteJpeg(dir_ / "foto.jpg", Surface(30, 20, RGB(10, 20, 30)));
  std::string moved = files::ReadAll(dir_ / "foto.jpg");
  // anders.jpg is foto.jpg with one byte set to zero.
  moved[158] = '\0';
  files::WriteAll(dir_ / "anders.jpg", moved);
  // Three refused runs are queued in order: the name ../m, then the name m with the answer 14,
  // then anders.jpg with 143. Each leaves one message and no m0* file.
  dialogs_.AnswerOpenPicture(dir_ / "foto.jpg");
  dialogs_.AnswerInput("../m");
  dialogs_.AnswerOpenPicture(dir_ / "foto.jpg");
  dialogs_.AnswerInput("m");
  dialogs_.AnswerInput("14");
  dialogs_.AnswerOpenPicture(dir_ / "anders.jpg");
  dialogs_.AnswerInput("m");
  dialogs_.AnswerInput("143");
  const std::size_t shown = Messages().size();
  for (int i = 0; i < 3; ++i) Trigger("MODsub->PGM");
  EXPECT_EQ(Messages().size(), shown + 3);
  EXPECT_TRUE(files::List(dir_ / "m0*").empty());
  dialogs_.AnswerOpenPicture(dir_ / "foto.jpg");
  dialogs_.AnswerInput("m");
  dialogs_.AnswerInput("143");
  Trigger("MODsub->PGM");
  // The accepted run writes one PGM per digit of 143: m01, m04 and m03.
  for (const char* name : {"m01.pgm", "m04.pgm", "m03.pgm"}) EXPECT_TRUE(files::IsFile(dir_ / name)) << name;
  EXPECT_EQ(viewer_->Button7->text(), "20  30  20  30");
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

}  // namespace
}  // namespace velumbra
