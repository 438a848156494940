// The training and marking input window, driven with mouse clicks on its
// picture: two classes of samples committed with their statistics, and a
// marking polygon closed, filled and committed.
#include "training/training_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <utility>
#include <vector>

#include "platform/paint_box.h"
#include "support/test_context.h"

namespace velumbra {
namespace {

using Cell = std::pair<int, int>;
constexpr int Mark = ChannelCubeRaster::MarkPlane;

class TrainingWindowTest : public test::TestContext, public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The screen is gray, so restored picture pixels are gray. Slots 1..5 read channels 1..5.
    ws_->ScreenBitmap = Surface(480, 480, clGray);
    ws_->ClassifyChannels = {0, 1, 2, 3, 4, 5, 0, 0, 0};
    for (int c = 1; c <= 8; ++c) {
      for (int x = 1; x <= 480; ++x) {
        for (int y = 1; y <= 480; ++y) {
          // Every channel value falls in 1..250, so no pixel reads zero.
          ws_->ChannelCube.At(c, x, y) = static_cast<std::uint8_t>(1 + (x * c + y * y * (9 - c)) % 250);
        }
      }
    }
  }

  // A plain move event at a paint-box position (without moving the system cursor).
  static void Move(TZOOMER& window, int x, int y)
  {
    const QPointF local(x, y);
    QMouseEvent move(QEvent::MouseMove, local, window.PaintBox1->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(window.PaintBox1, &move);
  }

  static void Click(TZOOMER& window, int x, int y)
  {
    // Moving first sets the position that the click then acts on.
    Move(window, x, y);
    QTest::mouseClick(window.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
  }

  static double Mean(const std::vector<int>& v)
  {
    double sum = 0;
    for (int value : v) sum += value;
    return sum / static_cast<double>(v.size());
  }
};

TEST_F(TrainingWindowTest, DigitisedClassesAreCommittedWithTheirStatistics)
{
  // The empty first entry lets the index match the class number.
  const std::vector<std::vector<Cell>> samples = {
      {},
      {{10, 12}, {40, 17}, {25, 90}, {77, 31}, {13, 55}, {60, 60}, {91, 8}},
      {{300, 310}, {320, 305}, {350, 420}, {410, 380}, {333, 333}, {460, 470}},
  };
  TZOOMER window(ctx_);
  window.show();
  // Button9 selects classify mode, and SpeedButton1 turns on sample input.
  window.Button9->click();
  ASSERT_EQ(window.InputMode(), TZOOMER::Mode::Klassifizieren);
  EXPECT_EQ(window.Panel3->text(), QStringLiteral("Eingabemodus : Klassifizieren"));
  window.SpeedButton1->click();
  for (int k = 1; k <= 2; ++k) {
    window.obj[static_cast<std::size_t>(k)]->click();
    for (const auto& [x, y] : samples[static_cast<std::size_t>(k)]) Click(window, x, y);
  }
  // A click outside the raster (the picture is wider than the raster) is ignored.
  Click(window, 600, 100);
  // Each object button shows its sample count right-aligned in three characters. The click outside
  // the raster added no sample.
  EXPECT_EQ(window.obj[1]->text(), QStringLiteral("OB1=  7"));
  EXPECT_EQ(window.obj[2]->text(), QStringLiteral("OB2=  6"));
  EXPECT_EQ(window.WorkPicture().Pixel(300, 310), clBlue);
  EXPECT_EQ(window.PaintBox1->Picture().Pixel(10, 12), clRed);
  window.Edits[1]->setText(QStringLiteral("Wald"));
  window.Edits[2]->setText(QStringLiteral("Siedlung"));
  // Button3 commits the training and closes the window.
  window.Button3->click();

  const TrainingData& t = ws_->Training;
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(ws_->TrainCountCopy[1], 7);
  EXPECT_EQ(ws_->TrainCountCopy[2], 6);
  EXPECT_EQ(ws_->ClassNames[1], "Wald");
  EXPECT_EQ(ws_->ClassNames[2], "Siedlung");
  for (std::size_t k = 1; k <= 2; ++k) {
    for (std::size_t s = 1; s <= 5; ++s) {
      std::vector<int> values;
      for (const auto& [x, y] : samples[k]) values.push_back(ws_->ChannelCube.At(static_cast<int>(s), x, y));
      // Samples are stored in click order, each one read from its slot's channel.
      for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(t.TrainSamples[k][s][i + 1], values[i]);
      EXPECT_NEAR(t.ClassMean[k][s - 1], Mean(values), 1e-9) << "class " << k << " slot " << s;
    }
    EXPECT_NE(t.ClassDet[k], 0.0) << k;
  }
  EXPECT_EQ(t.TrainCount[3], 0);
}

TEST_F(TrainingWindowTest, ZoomAndScrollingMapTheMouseToImagePositions)
{
  TZOOMER window(ctx_);
  window.show();
  window.zoom->setValue(4);
  // The picture is 720 wide and the raster 480 high. At zoom 4 the box shows 180 × 120 image
  // pixels, so the ranges are 720 − 180 and 480 − 120.
  EXPECT_EQ(window.ScrollBar2->maximum(), 720 - 180);
  EXPECT_EQ(window.ScrollBar1->maximum(), 480 - 120);
  window.ScrollBar2->setValue(100);
  window.ScrollBar1->setValue(20);
  // x = 100 + 41 / 4 = 110 and y = 20 + 62 / 4 = 35, with integer division. ScrollBar2 moves x and
  // ScrollBar1 moves y.
  Move(window, 41, 62);
  EXPECT_EQ(window.PositionX(), 110);
  EXPECT_EQ(window.PositionY(), 35);
  EXPECT_EQ(window.Panel1->text(), QStringLiteral("x=110"));
  EXPECT_EQ(window.Panel2->text(), QStringLiteral("y= 35"));
}

TEST_F(TrainingWindowTest, MarkingPolygonIsClosedFilledAndCommitted)
{
  // Entering marking mode clears this leftover value from the mark plane.
  ws_->ChannelCube.At(Mark, 5, 5) = 70;  // left from an earlier marking that was never committed
  // Committing the markings also copies this training count into TrainCountCopy.
  ws_->Training.TrainCount[4] = 9;
  TZOOMER window(ctx_);
  window.show();
  window.Button8->click();
  ASSERT_EQ(window.InputMode(), TZOOMER::Mode::Markieren);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 5, 5), 0);

  window.SpeedButton2->click();
  window.obj[3]->click();
  for (const auto& [x, y] : std::vector<Cell>{{200, 200}, {240, 200}, {240, 230}, {200, 230}}) Click(window, x, y);
  EXPECT_EQ(ws_->MarkPointCount[3], 4);
  // Closing the border releases both the close button and the vertex input button.
  window.SpeedButton4->click();
  EXPECT_FALSE(window.SpeedButton4->isChecked());
  EXPECT_FALSE(window.SpeedButton2->isChecked());
  EXPECT_TRUE(window.BorderClosed(3));
  window.SpeedButton7->click();
  EXPECT_EQ(window.WorkPicture().Pixel(220, 215), clGreen);

  window.Edits[3]->setText(QStringLiteral("Acker"));
  window.SpeedButton6->click();
  // Counting shows 1271, which is 41 × 31, in the name box. The committed name is still "Acker".
  EXPECT_EQ(window.Edits[3]->text(), QStringLiteral("1271"));
  window.Button4->click();

  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(ws_->MarkPixelCount[3], 41 * 31);
  // Object 3 writes 30, and the fill stops at the left border x = 200.
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 220, 215), 30);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 199, 215), 0);
  EXPECT_EQ(ws_->MarkNames[3], "Acker");
  EXPECT_TRUE(ws_->MarkingsPresent);
  EXPECT_EQ(ws_->TrainCountCopy[4], 9);
}

TEST_F(TrainingWindowTest, MarkEntfRemovesOneObjectAndNeuAllMarkings)
{
  TZOOMER window(ctx_);
  window.show();
  window.Button8->click();
  window.SpeedButton2->click();
  window.obj[1]->click();
  for (const auto& [x, y] : std::vector<Cell>{{10, 10}, {30, 10}}) Click(window, x, y);
  window.obj[2]->click();
  Click(window, 50, 50);
  window.obj[1]->click();
  // SpeedButton3 connects object 1's two vertices, which writes 10 along the line between them.
  window.SpeedButton3->click();
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 20, 10), 10);

  // SpeedButton8 deletes only the selected object 1 and releases itself. Object 2 keeps its 20.
  window.SpeedButton8->click();
  EXPECT_FALSE(window.SpeedButton8->isChecked());
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 20, 10), 0);
  EXPECT_EQ(window.WorkPicture().Pixel(20, 10), clGray);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 50, 50), 20);

  // Button7 clears all markings and their vertices.
  window.Button7->click();
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 50, 50), 0);
  EXPECT_EQ(window.WorkPicture().Pixel(50, 50), clGray);
  EXPECT_EQ(ws_->MarkPointCount[2], 0);
}

}  // namespace
}  // namespace velumbra
