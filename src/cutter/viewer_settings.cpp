/*
 * Converts between the 50-entry settings block and its text file. Reading trims each line, parses
 * it as a decimal number and stores it less 1000, so the line "1255" gives entry 255. Writing adds
 * the 1000 back and replaces the file only once every line is written.
 */
#include "cutter/viewer_settings.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "workspace/text_format.h"

namespace velumbra {

void ReadSettingsFile(const std::string& fileName, SettingsArray& block)
{
  const std::vector<std::string> lines = files::ReadLines(fileName);
  for (std::size_t i = 0; i < block.size() && i < lines.size(); ++i) {
    const std::string text = Trim(lines[i]);
    if (text.empty()) continue;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // A line with trailing text, a parse error or a value beyond ±2000000000 is skipped and leaves
    // its entry as it was. The bound keeps value - 1000 inside int32.
    if (*end != '\0' || errno != 0 || value < -2000000000L || value > 2000000000L) continue;
    block[i] = static_cast<std::int32_t>(value - 1000);
  }
}

void WriteSettingsFile(const std::string& fileName, const SettingsArray& block)
{
  std::vector<std::string> lines;
  lines.reserve(block.size());
  // The entry is widened before the 1000 is added, so an entry near the int32 maximum cannot
  // overflow.
  for (std::int32_t value : block) lines.push_back(std::to_string(static_cast<long long>(value) + 1000));
  // Replaced only once complete: a failed write keeps the old settings.
  files::WriteReplacing(fileName, [&](const std::string& temporary) { files::WriteLines(temporary, lines); });
}

}  // namespace velumbra
