#pragma once
// File access for the whole program. Names are Latin-1 strings; "\" in a name
// is read as the path separator. The program was made for a case-insensitive
// file system: every lookup of an existing file resolves the name component
// by component without regard to case, so "scene1.DOC" finds "scene1.doc".
// New files are created with the name exactly as built (only the folders on
// the way are resolved).
//
// Failures throw IoError, except where a function says it answers instead.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/io_error.h"

namespace velumbra::files {

// "\" becomes "/".
std::string NormaliseSeparators(const std::string& path);
// Joins with one separator.
std::string Join(const std::string& folder, const std::string& name);
std::string FolderOf(const std::string& path);     // without the trailing separator
std::string NameOf(const std::string& path);       // after the last separator
std::string ExtensionOf(const std::string& path);  // after the last dot of the name, no dot

// The existing entry the name denotes, found case-insensitively; when none
// exists, the name with as many leading folders resolved as exist.
std::string Resolve(const std::string& path);

bool Exists(const std::string& path);
bool IsFile(const std::string& path);
bool IsDirectory(const std::string& path);
// Size in bytes; nullopt when the file cannot be examined.
std::optional<std::int64_t> SizeOf(const std::string& path);
// Modification time; nullopt when it cannot be read.
std::optional<std::time_t> ModificationTime(const std::string& path);

// "Read-only": the owner may not write the file.
bool IsReadOnly(const std::string& path);
void SetReadOnly(const std::string& path, bool readOnly);
// True when the entry is hidden (its name begins with a dot).
bool IsHidden(const std::string& path);

struct DirEntry {
  std::string Name;  // bare name, Latin-1
  bool Directory = false;
  bool Hidden = false;
  bool ReadOnly = false;
  bool Special = false;  // neither plain file nor directory (devices, sockets, pipes)
};
// Entries of the folder part of mask whose names match its last component
// ("*" and "?", case-insensitive). "." and ".." are included when the mask
// matches them. Order: as the file system delivers them. None when the
// folder does not exist.
std::vector<DirEntry> List(const std::string& mask);
bool WildcardMatch(const std::string& pattern, const std::string& name);

void MakeDirectory(const std::string& path);  // exists already: fine
void MakeDirectories(const std::string& path);
void Remove(const std::string& path);
void CopyFile(const std::string& from, const std::string& to);
// Same file on disk (the same entry reached by two names)?
bool SameFile(const std::string& a, const std::string& b);


std::string CurrentDirectory();
void SetCurrentDirectory(const std::string& path);

// Whole-file reading and writing of bytes.
std::string ReadAll(const std::string& path);
// Reads at most count bytes from the start (fewer when the file is shorter).
std::string ReadHead(const std::string& path, std::size_t count);
void WriteAll(const std::string& path, const std::string& bytes);

// Checks before any work that WriteReplacing(path, ...) can succeed as far
// as names go: the folder exists and path (after its links) is a plain file
// or nothing yet. Throws IoError naming path.
void RequireReplaceable(const std::string& path);

// Text files: lines of Latin-1 bytes; written with CR LF; read accepting
// CR LF and LF (a final line without line end counts).
std::vector<std::string> ReadLines(const std::string& path);
void WriteLines(const std::string& path, const std::vector<std::string>& lines);

// A binary file opened for reading, writing or both, for the readers that
// walk through large files line by line.
class BinaryFile {
 public:
  enum class Mode { Read, Write /* create or truncate */, ReadWrite /* existing */, Append };
  BinaryFile() = default;
  BinaryFile(const std::string& path, Mode mode);
  ~BinaryFile();
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;

  // Opens without throwing: nullopt when the file cannot be opened.
  static std::optional<BinaryFile> TryOpen(const std::string& path, Mode mode);

  bool IsOpen() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  std::int64_t Size() const;
  std::int64_t Position() const;
  void Seek(std::int64_t position);
  // Reads up to count bytes; returns how many were read (fewer at the end).
  std::size_t Read(void* buffer, std::size_t count);
  // Reads up to count bytes from the given position without moving the
  // file's position; returns how many were read (fewer only at the end).
  std::size_t ReadAt(std::int64_t position, void* buffer, std::size_t count) const;
  // Reads exactly count bytes or throws IoError ("unexpected end").
  void ReadExact(void* buffer, std::size_t count);
  bool AtEnd() const;
  void Write(const void* buffer, std::size_t count);
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // Flushes and closes; errors of the last writes surface here.
  void Close();

 private:
  // stdio needs a seek between a read and a following write (and back) on
  // the same stream; the last direction tells when one is due.
  enum class LastAccess { None, Read, Write };
  void SwitchTo(LastAccess access);

  std::FILE* file_ = nullptr;
  std::string path_;
  LastAccess last_ = LastAccess::None;
};

// Writes text lines one by one with CR LF.
class TextWriter {
 public:
  explicit TextWriter(const std::string& path, bool append = false);
  void WriteLine(const std::string& latin1 = {});
  void Write(const std::string& latin1);
  void Close() { file_.Close(); }

 private:
  BinaryFile file_;
};

// The platform path of a program name (Latin-1 → local 8-bit encoding).
std::string ToNative(const std::string& path);
// The program name of a platform path.
std::string FromNative(const std::string& nativePath);

}  // namespace velumbra::files

namespace velumbra::files {

// Replaces (or creates) path safely, the one way every file the program
// replaces is written: write fills a new file of a unique temporary name in
// the same folder (made by mkstemp, so no file of the user's is ever taken
// for it), and only when it returns is that file renamed over path. When
// write throws, the temporary file is removed and path stays as it was; an
// IoError naming the temporary file names path instead. A symbolic link is
// followed, so the file it names is replaced and the link stays. An existing
// entry that is not a plain file (a folder, a device, a pipe) is refused,
// never replaced; so is a read-only file. A replaced file keeps its
// permissions.
void WriteReplacing(const std::string& path, const std::function<void(const std::string& temporary)>& write);
// The native name a replacement of path goes to: its links followed. Throws
// IoError naming path as RequireReplaceable does.
std::string ReplacementTarget(const std::string& path);
// A new empty file of a unique name beside the native target, readable and
// writable as a new file would be; answers its native name.
std::string MakeTemporaryBeside(const std::string& path, const std::string& nativeTarget);

}  // namespace velumbra::files
