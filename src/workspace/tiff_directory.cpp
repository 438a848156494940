#include "workspace/tiff_directory.h"

#include <algorithm>
#include <limits>

namespace velumbra {

namespace {

// Only so much of a directory is looked at, whatever the buffer holds.
constexpr std::size_t LookedAt = 2000;
constexpr std::size_t EntrySize = 12;
// The entries PickImageTags considers.
constexpr std::uint32_t ScannedEntries = 63;

void ReadDirectory(const std::uint8_t* buffer, std::size_t length, TiffDirectoryTable& table,
                   bool bigEndian)
{
  table.fill(0);
  const std::size_t available = buffer == nullptr ? 0 : std::min(length, LookedAt);
  if (available < 2) return;
  const std::uint32_t count = ReadTiff16(buffer, bigEndian);
  table[1] = count;
  // Only entries that lie wholly inside what may be looked at are decoded;
  // the count as read may promise more than the buffer holds.
  const std::size_t inside = (available - 2) / EntrySize;
  const std::size_t decoded = std::min(
      {static_cast<std::size_t>(count), inside, static_cast<std::size_t>(TiffDirectoryMaxEntries)});
  for (std::size_t e = 0; e < decoded; ++e) {
    const TiffEntry entry = DecodeTiffEntry(buffer + 2 + EntrySize * e, bigEndian);
    table[2 + 4 * e] = entry.Tag;
    table[3 + 4 * e] = entry.Type;
    table[4 + 4 * e] = entry.Count;
    table[5 + 4 * e] = entry.Value;
  }
}

}  // namespace

std::uint32_t ReadTiff16(const std::uint8_t* p, bool bigEndian)
{
  return bigEndian ? (std::uint32_t{p[0]} << 8) | p[1] : (std::uint32_t{p[1]} << 8) | p[0];
}

std::uint32_t ReadTiff32(const std::uint8_t* p, bool bigEndian)
{
  if (bigEndian) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
  }
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
         p[0];
}

TiffEntry DecodeTiffEntry(const std::uint8_t* entry, bool bigEndian)
{
  TiffEntry e;
  e.Tag = ReadTiff16(entry, bigEndian);
  e.Type = ReadTiff16(entry + 2, bigEndian);
  e.Count = ReadTiff32(entry + 4, bigEndian);
  // SHORT (3) and SSHORT (8): up to two values fit into the field itself;
  // more values lie elsewhere and the field holds their 32-bit offset.
  const bool shortValue = (e.Type == 3 || e.Type == 8) && e.Count <= 2;
  e.Value = shortValue ? ReadTiff16(entry + 8, bigEndian) : ReadTiff32(entry + 8, bigEndian);
  return e;
}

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

std::optional<std::int64_t> TiffPixelCount(const TiffImageTags& tags)
{
  // Two 32-bit factors always fit 64 unsigned bits; a file position is signed.
  const std::uint64_t pixels = std::uint64_t{tags.Width} * tags.Height;
  if (pixels > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
  return static_cast<std::int64_t>(pixels);
}

}  // namespace velumbra
