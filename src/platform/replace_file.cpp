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
  // A read-only file stays protected, as a write into it would fail.
  if (IsFile(path) && IsReadOnly(path)) throw IoError::FromErrno(path, EACCES);
  const std::string target = ToNative(Resolve(path));
  const std::size_t separator = target.rfind('/');
  const std::string folder = separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
  std::string temporary = folder + ".velumbra-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw IoError::FromErrno(path, errno);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
    } else {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  // The new file gets the permissions a newly created one would get.
  if (error == 0) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0666 & ~mask);
  }
  if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    throw IoError::FromErrno(path, error);
  }
}

void ReplaceLines(const std::string& path, const std::vector<std::string>& lines)
{
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  ReplaceFile(path, bytes);
}

}  // namespace velumbra::files
