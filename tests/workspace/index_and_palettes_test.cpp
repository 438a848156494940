// The two-channel index, the stretch tables and the fixed palettes.
#include "workspace/index_and_palettes.h"

#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "workspace/channel_cube.h"
#include "workspace/whole_numbers.h"

namespace velumbra {
namespace {

constexpr TColor Untouched = RGB(1, 2, 3);

PaletteTable FilledWith(TColor colour)
{
  PaletteTable palette;
  palette.fill(colour);
  return palette;
}

std::string Describe(TColor c)
{
  return "(" + std::to_string(RedOf(c)) + ", " + std::to_string(GreenOf(c)) + ", " +
         std::to_string(BlueOf(c)) + ")";
}

TEST(RoundQuotientTest, NearestWholeNumberHalvesToEven)
{
  struct Case {
    long long N, D, Expected;
  };
  const Case cases[] = {
      {0, 7, 0},   {1, 3, 0},    {2, 3, 1},    {-2, 3, -1},  {5, 2, 2},   {7, 2, 4},
      {-5, 2, -2}, {-7, 2, -4},  {5, -2, -2},  {-5, -2, 2},  {375, 6, 62}, {381, 6, 64},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundQuotient(c.N, c.D), c.Expected) << c.N << " / " << c.D;
}

TEST(TwoChannelIndexTest, FormulasAndClamp)
{
  struct Case {
    int Kind, A, B;
    float Angle;
    int Expected;
  };
  const Case cases[] = {
      // 1: normalised difference
      {1, 0, 0, 45, 1},      // no denominator
      {1, 200, 0, 45, 240},  // 1 * 120 + 120
      {1, 0, 200, 45, 1},    // formula gives 0
      {1, 100, 50, 45, 160},
      {1, 50, 100, 45, 80},  // -40 exactly
      {1, 10, 20, 45, 80},
      {1, 20, 25, 45, 107},  // -13.3 cut toward zero to -13
      {1, 61, 19, 45, 183},  // 42 / 80 * 120 = 63 exactly
      {1, 244, 76, 45, 183},
      {1, 19, 61, 45, 57},   // -63 exactly
      {1, 76, 244, 45, 57},
      // 2: calibrated difference, A and B as 32-bit floats
      {2, 100, 50, 45, 164},  // 21.21 / 57.47 * 120 = 44.29
      {2, 200, 100, 45, 161},
      {2, 50, 200, 45, 43},  // -77.96 cut toward zero to -77
      {2, 0, 0, 45, 123},    // both negative: 0.19 / 7.53 * 120 = 3.03
      {2, 9, 8, 45, 1},      // -163.6 + 120 clamps
      {2, 8, 9, 45, 255},    // 526.4 + 120 clamps
      // 3: rotation by the angle, halves rounded to even
      {3, 0, 100, 45, 14},  // S = 70.71, 1.5 S = 106.07
      {3, 100, 0, 45, 226},
      {3, 100, 100, 45, 120},
      {3, 20, 40, 30, 83},   // S = 24.64, 1.5 S = 36.96
      {3, 10, 3, 0, 116},    // 1.5 S = 4.5 rounds to 4
      {3, 10, 5, 0, 112},    // 1.5 S = 7.5 rounds to 8
      {3, 0, 200, 0, 1},     // 120 - 300
      {3, 200, 0, 90, 255},  // S = -200: 120 + 300
      // 4: half difference
      {4, 0, 255, 45, 1},  // 0 before the clamp
      {4, 255, 0, 45, 255},
      {4, 10, 0, 45, 132},  // 265 / 2 cut
      {4, 0, 10, 45, 122},
      // 5: ratio in steps of 60
      {5, 10, 3, 45, 180},
      {5, 100, 1, 45, 255},  // 6000
      {5, 10, 0, 45, 1},
      {5, 10, -3, 45, 1},
      {5, 2, 3, 45, 1},  // Trunc(0.67) = 0
      {5, 9, 2, 45, 240},
      // unknown kinds start from 0
      {0, 100, 50, 45, 1},
      {6, 100, 50, 45, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TwoChannelIndex(c.Kind, c.A, c.B, c.Angle), c.Expected)
        << "kind " << c.Kind << " a " << c.A << " b " << c.B << " angle " << c.Angle;
  }
}

TEST(TwoChannelIndexTest, StaysWithin1To255ForEveryPairOfChannelValues)
{
  for (int kind = 1; kind <= 5; ++kind)
    for (int a = 0; a <= 255; a += 3)
      for (int b = 0; b <= 255; b += 5) {
        const int value = TwoChannelIndex(kind, a, b, 45.0f);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 255);
      }
}

// Kind 1 against the exact value: v = Trunc((a - b) * 120 / (a + b)) is the
// whole number with |v| * (a + b) <= |a - b| * 120 < (|v| + 1) * (a + b) and
// the sign of a - b; the result is v + 120 held to 1..255.
TEST(TwoChannelIndexTest, NormalisedDifferenceIsTheExactCutQuotientForEveryPair)
{
  for (int a = 0; a <= 255; ++a)
    for (int b = 0; b <= 255; ++b) {
      const int result = TwoChannelIndex(1, a, b, 45.0f);
      if (a + b == 0) {
        ASSERT_EQ(result, 1);
        continue;
      }
      const int sum = a + b;
      const int scaled = std::abs(a - b) * 120;
      bool found = false;
      for (int v = 0; v <= 120 && !found; ++v) {
        if (v * sum <= scaled && scaled < (v + 1) * sum) {
          const int exact = (a >= b ? v : -v) + 120;
          ASSERT_EQ(result, std::clamp(exact, 1, 255)) << "a " << a << " b " << b;
          found = true;
        }
      }
      ASSERT_TRUE(found) << "a " << a << " b " << b;
    }
}

TEST(StretchTableTest, RampBetweenLoAndHi)
{
  StretchLut table;
  table.fill(-1);
  StretchTable(10, 20, table);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(table[i], 0) << i;
  EXPECT_EQ(table[11], 25);
  EXPECT_EQ(table[15], 127);
  EXPECT_EQ(table[19], 229);
  for (int i = 20; i <= 255; ++i) EXPECT_EQ(table[i], 255) << i;

  StretchTable(20, 10, table);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(table[i], 255) << i;
  EXPECT_EQ(table[11], 230);
  EXPECT_EQ(table[15], 128);
  EXPECT_EQ(table[19], 26);
  for (int i = 20; i <= 255; ++i) EXPECT_EQ(table[i], 0) << i;

  StretchTable(5, 200, table);
  EXPECT_EQ(table[44], 51);  // 255 * 39 / 195 exactly
}

// Every ramp of width 1..255 against the exact value: the level at step s of
// width w is the largest whole number L with L * w <= 255 * s. The inverted
// table mirrors it and the grey palette shows it.
TEST(StretchTableTest, EveryRampIsTheExactCutQuotient)
{
  StretchLut table;
  StretchLut inverted;
  PaletteTable grey;
  for (int lo = 0; lo <= 255; ++lo)
    for (int hi = lo + 1; hi <= 255; ++hi) {
      StretchTable(lo, hi, table);
      StretchTable(hi, lo, inverted);
      GreyStretchPalette(lo, hi, grey);
      const int width = hi - lo;
      int level = 0;
      for (int i = 0; i <= 255; ++i) {
        const int step = std::clamp(i - lo, 0, width);
        while ((level + 1) * width <= 255 * step) ++level;
        ASSERT_EQ(table[i], level) << lo << ".." << hi << " entry " << i;
        ASSERT_EQ(inverted[i], 255 - level) << hi << ".." << lo << " entry " << i;
        ASSERT_EQ(grey[i], RGB(level, level, level)) << lo << ".." << hi << " entry " << i;
      }
    }
}

TEST(StretchTableTest, EqualLimitsGiveAHardStepAndLimitsOutsideTheTableCutTheRamp)
{
  struct Case {
    int Lo, Hi;
    std::vector<std::pair<int, int>> Entries;  // position, value
  };
  const Case cases[] = {
      {100, 100, {{0, 0}, {99, 0}, {100, 255}, {255, 255}}},
      {0, 0, {{0, 255}, {255, 255}}},
      {255, 255, {{254, 0}, {255, 255}}},
      {300, 300, {{0, 0}, {255, 0}}},
      {-5, -5, {{0, 255}, {255, 255}}},
      {-255, 255, {{0, 127}, {255, 255}}},     // ramp from -255: half way at 0
      {0, 510, {{0, 0}, {2, 1}, {255, 127}}},  // the top half is never reached
      {510, 0, {{0, 255}, {255, 128}}},
  };
  for (const Case& c : cases) {
    StretchLut table;
    table.fill(-1);
    StretchTable(c.Lo, c.Hi, table);
    for (const auto& [position, value] : c.Entries) {
      EXPECT_EQ(table[position], value) << c.Lo << ".." << c.Hi << " entry " << position;
    }
  }
}

TEST(GreyStretchPaletteTest, BlackRampWhite)
{
  PaletteTable palette = FilledWith(Untouched);
  GreyStretchPalette(10, 20, palette);
  EXPECT_EQ(palette[0], clBlack);
  EXPECT_EQ(palette[10], clBlack);
  EXPECT_EQ(palette[15], RGB(127, 127, 127));
  EXPECT_EQ(palette[20], clWhite);
  EXPECT_EQ(palette[255], clWhite);

  GreyStretchPalette(5, 200, palette);
  EXPECT_EQ(palette[44], RGB(51, 51, 51));  // 255 * 39 / 195 exactly

  // Crossed limits: white wins from hi on, black below.
  GreyStretchPalette(20, 10, palette);
  EXPECT_EQ(palette[9], clBlack);
  EXPECT_EQ(palette[10], clWhite);
  EXPECT_EQ(palette[20], clWhite);

  // Equal limits: a hard step.
  GreyStretchPalette(100, 100, palette);
  EXPECT_EQ(palette[99], clBlack);
  EXPECT_EQ(palette[100], clWhite);
}

TEST(BuildPaletteTest, RowsOverlapInTheOrderWrittenAndKeepTheLowByte)
{
  struct Case {
    int Number, Entry;
    TColor Expected;
  };
  const Case cases[] = {
      {0, 0, RGB(0, 0, 0)},
      {0, 128, RGB(128, 128, 128)},
      {9, 255, RGB(255, 255, 255)},
      {1, 63, RGB(252, 252, 252)},
      {1, 64, RGB(0, 0, 0)},
      {1, 95, RGB(0, 124, 248)},
      {1, 127, RGB(248, 252, 255)},
      {1, 150, RGB(84, 180, 84)},  // Trunc(255 - 3.4 * 22) = 180
      {1, 191, RGB(2, 40, 2)},
      {1, 254, RGB(255, 7, 0)},
      {2, 200, RGB(0, 111, 0)},
      // 3: the second row takes 60..63, the third 163, the fourth 175
      {3, 59, RGB(0, 0, 177)},
      {3, 60, RGB(53, 0, 32)},
      {3, 63, RGB(59, 7, 32)},
      {3, 162, RGB(251, 253, 32)},
      {3, 163, RGB(250, 250, 32)},
      {3, 166, RGB(188, 240, 32)},  // 187.5 rounds to even 188
      {3, 172, RGB(62, 220, 32)},   // 62.5 rounds to even 62
      {3, 175, RGB(0, 210, 32)},
      {3, 254, RGB(0, 5, 32)},
      // 4: the blue row is overwritten from 64 on; the yellow row after the green one
      {4, 31, RGB(124, 124, 124)},
      {4, 32, RGB(0, 0, 0)},
      {4, 63, RGB(0, 0, 248)},
      {4, 80, RGB(0, 64, 128)},
      {4, 128, RGB(255, 255, 0)},
      {4, 192, RGB(128, 255, 128)},
      {4, 254, RGB(4, 44, 4)},
      // 5: 8 * 31 + 8 = 256 keeps its low byte
      {5, 64, RGB(0, 8, 8)},
      {5, 95, RGB(0, 132, 0)},
      {5, 191, RGB(190, 253, 190)},
      {6, 200, RGB(200, 223, 0)},
      {7, 50, RGB(200, 200, 200)},
      {7, 54, RGB(0, 128, 255)},
      {7, 127, RGB(255, 255, 127)},
      {7, 130, RGB(255, 249, 124)},
      {7, 254, RGB(255, 1, 0)},
      {8, 100, RGB(200, 200, 200)},
      {8, 191, RGB(2, 40, 2)},
      {10, 63, RGB(0, 126, 252)},
      {11, 200, RGB(255, 144, 72)},
      {12, 10, RGB(0, 20, 0)},
      {13, 130, RGB(4, 130, 255)},
  };
  for (const Case& c : cases) {
    PaletteTable palette = FilledWith(Untouched);
    BuildPalette(c.Number, palette);
    EXPECT_EQ(Describe(palette[c.Entry]), Describe(c.Expected))
        << "palette " << c.Number << " entry " << c.Entry;
  }
}

TEST(BuildPaletteTest, Entry255IsWhiteAndUncoveredEntriesKeepTheirColour)
{
  for (int number = 0; number <= 13; ++number) {
    PaletteTable palette = FilledWith(Untouched);
    BuildPalette(number, palette);
    EXPECT_EQ(palette[255], clWhite) << number;
    for (int entry = 0; entry < 255; ++entry) {
      const bool uncovered = number == 7 && entry >= 51 && entry <= 53;
      EXPECT_EQ(palette[entry] == Untouched, uncovered) << number << " entry " << entry;
    }
  }
  // The grey palettes run to white on their own; entry 255 of every other
  // palette would be something else without the final white.
  PaletteTable palette = FilledWith(Untouched);
  BuildPalette(3, palette);
  EXPECT_NE(palette[254], clWhite);
}

TEST(BuildPaletteTest, AnUnknownNumberLeavesThePaletteAsItIs)
{
  for (int number : {14, 99, -1}) {
    PaletteTable palette = FilledWith(Untouched);
    BuildPalette(number, palette);
    EXPECT_EQ(palette, FilledWith(Untouched)) << number;
  }
}

TEST(BuildColourCubePaletteTest, CodesSplitIntoThreeChannelBits)
{
  struct Case {
    int Kind, Code;
    TColor Expected;
  };
  const Case cases[] = {
      {1, 0, RGB(0, 0, 0)},         {1, 32 * 3 + 4 * 5 + 2, RGB(108, 180, 168)},
      {1, 254, RGB(252, 252, 168)}, {2, 64 * 2 + 8 * 7 + 1, RGB(168, 252, 36)},
      {2, 7, RGB(0, 0, 252)},       {3, 32 * 7 + 8 * 1 + 6, RGB(252, 84, 216)},
      {3, 24, RGB(0, 252, 0)},
  };
  for (const Case& c : cases) {
    PaletteTable palette = FilledWith(Untouched);
    BuildColourCubePalette(c.Kind, palette);
    EXPECT_EQ(Describe(palette[c.Code]), Describe(c.Expected)) << c.Kind << " code " << c.Code;
    EXPECT_EQ(palette[255], clWhite);
  }
  PaletteTable palette = FilledWith(Untouched);
  BuildColourCubePalette(4, palette);
  EXPECT_EQ(palette[255], clWhite);
  palette[255] = Untouched;
  EXPECT_EQ(palette, FilledWith(Untouched));
}

TEST(ChannelCubeTest, ClearingEmptiesOnePlaneOrAll)
{
  ChannelCubeRaster cube;
  for (int plane = 0; plane < ChannelCubeRaster::PlaneCount; ++plane) {
    cube.At(plane, 1, 1) = 7;
    cube.At(plane, 480, 480) = 9;
  }
  cube.ClearPlane(3);
  EXPECT_FALSE(cube.PlaneLoaded(3));
  EXPECT_EQ(cube.At(3, 480, 480), 0);
  EXPECT_TRUE(cube.PlaneLoaded(2));
  EXPECT_EQ(cube.At(4, 1, 1), 7);
  cube.ClearPlane(11);  // no such plane: nothing happens
  cube.ClearPlane(-1);
  EXPECT_EQ(cube.At(10, 480, 480), 9);
  cube.Clear();
  for (int plane = 0; plane < ChannelCubeRaster::PlaneCount; ++plane) {
    EXPECT_FALSE(cube.PlaneLoaded(plane));
    EXPECT_EQ(cube.At(plane, 480, 480), 0);
  }
}

}  // namespace
}  // namespace velumbra
