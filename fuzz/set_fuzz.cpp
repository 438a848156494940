// Loading a channel set as the workbench's "Datei" does: the channels, the
// automatic stretch limits, the point records of "…0.doc" and the region
// marks. Choice byte: the kind (IMG set, TIFF set, tiled file, records and
// region names); first part: the descriptions "ug1.doc" and the point
// records "ug0.doc"; second part: the channel files.
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/io_error.h"
#include "workbench/set_loader.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  const fuzz::Parts parts = fuzz::Split(data, size);
  fuzz::Folder& folder = fuzz::Folder::Fresh();
  folder.Write("ug1.doc", parts.First);
  folder.Write("ug0.doc", parts.First);
  std::string channel(parts.Second);
  std::string chosen;
  switch (parts.Choice % 4) {
    case 0:
      // A whole channel is 480 rows of 480 bytes; the fuzzer rarely makes one.
      if ((parts.Choice & 0x40) != 0) channel.resize(ChannelCubeRaster::PlaneSize, '\0');
      chosen = folder.Write("ug1.img", channel);
      folder.Write("ug2.img", channel);
      break;
    case 1:
      chosen = folder.Write("ug1.tif", channel);
      folder.Write("ug2.TIF", channel);
      break;
    case 2:
      chosen = folder.Write("kachel.img", channel);
      break;
    default: {
      chosen = folder.Write("ug1.img", std::string(ChannelCubeRaster::PlaneSize, '\x40'));
      // Region files: one name per line of the second part.
      std::size_t start = 0;
      while (start < channel.size()) {
        std::size_t end = channel.find('\n', start);
        if (end == std::string::npos) end = channel.size();
        const std::string name = channel.substr(start, end - start);
        start = end + 1;
        if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos || name == "." ||
            name == ".." || name.size() > 200)
          continue;
        folder.Write("region/" + name, "");
      }
      break;
    }
  }

  const auto ws = std::make_unique<Workspace>();
  try {
    const SetLoadOutcome outcome = LoadChannelSet(*ws, chosen);
    if (outcome.ChannelFilesFound > 0) {
      ComputeStretchLimits(*ws, outcome.Kind, (parts.Choice & 0x80) != 0);
      LoadPointRecords(*ws);
      AddRegionMarks(*ws);
    }
  } catch (const IoError&) {
    // The window shows it in a message box.
  }
  return 0;
}
