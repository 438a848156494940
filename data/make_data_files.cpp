// Writes the data files that live beside the program into a folder:
//   bild1.bmp  the left picture of the start window: a false-colour satellite
//              view (near infrared as red, red as green, green as blue) of a
//              made-up landscape with fields, a river, a lake, forest and a town;
//   bild2.bmp  the right picture: the same landscape as a classified map in
//              the eight class colours;
//   Dini.res   the header and trailer templates of the 480 x 480 8-bit grey
//              TIFF files that the viewer's cuts write.
//
// Usage: velumbra_make_data_files <folder>
// Everything is computed from fixed formulas and a fixed hash, so every run
// writes the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int PictureWidth = 240;
constexpr int PictureHeight = 241;

// ---------------------------------------------------------------- noise

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// 0..1
double Random(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
  return (Hash(x, y, seed) & 0xFFFFFF) / double(0xFFFFFF);
}

double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise, 0..1, one feature per unit.
double ValueNoise(double x, double y, std::uint32_t seed)
{
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy);
  const double a = Random(ix, iy, seed), b = Random(ix + 1, iy, seed);
  const double c = Random(ix, iy + 1, seed), d = Random(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

// Four octaves, 0..1.
double Fractal(double x, double y, std::uint32_t seed)
{
  double sum = 0, weight = 1, total = 0;
  for (int octave = 0; octave < 4; ++octave) {
    sum += weight * ValueNoise(x, y, seed + static_cast<std::uint32_t>(octave) * 101);
    total += weight;
    weight *= 0.5;
    x *= 2;
    y *= 2;
  }
  return sum / total;
}

// ---------------------------------------------------------------- the landscape

// Land cover, numbered as the classes of the map.
enum Cover : int {
  Town = 1,       // red
  Water = 2,      // blue
  Forest = 3,     // green
  RipeGrain = 4,  // yellow
  Road = 5,       // aqua
  BareSoil = 6,   // fuchsia
  Meadow = 7,     // olive
  YoungCrop = 8,  // lime
};

struct Rgb {
  int R, G, B;
};

constexpr std::array<Rgb, 9> ClassColours = {{
    {0, 0, 0},
    {255, 0, 0},    // red
    {0, 0, 255},    // blue
    {0, 128, 0},    // green
    {255, 255, 0},  // yellow
    {0, 255, 255},  // aqua
    {255, 0, 255},  // fuchsia
    {128, 128, 0},  // olive
    {0, 255, 0},    // lime
}};

double RiverCentre(double y)
{
  return 62 + 20 * std::sin(y * 0.034) + 9 * std::sin(y * 0.095 + 1.3);
}

double RiverHalfWidth(double y) { return 3.2 + 1.2 * std::sin(y * 0.05 + 0.4); }

constexpr double TownX = 172, TownY = 168;

bool InTown(double x, double y)
{
  const double dx = x - TownX, dy = (y - TownY) * 1.15;
  const double radius = 34 + 12 * (Fractal(x / 18, y / 18, 7) - 0.5);
  return std::sqrt(dx * dx + dy * dy) < radius;
}

bool InLake(double x, double y)
{
  const double dx = (x - 190) / 24, dy = (y - 46) / 15;
  return dx * dx + dy * dy < 1 + 0.5 * (Fractal(x / 10, y / 10, 11) - 0.5);
}

// Main roads, 2 pixels wide: one from the west edge across the river into the
// town, one from the north edge through the town to the south edge.
bool OnRoad(double x, double y)
{
  const double eastWest = 150 + 0.12 * (x - 120) + 6 * std::sin(x * 0.03);
  if (x < TownX && std::fabs(y - eastWest) < 1.1) return true;
  const double northSouth = 168 + 8 * std::sin(y * 0.025 + 0.5);
  return std::fabs(x - northSouth) < 1.1;
}

// Fields: a grid of parcels turned by 14 degrees, with uneven edges.
struct Parcel {
  int Id;
  bool Edge;    // on the narrow lane between two parcels
  double Rows;  // position across the parcel's drill rows
};

Parcel ParcelAt(double x, double y)
{
  const double angle = 14 * 3.14159265358979 / 180;
  const double u = x * std::cos(angle) + y * std::sin(angle);
  const double v = -x * std::sin(angle) + y * std::cos(angle);
  const double cellU = 31, cellV = 19;
  const double row = std::floor(v / cellV);
  // Each row of parcels is shifted so the edges do not line up.
  const double shift = Random(0, static_cast<std::int32_t>(row), 3) * cellU;
  const double column = std::floor((u + shift) / cellU);
  const double inU = u + shift - column * cellU, inV = v - row * cellV;
  Parcel parcel;
  parcel.Id = static_cast<int>(row) * 1000 + static_cast<int>(column);
  parcel.Edge = inU < 1.0 || inV < 1.0;
  parcel.Rows = u;
  return parcel;
}

int CoverAt(int x, int y)
{
  const double fx = x + 0.5, fy = y + 0.5;
  if (InLake(fx, fy)) return Water;
  const double river = std::fabs(fx - RiverCentre(fy));
  if (river < RiverHalfWidth(fy)) return Water;
  if (OnRoad(fx, fy)) return Road;
  if (InTown(fx, fy)) return Town;
  // Forest: the hills in the north-west, and copses where the ground noise is high.
  const double ground = Fractal(fx / 45, fy / 45, 5);
  const double hills = (240 - fx) / 240 * 0.25 + (241 - fy) / 241 * 0.2;
  if (ground + hills > 0.86 && river > 8) return Forest;
  if (ground > 0.72 && river > 8) return Forest;
  // The river's flood plain is grassland.
  if (river < 13 + 6 * Fractal(fx / 15, fy / 15, 9)) return Meadow;
  const Parcel parcel = ParcelAt(fx, fy);
  const double pick = Random(parcel.Id, 77, 13);
  if (pick < 0.30) return RipeGrain;
  if (pick < 0.55) return YoungCrop;
  if (pick < 0.75) return Meadow;
  if (pick < 0.92) return BareSoil;
  return Forest;  // a small wood among the fields
}

int Clamp255(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); }

// Near infrared, red and green reflectance shown as red, green and blue.
Rgb FalseColourAt(int x, int y, int cover)
{
  const double fx = x + 0.5, fy = y + 0.5;
  const double grain = Random(x, y, 21) - 0.5;         // per-pixel texture
  const double patch = Fractal(fx / 9, fy / 9, 23) - 0.5;  // larger blotches
  Rgb base{0, 0, 0};
  double texture = 10;
  switch (cover) {
    case Water: {
      // Deeper water is darker; the lake more than the river.
      const double depth = InLake(fx, fy) ? 1.0 : 0.5;
      base = {Clamp255(28 - 12 * depth), Clamp255(44 - 14 * depth), Clamp255(92 - 20 * depth)};
      texture = 4;
      break;
    }
    case Forest: base = {142, 34, 48}; texture = 26; break;
    case Meadow: base = {196, 74, 86}; texture = 14; break;
    case YoungCrop: base = {236, 58, 80}; texture = 10; break;
    case RipeGrain: base = {186, 150, 128}; texture = 9; break;
    case BareSoil: base = {112, 118, 136}; texture = 10; break;
    case Road: base = {178, 186, 196}; texture = 6; break;
    case Town: {
      // Blocks of houses between a grid of streets, with gardens here and there.
      const int bx = (x + 3) % 11, by = (y + 5) % 9;
      if (bx == 0 || by == 0) {
        base = {150, 160, 170};
      } else if (Random(x / 3, y / 3, 31) < 0.18) {
        base = {190, 80, 92};
      } else {
        const double roof = Random(x / 2, y / 2, 37);
        base = {Clamp255(100 + 40 * roof), Clamp255(122 + 40 * roof), Clamp255(136 + 36 * roof)};
      }
      texture = 12;
      break;
    }
    default: break;
  }
  double shade = texture * (grain + 1.6 * patch);
  if (cover == RipeGrain || cover == YoungCrop || cover == BareSoil || cover == Meadow) {
    const Parcel parcel = ParcelAt(fx, fy);
    // Every parcel a little different; drill rows show as faint stripes.
    shade += 22 * (Random(parcel.Id, 5, 41) - 0.5);
    if (cover != Meadow) shade += 4 * std::sin(parcel.Rows * 1.9);
    if (parcel.Edge) shade -= 18;
  }
  return {Clamp255(base.R + shade), Clamp255(base.G + shade * 0.7), Clamp255(base.B + shade * 0.6)};
}

// ---------------------------------------------------------------- files

void PutLe(std::string& bytes, std::size_t at, std::uint32_t value, int count)
{
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit BMP, rows bottom-up, each padded to a multiple of 4 bytes.
std::string BmpBytes(const std::vector<Rgb>& pixels, int width, int height)
{
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) / 4 * 4;
  const std::uint32_t dataBytes = rowBytes * static_cast<std::uint32_t>(height);
  std::string bytes(54 + dataBytes, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLe(bytes, 2, 54 + dataBytes, 4);
  PutLe(bytes, 10, 54, 4);   // pixel data offset
  PutLe(bytes, 14, 40, 4);   // info header size
  PutLe(bytes, 18, static_cast<std::uint32_t>(width), 4);
  PutLe(bytes, 22, static_cast<std::uint32_t>(height), 4);
  PutLe(bytes, 26, 1, 2);    // planes
  PutLe(bytes, 28, 24, 2);   // bits per pixel
  PutLe(bytes, 34, dataBytes, 4);
  PutLe(bytes, 38, 3780, 4);  // 96 dpi
  PutLe(bytes, 42, 3780, 4);
  for (int y = 0; y < height; ++y) {
    const std::size_t row = 54 + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    for (int x = 0; x < width; ++x) {
      const Rgb& p = pixels[static_cast<std::size_t>(y) * width + x];
      bytes[row + 3 * x] = static_cast<char>(p.B);
      bytes[row + 3 * x + 1] = static_cast<char>(p.G);
      bytes[row + 3 * x + 2] = static_cast<char>(p.R);
    }
  }
  return bytes;
}

// A soft 3 x 3 blur: the sensor's point spread, so edges are not razor sharp.
std::vector<Rgb> Soften(const std::vector<Rgb>& in, int width, int height)
{
  std::vector<Rgb> out(in.size());
  static constexpr int Weights[3] = {1, 2, 1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int r = 0, g = 0, b = 0, total = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
          const int w = Weights[dx + 1] * Weights[dy + 1] * (dx == 0 && dy == 0 ? 3 : 1);
          const Rgb& p = in[static_cast<std::size_t>(sy) * width + sx];
          r += w * p.R;
          g += w * p.G;
          b += w * p.B;
          total += w;
        }
      out[static_cast<std::size_t>(y) * width + x] = {(r + total / 2) / total,
                                                      (g + total / 2) / total,
                                                      (b + total / 2) / total};
    }
  return out;
}

// The TIFF templates for 480 x 480 8-bit grey pictures, as one resource:
// 8 bytes (header length H in bytes 0..2 and trailer length T in bytes 3..5,
// little-endian; bytes 6..7 zero), the H header bytes, the T trailer bytes.
// A file written as header + 480 * 480 pixel bytes + trailer is a complete
// TIFF: the header points to the directory in the trailer, and the directory's
// date-time entry points to bytes 8..27 of the header, where the writer puts
// the time of the cut.
std::string TiffTemplateBytes()
{
  constexpr std::uint32_t Side = 480;
  constexpr std::uint32_t PixelBytes = Side * Side;
  constexpr std::uint32_t HeaderLength = 32;
  constexpr std::uint32_t DirectoryOffset = HeaderLength + PixelBytes;

  std::string header(HeaderLength, '\0');
  header[0] = 'I';
  header[1] = 'I';
  PutLe(header, 2, 42, 2);
  PutLe(header, 4, DirectoryOffset, 4);
  const std::string placeholder = "2000:01:01 00:00:00";  // 19 characters and a NUL at 27
  header.replace(8, placeholder.size(), placeholder);

  enum Type : std::uint16_t { Short = 3, Long = 4, Ascii = 2, Rational = 5 };
  struct Entry {
    std::uint16_t Tag;
    std::uint16_t FieldType;
    std::uint32_t Count;
    std::uint32_t Value;  // a SHORT sits in the first two bytes
  };
  constexpr std::uint32_t EntryCount = 14;
  constexpr std::uint32_t DirectoryBytes = 2 + EntryCount * 12 + 4;
  constexpr std::uint32_t XResolutionAt = DirectoryOffset + DirectoryBytes;
  constexpr std::uint32_t YResolutionAt = XResolutionAt + 8;
  const Entry entries[EntryCount] = {
      {254, Long, 1, 0},                // NewSubfileType
      {256, Short, 1, Side},            // ImageWidth
      {257, Short, 1, Side},            // ImageLength
      {258, Short, 1, 8},               // BitsPerSample
      {259, Short, 1, 1},               // Compression: none
      {262, Short, 1, 1},               // PhotometricInterpretation: black is zero
      {273, Long, 1, HeaderLength},     // StripOffsets
      {277, Short, 1, 1},               // SamplesPerPixel
      {278, Short, 1, Side},            // RowsPerStrip
      {279, Long, 1, PixelBytes},       // StripByteCounts
      {282, Rational, 1, XResolutionAt},
      {283, Rational, 1, YResolutionAt},
      {296, Short, 1, 2},               // ResolutionUnit: inch
      {306, Ascii, 20, 8},              // DateTime, in the header
  };

  std::string trailer(DirectoryBytes + 16, '\0');
  PutLe(trailer, 0, EntryCount, 2);
  for (std::uint32_t e = 0; e < EntryCount; ++e) {
    const std::size_t at = 2 + 12 * e;
    PutLe(trailer, at, entries[e].Tag, 2);
    PutLe(trailer, at + 2, entries[e].FieldType, 2);
    PutLe(trailer, at + 4, entries[e].Count, 4);
    PutLe(trailer, at + 8, entries[e].Value, entries[e].FieldType == Short ? 2 : 4);
  }
  PutLe(trailer, 2 + 12 * EntryCount, 0, 4);  // no further directory
  for (std::uint32_t at : {XResolutionAt, YResolutionAt}) {
    const std::size_t local = at - DirectoryOffset;
    PutLe(trailer, local, 72, 4);
    PutLe(trailer, local + 4, 1, 4);
  }

  std::string resource(8, '\0');
  PutLe(resource, 0, HeaderLength, 3);
  PutLe(resource, 3, static_cast<std::uint32_t>(trailer.size()), 3);
  return resource + header + trailer;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "Kann " << path << " nicht schreiben\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::cerr << "Aufruf: " << argv[0] << " <Ordner>\n";
    return 2;
  }
  const std::string folder = argv[1];

  std::vector<int> cover(static_cast<std::size_t>(PictureWidth) * PictureHeight);
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x)
      cover[static_cast<std::size_t>(y) * PictureWidth + x] = CoverAt(x, y);

  std::vector<Rgb> view(cover.size()), map(cover.size());
  for (int y = 0; y < PictureHeight; ++y)
    for (int x = 0; x < PictureWidth; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * PictureWidth + x;
      view[i] = FalseColourAt(x, y, cover[i]);
      map[i] = ClassColours[static_cast<std::size_t>(cover[i])];
    }
  view = Soften(view, PictureWidth, PictureHeight);

  const bool ok = WriteFile(folder + "/bild1.bmp", BmpBytes(view, PictureWidth, PictureHeight)) &&
                  WriteFile(folder + "/bild2.bmp", BmpBytes(map, PictureWidth, PictureHeight)) &&
                  WriteFile(folder + "/Dini.res", TiffTemplateBytes());
  return ok ? 0 : 1;
}
