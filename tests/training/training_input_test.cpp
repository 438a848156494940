// The computations of the training and marking input: the raster line, the
// area fill, the limits of samples and vertices, counting, deleting and
// committing.
#include "training/training_input.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "workspace/workspace.h"

namespace velumbra {
namespace {

using Cell = std::pair<int, int>;
// The marking input writes into this plane of the channel cube. Object k writes the value 10·k in
// these tests.
constexpr int Mark = ChannelCubeRaster::MarkPlane;

// Scans the whole 480 × 480 raster, 1-based in both axes, and collects every cell of the mark
// plane that is not zero.
std::set<Cell> MarkedCells(const Workspace& ws)
{
  std::set<Cell> cells;
  for (int x = 1; x <= 480; ++x) {
    for (int y = 1; y <= 480; ++y) {
      if (ws.ChannelCube.At(Mark, x, y) != 0) cells.insert({x, y});
    }
  }
  return cells;
}

class TrainingInputTest : public ::testing::Test {
 protected:
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  // The work picture is built from a white 480 × 480 surface. It can have columns beyond the
  // raster, as pixel (600, 10) in the delete test shows.
  Surface picture_ = MakeWorkPicture(Surface(480, 480, clWhite));

  // Adds the vertices of object k in order and requires each one to be accepted. Each vertex after
  // the first also writes the segment from the previous vertex into the mark plane.
  void Polygon(int k, const std::vector<Cell>& vertices)
  {
    for (const auto& [x, y] : vertices) ASSERT_TRUE(AddMarkVertex(*ws_, picture_, k, x, y));
  }
};

struct LineCase {
  Cell from;
  Cell to;
  std::set<Cell> cells;
};

TEST_F(TrainingInputTest, RasterLineWritesTheCellsOfTheWalk)
{
  // The walk steps along the longer axis. For (5,5)→(9,6), dx = 4 and dy = 1, so y changes to 6 at
  // x = 7. Reversed endpoints give the same cells, a steep line steps along y instead, and a
  // zero-length line writes nothing.
  const std::vector<LineCase> cases = {
      {{5, 5}, {9, 6}, {{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 6}}},
      {{9, 6}, {5, 5}, {{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 6}}},
      {{1, 1}, {2, 5}, {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {{7, 10}, {7, 7}, {{7, 7}, {7, 8}, {7, 9}, {7, 10}}},
      {{12, 3}, {9, 3}, {{9, 3}, {10, 3}, {11, 3}, {12, 3}}},
      {{4, 4}, {4, 4}, {}},
      // Leaving the raster: only the cells inside are written.
      {{478, 2}, {482, 2}, {{478, 2}, {479, 2}, {480, 2}}},
  };
  for (const LineCase& c : cases) {
    // The plane is cleared for each case, so each comparison sees only the cells of that line.
    ws_->ChannelCube.ClearPlane(Mark);
    WriteRasterLine(ws_->ChannelCube, c.from.first, c.from.second, c.to.first, c.to.second, 30);
    EXPECT_EQ(MarkedCells(*ws_), c.cells) << c.from.first << "," << c.from.second << " -> " << c.to.first << ","
                                          << c.to.second;
  }
  // The value passed to the line, 30, is what lands in the cells, including the last cell at the
  // raster edge.
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 480, 2), 30);
}

TEST_F(TrainingInputTest, FilledRectangleCoversBorderAndInside)
{
  Polygon(2, {{100, 100}, {140, 100}, {140, 130}, {100, 130}});
  ASSERT_TRUE(CloseMarkBorder(*ws_, picture_, 2));
  ASSERT_TRUE(FillMarkArea(*ws_, picture_, 2, true));
  CountMarkPixels(*ws_);
  // The border is included, so the rectangle from 100..140 by 100..130 covers 41 × 31 cells.
  // Object 2 writes 20 and paints blue.
  EXPECT_EQ(ws_->MarkPixelCount[2], 41 * 31);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 120, 115), 20);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 99, 115), 0);
  EXPECT_EQ(picture_.Pixel(120, 115), clBlue);
}

TEST_F(TrainingInputTest, ConcavePolygonWithCentroidOutsideFillsTheOutside)
{
  // A "C" open to the right; the vertex centroid (32.5 -> 32, 50) lies in its mouth.
  Polygon(1, {{10, 10}, {50, 10}, {50, 20}, {20, 20}, {20, 80}, {50, 80}, {50, 90}, {10, 90}});
  ASSERT_TRUE(CloseMarkBorder(*ws_, picture_, 1));
  ASSERT_TRUE(FillMarkArea(*ws_, picture_, 1, true));

  // The fill starts from the vertex centroid. Because (32, 50) lies outside the C, the flood
  // covers everything outside the C instead of its inside.
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 32, 50), 10);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 300, 300), 10);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 480, 479), 10);
  // The 480 rows of the picture are rows 0..479: raster row 480 has no pixel to take.
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 480, 480), 0);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 15, 50), 0);   // inside the C's back
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 35, 15), 0);   // inside its upper arm
  CountMarkPixels(*ws_);
  // Everything but the inside of the C: 9 x 79 back, 2 x (30 x 9) arms minus the shared part.
  const int inside = 9 * 79 + 30 * 9 + 30 * 9;
  // With raster row 480 never filled, the whole area is 480 × 479 cells. Everything except the C's
  // interior is marked.
  EXPECT_EQ(ws_->MarkPixelCount[1], 480 * 479 - inside);
}

TEST_F(TrainingInputTest, PicturePixelsOfTheObjectColourJoinTheObject)
{
  // A red pixel, object 1's colour, is placed far outside the triangle. The fill takes it into
  // object 1, but it does not take a white pixel such as (200, 200).
  picture_.SetPixel(300, 400, clRed);
  Polygon(1, {{10, 10}, {30, 10}, {20, 30}});
  ASSERT_TRUE(CloseMarkBorder(*ws_, picture_, 1));
  ASSERT_TRUE(FillMarkArea(*ws_, picture_, 1, true));
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 300, 400), 10);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 20, 15), 10);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 200, 200), 0);
}

TEST_F(TrainingInputTest, TwoVerticesWriteTheSegmentButNeverCloseOrFill)
{
  Polygon(3, {{5, 5}, {9, 6}});
  // Closing and filling both need more than two vertices. The segment is in the mark plane
  // already, but it is not on the picture until ConnectMarkVertices draws it in object 3's green.
  EXPECT_FALSE(CloseMarkBorder(*ws_, picture_, 3));
  EXPECT_EQ(MarkedCells(*ws_), (std::set<Cell>{{5, 5}, {6, 5}, {7, 6}, {8, 6}, {9, 6}}));
  EXPECT_EQ(picture_.Pixel(7, 6), clWhite);  // no line drawn
  EXPECT_FALSE(FillMarkArea(*ws_, picture_, 3, false));
  EXPECT_EQ(MarkedCells(*ws_).size(), 5u);

  ASSERT_TRUE(ConnectMarkVertices(*ws_, picture_, 3));
  EXPECT_EQ(picture_.Pixel(7, 6), clGreen);
}

TEST_F(TrainingInputTest, TrainingSamplesReadTheClassificationChannelsUpTo255)
{
  // Slots 1..5 read channels 3, 1, 4, 8 and 2. Channel c holds c·11, which gives 33, 11, 44, 88
  // and 22.
  ws_->ClassifyChannels = {0, 3, 1, 4, 8, 2, 0, 0, 0};
  for (int c = 1; c <= 8; ++c) ws_->ChannelCube.At(c, 7, 9) = static_cast<std::uint8_t>(c * 11);

  ASSERT_TRUE(AddTrainingSample(*ws_, 4, 7, 9));
  const auto& samples = ws_->Training.TrainSamples[4];
  EXPECT_EQ(ws_->Training.TrainCount[4], 1);
  EXPECT_EQ((std::vector<int>{samples[1][1], samples[2][1], samples[3][1], samples[4][1], samples[5][1]}),
            (std::vector<int>{33, 11, 44, 88, 22}));

  // Each class takes at most 255 samples. The 256th sample of class 4 is refused while class 5
  // still accepts one. Sample i is placed at (1 + i % 480, 1 + i / 2).
  for (int i = 2; i <= 255; ++i) ASSERT_TRUE(AddTrainingSample(*ws_, 4, 1 + i % 480, 1 + i / 2)) << i;
  EXPECT_FALSE(AddTrainingSample(*ws_, 4, 7, 9));
  EXPECT_EQ(ws_->Training.TrainCount[4], 255);
  EXPECT_EQ(samples[1][255], 0);  // (256, 128) holds nothing
  EXPECT_TRUE(AddTrainingSample(*ws_, 5, 7, 9));
}

TEST_F(TrainingInputTest, PositionsAndObjectsOutsideTheRangeAreIgnored)
{
  // Positions are valid only in 1..480 on each axis, and objects only in 1..8, so object 0 and
  // object 9 are refused as well.
  const std::vector<Cell> outside = {{0, 5}, {5, 0}, {481, 5}, {5, 481}, {700, 200}};
  for (const auto& [x, y] : outside) {
    EXPECT_FALSE(AddTrainingSample(*ws_, 1, x, y));
    EXPECT_FALSE(AddMarkVertex(*ws_, picture_, 1, x, y));
  }
  EXPECT_FALSE(AddTrainingSample(*ws_, 0, 5, 5));
  EXPECT_FALSE(AddMarkVertex(*ws_, picture_, 9, 5, 5));
  EXPECT_EQ(ws_->Training.TrainCount[1], 0);
  EXPECT_EQ(ws_->MarkPointCount[1], 0);
  EXPECT_TRUE(MarkedCells(*ws_).empty());
}

TEST_F(TrainingInputTest, MarkingObjectHoldsAtMost999Vertices)
{
  // The last accepted vertex, i = 999, sits at x = 1 + 999 % 480 = 40. The refused 1000th vertex
  // writes nothing into the mark plane.
  for (int i = 1; i <= 999; ++i) ASSERT_TRUE(AddMarkVertex(*ws_, picture_, 8, 1 + i % 480, 1 + i / 480));
  EXPECT_FALSE(AddMarkVertex(*ws_, picture_, 8, 300, 300));
  EXPECT_EQ(ws_->MarkPointCount[8], 999);
  EXPECT_EQ(ws_->ChannelCube.At(Mark, 300, 300), 0);
  EXPECT_EQ(ws_->MarkPointX[8][999], 1 + 999 % 480);
  EXPECT_TRUE(ConnectMarkVertices(*ws_, picture_, 8));
}

TEST_F(TrainingInputTest, CommitTrainingComputesTheClassStatistics)
{
  ws_->ClassifyChannels = {0, 1, 2, 3, 4, 5, 0, 0, 0};
  // Class 2: four samples; slot 1 takes 10, 20, 30, 40 and the other slots
  // vary independently enough for a regular covariance matrix.
  const int values[4][5] = {{10, 1, 7, 3, 9}, {20, 5, 2, 8, 4}, {30, 2, 9, 1, 6}, {40, 9, 4, 6, 2}};
  for (int i = 0; i < 4; ++i) {
    for (int s = 0; s < 5; ++s) ws_->ChannelCube.At(s + 1, 10 + i, 10) = static_cast<std::uint8_t>(values[i][s]);
  }
  // Five samples are needed for five channels; repeat the first pixel once more.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(AddTrainingSample(*ws_, 2, 10 + i, 10));
  ws_->ChannelCube.At(1, 20, 20) = 25;
  for (int s = 2; s <= 5; ++s) ws_->ChannelCube.At(s, 20, 20) = static_cast<std::uint8_t>(3 * s);
  // Slot 1 now holds 10, 20, 30, 40 and 25. Their sum of 125 over five samples gives the mean of
  // 25 checked below.
  ASSERT_TRUE(AddTrainingSample(*ws_, 2, 20, 20));

  ws_->ChannelListText = "1 2 3 4 5";
  ws_->MarkingsPresent = true;
  ObjectNames names;
  names[2] = "Laubwald am Nordhang des Berges";
  // The 30-character name is cut to its first 20 characters. Committing also empties the channel
  // list text and clears the markings flag.
  CommitTraining(*ws_, names, true);

  // ClassMean counts slots from 0 here, so index 0 is slot 1.
  EXPECT_DOUBLE_EQ(ws_->Training.ClassMean[2][0], 25.0);
  EXPECT_GT(ws_->Training.ClassSigma[2][0], 0.0);
  EXPECT_NE(ws_->Training.ClassDet[2], 0.0);
  EXPECT_EQ(ws_->TrainCountCopy[2], 5);
  EXPECT_EQ(ws_->ClassNames[2], "Laubwald am Nordhang");
  EXPECT_TRUE(ws_->ChannelListText.empty());
  EXPECT_FALSE(ws_->MarkingsPresent);

  // Committing a second time starts from cleared statistics: the means do not add up.
  CommitTraining(*ws_, names, true);
  EXPECT_DOUBLE_EQ(ws_->Training.ClassMean[2][0], 25.0);

  DiscardTraining(*ws_);
  EXPECT_EQ(ws_->Training.TrainCount[2], 0);
  EXPECT_DOUBLE_EQ(ws_->Training.ClassMean[2][0], 0.0);
}

TEST_F(TrainingInputTest, DeleteMarkingRestoresEveryPixelOfItsColour)
{
  Surface screen(480, 480, clGray);
  picture_ = MakeWorkPicture(screen);
  // This pixel carries only the colour of object 6 and is not part of its polygon. Deleting object
  // 6 still restores it from the screen, and the column 600 pixel outside the 480-wide screen
  // stays white.
  picture_.SetPixel(400, 400, clFuchsia);  // e.g. a training sample of class 6
  Polygon(6, {{10, 10}, {40, 10}, {40, 40}});
  Polygon(2, {{60, 60}, {70, 60}});
  ASSERT_TRUE(ConnectMarkVertices(*ws_, picture_, 6));

  DeleteMarking(*ws_, picture_, screen, 6);
  EXPECT_EQ(ws_->MarkPointCount[6], 0);
  EXPECT_EQ(picture_.Pixel(400, 400), clGray);
  EXPECT_EQ(picture_.Pixel(25, 10), clGray);
  EXPECT_EQ(picture_.Pixel(600, 10), clWhite);
  // Object 2's cells and its two vertices are left alone.
  EXPECT_EQ(MarkedCells(*ws_), (std::set<Cell>{{60, 60}, {70, 60}}));
  EXPECT_EQ(ws_->MarkPointCount[2], 2);
}

TEST_F(TrainingInputTest, CommitAndDiscardMarkings)
{
  Polygon(5, {{1, 1}, {1, 3}});
  ASSERT_TRUE(ConnectMarkVertices(*ws_, picture_, 5));
  ObjectNames names;
  names[5] = "Wasser";
  CommitMarkings(*ws_, names);
  // The connected line from (1,1) to (1,3) covers three cells.
  EXPECT_EQ(ws_->MarkPixelCount[5], 3);
  EXPECT_EQ(ws_->MarkNames[5], "Wasser");
  EXPECT_TRUE(ws_->MarkingsPresent);

  // Discarding empties the mark plane, the counts, the vertices, the names and the markings flag.
  DiscardMarkings(*ws_);
  EXPECT_TRUE(MarkedCells(*ws_).empty());
  EXPECT_EQ(ws_->MarkPixelCount[5], 0);
  EXPECT_EQ(ws_->MarkPointCount[5], 0);
  EXPECT_TRUE(ws_->MarkNames[5].empty());
  EXPECT_FALSE(ws_->MarkingsPresent);
}

}  // namespace
}  // namespace velumbra
