// Writes the starting corpus of every fuzz target: small valid files of each
// kind, made by the tests' own fixture makers and by the program's own
// writers, in the input layout of fuzz_support.h.
//   velumbra-fuzz-seeds FOLDER   writes FOLDER/<target>/<seed>
#include <QCoreApplication>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cutter/viewer_settings.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "support/fixtures.h"
#include "support/tiff_builder.h"
#include "training/statistics_files.h"
#include "workspace/workspace.h"

namespace {

using namespace velumbra;
namespace fs = std::filesystem;

// main sets both before any seed is written: corpus is the output folder, scratch a per-process
// folder for intermediate files.
fs::path corpus;
fs::path scratch;

void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
  fs::create_directories(corpus / target);
  // Each target gets its own subfolder, so seeds of different targets can share names such as
  // "load".
  std::ofstream(corpus / target / name, std::ios::binary) << bytes;
}

// Scratch("") gives the scratch folder itself, which SceneSeeds hands to the LAN maker.
std::string Scratch(const std::string& name) { return files::FromNative((scratch / name).string()); }

std::string Read(const std::string& path) { return files::ReadAll(path); }

// The bytes with trailing zero bytes dropped: the targets pad them again.
std::string WithoutTrailingZeros(std::string bytes)
{
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  return bytes;
}

std::string Lines(const std::vector<std::string>& lines)
{
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// (x * 7 + y * 3) % 250 is 0..249, and one is added, so no pixel is 0; for example, x = 2, y = 1
// gives 18.
const test::PixelFunction Stripes = [](int x, int y) { return static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 250); };

std::string Description(int width, int height)
{
  // The description of channel 1 as CRLF lines, with only width and height varying.
  return Lines({"satellit: LANDSAT5 04-08-2015 KAN1", "kanal   : 1", "spalten : " + std::to_string(width),
                "zeilen  : " + std::to_string(height), "min.grau:   1", "max.grau: 255", "or.datei: NNN",
                "bild-xm :     0", "bild-ym :     0"});
}

// A grey TIFF whose width and height tags say LONG 0xFFFFFFFF: their product
// overflowed a signed 64-bit size in the probe and the set loader once.
std::string HugeTiff(const std::string& path)
{
  test::MakeGreyTiff(path, 16, 8, true, Stripes);
  std::string bytes = Read(path);
  // The offset assumes the directory follows the 8-byte header and the 16 x 8 = 128 pixel bytes.
  const std::size_t directory = 8 + 16 * 8;
  for (std::size_t e = 0; e < 2; ++e)  // entries 256 and 257 come first
    bytes.replace(directory + 2 + 12 * e + 2, 10, std::string("\x04\0\x01\0\0\0\xFF\xFF\xFF\xFF", 10));
  return bytes;
}

void SceneSeeds()
{
  // The choice byte indexes the scene target's list of names modulo its nine entries, so the seeds
  // below use 0 to 8 to cover each name once.
  const std::string doc = Description(40, 30);
  const std::vector<std::string> lan = test::MakeLanScene(Scratch(""), "lan", 40, 30, 1, Stripes);
  Seed("scene", "lan", fuzz::Join(0, doc, Read(lan[0])));
  test::MakeRawImg(Scratch("img.img"), 40, 30, Stripes);
  Seed("scene", "img", fuzz::Join(1, doc, Read(Scratch("img.img"))));
  Seed("scene", "raw", fuzz::Join(2, doc, std::string(3712, '\x30')));
  Seed("scene", "pgm", fuzz::Join(3, doc, "P5\n# VELUMBRA\n2000 2\n255\n" + std::string(4000, '\x50')));
  Seed("scene", "pgm_hmsg", fuzz::Join(4, doc, "P5\n3712 3712\n255\n" + std::string(3712, '\x60')));
  test::MakeGreyTiff(Scratch("ii.tif"), 101, 101, true, Stripes);
  test::MakeGreyTiff(Scratch("mm.tif"), 101, 101, false, Stripes);
  Seed("scene", "tif_ii", fuzz::Join(5, doc, Read(Scratch("ii.tif"))));
  // Index 6 is the channel-10 TIFF name; bit 7 also makes the target draw the composite and index
  // views after a successful load.
  Seed("scene", "tif_mm", fuzz::Join(6 | 0x80, doc, Read(Scratch("mm.tif"))));
  Seed("scene", "tif_huge", fuzz::Join(5, doc, HugeTiff(Scratch("huge.tif"))));
  Seed("scene", "dgm", fuzz::Join(7, doc, std::string(2400, '\x20')));
  Seed("scene", "pl", fuzz::Join(8, doc, std::string(2700, '\x70')));
}

// A tiled file's header: "EHFA", the size record at 336, then one tile.
std::string TiledFile(int width, int height)
{
  // The header is 2768 bytes, followed by seven 64 x 64 planes, each filled with 30 times its
  // channel number.
  std::string bytes(2768, '\0');
  bytes.replace(0, 4, "EHFA");
  bytes[336] = static_cast<char>(0xD0);
  bytes[337] = 0x41;
  // Width goes to bytes 338..339 and height to 342..343, low byte first; 40 x 30 gives 0x28 0x00
  // and 0x1E 0x00.
  bytes[338] = static_cast<char>(width & 0xFF);
  bytes[339] = static_cast<char>(width >> 8);
  bytes[342] = static_cast<char>(height & 0xFF);
  bytes[343] = static_cast<char>(height >> 8);
  for (int channel = 1; channel <= 7; ++channel) bytes += std::string(64 * 64, static_cast<char>(30 * channel));
  return bytes;
}

void SetSeeds()
{
  // In the last line, letters stand where the other P lines have digits.
  const std::string docs =
      Lines({"satellit: LANDSAT5 04-08-2015 KAN1", "P045 100 Wald", "P200 300 See", "Pabc 12 kaputt"});
  Seed("set", "img", fuzz::Join(0 | 0x40 | 0x80, docs, std::string(480, '\x40')));
  test::MakeGreyTiff(Scratch("set.tif"), 48, 40, true, Stripes);
  Seed("set", "tif", fuzz::Join(1 | 0x80, docs, Read(Scratch("set.tif"))));
  Seed("set", "tif_huge", fuzz::Join(1, docs, HugeTiff(Scratch("huge.tif"))));
  Seed("set", "tiled", fuzz::Join(2, docs, TiledFile(40, 30)));
  // The file is cut after the header and three of the seven planes: 2768 + 3 * 4096 bytes.
  Seed("set", "tiled_short", fuzz::Join(2, docs, TiledFile(40, 30).substr(0, 2768 + 4096 * 3)));
  Seed("set", "region", fuzz::Join(3, docs, "F045_100.txt\nL100_200.abc\nF 12 480x\nLxyz\n"));
}

void StatisticsSeeds()
{
  const auto ws = std::make_unique<Workspace>();
  for (std::size_t k = 1; k <= 2; ++k) {
    // Two classes of three samples over six channels; the values 20k + 3s + c range from 23 to 54.
    ws->Training.TrainCount[k] = 3;
    ws->ClassNames[k] = k == 1 ? "Wald" : "Wasser";
    for (std::size_t s = 1; s <= 3; ++s)
      for (std::size_t c = 0; c < 6; ++c)
        ws->Training.TrainSamples[k][c][s] = static_cast<std::uint16_t>(20 * k + 3 * s + c);
  }
  WriteClassStatisticsFile(*ws, Scratch("k.sta"));
  const std::string sta = WithoutTrailingZeros(Read(Scratch("k.sta")));
  // The same file is seeded twice, with choices 1 and 3, which differ only in bit 1.
  Seed("statistics", "load", fuzz::Join(1, "", sta));
  Seed("statistics", "add", fuzz::Join(3, "", sta));
}

void MarkingSeeds()
{
  const auto ws = std::make_unique<Workspace>();
  ws->MarkNames[1] = "Acker";
  ws->MarkPixelCount[1] = 4;
  ws->MarkPointCount[1] = 3;
  ws->MarkPointX[1] = {0, 10, 20, 15};
  ws->MarkPointY[1] = {0, 10, 10, 30};
  // One nonzero cell in the mark plane, so the raster written beside m.mak is not all zeros.
  ws->ChannelCube.At(ChannelCubeRaster::MarkPlane, 2, 1) = 10;
  SaveMarkingFiles(*ws, Scratch("m.mak"));
  const std::string raster = WithoutTrailingZeros(Read(Scratch("m.img")));
  // Choice 1 sets bit 0, so the target pads the shortened raster back to a whole plane; choice 3
  // also sets bit 1, to add instead of load.
  Seed("marking", "load", fuzz::Join(1, Read(Scratch("m.mak")), raster));
  Seed("marking", "add", fuzz::Join(3, Read(Scratch("m.mak")), raster));
}

void SettingsSeeds()
{
  SettingsArray block{};
  // Slot i holds i * 5 mod 256; for example, slot 52 holds 4.
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::int32_t>(i * 5 % 256);
  WriteSettingsFile(Scratch("m.ein"), block);
  Seed("settings", "muster", Read(Scratch("m.ein")));
}

void TiffPictureSeeds()
{
  test::MakeGreyTiff(Scratch("p_ii.tif"), 8, 6, true, Stripes);
  test::MakeGreyTiff(Scratch("p_mm.tif"), 8, 6, false, Stripes);
  Seed("tiff_picture", "grey_ii", Read(Scratch("p_ii.tif")));
  Seed("tiff_picture", "grey_mm", Read(Scratch("p_mm.tif")));
  // A palette picture of 4 bits per pixel in one strip.
  test::TiffBuilder b(true);
  // Eight bytes hold sixteen 4-bit pixels, a 4 x 4 picture in which each nibble value 0..15
  // appears once.
  const std::uint32_t pixels = b.AddData({0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});
  std::vector<std::uint32_t> map;
  // 48 entries, three runs of 16, to match tag 320's count of 48.
  for (int i = 0; i < 3 * 16; ++i) map.push_back(static_cast<std::uint32_t>(i * 4000));
  const std::uint32_t colours = b.AddValues(map, 2);
  // Width and length 4, 4 bits per sample, no compression, photometric 3, one strip of 8 bytes at
  // the added pixels, and the colour map at the added values.
  b.AddDirectory({{256, test::TiffShort, 1, 4},
                  {257, test::TiffShort, 1, 4},
                  {258, test::TiffShort, 1, 4},
                  {259, test::TiffShort, 1, 1},
                  {262, test::TiffShort, 1, 3},
                  {273, test::TiffLong, 1, pixels},
                  {277, test::TiffShort, 1, 1},
                  {278, test::TiffShort, 1, 4},
                  {279, test::TiffLong, 1, 8},
                  {320, test::TiffShort, 48, colours}});
  const std::vector<std::uint8_t> bytes = b.Bytes();
  Seed("tiff_picture", "palette4", std::string(bytes.begin(), bytes.end()));
}

void ConversionSeeds()
{
  // The start of a baseline JPEG as the MODIS split expects it: the start
  // marker at 0, the frame marker at 158 with height 2030 and width 1354.
  std::string jpeg(200, '\0');
  jpeg.replace(0, 4, "\xFF\xD8\xFF\xE0");
  // After the marker come the length 0x0011 and precision 8, then height and width as big-endian
  // 16-bit values.
  jpeg.replace(158, 9, std::string("\xFF\xC0\x00\x11\x08\x07\xEE\x05\x4A", 9));
  Seed("jpeg_head", "modis", jpeg);
  Seed("jpeg_head", "pgm_header", "P5+1354 2030+255");
  // Four tiles of a few samples each, made whole by the target (divisor 4).
  std::string tiles;
  for (int i = 0; i < 4; ++i) tiles += std::string("\x01\x02\x03\x04\x7F\xFF\x00\x10", 8);
  Seed("elevation", "four_tiles", fuzz::Join(0x80 | 1, "", tiles));
  // Choice 2 leaves bit 7 clear, so each tile stays 8 bytes long, and it picks divisor 8.
  Seed("elevation", "short_tiles", fuzz::Join(2, "", tiles));
}

}  // namespace

int main(int argc, char** argv)
{
  // Made before the usage check and kept for the whole run, while the writers produce the seeds.
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "Aufruf: velumbra-fuzz-seeds ORDNER\n";
    return 2;
  }
  corpus = argv[1];
  // The process id keeps runs at the same time from sharing a scratch folder; it is removed once
  // all seeds are written.
  scratch = fs::temp_directory_path() / ("velumbra-seeds-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  // The groups run one after another in the same scratch folder; SceneSeeds and SetSeeds each
  // write huge.tif afresh before reading it.
  SceneSeeds();
  SetSeeds();
  StatisticsSeeds();
  MarkingSeeds();
  SettingsSeeds();
  TiffPictureSeeds();
  ConversionSeeds();
  fs::remove_all(scratch);
  return 0;
}
