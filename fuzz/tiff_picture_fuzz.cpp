// The TIFF picture reader: every directory decoded and the picture made into
// a surface, as "TIF laden" shows it. The input is the file.
#include <span>

#include "platform/surface.h"
#include "tools/tiff_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  const TiffReadResult result = DecodeTiff(std::span<const std::uint8_t>(data, size), "bild.tif");
  if (result.Picture) TiffPictureSurface(*result.Picture);
  return 0;
}
