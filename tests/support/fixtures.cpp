/*
 * Builds test input files on disk: LAN scenes with one file per channel, raw IMG pixel files and
 * grey TIFFs with a single strip. Each builder takes pixel values from a function supplied by the
 * caller, which is called once per pixel in row order with x running fastest, and Rows turns the
 * results into one byte per pixel. Put16 and Put32 write integers into a string that is already
 * sized, at a given offset and in either byte order, so each header is allocated whole before its
 * fields are filled in.
 */
#include "support/fixtures.h"

#include <iterator>

#include "platform/files.h"

namespace velumbra::test {

namespace {

// Writes the low 16 bits of value at out[at] and out[at + 1], so the string must already reach at
// + 2. For example, 42 in little-endian order gives the bytes 0x2A, 0x00.
void Put16(std::string& out, std::size_t at, std::uint32_t value, bool littleEndian)
{
  const auto lo = static_cast<char>(value & 0xFF);
  const auto hi = static_cast<char>((value >> 8) & 0xFF);
  out[at] = littleEndian ? lo : hi;
  out[at + 1] = littleEndian ? hi : lo;
}

// Byte i of value, with i = 0 the least significant, goes to at + i in little-endian order or to
// at + 3 - i in big-endian order. For example, 0x0102 in big-endian order gives 00 00 01 02.
void Put32(std::string& out, std::size_t at, std::uint32_t value, bool littleEndian)
{
  for (int i = 0; i < 4; ++i) {
    const auto byte = static_cast<char>((value >> (8 * i)) & 0xFF);
    out[at + static_cast<std::size_t>(littleEndian ? i : 3 - i)] = byte;
  }
}

// Only the low eight bits of each pixel value are kept.
std::string Rows(int width, int height, const PixelFunction& pixel)
{
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bytes.push_back(static_cast<char>(pixel(x, y)));
  return bytes;
}

}  // namespace

std::vector<std::string> MakeLanSceneOfChannels(const std::string& folder,
                                                const std::string& baseName, int width, int height,
                                                int channels, const ChannelPixelFunction& pixel)
{
  std::vector<std::string> paths;
  for (int channel = 1; channel <= channels; ++channel) {
    // Each channel file is a 128-byte zeroed header holding "HEAD74" at offset 0 and the width and
    // height at offsets 16 and 20, followed by the pixels. Channels count from 1, so the base name
    // "szene" with 3 channels gives szene1.lan to szene3.lan.
    std::string header(128, '\0');
    header.replace(0, 6, "HEAD74");
    Put32(header, 16, static_cast<std::uint32_t>(width), true);
    Put32(header, 20, static_cast<std::uint32_t>(height), true);
    const std::string path = files::Join(folder, baseName + std::to_string(channel) + ".lan");
    files::WriteAll(
        path, header + Rows(width, height, [&](int x, int y) { return pixel(channel, x, y); }));
    paths.push_back(path);
  }
  return paths;
}

std::vector<std::string> MakeLanScene(const std::string& folder, const std::string& baseName,
                                      int width, int height, int channels,
                                      const PixelFunction& pixel)
{
  // The channel argument is ignored, so every channel file gets the same pixels.
  return MakeLanSceneOfChannels(folder, baseName, width, height, channels,
                                [&](int, int x, int y) { return pixel(x, y); });
}

void MakeRawImg(const std::string& path, int width, int height, const PixelFunction& pixel)
{
  files::WriteAll(path, Rows(width, height, pixel));
}

void MakeGreyTiff(const std::string& path, int width, int height, bool littleEndian,
                  const PixelFunction& pixel, int compression, int photometric)
{
  constexpr std::uint32_t Short = 3;
  constexpr std::uint32_t Long = 4;
  struct Entry {
    std::uint32_t Tag, Type, Value;
  };
  const std::string pixels = Rows(width, height, pixel);
  const auto dataOffset = std::uint32_t{8};
  const auto dataSize = static_cast<std::uint32_t>(pixels.size());
  // The directory starts on a word boundary after the pixels.
  const std::uint32_t directoryOffset = (dataOffset + dataSize + 1) & ~std::uint32_t{1};
  const Entry entries[] = {
      {256, Long, static_cast<std::uint32_t>(width)},   // ImageWidth
      {257, Long, static_cast<std::uint32_t>(height)},  // ImageLength
      {258, Short, 8},                                  // BitsPerSample
      {259, Short, static_cast<std::uint32_t>(compression)},
      {262, Short, static_cast<std::uint32_t>(photometric)},
      {273, Long, dataOffset},                          // StripOffsets
      {277, Short, 1},                                  // SamplesPerPixel
      {278, Long, static_cast<std::uint32_t>(height)},  // RowsPerStrip
      {279, Long, dataSize},                            // StripByteCounts
  };
  constexpr std::size_t entryCount = std::size(entries);

  // The layout is the 8-byte header, the pixels, padding, a 2-byte entry count, 12 bytes per
  // entry, and a 4-byte next-directory offset. With 9 entries and a directory at 24, that is 24 +
  // 2 + 108 + 4 = 138 bytes.
  std::string file(directoryOffset + 2 + 12 * entryCount + 4, '\0');
  // "II" marks little-endian order and "MM" big-endian order; the value 42 and the directory
  // offset follow.
  file[0] = file[1] = littleEndian ? 'I' : 'M';
  Put16(file, 2, 42, littleEndian);
  Put32(file, 4, directoryOffset, littleEndian);
  file.replace(dataOffset, pixels.size(), pixels);
  Put16(file, directoryOffset, static_cast<std::uint32_t>(entryCount), littleEndian);
  for (std::size_t e = 0; e < entryCount; ++e) {
    const std::size_t at = directoryOffset + 2 + 12 * e;
    Put16(file, at, entries[e].Tag, littleEndian);
    Put16(file, at + 2, entries[e].Type, littleEndian);
    // Every entry has a count of 1, so its value sits directly in the 4-byte value field.
    Put32(file, at + 4, 1, littleEndian);
    // A SHORT value sits in the first two bytes of the value field.
    if (entries[e].Type == Short) {
      Put16(file, at + 8, entries[e].Value, littleEndian);
    } else {
      Put32(file, at + 8, entries[e].Value, littleEndian);
    }
  }
  // The next-directory offset stays 0: this is the only directory.
  files::WriteAll(path, file);
}

}  // namespace velumbra::test
