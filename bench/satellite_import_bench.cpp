// Importing one full Sentinel-2 sized band (10980 x 10980, 16 bits, written
// through GDAL as an uncompressed GeoTIFF) into a LAN channel, against
// gdal_translate -ot Byte -scale LO HI 1 254 with the same lo/hi on the same
// file. The import also builds the histogram for its percentiles; the
// translation is given them. gdal_translate is skipped when not installed.
// Compare the medians: the machine is shared, single runs vary.
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

#include "cutter/satellite_import.h"
#include "platform/files.h"

namespace {

constexpr int Side = 10980;

class BandFile {
 public:
  BandFile()
  {
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    GDALDataset* d = driver->Create(Band().c_str(), Side, Side, 1, GDT_UInt16, nullptr);
    double t[6] = {399960, 10, 0, 4200000, 0, -10};
    d->SetGeoTransform(t);
    OGRSpatialReference srs;
    srs.importFromEPSG(32633);
    d->SetSpatialRef(&srs);
    GDALRasterBand* band = d->GetRasterBand(1);
    std::vector<std::uint16_t> row(Side);
    // Reflectance-like values with a smooth part, a texture and a no-data
    // rim of zeros at the left, as at the edge of an orbit.
    for (int y = 0; y < Side; ++y) {
      for (int x = 0; x < Side; ++x)
        row[static_cast<std::size_t>(x)] =
            x < 300 ? 0 : static_cast<std::uint16_t>(400 + (x / 7 + y / 5) % 3000 + (x * 31 + y * 17) % 257);
      if (band->RasterIO(GF_Write, 0, y, Side, 1, row.data(), Side, 1, GDT_UInt16, 0, 0) != CE_None) std::abort();
    }
    GDALClose(d);
  }
  std::string Folder() const { return dir_.path().toStdString(); }
  std::string Band() const { return Folder() + "/T33_B04.tif"; }

  std::int64_t Low = 0, High = 0;  // from the first import

 private:
  QTemporaryDir dir_;
};

BandFile& File()
{
  static BandFile file;
  return file;
}

void BM_ImportFullBand(benchmark::State& state)
{
  BandFile& f = File();
  const velumbra::SceneSource source = velumbra::ListSourceBands({f.Band()});
  velumbra::ImportOptions o;
  o.Folder = f.Folder();
  o.Name = "bench";
  for (auto _ : state) {
    const velumbra::ImportResult r = velumbra::ImportScene(source, o);
    f.Low = r.Channels.at(0).Low;
    f.High = r.Channels.at(0).High;
    benchmark::DoNotOptimize(f.Low);
  }
  state.counters["lo"] = static_cast<double>(f.Low);
  state.counters["hi"] = static_cast<double>(f.High);
  state.SetBytesProcessed(state.iterations() * std::int64_t{Side} * Side * 2);
}
BENCHMARK(BM_ImportFullBand)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

void BM_GdalTranslateSameScale(benchmark::State& state)
{
  if (std::system("command -v gdal_translate >/dev/null 2>&1") != 0) {
    state.SkipWithError("gdal_translate fehlt (Debian: gdal-bin)");
    return;
  }
  BandFile& f = File();
  if (f.Low == 0 && f.High == 0) {
    velumbra::ImportOptions o;
    o.Folder = f.Folder();
    o.Name = "bench";
    const velumbra::ImportResult r = velumbra::ImportScene(velumbra::ListSourceBands({f.Band()}), o);
    f.Low = r.Channels.at(0).Low;
    f.High = r.Channels.at(0).High;
  }
  const std::string command = "gdal_translate -q -ot Byte -scale " + std::to_string(f.Low) + " " +
                              std::to_string(f.High) + " 1 254 '" + f.Band() + "' '" + f.Folder() + "/gdal.tif'";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate scheiterte");
  state.SetBytesProcessed(state.iterations() * std::int64_t{Side} * Side * 2);
}
BENCHMARK(BM_GdalTranslateSameScale)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseRealTime();

}  // namespace
