/*
 * Cuts a picture into single-channel files. RgbPgmFiles splits a picture into blue, green and red
 * planes as binary PGM files, sized by the JPEG file's frame header. ScreenPixFiles does the same
 * for the square screen view, with two bytes per pixel. The Write functions name the three files
 * after the channel numbers and write each with ReplaceFile, and the screen set also gets one
 * description file per channel. WriteRgbPgmSet indexes three channel characters, which
 * RefusePgmNames checks.
 */
#include "tools/image_cutting.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "tools/picture_description.h"
#include "workspace/file_helpers.h"

namespace velumbra {

namespace {

// 200 bytes from the file's start reach the frame header fields at bytes 163 to 166.
constexpr std::size_t JpegHeadSize = 200;
constexpr std::size_t FrameMarkerAt = 158;

int BigEndian16(const std::string& bytes, std::size_t at)
{
  return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

bool ByteIs(const std::string& bytes, std::size_t at, unsigned char value)
{
  return at < bytes.size() && static_cast<unsigned char>(bytes[at]) == value;
}

}  // namespace

JpegFrameSize JpegHeaderFrameSize(const std::string& head)
{
  JpegFrameSize size;
  // Only a JPEG start (FF D8) with a baseline frame marker (FF C0) exactly at byte 158 is read;
  // otherwise the default JpegFrameSize is returned. The marker is followed by two length bytes
  // and one precision byte, so the height sits at 163 and the width at 165, both big-endian.
  if (head.size() < 167 || !ByteIs(head, 0, 0xFF) || !ByteIs(head, 1, 0xD8) || !ByteIs(head, FrameMarkerAt, 0xFF) ||
      !ByteIs(head, FrameMarkerAt + 1, 0xC0))
    return size;
  size.Height = BigEndian16(head, 163);
  size.Width = BigEndian16(head, 165);
  return size;
}

std::string PgmHeader(int width, int height)
{
  // A binary greyscale PGM header: "P5", a comment line, width and height, and 255 as the largest
  // value.
  return "P5\n# MODIS1024\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
}

std::array<std::string, 3> RgbPgmFiles(const Surface& picture, JpegFrameSize size)
{
  std::array<std::string, 3> out;
  const std::string header = PgmHeader(size.Width, size.Height);
  const std::size_t bytes = static_cast<std::size_t>(size.Width) * static_cast<std::size_t>(size.Height);
  for (std::string& file : out) {
    file.reserve(header.size() + bytes);
    file = header;
  }
  // The frame size comes from the file, the pixels from the picture shown:
  // where they disagree, only the pixels the picture has are read.
  for (int y = 0; y < size.Height; ++y) {
    for (int x = 0; x < size.Width; ++x) {
      // Points outside the picture are written black, so each file gets exactly width times height
      // pixel bytes after its header.
      const TColor colour = picture.Contains(x, y) ? picture.Pixel(x, y) : clBlack;
      // File 0 gets blue, file 1 green and file 2 red, and the channel digits name them in that
      // order.
      out[0].push_back(static_cast<char>(BlueOf(colour)));
      out[1].push_back(static_cast<char>(GreenOf(colour)));
      out[2].push_back(static_cast<char>(RedOf(colour)));
    }
  }
  return out;
}

std::optional<std::string> RefusePgmNames(const std::string& name, const std::string& channels)
{
  if (auto refusal = RefuseTypedName(name, "Name")) return refusal;
  const bool digits =
      channels.size() == 3 && std::all_of(channels.begin(), channels.end(), [](char c) { return c >= '1' && c <= '9'; });
  // Exactly three digits from 1 to 9 are required, one per file.
  if (!digits) return std::string("Die Eingabe \"Kan\xE4le\" muss aus drei Ziffern von 1 bis 9 bestehen (z.B. 143).");
  return std::nullopt;
}

std::vector<std::string> WriteRgbPgmSet(const std::string& jpegFile, const std::string& name,
                                        const std::string& channels, const Surface& picture)
{
  const JpegFrameSize size = JpegHeaderFrameSize(files::ReadHead(jpegFile, JpegHeadSize));
  const std::array<std::string, 3> contents = RgbPgmFiles(picture, size);
  std::vector<std::string> written;
  for (std::size_t i = 0; i < contents.size(); ++i) {
    // With name "bild" and channels "143", bild01.pgm holds blue, bild04.pgm green and bild03.pgm
    // red, all in the JPEG file's folder.
    const std::string path = files::Join(files::FolderOf(jpegFile), name + "0" + channels[i] + ".pgm");
    files::ReplaceFile(path, contents[i]);
    written.push_back(path);
  }
  return written;
}

std::array<std::string, 3> ScreenPixFiles(const Surface& view)
{
  constexpr int Side = ScreenChannelSide;
  std::array<std::string, 3> out;
  for (std::string& file : out) file.reserve(static_cast<std::size_t>(Side) * Side * 2);
  for (int y = 0; y < Side; ++y) {
    for (int x = 0; x < Side; ++x) {
      TColor colour = view.Pixel(x, y);
      // Invalid pixels are written as white.
      if (colour == clInvalid) colour = clWhite;
      const int parts[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
      for (std::size_t f = 0; f < out.size(); ++f) {
        // Each pixel becomes two bytes, a zero byte followed by the colour part, so each file has
        // 2 x Side x Side bytes.
        out[f].push_back('\0');
        out[f].push_back(static_cast<char>(parts[f]));
      }
    }
  }
  return out;
}

std::vector<std::string> WriteScreenChannelSet(const std::string& chosenName, const std::array<int, 3>& channels,
                                               const Surface& view)
{
  // Chosen: the base is the chosen name without its extension, which for
  // the usual ".pix" is the name without its last four characters.
  const std::string base = WithoutExtension(chosenName);
  const std::array<std::string, 3> contents = ScreenPixFiles(view);
  std::vector<std::string> written;
  for (std::size_t f = 0; f < contents.size(); ++f) {
    // For "szene.pix" and channels {3, 2, 1}, szene3.pix gets blue, szene2.pix green and
    // szene1.pix red. They are followed by szene3.doc, szene2.doc and szene1.doc, which all get
    // the same description lines.
    const std::string path = base + std::to_string(channels[f]) + ".pix";
    files::ReplaceFile(path, contents[f]);
    written.push_back(path);
  }
  const std::vector<std::string> description = ScreenPictureDescriptionLines(ScreenChannelSide);
  for (int channel : channels) {
    const std::string path = base + std::to_string(channel) + ".doc";
    files::ReplaceLines(path, description);
    written.push_back(path);
  }
  return written;
}

}  // namespace velumbra
