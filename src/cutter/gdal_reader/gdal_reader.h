#pragma once

// The narrow C interface of the GDAL reader library. The satellite import
// loads that library only when it reads raster files, so that the programs
// start without GDAL and its many dependencies. No project type crosses it.

#include <cstdint>

extern "C" {

// Pixel type classes of a band.
enum VelumbraGdalType : int {
  VelumbraGdalUnsupported = 0,
  VelumbraGdalByte = 1,
  VelumbraGdalUInt16 = 2,
  VelumbraGdalInt16 = 3,
  VelumbraGdalUInt32 = 4,
  VelumbraGdalInt32 = 5,
  VelumbraGdalFloat = 6,  // 32 or 64 bit
  VelumbraGdalComplex = 7,
};

// Buffer types a band is read into.
enum VelumbraGdalBuffer : int {
  VelumbraGdalReadUInt16 = 1,
  VelumbraGdalReadInt16 = 2,
  VelumbraGdalReadUInt32 = 3,
  VelumbraGdalReadInt32 = 4,
  VelumbraGdalReadDouble = 5,
};

// Raised whenever the table changes shape.
constexpr int VelumbraGdalReaderVersion = 1;

// All calls keep GDAL's own messages quiet. A dataset is an opaque handle.
struct VelumbraGdalReader {
  int Version;
  // Opens a raster read-only by its native path; null when unreadable.
  void* (*Open)(const char* path);
  void (*Close)(void* dataset);
  int (*BandCount)(void* dataset);
  int (*Width)(void* dataset);
  int (*Height)(void* dataset);
  // Band numbers count from 1.
  int (*BandType)(void* dataset, int band);
  // 1 and the value when the band names a no-data value, else 0.
  int (*NoData)(void* dataset, int band, double* value);
  // 1 and the six coefficients when the file has a geotransform, else 0.
  int (*GeoTransform)(void* dataset, double* transform);
  // The projection's WKT, "" for none; valid while the dataset is open.
  const char* (*Projection)(void* dataset);
  // 1 when both WKT texts describe the same spatial reference.
  int (*SameProjection)(const char* a, const char* b);
  // Reads the rectangle into buffer (row by row, no gaps); 1 on success.
  int (*Read)(void* dataset, int band, int x, int y, int width, int height, void* buffer, int bufferType);
};

// The one exported symbol of the library.
const VelumbraGdalReader* velumbra_gdal_reader();
}
