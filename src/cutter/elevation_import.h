#pragma once
// Joining four elevation tiles (1201 x 1201 samples of 16 bits, most
// significant byte first, 2402 bytes per row) into one 2400 x 2400 elevation
// picture that the viewer opens as a DGM scene.
#include <array>
#include <cstdint>
#include <string>

namespace velumbra {

inline constexpr int TileRowBytes = 2402;
inline constexpr int TileRowsUsed = 1200;  // the 1201st row and column repeat the neighbour's first

// The divisors of the five menu items; 0 keeps the 2-byte samples unchanged.
bool IsElevationDivisor(int divisor);

// "karte4.DGM", "karte8.DGM", "karte16.DGM", "karte32.DGM", "karte0.DGM".
std::string ElevationOutputName(int divisor);

// One output pixel of a 1-byte picture: the sample read as unsigned
// (256 x first byte + second byte), divided, only the low 8 bits kept.
inline std::uint8_t ElevationByte(unsigned sample, int divisor)
{
  return static_cast<std::uint8_t>((sample / static_cast<unsigned>(divisor)) % 256u);
}

// The tiles in the order they are asked for: top left, top right, bottom
// left, bottom right.
using ElevationTiles = std::array<std::string, 4>;

// The German name of tile position i (0..3): "oben links" ...
const char* ElevationTilePlace(int i);

// Checks all four tiles (each must exist and hold at least 1200 rows of 2402
// bytes) before anything is written, then writes the output under a
// temporary name and renames it over output. Throws IoError naming the tile
// that fails; the output is then not touched and no half file remains.
void JoinElevationTiles(const ElevationTiles& tiles, int divisor, const std::string& output);

}  // namespace velumbra
