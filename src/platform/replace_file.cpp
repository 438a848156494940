/*
 * Replaces files whole by writing a temporary beside the target and renaming it over the target. A
 * single file goes through WriteReplacing; several files go through a StagedFiles group, which
 * Commit renames together.
 */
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
  // Committed entries were already erased, so only temporaries left by a failure, or by a group
  // never committed, are deleted.
  for (const Entry& e : entries_) ::unlink(e.Temporary.c_str());
}

std::string StagedFiles::Stage(const std::string& target)
{
  // The same rules as WriteReplacing: links followed, only plain files replaced.
  const std::string native = ReplacementTarget(target);
  const std::string temporary = MakeTemporaryBeside(target, native);
  entries_.push_back({temporary, target, native});
  return FromNative(temporary);
}

IoError StagedFiles::Retold(const IoError& e) const
{
  for (const Entry& entry : entries_)
    if (e.FileName() == FromNative(entry.Temporary)) return IoError(entry.Target, e.Reason());
  return e;
}

void StagedFiles::Commit()
{
  // A read-only target is found before any file is renamed, so the group
  // never ends half replaced for that reason.
  for (const Entry& e : entries_)
    if (IsFile(e.Target) && IsReadOnly(e.Target)) throw IoError::FromErrno(e.Target, EACCES);
  // Each entry is erased right after its rename succeeds, so when a rename throws, the rest stay
  // for the destructor to delete.
  while (!entries_.empty()) {
    const Entry& e = entries_.front();
    if (std::rename(e.Temporary.c_str(), e.NativeTarget.c_str()) != 0) throw IoError::FromErrno(e.Target, errno);
    entries_.erase(entries_.begin());
  }
}

void ReplaceLines(const std::string& path, const std::vector<std::string>& lines)
{
  std::string bytes;
  // Every line, the last included, ends with CR LF; an empty list writes an empty file.
  for (const std::string& line : lines) bytes += line + "\r\n";
  ReplaceFile(path, bytes);
}

}  // namespace velumbra::files
