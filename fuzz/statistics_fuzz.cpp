// The statistics window's class statistics files: "NEULADEN" or "ZULADEN"
// of a ".sta" file, its texts and its printed report. Choice byte: bit 0
// makes the second part exactly as long as a statistics file (the fuzzer
// rarely hits 20480 bytes itself), bit 1 adds instead of loading; the second
// part is the file.
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/io_error.h"
#include "training/statistics_files.h"
#include "workspace/workspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  const fuzz::Parts parts = fuzz::Split(data, size);
  fuzz::Folder& folder = fuzz::Folder::Fresh();
  std::string bytes(parts.Second);
  if ((parts.Choice & 1) != 0) bytes.resize(ClassStatisticsFileBytes, '\0');
  const std::string sta = folder.Write("klassen.sta", bytes);

  const auto ws = std::make_unique<Workspace>();
  try {
    const StatisticsLoadResult result =
        (parts.Choice & 2) != 0 ? AddClassStatisticsFile(*ws, sta) : LoadClassStatisticsFile(*ws, sta);
    if (result.Loaded) {
      FormatStatisticsTexts(*ws);
      StatisticsReportLines(*ws);
    }
  } catch (const IoError&) {
    // The window shows it in a message box.
  }
  return 0;
}
