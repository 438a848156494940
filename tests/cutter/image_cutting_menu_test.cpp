// The viewer's "ClipBoardspezial" opens the image cutting window, having
// emptied the clipboard unless it holds a picture.
#include <QAction>
#include <QPushButton>
#include <gtest/gtest.h>

#include "cutter/viewer_window.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "tools/image_cutting_window.h"

namespace velumbra {
namespace {

TEST(ImageCuttingMenuTest, ClipBoardspezialOpensTheWindowOnTheClipboardPicture)
{
  test::TempDir dir;
  test::CurrentFolder here(dir.Path());
  files::WriteAll("Dini.res", std::string("\x02\x00\x00\x03\x00\x00\x00\x00", 8) + "HHTTT");
  test::TestContext t;
  THRPX viewer(t.ctx_);
  t.clipboard_.SetBitmap(Surface(1000, 700, clRed));
  viewer.MenuItem("ClipBoardspezial")->trigger();
  auto* window = viewer.findChild<TBildEIN*>("TBildEIN");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Bild-Schneiden"));
  // Shown, the view takes the clipboard picture.
  EXPECT_EQ(window->PaintBox1->Picture().Pixel(879, 599), clRed);
  EXPECT_TRUE(t.dialogs_.Messages().empty());
  window->Button("Button2")->click();
}

}  // namespace
}  // namespace velumbra
