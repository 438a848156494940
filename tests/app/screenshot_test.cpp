// Renders windows to PNG files for looking at them, when VELUMBRA_SHOT_DIR
// names a folder; skipped otherwise. VELUMBRA_SHOT_SCENE may name a scene
// file for the viewer to open and show as a composite.
#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/start_window.h"
#include "cutter/satellite_import_dialog.h"
#include "cutter/viewer_window.h"
#include "training/results_window.h"
#include "workbench/indices.h"
#include "workbench/workbench_window.h"
#include "support/temp_dir.h"
#include <QSpinBox>
#include <QTest>
#include "platform/paint_box.h"
#include "platform/files.h"
#include "support/test_context.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(ScreenshotTest, StartWindow)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  test::CurrentFolder here(VELUMBRA_DATA_DIR);
  test::TestContext app;
  TForm1 window(app.ctx_);
  window.resize(1024, 680);
  window.show();
  window.OnFormPaint();
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(shots) + "/start_window.png"));
}

TEST(ScreenshotTest, ViewerWithAComposite)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  test::CurrentFolder here(VELUMBRA_DATA_DIR);
  test::TestContext app;
  auto& dialogs = app.dialogs_;
  THRPX viewer(app.ctx_);
  viewer.show();
  if (const char* scene = std::getenv("VELUMBRA_SHOT_SCENE")) {
    dialogs.AnswerOpen(std::string(scene));
    viewer.OnDateiClick();
    viewer.OnDreikanalClick();
    viewer.OnPaintBox6MouseMove(200, 150);
  }
  QApplication::processEvents();
  EXPECT_TRUE(viewer.grab().save(QString::fromLocal8Bit(shots) + "/viewer.png"));
}

// With a scene: the viewer cuts a set around the scene's middle and the
// workbench shows it as a colour-infrared composite (channels 5, 4, 3).
TEST(ScreenshotTest, WorkbenchWithAComposite)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  const char* scene = std::getenv("VELUMBRA_SHOT_SCENE");
  if (shots == nullptr || scene == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR or VELUMBRA_SHOT_SCENE not set";
  test::TempDir start;
  test::CurrentFolder here(start.Path());
  files::CopyFile(std::string(VELUMBRA_DATA_DIR) + "/Dini.res", start / "Dini.res");
  test::TestContext app;
  app.ws_->StartDir = start.Path();
  auto& dialogs = app.dialogs_;
  AppContext& ctx = app.ctx_;
  {
    THRPX viewer(ctx);
    dialogs.AnswerOpen(std::string(scene));
    viewer.OnDateiClick();
    viewer.OnButton15Click();
    for (const char* answer : {"DEMO", "01-08-2026", "Demo"}) dialogs.AnswerInput(std::string(answer));
    QTest::mouseClick(viewer.PaintBox6, Qt::LeftButton, Qt::NoModifier, QPoint(440, 300));
  }
  Thrpt bench(ctx);
  bench.show();
  bench.OnPAnel5Click();
  dialogs.AnswerOpen(start / "Projekte/vb_01-08-2026_Demo/Demo01.img");
  bench.OnDateiClick();
  for (int g = 0; g < 5; ++g) bench.OpenGroup(g);
  bench.SpinEdit(14)->setValue(5);
  bench.SpinEdit(15)->setValue(4);
  bench.SpinEdit(16)->setValue(3);
  bench.On3KanClick();
  QApplication::processEvents();
  EXPECT_TRUE(bench.grab().save(QString::fromLocal8Bit(shots) + "/workbench.png"));

  // The vegetation index with its legend, then the results window over it.
  bench.OnIndex(IndexKind::Ndvi);
  QApplication::processEvents();
  EXPECT_TRUE(bench.grab().save(QString::fromLocal8Bit(shots) + "/workbench_ndvi.png"));
  Tergeb results(ctx, &bench);
  results.show();
  QApplication::processEvents();
  EXPECT_TRUE(results.grab().save(QString::fromLocal8Bit(shots) + "/results.png"));
}

// With VELUMBRA_SHOT_HGT naming an elevation tile: the tile joined four times
// through "4*hgt->dgm4", opened by the viewer and shown with palette 3.
TEST(ScreenshotTest, ViewerWithAnElevationScene)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  const char* tile = std::getenv("VELUMBRA_SHOT_HGT");
  if (shots == nullptr || tile == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR or VELUMBRA_SHOT_HGT not set";
  test::TempDir start;
  test::CurrentFolder here(start.Path());
  files::CopyFile(std::string(VELUMBRA_DATA_DIR) + "/Dini.res", start / "Dini.res");
  test::TestContext app;
  THRPX viewer(app.ctx_);
  viewer.show();
  for (int i = 0; i < 4; ++i) app.dialogs_.AnswerOpen(std::string(tile));
  viewer.MenuItem("4*hgt->dgm4")->trigger();
  viewer.OnPaletteClick(3);
  viewer.OnKanalClick(1);
  viewer.OnPaletteClick(3);
  viewer.MenuItem("Bildinfo")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(viewer.grab().save(QString::fromLocal8Bit(shots) + "/viewer_dgm.png"));
}

// The satellite import dialog with the bands of the files VELUMBRA_SHOT_IMPORT
// names (separated by ":"), e.g. a Landsat metadata file.
TEST(ScreenshotTest, SatelliteImportDialog)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  test::TestContext app;
  SatelliteImportDialog dialog(app.ctx_);
  if (const char* named = std::getenv("VELUMBRA_SHOT_IMPORT")) {
    std::vector<std::string> chosen;
    for (const QString& f : QString::fromLocal8Bit(named).split(':')) chosen.push_back(f.toStdString());
    dialog.AddFiles(chosen);
  }
  dialog.show();
  QApplication::processEvents();
  EXPECT_TRUE(dialog.grab().save(QString::fromLocal8Bit(shots) + "/satellite_import.png"));
}

}  // namespace
}  // namespace velumbra
