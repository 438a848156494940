// The results window: what it shows after a classification, the legend
// modes, highlights, and the pictures it writes.
#include "training/results_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QImage>
#include <QPushButton>
#include <cstdlib>

#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "training/results.h"

namespace velumbra {
namespace {

constexpr TColor Grey = RGB(90, 90, 90);

class ResultsWindowTest : public test::TestContext, public ::testing::Test {
 protected:
  // A finished "MiDi" run: a grey picture, class 2 at (5, 7) and (100, 200),
  // class 1 at (6, 7), marking object 3 at (50, 60).
  ResultsWindowTest()
  {
    // Sets up a finished MiDi classification. ClassPlane values are ten times the class number (20
    // is class 2) and MarkPlane values ten times the object number (30 is object 3).
    Workspace& ws = *ws_;
    ws.SetDir = dir_.Path();
    // Only the file name matters for the title prefix, so the result is "rhein_DAD=MIDI".
    ws.ChannelFileNames[1] = dir_ / "rhein01.img";
    ws.ProductTitle = "DAD=MIDI";
    ws.ClassifyChannels = {0, 1, 2, 3, 4, 5};
    // The grey screen picture is what the result box shows before any highlight.
    ws.ScreenBitmap = Surface(521, 481, Grey);
    ws.ChannelCube.At(ChannelCubeRaster::ClassPlane, 5, 7) = 20;
    ws.ChannelCube.At(ChannelCubeRaster::ClassPlane, 100, 200) = 20;
    ws.ChannelCube.At(ChannelCubeRaster::ClassPlane, 6, 7) = 10;
    ws.ChannelCube.At(ChannelCubeRaster::MarkPlane, 50, 60) = 30;
    // These counts feed the share texts. 1234 + 10 + 20 = 1264 classified pixels leave 229136
    // unclassified.
    ws.Bench.ClassifiedCount[1] = 1234;
    ws.Bench.ClassifiedCount[7] = 10;
    ws.Bench.ClassifiedCount[8] = 20;
    ws.ClassNames[1] = "Wasser";
    ws.MarkNames[2] = "Stra\xDF" "e";
  }

  // Both helpers convert through Latin-1, so names such as "Stra\xDF" "e" compare byte for byte
  // with the workspace strings.
  static std::string Text(const QLineEdit* edit) { return FromQtText(edit->text()); }
  static std::string FromQtText(const QString& text) { return text.toLatin1().toStdString(); }

  test::TempDir dir_;
};

TEST_F(ResultsWindowTest, ShowsCountsNamesTitleAndRemark)
{
  Tergeb window(ctx_);
  EXPECT_EQ(window.windowTitle(), "Ergebnisse");
  // Edits 1..6 hold classes 1..6, 7 holds the unclassified count, 8 and 9 hold classes 7 and 8, 10
  // holds the total and 11 holds the title.
  EXPECT_EQ(Text(window.Edits[1]), "  1234 =  0.54%");
  EXPECT_EQ(Text(window.Edits[2]), "     0 =  0.00%");
  EXPECT_EQ(Text(window.Edits[8]), "    10 =  0.00%");  // class 7
  // 20 / 2304 = 0.0087 is printed as 0.01, while 10 / 2304 = 0.0043 rounds to 0.00.
  EXPECT_EQ(Text(window.Edits[9]), "    20 =  0.01%");  // class 8
  // 229136 / 2304 = 99.451 is printed as 99.45.
  EXPECT_EQ(Text(window.Edits[7]), "229136 = 99.45%");  // not classified
  EXPECT_EQ(Text(window.Edits[10]), "230400 = 100%");
  EXPECT_EQ(Text(window.Edits[12]), "Wasser");
  // MarkNames[2] is shown in Edits[21]; ClassNames[1] is shown in Edits[12].
  EXPECT_EQ(Text(window.Edits[21]), "Stra\xDF" "e");
  EXPECT_EQ(Text(window.Edits[11]), "rhein_DAD=MIDI");
  EXPECT_EQ(FromQtText(window.Sonst->toPlainText()), "DAD=MIDI mit den Kan\xE4len : 12345");
  EXPECT_EQ(ws_->ChannelListText, "DAD=MIDI mit den Kan\xE4len : 12345");
  EXPECT_EQ(window.PaintBox1->Picture().Pixel(300, 300), Grey);
  EXPECT_EQ(window.LegendPanelColour(1), clRed);
  // Panels[1] is the mode button. It starts in the highlight mode labelled "Klass/Mark".
  EXPECT_EQ(window.Panels[1]->text(), "Klass/Mark");
}

TEST_F(ResultsWindowTest, ChosenColourIsKeptForLaterOpeningsUntilResultsAreInvalid)
{
  {
    Tergeb window(ctx_);
    // Switches the legend to colour choice, so each legend click asks the dialog for a colour
    // instead of highlighting.
    window.OnPanel1Click();
    EXPECT_EQ(window.Panels[1]->text(), "Farbwahl");
    dialogs_.AnswerColour(std::nullopt);  // cancelled: nothing changes
    window.OnLegendClick(3);
    // A cancelled choice changes no colour and leaves ResultsValid false.
    EXPECT_FALSE(ws_->ResultsValid);
    dialogs_.AnswerColour(RGB(1, 2, 3));
    window.OnLegendClick(11);  // M3
    // Storing a chosen colour sets ResultsValid, which lets PrepareLegendColors keep it when the
    // window opens again.
    EXPECT_TRUE(ws_->ResultsValid);
    EXPECT_EQ(ws_->Bench.LegendColors[11], RGB(1, 2, 3));
    EXPECT_EQ(window.LegendPanelColour(11), RGB(1, 2, 3));
    EXPECT_EQ(ws_->Bench.LegendColors[3], clGreen);
    // Choosing colours draws nothing.
    EXPECT_EQ(window.PaintBox1->Picture().Pixel(50, 60), Grey);
  }
  {
    Tergeb again(ctx_);
    EXPECT_EQ(again.LegendPanelColour(11), RGB(1, 2, 3));
    // A new window always starts back in highlight mode, even though the colour is kept.
    EXPECT_EQ(again.Mode(), Tergeb::LegendMode::Highlight);
  }
  ws_->ResultsValid = false;  // as after loading another set
  Tergeb afterLoad(ctx_);
  // With results invalid the defaults return, and RGB(57, 201, 50) is the default for entry 11.
  EXPECT_EQ(afterLoad.LegendPanelColour(11), RGB(57, 201, 50));
  // Both queued dialog answers were consumed, one for each colour-mode click.
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

TEST_F(ResultsWindowTest, HighlightsAreOnTheScreenOnly)
{
  const ChannelCubeRaster cubeBefore = ws_->ChannelCube;
  Tergeb window(ctx_);
  // Keeps the unhighlighted view to show later that highlights never reach it.
  const Surface view = window.ResultView();
  // Legend entry 2 highlights every class-2 pixel in its legend colour, which is blue by default.
  window.OnLegendClick(2);  // Obj2
  window.OnLegendClick(11); // M3
  const Surface& shown = window.PaintBox1->Picture();
  EXPECT_EQ(shown.Pixel(5, 7), clBlue);
  EXPECT_EQ(shown.Pixel(100, 200), clBlue);
  EXPECT_EQ(shown.Pixel(6, 7), Grey);  // class 1 not asked for
  // Entry 11 is object 3, and its pixel at (50, 60) takes the default colour of that entry.
  EXPECT_EQ(shown.Pixel(50, 60), RGB(57, 201, 50));
  EXPECT_EQ(ws_->ChannelCube.At(ChannelCubeRaster::ClassPlane, 5, 7), 20);
  // The whole class plane is compared, not just one cell.
  EXPECT_TRUE(std::equal(cubeBefore.Plane(ChannelCubeRaster::ClassPlane),
                         cubeBefore.Plane(ChannelCubeRaster::ClassPlane) + ChannelCubeRaster::PlaneSize,
                         ws_->ChannelCube.Plane(ChannelCubeRaster::ClassPlane)));
  // The highlights live only on PaintBox1. ResultView and the cube stay as they were.
  EXPECT_EQ(window.ResultView(), view);

  window.OnButton5Click();  // Klass/Mark.Löschen
  EXPECT_EQ(window.PaintBox1->Picture().Pixel(5, 7), Grey);
  EXPECT_EQ(window.PaintBox1->Picture().Pixel(50, 60), Grey);
}

TEST_F(ResultsWindowTest, ReturnHandsThePictureWithHighlightsToTheWorkbench)
{
  Tergeb window(ctx_);
  window.OnLegendClick(1);
  // Returning copies the box picture, highlights included, into ScreenBitmap and then empties
  // ResultView.
  window.OnButton1Click();
  EXPECT_EQ(ws_->ScreenBitmap.Pixel(6, 7), clRed);
  EXPECT_EQ(ws_->ScreenBitmap.Pixel(300, 300), Grey);
  EXPECT_TRUE(window.ResultView().IsEmpty());
}

// SCOPED_TRACE tags every failure with the path. The ASSERT ends only this helper, not the calling
// test.
void ExpectJpeg(const std::string& path, int width, int height)
{
  SCOPED_TRACE(path);
  ASSERT_TRUE(files::IsFile(path));
  const Surface picture = ReadJpeg(path);
  EXPECT_EQ(picture.Width(), width);
  EXPECT_EQ(picture.Height(), height);
}

TEST_F(ResultsWindowTest, Picture480IsWrittenWithTheTitleIntoNewFolders)
{
  Tergeb window(ctx_);
  // The edited title is taken into ProductTitle when the picture is written, and it names both
  // files.
  window.Edits[11]->setText("Wald");
  window.OnLegendClick(1);
  window.OnButton3Click();  // Bild480->Doku
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(ws_->ProductTitle, "Wald");
  ExpectJpeg(dir_ / "doku/Wald_skizze.jpg", 480, 480);
  ExpectJpeg(dir_ / "satbild/Wald_b.jpg", 480, 480);
  // The capture holds the highlight; the title text was removed from the box.
  const Surface written = ReadJpeg(dir_ / "satbild/Wald_b.jpg");
  // The JPEG grey of 90 may drift a little, so red is checked between 80 and 100.
  EXPECT_GE(RedOf(written.Pixel(300, 300)), 80);
  EXPECT_LE(RedOf(written.Pixel(300, 300)), 100);
  // The title is stamped near the top left corner, so this pixel differs strongly from grey.
  EXPECT_GT(std::abs(RedOf(written.Pixel(11, 11)) - 90), 40);  // the title on the picture
  EXPECT_EQ(window.PaintBox1->Picture(), window.ResultView());     // ...but not on the box

  window.Edits[11]->setText("Klassen");
  // "Klassen" in any case leads to the fixed names klassen.jpg and klassen_skizze.jpg, without _b.
  window.OnButton3Click();
  ExpectJpeg(dir_ / "satbild/klassen.jpg", 480, 480);
  ExpectJpeg(dir_ / "doku/klassen_skizze.jpg", 480, 480);
}

// The legend buttons show exactly the class and object colours, read back
// from their rendered pictures (the style tinted them before).
TEST_F(ResultsWindowTest, LegendButtonsShowTheExactColours)
{
  Tergeb window(ctx_);
  // The window must be shown so that grab() renders the buttons.
  window.show();
  for (int entry = 1; entry <= 16; ++entry) {
    // Panels[2..17] are the legend buttons for entries 1..16. Panels[1] is the mode button.
    QPushButton* button = window.Panels[static_cast<std::size_t>(entry + 1)];
    const QImage shot = button->grab().toImage();
    // The pixel is sampled near the left edge of the button, half way down.
    const TColor shown = FromArgb(shot.pixel(3, shot.height() / 2));
    EXPECT_EQ(shown, ws_->Bench.LegendColors[static_cast<std::size_t>(entry)]) << "entry " << entry;
  }
  EXPECT_EQ(ws_->Bench.LegendColors[1], clRed);
  EXPECT_EQ(ws_->Bench.LegendColors[3], clGreen);
}

// A title stamped on a dark picture keeps its underscore: where the title
// with one more "_" reaches beyond the other, its box shows grey ink (an
// underscore below the box would lie on the dark picture instead).
TEST_F(ResultsWindowTest, StampedTitleShowsItsUnderscore)
{
  // A dark navy picture makes grey title ink stand out from the background.
  ws_->ScreenBitmap = Surface(521, 481, clNavy);
  Tergeb window(ctx_);
  // Each call stamps the given title, writes the files and returns the stamped 480 picture.
  auto stamped = [&](const char* title) {
    window.Edits[11]->setText(title);
    window.OnButton3Click();
    return window.ResultPicture480();
  };
  const Surface plain = stamped("Aber_DAD=MAHA");
  const Surface longer = stamped("Aber_DAD=MAHA_");
  int ink = 0;
  // Only the top 60 rows are scanned, where the title box lies.
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 479; ++x) {
      const TColor c = longer.Pixel(x, y);
      // Grey ink has equal red, green and blue values below 160.
      const bool grey = RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c) && RedOf(c) < 160;
      // Counts pixels that are navy without the extra "_" but grey ink with it.
      ink += plain.Pixel(x, y) == clNavy && grey;
    }
  EXPECT_GE(ink, 4);
}

TEST_F(ResultsWindowTest, ClassesMarkingLegendAndScreenPictures)
{
  Tergeb window(ctx_);
  window.Edits[11]->setText("Wald");
  // These four commands together produce ten 480 x 480 pictures and one wide screen picture pair,
  // checked below.
  window.OnPanel18Click();
  window.OnPanel19Click();
  window.OnButton2Click();
  window.OnButton4Click();
  EXPECT_TRUE(dialogs_.Messages().empty());
  for (const char* name : {"satbild/klassen.jpg", "doku/klassen_skizze.jpg", "satbild/klassen_legende.jpg",
                           "doku/klassen_legende_skizze.jpg", "satbild/struktur.jpg", "doku/struktur_skizze.jpg",
                           "satbild/struktur_legende.jpg", "doku/struktur_legende.jpg", "satbild/Wald_legende.jpg",
                           "doku/Wald_legende_skizze.jpg"})
    ExpectJpeg(dir_ / name, 480, 480);
  // The screen picture pair has the 1024 x 588 size that ScreenPicture1000 produces.
  ExpectJpeg(dir_ / "satbild/Wald_gb.jpg", 1024, 588);
  ExpectJpeg(dir_ / "doku/Wald_gb_skizze.jpg", 1024, 588);
}

TEST_F(ResultsWindowTest, AFailedWriteIsReported)
{
  // A file named doku keeps the doku folder from being created.
  files::WriteAll(dir_ / "doku", "a file where the folder belongs");
  Tergeb window(ctx_);
  // Picture480 writes its doku sketch first, so the failure happens before satbild is touched.
  window.OnButton3Click();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  // Exactly one message is shown, and it names the failing doku path.
  EXPECT_NE(dialogs_.Messages()[0].find("doku"), std::string::npos);
  EXPECT_FALSE(files::Exists(dir_ / "satbild"));  // the command ended at the first file
}

TEST_F(ResultsWindowTest, MapIsLoadedThroughTheClipboard)
{
  WriteJpeg(dir_ / "karte.jpg", Surface(200, 100, clYellow));
  Tergeb window(ctx_);
  dialogs_.AnswerOpenPicture(std::nullopt);  // cancelled: nothing happens
  // A cancelled open dialog leaves ResultBitmap empty.
  window.OnButton7Click();
  EXPECT_TRUE(ws_->ResultBitmap.IsEmpty());
  dialogs_.AnswerOpenPicture(dir_ / "karte.jpg");
  // The chosen picture goes into ResultBitmap and onto the clipboard, and it is drawn at the top
  // left of the box at its own 200 x 100 size.
  window.OnButton7Click();
  ASSERT_EQ(ws_->ResultBitmap.Width(), 200);
  EXPECT_TRUE(clipboard_.HasBitmap());
  const TColor shown = window.PaintBox1->Picture().Pixel(100, 50);
  // The yellow map shows as high red and low blue, within JPEG tolerance.
  EXPECT_GE(RedOf(shown), 240);
  EXPECT_LE(BlueOf(shown), 20);
  // Outside the 200 x 100 map the box keeps the grey screen picture.
  EXPECT_EQ(window.PaintBox1->Picture().Pixel(300, 300), Grey);
}

TEST_F(ResultsWindowTest, ZoomHandsOverThePictureAndTitle)
{
  Tergeb window(ctx_);
  std::string zoomTitle;
  // Replaces the zoom window with a hook that records the title and draws into ScreenBitmap.
  window.OpenZoomWindow = [&](const std::string& title) {
    zoomTitle = title;
    ws_->ScreenBitmap.SetPixel(1, 1, clLime);  // what the zoom window drew
  };
  window.OnLegendClick(2);
  window.OnButton6Click();
  EXPECT_EQ(zoomTitle, "rhein_DAD=MIDI");
  // Before the zoom opens, the highlighted picture is copied into ScreenBitmap.
  EXPECT_EQ(ws_->ScreenBitmap.Pixel(5, 7), clBlue);
  // After the hook returns, ScreenBitmap is read back into ResultView, so drawing done in the zoom
  // window is kept.
  EXPECT_EQ(window.ResultView().Pixel(1, 1), clLime);
  EXPECT_EQ(window.ResultView().Pixel(5, 7), clBlue);
}

}  // namespace
}  // namespace velumbra
