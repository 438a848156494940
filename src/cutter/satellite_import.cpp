/*
 * Turns raster files into a scene of 8-bit LAN channels. ListSourceBands lists the bands of the
 * chosen files: a Landsat metadata file expands to its seven bands, and a single-band file with a
 * band label in its name gets a titled band. ImportScene opens and checks every picked band. It
 * then reads each band onto the pixel grid of the first one, taking the band pixel under each
 * output pixel's centre, and counts a histogram of the valid values. From the histogram it finds
 * the values at the low and high percentiles and stretches the range between them onto 1..254,
 * with 0 for invalid pixels. Each channel's .lan and .DOC files are staged and committed only
 * after the last channel is done.
 */
#include "cutter/satellite_import.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <regex>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/replace_file.h"

namespace velumbra {

namespace {

// --- Band names ---

struct BandName {
  // The label as it ends a file name, upper-cased, such as "B8A".
  const char* Label;
  const char* Name;
};

// The usual names of the bands, as a class reads them on a band list.
constexpr BandName LandsatBands[] = {{"B1", "K\xFCste/Aerosol"},
                                     {"B2", "Blau"},
                                     {"B3", "Gr\xFCn"},
                                     {"B4", "Rot"},
                                     {"B5", "Nahes Infrarot"},
                                     {"B6", "SWIR 1"},
                                     {"B7", "SWIR 2"},
                                     {"B8", "Panchromatisch"},
                                     {"B9", "Cirrus"},
                                     {"B10", "Thermisches Infrarot 1"},
                                     {"B11", "Thermisches Infrarot 2"}};
// Both tables are searched by exact label. "B10" to "B12" appear in both with different meanings,
// which is why IsSentinelLabel decides which table applies.
constexpr BandName SentinelBands[] = {{"B01", "K\xFCste/Aerosol"},
                                      {"B02", "Blau"},
                                      {"B03", "Gr\xFCn"},
                                      {"B04", "Rot"},
                                      {"B05", "Red Edge 1"},
                                      {"B06", "Red Edge 2"},
                                      {"B07", "Red Edge 3"},
                                      {"B08", "Nahes Infrarot"},
                                      {"B8A", "Nahes Infrarot schmal"},
                                      {"B09", "Wasserdampf"},
                                      {"B10", "Cirrus"},
                                      {"B11", "SWIR 1"},
                                      {"B12", "SWIR 2"}};

std::string Upper(std::string s)
{
  // The cast to unsigned char keeps bytes above 127 a valid argument for std::toupper.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string WithoutExtension(const std::string& name)
{
  const std::size_t dot = name.rfind('.');
  // Only the last extension is cut: "a.b.TIF" gives "a.b". A name without a dot comes back whole.
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The band label a file name ends in ("..._B5.TIF", "..._B8A.jp2",
// "..._B04_10m.jp2"), upper-cased; "" when none.
std::string LabelOfFileName(const std::string& path)
{
  // Sentinel-2 L2A files add the resolution: "..._B04_10m.jp2".
  static const std::regex pattern("_(B(?:[0-9]{1,2}|8A))(?:_[0-9]{2}m)?$", std::regex::icase);
  std::smatch m;
  // The extension is dropped first so that the pattern can anchor at the end of the stem:
  // "x_B5.TIF" gives stem "x_B5" and label "B5", "x_B04_10m.jp2" gives "B04". "x_B123.TIF" gives
  // no label.
  const std::string stem = WithoutExtension(files::NameOf(path));
  return std::regex_search(stem, m, pattern) ? Upper(m[1].str()) : std::string();
}

template <std::size_t N>
const char* NameIn(const BandName (&table)[N], const std::string& label)
{
  // A linear search; nullptr when the label has no entry.
  for (const BandName& b : table)
    if (label == b.Label) return b.Name;
  return nullptr;
}

// A two-digit label ("B05", "B8A") only Sentinel-2 uses. Chosen: "B10" to
// "B12", which both satellites use, are read as Sentinel-2 bands when another
// given file has a Sentinel-2 label, else as Landsat bands.
bool IsSentinelLabel(const std::string& label)
{
  // Three characters with a 0 in the middle ("B01".."B09"), or "B8A". "B10" to "B12" are also
  // three long but give false.
  return label.size() == 3 && (label[1] == '0' || label == "B8A");
}

std::string TitleOf(const std::string& label, bool sentinel)
{
  const char* name = sentinel ? NameIn(SentinelBands, label) : NameIn(LandsatBands, label);
  // A label without an entry stays bare: "B13" gives "B13". "B4" read as Landsat gives "B4 Rot".
  return name ? label + " " + name : label;
}

// --- GDAL ---

void RegisterDrivers()
{
  static std::once_flag once;
  // Drivers are registered once per process, even when several threads import at the same time.
  std::call_once(once, [] { GDALAllRegister(); });
}

// GDAL's own messages go nowhere; ours say what went wrong.
class QuietGdal {
 public:
  // The handler is popped in the destructor, so it also comes off when a call inside the scope
  // throws.
  QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

struct DatasetCloser {
  // unique_ptr calls the deleter only for a non-null pointer, so an empty Dataset closes nothing.
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

Dataset OpenRaster(const std::string& path)
{
  RegisterDrivers();
  // Tested before GDAL, so that a missing file gets its own message rather than the one for
  // unreadable files.
  if (!files::IsFile(path)) throw ImportError("Die Datei \"" + path + "\" gibt es nicht.");
  QuietGdal quiet;
  // The path is resolved and converted to the platform's native form before GDAL sees it.
  Dataset d(GDALDataset::Open(files::ToNative(files::Resolve(path)).c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  // A file GDAL opens but that has no raster band is rejected like one it cannot open.
  if (!d || d->GetRasterCount() < 1)
    throw ImportError("Die Datei \"" + files::NameOf(path) + "\" ist kein lesbares Rasterbild.");
  return d;
}

// --- Landsat metadata ---

bool IsMetadataFile(const std::string& path)
{
  const std::string name = Upper(files::NameOf(path));
  // Only the file name counts, in any case: "x_mtl.txt" matches, "x_MTL.TXT.bak" does not.
  return name.size() >= 8 && name.compare(name.size() - 8, 8, "_MTL.TXT") == 0;
}

// "KEY = VALUE" lines; quotes around the value dropped.
std::string MetadataValue(const std::vector<std::string>& lines, const std::string& key)
{
  // The first line with the key wins. Lines without '=' are skipped, and a missing key gives "".
  for (const std::string& raw : lines) {
    const std::size_t eq = raw.find('=');
    if (eq == std::string::npos) continue;
    std::string k = raw.substr(0, eq), v = raw.substr(eq + 1);
    // Blanks, tabs and quotes are stripped from both ends, and a carriage return from the end, so
    // CRLF files and quoted values compare alike: ` FILE_NAME_BAND_1 = "x_B1.TIF"\r` gives key
    // FILE_NAME_BAND_1 and value x_B1.TIF.
    auto trim = [](std::string& s) {
      const std::size_t a = s.find_first_not_of(" \t\"");
      const std::size_t b = s.find_last_not_of(" \t\"\r");
      s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    trim(k);
    trim(v);
    if (k == key) return v;
  }
  return {};
}

// "2015-08-04" -> "04-08-2015"; "" for anything else.
std::string DayFirst(const std::string& iso)
{
  static const std::regex pattern("^([0-9]{4})-([0-9]{2})-([0-9]{2})$");
  std::smatch m;
  return std::regex_match(iso, m, pattern) ? m[3].str() + "-" + m[2].str() + "-" + m[1].str() : std::string();
}

void AddMetadataBands(const std::string& mtl, SceneSource& source)
{
  if (!files::IsFile(mtl)) throw ImportError("Die Datei \"" + mtl + "\" gibt es nicht.");
  const std::vector<std::string> lines = files::ReadLines(mtl);
  // Underscores become blanks: "LANDSAT_8" gives "LANDSAT 8".
  std::string satellite = MetadataValue(lines, "SPACECRAFT_ID");
  std::replace(satellite.begin(), satellite.end(), '_', ' ');
  // A satellite or date already set by an earlier metadata file is kept.
  if (source.Satellite.empty()) source.Satellite = satellite;
  if (source.Date.empty()) source.Date = DayFirst(MetadataValue(lines, "DATE_ACQUIRED"));
  const std::string folder = files::FolderOf(mtl);
  const std::string stem = WithoutExtension(files::NameOf(mtl));
  // The callers pass only names that IsMetadataFile accepted, so the stem ends in "_MTL" in some
  // case, and dropping four characters leaves the product prefix.
  const std::string prefix = stem.substr(0, stem.size() - 4);  // without "_MTL"
  // Bands 1 to 7 are all required; a missing one aborts the whole listing.
  for (int k = 1; k <= 7; ++k) {
    const std::string label = "B" + std::to_string(k);
    // The file the metadata names, else the band file beside it with the
    // metadata file's prefix (products are often renamed after download).
    std::string file;
    // A name in the metadata is taken relative to the metadata file's folder.
    const std::string named = MetadataValue(lines, "FILE_NAME_BAND_" + std::to_string(k));
    if (!named.empty() && files::IsFile(files::Join(folder, named))) file = files::Resolve(files::Join(folder, named));
    // The fallbacks are tried only while nothing has been found, .TIF before .jp2.
    for (const char* ext : {".TIF", ".jp2"})
      if (file.empty() && files::IsFile(files::Join(folder, prefix + "_" + label + ext)))
        file = files::Resolve(files::Join(folder, prefix + "_" + label + ext));
    if (file.empty())
      throw ImportError("Zur Metadatendatei \"" + files::NameOf(mtl) + "\" fehlt das Band " + label + ".");
    // Each band file is opened to learn its size, so an unreadable band already throws while
    // listing.
    const Dataset d = OpenRaster(file);
    source.Bands.push_back({file, 1, label, TitleOf(label, false), d->GetRasterXSize(), d->GetRasterYSize()});
  }
}

// --- Reading a band onto the reference grid ---

// A pixel's value as a whole number, kept as an unsigned key whose order is
// the order of the values: 16-bit types in 16-bit keys (one counting
// histogram), 32-bit and float types in 32-bit keys. Float values are
// rounded to the nearest whole number (halves away from zero) and held to
// the range of a signed 32-bit number (chosen: such bands hold measured
// quantities far inside it).
enum class KeyKind { U16, S16, U32, S32, Float };

KeyKind KindOf(GDALDataType t)
{
  switch (t) {
    // Byte bands share the 16-bit keys; values 0..255 are their own keys.
    case GDT_Byte:
    case GDT_UInt16:
      return KeyKind::U16;
    case GDT_Int16:
      return KeyKind::S16;
    case GDT_UInt32:
      return KeyKind::U32;
    case GDT_Int32:
      return KeyKind::S32;
    case GDT_Float32:
    case GDT_Float64:
      return KeyKind::Float;
    default:
      // Bands that passed OpenSourceBand's type check never reach this branch.
      throw std::logic_error("band type");
  }
}

std::int64_t ValueOfKey(KeyKind kind, std::uint32_t key)
{
  switch (kind) {
    case KeyKind::U16:
    case KeyKind::U32:
      return key;
    case KeyKind::S16:
      // Signed kinds are shifted up by half their range so that key order equals value order: S16
      // key 0 is -32768 and key 32768 is 0.
      return static_cast<std::int64_t>(key) - 32768;
    case KeyKind::S32:
    case KeyKind::Float:
      return static_cast<std::int64_t>(key) - 2147483648LL;
  }
  return 0;
}

// The key of a whole number, nullopt when the type cannot hold it.
std::optional<std::uint32_t> KeyOfValue(KeyKind kind, std::int64_t v)
{
  switch (kind) {
    case KeyKind::U16:
      if (v < 0 || v > 65535) return std::nullopt;
      return static_cast<std::uint32_t>(v);
    case KeyKind::S16:
      if (v < -32768 || v > 32767) return std::nullopt;
      return static_cast<std::uint32_t>(v + 32768);
    case KeyKind::U32:
      if (v < 0 || v > 4294967295LL) return std::nullopt;
      return static_cast<std::uint32_t>(v);
    case KeyKind::S32:
    case KeyKind::Float:
      if (v < -2147483648LL || v > 2147483647LL) return std::nullopt;
      return static_cast<std::uint32_t>(v + 2147483648LL);
  }
  return std::nullopt;
}

std::int64_t RoundHeld(double v)
{
  // std::round sends halves away from zero: 2.5 gives 3 and -2.5 gives -3. Values beyond the
  // signed 32-bit range, and infinities, are held to its ends.
  const double r = std::round(v);
  if (r <= -2147483648.0) return -2147483648LL;
  if (r >= 2147483647.0) return 2147483647LL;
  return static_cast<std::int64_t>(r);
}

// Where each output column (row) finds its band column (row); -1 outside the band.
struct GridMap {
  std::vector<std::int64_t> Cols;
  std::vector<std::int64_t> Rows;
};

// The band's pixel whose area holds the centre of the reference pixel.
std::vector<std::int64_t> AxisMap(std::int64_t first, std::int64_t count, double refOrigin, double refStep,
                                  double bandOrigin, double bandStep, std::int64_t bandSize)
{
  std::vector<std::int64_t> map(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    // The centre of reference pixel first + i in map units. Example: reference origin 500000 with
    // step 10 and band origin 500000 with step 20; output pixel 3 has centre 500035, in band pixel
    // floor(35 / 20) = 1.
    const double centre = refOrigin + (static_cast<double>(first + i) + 0.5) * refStep;
    // Rows work alike with negative steps, since offset and step then share their sign. A centre
    // exactly on a pixel edge goes to the pixel with the higher index.
    const double pos = std::floor((centre - bandOrigin) / bandStep);
    map[static_cast<std::size_t>(i)] =
        pos >= 0 && pos < static_cast<double>(bandSize) ? static_cast<std::int64_t>(pos) : -1;
  }
  return map;
}

struct OpenBand {
  // Owns the dataset. Band points into it and lives only as long as Data.
  Dataset Data;
  GDALRasterBand* Band = nullptr;
  KeyKind Kind = KeyKind::U16;
  std::optional<std::uint32_t> NoData;  // key of the no-data value
  // Without a geotransform, pixel coordinates are used as map coordinates: origin 0, 0 and unit
  // steps. Two such bands line up pixel for pixel.
  std::array<double, 6> Transform{0, 1, 0, 0, 0, 1};
  std::string Projection;
};

OpenBand OpenSourceBand(const SourceBand& b)
{
  OpenBand o;
  o.Data = OpenRaster(b.File);
  const std::string name = files::NameOf(b.File);
  // Band numbers count from 1.
  if (b.Number < 1 || b.Number > o.Data->GetRasterCount())
    throw ImportError("Die Datei \"" + name + "\" hat kein Band " + std::to_string(b.Number) + ".");
  o.Band = o.Data->GetRasterBand(b.Number);
  const GDALDataType type = o.Band->GetRasterDataType();
  // Complex types are refused with their own message before the general type check.
  if (GDALDataTypeIsComplex(type))
    throw ImportError("Die Datei \"" + name + "\" enth\xE4lt komplexe Werte; sie lassen sich nicht einlesen.");
  // This list matches KindOf's cases, so KindOf never throws for a band that gets past here.
  if (type != GDT_Byte && type != GDT_UInt16 && type != GDT_Int16 && type != GDT_UInt32 && type != GDT_Int32 &&
      type != GDT_Float32 && type != GDT_Float64)
    throw ImportError("Die Datei \"" + name + "\" hat einen Datentyp, der sich nicht einlesen l\xE4sst.");
  o.Kind = KindOf(type);
  int has = 0;
  // With no named value, 0 is the no-data value: for S16 that is key 32768. A float band's value
  // is rounded like its pixels, so -9999.4 marks every pixel that rounds to -9999. A fractional
  // value on an integer band, NaN or infinity leaves NoData empty.
  const double noData = o.Band->GetNoDataValue(&has);
  // Valid pixels are those unlike the band's no-data value, or unlike 0 when
  // the file names none. A no-data value the type cannot hold marks none.
  if (!has)
    o.NoData = KeyOfValue(o.Kind, 0);
  else if (std::isfinite(noData) && (o.Kind == KeyKind::Float || noData == std::round(noData)))
    o.NoData = KeyOfValue(o.Kind, RoundHeld(noData));
  double t[6];
  // Without a geotransform the default in Transform stays.
  if (o.Data->GetGeoTransform(t) == CE_None) std::copy(t, t + 6, o.Transform.begin());
  const char* wkt = o.Data->GetProjectionRef();
  o.Projection = wkt ? wkt : "";
  // Rotation or shear terms, or a zero step, are refused: AxisMap maps each axis on its own and
  // divides by the step.
  if (o.Transform[2] != 0 || o.Transform[4] != 0 || o.Transform[1] == 0 || o.Transform[5] == 0)
    throw ImportError("Die Datei \"" + name + "\" hat ein gedrehtes Raster; es l\xE4sst sich nicht einlesen.");
  return o;
}

bool SameProjection(const std::string& a, const std::string& b)
{
  // Two empty projections match, so files without georeference can be combined. An empty and a
  // non-empty one never match.
  if (a.empty() || b.empty()) return a.empty() && b.empty();
  if (a == b) return true;
  OGRSpatialReference ra, rb;
  // Identical text was accepted above without parsing. Text that fails to parse counts as
  // different.
  if (ra.importFromWkt(a.c_str()) != OGRERR_NONE || rb.importFromWkt(b.c_str()) != OGRERR_NONE) return false;
  return ra.IsSame(&rb);
}

// Rows read from GDAL at once.
constexpr std::int64_t BlockRows = 128;

// One channel in memory: keys and the output bytes, which first hold
// 1 for a valid pixel and 0 for an invalid one.
struct ChannelData {
  // ReadChannel fills Keys32 or Keys16 according to the band's kind. The other vector may still
  // hold a previous channel's keys and is not read for this one.
  std::vector<std::uint32_t> Keys32;
  std::vector<std::uint16_t> Keys16;
  std::vector<std::uint8_t> Bytes;
};

bool Wide(KeyKind kind)
{
  // U32, S32 and Float keep 32-bit keys; U16 and S16 keep 16-bit keys.
  return kind != KeyKind::U16 && kind != KeyKind::S16;
}

// Reads the band's rows [row, row + count) between columns [col, col + width)
// as keys, marking NaN as invalid in valid (1 valid, 0 invalid).
void ReadKeys(OpenBand& b, std::int64_t row, std::int64_t count, std::int64_t col, std::int64_t width,
              std::uint16_t* keys16, std::uint32_t* keys32, std::uint8_t* valid, std::vector<double>& floats)
{
  // count × width pixels, rows packed without gaps, starting at keys16 or keys32 and at valid. The
  // caller presets valid; only NaN clears it here.
  const std::size_t n = static_cast<std::size_t>(count * width);
  const int x = static_cast<int>(col), y = static_cast<int>(row), w = static_cast<int>(width),
            h = static_cast<int>(count);
  CPLErr err = CE_None;
  {
    QuietGdal quiet;
    switch (b.Kind) {
      case KeyKind::U16:
        err = b.Band->RasterIO(GF_Read, x, y, w, h, keys16, w, h, GDT_UInt16, 0, 0);
        break;
      case KeyKind::S16:
        err = b.Band->RasterIO(GF_Read, x, y, w, h, keys16, w, h, GDT_Int16, 0, 0);
        // Flipping the sign bit adds 32768 modulo 65536: -32768 becomes key 0, -1 becomes 32767
        // and 0 becomes 32768, as KeyOfValue computes.
        for (std::size_t i = 0; i < n; ++i) keys16[i] = static_cast<std::uint16_t>(keys16[i] ^ 0x8000u);
        break;
      case KeyKind::U32:
        err = b.Band->RasterIO(GF_Read, x, y, w, h, keys32, w, h, GDT_UInt32, 0, 0);
        break;
      case KeyKind::S32:
        err = b.Band->RasterIO(GF_Read, x, y, w, h, keys32, w, h, GDT_Int32, 0, 0);
        // The same shift for 32 bits: -1 becomes key 2147483647.
        for (std::size_t i = 0; i < n; ++i) keys32[i] ^= 0x80000000u;
        break;
      case KeyKind::Float:
        // The float buffer is kept by the caller and reused across calls.
        floats.resize(n);
        err = b.Band->RasterIO(GF_Read, x, y, w, h, floats.data(), w, h, GDT_Float64, 0, 0);
        for (std::size_t i = 0; i < n; ++i) {
          // Chosen: a float pixel that is not a number counts as invalid.
          if (std::isnan(floats[i])) {
            // The key is set to 0 only so that it is defined; the cleared validity keeps it out of
            // the histogram.
            valid[i] = 0;
            keys32[i] = 0;
          } else {
            // RoundHeld keeps the value inside the signed 32-bit range, so KeyOfValue always
            // returns a key here.
            keys32[i] = *KeyOfValue(KeyKind::Float, RoundHeld(floats[i]));
          }
        }
        break;
    }
  }
  // The error is raised after the quiet scope ends. The dataset's description supplies the file
  // name.
  if (err != CE_None)
    throw ImportError("Die Datei \"" + files::NameOf(b.Data->GetDescription()) +
                      "\" l\xE4sst sich nicht vollst\xE4ndig lesen.");
}

// Counts of the high 16 bits of the keys, or of the whole 16-bit keys.
using Histogram = std::vector<std::int64_t>;

// The first key index whose cumulative count reaches rank.
std::uint32_t IndexOfRank(const Histogram& h, std::int64_t rank)
{
  // Example: counts {0, 3, 2} and rank 4 give sums 0, 3, 5, so index 2.
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < h.size(); ++i) {
    sum += h[i];
    if (sum >= rank) return static_cast<std::uint32_t>(i);
  }
  // A rank above the total count gives the last index.
  return static_cast<std::uint32_t>(h.size() - 1);
}

// For 32-bit keys: the full key of rank, given the histogram of high halves.
std::uint32_t WideKeyOfRank(const ChannelData& c, const Histogram& high, std::int64_t rank)
{
  // Two passes replace a histogram of 2^32 bins: the high halves give the top 16 bits, then the
  // low halves of only the keys with that top give the rest. Example: rank 10 with 7 keys below
  // the top picks the 3rd smallest key within it.
  const std::uint32_t top = IndexOfRank(high, rank);
  std::int64_t below = 0;
  for (std::uint32_t i = 0; i < top; ++i) below += high[i];
  // A fresh histogram of 65536 bins for each call.
  Histogram low(65536, 0);
  for (std::size_t i = 0; i < c.Keys32.size(); ++i)
    if (c.Bytes[i] && (c.Keys32[i] >> 16) == top) ++low[c.Keys32[i] & 0xFFFFu];
  return (top << 16) | IndexOfRank(low, rank - below);
}

// Shared progress state of one import.
class Progress {
 public:
  // The callback is held by reference, so a Progress must not outlive it. In ImportScene it lives
  // only for the call.
  Progress(const ImportProgress& callback, std::int64_t total) : callback_(callback), total_(total) {}
  // Adds rows; false when the user cancelled.
  bool Advance(std::int64_t rows)
  {
    done_ += rows;
    // Without a callback the import is never cancelled. The total counts every output row twice,
    // once for reading and once for writing.
    return !callback_ || callback_(done_, total_);
  }

 private:
  const ImportProgress& callback_;
  std::int64_t total_;
  std::int64_t done_ = 0;
};

// Reads the band onto the output grid, fills keys and validity and counts the
// histogram. Returns false when cancelled.
bool ReadChannel(OpenBand& b, const GridMap& grid, ChannelData& c, Histogram& hist, std::int64_t& valid,
                 Progress& progress)
{
  const std::int64_t width = static_cast<std::int64_t>(grid.Cols.size());
  const std::int64_t height = static_cast<std::int64_t>(grid.Rows.size());
  const std::size_t pixels = static_cast<std::size_t>(width * height);
  const bool wide = Wide(b.Kind);
  // All pixels start valid. ReadKeys clears NaNs, and the code below clears rows and columns
  // outside the band and no-data pixels.
  c.Bytes.assign(pixels, 1);
  if (wide)
    c.Keys32.assign(pixels, 0);
  else
    c.Keys16.assign(pixels, 0);
  // 65536 bins: whole 16-bit keys, or the high halves of 32-bit keys.
  hist.assign(65536, 0);

  // Columns: one span of band columns [c0, c1] is read per band row.
  std::int64_t c0 = -1, c1 = -1;
  // c0 and c1 are the smallest and largest band columns any output column uses.
  for (std::int64_t v : grid.Cols)
    if (v >= 0) {
      c0 = c0 < 0 ? v : std::min(c0, v);
      c1 = std::max(c1, v);
    }
  // direct means the output columns follow band columns c0, c0 + 1, … one to one, as when both
  // grids share pixel size and alignment. The band is then read straight into the channel arrays.
  bool direct = c0 >= 0 && c1 - c0 + 1 == width;
  for (std::int64_t x = 0; direct && x < width; ++x) direct = grid.Cols[static_cast<std::size_t>(x)] == c0 + x;
  // span is 0 when no output column hits the band.
  const std::int64_t span = c0 < 0 ? 0 : c1 - c0 + 1;

  std::vector<std::uint16_t> row16;
  std::vector<std::uint32_t> row32;
  std::vector<std::uint8_t> rowValid;
  std::vector<double> floats;
  // With a coarser band, several output rows fall on one band row. That row is read once and
  // reused: at 10 m output over a 20 m band, output rows 0 and 1 share band row 0.
  std::int64_t cachedRow = -1;

  for (std::int64_t y = 0; y < height;) {
    const std::int64_t src = grid.Rows[static_cast<std::size_t>(y)];
    // A run of output rows that follow band rows one to one is read as one block.
    std::int64_t run = 1;
    // Runs stop at BlockRows rows or at the first output row whose band row is not the next one.
    if (direct && src >= 0)
      while (run < BlockRows && y + run < height && grid.Rows[static_cast<std::size_t>(y + run)] == src + run) ++run;
    const std::size_t at = static_cast<std::size_t>(y * width);
    // A row outside the band, or with no column inside it, is wholly invalid.
    if (src < 0 || span == 0) {
      std::fill_n(c.Bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(width), 0);
    } else if (direct) {
      // Only the pointer of the band's key width is passed; the other is null and ReadKeys does
      // not touch it.
      ReadKeys(b, src, run, c0, width, wide ? nullptr : c.Keys16.data() + at, wide ? c.Keys32.data() + at : nullptr,
               c.Bytes.data() + at, floats);
    } else {
      if (src != cachedRow) {
        if (wide)
          row32.assign(static_cast<std::size_t>(span), 0);
        else
          row16.assign(static_cast<std::size_t>(span), 0);
        // Validity is reset to 1 before the read, since ReadKeys only clears it.
        rowValid.assign(static_cast<std::size_t>(span), 1);
        ReadKeys(b, src, 1, c0, span, row16.data(), row32.data(), rowValid.data(), floats);
        cachedRow = src;
      }
      for (std::int64_t x = 0; x < width; ++x) {
        const std::int64_t sc = grid.Cols[static_cast<std::size_t>(x)];
        const std::size_t i = at + static_cast<std::size_t>(x);
        if (sc < 0) {
          c.Bytes[i] = 0;
          continue;
        }
        // sc - c0 lies in [0, span) because c0 and c1 are the least and greatest mapped columns.
        const std::size_t s = static_cast<std::size_t>(sc - c0);
        c.Bytes[i] = rowValid[s];
        if (wide)
          c.Keys32[i] = row32[s];
        else
          c.Keys16[i] = row16[s];
      }
    }
    // Validity against no-data, and the histogram.
    const std::size_t end = at + static_cast<std::size_t>(run * width);
    const bool hasNoData = b.NoData.has_value();
    const std::uint32_t noData = hasNoData ? *b.NoData : 0;
    std::int64_t n = 0;
    if (wide) {
      for (std::size_t i = at; i < end; ++i) {
        // A pixel stays valid only if nothing cleared it before and it differs from the no-data
        // key. Every pixel adds ok (0 or 1) to its bin, so invalid ones count nothing.
        const bool ok = c.Bytes[i] && !(hasNoData && c.Keys32[i] == noData);
        c.Bytes[i] = ok;
        // 32-bit keys are counted by their high 16 bits; WideKeyOfRank refines them later.
        hist[c.Keys32[i] >> 16] += ok;
        n += ok;
      }
    } else {
      for (std::size_t i = at; i < end; ++i) {
        const bool ok = c.Bytes[i] && !(hasNoData && c.Keys16[i] == noData);
        c.Bytes[i] = ok;
        hist[c.Keys16[i]] += ok;
        n += ok;
      }
    }
    valid += n;
    y += run;
    // Progress moves per run. On cancel the channel is left half read and the caller stops.
    if (!progress.Advance(run)) return false;
  }
  return true;
}

void WriteLittle32(char* p, std::int64_t v)
{
  // Low byte first: 3000 (0x0BB8) becomes B8 0B 00 00.
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

bool IsPlainName(const std::string& name)
{
  // The name becomes the stem of every output file, followed by the channel number, so it is held
  // to 200 bytes.
  if (name.empty() || name.size() > 200) return false;
  // Control bytes, folder separators, the colon, wildcards, quotes, angle brackets and the bar are
  // refused. Bytes above 127 pass.
  return std::none_of(name.begin(), name.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u < 32 || ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?' || ch == '"' || ch == '<' ||
           ch == '>' || ch == '|';
  });
}

}  // namespace

// --- Listing ---

SceneSource ListSourceBands(const std::vector<std::string>& fileList)
{
  SceneSource source;
  if (fileList.empty()) throw ImportError("Es ist keine Datei gew\xE4hlt.");
  // sentinel turns true if any labelled file has a Sentinel-2 label. Titles are set only after the
  // loop, so the order of the files does not matter.
  bool sentinel = false;
  std::vector<std::size_t> labelled;  // bands whose title follows the satellite
  for (const std::string& file : fileList) {
    if (IsMetadataFile(file)) {
      AddMetadataBands(file, source);
      continue;
    }
    const Dataset d = OpenRaster(file);
    const int count = d->GetRasterCount();
    // Only single-band files get a label from their name. Each band of a multi-band file becomes
    // "Band k".
    const std::string label = count == 1 ? LabelOfFileName(file) : std::string();
    if (!label.empty()) {
      sentinel = sentinel || IsSentinelLabel(label);
      labelled.push_back(source.Bands.size());
      // The label doubles as the title until the satellite is known.
      source.Bands.push_back({file, 1, label, label, d->GetRasterXSize(), d->GetRasterYSize()});
      continue;
    }
    for (int k = 1; k <= count; ++k) {
      const std::string l = "Band " + std::to_string(k);
      // A single-band file without a label is titled by its file name.
      source.Bands.push_back(
          {file, k, l, count == 1 ? files::NameOf(file) : l, d->GetRasterXSize(), d->GetRasterYSize()});
    }
  }
  // Here "B11" becomes the Sentinel-2 title when any file had a Sentinel-2 label, else the Landsat
  // one.
  for (std::size_t i : labelled) source.Bands[i].Title = TitleOf(source.Bands[i].Label, sentinel);
  // A satellite from a metadata file takes precedence.
  if (source.Satellite.empty() && sentinel) source.Satellite = "SENTINEL 2";
  if (source.Date.empty()) {
    // Sentinel-2 names carry the acquisition as ..._20160112T160632_...
    static const std::regex stamp("(?:^|_)([0-9]{4})([0-9]{2})([0-9]{2})T[0-9]{6}");
    std::smatch m;
    // Only the first file's name is searched. The date is written day first, as DayFirst does.
    const std::string name = files::NameOf(fileList.front());
    if (std::regex_search(name, m, stamp)) source.Date = m[3].str() + "-" + m[2].str() + "-" + m[1].str();
  }
  return source;
}

// --- The rule ---

std::int64_t PercentileRank(int percentile, std::int64_t n)
{
  // ceil(p · n) with p = percentile / 10000, in whole numbers. Chosen: at
  // least rank 1, so that p = 0 gives the smallest valid value rather than
  // the smallest value the type can hold.
  const std::int64_t rank = (static_cast<std::int64_t>(percentile) * n + 9999) / 10000;
  // Example: 250 (2.5 %) of n = 1000 gives (250000 + 9999) / 10000 = 25; 10000 of 1000 gives 1000,
  // the largest value.
  return std::max<std::int64_t>(rank, 1);
}

std::uint8_t StretchValue(std::int64_t value, std::int64_t low, std::int64_t high)
{
  // A channel whose low and high values coincide becomes mid grey.
  if (high == low) return 127;
  const std::int64_t v = std::clamp(value, low, high);
  const std::int64_t range = high - low;
  // Maps low..high onto 1..254 with rounding, after clamping, so 0 stays free for invalid pixels.
  // Example: low 100, high 300, value 200 gives 1 + (100 × 253 + 100) / 200 = 1 + 127 = 128.
  return static_cast<std::uint8_t>(1 + ((v - low) * 253 + range / 2) / range);
}

std::array<char, 128> LanHeader(std::int64_t width, std::int64_t height)
{
  // Zero-filled, so every byte not set below is 0.
  std::array<char, 128> h{};
  const char magic[] = "HEAD74";
  std::copy(magic, magic + 6, h.begin());
  // Bytes 6..7: pack type 0 (8 bits); bytes 8..9: one band.
  h[8] = 1;
  // Width and height as little-endian 32-bit numbers at offsets 16 and 20.
  WriteLittle32(h.data() + 16, width);
  WriteLittle32(h.data() + 20, height);
  return h;
}

std::string PercentText(int hundredths)
{
  // Hundredths without trailing zeros: 250 gives "2.5", 205 gives "2.05", 100 gives "1".
  std::string s = std::to_string(hundredths / 100);
  const int rest = hundredths % 100;
  if (rest != 0) {
    s += "." + std::to_string(rest / 10);
    if (rest % 10 != 0) s += std::to_string(rest % 10);
  }
  return s;
}

std::optional<int> ParsePercent(const std::string& text)
{
  // Up to three digits, then optionally a dot and one or two decimals; a comma or a sign does not
  // match.
  static const std::regex pattern("^([0-9]{1,3})(?:[.]([0-9]{1,2}))?$");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) return std::nullopt;
  // One decimal is padded: "2.5" gives 250 and "2" gives 200.
  std::string fraction = m[2].str();
  while (fraction.size() < 2) fraction += '0';
  const int value = std::stoi(m[1].str()) * 100 + std::stoi(fraction);
  // "100" and "100.00" give 10000; "100.01" and "150" are refused.
  if (value > 10000) return std::nullopt;
  return value;
}

std::vector<std::string> ImportDescriptionLines(const std::string& satellite, const std::string& date, int channel,
                                                const std::string& bandTitle, const std::string& sourceName,
                                                std::int64_t width, std::int64_t height, const ImportedChannel& result,
                                                int lowPercentile, int highPercentile)
{
  const std::string k = std::to_string(channel);
  // A missing satellite or date is written as "unbekannt".
  const std::string sat = satellite.empty() ? "unbekannt" : satellite;
  const std::string day = date.empty() ? "unbekannt" : date;
  // The first line gathers satellite, date, channel and band; the other lines give one fact each.
  return {"satellit: " + sat + " " + day + " KAN" + k + " " + bandTitle,
          "kanal   : " + k,
          "spalten : " + std::to_string(width),
          "zeilen  : " + std::to_string(height),
          "band    : " + bandTitle,
          "datei   : " + sourceName,
          "datum   : " + day,
          "unten   : " + std::to_string(result.Low) + " (" + PercentText(lowPercentile) + " %)",
          "oben    : " + std::to_string(result.High) + " (" + PercentText(highPercentile) + " %)",
          "g\xFCltig  : " + std::to_string(result.Valid) + " Pixel"};
}

// --- The import ---

ImportResult ImportScene(const SceneSource& source, const ImportOptions& options, const ImportProgress& callback)
{
  // Name, folder and percentiles are checked before any file is opened.
  if (!IsPlainName(options.Name))
    throw ImportError("Der Name der Szene darf nicht leer sein und keine Ordnertrenner enthalten.");
  if (!files::IsDirectory(options.Folder))
    throw ImportError("Den Zielordner \"" + options.Folder + "\" gibt es nicht.");
  // Percentiles are in hundredths: 10000 is 100 %.
  if (options.LowPercentile < 0 || options.HighPercentile > 10000 || options.LowPercentile > options.HighPercentile)
    throw ImportError(
        "Die Prozentwerte m\xFCssen zwischen 0 und 100 liegen, der untere nicht \xFC"
        "ber dem oberen.");

  std::vector<int> picks = options.Bands;
  // Without a choice, the first bands up to MaxImportChannels are taken.
  if (picks.empty())
    for (int i = 1; i <= std::min<int>(MaxImportChannels, static_cast<int>(source.Bands.size())); ++i)
      picks.push_back(i);
  if (picks.empty()) throw ImportError("Es ist kein Band gew\xE4hlt.");
  if (picks.size() > static_cast<std::size_t>(MaxImportChannels))
    throw ImportError(
        "Eine Szene hat h\xF6"
        "chstens 8 Kan\xE4le.");
  for (int p : picks)
    if (p < 1 || p > static_cast<int>(source.Bands.size()))
      throw ImportError("Ein Band " + std::to_string(p) + " gibt es nicht; es gibt " +
                        std::to_string(source.Bands.size()) + " B\xE4nder.");

  // Every band is opened and checked before anything is written.
  std::vector<OpenBand> bands;
  // Picks count from 1. Every band is opened here, so an unreadable or unsupported one throws
  // before anything is staged.
  for (int p : picks) bands.push_back(OpenSourceBand(source.Bands[static_cast<std::size_t>(p - 1)]));
  // The first pick is the reference: its grid, size and projection define the output.
  const OpenBand& ref = bands.front();
  for (std::size_t i = 1; i < bands.size(); ++i)
    if (!SameProjection(ref.Projection, bands[i].Projection))
      throw ImportError("Die B\xE4nder haben verschiedene Projektionen: \"" +
                        files::NameOf(source.Bands[static_cast<std::size_t>(picks[i] - 1)].File) +
                        "\" passt nicht zu \"" +
                        files::NameOf(source.Bands[static_cast<std::size_t>(picks[0] - 1)].File) + "\".");
  const std::int64_t refWidth = ref.Band->GetXSize(), refHeight = ref.Band->GetYSize();
  // Without a window, the whole first band is taken. The window is in the first band's pixels.
  const ImportWindow window = options.Window.value_or(ImportWindow{0, 0, refWidth, refHeight});
  if (window.X < 0 || window.Y < 0 || window.Width < 1 || window.Height < 1 || window.X + window.Width > refWidth ||
      window.Y + window.Height > refHeight)
    throw ImportError("Der Ausschnitt liegt nicht ganz im ersten Band (" + std::to_string(refWidth) + " \xD7 " +
                      std::to_string(refHeight) + " Pixel).");
  // The viewer reads the width from two bytes of the header.
  if (window.Width > 65535)
    throw ImportError(
        "Eine Szene darf h\xF6"
        "chstens 65535 Pixel breit sein; bitte einen Ausschnitt w\xE4hlen.");

  // Satellite and date typed in the options take precedence over the listed ones.
  const std::string satellite = options.Satellite.empty() ? source.Satellite : options.Satellite;
  const std::string date = options.Date.empty() ? source.Date : options.Date;
  const int count = static_cast<int>(picks.size());
  // Each output row counts once when read and once when written.
  Progress progress(callback, 2 * window.Height * count);
  // The files are written under staged names. Only Commit puts them in place, so a cancel or a
  // throw leaves the final names untouched.
  files::StagedFiles staged;
  ImportResult result;
  // data and hist are reused from channel to channel to keep their allocations.
  ChannelData data;
  Histogram hist;
  for (int k = 1; k <= count; ++k) {
    OpenBand& b = bands[static_cast<std::size_t>(k - 1)];
    const SourceBand& sb = source.Bands[static_cast<std::size_t>(picks[static_cast<std::size_t>(k - 1)] - 1)];
    GridMap grid;
    // Only origin and step of each axis are used; OpenSourceBand has already refused rotated
    // transforms.
    grid.Cols = AxisMap(window.X, window.Width, ref.Transform[0], ref.Transform[1], b.Transform[0], b.Transform[1],
                        b.Band->GetXSize());
    grid.Rows = AxisMap(window.Y, window.Height, ref.Transform[3], ref.Transform[5], b.Transform[3], b.Transform[5],
                        b.Band->GetYSize());
    ImportedChannel ch;
    ch.Band = sb.Title;
    // ch.Valid collects the number of valid pixels.
    if (!ReadChannel(b, grid, data, hist, ch.Valid, progress)) {
      result.Cancelled = true;
      return result;  // the staged files go with `staged`
    }
    std::vector<std::uint8_t> lut;
    std::uint32_t lowKey = 0, highKey = 0;
    // With no valid pixel no rank is looked up, and every written byte is 0 because all validity
    // bytes are 0.
    if (ch.Valid > 0) {
      const std::int64_t lowRank = PercentileRank(options.LowPercentile, ch.Valid);
      const std::int64_t highRank = PercentileRank(options.HighPercentile, ch.Valid);
      if (Wide(b.Kind)) {
        // Must run before the write loop below, which overwrites the validity bytes that
        // WideKeyOfRank reads.
        lowKey = WideKeyOfRank(data, hist, lowRank);
        highKey = WideKeyOfRank(data, hist, highRank);
      } else {
        lowKey = IndexOfRank(hist, lowRank);
        highKey = IndexOfRank(hist, highRank);
      }
      // Low and High are values, not keys: S16 key 33768 gives 1000.
      ch.Low = ValueOfKey(b.Kind, lowKey);
      ch.High = ValueOfKey(b.Kind, highKey);
    }
    // Mapping: a table over the 16-bit keys, the rule itself for wide ones.
    if (!Wide(b.Kind)) {
      lut.resize(65536);
      // 65536 StretchValue calls up front instead of one per pixel.
      for (std::uint32_t key = 0; key < 65536; ++key) lut[key] = StretchValue(ValueOfKey(b.Kind, key), ch.Low, ch.High);
    }
    // Channel k is named Name plus k: scene "x" gives x1.lan and x1.DOC, x2.lan and so on.
    const std::string base = files::Join(options.Folder, options.Name + std::to_string(k));
    ch.File = base + ".lan";
    // Writes to the staged file that stands for ch.File until Commit.
    files::BinaryFile out(staged.Stage(ch.File), files::BinaryFile::Mode::Write);
    const std::array<char, 128> header = LanHeader(window.Width, window.Height);
    out.Write(header.data(), header.size());
    const std::size_t rowBytes = static_cast<std::size_t>(window.Width);
    for (std::int64_t y = 0; y < window.Height; y += BlockRows) {
      const std::int64_t rows = std::min(BlockRows, window.Height - y);
      const std::size_t from = static_cast<std::size_t>(y) * rowBytes;
      const std::size_t to = from + static_cast<std::size_t>(rows) * rowBytes;
      // Bytes is turned in place from validity into output values, one block at a time, and then
      // written.
      std::uint8_t* bytes = data.Bytes.data();
      if (Wide(b.Kind)) {
        for (std::size_t i = from; i < to; ++i)
          bytes[i] = bytes[i] ? StretchValue(ValueOfKey(b.Kind, data.Keys32[i]), ch.Low, ch.High) : 0;
      } else {
        const std::uint16_t* keys = data.Keys16.data();
        for (std::size_t i = from; i < to; ++i) bytes[i] = bytes[i] ? lut[keys[i]] : 0;
      }
      out.Write(bytes + from, to - from);
      if (!progress.Advance(rows)) {
        result.Cancelled = true;
        return result;
      }
    }
    out.Close();
    // The band number is added only for files with more than one band.
    const std::string sourceName =
        files::NameOf(sb.File) + (b.Data->GetRasterCount() > 1 ? " Band " + std::to_string(sb.Number) : "");
    const std::vector<std::string> doc =
        ImportDescriptionLines(satellite, date, k, sb.Title, sourceName, window.Width, window.Height, ch,
                               options.LowPercentile, options.HighPercentile);
    files::TextWriter docOut(staged.Stage(base + ".DOC"));
    for (const std::string& line : doc) docOut.WriteLine(line);
    docOut.Close();
    result.Channels.push_back(ch);
  }
  // Committed only after every channel's files are complete.
  staged.Commit();
  // An earlier scene of that name keeps no channels beyond the new ones.
  for (int k = count + 1; k <= MaxImportChannels; ++k) {
    // Example: a previous scene "x" with 6 channels and a new one with 4 loses x5 and x6, both
    // .lan and .DOC.
    const std::string base = files::Join(options.Folder, options.Name + std::to_string(k));
    for (const std::string& old : {base + ".lan", base + ".DOC"})
      if (files::IsFile(old)) files::Remove(old);
  }
  return result;
}

}  // namespace velumbra
