#pragma once
// The TIFF picture reader: uncompressed pictures in strips, byte order "II"
// or "MM", any number of directories; bilevel, 4- and 8-bit grey, palette
// colour and 24-bit RGB. The work is done on the file's bytes in memory
// (DecodeTiff), so that every check can be tried on bytes made up by a test;
// ReadTiffFile reads the file, hands the picture to a surface and shows the
// messages. Nothing is ever written to the file.
//
// Every offset and count of the file is checked against the file before it
// is used: a malformed file ends in a message for the directory concerned,
// never in a read outside the file or an allocation the file cannot justify.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/colour.h"
#include "workspace/tiff_directory.h"

namespace velumbra {

class Dialogs;
class Surface;

// The tags the reader looks at.
enum TiffTag : std::uint32_t {
  TagImageWidth = 256,
  TagImageLength = 257,
  TagBitsPerSample = 258,
  TagCompression = 259,
  TagPhotometric = 262,
  TagStripOffsets = 273,
  TagSamplesPerPixel = 277,
  TagRowsPerStrip = 278,
  TagStripByteCounts = 279,
  TagPlanarConfiguration = 284,
  TagColorMap = 320,
};

struct TiffStrip {
  std::uint32_t Offset = 0;
  std::uint32_t ByteCount = 0;
};

// An entry as read, with the file position of its value field (where values
// that fit into the entry itself lie).
struct TiffDirectoryEntry : TiffEntry {
  std::size_t FieldPosition = 0;
};

// One image file directory: its entries in file order and its strip table.
class TGraphicTiff {
 public:
  // The entry with that tag; the last one in entry order when the tag
  // occurs more than once; nullptr when there is none.
  const TiffDirectoryEntry* FindEntry(std::uint32_t tag) const;
  // The i-th strip, or nullptr when there is no table or i is beyond it.
  const TiffStrip* Strip(std::size_t i) const;
  std::size_t StripCount() const { return strips_.size(); }
  const std::vector<TiffDirectoryEntry>& Entries() const { return entries_; }
  // Set when the directory or its strip table could not be read completely.
  bool Error() const { return error_; }
  std::uint32_t NextOffset() const { return next_; }

 private:
  friend class TFileTiff;
  std::vector<TiffDirectoryEntry> entries_;
  std::vector<TiffStrip> strips_;
  std::uint32_t next_ = 0;
  bool error_ = false;
};

// The header and the chain of directories of a TIFF file held in memory.
// The bytes must outlive the object.
class TFileTiff {
 public:
  // Directories read at most; a chain that goes on is cut there.
  static constexpr std::size_t MaxDirectories = 256;

  explicit TFileTiff(std::span<const std::uint8_t> bytes);

  // True when the header is a TIFF header.
  bool Valid() const { return valid_; }
  bool LittleEndian() const { return littleEndian_; }
  std::size_t Count() const { return directories_.size(); }
  const TGraphicTiff* Directory(std::size_t index) const;

  // The values of an entry, each `width` bytes (2 or 4) wide: the value field
  // itself for a count of 1, the values inside the field when they fit in
  // its four bytes, else count values from the offset in the field. nullopt
  // when they do not lie inside the file.
  std::optional<std::vector<std::uint32_t>> Values(const TiffDirectoryEntry& entry, int width) const;
  // count values of `width` bytes from offset; nullopt beyond the file.
  std::optional<std::vector<std::uint32_t>> ValuesAt(std::uint64_t offset, std::uint64_t count, int width) const;
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

 private:
  TGraphicTiff ReadDirectory(std::size_t offset);

  std::span<const std::uint8_t> bytes_;
  // What all directories together may still hold. Entries and strip tables
  // of a sound file lie side by side in it, so their total is bounded by
  // its size; directories that share or overlap them do not multiply it.
  std::size_t entryBudget_ = 0;
  std::size_t stripBudget_ = 0;
  std::vector<TGraphicTiff> directories_;
  bool littleEndian_ = true;
  bool valid_ = false;
};

// A decoded picture, as the reader builds it: colour-table indices (one byte
// per pixel, unpacked from 1, 4 or 8 bits) or red, green, blue bytes, rows
// top row first.
struct TiffPicture {
  int Width = 0;
  int Height = 0;
  int SamplesPerPixel = 1;            // 1: indices into Colours; 3: red, green, blue
  std::array<TColor, 256> Colours{};  // the colour table of the indices
  std::vector<std::uint8_t> Pixels;

  TColor Colour(int x, int y) const;
};

struct TiffReadResult {
  bool Valid = false;                  // the file is a TIFF file
  std::optional<TiffPicture> Picture;  // of the last directory that decoded
  std::vector<std::string> Messages;   // in the order they arose
};

// Decodes every directory in turn; the result keeps the picture of the last
// one that decodes. fileName only goes into the message for a file that is
// not a TIFF file.
TiffReadResult DecodeTiff(std::span<const std::uint8_t> bytes, const std::string& fileName);

// The file's bytes decoded. A file that does not exist or cannot be read is
// not a TIFF file; nothing is created.
TiffReadResult ReadTiffPicture(const std::string& fileName);

// The picture as a surface; empty when the surface cannot be made.
Surface TiffPictureSurface(const TiffPicture& picture);

// Reads the file into target and shows every message through dialogs.
// target receives the picture of the last directory that decodes and stays
// as it was when none does. Returns true when a picture was taken.
bool ReadTiffFile(const std::string& fileName, Surface& target, Dialogs& dialogs);

// The reader's messages.
std::string TiffNotValidMessage(const std::string& fileName);
inline constexpr const char* TiffImageDataMessage = "Error reading image data";
inline constexpr const char* TiffOutOfMemoryMessage = "Out Of Memory ";

}  // namespace velumbra
