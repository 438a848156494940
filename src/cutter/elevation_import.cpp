/*
 * Joins four elevation tiles into one picture of 2400 rows. JoinElevationTiles first checks that
 * every tile exists and is long enough. Then, inside files::WriteReplacing, it reads for each
 * output row the matching row of a left and a right tile, converts both with ConvertRow and writes
 * them side by side. The top pair of tiles gives rows 0..1199 and the bottom pair rows 1200..2399.
 * Divisor 0 copies the 2-byte samples; any other divisor gives one byte per sample through
 * ElevationByte.
 */
#include "cutter/elevation_import.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra {

namespace {

// 2400 output rows: 1200 from the top pair of tiles, then 1200 from the bottom pair.
constexpr int OutputRows = 2 * TileRowsUsed;
// 1200 × 2402 = 2,882,400 bytes. A tile's 1201st row is never read, so a tile of exactly this
// length is enough.
constexpr std::int64_t TileBytesNeeded = static_cast<std::int64_t>(TileRowsUsed) * TileRowBytes;

// The first 1200 samples of a tile row converted into out: one byte each, or
// the two bytes unchanged for divisor 0.
void ConvertRow(const std::uint8_t* row, int divisor, std::uint8_t* out)
{
  // Divisor 0 gives 2400 bytes: the first 1200 samples with their bytes in the tile's order.
  if (divisor == 0) {
    std::copy(row, row + 2 * TileRowsUsed, out);
    return;
  }
  for (int i = 0; i < TileRowsUsed; ++i) {
    // Most significant byte first: bytes 1 and 44 give 256 + 44 = 300, which with divisor 4
    // becomes 75.
    const unsigned sample = 256u * row[2 * i] + row[2 * i + 1];
    out[i] = ElevationByte(sample, divisor);
  }
}

}  // namespace

bool IsElevationDivisor(int divisor)
{
  return divisor == 0 || divisor == 4 || divisor == 8 || divisor == 16 || divisor == 32;
}

std::string ElevationOutputName(int divisor) { return "karte" + std::to_string(divisor) + ".DGM"; }

const char* ElevationTilePlace(int i)
{
  static const char* const Places[4] = {"oben links", "oben rechts", "unten links", "unten rechts"};
  return i >= 0 && i < 4 ? Places[i] : "";
}

void JoinElevationTiles(const ElevationTiles& tiles, int divisor, const std::string& output)
{
  // Every tile is checked before the output is touched: a missing or short
  // tile would otherwise leave a picture with a missing quarter.
  for (int i = 0; i < 4; ++i) {
    const std::string& tile = tiles[static_cast<std::size_t>(i)];
    // A path that is not a regular file counts as missing, as does one whose size cannot be read.
    const auto size = files::IsFile(tile) ? files::SizeOf(tile) : std::nullopt;
    if (!size) throw IoError(tile, std::string("Die H\xF6hen-Kachel ") + ElevationTilePlace(i) + " fehlt.");
    if (*size < TileBytesNeeded)
      throw IoError(tile, std::string("Die H\xF6hen-Kachel ") + ElevationTilePlace(i) +
                              " ist zu kurz: sie braucht mindestens 1200 Zeilen zu 2402 Byte (" +
                              std::to_string(TileBytesNeeded) + " Byte), hat aber " + std::to_string(*size) +
                              " Byte.");
  }
  // half is the output bytes per tile row: 1200 for a divisor, 2400 for divisor 0. The output row
  // holds two halves.
  const int bytesPerSample = divisor == 0 ? 2 : 1;
  const std::size_t half = static_cast<std::size_t>(TileRowsUsed * bytesPerSample);
  files::WriteReplacing(output, [&](const std::string& temporary) {
    std::array<files::BinaryFile, 4> in;
    // The tiles are opened inside the callback, so every read happens while the temporary output
    // is open.
    for (std::size_t i = 0; i < 4; ++i) in[i] = files::BinaryFile(tiles[i], files::BinaryFile::Mode::Read);
    files::BinaryFile out(temporary, files::BinaryFile::Mode::Write);
    std::vector<std::uint8_t> left(TileRowBytes), right(TileRowBytes), row(2 * half);
    for (int r = 0; r < OutputRows; ++r) {
      // Rows 0..1199 from the two top tiles, then from the two bottom ones.
      const std::size_t first = r < TileRowsUsed ? 0 : 2;
      // Output row 1250 reads row 50 of the bottom tiles at byte 50 × 2402 = 120,100. The row's
      // 1201st sample is read but ConvertRow ignores it.
      const std::int64_t at = static_cast<std::int64_t>(r % TileRowsUsed) * TileRowBytes;
      // Reading by offset lets each row be fetched independently of earlier reads.
      for (auto [file, buffer] : {std::pair{&in[first], &left}, std::pair{&in[first + 1], &right}})
        if (file->ReadAt(at, buffer->data(), TileRowBytes) < static_cast<std::size_t>(TileRowBytes))
          throw IoError(file->Path(), "Unerwartetes Dateiende");
      // The left tile fills the first half of the row and the right tile the second, starting at
      // byte half.
      ConvertRow(left.data(), divisor, row.data());
      ConvertRow(right.data(), divisor, row.data() + half);
      out.Write(row.data(), row.size());
    }
    // The temporary file is closed inside the callback, before WriteReplacing puts it in place of
    // output.
    out.Close();
  });
}

}  // namespace velumbra
