// The statistics window's marking files: "NEULADEN" or "ZULADEN" of a
// ".mak" file with its marking raster. Choice byte: bit 0 makes the raster a
// whole 480 x 480 one, bit 1 adds instead of loading; first part: the ".mak"
// text; second part: the raster ".img".
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/io_error.h"
#include "training/statistics_files.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  const fuzz::Parts parts = fuzz::Split(data, size);
  fuzz::Folder& folder = fuzz::Folder::Fresh();
  const std::string mak = folder.Write("marken.mak", parts.First);
  std::string raster(parts.Second);
  if ((parts.Choice & 1) != 0) raster.resize(ChannelCubeRaster::PlaneSize, '\0');
  folder.Write("marken.img", raster);

  const auto ws = std::make_unique<Workspace>();
  try {
    LoadMarkingFiles(*ws, mak, (parts.Choice & 2) != 0);
  } catch (const IoError&) {
    // The window shows it in a message box.
  }
  return 0;
}
