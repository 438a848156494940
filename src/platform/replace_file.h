#pragma once
// Replacing a file whole: the new contents are written under a unique
// temporary name in the same folder and then renamed over the old file, so
// that a failed write leaves the old file as it was and no half-written one.
// Failures throw IoError naming the file.
#include <functional>
#include <string>
#include <vector>

#include "platform/io_error.h"

namespace velumbra::files {

void ReplaceFile(const std::string& path, const std::string& bytes);
// For writers that fill a file by name (pictures, copies): write fills the
// temporary file, which then replaces path. A read-only target is refused as
// writing it would be (the caller clears the attribute first when allowed).
void ReplaceFile(const std::string& path, const std::function<void(const std::string& temporary)>& write);
// Text lines of Latin-1 bytes, each ended with CR LF.
void ReplaceLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace velumbra::files

namespace velumbra::files {

// Several new files that appear together or not at all: each is written
// under a unique temporary name in its target's folder (Stage answers that
// name), and Commit renames them all over their targets. Whatever is not
// committed when the group ends (a failure, a cancel) is removed.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles();

  // Creates an empty temporary file beside target and answers its program
  // name. Throws IoError naming target.
  std::string Stage(const std::string& target);
  // The error e told of a temporary file of this group, retold of the file
  // it stands for (the user knows that name); any other error unchanged.
  IoError Retold(const IoError& e) const;
  // Renames every staged file over its target, in the order staged. Throws
  // IoError naming the target that failed; the ones not yet renamed are
  // removed.
  void Commit();

 private:
  struct Entry {
    std::string Temporary;  // native
    std::string Target;     // program name
    std::string NativeTarget;  // what is renamed over: the target's links followed
  };
  std::vector<Entry> entries_;
};

}  // namespace velumbra::files
