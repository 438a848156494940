#include "platform/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra::files {

void ReplaceFile(const std::string& path, const std::function<void(const std::string& temporary)>& write)
{
  // A read-only file stays protected, as a write into it would fail.
  const std::string target = Resolve(path);
  if (IsFile(target) && IsReadOnly(target)) throw IoError::FromErrno(path, EACCES);
  const std::string folder = FolderOf(target);
  std::string pattern = ToNative(Join(folder.empty() ? "." : folder, "." + NameOf(target) + ".XXXXXX"));
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) throw IoError::FromErrno(path, errno);
  ::close(descriptor);
  const std::string temporary = FromNative(pattern);
  try {
    try {
      write(temporary);
    } catch (const IoError& e) {
      // The user knows the file by its own name, not by its temporary twin.
      throw IoError(e.FileName() == temporary ? path : e.FileName(), e.Reason());
    }
    // New files get the usual permissions, not the private ones of mkstemp.
    struct stat old {};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = ::stat(ToNative(target).c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
    ::chmod(pattern.c_str(), mode);
    if (::rename(pattern.c_str(), ToNative(target).c_str()) != 0) throw IoError::FromErrno(path, errno);
  } catch (...) {
    ::unlink(pattern.c_str());
    throw;
  }
}

void ReplaceFile(const std::string& path, const std::string& bytes)
{
  ReplaceFile(path, [&](const std::string& temporary) { WriteAll(temporary, bytes); });
}

void ReplaceLines(const std::string& path, const std::vector<std::string>& lines)
{
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  ReplaceFile(path, bytes);
}

}  // namespace velumbra::files
