#include "workspace/tiff_directory.h"

#include <algorithm>

namespace velumbra {

namespace {

// Only so much of a directory is looked at, whatever the buffer holds.
constexpr std::size_t LookedAt = 2000;
constexpr std::size_t EntrySize = 12;
// The entries PickImageTags considers.
constexpr std::uint32_t ScannedEntries = 63;

std::uint32_t Read16(const std::uint8_t* p, bool bigEndian)
{
  return bigEndian ? (std::uint32_t{p[0]} << 8) | p[1] : (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint32_t Read32(const std::uint8_t* p, bool bigEndian)
{
  if (bigEndian) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
  }
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
         p[0];
}

void ReadDirectory(const std::uint8_t* buffer, std::size_t length, TiffDirectoryTable& table,
                   bool bigEndian)
{
  table.fill(0);
  const std::size_t available = buffer == nullptr ? 0 : std::min(length, LookedAt);
  if (available < 2) return;
  const std::uint32_t count = Read16(buffer, bigEndian);
  table[1] = count;
  // Only entries that lie wholly inside what may be looked at are decoded;
  // the count as read may promise more than the buffer holds.
  const std::size_t inside = (available - 2) / EntrySize;
  const std::size_t decoded = std::min(
      {static_cast<std::size_t>(count), inside, static_cast<std::size_t>(TiffDirectoryMaxEntries)});
  for (std::size_t e = 0; e < decoded; ++e) {
    const std::uint8_t* entry = buffer + 2 + EntrySize * e;
    const std::uint32_t type = Read16(entry + 2, bigEndian);
    // SHORT (3) and SSHORT (8) values sit in the first two bytes of the
    // value field; every other type is read as a 32-bit value.
    const bool shortValue = type == 3 || type == 8;
    table[2 + 4 * e] = Read16(entry, bigEndian);
    table[3 + 4 * e] = type;
    table[4 + 4 * e] = Read32(entry + 4, bigEndian);
    table[5 + 4 * e] = shortValue ? Read16(entry + 8, bigEndian) : Read32(entry + 8, bigEndian);
  }
}

}  // namespace

void ReadDirectoryLittleEndian(const std::uint8_t* buffer, std::size_t length,
                               TiffDirectoryTable& table)
{
  ReadDirectory(buffer, length, table, false);
}

void ReadDirectoryBigEndian(const std::uint8_t* buffer, std::size_t length,
                            TiffDirectoryTable& table)
{
  ReadDirectory(buffer, length, table, true);
}

TiffImageTags PickImageTags(const TiffDirectoryTable& table)
{
  TiffImageTags tags;
  // Entries beyond what was decoded are zero (tag 0) and change nothing.
  const std::uint32_t scanned = std::min(table[1], ScannedEntries);
  for (std::uint32_t e = 0; e < scanned; ++e) {
    const std::uint32_t value = table[5 + 4 * e];
    switch (table[2 + 4 * e]) {
      case 256:
        tags.Width = value;
        break;
      case 257:
        tags.Height = value;
        break;
      case 259:
        tags.Compression = value;
        break;
      case 262:
        tags.Photometric = value;
        break;
      default:
        break;
    }
  }
  return tags;
}

}  // namespace velumbra
