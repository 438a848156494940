// Importing satellite bands as a LAN scene: the percentile stretch in whole
// numbers, the nearest-neighbour grid and the window, the files written, the
// refusals and the cancel that leave the folder as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "cutter/satellite_import.h"
#include "geotiff_fixture.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

using test::GeoTiffSpec;
using test::WriteGeoTiff;

// count consecutive values from first; for example, Ramp(24, 1) is 1..24.
std::vector<double> Ramp(int count, double first)
{
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(first + i);
  return v;
}

// The pixels of a written LAN channel, after checking its header.
std::vector<int> LanPixels(const std::string& path, int width, int height)
{
  // EXPECT rather than ASSERT, so a wrong size or header is reported and the pixels are still
  // returned.
  const std::string bytes = files::ReadAll(path);
  EXPECT_EQ(bytes.size(), 128u + static_cast<std::size_t>(width * height));
  EXPECT_EQ(bytes.substr(0, 6), "HEAD74");
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes.at(i)); };
  EXPECT_EQ(at(16) + 256 * at(17), width);
  EXPECT_EQ(at(20) + 256 * at(21), height);
  std::vector<int> pixels;
  // Pixels start right after the 128-byte header, one byte each.
  for (std::size_t i = 128; i < bytes.size(); ++i) pixels.push_back(at(i));
  return pixels;
}

std::vector<std::string> Names(const test::TempDir& dir)
{
  std::vector<std::string> names;
  for (const files::DirEntry& e : files::List(dir / "*"))
    if (e.Name != "." && e.Name != "..") names.push_back(e.Name);
  std::sort(names.begin(), names.end());
  return names;
}

// Only the folder and the scene name are set; every other option keeps its default.
ImportOptions Into(const std::string& folder, const std::string& name = "SZENE")
{
  ImportOptions o;
  o.Folder = folder;
  o.Name = name;
  return o;
}

TEST(SatelliteImportRule, PercentileRanksAndStretchValues)
{
  // Percent counts hundredths of a percent (100 = 1 %, 9900 = 99 %). The rank is the product with
  // N divided by 10000, rounded up and at least 1. For example, 99 % of 99 is 98.01, giving 99,
  // and 50 % of 3 gives 2. The product 9900 · 120560400 needs more than 32 bits.
  struct Rank {
    int Percent;
    std::int64_t N, Rank;
  } ranks[] = {{100, 100, 1}, {9900, 100, 99}, {100, 99, 1}, {9900, 99, 99}, {9900, 120560400, 119354796},
               {0, 50, 1},    {10000, 7, 7},   {50, 3, 1},   {5000, 3, 2}};
  for (const Rank& r : ranks) EXPECT_EQ(PercentileRank(r.Percent, r.N), r.Rank) << r.Percent << " " << r.N;

  // Values below Lo give 1 and values above Hi give 254. Lo equal to Hi gives 127. The last two
  // rows span more than 32 bits.
  struct Value {
    std::int64_t V, Lo, Hi;
    int Byte;
  } values[] = {{2, 2, 100, 1},
                {100, 2, 100, 254},
                {51, 2, 100, 128},
                {0, 2, 100, 1},
                {999, 2, 100, 254},
                {5, 5, 5, 127},
                {3, 0, 1, 254},
                {0, 0, 1, 1},
                {1, 0, 3, 85},
                {-7, -10, 4294967285LL, 1},
                {4294967285LL, -10, 4294967285LL, 254}};
  // 1 + (1·253 + 1) div 3 = 85.
  for (const Value& v : values) EXPECT_EQ(StretchValue(v.V, v.Lo, v.Hi), v.Byte) << v.V << " " << v.Lo << " " << v.Hi;

  // The text becomes hundredths of a percent: a dot separator, at most two decimals, and 0..100.
  for (auto [text, value] :
       {std::pair<const char*, int>{"1", 100}, {"99", 9900}, {"0.5", 50}, {"99.75", 9975}, {"100", 10000}, {"0", 0}})
    EXPECT_EQ(ParsePercent(text), value) << text;
  // ParsePercent refuses each of these, from the empty text to text that is not a number.
  for (const char* bad : {"", "101", "1,5", "-1", "0.125", "a"}) EXPECT_FALSE(ParsePercent(bad)) << bad;
  EXPECT_EQ(PercentText(50), "0.5");
  EXPECT_EQ(PercentText(9975), "99.75");
}

// 10 × 10 UInt16 pixels 0..99: the 0 is no-data (no value given), so 99
// valid pixels 1..99; 1 % gives rank 1 (lo 1), 99 % rank 99 (hi 99).
TEST(SatelliteImport, SixteenBitBandGivesExactLimitsBytesAndDescription)
{
  test::TempDir dir;
  GeoTiffSpec s;
  s.Width = s.Height = 10;
  // The values 0..99, row by row, with no no-data value set.
  s.Bands = {Ramp(100, 0)};
  WriteGeoTiff(dir / "band.tif", s);
  ImportOptions o = Into(dir.Path());
  o.Satellite = "LANDSAT 9";
  o.Date = "01-02-2024";
  const ImportResult r = ImportScene(ListSourceBands({dir / "band.tif"}), o);
  ASSERT_FALSE(r.Cancelled);
  ASSERT_EQ(r.Channels.size(), 1u);
  EXPECT_EQ(r.Channels[0].Low, 1);
  EXPECT_EQ(r.Channels[0].High, 99);
  EXPECT_EQ(r.Channels[0].Valid, 99);
  const std::vector<int> px = LanPixels(dir / "SZENE1.lan", 10, 10);
  // 0 invalid; 1 → 1; 50 → 1 + (49·253 + 49) div 98 = 128; 99 → 254.
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 1);
  EXPECT_EQ(px[50], 128);
  EXPECT_EQ(px[99], 254);
  EXPECT_EQ(*std::max_element(px.begin(), px.end()), 254);
  const std::string lan = files::ReadAll(dir / "SZENE1.lan");
  EXPECT_EQ(lan.substr(6, 4), std::string("\0\0\1\0", 4));  // pack type 0, one band

  const std::vector<std::string> doc = files::ReadLines(dir / "SZENE1.DOC");
  ASSERT_GE(doc.size(), 9u);
  EXPECT_EQ(doc[0], "satellit: LANDSAT 9 01-02-2024 KAN1 band.tif");
  EXPECT_EQ(doc[2], "spalten : 10");
  EXPECT_EQ(doc[3], "zeilen  : 10");
  EXPECT_EQ(doc[7], "unten   : 1 (1 %)");
  EXPECT_EQ(doc[8], "oben    : 99 (99 %)");

  // A second import gives the same bytes.
  ImportScene(ListSourceBands({dir / "band.tif"}), Into(dir.Path(), "ZWEI"));
  EXPECT_EQ(files::ReadAll(dir / "ZWEI1.lan"), lan);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"SZENE1.DOC", "SZENE1.lan", "ZWEI1.DOC", "ZWEI1.lan", "band.tif"}));

  // The same band compressed, tiled, or as lossless JPEG 2000 gives the same bytes.
  const std::pair<const char*, GeoTiffSpec> kinds[] = {
      {"deflate.tif",
       [&] {
         GeoTiffSpec k = s;
         k.Options = {"COMPRESS=DEFLATE", "TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16"};
         return k;
       }()},
      {"lzw.tif",
       [&] {
         GeoTiffSpec k = s;
         k.Options = {"COMPRESS=LZW", "PREDICTOR=2"};
         return k;
       }()},
      {"band.jp2", [&] {
         GeoTiffSpec k = s;
         k.Driver = "JP2OpenJPEG";
         k.Options = {"QUALITY=100", "REVERSIBLE=YES"};
         return k;
       }()}};
  for (const auto& [file, spec] : kinds) {
    WriteGeoTiff(dir / file, spec);
    ImportScene(ListSourceBands({dir / file}), Into(dir.Path(), "DREI"));
    EXPECT_EQ(files::ReadAll(dir / "DREI1.lan"), lan) << file;
  }
}

// Float with no-data −9999, NaN, halves rounded away from zero; Int32 with
// values far beyond 16 bits: both through the wide histogram.
TEST(SatelliteImport, FloatAndThirtyTwoBitBands)
{
  test::TempDir dir;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  GeoTiffSpec f;
  f.Width = 4;
  f.Height = 2;
  f.Type = GDT_Float32;
  f.NoData = -9999;
  // −9999 and NaN are invalid. 2.5 becomes 3, −0.5 becomes −1 and 10.4 becomes 10 before ranking.
  f.Bands = {{-9999, nan, 2.5, -0.5, 0, 10.4, 100000, -70000}};
  WriteGeoTiff(dir / "float.tif", f);
  GeoTiffSpec w = f;
  w.Type = GDT_Int32;
  w.NoData.reset();
  // ±2000000000 fits Int32 but lies far outside 16 bits.
  w.Bands = {{0, -2000000000, 2000000000, 65535, 65536, 65700, 66000, 70000}};
  WriteGeoTiff(dir / "wide.tif", w);
  ImportOptions o = Into(dir.Path());
  o.LowPercentile = 2000;   // 20 %
  o.HighPercentile = 8000;  // 80 %
  // One channel per file, written as SZENE1 and SZENE2 in the order given.
  const ImportResult r = ImportScene(ListSourceBands({dir / "float.tif", dir / "wide.tif"}), o);
  ASSERT_EQ(r.Channels.size(), 2u);
  // Float valid: 3, −1, 0, 10, 100000, −70000 (N = 6): ranks 2 and 5 → lo −1, hi 10.
  EXPECT_EQ(r.Channels[0].Valid, 6);
  EXPECT_EQ(r.Channels[0].Low, -1);
  EXPECT_EQ(r.Channels[0].High, 10);
  // 3 → 1 + (4·253 + 5) div 11 = 93; 0 → 1 + (253 + 5) div 11 = 24.
  EXPECT_EQ(LanPixels(dir / "SZENE1.lan", 4, 2), (std::vector<int>{0, 0, 93, 1, 24, 254, 254, 1}));
  // Int32 valid (0 is no-data): 7 values; ranks 2 and 6 → 65535 and 70000.
  EXPECT_EQ(r.Channels[1].Valid, 7);
  EXPECT_EQ(r.Channels[1].Low, 65535);
  EXPECT_EQ(r.Channels[1].High, 70000);
  // 65700 → 1 + (165·253 + 2232) div 4465 = 10; 66000 → 1 + (465·253 + 2232) div 4465 = 27.
  EXPECT_EQ(LanPixels(dir / "SZENE2.lan", 4, 2), (std::vector<int>{0, 1, 254, 1, 1, 10, 27, 254}));
}

// A 10 m band of 6 × 4 and a 20 m band of 3 × 2 over the same corner: the
// coarse band repeats each pixel 2 × 2; a window (1, 1, 4, 2) cuts both.
TEST(SatelliteImport, CoarseBandOnFineGridAndWindow)
{
  test::TempDir dir;
  GeoTiffSpec fine;
  fine.Width = 6;
  fine.Height = 4;
  fine.Bands = {Ramp(24, 1)};
  // The satellite, the date and the band title are read from this file name pattern.
  WriteGeoTiff(dir / "T18SVG_20160112T160632_B02_10m.tif", fine);
  GeoTiffSpec coarse;
  coarse.Width = 3;
  coarse.Height = 2;
  coarse.Pixel = 20;
  coarse.Bands = {{10, 20, 30, 40, 50, 60}};
  WriteGeoTiff(dir / "T18SVG_20160112T160632_B05_20m.tif", coarse);
  const SceneSource source =
      ListSourceBands({dir / "T18SVG_20160112T160632_B02_10m.tif", dir / "T18SVG_20160112T160632_B05_20m.tif"});
  EXPECT_EQ(source.Bands[1].Title, "B05 Red Edge 1");
  EXPECT_EQ(source.Satellite, "SENTINEL 2");
  EXPECT_EQ(source.Date, "12-01-2016");
  ImportOptions o = Into(dir.Path());
  // 0 % and 100 % make lo and hi the smallest and largest valid values.
  o.LowPercentile = 0;
  o.HighPercentile = 10000;
  // The first band sets the 6 × 4 grid, so the 20 m band is written at 10 m spacing.
  ImportScene(source, o);
  // lo 10, hi 60: 10 → 1, 20 → 52, 30 → 102, 40 → 153, 50 → 203, 60 → 254.
  EXPECT_EQ(LanPixels(dir / "SZENE2.lan", 6, 4),
            (std::vector<int>{1,   1,   52,  52,  102, 102, 1,   1,   52,  52,  102, 102,  //
                              153, 153, 203, 203, 254, 254, 153, 153, 203, 203, 254, 254}));
  // Only pixels inside the window count for the limits: the fine band's lo is 8 and hi 17. For
  // example, 9 gives 1 + (253 + 4) div 9 = 29.
  o.Window = ImportWindow{1, 1, 4, 2};
  ImportScene(source, o);
  // Window rows 1..2, columns 1..4: fine 8..11 and 14..17 (lo 8, hi 17).
  EXPECT_EQ(LanPixels(dir / "SZENE1.lan", 4, 2), (std::vector<int>{1, 29, 57, 85, 170, 198, 226, 254}));
  EXPECT_EQ(LanPixels(dir / "SZENE2.lan", 4, 2), (std::vector<int>{1, 52, 52, 102, 153, 203, 203, 254}));
  // The coarse band as reference: the fine band is sampled at the centres
  // of the 20 m pixels, its pixels (1, 1), (3, 1), … 8, 10, 12, 20, 22, 24.
  o.Window.reset();
  // The coarse band now comes first, so its 3 × 2 grid is the reference. The fine band becomes
  // channel 2, with lo 8 and hi 24; 10 gives 1 + (2·253 + 8) div 16 = 33.
  o.Bands = {2, 1};
  ImportScene(source, o);
  EXPECT_EQ(LanPixels(dir / "SZENE2.lan", 3, 2), (std::vector<int>{1, 33, 64, 191, 222, 254}));
}

TEST(SatelliteImport, RefusalsLeaveTheFolderAsItWas)
{
  test::TempDir dir;
  GeoTiffSpec ok;
  ok.Width = ok.Height = 4;
  ok.Bands = {Ramp(16, 1)};
  WriteGeoTiff(dir / "a.tif", ok);
  GeoTiffSpec other = ok;
  // Same size and values, but a different UTM zone.
  other.Epsg = 32618;
  WriteGeoTiff(dir / "utm18.tif", other);
  GeoTiffSpec complex = ok;
  complex.Type = GDT_CInt16;
  WriteGeoTiff(dir / "complex.tif", complex);
  files::WriteAll(dir / "garbage.tif", "II*\0garbage");
  // An older channel file named SZENE1.lan, which must keep its content through every refusal.
  files::WriteAll(dir / "SZENE1.lan", "old");
  const std::vector<std::string> before = Names(dir);

  struct Case {
    std::vector<std::string> Files;
    std::optional<ImportWindow> Window;
    std::string Name;
    const char* Says;
  } cases[] = {
      {{"a.tif", "utm18.tif"}, {}, "SZENE", "verschiedene Projektionen"},
      {{"complex.tif"}, {}, "SZENE", "komplexe Werte"},
      {{"garbage.tif"}, {}, "SZENE", "kein lesbares Rasterbild"},
      {{"missing.tif"}, {}, "SZENE", "gibt es nicht"},
      {{"a.tif"}, ImportWindow{2, 0, 3, 4}, "SZENE", "Ausschnitt"},
      {{"a.tif"}, {}, "../SZENE", "Name der Szene"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (const std::string& f : c.Files) paths.push_back(dir / f);
    ImportOptions o = Into(dir.Path(), c.Name);
    o.Window = c.Window;
    try {
      ImportScene(ListSourceBands(paths), o);
      ADD_FAILURE() << c.Says;
    } catch (const ImportError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
    }
    // After each refusal the folder lists exactly what it held before.
    EXPECT_EQ(Names(dir), before) << c.Says;
  }
  EXPECT_EQ(files::ReadAll(dir / "SZENE1.lan"), "old");
}

TEST(SatelliteImport, CancelLeavesNothingAtAnyPoint)
{
  test::TempDir dir;
  GeoTiffSpec s;
  s.Width = 8;
  s.Height = 300;  // more than one block of rows
  s.Bands = {Ramp(2400, 1), Ramp(2400, 5)};
  WriteGeoTiff(dir / "multi.tif", s);
  files::WriteAll(dir / "SZENE1.lan", "old");
  const std::vector<std::string> before = Names(dir);
  // Total work: 2 channels × 2 passes × 300 rows; cancel in each pass.
  for (std::int64_t stopAt : {1, 300, 301, 700, 1199}) {
    std::int64_t calls = 0, total = 0;
    const ImportResult r =
        ImportScene(ListSourceBands({dir / "multi.tif"}), Into(dir.Path()), [&](std::int64_t done, std::int64_t all) {
          ++calls;
          total = all;
          return done < stopAt;
        });
    EXPECT_TRUE(r.Cancelled) << stopAt;
    // all is reported as 1200 in each run, whenever the cancel comes.
    EXPECT_EQ(total, 1200);
    EXPECT_EQ(Names(dir), before) << stopAt;
  }
  EXPECT_EQ(files::ReadAll(dir / "SZENE1.lan"), "old");
}

// A Landsat metadata file whose band names are not the files beside it (the
// product was renamed): the bands are found by the prefix; satellite and date
// come from it; older channels 8 of the name go.
TEST(SatelliteImport, LandsatMetadataFile)
{
  test::TempDir dir;
  GeoTiffSpec s;
  s.Width = s.Height = 2;
  for (int k = 1; k <= 7; ++k) {
    // The first pixel of each band is 0 and counts as no data. Band 5 keeps 500, 1000 and 1500, so
    // the default 1 % and 99 % give ranks 1 and 3 of 3.
    s.Bands = {{0, 100.0 * k, 200.0 * k, 300.0 * k}};
    WriteGeoTiff(dir / ("l8_B" + std::to_string(k) + ".tif"), s);
  }
  // The metadata names a band file that does not exist here, so the bands must be found beside it
  // through the "l8_" prefix.
  files::WriteLines(dir / "l8_MTL.txt",
                    {"GROUP = L1_METADATA_FILE", "    SPACECRAFT_ID = \"LANDSAT_8\"", "    DATE_ACQUIRED = 2015-08-04",
                     "    FILE_NAME_BAND_1 = \"LC80200392015216LGN00_B1.TIF\"", "END"});
  // Files of an eighth channel under the same scene name, which a seven-channel import removes.
  files::WriteAll(dir / "L8SZ8.lan", "old");
  files::WriteAll(dir / "L8SZ8.DOC", "old");
  const SceneSource source = ListSourceBands({dir / "l8_MTL.txt"});
  ASSERT_EQ(source.Bands.size(), 7u);
  EXPECT_EQ(source.Satellite, "LANDSAT 8");
  EXPECT_EQ(source.Date, "04-08-2015");
  EXPECT_EQ(source.Bands[4].Title, "B5 Nahes Infrarot");
  EXPECT_EQ(files::NameOf(source.Bands[6].File), "l8_B7.tif");
  const ImportResult r = ImportScene(source, Into(dir.Path(), "L8SZ"));
  ASSERT_EQ(r.Channels.size(), 7u);
  EXPECT_EQ(r.Channels[4].Low, 500);
  EXPECT_EQ(r.Channels[4].High, 1500);
  EXPECT_EQ(files::ReadLines(dir / "L8SZ5.DOC")[0], "satellit: LANDSAT 8 04-08-2015 KAN5 B5 Nahes Infrarot");
  EXPECT_FALSE(files::Exists(dir / "L8SZ8.lan"));
  EXPECT_FALSE(files::Exists(dir / "L8SZ8.DOC"));

  // Without band 3, listing the bands from the metadata is refused.
  files::Remove(dir / "l8_B3.tif");
  EXPECT_THROW(ListSourceBands({dir / "l8_MTL.txt"}), ImportError);
}

}  // namespace
}  // namespace velumbra
