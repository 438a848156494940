// The start window: captions and layout, pictures from the start folder,
// component windows, and a missing picture.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "app/start_window.h"
#include "cutter/viewer_window.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "workbench/workbench_window.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

class StartWindowTest : public ::testing::Test {
 protected:
  // previousDir_ is saved before the folder change so that TearDown can restore the current folder
  // for later tests; both pictures are solid 240 x 241 colours that the tests can check pixel by
  // pixel.
  void SetUp() override
  {
    previousDir_ = files::CurrentDirectory();
    WriteBmp(start_ / "bild1.bmp", Surface(240, 241, clRed));
    WriteBmp(start_ / "bild2.bmp", Surface(240, 241, clBlue));
    files::SetCurrentDirectory(start_.Path());
  }
  void TearDown() override { files::SetCurrentDirectory(previousDir_); }

  std::unique_ptr<TForm1> MakeWindow()
  {
    auto window = std::make_unique<TForm1>(context_);
    // Terminate is replaced by a counter, so pressing ENDE can be counted and checked instead of
    // acting on the test run.
    window->Terminate = [this] { ++terminations_; };
    return window;
  }

  // Windows opened by the start window's buttons are not handed back to the test, so they are
  // found here among all top-level widgets, filtered by type.
  template <typename T>
  static std::vector<T*> TopLevel()
  {
    std::vector<T*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<T*>(w)) found.push_back(t);
    return found;
  }

  test::TempDir start_;
  test::TempDir elsewhere_;
  std::string previousDir_;
  Workspace workspace_;
  test::ScriptedDialogs dialogs_;
  MemoryClipboard clipboard_;
  test::RecordingPrinter printer_;
  // context_ is declared after the members it refers to, so they are constructed before it and
  // destroyed after it.
  AppContext context_{workspace_, dialogs_, clipboard_, printer_};
  int terminations_ = 0;
};

TEST_F(StartWindowTest, CaptionsAndLayout)
{
  auto window = MakeWindow();
  EXPECT_EQ(window->windowTitle(), "VELUMBRA/MSG -Ortavel");
  EXPECT_EQ(window->Label1->text(), "          VELUMBRA / MSG");
  EXPECT_EQ(window->Button1->text(), "IMG/LAN/TIF/PGM-Bild");
  EXPECT_EQ(window->Button2->text(), "ORTAVEL");
  EXPECT_EQ(window->Button4->text(), "ENDE");
  EXPECT_EQ(window->PaintBox1->geometry(), QRect(208, 160, 240, 241));
  EXPECT_EQ(window->PaintBox2->geometry(), QRect(488, 160, 240, 241));
  EXPECT_EQ(window->PaintBox4->geometry(), QRect(208, 464, 521, 89));
  EXPECT_EQ(window->Button1->geometry(), QRect(208, 416, 241, 41));
  EXPECT_EQ(window->Button4->geometry(), QRect(352, 560, 241, 57));
  EXPECT_EQ(window->Panel1->geometry(), QRect(376, 120, 185, 25));
  EXPECT_TRUE(window->Button1->font().bold());
  EXPECT_EQ(window->Button1->font().pixelSize(), 19);
  // The window takes the current folder that SetUp set at construction as the start folder.
  EXPECT_EQ(workspace_.StartDir, start_.Path());
}

TEST_F(StartWindowTest, PicturesComeFromTheStartFolderAfterAnotherWindowChangedIt)
{
  auto window = MakeWindow();
  files::SetCurrentDirectory(elsewhere_.Path());  // as a component window may do
  window->OnFormPaint();
  // Painting first returns to the start folder, which is why the pictures below are found even
  // though the current folder was elsewhere.
  EXPECT_EQ(files::CurrentDirectory(), start_.Path());
  EXPECT_EQ(window->PaintBox1->Picture().Pixel(120, 120), clRed);
  EXPECT_EQ(window->PaintBox2->Picture().Pixel(239, 240), clBlue);
  EXPECT_EQ(window->Panel1->text(), QString::fromLatin1(VersionLine));
  EXPECT_TRUE(dialogs_.Messages().empty());

  // The introduction is written on the button-face background.
  const Surface& intro = window->PaintBox4->Picture();
  // Counts pixels in the top-left 200 x 39 area that differ from clBtnFace; more than 200 of them
  // means text was drawn there.
  int dark = 0;
  for (int y = 0; y < 39; ++y)
    for (int x = 0; x < 200; ++x) dark += intro.Pixel(x, y) != clBtnFace;
  EXPECT_GT(dark, 200);
}

TEST_F(StartWindowTest, AMissingPictureGivesTheMessageAndSkipsTheRestOfThePaint)
{
  files::Remove(start_ / "bild2.bmp");
  auto window = MakeWindow();
  window->OnFormPaint();
  ASSERT_EQ(dialogs_.Messages().size(), 1u);
  EXPECT_NE(dialogs_.Messages()[0].find("bild2.bmp"), std::string::npos);
  // bild1 is drawn, bild2 is not and the version line stays empty, which shows that painting
  // stopped at the failing picture.
  EXPECT_EQ(window->PaintBox1->Picture().Pixel(5, 5), clRed);
  EXPECT_NE(window->PaintBox2->Picture().Pixel(5, 5), clBlue);
  EXPECT_TRUE(window->Panel1->text().isEmpty());
  // Repaints do not repeat the same message; once the picture is back, all is drawn.
  window->OnFormPaint();
  EXPECT_EQ(dialogs_.Messages().size(), 1u);
  // The picture is written again, and the next paint must draw it together with the version line.
  WriteBmp(start_ / "bild2.bmp", Surface(240, 241, clBlue));
  window->OnFormPaint();
  EXPECT_EQ(window->PaintBox2->Picture().Pixel(5, 5), clBlue);
  EXPECT_EQ(window->Panel1->text(), QString::fromLatin1(VersionLine));
}

TEST_F(StartWindowTest, EachPressOpensOneMoreComponentWindow)
{
  auto window = MakeWindow();
  window->Button1->click();
  window->Button1->click();
  window->Button2->click();
  const auto viewers = TopLevel<THRPX>();
  const auto workbenches = TopLevel<Thrpt>();
  EXPECT_EQ(viewers.size(), 2u);
  EXPECT_EQ(workbenches.size(), 1u);
  for (auto* v : viewers) {
    EXPECT_EQ(v->windowTitle(), QString::fromLatin1(VersionLine));
    EXPECT_TRUE(v->isVisible());
    // The test deletes the component windows, so that TopLevel in later tests does not count them.
    delete v;
  }
  for (auto* w : workbenches) delete w;

  // ENDE must call Terminate exactly once.
  window->Button4->click();
  EXPECT_EQ(terminations_, 1);
}

}  // namespace
}  // namespace velumbra
