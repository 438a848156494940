// The PGM conversions' rules on headers: the first 200 bytes of a MODIS JPEG
// as "MODIS-JPG -> 3 PGM" reads them, and the corrected MODIS header built
// from a PGM header text. The input is the file's start.
#include <algorithm>
#include <string>

#include "cutter/scene_conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadModisJpegHead(bytes.substr(0, 200));
  // The header text as the viewer keeps it: magic, size line and maximum.
  CorrectedModisHeader(bytes.substr(0, 100));
  return 0;
}
