#pragma once
// Writing a file that may replace an older one. The new contents go
// completely into a temporary file with a name of its own in the same folder,
// which is then renamed over the old file in one step: a failure on the way
// leaves the old file byte for byte as it was and removes the temporary one.
#include <functional>
#include <string>
#include <vector>

namespace velumbra::files {

// write receives the temporary name and writes the whole file there. A
// failure throws IoError naming path (never the temporary name). An existing
// read-only file is not replaced (IoError), as the file system of the
// classrooms would refuse to overwrite it.
void ReplaceFile(const std::string& path, const std::function<void(const std::string& temporary)>& write);
void ReplaceFileBytes(const std::string& path, const std::string& bytes);
// Text lines with CR LF.
void ReplaceFileLines(const std::string& path, const std::vector<std::string>& lines);

}  // namespace velumbra::files
