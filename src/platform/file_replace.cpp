/*
 * Replaces a file by writing its new content to a hidden temporary file in the same folder and
 * renaming that over the target. The caller's write step runs as a callback; the byte and line
 * helpers pass WriteAll and WriteLines. On any failure the temporary is deleted and the error
 * rethrown, with IoErrors naming the caller's path instead of the temporary.
 */
#include "platform/file_replace.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra::files {

namespace {

// A name beside path that no other file and no other run uses.
std::string TemporaryNameFor(const std::string& path)
{
  // The process id keeps the names of different runs apart, the counter keeps calls within one run
  // apart, and names already taken are skipped.
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(path);
  for (;;) {
    const std::string name = "." + NameOf(path) + "." + std::to_string(::getpid()) + "." +
                             std::to_string(counter.fetch_add(1)) + ".tmp";
    const std::string candidate = folder.empty() ? name : Join(folder, name);
    if (!Exists(candidate)) return candidate;
  }
}

}  // namespace

void ReplaceFile(const std::string& path, const std::function<void(const std::string& temporary)>& write)
{
  const std::string target = Resolve(path);
  // A read-only target is refused up front, since the rename would otherwise replace it despite
  // its own permissions.
  if (IsFile(target) && IsReadOnly(target)) throw IoError(path, ErrnoReason(EACCES));
  // The temporary lies in the target's folder because rename cannot move a file across file
  // systems.
  const std::string temporary = TemporaryNameFor(target);
  try {
    write(temporary);
    if (std::rename(ToNative(temporary).c_str(), ToNative(target).c_str()) != 0)
      throw IoError::FromErrno(path, errno);
  } catch (const IoError& e) {
    if (Exists(temporary)) std::remove(ToNative(temporary).c_str());
    // An error about the temporary is reported under the path the caller gave.
    throw IoError(e.FileName() == temporary ? path : e.FileName(), e.Reason());
  } catch (...) {
    if (Exists(temporary)) std::remove(ToNative(temporary).c_str());
    throw;
  }
}

void ReplaceFileBytes(const std::string& path, const std::string& bytes)
{
  ReplaceFile(path, [&](const std::string& temporary) { WriteAll(temporary, bytes); });
}

void ReplaceFileLines(const std::string& path, const std::vector<std::string>& lines)
{
  ReplaceFile(path, [&](const std::string& temporary) { WriteLines(temporary, lines); });
}

}  // namespace velumbra::files
