// Leader clustering and the similarity fill.
#include "workbench/clustering.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/colour.h"
#include "workspace/index_and_palettes.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Pictures are 522 columns wide: columns 1..480 hold image pixels and the columns past 480 hold
// the legend and progress strip, while column 0 stays on the backdrop.
constexpr int PictureWidth = 522;
constexpr int PictureHeight = 480;
// Nothing in these views paints this colour, so any pixel still equal to Backdrop was left
// untouched by the code under test.
constexpr TColor Backdrop = RGB(11, 22, 33);
// LeaderClustering clusters on the channel numbers listed here, which are the five channels
// GreyLevels fills.
constexpr std::array<int, 5> FirstFive{1, 2, 3, 4, 5};

using Level = std::function<int(int x, int y)>;

// Channels 1..5 all set to level(x, y).
std::unique_ptr<Workspace> GreyLevels(const Level& level)
{
  // The cube is indexed from 1 in channel, column and row, so the loops cover the full 480 x 480
  // image of each channel.
  auto ws = std::make_unique<Workspace>();
  ws->Bench.SceneTitle = "Szene";
  ws->Bench.PaletteNumber = 1;
  ws->Bench.SetLoaded = true;
  for (int s = 1; s <= 5; ++s) ws->ClassifyChannels[static_cast<std::size_t>(s)] = s;
  for (int c = 1; c <= 5; ++c)
    for (int x = 1; x <= 480; ++x)
      for (int y = 1; y <= 480; ++y) ws->ChannelCube.At(c, x, y) = static_cast<std::uint8_t>(level(x, y));
  return ws;
}

// Labels are stored row by row, 480 per row, with 1-based coordinates; (1, 1) is element 0 and
// (480, 480) is element 230399.
int LabelAt(const ClusterLabels& clusters, int x, int y)
{
  return clusters.Labels[static_cast<std::size_t>((y - 1) * 480 + (x - 1))];
}

// Three bands of columns: 10, 100, 200.
int Bands(int x, int) { return x <= 160 ? 10 : x <= 320 ? 100 : 200; }

// --- The clustering itself ---

TEST(LeaderClusteringTest, CentresFoundedInScanOrder)
{
  // Scanning row 1 from the left, column 161 is the first pixel at level 100 and founds centre 2,
  // and column 321 founds centre 3; in five channels the squared gap of 90 is 40500, far beyond
  // r^2 = 49.
  auto ws = GreyLevels(Bands);
  // The two numeric arguments are the largest number of clusters and the radius; the radius 7
  // gives the squared limit 49 used in the next test.
  const ClusterLabels clusters = LeaderClustering(ws->ChannelCube, FirstFive, 7, 7);
  EXPECT_EQ(clusters.Count, 3);
  EXPECT_EQ(LabelAt(clusters, 1, 1), 1);
  EXPECT_EQ(LabelAt(clusters, 200, 480), 2);
  EXPECT_EQ(LabelAt(clusters, 480, 33), 3);
}

TEST(LeaderClusteringTest, RadiusBoundaryAndCentresThatNeverMove)
{
  // Centre at 20 in all channels; channel 1 alone moves away from it.
  auto ws = GreyLevels([](int, int) { return 20; });
  ws->ChannelCube.At(1, 5, 1) = 27;   // squared distance 49 = r^2: joins
  ws->ChannelCube.At(1, 6, 1) = 28;   // 64: founds centre 2
  ws->ChannelCube.At(1, 7, 1) = 34;   // 6 from centre 2, 14 from centre 1: joins 2
  ws->ChannelCube.At(1, 8, 1) = 35;   // 49 from centre 2 (which stayed at 28): joins 2
  ws->ChannelCube.At(1, 9, 1) = 36;   // 64 from centre 2: founds centre 3
  const ClusterLabels clusters = LeaderClustering(ws->ChannelCube, FirstFive, 7, 7);
  EXPECT_EQ(clusters.Count, 3);
  const int expected[] = {1, 1, 1, 1, 1, 2, 2, 2, 3};
  for (int x = 1; x <= 9; ++x) EXPECT_EQ(LabelAt(clusters, x, 1), expected[x - 1]) << x;
  // All untouched pixels, up to the last one, stay at level 20 and join centre 1.
  EXPECT_EQ(LabelAt(clusters, 480, 480), 1);
}

TEST(LeaderClusteringTest, TiesGoToTheLowerCentreNumber)
{
  // Equidistant pixel 15 between centres 10 and 20, founded in either order.
  for (const auto& [first, second] : {std::pair{10, 20}, std::pair{20, 10}}) {
    // Row 1 starts with the two centres at 10 and 20, 500 apart in squared distance over five
    // channels; every other pixel sits at 15, which is 125 from each centre and inside 12^2 = 144.
    auto ws = GreyLevels([&](int x, int y) { return y == 1 && x == 1 ? first : y == 1 && x == 2 ? second : 15; });
    // Radius 12 lets 15 join either centre while 10 and 20 still found separate ones.
    const ClusterLabels clusters = LeaderClustering(ws->ChannelCube, FirstFive, 7, 12);
    EXPECT_EQ(clusters.Count, 2);
    EXPECT_EQ(LabelAt(clusters, 2, 1), 2);
    EXPECT_EQ(LabelAt(clusters, 3, 1), 1) << "first centre " << first;
  }
}

// With the table full, the pixel at 200 is 50000 from centre 2 (100) and 180500 from centre 1
// (10), so it gets 2; the pixel at 40 is 4500 from centre 1 and 18000 from centre 2, so it gets 1.
TEST(LeaderClusteringTest, FullTableSendsNewcomersToTheNearestCentre)
{
  // Two clusters allowed; levels 200 and 40 would found further ones.
  auto ws = GreyLevels([](int x, int) { return x == 1 ? 10 : x == 2 ? 100 : x == 3 ? 200 : 40; });
  const ClusterLabels clusters = LeaderClustering(ws->ChannelCube, FirstFive, 2, 7);
  EXPECT_EQ(clusters.Count, 2);
  EXPECT_EQ(LabelAt(clusters, 3, 1), 2);
  EXPECT_EQ(LabelAt(clusters, 4, 1), 1);
}

TEST(LeaderClusteringTest, CentreAtTheOriginAndWideRadius)
{
  // First pixel black: centre 1 at the origin; 3 in every channel lies 45 away, 4 lies 80 away.
  auto ws = GreyLevels([](int x, int y) { return x == 1 && y == 1 ? 0 : x == 2 ? 3 : 4; });
  ClusterLabels clusters = LeaderClustering(ws->ChannelCube, FirstFive, 7, 7);
  EXPECT_EQ(LabelAt(clusters, 2, 1), 1);
  EXPECT_EQ(LabelAt(clusters, 3, 1), 2);

  // Radius 250: one channel 240 apart (57600) still joins, all five (288000) do not.
  auto wide = GreyLevels([](int x, int) { return x == 3 ? 250 : 10; });
  wide->ChannelCube.At(1, 2, 1) = 250;
  wide->ChannelCube.At(2, 2, 1) = 250;  // two channels: 115200 > 62500
  wide->ChannelCube.At(1, 4, 5) = 250;  // one channel
  clusters = LeaderClustering(wide->ChannelCube, FirstFive, 7, 250);
  // Pixel (4, 5) is also 57600 from centre 2, which differs from it only in channel 2, so the
  // lower number decides this tie.
  EXPECT_EQ(LabelAt(clusters, 4, 5), 1);
  EXPECT_EQ(LabelAt(clusters, 2, 1), 2);
  EXPECT_EQ(LabelAt(clusters, 3, 1), 3);
}

// --- The "Cluster" picture ---

TEST(ClusterPictureTest, PaintsPaletteStepsWithTextsProgressAndLegend)
{
  auto ws = GreyLevels(Bands);
  // RunClustering is expected to reset this classified count to 0.
  ws->Bench.ClassifiedCount[3] = 99;
  Surface picture(PictureWidth, PictureHeight, Backdrop);

  // Seven clusters with radius 7; the panel text, the product title and the legend all follow
  // these two numbers.
  const auto run = RunClustering(*ws, 7, 7, picture);
  ASSERT_TRUE(run.has_value());
  EXPECT_EQ(run->Panel1, "Szene CLUS  7");
  EXPECT_EQ(run->ClusterCount, 3);
  EXPECT_EQ(ws->ProductTitle, "cluster_7_7");
  EXPECT_EQ(ws->ShownProduct, 9);
  EXPECT_EQ(ws->Bench.ClassifiedCount[3], 0);
  // The finished picture is also kept as the workspace's screen bitmap.
  EXPECT_EQ(ws->ScreenBitmap, picture);

  // Step 255 div 7 = 36: clusters 1, 2, 3 in entries 36, 72, 108.
  PaletteTable palette{};
  BuildPalette(1, palette);
  EXPECT_EQ(picture.Pixel(1, 1), palette[36]);
  EXPECT_EQ(picture.Pixel(300, 100), palette[72]);
  EXPECT_EQ(picture.Pixel(480, 479), palette[108]);
  // Column 0 is not an image column, so it keeps the backdrop.
  EXPECT_EQ(picture.Pixel(0, 100), Backdrop);

  // Progress marks where no legend square lies; none in row 0.
  EXPECT_EQ(picture.Pixel(487, 0), clBtnFace);
  for (int y : {84, 200, 479}) EXPECT_EQ(picture.Pixel(487, y), clBlue) << y;
  // Seven squares although three clusters were founded; none for an eighth.
  for (int k = 1; k <= 7; ++k) {
    // Cluster k gets a 10 x 10 square in columns 485..494, rows 12k-10 to 12k-1; for k = 7 that is
    // rows 74..83, so the progress mark shows at row 84.
    EXPECT_EQ(picture.Pixel(485, 12 * k - 10), palette[static_cast<std::size_t>(36 * k)]) << k;
    EXPECT_EQ(picture.Pixel(494, 12 * k - 1), palette[static_cast<std::size_t>(36 * k)]) << k;
  }
  EXPECT_EQ(picture.Pixel(490, 90), clBtnFace);
}

TEST(ClusterPictureTest, SixtyFourClustersUseTheSecondLegendColumn)
{
  // Levels x % 60 give 60 distinct values; neighbouring values lie 5 apart over five channels,
  // beyond r^2 = 1, so each value founds its own cluster.
  auto ws = GreyLevels([](int x, int) { return x % 60; });
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  ASSERT_TRUE(RunClustering(*ws, 64, 1, picture).has_value());

  PaletteTable palette{};
  BuildPalette(1, palette);
  // 255 div 64 = 3, so cluster k is drawn with palette entry 3k.
  auto colour = [&](int k) { return palette[static_cast<std::size_t>(3 * k)]; };  // step 255 div 64
  EXPECT_EQ(picture.Pixel(485, 470), colour(40));
  EXPECT_EQ(picture.Pixel(494, 479), colour(40));
  // Cluster 41 would start at row 12 * 41 - 10 = 482, so its square wraps to row 2 of a second
  // column 12 further right, starting at 497.
  EXPECT_EQ(picture.Pixel(497, 2), colour(41));  // cluster 41: row 482 - 480
  EXPECT_EQ(picture.Pixel(506, 11), colour(41));
  // Cluster 64 starts at 12 * 64 - 10 - 480 = 278 and ends at 287, so row 290 stays empty.
  EXPECT_EQ(picture.Pixel(497, 278), colour(64));
  EXPECT_EQ(picture.Pixel(497, 290), clBtnFace);
  EXPECT_EQ(picture.Pixel(496, 5), clBtnFace);
  EXPECT_EQ(picture.Pixel(487, 12), clBlue);  // progress mark in the gap between two squares
}

TEST(ClusterPictureTest, ClassFramePaintsOnlyStrictlyInside)
{
  auto ws = GreyLevels(Bands);
  ws->Bench.ClassFrameOn = true;
  // The frame holds the column bounds 10 and 20, then the row bounds 30 and 40; only columns
  // 11..19 and rows 31..39 are painted.
  ws->Bench.ClassFrame = {10, 20, 30, 40};
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  ASSERT_TRUE(RunClustering(*ws, 7, 7, picture).has_value());
  // After the run, the workspace palette is the one the clusters were painted with.
  EXPECT_EQ(picture.Pixel(11, 31), ws->Palette[36]);
  EXPECT_EQ(picture.Pixel(19, 39), ws->Palette[36]);
  for (auto [x, y] : {std::pair{10, 35}, std::pair{20, 35}, std::pair{15, 30}, std::pair{15, 40}, std::pair{300, 300}})
    EXPECT_EQ(picture.Pixel(x, y), Backdrop) << x << "," << y;
}

TEST(ClusterPictureTest, NothingWithoutLoadedSet)
{
  auto ws = GreyLevels(Bands);
  ws->Bench.SetLoaded = false;
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  EXPECT_FALSE(RunClustering(*ws, 7, 7, picture).has_value());
  // Without a loaded set nothing is drawn, so the picture is unchanged.
  EXPECT_EQ(picture, Surface(PictureWidth, PictureHeight, Backdrop));
}

// --- Similarity fill ---

// Background 50; a 10 x 10 block of 100 at columns 100..109, rows 200..209.
std::unique_ptr<Workspace> BlockScene()
{
  // Every channel holds 100 inside the block and 50 elsewhere.
  auto ws = GreyLevels([](int x, int y) { return x >= 100 && x <= 109 && y >= 200 && y <= 209 ? 100 : 50; });
  // Palette number 5 appears in the "KLASSE5" texts, yet Start is expected to load palette 1 and
  // leave this number unchanged.
  ws->Bench.PaletteNumber = 5;
  ws->ChannelCube.At(2, 103, 203) = 101;  // within one: still similar
  ws->ChannelCube.At(5, 104, 204) = 98;   // two off in one channel: not similar
  for (int c = 1; c <= 5; ++c) ws->ChannelCube.At(c, 300, 400) = 99;  // far away but similar
  return ws;
}

TEST(SimilarityFillTest, StartShowsPaletteOneAndItsBar)
{
  auto ws = BlockScene();
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  SimilarityFill fill;
  EXPECT_EQ(fill.Start(*ws, picture), "Szene KLASSE5");
  EXPECT_EQ(ws->ProductTitle, "KLASSE5");
  EXPECT_EQ(ws->Bench.PaletteNumber, 5);
  PaletteTable palette{};
  BuildPalette(1, palette);
  EXPECT_EQ(ws->Palette, palette);
  for (int y : {0, 3, 250, 479}) {
    // The bar fills columns 481..490 with entry y div 2, so row 479 shows entry 239 and column 491
    // stays button face.
    EXPECT_EQ(picture.Pixel(481, y), palette[static_cast<std::size_t>(y / 2)]);
    EXPECT_EQ(picture.Pixel(490, y), palette[static_cast<std::size_t>(y / 2)]);
    EXPECT_EQ(picture.Pixel(491, y), clBtnFace);
  }
  EXPECT_TRUE(fill.Active());
  // A fill starts with entry 253 selected and its first count at row 2.
  EXPECT_EQ(fill.SelectedIndex(), 253);
  EXPECT_EQ(fill.CountRow(), 2);
}

TEST(SimilarityFillTest, PaintsAndCountsPixelsWithinOneGreyValue)
{
  auto ws = BlockScene();
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  SimilarityFill fill;
  fill.Start(*ws, picture);

  const auto count = fill.Press(*ws, 105, 205, picture);
  ASSERT_TRUE(count.has_value());
  // The test counts pixels within one of the start pixel's level in every channel: 100 block
  // pixels, less (104, 204), plus (300, 400) at 99.
  EXPECT_EQ(count->Count, 100);  // 100 in the block, one too far off, one far away
  // The count is written right-aligned in five characters.
  EXPECT_EQ(count->Text, "  100");
  EXPECT_EQ(count->Row, 2);
  const TColor chosen = ws->Palette[253];
  EXPECT_EQ(picture.Pixel(103, 203), chosen);
  EXPECT_EQ(picture.Pixel(300, 400), chosen);
  EXPECT_EQ(picture.Pixel(104, 204), Backdrop);
  EXPECT_EQ(picture.Pixel(110, 205), Backdrop);
  EXPECT_EQ(ws->ScreenBitmap, picture);

  // A press on the bar picks entry y div 2; the next count goes 14 rows lower.
  EXPECT_FALSE(fill.Press(*ws, 485, 61, picture).has_value());
  EXPECT_EQ(fill.SelectedIndex(), 30);
  ASSERT_TRUE(fill.Press(*ws, 300, 300, picture).has_value());
  // Two counts have been written, at rows 2 and 16, so the next one will go to row 2 + 2 * 14 =
  // 30.
  EXPECT_EQ(fill.CountRow(), 30);
  // Pixel (300, 300) is background at 50, so this press paints the background with entry 30.
  EXPECT_EQ(picture.Pixel(300, 300), ws->Palette[30]);
}

TEST(SimilarityFillTest, EntryZeroPaintsNothingAndCountsZero)
{
  auto ws = BlockScene();
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  SimilarityFill fill;
  fill.Start(*ws, picture);
  // Row 1 on the bar selects entry 1 div 2 = 0.
  fill.Press(*ws, 489, 1, picture);
  ASSERT_EQ(fill.SelectedIndex(), 0);
  const auto count = fill.Press(*ws, 105, 205, picture);
  ASSERT_TRUE(count.has_value());
  EXPECT_EQ(count->Count, 0);
  EXPECT_EQ(count->Text, "    0");
  EXPECT_EQ(picture.Pixel(105, 205), Backdrop);
}

TEST(SimilarityFillTest, PressesOutsideTheModeOrTheImageDoNothing)
{
  auto ws = BlockScene();
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  SimilarityFill fill;
  EXPECT_FALSE(fill.Press(*ws, 105, 205, picture).has_value());  // mode not started
  fill.Start(*ws, picture);
  const Surface started = picture;
  // Column 0, row 0, column 480, row 480 and a negative column are all outside the area where a
  // press is accepted.
  for (auto [x, y] : {std::pair{0, 205}, std::pair{105, 0}, std::pair{480, 205}, std::pair{105, 480},
                      std::pair{-3, 5}})
    EXPECT_FALSE(fill.Press(*ws, x, y, picture).has_value()) << x << "," << y;
  fill.Stop();
  EXPECT_FALSE(fill.Active());
  EXPECT_FALSE(fill.Press(*ws, 105, 205, picture).has_value());
  // Neither the rejected presses nor the presses after Stop changed the picture.
  EXPECT_EQ(picture, started);
}

}  // namespace
}  // namespace velumbra
