#pragma once
// The two-channel index formula, the stretch tables and the program's fixed
// palettes. Every table has 256 entries; lo and hi are positions 0..255.
#include <array>
#include <cstdint>

#include "platform/colour.h"

namespace velumbra {

using PaletteTable = std::array<TColor, 256>;
using StretchLut = std::array<std::int32_t, 256>;

// Display value 1..255 of two channel values a and b:
//   1 normalised difference, 2 calibrated normalised difference,
//   3 rotation by indexAngle (degrees), 4 half difference, 5 ratio.
int TwoChannelIndex(int kind, int a, int b, float indexAngle);

// Linear stretch lo..hi onto 0..255; inverted when lo > hi.
void StretchTable(int lo, int hi, StretchLut& table);
// Grey palette: black up to lo, white from hi, grey ramp between.
void GreyStretchPalette(int lo, int hi, PaletteTable& palette);
// One of the fixed palettes 0..13; a number above 13 leaves the palette unchanged.
void BuildPalette(int number, PaletteTable& palette);
// Palette of a packed 8-bit colour code of three channels, kind 1..3.
void BuildColourCubePalette(int kind, PaletteTable& palette);

}  // namespace velumbra
