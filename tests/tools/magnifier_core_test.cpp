/*
 * Tests the helpers behind the magnifiers, with a fresh Workspace for each test. They cover taking
 * the magnified square out of the channel cube, mapping clicks to cells, read-out lines, the
 * target cross, task folders on disk, profiles along marked objects, attribute planes built from
 * point records, and mark-code colours. Most tests first set ImageScale and the square's origin
 * (LupeCol, LupeRow), because the helpers read them back from the workspace. The cell tests show
 * that a 320-pixel picture has 10-pixel cells at scale 1 and 5-pixel cells at scale 2.
 */
#include "tools/magnifier_core.h"

#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "tools/point_records.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// gtest builds the fixture anew for each test, so each test starts with an empty temporary
// directory and a default Workspace, and nothing written in one test reaches another.
class MagnifierCoreTest : public ::testing::Test {
 protected:
  Workspace& Ws() { return *ws_; }
  test::TempDir dir_;
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
};

TEST_F(MagnifierCoreTest, SquareNearTheEdgeIsShiftedInside)
{
  // Fills channel 2 with non-zero values between 1 and 251 that change from cell to cell, so a
  // cell read from the wrong place shows up.
  for (int x = 1; x <= 480; ++x)
    for (int y = 1; y <= 480; ++y) Ws().ChannelCube.At(2, x, y) = static_cast<std::uint8_t>((x + 2 * y) % 251 + 1);
  struct Case { int Scale, Col, Row, WantCol, WantRow; };
  // The wanted origins put the square's last cell on 480. At scale 1, column 470 becomes 449 = 480
  // - 31, a 32-cell side. At scale 2, row 470 becomes 417 = 480 - 63, a 64-cell side. A negative
  // column is raised to 1, and the third case already lies inside, so it stays.
  for (const Case c : {Case{1, 470, 3, 449, 3}, Case{2, -20, 470, 1, 417}, Case{1, 10, 20, 10, 20}}) {
    Ws().ImageScale = c.Scale;
    Ws().LupeCol = c.Col;
    Ws().LupeRow = c.Row;
    const PlaneRanges ranges = TakeLupeSquare(Ws(), 1);
    EXPECT_EQ(Ws().LupeCol, c.WantCol);
    EXPECT_EQ(Ws().LupeRow, c.WantRow);
    // LupeMarks counts from 1, so indices 1 and last are the square's first and last cells,
    // compared with the cube at the shifted origin.
    const int last = LupeSide(c.Scale);
    EXPECT_EQ(Ws().LupeMarks[2][1][1], Ws().ChannelCube.At(2, c.WantCol, c.WantRow));
    EXPECT_EQ(Ws().LupeMarks[2][static_cast<std::size_t>(last)][static_cast<std::size_t>(last)],
              Ws().ChannelCube.At(2, c.WantCol + last - 1, c.WantRow + last - 1));
    EXPECT_LE(ranges[2].Minimum, ranges[2].Maximum);
    EXPECT_EQ(ranges[1].Minimum, 0);  // an empty plane: minimum 0, maximum stays 1
    EXPECT_EQ(ranges[1].Maximum, 1);
  }
}

TEST_F(MagnifierCoreTest, CellsAndReadOuts)
{
  Ws().LupeCol = 100;
  Ws().LupeRow = 200;
  struct Case { int Scale, X, Y, Col, Row; };
  // At scale 1 a cell is 10 pixels, so pixel 319 lies 31 cells past the origin. At scale 2 a cell
  // is 5 pixels, so 319 gives 63 and (4, 5) gives (0, 1).
  for (const Case c : {Case{1, 0, 0, 100, 200}, Case{1, 319, 319, 131, 231}, Case{2, 319, 319, 163, 263},
                       Case{2, 4, 5, 100, 201}}) {
    Ws().ImageScale = c.Scale;
    EXPECT_EQ(LupeCellOf(Ws(), c.X, c.Y), std::make_pair(c.Col, c.Row));
  }
  // These values fit Ndvi(a, b) = (b - a) / (b + a): (50 - 30) / 80 = 0.25, and a zero sum gives
  // -1.
  EXPECT_EQ(Ndvi(0, 0), -1.0);
  EXPECT_EQ(Ndvi(30, 50), 0.25);

  // Centre column 7: Zx=007 in the position magnifier, "  7" in the comparison magnifier.
  Ws().ImageScale = 1;
  // At scale 1 the centre lies 16 cells past the origin: -9 + 16 = 7 and 29 + 16 = 45, with the
  // origin used as it is and not shifted. The centre cell is index 17 in LupeMarks, which is why
  // K1 reads 12.
  Ws().LupeCol = -9;
  Ws().LupeRow = 29;
  Ws().LupeMarks[1][17][17] = 12;
  const std::vector<std::string> padded = TargetPointLines(Ws(), true);
  const std::vector<std::string> expected = {"Zx=007", "Zy=045", "",     "K1=12", "K2=0", "K3=0", "K4=0",
                                             "K5=0",   "K6=0",   "K7=0", "K8=0",  "NDVI=", "-1.000"};
  EXPECT_EQ(padded, expected);
  EXPECT_EQ(TargetPointLines(Ws(), false)[0], "Zx=  7");
  // The second argument picks the padding, both three characters wide: 1 gives leading zeros, 2
  // gives leading spaces.
  EXPECT_EQ(TaskCoordinate(7, 1), "007");
  EXPECT_EQ(TaskCoordinate(40, 2), " 40");
}

TEST_F(MagnifierCoreTest, TargetCrossLeavesTheCentreCellFree)
{
  // At scale 1 the arms end before the centre cell's pixels 160..169, and the lower arm ends at
  // 199. At scale 2, pixel 165 stays white between the centre and the arm that starts at 166.
  Surface box(368, 321, clWhite);
  Canvas canvas(box);
  DrawTargetCross(canvas, 1, clRed);
  EXPECT_EQ(box.Pixel(130, 164), clRed);
  EXPECT_EQ(box.Pixel(159, 164), clRed);
  EXPECT_EQ(box.Pixel(164, 160), clWhite);
  EXPECT_EQ(box.Pixel(164, 199), clRed);
  EXPECT_EQ(box.Pixel(164, 200), clWhite);
  Surface small(368, 321, clWhite);
  Canvas second(small);
  DrawTargetCross(second, 2, clRed);
  EXPECT_EQ(small.Pixel(195, 162), clRed);
  EXPECT_EQ(small.Pixel(165, 162), clWhite);
  EXPECT_EQ(small.Pixel(166, 162), clRed);
}

TEST_F(MagnifierCoreTest, TenSlotsAreSearchedInOrder)
{
  Ws().SetDir = dir_.Path();
  const std::string tasks = dir_ / "aufgaben";
  // With no slot folder on disk yet, slot 1 counts as free.
  EXPECT_EQ(FindFreeTaskSlot(Ws()), 1);
  auto slot = [&](int k) { return tasks + "/zadururo_" + (k < 10 ? "0" : "") + std::to_string(k); };
  for (int k = 1; k <= 10; ++k) files::MakeDirectories(slot(k));
  // Exactly one text file takes a slot; none or two leave it free.
  files::WriteAll(slot(1) + "/SL017_017.txt", "x");
  // Slot 1 has one .txt file and is taken, slot 2 has two and is free, and slot 3 has only a JPEG.
  // So the first free slot is 2, and it becomes 3 once slot 2 is down to one text file.
  files::WriteAll(slot(2) + "/a.txt", "x");
  files::WriteAll(slot(2) + "/b.txt", "x");
  files::WriteAll(slot(3) + "/picture.jpg", "x");
  EXPECT_EQ(FindFreeTaskSlot(Ws()), 2);
  files::Remove(slot(2) + "/b.txt");
  EXPECT_EQ(FindFreeTaskSlot(Ws()), 3);
  for (int k = 3; k <= 10; ++k) files::WriteAll(slot(k) + "/SL.txt", "x");
  EXPECT_EQ(FindFreeTaskSlot(Ws()), std::nullopt);

  Surface picture(320, 320, clBlue);
  // The slot number becomes the two-digit suffix of both JPEG names. The text file is named after
  // the two coordinates and holds its own stem.
  WriteSlotTask(Ws(), 3, "017", "045", picture, Surface(368, 321, clRed));
  EXPECT_TRUE(files::IsFile(tasks + "/zadururo_03/Ridarov_03.jpg"));
  EXPECT_TRUE(files::IsFile(tasks + "/zadururo_03/Zadururo_03.jpg"));
  EXPECT_EQ(files::ReadLines(tasks + "/zadururo_03/SL017_045.txt"), (std::vector<std::string>{"SL017_045"}));
  // A pixel task gets a folder named P<col>_<row> instead of a numbered slot, and its JPEG names
  // have no number.
  WritePixelTask(Ws(), "017", "045", picture, Surface(368, 321, clRed));
  EXPECT_EQ(files::ReadLines(tasks + "/P017_045/PL017_045.txt"), (std::vector<std::string>{"PL017_045"}));
  EXPECT_TRUE(files::IsFile(tasks + "/P017_045/ridarov.jpg"));
  EXPECT_TRUE(files::IsFile(tasks + "/P017_045/Zadururo.jpg"));
}

TEST(ProfileWalk, CellsOfTheWalk)
{
  using Cells = std::vector<std::pair<int, int>>;
  // Equal vertices give no cells. Otherwise the walk includes both end cells.
  EXPECT_EQ(ProfileWalk(5, 5, 5, 5), Cells{});
  EXPECT_EQ(ProfileWalk(1, 1, 4, 1), (Cells{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
  // Equal columns: from the second vertex.
  EXPECT_EQ(ProfileWalk(2, 1, 2, 3), (Cells{{2, 3}, {2, 2}, {2, 1}}));
  // When the column span is the larger one, the walk steps one column at a time and rounds the
  // row: (0,0)->(3,1) switches row after 2/3 rounds up. A steeper line steps one row at a time.
  EXPECT_EQ(ProfileWalk(0, 0, 3, 1), (Cells{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
  EXPECT_EQ(ProfileWalk(0, 0, 1, 3), (Cells{{0, 0}, {0, 1}, {1, 2}, {1, 3}}));
  // From the smaller column; the other vertex above: rows go down.
  EXPECT_EQ(ProfileWalk(3, 0, 0, 3), (Cells{{0, 3}, {1, 2}, {2, 1}, {3, 0}}));
}

TEST(ProfileWalk, StepTable)
{
  struct Case { int Count, Step; };
  // In every listed case, count times step is at most 300, the graph's width: 150 x 2, 100 x 3, 42
  // x 7 = 294, 25 x 12. No count uses step 11, so 26..30 take 10 and 25 or fewer take 12.
  for (const Case c : {Case{400, 1}, Case{151, 1}, Case{150, 2}, Case{101, 2}, Case{100, 3}, Case{76, 3},
                       Case{75, 4}, Case{61, 4}, Case{60, 5}, Case{51, 5}, Case{50, 6}, Case{43, 6}, Case{42, 7},
                       Case{38, 7}, Case{37, 8}, Case{34, 8}, Case{33, 9}, Case{31, 9}, Case{30, 10},
                       Case{26, 10}, Case{25, 12}, Case{1, 12}})
    EXPECT_EQ(ProfileStep(c.Count), c.Step) << c.Count;
}

TEST_F(MagnifierCoreTest, ProfilesAlongAMarkingObject)
{
  Ws().ImageScale = 2;
  Ws().LupeCol = 1;
  Ws().LupeRow = 1;
  // Row 10 of plane 3 holds each cell's own column number, so a sample shows which cell it came
  // from.
  for (std::size_t i = 1; i <= 64; ++i) Ws().LupeMarks[3][i][10] = static_cast<std::uint8_t>(i);
  // One vertex: nothing at all, not even the axes.
  Ws().MarkPointCount[1] = 1;
  Ws().MarkPointX[1][1] = 5;
  Ws().MarkPointY[1][1] = 10;
  Surface box(320, 320, clWhite);
  Canvas canvas(box);
  DrawProfile(canvas, Ws(), 1, 3, false);
  EXPECT_EQ(box, Surface(320, 320, clWhite));

  // 10 -> 70 along row 10: the cells up to column 64 are kept.
  Ws().MarkPointCount[1] = 2;
  Ws().MarkPointX[1][2] = 70;
  Ws().MarkPointY[1][2] = 10;
  // The walk from column 5 to 70 has 66 cells. Only 5..64 lie inside the 64-cell square at scale
  // 2, which leaves 60 samples.
  const std::vector<std::uint8_t> samples = ProfileSamples(Ws(), 1, 3, false);
  ASSERT_EQ(samples.size(), 60u);
  EXPECT_EQ(samples.front(), 5);
  EXPECT_EQ(samples.back(), 64);

  // Back and forth across the square: 400 samples, drawn with step 1 and cut at 300.
  Ws().MarkPointCount[1] = 5;
  // Four segments between columns 1 and 100, each clipped to 64 cells, give 256 samples. Three
  // more segments push the total past 300.
  for (std::size_t v = 1; v <= 5; ++v) {
    Ws().MarkPointX[1][v] = v % 2 == 1 ? 1 : 100;
    Ws().MarkPointY[1][v] = 10;
  }
  ASSERT_EQ(ProfileSamples(Ws(), 1, 3, false).size(), 4u * 64u);
  Ws().MarkPointCount[1] = 8;
  for (std::size_t v = 6; v <= 8; ++v) {
    Ws().MarkPointX[1][v] = v % 2 == 1 ? 1 : 100;
    Ws().MarkPointY[1][v] = 10;
  }
  ASSERT_GT(ProfileSamples(Ws(), 1, 3, false).size(), 300u);
  DrawProfile(canvas, Ws(), 1, 3, false);
  EXPECT_EQ(box.Pixel(150, 300), clBlack);  // axis
  EXPECT_EQ(box.Pixel(0, 100), clBlack);
  // With more than 300 samples the graph stops at x = 300: red appears in column 299 but never in
  // 301.
  bool drawnUpTo299 = false, drawnBeyond300 = false;
  for (int y = 0; y < 300; ++y) {
    drawnUpTo299 = drawnUpTo299 || box.Pixel(299, y) == clRed;
    drawnBeyond300 = drawnBeyond300 || box.Pixel(301, y) == clRed;
  }
  EXPECT_TRUE(drawnUpTo299);
  EXPECT_FALSE(drawnBeyond300);
}

TEST_F(MagnifierCoreTest, AttributePlanesAreScaledUnlessAllEqual)
{
  Ws().ImageScale = 1;
  Ws().LupeCol = 100;
  Ws().LupeRow = 100;
  Ws().PointCount = 3;
  // Keys are cells. (100, 100) is the square's first cell, (131, 131) is its last (index 32), and
  // (132, 100) lies one column past the square.
  Ws().PointRecords[1] = BuildPointRecord(PointRecordKey(100, 100), {"7", "10", "abc"});
  Ws().PointRecords[2] = BuildPointRecord(PointRecordKey(131, 131), {"7", "-10", "2,5"});
  Ws().PointRecords[3] = BuildPointRecord(PointRecordKey(132, 100), {"99", "99", "99"});  // outside
  Ws().LupeValues[1][5][5] = 42.0;  // stale value of an earlier square
  FillAttributePlanes(Ws());
  // Plane 1: 7, 7 and 0 elsewhere: scaled 0..7 -> 0..200.
  EXPECT_EQ(Ws().LupeValues[1][1][1], 200.0);
  EXPECT_EQ(Ws().LupeValues[1][5][5], 0.0);
  EXPECT_EQ(Ws().LupeValues[2][1][1], 200.0);
  EXPECT_EQ(Ws().LupeValues[2][32][32], 0.0);
  EXPECT_EQ(Ws().LupeValues[2][5][5], 100.0);
  EXPECT_EQ(Ws().LupeValues[3][32][32], 200.0);  // 2,5 is the maximum; "abc" counts 0
  // All equal (here: all 0 in plane 4) stays unscaled.
  EXPECT_EQ(Ws().LupeValues[4][1][1], 0.0);

  // No records: nothing is scaled.
  Ws().PointCount = 0;
  // PointCount 0 alone turns the records off, even though PointRecords still holds the three
  // entries.
  FillAttributePlanes(Ws());
  EXPECT_EQ(Ws().LupeValues[1][1][1], 0.0);
}

TEST_F(MagnifierCoreTest, MarkCodesPaintTheirColours)
{
  Ws().ImageScale = 1;
  // At scale 1, cell (1, 1) covers pixels 0..9. So code 10 shows red at (9, 9), and code 70 in the
  // next cell shows teal from pixel 10.
  Ws().LupeMarks[0][1][1] = 10;
  Ws().LupeMarks[0][2][1] = 70;
  Ws().LupeMarks[0][3][1] = 90;
  Surface picture(320, 320, clBlack);
  PaintMarkCodes(picture, Ws(), false);
  EXPECT_EQ(picture.Pixel(9, 9), clRed);
  EXPECT_EQ(picture.Pixel(10, 0), clTeal);
  EXPECT_EQ(picture.Pixel(20, 0), clBlack);
  // Code 90 gets no colour unless the last argument is true, which paints it white.
  PaintMarkCodes(picture, Ws(), true);
  EXPECT_EQ(picture.Pixel(20, 0), clWhite);
}

}  // namespace
}  // namespace velumbra
