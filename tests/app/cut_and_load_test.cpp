// From a raw scene to the workbench: the viewer cuts a set, the workbench
// loads it through its open dialog and shows it.
#include <QTest>
#include <gtest/gtest.h>

#include "cutter/viewer_window.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "support/fixtures.h"
#include "support/test_context.h"
#include "support/temp_dir.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Pixel value of channel c at scene point (x, y), always in 10..239 because the sum is taken
// modulo 230 and then raised by 10; for example Scene(3, 360, 160) is (120 + 80 + 51) % 230 + 10 =
// 31.
std::uint8_t Scene(int c, int x, int y) { return static_cast<std::uint8_t>((x / 3 + y / 2 + 17 * c) % 230 + 10); }

TEST(CutAndLoadTest, ASetCutByTheViewerLoadsInTheWorkbench)
{
  test::TempDir dir;
  test::CurrentFolder here(dir.Path());
  files::CopyFile(std::string(VELUMBRA_DATA_DIR) + "/Dini.res", dir / "Dini.res");
  test::TestContext app;
  auto& ws = app.ws_;
  auto& dialogs = app.dialogs_;
  AppContext& ctx = app.ctx_;
  ws->StartDir = dir.Path();
  test::MakeLanSceneOfChannels(dir.Path(), "see", 1200, 900, 8, Scene);

  {
    THRPX viewer(ctx);
    dialogs.AnswerOpen(dir / "see1.lan");
    viewer.OnDateiClick();
    ASSERT_TRUE(ws->Viewer.SceneLoaded);
    viewer.OnButton15Click();
    // The three answers are used by the input prompts in this order; the second and third make up
    // the project folder name used below, vb_04-08-2015_Bucht.
    dialogs.AnswerInput("LS8");
    dialogs.AnswerInput("04-08-2015");
    dialogs.AnswerInput("Bucht");
    // A click at panel point (300, 200) at zoom 2 centres the cut on scene point (600, 400), so
    // the 480 x 480 cut starts at left = 360, top = 160.
    QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    ASSERT_TRUE(dialogs.Messages().empty());
  }
  // The viewer was destroyed at the closing brace, before the workbench opens the set it cut.
  const std::string project = dir / "Projekte/vb_04-08-2015_Bucht";
  const int top = 200 * 2 - 240, left = 300 * 2 - 240;

  Thrpt bench(ctx);
  bench.OnPAnel5Click();  // automatic limits
  dialogs.AnswerOpen(project + "/Bucht01.img");
  bench.OnDateiClick();
  ASSERT_TRUE(ws->Bench.SetLoaded);
  EXPECT_TRUE(dialogs.Messages().empty());
  EXPECT_EQ(bench.Panel1->text(), "LS8      04-08-2015 Kan= 1");
  for (int k = 1; k <= 8; ++k) {
    const LimitPair limits = ws->Bench.StretchLimits[static_cast<std::size_t>(k)];
    EXPECT_GT(limits.Lower, 1) << k;
    EXPECT_LT(limits.Lower, limits.Upper) << k;
  }
  // Workbench pixels are 1-based, so (x, y) holds scene point (left + x - 1, top + y - 1); (1, 1)
  // must read Scene(3, 360, 160).
  for (auto [x, y] : {std::pair{1, 1}, {480, 480}, {123, 321}})
    EXPECT_EQ(ws->ChannelCube.At(3, x, y), Scene(3, left + x - 1, top + y - 1)) << x << "," << y;
  // After loading, the picture shows channel 1 (the panel reads "Kan= 1") through the palette, so
  // each screen pixel is the palette colour of its channel value.
  const int v = ws->ChannelCube.At(1, 200, 100);
  EXPECT_EQ(bench.PaintBox6->Picture().Pixel(200, 100), ws->Palette[static_cast<std::size_t>(v)]);
}

}  // namespace
}  // namespace velumbra
