#include "cutter/demo_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/replace_file.h"

namespace velumbra {

namespace {

constexpr int HeaderBytes = 128;
constexpr int Bands = DemoChannelCount;
using Spectrum = std::array<float, Bands>;

// Band positions in a Spectrum (band k is entry k - 1).
constexpr int Red = 3;
constexpr int NearInfrared = 4;
constexpr int ShortWave1 = 5;

// --- Deterministic noise ---

// Seeds keep the noise fields independent of each other.
enum Seed : std::uint32_t {
  SeedWarpU = 11,
  SeedWarpV = 12,
  SeedForest = 13,
  SeedForestDetail = 14,
  SeedEdge = 15,
  SeedFloodplain = 17,
  SeedLot = 18,
  SeedBlock = 19,
  SeedCrop = 20,
  SeedTexture = 21,
  SeedCloudMask = 22,
  SeedCloud = 23,
  SeedSensor = 24,
};

inline std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t seed)
{
  std::uint32_t h = a * 0x8DA6B343u + b * 0xD8163841u + seed * 0xCB1AB31Fu;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

// A hash as a number in [0, 1).
inline float Unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

inline float Lattice(std::int32_t ix, std::int32_t iy, std::uint32_t seed)
{
  return Unit(Hash(static_cast<std::uint32_t>(ix), static_cast<std::uint32_t>(iy), seed));
}

// The largest integer not above v, without a library call.
inline std::int32_t FloorToInt(float v)
{
  const auto i = static_cast<std::int32_t>(v);
  return static_cast<float>(i) > v ? i - 1 : i;
}

// Smooth value noise in [0, 1): random values on the integer lattice,
// blended with a smooth step between them.
inline float ValueNoise(float x, float y, std::uint32_t seed)
{
  const std::int32_t ix = FloorToInt(x);
  const std::int32_t iy = FloorToInt(y);
  float tx = x - static_cast<float>(ix);
  float ty = y - static_cast<float>(iy);
  tx = tx * tx * (3.0f - 2.0f * tx);
  ty = ty * ty * (3.0f - 2.0f * ty);
  const float a = Lattice(ix, iy, seed);
  const float b = Lattice(ix + 1, iy, seed);
  const float c = Lattice(ix, iy + 1, seed);
  const float d = Lattice(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx;
  const float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// A smooth sine for shaping meanders: exact enough for a landscape and much
// cheaper than the library's.
inline float WaveSin(float x)
{
  constexpr float Pi = std::numbers::pi_v<float>;
  constexpr float InvTwoPi = 0.5f / Pi;
  // Reduce to -pi..pi.
  x -= 2.0f * Pi * static_cast<float>(FloorToInt(x * InvTwoPi + 0.5f));
  // Parabola through 0, pi/2 and pi, sharpened toward the true curve.
  const float y = (4.0f / Pi) * x - (4.0f / (Pi * Pi)) * x * std::abs(x);
  return 0.775f * y + 0.225f * y * std::abs(y);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothStep(float edge0, float edge1, float v)
{
  const float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// --- Spectra ---

// Path radiance of the atmosphere: what even a black surface shows. Shading
// (texture, cloud shadow) scales only the part above it.
constexpr Spectrum Haze{58, 44, 30, 20, 10, 4, 2};

// Bands 1..7: coastal, blue, green, red, near infrared, SWIR 1, SWIR 2.
constexpr std::array<Spectrum, DemoClassCount> Signatures{{
    {72, 58, 46, 28, 14, 7, 4},         // Water: dark, darkest in the infrared
    {66, 50, 44, 30, 112, 60, 26},      // Forest
    {70, 55, 58, 42, 138, 86, 42},      // Meadow
    {68, 52, 60, 34, 168, 78, 34},      // GreenCrop: strongest infrared
    {84, 74, 88, 96, 120, 124, 86},     // RipeCrop
    {80, 70, 74, 84, 96, 116, 98},      // BareField
    {96, 92, 106, 126, 140, 172, 144},  // BareSoil: bright, brightest in SWIR 1
    {92, 86, 92, 106, 110, 116, 102},   // Roof
    {84, 74, 76, 80, 86, 94, 88},       // Street
    {246, 244, 242, 238, 232, 205, 168},  // Cloud: bright in every band
    {0, 0, 0, 0, 0, 0, 0},              // CloudShadow: darkens what lies below
}};

// How strongly the texture varies the brightness of each class.
constexpr std::array<float, DemoClassCount> TextureStrength{
    0.05f, 0.22f, 0.12f, 0.09f, 0.10f, 0.14f, 0.18f, 0.10f, 0.06f, 0.0f, 0.0f};

// Suspended sediment brightens water in green and red.
constexpr Spectrum TurbidShift{2, 5, 12, 12, 4, 0, 0};

// A cloud's shadow keeps this share of the ground's light above the haze.
constexpr float ShadowKeeps = 0.38f;

bool IsVegetation(DemoClass c)
{
  return c == DemoClass::Forest || c == DemoClass::Meadow || c == DemoClass::GreenCrop;
}

// --- The landscape ---

struct Ground {
  DemoClass Class = DemoClass::Meadow;
  float Tone = 1.0f;    // brightness factor of the surface
  float Vigour = 0.0f;  // -1..1: vegetation vigour, raises the infrared
  float Turbid = 0.0f;  // 0..1: sediment in water
};

struct CloudSample {
  float Cover = 0.0f;      // 0 clear .. 1 opaque
  float Thickness = 0.0f;  // 0..1: brightens the cloud's core
};

// Large shapes (river, lake, town, forests, quarry, where clouds gather) are
// laid out over the scene's relative coordinates, so every scene size shows
// the same landscape; small shapes (streets, houses, fields, cloud puffs,
// texture) keep their size in pixels.
class Landscape {
 public:
  Landscape(int width, int height)
      : width_(static_cast<float>(width)),
        height_(static_cast<float>(height)),
        invWidth_(1.0f / static_cast<float>(width)),
        invHeight_(1.0f / static_cast<float>(height)),
        aspectU_(static_cast<float>(width) / static_cast<float>(std::min(width, height))),
        aspectV_(static_cast<float>(height) / static_cast<float>(std::min(width, height))),
        riverHalfWidth_(std::max(2.5f, 0.0042f * static_cast<float>(width)))
  {
  }

  Ground GroundAt(int x, int y) const;
  CloudSample CloudAt(int x, int y) const;
  // How much of a cloud's shadow falls on the pixel, 0..1.
  float ShadowAt(int x, int y) const
  {
    return CloudAt(x + ShadowShiftX, y + ShadowShiftY).Cover;
  }
  // Texture in -0.5..0.5 at three scales.
  static float TextureAt(int x, int y)
  {
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    return 0.5f * ValueNoise(fx * (1.0f / 24), fy * (1.0f / 24), SeedTexture) +
           0.3f * ValueNoise(fx * (1.0f / 8), fy * (1.0f / 8), SeedTexture + 100) +
           0.2f * ValueNoise(fx * (1.0f / 2.7f), fy * (1.0f / 2.7f), SeedTexture + 200) - 0.5f;
  }

 private:
  // The sun stands in the south-east: a shadow lies north-west of its cloud.
  static constexpr int ShadowShiftX = 28;
  static constexpr int ShadowShiftY = 36;

  // Distance of (u, v) from a centre in units of the shorter scene side.
  float Distance(float u, float v, float cu, float cv) const
  {
    const float du = (u - cu) * aspectU_;
    const float dv = (v - cv) * aspectV_;
    return std::sqrt(du * du + dv * dv);
  }
  Ground Town(int x, int y, float ring) const;
  Ground Farmland(int x, int y) const;

  float width_, height_, invWidth_, invHeight_, aspectU_, aspectV_;
  float riverHalfWidth_;
};

Ground Landscape::GroundAt(int x, int y) const
{
  const float u = static_cast<float>(x) * invWidth_;
  const float v = static_cast<float>(y) * invHeight_;
  // Bent coordinates make shores and edges meander.
  const float wu = u + 0.07f * (ValueNoise(u * 4 + 3.1f, v * 4 + 1.7f, SeedWarpU) - 0.5f);
  const float wv = v + 0.07f * (ValueNoise(u * 4 + 8.4f, v * 4 + 5.2f, SeedWarpV) - 0.5f);
  constexpr float TwoPi = 2.0f * std::numbers::pi_v<float>;
  // Finer bends for the outlines of lake, town, quarry and forest.
  const float ragged = ValueNoise(u * 14 + 2.3f, v * 14 + 9.1f, SeedEdge) - 0.5f;

  // The river flows from top to bottom in two overlaid bends.
  const float riverCentre =
      0.27f + 0.075f * WaveSin(TwoPi * 1.35f * wv + 0.4f) + 0.03f * WaveSin(TwoPi * 3.2f * wv + 2.1f);
  const float riverDistance = std::abs(wu - riverCentre) * width_;
  if (riverDistance < riverHalfWidth_) return {DemoClass::Water, 1.0f, 0.0f, 0.8f};

  // The lake, with a brook running west from it into the river.
  constexpr float LakeU = 0.72f, LakeV = 0.27f, LakeRadiusU = 0.11f, LakeRadiusV = 0.075f;
  const float lu = (wu - LakeU) / LakeRadiusU;
  const float lv = (wv - LakeV) / LakeRadiusV;
  const float lake = lu * lu + lv * lv;
  const float shore = 1.0f + 0.6f * ragged;
  if (lake < shore) return {DemoClass::Water, 1.0f, 0.0f, 0.15f + 0.5f * lake};
  if (wu > riverCentre && wu < LakeU) {
    const float brookCentre = LakeV + 0.025f * WaveSin(TwoPi * 4.0f * wu + 1.0f);
    if (std::abs(wv - brookCentre) * height_ < 0.45f * riverHalfWidth_)
      return {DemoClass::Water, 1.0f, 0.0f, 0.5f};
  }
  if (lake < shore + 0.2f) return {DemoClass::Meadow, 0.95f, 0.3f, 0.0f};  // wet meadow on the shore

  // A highway through the town, at 25 degrees to the pixel rows.
  {
    constexpr float Sin = 0.42262f, Cos = 0.90631f;
    const float dx = static_cast<float>(x) - 0.47f * width_;
    const float dy = static_cast<float>(y) - 0.64f * height_;
    if (std::abs(dx * Sin - dy * Cos) < 2.0f) return {DemoClass::Street, 1.0f, 0.0f, 0.0f};
  }

  // A quarry and a building site.
  const float rough = 1.0f + 0.5f * ragged;
  if (Distance(wu, wv, 0.86f, 0.80f) < 0.045f * rough || Distance(wu, wv, 0.61f, 0.52f) < 0.018f * rough)
    return {DemoClass::BareSoil, 1.0f, 0.0f, 0.0f};

  // The town, with a ragged outline.
  const float ring = Distance(wu, wv, 0.47f, 0.64f) / 0.12f;
  if (ring < 1.0f + 0.5f * ragged) return Town(x, y, ring);

  // Along the river: a strip of trees on each bank, then pastures on the floodplain.
  const float bank = riverDistance - riverHalfWidth_;
  if (bank < 3.0f + 0.003f * width_) return {DemoClass::Forest, 0.95f, 0.2f, 0.0f};
  if (bank < width_ * (0.02f + 0.025f * ValueNoise(u * 5, v * 5, SeedFloodplain)))
    return {DemoClass::Meadow, 1.0f, 0.5f, 0.0f};

  // Forests on the hills, mostly in the north-west and south-east.
  const float hills = 0.3f * std::max(0.0f, 1.0f - Distance(u, v, 0.04f, 0.06f) / 0.45f) +
                      0.3f * std::max(0.0f, 1.0f - Distance(u, v, 0.97f, 0.97f) / 0.35f);
  const float forest = 0.6f * ValueNoise(u * 3.2f + 5.5f, v * 3.2f, SeedForest) +
                       0.4f * ValueNoise(u * 8, v * 8, SeedForestDetail) + hills + 0.12f * ragged;
  if (forest > 0.72f) return {DemoClass::Forest, 1.0f, 0.0f, 0.0f};

  return Farmland(x, y);
}

// Blocks of 18 pixels: a street of 3 pixels and three rows of lots of 5
// pixels; every fifth street is a wider main street. A lot holds a roof or a
// garden; the centre is built up more densely.
Ground Landscape::Town(int x, int y, float ring) const
{
  constexpr int Block = 18, StreetWidth = 3, MainStreetWidth = 5, Lot = 5;
  const int bx = x / Block, by = y / Block;
  const int gx = x % Block, gy = y % Block;
  const bool mainX = bx % 5 == 0, mainY = by % 5 == 0;
  if (gx < (mainX ? MainStreetWidth : StreetWidth) || gy < (mainY ? MainStreetWidth : StreetWidth))
    return {DemoClass::Street, 1.0f, 0.0f, 0.0f};
  const auto lotX = static_cast<std::uint32_t>(bx * 3 + (gx - StreetWidth) / Lot);
  const auto lotY = static_cast<std::uint32_t>(by * 3 + (gy - StreetWidth) / Lot);
  const std::uint32_t h = Hash(lotX, lotY, SeedLot);
  const float builtUp = ring < 0.35f ? 0.85f : 0.6f;
  if (Unit(h) < builtUp) {
    // Roofs differ from house to house: tiles, concrete, tar.
    return {DemoClass::Roof, 0.7f + 0.6f * static_cast<float>(h & 0xFF) / 255.0f, 0.0f, 0.0f};
  }
  const bool trees = (h & 0xFF) < 90;
  return {trees ? DemoClass::Forest : DemoClass::Meadow, 1.0f, 0.3f, 0.0f};
}

// Fields in blocks of 160 x 120 pixels along a grid turned by 12 degrees,
// separated by farm tracks. A block is one pasture or a set of strips of one
// width, each strip with its own crop.
Ground Landscape::Farmland(int x, int y) const
{
  constexpr float Sin = 0.20791f, Cos = 0.97815f;
  constexpr int BlockW = 160, BlockH = 120, Track = 2;
  // The offset keeps the turned coordinates positive.
  const auto fx = static_cast<int>(static_cast<float>(x) * Cos + static_cast<float>(y) * Sin + 20000.0f);
  const auto fy = static_cast<int>(static_cast<float>(y) * Cos - static_cast<float>(x) * Sin + 20000.0f);
  const int bx = fx / BlockW, by = fy / BlockH;
  const int lx = fx % BlockW, ly = fy % BlockH;
  if (lx < Track || ly < Track) return {DemoClass::BareSoil, 0.85f, 0.0f, 0.0f};
  const std::uint32_t hb = Hash(static_cast<std::uint32_t>(bx), static_cast<std::uint32_t>(by), SeedBlock);
  if (Unit(hb) < 0.14f) return {DemoClass::Meadow, 1.0f, 0.2f, 0.0f};
  constexpr std::array<int, 4> StripWidths{14, 20, 26, 34};
  const bool along = (hb & 8u) != 0;
  const int local = along ? lx : ly;
  const int strip = local / StripWidths[(hb >> 4) & 3u];
  const std::uint32_t hc =
      Hash(static_cast<std::uint32_t>(bx * 64 + strip), static_cast<std::uint32_t>(by), SeedCrop);
  const float crop = Unit(hc);
  const float vigour = static_cast<float>(hc & 0xFF) / 127.5f - 1.0f;
  const float tone = 0.92f + 0.16f * static_cast<float>((hc >> 8) & 0xFF) / 255.0f;
  if (crop < 0.36f) return {DemoClass::GreenCrop, tone, vigour, 0.0f};
  if (crop < 0.58f) return {DemoClass::RipeCrop, tone, 0.0f, 0.0f};
  if (crop < 0.82f) return {DemoClass::BareField, tone, 0.0f, 0.0f};
  return {DemoClass::Meadow, tone, vigour, 0.0f};
}

// Cumulus puffs of three sizes where the large-scale weather lets them
// gather; elsewhere the sky is clear.
CloudSample Landscape::CloudAt(int x, int y) const
{
  const float u = static_cast<float>(x) * invWidth_;
  const float v = static_cast<float>(y) * invHeight_;
  const float gather = SmoothStep(0.45f, 0.7f, ValueNoise(u * 2.3f + 11.3f, v * 2.3f + 7.1f, SeedCloudMask));
  if (gather <= 0.0f) return {};
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  // Density above 0 is cloud; the finer puffs can add at most 0.45.
  float density = 0.55f * ValueNoise(fx * (1.0f / 90), fy * (1.0f / 90), SeedCloud) + 0.38f * gather - 1.0f;
  if (density + 0.45f <= 0.0f) return {};
  density += 0.3f * ValueNoise(fx * (1.0f / 34), fy * (1.0f / 34), SeedCloud + 100) +
             0.15f * ValueNoise(fx * (1.0f / 13), fy * (1.0f / 13), SeedCloud + 200);
  if (density <= 0.0f) return {};
  return {Clamp01(density / 0.08f), Clamp01(density / 0.3f)};
}

// The seven band values of one pixel, before sensor noise.
Spectrum PixelSpectrum(const Landscape& land, int x, int y)
{
  const CloudSample cloud = land.CloudAt(x, y);
  const Spectrum& cloudSignature = Signatures[static_cast<std::size_t>(DemoClass::Cloud)];
  const float cloudBrightness = 0.88f + 0.12f * cloud.Thickness;
  Spectrum value{};
  if (cloud.Cover >= 1.0f) {
    for (int b = 0; b < Bands; ++b) value[b] = cloudSignature[b] * cloudBrightness;
    return value;
  }
  const Ground g = land.GroundAt(x, y);
  const auto cls = static_cast<std::size_t>(g.Class);
  const Spectrum& s = Signatures[cls];
  const float brightness = g.Tone * (1.0f + 2.0f * TextureStrength[cls] * Landscape::TextureAt(x, y));
  for (int b = 0; b < Bands; ++b) value[b] = Haze[b] + (s[b] - Haze[b]) * brightness;
  if (IsVegetation(g.Class)) {
    value[NearInfrared] += 22.0f * g.Vigour;
    value[Red] -= 5.0f * g.Vigour;
    value[ShortWave1] -= 6.0f * g.Vigour;
  }
  if (g.Class == DemoClass::Water)
    for (int b = 0; b < Bands; ++b) value[b] += g.Turbid * TurbidShift[b];
  const float shadow = land.ShadowAt(x, y);
  if (shadow > 0.0f) {
    const float keep = 1.0f - (1.0f - ShadowKeeps) * shadow;
    for (int b = 0; b < Bands; ++b) value[b] = Haze[b] + (value[b] - Haze[b]) * keep;
  }
  if (cloud.Cover > 0.0f) {
    for (int b = 0; b < Bands; ++b)
      value[b] += (cloudSignature[b] * cloudBrightness - value[b]) * cloud.Cover;
  }
  return value;
}

std::string LanHeader(int width, int height)
{
  std::string header(HeaderBytes, '\0');
  header.replace(0, 6, "HEAD74");
  header[16] = static_cast<char>(width & 0xFF);
  header[17] = static_cast<char>((width >> 8) & 0xFF);
  header[20] = static_cast<char>(height & 0xFF);
  header[21] = static_cast<char>((height >> 8) & 0xFF);
  return header;
}

std::string ChannelFileName(int k) { return "demo" + std::to_string(k) + ".lan"; }
std::string DocFileName(int k) { return "demo" + std::to_string(k) + ".doc"; }

}  // namespace

DemoClass DemoClassAt(int x, int y, int width, int height)
{
  const Landscape land(std::max(width, 1), std::max(height, 1));
  if (land.CloudAt(x, y).Cover > 0.5f) return DemoClass::Cloud;
  if (land.ShadowAt(x, y) > 0.5f) return DemoClass::CloudShadow;
  return land.GroundAt(x, y).Class;
}

std::vector<std::string> DemoSceneFiles(const std::string& folder)
{
  std::vector<std::string> names;
  for (int k = 1; k <= Bands; ++k) names.push_back(files::Join(folder, ChannelFileName(k)));
  for (int k = 1; k <= Bands; ++k) names.push_back(files::Join(folder, DocFileName(k)));
  return names;
}

void WriteDemoScene(const std::string& folder, int width, int height)
{
  if (width < 1 || width > DemoMaxSize || height < 1 || height > DemoMaxSize)
    throw std::invalid_argument("Breite und H\xF6he der Demo-Szene m\xFCssen zwischen 1 und 65535 liegen");
  files::MakeDirectories(folder);

  // The scene's files replace an earlier demo scene together, once all are
  // complete.
  files::StagedFiles staged;
  try {
    std::array<files::BinaryFile, Bands> channels;
    const std::string header = LanHeader(width, height);
    for (int k = 1; k <= Bands; ++k) {
      channels[k - 1] =
          files::BinaryFile(staged.Stage(files::Join(folder, ChannelFileName(k))), files::BinaryFile::Mode::Write);
      channels[k - 1].Write(header);
    }

    // One row buffer per channel, filled pixel by pixel, then written.
    const auto w = static_cast<std::size_t>(width);
    std::vector<std::uint8_t> rows(w * Bands);
    const Landscape land(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Spectrum value = PixelSpectrum(land, x, y);
        // Sensor noise: four bits of one hash per band, about +-2.6 counts.
        const std::uint32_t noise = Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), SeedSensor);
        for (int b = 0; b < Bands; ++b) {
          const float jitter = (static_cast<float>((noise >> (4 * b)) & 15u) - 7.5f) * 0.35f;
          const int count = static_cast<int>(std::floor(value[b] + jitter + 0.5f));
          rows[static_cast<std::size_t>(b) * w + static_cast<std::size_t>(x)] =
              static_cast<std::uint8_t>(std::clamp(count, 1, 254));  // 0 would mean "no data"
        }
      }
      for (int b = 0; b < Bands; ++b) channels[b].Write(rows.data() + static_cast<std::size_t>(b) * w, w);
    }
    for (files::BinaryFile& channel : channels) channel.Close();

    for (int k = 1; k <= Bands; ++k) {
      files::WriteLines(staged.Stage(files::Join(folder, DocFileName(k))),
                        {"satellit: DEMO     01-08-2026 KAN" + std::to_string(k),
                         "kanal   : " + std::to_string(k), "spalten : " + std::to_string(width),
                         "zeilen  : " + std::to_string(height)});
    }
  } catch (const IoError& e) {
    throw staged.Retold(e);
  }
  staged.Commit();
}

}  // namespace velumbra
