#include "platform/replace_file.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra::files {

void ReplaceFile(const std::string& path, const std::string& bytes)
{
  WriteReplacing(path, [&](const std::string& temporary) { WriteAll(temporary, bytes); });
}

void ReplaceLines(const std::string& path, const std::vector<std::string>& lines)
{
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  ReplaceFile(path, bytes);
}

}  // namespace velumbra::files
