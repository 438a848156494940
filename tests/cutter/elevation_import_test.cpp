// Joining four elevation tiles into one DGM picture.
#include <gtest/gtest.h>

#include <functional>

#include "cutter/elevation_import.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

// A tile of rows x 1201 samples, most significant byte first.
std::string Tile(int rows, const std::function<unsigned(int row, int col)>& sample)
{
  // Each sample takes two bytes at 2·c in its row, high byte first; for example, 3000 = 0x0BB8 is
  // stored as 0x0B, 0xB8.
  std::string bytes(static_cast<std::size_t>(rows) * TileRowBytes, '\0');
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 1201; ++c) {
      const unsigned s = sample(r, c);
      const std::size_t at = static_cast<std::size_t>(r) * TileRowBytes + 2 * static_cast<std::size_t>(c);
      bytes[at] = static_cast<char>(s >> 8);
      bytes[at + 1] = static_cast<char>(s & 0xFF);
    }
  return bytes;
}

class ElevationImportTest : public ::testing::Test {
 protected:
  // Tile t holds t * 10000 + row * 3 + col (mod 65536); its 1201st row and
  // column hold 3000, the value the output must never show at an edge.
  void WriteTiles(int shortTile = -1)
  {
    for (int t = 0; t < 4; ++t) {
      // The chosen tile gets two rows fewer than 1201, so its file is too short.
      const int rows = t == shortTile ? 1199 : 1201;
      files::WriteAll(tiles_[static_cast<std::size_t>(t)], Tile(rows, [t](int r, int c) {
                        // The largest value used is 3·10000 + 1199·3 + 1199 = 34796, so the mod
                        // never changes a sample actually read.
                        return r == 1200 || c == 1200 ? 3000u : static_cast<unsigned>(t * 10000 + r * 3 + c) % 65536u;
                      }));
    }
  }

  test::TempDir dir_;
  // The tiles are ordered top left, top right, bottom left, bottom right; tile index t in
  // WriteTiles and Spot follows this order.
  ElevationTiles tiles_{dir_ / "tl.hgt", dir_ / "tr.hgt", dir_ / "bl.hgt", dir_ / "br.hgt"};
};

TEST_F(ElevationImportTest, SamplesAreDividedAndOnlyTheirLowByteKept)
{
  struct Case {
    unsigned sample;
    int divisor;
    int expected;
  };
  // Each expected value is the truncated quotient mod 256. For example, 40000 / 32 = 1250 and 1250
  // − 1024 = 226; 0x8000 / 4 = 8192 has low byte 0.
  const Case cases[] = {{3000, 8, 119}, {0x8000, 4, 0}, {65535, 4, 255}, {1000, 16, 62}, {40000, 32, 226}};
  for (const Case& c : cases) EXPECT_EQ(ElevationByte(c.sample, c.divisor), c.expected) << c.sample;
  EXPECT_EQ(ElevationOutputName(4), "karte4.DGM");
  EXPECT_EQ(ElevationOutputName(0), "karte0.DGM");
}

TEST_F(ElevationImportTest, FourTilesMakeOneQuarterEachWithoutTheRepeatedEdge)
{
  WriteTiles();
  const std::string dgm4 = dir_ / "karte4.DGM";
  const std::string dgm0 = dir_ / "karte0.DGM";
  JoinElevationTiles(tiles_, 4, dgm4);
  // Divisor 0 keeps whole samples: two bytes each, high byte first.
  JoinElevationTiles(tiles_, 0, dgm0);
  const std::string one = files::ReadAll(dgm4);
  const std::string two = files::ReadAll(dgm0);
  // 2400 = 2 · 1200: each tile gives 1200 × 1200 pixels, dropping its last row and column. The
  // sizes are 2400² bytes for divisor 4 and twice that for divisor 0.
  ASSERT_EQ(one.size(), 5760000u);
  ASSERT_EQ(two.size(), 11520000u);
  // Output row, column → tile, tile row, tile column.
  struct Spot {
    int row, col, tile, r, c;
  };
  // Output column 1200 starts tile 1 and output row 1200 starts tile 2, so each spot tests one
  // side of a seam.
  const Spot spots[] = {{0, 0, 0, 0, 0},          {0, 1199, 0, 0, 1199},     {0, 1200, 1, 0, 0},
                        {1199, 2399, 1, 1199, 1199}, {1200, 0, 2, 0, 0},     {2399, 1200, 3, 1199, 0},
                        {2399, 2399, 3, 1199, 1199}};
  for (const Spot& s : spots) {
    const unsigned sample = static_cast<unsigned>(s.tile * 10000 + s.r * 3 + s.c) % 65536u;
    const std::size_t at = static_cast<std::size_t>(s.row) * 2400 + static_cast<std::size_t>(s.col);
    EXPECT_EQ(static_cast<unsigned char>(one[at]), ElevationByte(sample, 4)) << s.row << "," << s.col;
    EXPECT_EQ(static_cast<unsigned char>(two[2 * at]), sample >> 8) << s.row << "," << s.col;
    EXPECT_EQ(static_cast<unsigned char>(two[2 * at + 1]), sample & 0xFF) << s.row << "," << s.col;
  }
}

TEST_F(ElevationImportTest, AMissingOrShortTileLeavesTheOldOutputAndNoHalfFile)
{
  const std::string output = dir_ / "karte8.DGM";
  // The old output must survive every failed join below.
  files::WriteAll(output, "alt");
  for (int bad = 0; bad < 4; ++bad) {
    // All four tiles are rewritten each pass, with only tile bad short, so each position is tried
    // once.
    WriteTiles(bad);
    try {
      JoinElevationTiles(tiles_, 8, output);
      ADD_FAILURE() << "tile " << bad << " is short";
    } catch (const IoError& e) {
      // The error names the short tile's file, and its reason holds that tile's place as
      // ElevationTilePlace gives it.
      EXPECT_EQ(e.FileName(), tiles_[static_cast<std::size_t>(bad)]);
      EXPECT_NE(e.Reason().find(ElevationTilePlace(bad)), std::string::npos) << e.Reason();
    }
  }
  // A tile file that does not exist must fail the same way as a short one.
  files::Remove(tiles_[1]);
  EXPECT_THROW(JoinElevationTiles(tiles_, 8, output), IoError);
  EXPECT_EQ(files::ReadAll(output), "alt");
  // No file matching the hidden temporary-name pattern may remain beside the output.
  EXPECT_TRUE(files::List(dir_ / ".*.??????").empty());  // no temporary file stays
}

}  // namespace
}  // namespace velumbra
