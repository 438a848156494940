#include "platform/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra::files {

void ReplaceFile(const std::string& path, const std::string& bytes)
{
  WriteReplacing(path, [&](const std::string& temporary) { WriteAll(temporary, bytes); });
}

void ReplaceFile(const std::string& path, const std::function<void(const std::string& temporary)>& write)
{
  WriteReplacing(path, write);
}

StagedFiles::~StagedFiles()
{
  for (const Entry& e : entries_) ::unlink(e.Temporary.c_str());
}

std::string StagedFiles::Stage(const std::string& target)
{
  const std::string native = ToNative(Resolve(target));
  const std::size_t separator = native.rfind('/');
  const std::string folder = separator == std::string::npos ? std::string() : native.substr(0, separator + 1);
  std::string temporary = folder + ".velumbra-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw IoError::FromErrno(target, errno);
  ::close(fd);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temporary.c_str(), 0666 & ~mask);
  entries_.push_back({temporary, target});
  return FromNative(temporary);
}

void StagedFiles::Commit()
{
  while (!entries_.empty()) {
    const Entry& e = entries_.front();
    if (IsFile(e.Target) && IsReadOnly(e.Target)) throw IoError::FromErrno(e.Target, EACCES);
    if (std::rename(e.Temporary.c_str(), ToNative(Resolve(e.Target)).c_str()) != 0)
      throw IoError::FromErrno(e.Target, errno);
    entries_.erase(entries_.begin());
  }
}

void ReplaceLines(const std::string& path, const std::vector<std::string>& lines)
{
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  ReplaceFile(path, bytes);
}

}  // namespace velumbra::files
