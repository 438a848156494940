#include "workspace/index_and_palettes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "workspace/whole_numbers.h"

namespace velumbra {

namespace {

// Keeps a real value inside the range of int before converting it, so that
// absurd channel values cannot overflow the conversion.
double Saturate(double value)
{
  constexpr double limit = 1.0e9;
  if (std::isnan(value)) return 0.0;
  return std::clamp(value, -limit, limit);
}

// Cuts toward zero.
int Trunc(double value)
{
  return static_cast<int>(std::trunc(Saturate(value)));
}

// Nearest integer, halves to the even neighbour (the default rounding mode).
int Round(double value)
{
  return static_cast<int>(std::nearbyint(Saturate(value)));
}

// Each colour component keeps only its low byte: a formula that reaches 256
// stores 0.
TColor Colour(long long red, long long green, long long blue)
{
  return RGB(static_cast<int>(red & 0xFF), static_cast<int>(green & 0xFF),
             static_cast<int>(blue & 0xFF));
}

// Writes entries first..last; i counts from 0 within the row.
template <typename ColourOfStep>
void Row(PaletteTable& palette, int first, int last, ColourOfStep colourOf)
{
  for (int entry = first, i = 0; entry <= last; ++entry, ++i) {
    palette[static_cast<std::size_t>(entry)] = colourOf(i);
  }
}

TColor Grey(long long level)
{
  return Colour(level, level, level);
}

// The rows shared by palettes 1, 2, 4 and 6.
void GreyBlueCyanRows(PaletteTable& p)
{
  Row(p, 0, 63, [](int i) { return Grey(4 * i); });
  Row(p, 64, 95, [](int i) { return Colour(0, 4 * i, 8 * i); });
  Row(p, 96, 127, [](int i) { return Colour(8 * i, 4 * i + 128, 255); });
}

// Trunc(255 - 3.4 i), exactly: 3.4 i is 17 i / 5, and the value stays
// positive over the row (i = 0..63), so the whole-number quotient cuts it.
TColor FallingGreen(int i)
{
  return Colour(128 - 2 * i, (1275 - 17 * i) / 5, 128 - 2 * i);
}

// Calls valueOf for those of the entries first..last that exist (0..255).
template <typename ValueOf>
void FillExisting(long long first, long long last, ValueOf valueOf)
{
  for (long long i = std::max(first, 0LL); i <= std::min(last, 255LL); ++i)
    valueOf(static_cast<int>(i));
}

// Trunc(255 / width * step) of the stretch ramps: the quotient of 255 * step
// by width, exact (step runs 0..width, so the level stays within 0..255).
int RampLevel(long long step, long long width)
{
  return static_cast<int>(255 * step / width);
}

}  // namespace

int TwoChannelIndex(int kind, int a, int b, float indexAngle)
{
  // Kinds 1, 4 and 5 cut quotients of whole numbers and are computed in whole
  // numbers, exactly; kinds 2 and 3 round their intermediate values to 32-bit
  // float as the formulas say and do the rest in double.
  // An unknown kind leaves the result at its starting value 0, which the
  // clamp below turns into 1.
  long long result = 0;
  switch (kind) {
    case 1: {
      // Trunc((a - b) / (a + b) * 120) is the quotient of (a - b) * 120 by
      // (a + b), cut toward zero.
      const long long sum = static_cast<long long>(a) + b;
      const long long difference = static_cast<long long>(a) - b;
      result = sum <= 0 ? 1 : difference * 120 / sum + 120;
      break;
    }
    case 2: {
      const float calibratedA = static_cast<float>(a * 0.432 - 3.86);
      const float calibratedB = static_cast<float>(b * 0.436 - 3.67);
      const double sum = static_cast<double>(calibratedA) + calibratedB;
      const double difference = static_cast<double>(calibratedA) - calibratedB;
      result = sum == 0 ? 1 : Trunc(difference / sum * 120) + 120;
      break;
    }
    case 3: {
      const double theta = static_cast<double>(indexAngle) * std::numbers::pi / 180;
      const float rotated = static_cast<float>(b * std::cos(theta) - a * std::sin(theta));
      result = 120 - Round(1.5 * rotated);
      break;
    }
    case 4:
      result = (static_cast<long long>(a) - b + 255) / 2;
      break;
    case 5:
      result = b <= 0 ? 1 : static_cast<long long>(a) / b * 60;
      break;
    default:
      break;
  }
  if (result >= 256) return 255;
  if (result <= 0) return 1;
  return static_cast<int>(result);
}

void StretchTable(int lo, int hi, StretchLut& table)
{
  // Positions outside 0..255 are never written; the ramp still uses lo and
  // hi as given, so a range reaching beyond the table is cut, not squeezed.
  if (lo == hi) {
    // No ramp to draw: a hard step at lo.
    FillExisting(0, static_cast<long long>(lo) - 1, [&](int i) { table[i] = 0; });
    FillExisting(lo, 255, [&](int i) { table[i] = 255; });
    return;
  }
  // The ramp runs from 0 at lo to 255 at hi (255 at lo to 0 at hi when
  // inverted); the ends of the table are filled around it.
  if (lo < hi) {
    const long long width = static_cast<long long>(hi) - lo;
    FillExisting(0, lo, [&](int i) { table[i] = 0; });
    FillExisting(lo, hi, [&](int i) { table[i] = RampLevel(i - static_cast<long long>(lo), width); });
    FillExisting(hi, 255, [&](int i) { table[i] = 255; });
  } else {
    const long long width = static_cast<long long>(lo) - hi;
    FillExisting(0, hi, [&](int i) { table[i] = 255; });
    FillExisting(hi, lo, [&](int i) { table[i] = 255 - RampLevel(i - static_cast<long long>(hi), width); });
    FillExisting(lo, 255, [&](int i) { table[i] = 0; });
  }
}

void GreyStretchPalette(int lo, int hi, PaletteTable& palette)
{
  // Black up to lo, then white from hi on, written second so that it wins
  // where the two overlap (hi < lo). With lo == hi there is no ramp: black
  // below lo, white from lo on, which these two fills give as they stand.
  FillExisting(0, lo, [&](int i) { palette[i] = clBlack; });
  FillExisting(hi, 255, [&](int i) { palette[i] = clWhite; });
  if (hi > lo) {
    const long long width = static_cast<long long>(hi) - lo;
    FillExisting(lo, hi, [&](int i) { palette[i] = Grey(RampLevel(i - static_cast<long long>(lo), width)); });
  }
}

void BuildPalette(int number, PaletteTable& p)
{
  // Rows are written in this order; a later row overwrites an earlier one,
  // and entries that no row covers keep the colour they had.
  switch (number) {
    case 0:
    case 9:
      Row(p, 0, 255, [](int i) { return Grey(i); });
      return;  // the only palettes whose entry 255 stays as the ramp ends
    case 1:
      GreyBlueCyanRows(p);
      Row(p, 128, 191, FallingGreen);
      Row(p, 192, 254, [](int i) { return Colour(255, 255 - 4 * i, 0); });
      break;
    case 2:
      GreyBlueCyanRows(p);
      Row(p, 128, 254, [](int i) { return Colour(0, 255 - 2 * i, 0); });
      break;
    case 3:
      Row(p, 0, 63, [](int i) { return Colour(0, 0, 3 * i); });
      Row(p, 60, 163, [](int i) {
        return Colour(RoundQuotient(53 * 103 + i * 200, 103), RoundQuotient(i * 255, 103), 32);
      });
      Row(p, 163, 175, [](int i) {
        return Colour(RoundQuotient(250 * 12 - i * 250, 12), RoundQuotient(250 * 3 - i * 10, 3), 32);
      });
      Row(p, 175, 255,
          [](int i) { return Colour(0, RoundQuotient(210 * 81 - i * 210, 81), 32); });
      break;
    case 4:
      Row(p, 0, 63, [](int i) { return Grey(4 * i); });
      Row(p, 32, 80, [](int i) { return Colour(0, 0, 8 * i); });
      Row(p, 64, 95, [](int i) { return Colour(0, 4 * i, 8 * i); });
      Row(p, 96, 127, [](int i) { return Colour(8 * i, 4 * i + 128, 255); });
      Row(p, 192, 254, FallingGreen);
      Row(p, 128, 191, [](int i) { return Colour(255, 255 - 4 * i, 0); });
      break;
    case 5:
      Row(p, 0, 63, [](int i) { return Grey(4 * i); });
      Row(p, 64, 95, [](int i) { return Colour(0, 4 * i + 8, 8 * i + 8); });
      Row(p, 96, 127, [](int i) { return Colour(4 * i, 2 * i + 128, 255); });
      Row(p, 128, 191, [](int i) { return Colour(i + 127, 2 * i + 127, i + 127); });
      Row(p, 192, 254, [](int i) { return Colour(255, 255 - 4 * i, 0); });
      break;
    case 6:
      GreyBlueCyanRows(p);
      Row(p, 128, 191, FallingGreen);
      Row(p, 192, 254, [](int i) { return Colour(200, 255 - 4 * i, 0); });
      break;
    case 7:
      // Entries 51..53 belong to no row and keep their previous colour.
      Row(p, 0, 50, [](int i) { return Grey(4 * i); });
      Row(p, 54, 130, [](int i) { return Colour(2 * i, i + 128, 255); });
      Row(p, 127, 254, [](int i) { return Colour(255, 255 - 2 * i, 127 - i); });
      break;
    case 8:
      Row(p, 0, 127, [](int i) { return Grey(2 * i); });
      Row(p, 128, 191, FallingGreen);
      Row(p, 192, 254, [](int i) { return Colour(200, 255 - 4 * i, 0); });
      break;
    case 10:
      Row(p, 0, 63, [](int i) { return Colour(0, 2 * i, 4 * i); });
      Row(p, 64, 127, [](int i) { return Colour(4 * i, 2 * i + 128, 255); });
      Row(p, 128, 255, [](int i) { return Colour(255, 255 - 2 * i, 0); });
      break;
    case 11:
      Row(p, 0, 127, [](int i) { return Colour(2 * i, 0, 0); });
      Row(p, 128, 255, [](int i) { return Colour(255, 2 * i, i); });
      break;
    case 12:
      Row(p, 0, 127, [](int i) { return Colour(0, 2 * i, 0); });
      Row(p, 128, 255, [](int i) { return Colour(2 * i, 255, i); });
      break;
    case 13:
      Row(p, 0, 127, [](int i) { return Colour(0, i, 2 * i); });
      Row(p, 128, 255, [](int i) { return Colour(2 * i, i + 128, 255); });
      break;
    default:
      // No such palette (also a negative number): the palette stays as it is.
      return;
  }
  p[255] = clWhite;
}

void BuildColourCubePalette(int kind, PaletteTable& palette)
{
  switch (kind) {
    case 1:
      for (int r = 0; r <= 7; ++r)
        for (int g = 0; g <= 7; ++g)
          for (int b = 0; b <= 3; ++b) palette[32 * r + 4 * g + b] = Colour(36 * r, 36 * g, 84 * b);
      break;
    case 2:
      for (int r = 0; r <= 3; ++r)
        for (int g = 0; g <= 7; ++g)
          for (int b = 0; b <= 7; ++b) palette[64 * r + 8 * g + b] = Colour(84 * r, 36 * g, 36 * b);
      break;
    case 3:
      for (int r = 0; r <= 7; ++r)
        for (int g = 0; g <= 3; ++g)
          for (int b = 0; b <= 7; ++b) palette[32 * r + 8 * g + b] = Colour(36 * r, 84 * g, 36 * b);
      break;
    default:
      break;
  }
  palette[255] = clWhite;
}

}  // namespace velumbra
