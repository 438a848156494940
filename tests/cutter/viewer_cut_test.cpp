// Cutting through the viewer window: arming, the rubber band, and a click
// that writes a whole project folder.
#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <cstdio>
#include <tuple>
#include <gtest/gtest.h>

#include "cutter/viewer_window.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "support/fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_context.h"
#include "support/temp_dir.h"
#include "workspace/index_and_palettes.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Test pixel value for channel c at scene pixel (x, y). The sum is taken mod 251 and then 1 is
// added, so every value lies in 1..251 and no byte is ever zero. Example: Pattern(3, 160, 60) =
// (1120 + 180 + 33) mod 251 + 1 = 1333 − 1255 + 1 = 79.
std::uint8_t Pattern(int c, int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 3 + c * 11) % 251 + 1); }

// Each test starts from a seven-channel LAN scene "golf" of 1000 x 700 pixels. It is opened
// through the window's own file click and checked to be loaded at zoom 2.
class ViewerCutTest : public ::testing::Test, protected test::TestContext {
 protected:
  void SetUp() override
  {
    // Dini.res, StartDir and the channel files are all in place before THRPX is constructed.
    files::CopyFile(std::string(VELUMBRA_DATA_DIR) + "/Dini.res", dir_ / "Dini.res");
    ws_->StartDir = dir_.Path();
    test::MakeLanSceneOfChannels(dir_.Path(), "golf", 1000, 700, 7, Pattern);
    viewer_ = std::make_unique<THRPX>(ctx_);
    // The scripted answer must be queued first, because OnDateiClick takes it when it asks for a
    // file.
    dialogs_.AnswerOpen(dir_ / "golf1.lan");
    viewer_->OnDateiClick();
    ASSERT_TRUE(ws_->Viewer.SceneLoaded);
    // Later arithmetic in the test relies on zoom 2: a square half-width of 120 screen pixels, and
    // scene coordinates of click * 2 − 240.
    ASSERT_EQ(ws_->Viewer.ZoomFactor, 2);
  }

  // Unlike the direct OnPaintBox6MouseMove calls, Click sends a real left-button click to
  // PaintBox6 through Qt's event path.
  void Click(int x, int y) { QTest::mouseClick(viewer_->PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }

  test::TempDir dir_;
  // here_ reads dir_.Path(), so it must stay declared after dir_, because members are constructed
  // in declaration order.
  test::CurrentFolder here_{dir_.Path()};
  std::unique_ptr<THRPX> viewer_;
};

TEST_F(ViewerCutTest, UgSetWritesTheWholeProjectFolder)
{
  // Baseline taken before arming, so drawn pixels can be told apart from erased ones.
  const Surface clean = viewer_->PaintBox6->Picture();
  viewer_->OnButton15Click();
  EXPECT_TRUE(ws_->Viewer.ArmedUgSet);
  // The red square follows the mouse and erases itself.
  viewer_->OnPaintBox6MouseMove(300, 300);
  // After the second move, (190, 300) lies on the new square's left side and must differ from the
  // baseline. (180, 250) lies on the left side of the square drawn at 300 and must be back to the
  // baseline.
  viewer_->OnPaintBox6MouseMove(310, 300);
  const Surface& p = viewer_->PaintBox6->Picture();
  EXPECT_NE(p.Pixel(310 - 120, 300), clean.Pixel(310 - 120, 300));  // h = 240 / 2
  EXPECT_EQ(p.Pixel(300 - 120, 250), clean.Pixel(300 - 120, 250));

  // The answers are used in order (satellite, recording date, name), and all three are asked on
  // the click.
  dialogs_.AnswerInput("LS8");
  dialogs_.AnswerInput("04-08-2015");
  dialogs_.AnswerInput("Golf");
  Click(200, 150);
  // The streamed text is evaluated only when the assertion fails, so Messages()[0] exists whenever
  // it is read.
  ASSERT_TRUE(dialogs_.Messages().empty()) << dialogs_.Messages()[0];
  ASSERT_EQ(dialogs_.InputPrompts().size(), 3u);
  // Each prompt record is a pair: the caption of the second prompt and the prompt text of the
  // third are checked.
  EXPECT_EQ(dialogs_.InputPrompts()[1].first, "Eingabe Aufnahmedatum ");
  EXPECT_EQ(dialogs_.InputPrompts()[2].second, "Name:");

  // The folder name is built from the answers as Projekte/vb_ + date + _ + name.
  const std::string project = dir_ / "Projekte/vb_04-08-2015_Golf";
  EXPECT_EQ(ws_->ViewerProjectDir, project);
  for (const char* sub : {"doku", "satbild", "region"}) EXPECT_TRUE(files::IsDirectory(project + "/" + sub)) << sub;
  const Surface overview = ReadJpeg(project + "/region/ug.jpg");
  EXPECT_EQ(overview.Width(), 880);
  // Seven channels give Golf01 to Golf07, each with a description file. Each image is 480 x 480
  // one-byte pixels = 230400 bytes.
  for (int k = 1; k <= 7; ++k) {
    const std::string base = project + "/Golf0" + std::to_string(k);
    EXPECT_EQ(files::SizeOf(base + ".img").value_or(0), 230400) << k;
    EXPECT_TRUE(files::IsFile(base + ".doc")) << k;
  }
  EXPECT_FALSE(files::Exists(project + "/Golf08.img"));
  // The cut is centred on the click: lines from 150*2 - 240, pixels from 200*2 - 240.
  const std::string cut = files::ReadAll(project + "/Golf03.img");
  for (auto [col, line] : {std::pair{0, 0}, {479, 0}, {17, 333}, {479, 479}})
    EXPECT_EQ(static_cast<unsigned char>(cut[static_cast<std::size_t>(line) * 480 + col]), Pattern(3, 160 + col, 60 + line));
  const auto doc = files::ReadLines(project + "/Golf03.doc");
  ASSERT_EQ(doc.size(), 9u);
  EXPECT_EQ(doc[0], "satellit: LS8      04-08-2015 KAN3");
  EXPECT_EQ(doc[6], "or.datei: golf1.lan");
  EXPECT_EQ(doc[7], "bild-xm :   200");

  // After the click the cut is disarmed, the paint box matches ScreenBitmap again and its pen is
  // back in Copy mode, so no band is left on screen.
  EXPECT_FALSE(ws_->Viewer.ArmedUgSet);
  EXPECT_EQ(ws_->Viewer.BandX, 1720);
  EXPECT_EQ(viewer_->PaintBox6->Picture(), ws_->ScreenBitmap);
  EXPECT_EQ(viewer_->PaintBox6->Draw().Mode, PenMode::Copy);
}

TEST_F(ViewerCutTest, UnusableNamesAreRefusedAndNothingIsWritten)
{
  // Three refused names are tried: one leaving the folder, an empty one and one with a slash. Each
  // round re-arms the cut and answers all three prompts. ClearRecords makes the message count
  // apply to that round only.
  for (const char* name : {"../weg", "", "a/b"}) {
    viewer_->OnButton15Click();
    dialogs_.AnswerInput("LS8");
    dialogs_.AnswerInput("04-08-2015");
    dialogs_.AnswerInput(std::string(name));
    Click(200, 150);
    EXPECT_EQ(dialogs_.Messages().size(), 1u) << name;
    dialogs_.ClearRecords();
  }
  // Projekte/../weg would land in dir_/weg, so checking both paths shows that no folder was
  // created.
  EXPECT_FALSE(files::Exists(dir_ / "Projekte"));
  EXPECT_FALSE(files::Exists(dir_ / "weg"));
}

TEST_F(ViewerCutTest, PhotoSetAndClipboardSquare)
{
  // With the 600*600 clip item set, Button6 arms a photo cut at zoom 1. That cut asks only for
  // date and name.
  viewer_->MenuItem("600*600 -> Clip")->trigger();
  viewer_->OnButton6Click();
  EXPECT_EQ(ws_->Viewer.ZoomFactor, 1);
  dialogs_.AnswerInput("01-08-2026");
  dialogs_.AnswerInput("Hof");
  Click(400, 300);
  EXPECT_EQ(ws_->ClickCol, 400);
  EXPECT_EQ(ws_->ClickRow, 300);
  ASSERT_TRUE(clipboard_.HasBitmap());
  EXPECT_EQ(clipboard_.GetBitmap().Width(), 600);
  // The clipboard square's centre (300, 300) equals the screen pixel under the click, so the
  // square is centred on the click.
  EXPECT_EQ(clipboard_.GetBitmap().Pixel(300, 300), ws_->ScreenBitmap.Pixel(400, 300));
  const std::string folder = dir_ / "Projekte/fo_01-08-2026_Hof";
  // Photo cuts use the fo_ prefix and file names without a leading zero (Hof1 to Hof5), each 480 x
  // 480 bytes.
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(files::SizeOf(folder + "/Hof" + std::to_string(k) + ".img").value_or(0), 230400);
  EXPECT_FALSE(ws_->Viewer.SceneLoaded);
}

TEST_F(ViewerCutTest, TifCutWithACancelledDialogWritesNothing)
{
  // First try: the save dialog is cancelled, and the click only disarms the cut.
  viewer_->MenuItem("TIF-480-Bild")->trigger();
  dialogs_.AnswerSave(std::nullopt);
  Click(100, 100);
  EXPECT_FALSE(ws_->Viewer.ArmedTif);
  viewer_->MenuItem("TIF-480-Bild")->trigger();
  // Second try: the chosen karte.img becomes karte01.tif. AllAnswersUsed shows that every queued
  // answer was taken, including the date in dotted form.
  dialogs_.AnswerSave(dir_ / "karte.img");
  dialogs_.AnswerInput("LS8");
  dialogs_.AnswerInput("04.08.2015");
  Click(100, 100);
  EXPECT_TRUE(files::IsFile(dir_ / "karte01.tif"));
  EXPECT_TRUE(dialogs_.AllAnswersUsed());
}

// Walking right to the scene's edge at zoom 1 lowers the first shown pixel so
// the row fits the line; then the picture is shown at zoom Z. Read-out and cut
// must name the scene pixel under the mouse in every view.
enum class View { Channel, Composite, Index };

// There is no SetUp: each parameter case builds its own 1500 x 700 four-channel scene and a viewer
// on the stack.
class ViewerEdgeTest : public ::testing::TestWithParam<std::tuple<int, View>>, protected test::TestContext {
 protected:
  test::TempDir dir_;
  test::CurrentFolder here_{dir_.Path()};
};

TEST_P(ViewerEdgeTest, ReadOutAndCutNameThePixelUnderTheMouse)
{
  const auto [zoom, view] = GetParam();
  files::CopyFile(std::string(VELUMBRA_DATA_DIR) + "/Dini.res", dir_ / "Dini.res");
  ws_->StartDir = dir_.Path();
  test::MakeLanSceneOfChannels(dir_.Path(), "rand", 1500, 700, 4, Pattern);
  THRPX viewer(ctx_);
  dialogs_.AnswerOpen(dir_ / "rand1.lan");
  viewer.OnDateiClick();
  ASSERT_TRUE(ws_->Viewer.SceneLoaded);
  viewer.MenuItem("Pal9")->trigger();  // the plain grey ramp: colour = value
  viewer.SpinEdit(17)->setValue(250);  // the index shows every pixel through the palette

  auto show = [&] {
    if (view == View::Channel) viewer.OnKanalClick(1);
    if (view == View::Composite) viewer.OnDreikanalClick();
    if (view == View::Index) viewer.OnButton13Click();
  };
  // First the view is shown at zoom 1 and walked right with twenty Button12 clicks. Then the same
  // view is shown again at the parameter's zoom.
  viewer.SpinEdit(20)->setValue(1);
  show();
  for (int i = 0; i < 20; ++i) viewer.OnButton12Click();
  viewer.SpinEdit(20)->setValue(zoom);
  show();

  // The screen point is 300 / zoom: 300 at zoom 1, 100 at zoom 3 and 50 at zoom 6.
  const int x = 300 / zoom, y = 300 / zoom;
  viewer.OnPaintBox6MouseMove(x, y);
  int sceneX = -1, sceneY = -1;
  // Panel1's read-out names the scene pixel under the mouse. sscanf returns 2 only when both
  // numbers were read.
  ASSERT_EQ(std::sscanf(viewer.Panel1->text().toLatin1().constData(), "X= %d Y= %d", &sceneX, &sceneY), 2);
  auto value = [&](int channel) { return Pattern(channel, sceneX, sceneY); };
  // The expected colour depends on the view. A channel view gives the grey value. A composite
  // gives the three tables indexed by the channels chosen in SpinEdits 14 to 16. An index view
  // gives the palette entry of the two-channel index built from SpinEdits 22 and 21.
  TColor expected = RGB(value(1), value(1), value(1));
  if (view == View::Composite) {
    const ViewerState& v = ws_->Viewer;
    expected = RGB(v.CompLutRed[value(viewer.SpinEdit(14)->value())], v.CompLutGreen[value(viewer.SpinEdit(15)->value())],
                   v.CompLutBlue[value(viewer.SpinEdit(16)->value())]);
  }
  if (view == View::Index) {
    const int index = TwoChannelIndex(ws_->Viewer.IndexKind, value(viewer.SpinEdit(22)->value()),
                                      value(viewer.SpinEdit(21)->value()), ws_->IndexAngle);
    expected = ws_->Palette[static_cast<std::size_t>(index)];
  }
  EXPECT_EQ(viewer.PaintBox6->Picture().Pixel(x, y), expected) << "scene pixel " << sceneX << ", " << sceneY;

  // A set cut there is centred on that scene pixel.
  viewer.OnButton15Click();
  for (const char* answer : {"LS8", "04-08-2015", "Rand"}) dialogs_.AnswerInput(answer);
  QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  const std::string cut = files::ReadAll(dir_ / "Projekte/vb_04-08-2015_Rand/Rand01.img");
  ASSERT_EQ(cut.size(), 230400u);
  // The centre byte of the 480 x 480 cut, 240 * 480 + 240 = 115440, holds the read-out pixel. Byte
  // 0 holds the pixel 240 to the left of it and 240 above it.
  EXPECT_EQ(static_cast<unsigned char>(cut[240 * 480 + 240]), value(1));
  EXPECT_EQ(static_cast<unsigned char>(cut[0]), Pattern(1, sceneX - 240, sceneY - 240));
}

// Produces names such as Zoom3Index. The names array must keep the same order as View's values.
std::string EdgeCaseName(const testing::TestParamInfo<std::tuple<int, View>>& info)
{
  const auto [zoom, view] = info.param;
  const char* names[] = {"Channel", "Composite", "Index"};
  return "Zoom" + std::to_string(zoom) + names[static_cast<int>(view)];
}

// Three zooms times three views give nine cases.
INSTANTIATE_TEST_SUITE_P(ZoomsAndViews, ViewerEdgeTest,
                         testing::Combine(testing::Values(1, 3, 6),
                                          testing::Values(View::Channel, View::Composite, View::Index)),
                         EdgeCaseName);

}  // namespace
}  // namespace velumbra
