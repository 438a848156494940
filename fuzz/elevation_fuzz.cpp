// Joining four elevation tiles into one DGM picture, as the viewer's
// elevation menu items do. Choice byte: the divisor (0, 4, 8, 16, 32) and
// bit 7, which makes every tile as long as a whole one (the fuzzer rarely
// writes 2.9 MB itself); the second part, cut into four quarters, gives the
// tiles.
#include <array>
#include <string>

#include "cutter/elevation_import.h"
#include "fuzz_support.h"
#include "platform/io_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  constexpr std::array Divisors{0, 4, 8, 16, 32};
  const fuzz::Parts parts = fuzz::Split(data, size);
  fuzz::Folder& folder = fuzz::Folder::Fresh();
  const std::size_t quarter = parts.Second.size() / 4;
  ElevationTiles tiles;
  for (std::size_t i = 0; i < 4; ++i) {
    std::string tile(parts.Second.substr(i * quarter, quarter));
    if ((parts.Choice & 0x80) != 0) tile.resize(static_cast<std::size_t>(TileRowBytes) * (TileRowsUsed + 1), '\0');
    tiles[i] = folder.Write("kachel" + std::to_string(i) + ".hgt", tile);
  }
  const int divisor = Divisors[parts.Choice % Divisors.size()];
  try {
    JoinElevationTiles(tiles, divisor, folder.Path(ElevationOutputName(divisor)));
  } catch (const IoError&) {
    // The window shows it in a message box.
  }
  return 0;
}
