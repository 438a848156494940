#pragma once
// Fixture makers: small scene and picture files written by code into a test's
// temporary folder. Pixel functions get 0-based column x and row y.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velumbra::test {

using PixelFunction = std::function<std::uint8_t(int x, int y)>;
// For scenes whose channels differ: channel counts from 1.
using ChannelPixelFunction = std::function<std::uint8_t(int channel, int x, int y)>;

// A LAN scene of one file per channel: baseName + "1.lan", "2.lan", ... in
// folder. Each file has a 128-byte header ("HEAD74" at byte 0, the width as
// 32-bit little-endian at byte 16, the height at byte 20, zeros elsewhere)
// followed by width x height bytes, row after row. Every channel gets the
// same pixels. Returns the paths written.
std::vector<std::string> MakeLanScene(const std::string& folder, const std::string& baseName,
                                      int width, int height, int channels,
                                      const PixelFunction& pixel);
std::vector<std::string> MakeLanSceneOfChannels(const std::string& folder,
                                                const std::string& baseName, int width, int height,
                                                int channels, const ChannelPixelFunction& pixel);

// A headerless raw picture: width x height bytes, row after row.
void MakeRawImg(const std::string& path, int width, int height, const PixelFunction& pixel);

// A minimal 8-bit grey TIFF: the 8-byte header, the pixel rows as one strip,
// then the image file directory (entries 256, 257, 258, 259, 262, 273, 277,
// 278, 279 in tag order, no next directory). compression and photometric are
// only written into their tags; the pixels are always stored uncompressed.
void MakeGreyTiff(const std::string& path, int width, int height, bool littleEndian,
                  const PixelFunction& pixel, int compression = 1, int photometric = 1);

}  // namespace velumbra::test
