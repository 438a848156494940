/*
 * Implements the function table that velumbra_gdal_reader hands out. Each entry casts the opaque
 * dataset handle back to a GDALDataset and forwards one GDAL call, turning GDAL's types and error
 * codes into the plain ints of the interface. Open registers GDAL's drivers once per process
 * before its first open. Open, GeoTransform, SameProjection and Read install a quiet error handler
 * for their duration, so GDAL's messages from those calls are dropped.
 */
#include "cutter/gdal_reader/gdal_reader.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <mutex>

namespace {

// GDAL's own messages go nowhere; the import says what went wrong.
class QuietGdal {
 public:
  // The handler is pushed for the object's lifetime and popped by the destructor, so it also comes
  // off when the wrapped call throws. Copying is deleted so that each push is popped exactly once.
  QuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
  ~QuietGdal() { CPLPopErrorHandler(); }
  QuietGdal(const QuietGdal&) = delete;
  QuietGdal& operator=(const QuietGdal&) = delete;
};

GDALDataset* DatasetOf(void* d)
{
  return static_cast<GDALDataset*>(d);
}

void* Open(const char* path)
{
  static std::once_flag once;
  // call_once registers the drivers a single time, even when several threads open files at once.
  std::call_once(once, [] { GDALAllRegister(); });
  QuietGdal quiet;
  return GDALDataset::Open(path, GDAL_OF_RASTER | GDAL_OF_READONLY);
}

void Close(void* d)
{
  // A null handle, as Open returns for an unreadable file, is ignored.
  if (d) GDALClose(d);
}

int BandCount(void* d)
{
  return DatasetOf(d)->GetRasterCount();
}

int Width(void* d)
{
  return DatasetOf(d)->GetRasterXSize();
}

int Height(void* d)
{
  return DatasetOf(d)->GetRasterYSize();
}

int BandType(void* d, int band)
{
  const GDALDataType t = DatasetOf(d)->GetRasterBand(band)->GetRasterDataType();
  // Complex types are sorted out before the switch, so a caller can tell them apart from other
  // unknown types, which end in the default branch.
  if (GDALDataTypeIsComplex(t)) return VelumbraGdalComplex;
  switch (t) {
    case GDT_Byte:
      return VelumbraGdalByte;
    case GDT_UInt16:
      return VelumbraGdalUInt16;
    case GDT_Int16:
      return VelumbraGdalInt16;
    case GDT_UInt32:
      return VelumbraGdalUInt32;
    case GDT_Int32:
      return VelumbraGdalInt32;
    case GDT_Float32:
    // Both float widths share one class; a caller reads them as doubles.
    case GDT_Float64:
      return VelumbraGdalFloat;
    default:
      return VelumbraGdalUnsupported;
  }
}

int NoData(void* d, int band, double* value)
{
  // GDAL sets has. value is written in either case, and only a return of 1 says it is meant.
  int has = 0;
  *value = DatasetOf(d)->GetRasterBand(band)->GetNoDataValue(&has);
  return has ? 1 : 0;
}

int GeoTransform(void* d, double* transform)
{
  QuietGdal quiet;
  // transform must have room for six doubles.
  return DatasetOf(d)->GetGeoTransform(transform) == CE_None ? 1 : 0;
}

const char* Projection(void* d)
{
  const char* wkt = DatasetOf(d)->GetProjectionRef();
  // A null projection reference becomes "", so callers always get a string.
  return wkt ? wkt : "";
}

int SameProjection(const char* a, const char* b)
{
  QuietGdal quiet;
  OGRSpatialReference ra, rb;
  // Text that either side fails to parse counts as a different projection rather than as an error.
  if (ra.importFromWkt(a) != OGRERR_NONE || rb.importFromWkt(b) != OGRERR_NONE) return 0;
  return ra.IsSame(&rb) ? 1 : 0;
}

int Read(void* d, int band, int x, int y, int width, int height, void* buffer, int bufferType)
{
  GDALDataType type = GDT_Unknown;
  // Only the five buffer types of the interface are accepted; any other number returns 0 without
  // reading.
  switch (bufferType) {
    case VelumbraGdalReadUInt16:
      type = GDT_UInt16;
      break;
    case VelumbraGdalReadInt16:
      type = GDT_Int16;
      break;
    case VelumbraGdalReadUInt32:
      type = GDT_UInt32;
      break;
    case VelumbraGdalReadInt32:
      type = GDT_Int32;
      break;
    case VelumbraGdalReadDouble:
      type = GDT_Float64;
      break;
    default:
      return 0;
  }
  QuietGdal quiet;
  // The buffer size equals the window size, so GDAL does no resampling. The zero spacings make
  // pixels and rows follow each other without gaps, so buffer must hold width × height values of
  // the chosen type.
  return DatasetOf(d)->GetRasterBand(band)->RasterIO(GF_Read, x, y, width, height, buffer, width, height, type, 0,
                                                     0) == CE_None
             ? 1
             : 0;
}

// Filled in the order of the struct's members. The version lets a loader refuse a table of another
// shape.
constexpr VelumbraGdalReader Table{VelumbraGdalReaderVersion,
                                   Open,
                                   Close,
                                   BandCount,
                                   Width,
                                   Height,
                                   BandType,
                                   NoData,
                                   GeoTransform,
                                   Projection,
                                   SameProjection,
                                   Read};

}  // namespace

extern "C" __attribute__((visibility("default"))) const VelumbraGdalReader* velumbra_gdal_reader()
{
  // The table is a constant at namespace scope, so the pointer stays valid while the library is
  // loaded.
  return &Table;
}
