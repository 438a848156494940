#pragma once
// Decoding of a TIFF image file directory, for the viewer's TIFF probe and the
// workbench's TIFF sets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace velumbra {

// Position 1: entry count as read; entry e (0-based) at 2 + 4e .. 5 + 4e:
// tag, field type, count, value. Room for every entry within 2000 bytes.
constexpr int TiffDirectoryMaxEntries = 166;
using TiffDirectoryTable = std::array<std::uint32_t, 2 + 4 * TiffDirectoryMaxEntries>;

// 16- and 32-bit numbers of a TIFF file in its byte order.
std::uint32_t ReadTiff16(const std::uint8_t* p, bool bigEndian);
std::uint32_t ReadTiff32(const std::uint8_t* p, bool bigEndian);

// One 12-byte directory entry: tag, field type, count and value field. A
// SHORT or SSHORT value held in the entry itself (count 1 or 2) sits in the
// first two bytes of the field; every other value field is read as a 32-bit
// number (a value, or the offset of the values).
struct TiffEntry {
  std::uint32_t Tag = 0;
  std::uint32_t Type = 0;
  std::uint32_t Count = 0;
  std::uint32_t Value = 0;
};
TiffEntry DecodeTiffEntry(const std::uint8_t* entry, bool bigEndian);

// buffer: the directory's bytes as read from its offset (at most 2000 are
// looked at; entries beyond the buffer's end are not decoded).
void ReadDirectoryLittleEndian(const std::uint8_t* buffer, std::size_t length,
                               TiffDirectoryTable& table);
void ReadDirectoryBigEndian(const std::uint8_t* buffer, std::size_t length,
                            TiffDirectoryTable& table);

struct TiffImageTags {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  std::uint32_t Compression = 0;
  std::uint32_t Photometric = 0;
};
// Scans at most the first 63 entries; a later entry with the same tag wins.
TiffImageTags PickImageTags(const TiffDirectoryTable& table);

// Width x height in checked arithmetic: nullopt when the product does not fit
// a file position (tags of 0xFFFFFFFF each), so no caller computes with a
// size that has overflowed. Such a picture cannot lie in any file.
std::optional<std::int64_t> TiffPixelCount(const TiffImageTags& tags);

}  // namespace velumbra
