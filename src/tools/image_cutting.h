#pragma once
// What the image cutting window writes: the visible picture as three 8-bit
// PGM files (blue, green, red) sized by the JPEG file it came from, or as
// three 600 x 600 channel files of 16-bit samples with their description
// files. No widgets here.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace velumbra {

// Width and height of a JPEG file as its start-of-frame marker at the fixed
// position 158 gives them; both 0 when the file's first 200 bytes (head)
// are no JPEG start with that marker there.
struct JpegFrameSize {
  int Width = 0;
  int Height = 0;
};
JpegFrameSize JpegHeaderFrameSize(const std::string& head);

// "P5\n# MODIS1024\n" + width + " " + height + "\n255\n".
std::string PgmHeader(int width, int height);

// The three PGM files of a picture, blue, green and red: the header of
// `size`, then size.Height rows of size.Width bytes. Pixels the picture does
// not have are written as 0.
std::array<std::string, 3> RgbPgmFiles(const Surface& picture, JpegFrameSize size);

// The names typed for "BitMap-->RGB": nullopt when they can be used, else
// the message that refuses them. The channels are three digits 1..9.
std::optional<std::string> RefusePgmNames(const std::string& name, const std::string& channels);

// Writes N + "0" + d + ".pgm" for the three channel digits d into the
// folder of the JPEG file, sized by that file's header. Returns the files
// written.
std::vector<std::string> WriteRgbPgmSet(const std::string& jpegFile, const std::string& name,
                                        const std::string& channels, const Surface& picture);

// The side of the 16-bit channel files taken from the screen.
constexpr int ScreenChannelSide = 600;

// The three .pix files of the top-left 600 x 600 of view: per pixel a zero
// byte, then the component; blue, green, red.
std::array<std::string, 3> ScreenPixFiles(const Surface& view);

// Writes base + c + ".pix" and base + c + ".doc" for the channel numbers
// (blue, green, red), base being chosenName without its extension. Returns
// the files written.
std::vector<std::string> WriteScreenChannelSet(const std::string& chosenName, const std::array<int, 3>& channels,
                                               const Surface& view);

}  // namespace velumbra
