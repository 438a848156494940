#pragma once
// Importing today's satellite products as a LAN scene the viewer opens:
// 16-bit GeoTIFF or JPEG 2000 bands (Landsat 8/9 through their metadata file,
// Sentinel-2, or any single- or multi-band raster GDAL reads) are brought onto
// the grid of the first chosen band, reduced to 8 bits by a percentile
// stretch in whole numbers, and written as NAME1.lan … NAMEk.lan with the
// description files NAME1.DOC … NAMEk.DOC. No widgets here; the dialog and
// the batch command both call ImportScene.
//
// Texts (messages, band titles, description lines) are Latin-1 like every
// program text.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velumbra {

// Input the import cannot work with; the text is a German message.
class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One band of a source file that can become a channel.
struct SourceBand {
  std::string File;   // program name of the raster file
  int Number = 1;     // band number inside the file, from 1
  std::string Label;  // "B5", "B8A", or "Band 3" for a band without a known name
  std::string Title;  // the label with the band's usual name, e.g. "B5 Nahes Infrarot"
  int Width = 0;      // pixels of the band
  int Height = 0;
};

// What the given files offer: their bands in order, and what the files tell
// about satellite and acquisition date ("" when they tell nothing).
struct SceneSource {
  std::vector<SourceBand> Bands;
  std::string Satellite;
  std::string Date;  // DD-MM-YYYY
};

// Lists the bands of the given files: a Landsat metadata file (*_MTL.txt)
// stands for its bands B1..B7 beside it; every other file gives its bands in
// order. Throws ImportError for a file that is missing or no raster GDAL reads.
SceneSource ListSourceBands(const std::vector<std::string>& files);

// The most channels a LAN scene has: the viewer names channels 1..8.
inline constexpr int MaxImportChannels = 8;

// Percentiles in hundredths of a percent (100 = 1 %).
inline constexpr int DefaultLowPercentile = 100;
inline constexpr int DefaultHighPercentile = 9900;

struct ImportWindow {
  std::int64_t X = 0, Y = 0, Width = 0, Height = 0;  // in pixels of the reference band
};

struct ImportOptions {
  std::vector<int> Bands;  // indices into SceneSource::Bands from 1, in channel order; empty: the first 8
  int LowPercentile = DefaultLowPercentile;
  int HighPercentile = DefaultHighPercentile;
  std::optional<ImportWindow> Window;
  std::string Folder;     // where the scene files go; must exist
  std::string Name;       // NAME of NAME1.lan …
  std::string Satellite;  // "" : what the source tells
  std::string Date;       // "" : what the source tells
};

// What one channel became.
struct ImportedChannel {
  std::string Band;        // the source band's title
  std::string File;        // the written NAMEk.lan
  std::int64_t Low = 0;    // lo of the stretch
  std::int64_t High = 0;   // hi of the stretch
  std::int64_t Valid = 0;  // valid pixels
};

struct ImportResult {
  bool Cancelled = false;  // the progress callback asked to stop; nothing was written
  std::vector<ImportedChannel> Channels;
};

// Called between blocks of rows with the work done and the whole work (both
// counted in rows); returns false to cancel.
using ImportProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// Checks everything (bands, types, projections, window, name), then writes the
// scene files under temporary names and puts them in place only when all are
// written. A cancelled or failed import leaves the folder as it was. Channel
// files NAMEk.lan/.DOC of an earlier scene of that name beyond the new
// channels are removed with the replacement, so the viewer does not mix them
// in. Throws ImportError with a German message, IoError for failed writes.
ImportResult ImportScene(const SceneSource& source, const ImportOptions& options, const ImportProgress& progress = {});

// --- The stretch rule, open for tests ---

// lo and hi of a histogram: counts[i] pixels have the i-th smallest value
// values[i]. With N valid pixels, the limit of percentile p is the smallest
// value v such that at least ceil(p · N) pixels are <= v, and at least one.
struct StretchLimits {
  std::int64_t Low = 0;
  std::int64_t High = 0;
  std::int64_t Valid = 0;
};
// The rank (from 1) of percentile p (hundredths of a percent) among n pixels.
std::int64_t PercentileRank(int percentile, std::int64_t n);

// The 8-bit value of a valid pixel: held to lo..hi and mapped onto 1..254;
// 127 when hi equals lo.
std::uint8_t StretchValue(std::int64_t value, std::int64_t low, std::int64_t high);

// The 128-byte LAN header of a one-band 8-bit scene of that size.
std::array<char, 128> LanHeader(std::int64_t width, std::int64_t height);

// The description lines of channel k (without line ends).
std::vector<std::string> ImportDescriptionLines(const std::string& satellite, const std::string& date, int channel,
                                                const std::string& bandTitle, const std::string& sourceName,
                                                std::int64_t width, std::int64_t height, const ImportedChannel& result,
                                                int lowPercentile, int highPercentile);

// "1", "99", "0.5", "99.75": a percentile in hundredths as the texts show it.
std::string PercentText(int hundredths);
// Parses a percentile text of that form (up to two decimals after a "."),
// 0 to 100; nullopt otherwise.
std::optional<int> ParsePercent(const std::string& text);

}  // namespace velumbra
