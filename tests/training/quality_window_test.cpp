// "Trennbarkeit und Genauigkeit" and the training hints of the statistics
// window: what they show, print and write.
#include "training/quality_window.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/files.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "training/statistics_window.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Fixture for both windows. ws_ and ctx_ come from test::TestContext, so a window built after
// Train() reads the trained workspace. The statistics test builds one window before calling
// Train().
class QualityWindowTest : public test::TestContext, public ::testing::Test {
 protected:
  // Class 1 with 30 varied samples, class 3 "Wasser" with only four.
  void Train()
  {
    auto& t = ws_->Training;
    std::uint32_t state = 7;
    for (int k : {1, 3}) {
      const int count = k == 1 ? 30 : 4;
      t.TrainCount[k] = static_cast<std::uint16_t>(count);
      for (int i = 1; i <= count; ++i)
        for (int s = 1; s <= 5; ++s) {
          // A linear congruential step. (state >> 16) % 9 is 0..8, so class 1 samples lie in
          // 20..28 and class 3 samples in 60..68, and the two classes never overlap.
          state = state * 1103515245u + 12345u;
          t.TrainSamples[k][s][i] = static_cast<std::uint16_t>(20 * k + (state >> 16) % 9);
        }
    }
    ws_->ClassNames[3] = "Wasser";
    // Object 1 marked on 10 pixels, 8 of them classified as class 1.
    for (int x = 1; x <= 10; ++x) {
      ws_->ChannelCube.At(ChannelCubeRaster::MarkPlane, x, 5) = 10;
      // The value 10 in both planes stands for object and class 1. Eight of the ten marked pixels
      // agree, which gives the 80,0 % that the accuracy text must show.
      ws_->ChannelCube.At(ChannelCubeRaster::ClassPlane, x, 5) = x <= 8 ? 10 : 0;
    }
    // The export in the first test writes its worksheet below this folder, under doku.
    ws_->SetDir = dir_.Path();
  }
  test::TempDir dir_;
};

TEST_F(QualityWindowTest, ShowsBothTablesPrintsAndWritesTheWorksheet)
{
  Train();
  TQuality window(ctx_, TQuality::Focus::Accuracy);
  EXPECT_EQ(window.windowTitle(), "Trennbarkeit und Genauigkeit");
  const QString separability = window.SeparabilityText->toPlainText();
  const QString accuracy = window.AccuracyText->toPlainText();
  // The separability table names class 3 with its number and its name.
  EXPECT_TRUE(separability.contains("3 Wasser")) << separability.toStdString();
  EXPECT_TRUE(separability.contains(QString::fromUtf8("Klasse 3 (Wasser): nur 4 Trainingspunkte – für Maxlik mindestens 6 sammeln")));
  EXPECT_FALSE(separability.contains("nan"));
  // The share is printed with a decimal comma and one decimal place.
  EXPECT_TRUE(accuracy.contains("Gesamtgenauigkeit: 80,0 %")) << accuracy.toStdString();

  window.PrintButton->click();
  const std::vector<std::string> printed = printer_.Lines();
  EXPECT_NE(std::find(printed.begin(), printed.end(), "Gesamtgenauigkeit: 80,0 %"), printed.end());
  // 0xE2 is the first byte of the UTF-8 dash in the hint text. No printed line may carry it.
  for (const std::string& line : printed) EXPECT_EQ(line.find('\xE2'), std::string::npos) << line;

  window.ExportButton->click();
  EXPECT_TRUE(files::IsFile(dir_ / "doku/Genauigkeit.xls"));
}

TEST_F(QualityWindowTest, StatisticsWindowShowsHintsOnlyWhenAClassCannotTakePart)
{
  {
    TSTATIS window(ctx_);
    // Before Train() no class has samples, so no hint is shown.
    EXPECT_TRUE(window.HintText->isHidden());
    EXPECT_EQ(window.size(), QSize(1052, 560));
  }
  Train();
  TSTATIS window(ctx_);
  EXPECT_FALSE(window.HintText->isHidden());
  EXPECT_EQ(window.HintText->toPlainText(),
            QString::fromUtf8("Klasse 3 (Wasser): nur 4 Trainingspunkte – für Maxlik mindestens 6 sammeln\n"));
  EXPECT_EQ(window.QualityButton->text(), "Trennbarkeit");
}

}  // namespace
}  // namespace velumbra
