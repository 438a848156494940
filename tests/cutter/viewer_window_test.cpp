// The viewer window: creation, opening a scene, the display buttons, walking,
// palettes and the pixels-per-line dialog.
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "cutter/maxpix_dialog.h"
#include "cutter/viewer_window.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "support/fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_context.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

class ViewerWindowTest : public ::testing::Test, protected test::TestContext {
 protected:

  // A viewer created in a folder holding a TIFF template.
  THRPX& MakeViewer()
  {
    files::WriteAll("Dini.res", std::string("\x02\x00\x00\x03\x00\x00\x00\x00", 8) + "HHTTT");
    viewer_ = std::make_unique<THRPX>(ctx_);
    return *viewer_;
  }

  // A LAN scene of 1000 x 700 with seven channels, opened in the viewer.
  THRPX& OpenLan()
  {
    THRPX& viewer = MakeViewer();
    test::MakeLanSceneOfChannels(dir_.Path(), "feld", 1000, 700, 7, [](int c, int x, int y) {
      return static_cast<std::uint8_t>((x + y) % 200 + 10 * c + 1);
    });
    dialogs_.AnswerOpen(dir_ / "feld1.lan");
    viewer.OnDateiClick();
    return viewer;
  }

  ViewerState& V() { return ws_->Viewer; }

  test::TempDir dir_;
  test::CurrentFolder here_{dir_.Path()};
  std::unique_ptr<THRPX> viewer_;
};

TEST_F(ViewerWindowTest, CreationSetsTheStartStateAndLoadsTheTiffTemplate)
{
  THRPX& viewer = MakeViewer();
  EXPECT_TRUE(dialogs_.Messages().empty());
  EXPECT_EQ(V().TiffHeader, "HH");
  EXPECT_EQ(V().TiffTrailer, "TTT");
  EXPECT_EQ(V().ZoomFactor, 3);
  EXPECT_EQ(V().PixelsPerLine, 15000);
  EXPECT_TRUE(V().PresetsOn);
  EXPECT_FALSE(V().SceneLoaded);
  EXPECT_EQ(V().BandX, 2000);
  EXPECT_EQ(ws_->ScreenBitmap.Width(), 880);
  EXPECT_EQ(ws_->LupeBitmap.Width(), 320);
  EXPECT_EQ(ws_->ViewerBitmap480.Height(), 480);
  EXPECT_EQ(viewer.PaintBox6->width(), 880);
  EXPECT_EQ(viewer.PaintBox6->height(), 608);
  for (int n : {1, 2, 13, 14, 17, 18, 19, 20, 21, 22, 23}) EXPECT_NE(viewer.SpinEdit(n), nullptr) << n;
  for (const char* b : {"Button2", "Button7", "Kanal1", "Kanal2", "Button4", "Kanal4", "Button5", "Button3",
                        "Button8", "Button9", "Dreikanal", "Button13", "Button1", "Button18", "Button15",
                        "Button6", "Button14", "Button10", "Button12", "Button11"})
    EXPECT_NE(viewer.Button(b), nullptr) << b;
  EXPECT_EQ(viewer.Button("Button14")->text(), QString::fromUtf8("zurück"));
  for (const char* item : {"MaxPixZeil", "600*600 -> Clip", "TIF-480-Bild", "Vorein: EIN", "KoordAUS", "Pal9",
                           "4*hgt->dgmO", "*6X.TIF->*06.TIF"})
    EXPECT_NE(viewer.MenuItem(item), nullptr) << item;

  // Without the template the message comes and the viewer still opens.
  files::Remove("Dini.res");
  THRPX second(ctx_);
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_EQ(dialogs_.Messages()[0], "Keine Dini.res-Datei gefunden!");
  EXPECT_TRUE(V().TiffHeader.empty());
}

TEST_F(ViewerWindowTest, OpeningAScenePresetsTheControlsAndDrawsChannelOne)
{
  THRPX& viewer = OpenLan();
  ASSERT_TRUE(V().SceneLoaded);
  EXPECT_EQ(V().ZoomFactor, 2);
  EXPECT_EQ(viewer.SpinEdit(20)->value(), 2);
  EXPECT_EQ(viewer.SpinEdit(2)->value(), 128);
  EXPECT_EQ(viewer.SpinEdit(14)->value(), 5);
  EXPECT_EQ(viewer.SpinEdit(21)->value(), 3);
  EXPECT_EQ(viewer.SpinEdit(22)->value(), 4);
  EXPECT_EQ(viewer.SpinEdit(16)->maximum(), 7);  // seven channel files found
  EXPECT_EQ(viewer.Button7->text(), "feld1.LAN");  // no description: the file's name
  // Channel 1 in the grey stretch (1, 128) at zoom 2.
  const int value = (0 + 0) % 200 + 11;
  const int grey = 255 * (value - 1) / 127;
  EXPECT_EQ(viewer.PaintBox6->Picture().Pixel(0, 0), RGB(grey, grey, grey));
  EXPECT_EQ(ws_->ScreenBitmap, viewer.PaintBox6->Picture());
  EXPECT_FALSE(ws_->SceneDate.empty());

  // A file that is no scene: the parameters in the status line, the picture stays.
  const Surface before = viewer.PaintBox6->Picture();
  files::WriteAll("notiz.txt", "Hallo");
  dialogs_.AnswerOpen(dir_ / "notiz.txt");
  viewer.OnDateiClick();
  EXPECT_FALSE(V().SceneLoaded);
  EXPECT_TRUE(viewer.Button7->text().endsWith(" gel=N"));
  EXPECT_EQ(viewer.PaintBox6->Picture(), before);
  // Without a scene every picture command does nothing.
  viewer.OnKanalClick(2);
  viewer.OnDreikanalClick();
  viewer.OnButton13Click();
  viewer.OnSpinButton1DownClick();
  EXPECT_EQ(viewer.PaintBox6->Picture(), before);
}

TEST_F(ViewerWindowTest, WalkingMovesByTheStepOfTheZoomWithinTheLimits)
{
  THRPX& viewer = OpenLan();
  viewer.SpinEdit(20)->setValue(1);
  V().RowOffset = 50;
  viewer.OnSpinButton1UpClick();
  EXPECT_EQ(V().RowOffset, 0);
  viewer.OnSpinButton1DownClick();
  EXPECT_EQ(V().RowOffset, 700 - 608);  // 100 lines down, limited by the picture height
  viewer.OnButton12Click();
  EXPECT_EQ(V().ColOffset, 100);
  for (int i = 0; i < 20; ++i) viewer.OnButton12Click();
  // Limited to 1000 - 2 * 100; the 880 pixels of a row then fit only from
  // 1000 - 880 on, and ColOffset names that first shown pixel.
  EXPECT_EQ(V().ColOffset, 1000 - 880);
  viewer.SpinEdit(20)->setValue(2);
  viewer.OnButton10Click();
  EXPECT_EQ(V().ColOffset, 0);  // 120 - 480, at least 0
  EXPECT_EQ(ws_->ScreenBitmap, viewer.PaintBox6->Picture());
}

TEST_F(ViewerWindowTest, ChannelEightWithoutItsFileDrawsAndStoresNothing)
{
  THRPX& viewer = OpenLan();
  const Surface before = viewer.PaintBox6->Picture();
  viewer.SpinEdit(18)->setValue(20);
  viewer.SpinEdit(19)->setValue(30);
  viewer.OnButton9Click();
  EXPECT_EQ(viewer.PaintBox6->Picture(), before);
  EXPECT_EQ(V().ChannelStretch[8].Lower, 1);
  EXPECT_EQ(V().ChannelStretch[8].Upper, 250);
  EXPECT_EQ(V().ViewMode, 1);
}

TEST_F(ViewerWindowTest, PaletteBarShowsEachEntryOnTwoRows)
{
  THRPX& viewer = OpenLan();
  viewer.MenuItem("Pal3")->trigger();
  const Surface& p = viewer.PaintBox6->Picture();
  EXPECT_EQ(V().ViewerPaletteNumber, 3);
  for (int row : {0, 1, 200, 511}) {
    EXPECT_EQ(p.Pixel(880 - 29, row), ws_->Palette[static_cast<std::size_t>(row / 2)]) << row;
    EXPECT_EQ(p.Pixel(880 - 20, row), ws_->Palette[static_cast<std::size_t>(row / 2)]) << row;
  }
  EXPECT_NE(p.Pixel(880 - 19, 5), ws_->Palette[2]);
  // The next channel picture is drawn through palette 3.
  viewer.OnKanalClick(2);
  EXPECT_EQ(viewer.PaintBox6->Picture().Pixel(0, 0), ws_->Palette[21]);
}

TEST_F(ViewerWindowTest, CompositeAndIndexButtons)
{
  THRPX& viewer = OpenLan();
  viewer.SpinEdit(14)->setValue(3);
  viewer.SpinEdit(15)->setValue(2);
  viewer.SpinEdit(16)->setValue(1);
  viewer.OnDreikanalClick();
  EXPECT_EQ(V().ViewMode, 9);
  EXPECT_EQ(viewer.PaintBox6->Picture().Pixel(0, 0),
            RGB(V().CompLutRed[31], V().CompLutGreen[21], V().CompLutBlue[11]));

  viewer.SpinEdit(22)->setValue(3);
  viewer.SpinEdit(21)->setValue(1);
  viewer.SpinEdit(17)->setValue(120);
  viewer.OnButton13Click();
  EXPECT_EQ(V().ViewMode, 10);
  EXPECT_EQ(V().IndexThreshold, 120);
  // Channel 3 is brighter than channel 1 everywhere: every pixel is above 120.
  EXPECT_EQ(viewer.PaintBox6->Picture().Pixel(400, 300), clGreen);
  EXPECT_EQ(ws_->ScreenBitmap, viewer.PaintBox6->Picture());
}

// The perpendicular index of a viewer opened before any workbench: rotated by
// 45 degrees, not by 0 (which would give 120 - 1.5 * b).
TEST_F(ViewerWindowTest, PerpendicularIndexRotatesByFortyFiveDegreesWithoutAWorkbench)
{
  THRPX& viewer = OpenLan();
  V().IndexKind = 3;
  viewer.SpinEdit(22)->setValue(3);
  viewer.SpinEdit(21)->setValue(1);
  viewer.SpinEdit(17)->setValue(250);  // above 240: every pixel shows the palette (Pal0: grey)
  viewer.OnButton13Click();
  // a = 31, b = 11: S = (11 - 31) * 0.7071 = -14.14, 120 + Round(21.2) = 141.
  EXPECT_EQ(viewer.PaintBox6->Picture().Pixel(0, 0), RGB(141, 141, 141));
}

TEST_F(ViewerWindowTest, MaxPixDialogKeepsTheUsersDigits)
{
  THRPX& viewer = OpenLan();
  viewer.OnMaxPixZeilClick();
  EXPECT_EQ(V().ZoomFactor, 2);  // 1000 pixels per line
  Tzeil* dialog = viewer.MaxPixDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "MaxpixZeil");
  EXPECT_EQ(dialog->SpinEdit1->value(), 8);
  EXPECT_EQ(dialog->SpinEdit4->value(), 6);
  dialog->SpinEdit1->setValue(2);
  dialog->SpinEdit2->setValue(0);
  dialog->SpinEdit3->setValue(4);
  dialog->SpinEdit4->setValue(8);
  EXPECT_EQ(V().PixelsPerLine, 2048);
  EXPECT_EQ(dialog->SpinEdit1->value(), 2);
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  viewer.OnMaxPixZeilClick();
  EXPECT_EQ(viewer.MaxPixDialog()->SpinEdit2->value(), 0);
  EXPECT_EQ(viewer.MaxPixDialog()->SpinEdit4->value(), 8);
}

TEST_F(ViewerWindowTest, MusterEinSetsTheSpinEditsWhenASceneIsOpened)
{
  std::vector<std::string> lines(50, "1000");
  lines[0] = "1020";   // SpinEdit1
  lines[13] = "1002";  // SpinEdit14
  lines[19] = "1200";  // SpinEdit17
  lines[3] = "abc";    // entry 3 keeps what it held
  files::WriteLines("muster.ein", lines);
  ws_->SettingsBlock[3] = 77;
  THRPX& viewer = OpenLan();
  EXPECT_EQ(viewer.SpinEdit(1)->value(), 20);
  EXPECT_EQ(viewer.SpinEdit(14)->value(), 2);
  EXPECT_EQ(viewer.SpinEdit(17)->value(), 200);
  EXPECT_EQ(viewer.SpinEdit(4)->value(), 77);
  EXPECT_EQ(ws_->SettingsBlock[0], 20);
}

}  // namespace
}  // namespace velumbra
