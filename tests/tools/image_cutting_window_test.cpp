// "Bild-Schneiden" through its buttons: pictures from the clipboard, a JPEG
// and a TIFF file; the PGM and .pix files byte for byte against what the
// test computes from the picture; and the core's frame size and names.
#include "tools/image_cutting_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/image_cutting.h"
#include "tools/picture_description.h"

namespace velumbra {
namespace {

// A colour that differs from pixel to pixel, so any shift between picture, view and files shows
// up.
TColor PatternColour(int x, int y) { return RGB((x * 7 + y) % 256, (x + y * 3) % 256, (x * y) % 251); }

Surface PatternPicture(int width, int height)
{
  Surface s(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.SetPixel(x, y, PatternColour(x, y));
  return s;
}

class ImageCuttingWindowTest : public ::testing::Test {
 protected:
  // Each test builds a new window on a fresh TestContext; TearDown checks that every queued dialog
  // answer was taken.
  void SetUp() override { window_ = new TBildEIN(t_.ctx_); }
  void TearDown() override
  {
    // QPointer turns null if the window was already destroyed, and deleting null does nothing.
    delete window_;
    EXPECT_TRUE(t_.dialogs_.AllAnswersUsed());
  }
  // Clicks the button the window hands out under that name.
  void Click(const char* button) { window_->Button(button)->click(); }
  // The pixel the paint box currently shows at view position x, y.
  TColor Shown(int x, int y) const { return window_->PaintBox1->Picture().Pixel(x, y); }

  test::TempDir dir_;
  test::TestContext t_;
  QPointer<TBildEIN> window_;
};

TEST_F(ImageCuttingWindowTest, TheClipboardPictureIsShownAndScrolled)
{
  t_.clipboard_.SetBitmap(PatternPicture(1000, 700));
  Click("Button1");
  // A 1000 by 700 picture in the 880 by 600 view leaves 700 - 600 = 100 rows on ScrollBar1 and
  // 1000 - 880 = 120 columns on ScrollBar2.
  EXPECT_EQ(window_->ScrollBar1->maximum(), 100);
  EXPECT_EQ(window_->ScrollBar2->maximum(), 120);
  EXPECT_EQ(Shown(879, 599), PatternColour(879, 599));
  // Scrolling by 50 columns and 30 rows puts picture pixel (50, 30) at the view's corner and the
  // last pixel (879, 599) at view position (829, 569).
  window_->ScrollBar2->setValue(50);
  window_->ScrollBar1->setValue(30);
  EXPECT_EQ(Shown(0, 0), PatternColour(50, 30));
  EXPECT_EQ(Shown(829, 569), PatternColour(879, 599));

  // "SCR->Clipboard" puts the view there.
  Click("Button4");
  const Surface copy = t_.clipboard_.GetBitmap();
  // The copy has the view's size, 880 by 600, and starts at the scrolled corner.
  ASSERT_EQ(copy.Width(), 880);
  ASSERT_EQ(copy.Height(), 600);
  EXPECT_EQ(copy.Pixel(0, 0), PatternColour(50, 30));

  // A picture smaller than the view: no negative scroll range.
  t_.clipboard_.SetBitmap(PatternPicture(600, 400));
  Click("Button1");
  // 600 by 400 fits inside the view, so both ranges stay at 0 instead of 400 - 600 = -200 and 600
  // - 880 = -280.
  EXPECT_EQ(window_->ScrollBar1->maximum(), 0);
  EXPECT_EQ(window_->ScrollBar2->maximum(), 0);
  EXPECT_EQ(Shown(599, 399), PatternColour(599, 399));

  // Button2 hides the window and drops its picture.
  Click("Button2");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(window_->Picture().IsEmpty());
}

TEST_F(ImageCuttingWindowTest, AnEmptyClipboardIsReportedOnceWhileItStaysEmpty)
{
  Click("Button1");
  window_->PaintBox1->Invalidate();
  window_->PaintBox1->Invalidate();
  // Three tries on the empty clipboard give two messages in all; after a picture has been shown,
  // emptying the clipboard again gives a third.
  EXPECT_EQ(t_.dialogs_.Messages(), std::vector<std::string>(2, "Kein Bild in der Zwischenablage!"));
  t_.clipboard_.SetBitmap(PatternPicture(10, 10));
  window_->PaintBox1->Invalidate();
  EXPECT_EQ(Shown(9, 9), PatternColour(9, 9));
  t_.clipboard_.Clear();
  window_->PaintBox1->Invalidate();
  EXPECT_EQ(t_.dialogs_.Messages().size(), 3u);
}

TEST_F(ImageCuttingWindowTest, AJpegBecomesThreePgmFilesBlueGreenRed)
{
  const std::string jpeg = dir_ / "foto.jpg";
  WriteJpeg(jpeg, PatternPicture(40, 30));
  // Comparisons use the decoded JPEG rather than the pattern, since JPEG compression changes pixel
  // values.
  const Surface decoded = ReadJpeg(jpeg);
  t_.dialogs_.AnswerOpenPicture(jpeg);
  Click("Button3");
  EXPECT_EQ(t_.clipboard_.GetBitmap(), decoded);
  EXPECT_EQ(window_->Picture(), decoded);
  EXPECT_EQ(Shown(39, 29), decoded.Pixel(39, 29));

  // The first input is the base name, the second three digits; each digit names one file, taking
  // blue, green and red in turn.
  t_.dialogs_.AnswerInput("abc");
  t_.dialogs_.AnswerInput("143");
  Click("Button6");
  EXPECT_TRUE(t_.dialogs_.Messages().empty());
  // Files named by the digits take blue, green and red.
  const std::pair<const char*, int (*)(TColor)> files[] = {
      {"abc01.pgm", BlueOf}, {"abc04.pgm", GreenOf}, {"abc03.pgm", RedOf}};
  for (const auto& [name, part] : files) {
    SCOPED_TRACE(name);
    // Each PGM is the P5 header with the picture's size, then one byte per pixel, row after row.
    std::string expected = "P5\n# MODIS1024\n40 30\n255\n";
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x) expected.push_back(static_cast<char>(part(decoded.Pixel(x, y))));
    EXPECT_EQ(files::ReadAll(dir_ / name), expected);
  }
}

TEST_F(ImageCuttingWindowTest, TypedNamesThatCannotStandInAFileNameAreRefused)
{
  const std::string jpeg = dir_ / "foto.jpg";
  WriteJpeg(jpeg, PatternPicture(8, 8));
  t_.dialogs_.AnswerOpenPicture(jpeg);
  Click("Button3");
  // A slash in the name, a blank name, two digits instead of three, and a non-digit each give one
  // message and write no file.
  const std::pair<std::string, std::string> typed[] = {{"a/b", "143"}, {" ", "143"}, {"abc", "14"}, {"abc", "1x3"}};
  for (const auto& [name, channels] : typed) {
    t_.dialogs_.AnswerInput(name);
    t_.dialogs_.AnswerInput(channels);
    Click("Button6");
  }
  EXPECT_EQ(t_.dialogs_.Messages().size(), 4u);
  EXPECT_EQ(files::List(dir_ / "*.pgm").size(), 0u);
}

TEST_F(ImageCuttingWindowTest, Scr143AndScr526WriteSixteenBitChannelsOfTheViewWithTheirDescriptions)
{
  t_.clipboard_.SetBitmap(PatternPicture(1000, 700));
  Click("Button1");
  // The files are 600 by 600 from the picture's own top-left, not from the scrolled view.
  window_->ScrollBar1->setValue(40);  // the files take the picture's top-left all the same
  struct Case {
    const char* Button;
    int Channels[3];
  };
  for (const Case& c : {Case{"Button7", {1, 4, 3}}, Case{"Button8", {5, 2, 6}}}) {
    SCOPED_TRACE(c.Button);
    t_.dialogs_.AnswerSave(dir_ / "schirm.pix");
    Click(c.Button);
    int (*const parts[3])(TColor) = {BlueOf, GreenOf, RedOf};
    for (int f = 0; f < 3; ++f) {
      // Channels 1, 4, 3 give schirm1, schirm4 and schirm3 for blue, green and red; Button8 does
      // the same with 5, 2, 6.
      const std::string base = dir_ / ("schirm" + std::to_string(c.Channels[f]));
      std::string expected;
      for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
          // Each .pix pixel takes two bytes, a zero high byte first, then the colour part.
          expected.push_back('\0');
          expected.push_back(static_cast<char>(parts[f](PatternColour(x, y))));
        }
      EXPECT_EQ(files::ReadAll(base + ".pix"), expected);
      const auto lines = files::ReadLines(base + ".doc");
      // Each of the three files gets its own .doc with the same description of a 600-pixel square
      // picture.
      EXPECT_EQ(lines, ScreenPictureDescriptionLines(600));
      EXPECT_EQ(lines.at(3), "columns     : 600");
      EXPECT_EQ(lines.at(4), "rows        : 600");
    }
  }
}

TEST_F(ImageCuttingWindowTest, ATiffIsTakenAndABadOneKeepsTheClipboard)
{
  const std::string tif = dir_ / "grau.tif";
  // The TIFF is big-endian; pixel (3, 2) holds 3 * 8 + 2 = 26 and comes back as grey RGB(26, 26,
  // 26).
  test::MakeGreyTiff(tif, 30, 20, false, [](int x, int y) { return static_cast<std::uint8_t>(x * 8 + y); });
  t_.clipboard_.SetBitmap(PatternPicture(5, 5));
  t_.dialogs_.AnswerOpen(tif);
  Click("Button5");
  const Surface taken = t_.clipboard_.GetBitmap();
  ASSERT_EQ(taken.Width(), 30);
  EXPECT_EQ(taken.Pixel(3, 2), RGB(26, 26, 26));
  EXPECT_EQ(Shown(3, 2), RGB(26, 26, 26));
  EXPECT_EQ(window_->Picture(), taken);

  const std::string bad = dir_ / "kaputt.tif";
  // Only four header bytes and no directory, so the file is rejected and the clipboard keeps the
  // earlier picture.
  files::WriteAll(bad, "II*\0");
  t_.dialogs_.AnswerOpen(bad);
  Click("Button5");
  EXPECT_EQ(t_.dialogs_.Messages(), std::vector<std::string>{"<" + bad + "> is not a valid TIFF file"});
  EXPECT_EQ(t_.clipboard_.GetBitmap(), taken);
}

TEST(ImageCuttingTest, TheJpegFrameSizeIsReadAtItsFixedPlace)
{
  test::TempDir dir;
  WriteJpeg(dir / "a.jpg", PatternPicture(300, 7));
  // The frame size is read from the first 200 bytes of the file.
  const JpegFrameSize written = JpegHeaderFrameSize(files::ReadHead(dir / "a.jpg", 200));
  EXPECT_EQ(written.Width, 300);
  EXPECT_EQ(written.Height, 7);

  // A head with the start marker FF D8 and a frame marker FF C0 at bytes 158 and 159; the height
  // comes big-endian from bytes 163 and 164, the width from 165 and 166, so 1, 2 gives 0x0102 =
  // 258.
  std::string head(200, '\0');
  head[0] = '\xFF';
  head[1] = '\xD8';
  head[159] = '\xC0';
  head[158] = '\xFF';
  head[163] = 1, head[164] = 2, head[165] = 3, head[166] = 4;
  const JpegFrameSize made = JpegHeaderFrameSize(head);
  EXPECT_EQ(made.Height, 0x0102);
  EXPECT_EQ(made.Width, 0x0304);
  // Clearing either marker byte, or cutting the head to 160 bytes so the size bytes are missing,
  // gives width 0.
  for (const std::size_t at : {std::size_t{1}, std::size_t{159}}) {
    std::string moved = head;
    moved[at] = '\0';
    EXPECT_EQ(JpegHeaderFrameSize(moved).Width, 0);
  }
  EXPECT_EQ(JpegHeaderFrameSize(head.substr(0, 160)).Width, 0);
}

TEST(ImageCuttingTest, PgmFilesAreSizedByTheFrameAndReadOnlyThePixelsThePictureHas)
{
  const Surface picture = PatternPicture(2, 1);
  // A 2 by 1 picture in a 3 by 2 frame: its two pixels are copied and the other 4 bytes stay zero.
  const auto wider = RgbPgmFiles(picture, {3, 2});
  const TColor a = PatternColour(0, 0), b = PatternColour(1, 0);
  EXPECT_EQ(wider[0], std::string("P5\n# MODIS1024\n3 2\n255\n") + char(BlueOf(a)) + char(BlueOf(b)) +
                          std::string(4, '\0'));
  // In the red file the two picture bytes sit 6 from the end, followed by the 4 zero bytes.
  EXPECT_EQ(wider[2].substr(wider[2].size() - 6, 2), std::string() + char(RedOf(a)) + char(RedOf(b)));
  const auto none = RgbPgmFiles(picture, {0, 0});
  // A 0 by 0 frame gives only the header.
  EXPECT_EQ(none[1], "P5\n# MODIS1024\n0 0\n255\n");
}

}  // namespace
}  // namespace velumbra

namespace velumbra {
namespace {

// Renders the window to a PNG file for looking at it, when VELUMBRA_SHOT_DIR
// names a folder; VELUMBRA_SHOT_PICTURE may name a picture to put on the
// clipboard (else a pattern is taken). Skipped otherwise.
TEST(ScreenshotTest, ImageCuttingWindow)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  test::TestContext app;
  // An unset picture variable becomes an empty name, which selects the pattern.
  const std::string picture = std::getenv("VELUMBRA_SHOT_PICTURE") ? std::getenv("VELUMBRA_SHOT_PICTURE") : "";
  const bool tiff = files::ExtensionOf(picture) == "tif";
  // A TIFF is not read here: the pattern goes on the clipboard first and the TIFF comes in through
  // Button5 below.
  app.clipboard_.SetBitmap(picture.empty() || tiff ? PatternPicture(1200, 900) : ReadPicture(picture));
  TBildEIN window(app.ctx_);
  window.resize(1110, 660);
  window.show();
  // Scrolls halfway across so the shot shows a scrolled view.
  window.ScrollBar2->setValue(window.ScrollBar2->maximum() / 2);
  if (tiff) {
    // As "TIF->BitMap" takes it.
    app.dialogs_.AnswerOpen(picture);
    window.Button("Button5")->click();
  }
  // Lets Qt lay out and paint the shown window before grab renders it.
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(shots) + "/image_cutting_window.png"));
}

}  // namespace
}  // namespace velumbra
