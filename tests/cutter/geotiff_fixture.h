#pragma once
// Small GeoTIFFs written through GDAL for the satellite import tests: one or
// more bands of any GDAL type, values given row by row, a UTM grid with its
// corner and pixel size, and an optional no-data value.
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velumbra::test {

struct GeoTiffSpec {
  int Width = 1;
  int Height = 1;
  GDALDataType Type = GDT_UInt16;
  std::vector<std::vector<double>> Bands;  // one vector of Width × Height values per band
  double Left = 300000, Top = 4000000, Pixel = 10;
  int Epsg = 32616;  // WGS 84 / UTM 16N; 0: no georeference
  std::optional<double> NoData;
  std::string Driver = "GTiff";      // any GDAL driver that can copy a raster, e.g. "JP2OpenJPEG"
  std::vector<std::string> Options;  // creation options, e.g. "COMPRESS=DEFLATE"
};

inline void WriteGeoTiff(const std::string& path, const GeoTiffSpec& s)
{
  GDALAllRegister();
  // Written in memory first, then copied by the wanted driver (some, like
  // JPEG 2000, only copy).
  GDALDriver* memory = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDataset* d = memory->Create("", s.Width, s.Height, static_cast<int>(s.Bands.size()), s.Type, nullptr);
  if (!d) throw std::runtime_error("MEM create " + path);
  if (s.Epsg != 0) {
    double t[6] = {s.Left, s.Pixel, 0, s.Top, 0, -s.Pixel};
    d->SetGeoTransform(t);
    OGRSpatialReference srs;
    srs.importFromEPSG(s.Epsg);
    d->SetSpatialRef(&srs);
  }
  for (std::size_t b = 0; b < s.Bands.size(); ++b) {
    GDALRasterBand* band = d->GetRasterBand(static_cast<int>(b) + 1);
    if (s.NoData) band->SetNoDataValue(*s.NoData);
    std::vector<double> values = s.Bands[b];
    if (band->RasterIO(GF_Write, 0, 0, s.Width, s.Height, values.data(), s.Width, s.Height, GDT_Float64, 0, 0) !=
        CE_None)
      throw std::runtime_error("write " + path);
  }
  std::vector<const char*> options;
  for (const std::string& o : s.Options) options.push_back(o.c_str());
  options.push_back(nullptr);
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(s.Driver.c_str());
  GDALDataset* copy =
      driver ? driver->CreateCopy(path.c_str(), d, FALSE, const_cast<char**>(options.data()), nullptr, nullptr)
             : nullptr;
  GDALClose(d);
  if (!copy) throw std::runtime_error(s.Driver + " copy " + path);
  GDALClose(copy);
}

}  // namespace velumbra::test
