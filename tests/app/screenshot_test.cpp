// Renders windows to PNG files for looking at them, when VELUMBRA_SHOT_DIR
// names a folder; skipped otherwise. VELUMBRA_SHOT_SCENE may name a scene
// file for the viewer to open and show as a composite.
#include <QApplication>
#include <QPixmap>
#include <cstdlib>
#include <gtest/gtest.h>

#include "app/start_window.h"
#include "cutter/viewer_window.h"
#include "platform/paint_box.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(ScreenshotTest, StartWindow)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  const std::string before = files::CurrentDirectory();
  files::SetCurrentDirectory(VELUMBRA_DATA_DIR);
  auto workspace = std::make_unique<Workspace>();
  test::ScriptedDialogs dialogs;
  MemoryClipboard clipboard;
  test::RecordingPrinter printer;
  TForm1 window(AppContext{*workspace, dialogs, clipboard, printer});
  window.resize(1024, 680);
  window.show();
  window.OnFormPaint();
  QApplication::processEvents();
  EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(shots) + "/start_window.png"));
  files::SetCurrentDirectory(before);
}

TEST(ScreenshotTest, ViewerWithAComposite)
{
  const char* shots = std::getenv("VELUMBRA_SHOT_DIR");
  if (shots == nullptr) GTEST_SKIP() << "VELUMBRA_SHOT_DIR not set";
  const std::string before = files::CurrentDirectory();
  files::SetCurrentDirectory(VELUMBRA_DATA_DIR);
  auto workspace = std::make_unique<Workspace>();
  test::ScriptedDialogs dialogs;
  MemoryClipboard clipboard;
  test::RecordingPrinter printer;
  THRPX viewer(AppContext{*workspace, dialogs, clipboard, printer});
  viewer.show();
  if (const char* scene = std::getenv("VELUMBRA_SHOT_SCENE")) {
    dialogs.AnswerOpen(std::string(scene));
    viewer.OnDateiClick();
    viewer.OnDreikanalClick();
    viewer.OnPaintBox6MouseMove(200, 150);
  }
  QApplication::processEvents();
  EXPECT_TRUE(viewer.grab().save(QString::fromLocal8Bit(shots) + "/viewer.png"));
  files::SetCurrentDirectory(before);
}

}  // namespace
}  // namespace velumbra
