// The viewer's core without its window: the controls and their ranges, the
// presets of each scene kind, and channel numbers that name no file.
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "cutter/viewer_views.h"
#include "cutter/viewer_window.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "support/fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(ViewerControlsTest, ValuesStayInTheirRangesAsInASpinBox)
{
  // The defaults are 128 for SpinEdit2 and 3 for the zoom.
  ViewerControls c;
  EXPECT_EQ(c.Value(2), 128);
  EXPECT_EQ(c.Value(20), 3);
  // The zoom is held to at most 6 and SpinEdit1 to at least 1. Lowering SpinEdit14's maximum to 3
  // pulls its value of 8 down with it.
  c.Set(20, 9);
  EXPECT_EQ(c.Value(20), 6);
  c.Set(1, 0);
  EXPECT_EQ(c.Value(1), 1);
  c.Set(14, 8);
  c.SetMaximum(14, 3);
  EXPECT_EQ(c.Value(14), 3);
  EXPECT_EQ(c.Maximum(14), 3);
}

TEST(ViewerControlsTest, SelectorBoundBringsDownTheChosenChannelWithItsPair)
{
  ViewerState v;
  v.ChannelStretch[8] = {7, 77};
  v.ChannelStretch[10] = {10, 100};
  ViewerControls c;
  // SpinEdit23 chooses channel 10, whose pair 10, 100 is shown in SpinEdits 18 and 19.
  c.Set(23, 10);
  c.Set(18, 10);
  c.Set(19, 100);
  SetSelectorMax(c, v, 2);  // two files: the selectors of 1..8 hold 2, "Kanal" holds 8
  EXPECT_EQ(c.Value(14), 2);
  EXPECT_EQ(c.Value(22), 2);
  EXPECT_EQ(c.Maximum(23), 8);
  // SpinEdit23 drops from 10 to 8, and SpinEdits 18 and 19 take channel 8's pair 7, 77.
  EXPECT_EQ(c.Value(23), 8);
  EXPECT_EQ(c.Value(18), 7);
  EXPECT_EQ(c.Value(19), 77);
}

// One scene kind, with the control values expected after opening it.
struct PresetCase {
  const char* Label;
  const char* FileName;
  int Upper1, Upper2, Upper3;
  int Red, Green, Blue;
  int IndexFirst, IndexSecond;
  int High;  // the pair of channels 9..11 afterwards (upper bound)
};

class ViewerPresetsTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(ViewerPresetsTest, OpeningSetsTheDefaultsOfTheSceneKind)
{
  const PresetCase& p = GetParam();
  test::TempDir dir;
  test::CurrentFolder here(dir.Path());
  // Five channel files of 3712 x 3 pixels (RAW lines are 3712 bytes long).
  const std::string fileName = p.FileName;
  // LAN builds its five channels itself. Other kinds get one file per channel, with the first '1'
  // in the name replaced by the channel number, so wald01.raw gives wald01 to wald05.
  if (fileName.ends_with(".lan")) {
    test::MakeLanScene(dir.Path(), "wald", 3712, 3, 5, [](int x, int) { return std::uint8_t(x % 200 + 1); });
  } else {
    for (int k = 1; k <= 5; ++k) {
      std::string name = fileName;
      name[name.find('1')] = static_cast<char>('0' + k);
      test::MakeRawImg(dir / name, 3712, 3, [k](int x, int) { return std::uint8_t(x % 200 + k); });
    }
  }
  Workspace ws;
  StartViewerState(ws, 880, 608, clBtnFace);
  // Channel 9's upper bound of 55 is set beforehand: LAN keeps it, while both RAW kinds replace it
  // with 250.
  ws.Viewer.ChannelStretch[9] = {5, 55};
  ViewerControls c;
  Surface picture(880, 608, clBtnFace);
  // The picture is drawn into the local surface, which must then equal ScreenBitmap.
  const ViewerOpenOutcome out = OpenViewerScene(ws, c, dir / p.FileName, picture);
  ASSERT_TRUE(ws.Viewer.SceneLoaded) << out.Status;
  EXPECT_TRUE(out.Drawn);
  EXPECT_EQ(ws.ScreenBitmap, picture);
  EXPECT_EQ(c.Value(20), ws.Viewer.ZoomFactor);
  for (int spin : {2, 4}) EXPECT_EQ(c.Value(spin), p.Upper1) << spin;
  EXPECT_EQ(c.Value(6), p.Upper2);
  for (int spin : {8, 10, 12, 17}) EXPECT_EQ(c.Value(spin), p.Upper3) << spin;
  EXPECT_EQ(c.Value(14), p.Red);
  EXPECT_EQ(c.Value(15), p.Green);
  EXPECT_EQ(c.Value(16), p.Blue);
  EXPECT_EQ(c.Value(22), p.IndexFirst);
  EXPECT_EQ(c.Value(21), p.IndexSecond);
  EXPECT_EQ(ws.Viewer.ChannelStretch[9].Upper, p.High);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ViewerPresetsTest,
    ::testing::Values(PresetCase{"Lan", "wald1.lan", 128, 128, 128, 5, 4, 3, 4, 3, 55},
                      PresetCase{"Raw", "wald01.raw", 250, 250, 250, 1, 4, 3, 2, 1, 250},
                      PresetCase{"HmsgRaw", "HMSGwa01.raw", 140, 200, 250, 3, 2, 1, 2, 1, 250}),
    [](const auto& info) { return info.param.Label; });

// The selectors reach as far as the count of channel and description files,
// which passes 11 for a scene with descriptions; such a channel has no file
// and shows nothing.
TEST(ViewerChannelNumbersTest, ChannelsBeyondElevenShowNothing)
{
  test::TempDir dir;
  test::CurrentFolder here(dir.Path());
  test::TestContext app;
  // Eight channels with eight descriptions give a selector maximum of 16 = 8 + 8.
  test::MakeLanScene(dir.Path(), "see", 1000, 700, 8, [](int x, int y) { return std::uint8_t((x + y) % 200 + 1); });
  for (int k = 1; k <= 8; ++k) files::WriteLines(dir / ("see" + std::to_string(k) + ".doc"), {"satellit: LS8"});
  THRPX viewer(app.ctx_);
  app.dialogs_.ClearRecords();
  app.dialogs_.AnswerOpen(dir / "see1.lan");
  viewer.OnDateiClick();
  ASSERT_EQ(viewer.SpinEdit(14)->maximum(), 16);
  const Surface before = viewer.PaintBox6->Picture();

  // Channel 16 in the composite and channel 12 in the index name no file, so the picture stays as
  // it was.
  viewer.SpinEdit(14)->setValue(16);
  viewer.Button("Dreikanal")->click();
  viewer.SpinEdit(22)->setValue(12);
  viewer.Button("Button13")->click();
  EXPECT_EQ(viewer.PaintBox6->Picture(), before);
  // Channel 12 has an empty file name, while channel 8 gives its own file.
  EXPECT_TRUE(ViewerChannelFile(*app.ws_, 12).empty());
  EXPECT_EQ(ViewerChannelFile(*app.ws_, 8), app.ws_->ChannelFileNames[8]);
}

}  // namespace
}  // namespace velumbra
