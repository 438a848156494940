#pragma once
// The file helpers every window calls. They report nothing: a missing file
// or a search without hits simply gives no effect or no names.
#include <optional>
#include <string>
#include <vector>

namespace velumbra {

struct Workspace;

// Modification time as "dd.mm.yyyy hh:mm:ss"; "01.01.1990 00:00:00" when it
// cannot be read.
std::string FileDateText(const std::string& fileName);
// When clearReadOnly is set and the file is exactly read-only, makes it
// writable for its owner. Called before a file that may exist is overwritten.
void ClearReadOnlyAttribute(bool clearReadOnly, const std::string& fileName);
void ClearReadOnlyAttribute(const Workspace& ws, const std::string& fileName);
// Bare names of the plain files and directories matching the wildcard mask,
// "." and ".." included, hidden and special entries not.
std::vector<std::string> ListDirectories(const std::string& mask);
// Bare names of the files matching the mask (hidden and read-only ones too),
// no directories, no special entries.
std::vector<std::string> ListFiles(const std::string& mask);
bool IsDirectory(const std::string& path);
// The name without the extension of its last component (from its last dot
// on); a name without one stays as it is.
std::string WithoutExtension(const std::string& name);

// A name typed by the user that becomes part of a folder or file name:
// nullopt when it can be used, else the German message that refuses it
// (empty, a path separator, "..", or a character no file name may hold).
std::optional<std::string> RefuseTypedName(const std::string& latin1Text, const std::string& what);

}  // namespace velumbra
