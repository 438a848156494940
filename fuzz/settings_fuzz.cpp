// Settings files (".ein", "muster.ein") as the viewer's "Laden" reads them
// into its controls. The input is the file.
#include <string>

#include "cutter/viewer_settings.h"
#include "cutter/viewer_views.h"
#include "fuzz_support.h"
#include "platform/io_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  fuzz::Folder& folder = fuzz::Folder::Fresh();
  const std::string name = folder.Write("muster.ein", std::string(reinterpret_cast<const char*>(data), size));
  SettingsArray block{};
  ViewerControls controls;
  try {
    ReadSettingsFile(name, block);
    ApplySettingsBlock(controls, block);
  } catch (const IoError&) {
    // The window shows it in a message box.
  }
  return 0;
}
