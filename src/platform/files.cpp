/*
 * Implements the program's file layer on POSIX and stdio. Latin-1 program names have "\" turned
 * into "/", are matched against the disk one component at a time without regard to case by
 * Resolve, and are turned into native bytes by ToNative before any system call. The queries share
 * StatResolved. BinaryFile wraps one stdio stream and records the last direction of access, so
 * that SwitchTo can insert the seek that stdio needs; TextWriter and the whole-file helpers are
 * built on it. For replacement, ReplacementTarget resolves the name, follows links and checks the
 * entry; MakeTemporaryBeside creates the temporary file with mkstemp; WriteReplacing runs write,
 * renames the result over the target and deletes the temporary file on any exception.
 */
#include "platform/files.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <utility>

#include "platform/latin1.h"

namespace velumbra::files {

namespace {

// Reasons handed to IoError directly, without an errno: the first when ReadExact gets too few
// bytes, the second when a replacement target exists but is neither a regular file nor a folder.
constexpr const char* UnexpectedEnd = "Unerwartetes Dateiende";
constexpr const char* NotPlainFile = "Ist keine gew\xF6hnliche Datei (ein Ger\xE4t, eine Pipe oder ein Socket)";

// Case folding of Latin-1: ASCII letters and the accented letters
// 0xC0..0xDE (without the multiplication sign 0xD7) map to their small forms.
unsigned char FoldCase(unsigned char c)
{
  // For example 'A' (0x41) plus 32 gives 'a' (0x61). Bytes from 0xDF upwards are returned
  // unchanged, so small forms fold to themselves.
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  return c;
}

// Folding never changes length, so unequal sizes fail at once. "Scene" and "SCENE" are equal; "ab"
// and "abc" are not.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Plain wildcard matching: "*" any run of characters, "?" exactly one.
bool MatchPlain(const std::string& pattern, const std::string& name)
{
  // Greedy matching that remembers only the latest star. Tracing "a*c" on "abbc": 'a' matches, the
  // star sets resumeAt=1, then 'c' fails on 'b' twice, moving n to 2 and then 3, and 'c' matches
  // at n=3, so p ends at 3, the pattern length, and the result is true.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t starAt = std::string::npos;
  std::size_t resumeAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      resumeAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldCase(static_cast<unsigned char>(pattern[p])) ==
                                         FoldCase(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starAt != std::string::npos) {
      // Let the last star swallow one more character and try again.
      p = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Works on native bytes and does not normalise separators. An empty folder gives the bare name, so
// the first component of a relative path is taken relative to the current directory.
std::string JoinNative(const std::string& folder, const std::string& name)
{
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// lstat counts a dangling link as present, so Resolve keeps such a link's own name instead of
// looking for a case variant.
bool EntryExists(const std::string& native)
{
  struct stat info {};
  return ::lstat(native.c_str(), &info) == 0;
}

// The entry of folder whose name equals name without regard to case; when
// several differ only in case, the first in byte order, so the choice does
// not depend on the order the file system lists them in.
std::optional<std::string> FindIgnoringCase(const std::string& nativeFolder,
                                            const std::string& name)
{
  // An empty folder means the current directory, which is where a relative path starts. A folder
  // that cannot be opened yields no match.
  DIR* dir = ::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string native = entry->d_name;
    if (native == "." || native == "..") continue;
    // The comparison uses the program form of each entry, because the component being looked up is
    // Latin-1.
    if (!SameIgnoringCase(FromNative(native), name)) continue;
    // Plain byte comparison: for "A.doc" and "a.doc", "A.doc" is chosen.
    if (!best || native < *best) best = native;
  }
  ::closedir(dir);
  return best;
}

bool StatResolved(const std::string& path, struct stat& info)
{
  // An empty path gives an empty native name and false without a system call. stat follows links,
  // so a dangling link counts as absent here.
  const std::string native = ToNative(Resolve(path));
  return !native.empty() && ::stat(native.c_str(), &info) == 0;
}

// The native name a replacement goes to: symbolic links followed to the
// entry they name (which need not exist yet).
std::string FollowLinks(std::string native)
{
  // After 40 links in a row the loop gives up with ELOOP, naming the last name it reached rather
  // than the caller's path.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    // Stops at the first entry that is not a link, or at a name lstat cannot see, which is a
    // replacement that does not exist yet.
    if (::lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return native;
    // readlink adds no terminating NUL; its returned length sets the real size.
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(native.c_str(), target.data(), target.size());
    if (length < 0) return native;
    target.resize(static_cast<std::size_t>(length));
    // A relative link target is taken from the link's own folder: the link "/d/x" pointing to "y"
    // continues with "/d/y".
    if (target.empty() || target.front() != '/') {
      const std::size_t slash = native.rfind('/');
      if (slash != std::string::npos) target = native.substr(0, slash + 1) + target;
    }
    native = std::move(target);
  }
  throw IoError::FromErrno(FromNative(native), ELOOP);
}

// Throws IoError naming path when a replacement of native cannot be written.
void CheckReplaceableNative(const std::string& path, const std::string& native)
{
  struct stat info {};
  // native has its links followed already. An existing folder gives EISDIR, an existing device,
  // pipe or socket gives NotPlainFile, and a regular file passes.
  if (::stat(native.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) throw IoError::FromErrno(path, EISDIR);
    if (!S_ISREG(info.st_mode)) throw IoError(path, NotPlainFile);
    return;
  }
  const std::size_t slash = native.rfind('/');
  // For a missing entry its parent must be a folder. "/f" checks "/", "f" checks ".", and "a/b/f"
  // checks "a/b"; errno from the failed stat is reported under path.
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  if (::stat(folder.c_str(), &info) != 0) throw IoError::FromErrno(path, errno);
  if (!S_ISDIR(info.st_mode)) throw IoError::FromErrno(path, ENOTDIR);
}

}  // namespace

std::string NormaliseSeparators(const std::string& path)
{
  std::string result = path;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

// Leading separators of name are dropped so the name cannot restart at the root: Join("a\\",
// "\\b") gives "a/b". With an empty folder the normalised name is returned unchanged.
std::string Join(const std::string& folder, const std::string& name)
{
  std::string tail = NormaliseSeparators(name);
  if (folder.empty()) return tail;
  std::size_t skip = 0;
  while (skip < tail.size() && tail[skip] == '/') ++skip;
  tail.erase(0, skip);
  std::string head = NormaliseSeparators(folder);
  if (head.back() != '/') head += '/';
  return head + tail;
}

// "a/b/c" gives "a/b", "/c" gives "/", and "c" gives "".
std::string FolderOf(const std::string& path)
{
  const std::string normal = NormaliseSeparators(path);
  const std::size_t slash = normal.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return normal.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
  // Accepts both separators directly instead of normalising first.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path)
{
  const std::string name = NameOf(path);
  // Only the last component is searched: "x.tar.gz" gives "gz", "dir.d/file" gives "", ".profile"
  // gives "profile", and "a." gives "".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string Resolve(const std::string& path)
{
  const std::string normal = NormaliseSeparators(path);
  if (normal.empty()) return normal;

  // An absolute path starts from "/"; a relative one starts from "", which JoinNative treats as
  // the current directory.
  std::string current = normal.front() == '/' ? "/" : "";
  bool resolving = true;
  std::size_t start = 0;
  // The "<=" lets the last component be handled when there is no trailing separator. Empty
  // components from "//" or a final "/" are skipped, so "a/" resolves like "a".
  while (start <= normal.size()) {
    std::size_t end = normal.find('/', start);
    if (end == std::string::npos) end = normal.size();
    const std::string component = normal.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;

    std::string candidate = JoinNative(current, ToNative(component));
    // "." and ".." are appended unchanged and never looked up. Once one component is missing,
    // resolving stays off and every later component is appended literally. Example:
    // "Docs/Scene1.DOC" with "docs/scene1.doc" on disk turns first into "docs", then into
    // "docs/scene1.doc".
    if (resolving && component != "." && component != "..") {
      if (!EntryExists(candidate)) {
        if (const auto match = FindIgnoringCase(current, component)) {
          candidate = JoinNative(current, *match);
        } else {
          // Nothing of that name: the rest is kept as built (a new file or
          // folder, or a name that does not exist).
          resolving = false;
        }
      }
    }
    current = std::move(candidate);
  }
  return FromNative(current);
}

bool Exists(const std::string& path)
{
  struct stat info {};
  return StatResolved(path, info);
}

bool IsFile(const std::string& path)
{
  struct stat info {};
  return StatResolved(path, info) && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path)
{
  struct stat info {};
  return StatResolved(path, info) && S_ISDIR(info.st_mode);
}

std::optional<std::int64_t> SizeOf(const std::string& path)
{
  struct stat info {};
  // A folder has no size here and gives nullopt, just like an entry that cannot be examined.
  if (!StatResolved(path, info) || S_ISDIR(info.st_mode)) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

std::optional<std::time_t> ModificationTime(const std::string& path)
{
  struct stat info {};
  if (!StatResolved(path, info)) return std::nullopt;
  return info.st_mtime;
}

bool IsReadOnly(const std::string& path)
{
  struct stat info {};
  // Only the owner's write bit is looked at; group and other bits are ignored.
  return StatResolved(path, info) && (info.st_mode & S_IWUSR) == 0;
}

void SetReadOnly(const std::string& path, bool readOnly)
{
  const std::string native = ToNative(Resolve(path));
  struct stat info {};
  if (::stat(native.c_str(), &info) != 0) throw IoError::FromErrno(path, errno);
  // All permission bits, including the special ones, are kept; only the owner's write bit changes.
  mode_t mode = info.st_mode & 07777;
  mode = readOnly ? (mode & ~static_cast<mode_t>(S_IWUSR)) : (mode | S_IWUSR);
  if (::chmod(native.c_str(), mode) != 0) throw IoError::FromErrno(path, errno);
}

bool IsHidden(const std::string& path)
{
  const std::string name = NameOf(path);
  // "dir/.x" counts as hidden because only the name part is examined.
  return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

bool WildcardMatch(const std::string& pattern, const std::string& name)
{
  // As on Windows, a pattern ending in ".*" also takes names without that
  // dot: "*.*" lists every name, "scene.*" finds "scene" too.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      MatchPlain(pattern.substr(0, pattern.size() - 2), name)) {
    return true;
  }
  return MatchPlain(pattern, name);
}

std::vector<DirEntry> List(const std::string& mask)
{
  const std::string normal = NormaliseSeparators(mask);
  const std::size_t slash = normal.rfind('/');
  const std::string pattern = slash == std::string::npos ? normal : normal.substr(slash + 1);
  // A mask that ends in a separator has no pattern and lists nothing.
  if (pattern.empty()) return {};
  const std::string folder = slash == std::string::npos ? std::string() : FolderOf(normal);
  const std::string nativeFolder = folder.empty() ? std::string(".") : ToNative(Resolve(folder));

  std::vector<DirEntry> entries;
  DIR* dir = ::opendir(nativeFolder.c_str());
  // A folder that is missing or cannot be read gives an empty list instead of an error.
  if (dir == nullptr) return entries;
  while (const dirent* found = ::readdir(dir)) {
    const std::string native = found->d_name;
    DirEntry entry;
    entry.Name = FromNative(native);
    if (!WildcardMatch(pattern, entry.Name)) continue;
    entry.Hidden = IsHidden(entry.Name);
    struct stat info {};
    // stat follows links, so a link to a folder is listed as a Directory.
    if (::stat(JoinNative(nativeFolder, native).c_str(), &info) == 0) {
      entry.Directory = S_ISDIR(info.st_mode);
      entry.Special = !S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode);
      entry.ReadOnly = (info.st_mode & S_IWUSR) == 0;
    } else {
      // A link pointing nowhere: neither a file nor a folder one could open.
      entry.Special = true;
    }
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return entries;
}

void MakeDirectory(const std::string& path)
{
  const std::string native = ToNative(Resolve(path));
  struct stat info {};
  if (::stat(native.c_str(), &info) == 0) {
    // An existing folder is accepted; any other existing entry gives EEXIST.
    if (S_ISDIR(info.st_mode)) return;
    throw IoError::FromErrno(path, EEXIST);
  }
  // The 0777 is reduced by the process umask.
  if (::mkdir(native.c_str(), 0777) != 0) {
    const int error = errno;
    // A folder that someone else created between the stat and the mkdir still counts as success.
    if (error == EEXIST && ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return;
    throw IoError::FromErrno(path, error);
  }
}

// Creates each prefix in turn: "a/b/c" calls MakeDirectory for "a", then "a/b", then "a/b/c", each
// resolved case-insensitively on its own.
void MakeDirectories(const std::string& path)
{
  const std::string normal = NormaliseSeparators(path);
  std::size_t next = 0;
  while (next < normal.size()) {
    std::size_t slash = normal.find('/', next);
    if (slash == std::string::npos) slash = normal.size();
    const std::string prefix = normal.substr(0, slash);
    next = slash + 1;
    if (prefix.empty() || prefix.back() == '/') continue;  // the root, or "//"
    MakeDirectory(prefix);
  }
}

void Remove(const std::string& path)
{
  const std::string native = ToNative(Resolve(path));
  // POSIX remove deletes a file or an empty folder. A name that resolves to nothing is reported as
  // ENOENT.
  if (native.empty() || std::remove(native.c_str()) != 0) {
    throw IoError::FromErrno(path, native.empty() ? ENOENT : errno);
  }
}

void CopyFile(const std::string& from, const std::string& to)
{
  // The source is opened first, so a missing source throws before the target is truncated.
  BinaryFile source(from, BinaryFile::Mode::Read);
  // Copying a file onto itself would empty it before it is read.
  struct stat sourceInfo {};
  struct stat targetInfo {};
  // Compares device and inode, so even two different names of one file are caught; a copy onto
  // itself then does nothing.
  if (StatResolved(from, sourceInfo) && StatResolved(to, targetInfo) &&
      sourceInfo.st_dev == targetInfo.st_dev && sourceInfo.st_ino == targetInfo.st_ino) {
    return;
  }
  // Write mode truncates the target in place; this is not a safe replacement.
  BinaryFile target(to, BinaryFile::Mode::Write);
  std::string buffer(1 << 16, '\0');
  for (;;) {
    const std::size_t count = source.Read(buffer.data(), buffer.size());
    if (count == 0) break;
    target.Write(buffer.data(), count);
  }
  // An explicit Close makes errors of the last buffered writes throw; the destructor would drop
  // them.
  target.Close();
}

bool SameFile(const std::string& a, const std::string& b)
{
  struct stat infoA {};
  struct stat infoB {};
  // Both must exist. stat follows links, so a link and the file it names count as the same.
  return StatResolved(a, infoA) && StatResolved(b, infoB) && infoA.st_dev == infoB.st_dev &&
         infoA.st_ino == infoB.st_ino;
}

std::string CurrentDirectory()
{
  // The buffer grows 512, 1024, 2048 and so on while getcwd reports ERANGE; any other error
  // throws.
  std::string buffer(512, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      // Cut back to the NUL that getcwd wrote.
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return FromNative(buffer);
    }
    if (errno != ERANGE) throw IoError::FromErrno(".", errno);
    buffer.resize(buffer.size() * 2);
  }
}

void SetCurrentDirectory(const std::string& path)
{
  const std::string native = ToNative(Resolve(path));
  if (native.empty() || ::chdir(native.c_str()) != 0) {
    throw IoError::FromErrno(path, native.empty() ? ENOENT : errno);
  }
}

std::string ReadAll(const std::string& path)
{
  BinaryFile file(path, BinaryFile::Mode::Read);
  std::string bytes;
  // The reserve is only a hint: reading goes on until Read returns 0, so a file that grows is
  // still read completely.
  bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(file.Size(), 0)));
  std::string chunk(1 << 16, '\0');
  for (;;) {
    const std::size_t count = file.Read(chunk.data(), chunk.size());
    if (count == 0) break;
    bytes.append(chunk.data(), count);
  }
  return bytes;
}

std::string ReadHead(const std::string& path, std::size_t count)
{
  BinaryFile file(path, BinaryFile::Mode::Read);
  const auto size = static_cast<std::size_t>(std::max<std::int64_t>(file.Size(), 0));
  // The buffer is limited by the file size: asking for 1 MiB from a 10-byte file allocates 10
  // bytes.
  std::string bytes(std::min(count, size), '\0');
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return bytes;
}

void WriteAll(const std::string& path, const std::string& bytes)
{
  // Overwrites in place through Write mode, not through WriteReplacing.
  BinaryFile file(path, BinaryFile::Mode::Write);
  file.Write(bytes);
  file.Close();
}

// Runs the same checks as a replacement and discards the target it computes.
void RequireReplaceable(const std::string& path) { ReplacementTarget(path); }

// "a\r\nb\nc" gives "a", "b", "c"; "a\n" gives only "a"; "\n\n" gives two empty lines; an empty
// file gives none.
std::vector<std::string> ReadLines(const std::string& path)
{
  const std::string bytes = ReadAll(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const bool terminated = end != std::string::npos;
    if (!terminated) end = bytes.size();
    std::size_t stop = end;
    // One CR just before the line end is removed, and also at the very end of the file, so a final
    // "c\r" gives "c". A CR elsewhere is kept.
    if (stop > start && bytes[stop - 1] == '\r') --stop;
    lines.push_back(bytes.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
  // Truncates the file and ends every line, the last one too, with CR LF.
  TextWriter writer(path);
  for (const std::string& line : lines) writer.WriteLine(line);
  writer.Close();
}

// --- BinaryFile ---

BinaryFile::BinaryFile(const std::string& path, Mode mode) : path_(path)
{
  // ReadWrite needs an existing file, and in Append mode every write goes to the end.
  const char* how = "rb";
  switch (mode) {
    case Mode::Read:
      how = "rb";
      break;
    case Mode::Write:
      how = "wb";
      break;
    case Mode::ReadWrite:
      how = "r+b";
      break;
    case Mode::Append:
      how = "ab";
      break;
  }
  const std::string native = ToNative(Resolve(path));
  if (native.empty()) throw IoError::FromErrno(path, ENOENT);
  file_ = std::fopen(native.c_str(), how);
  if (file_ == nullptr) throw IoError::FromErrno(path, errno);
  // A folder opens for reading on Linux, but reading it only fails later.
  struct stat info {};
  if (::fstat(::fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file_);
    file_ = nullptr;
    throw IoError::FromErrno(path, EISDIR);
  }
}

// Errors on closing are not reported here; only Close reports them.
BinaryFile::~BinaryFile()
{
  if (file_ != nullptr) std::fclose(file_);
}

// The moved-from object is left closed with no recorded direction, so its destructor does nothing.
BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)),
      path_(std::move(other.path_)),
      last_(std::exchange(other.last_, LastAccess::None))
{
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept
{
  if (this != &other) {
    // Any stream this object still holds is closed first, without reporting errors.
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::exchange(other.file_, nullptr);
    path_ = std::move(other.path_);
    last_ = std::exchange(other.last_, LastAccess::None);
  }
  return *this;
}

std::optional<BinaryFile> BinaryFile::TryOpen(const std::string& path, Mode mode)
{
  try {
    return BinaryFile(path, mode);
  } catch (const IoError&) {
    return std::nullopt;
  }
}

void BinaryFile::SwitchTo(LastAccess access)
{
  // A seek by zero from the current position moves nothing but meets the stdio rule. None means a
  // seek has just happened or nothing has been done yet, so no seek is due.
  if (last_ != LastAccess::None && last_ != access) ::fseeko(file_, 0, SEEK_CUR);
  last_ = access;
}

std::int64_t BinaryFile::Size() const
{
  if (file_ == nullptr) throw IoError::FromErrno(path_, EBADF);
  // Pending buffered writes are flushed first; otherwise fstat would miss bytes still sitting in
  // the buffer.
  if (last_ == LastAccess::Write) std::fflush(file_);
  struct stat info {};
  if (::fstat(::fileno(file_), &info) != 0) throw IoError::FromErrno(path_, errno);
  return static_cast<std::int64_t>(info.st_size);
}

std::int64_t BinaryFile::Position() const
{
  if (file_ == nullptr) throw IoError::FromErrno(path_, EBADF);
  // ftello includes data still held in the stream's buffer, so the position reflects reads and
  // writes made so far.
  const off_t position = ::ftello(file_);
  if (position < 0) throw IoError::FromErrno(path_, errno);
  return static_cast<std::int64_t>(position);
}

void BinaryFile::Seek(std::int64_t position)
{
  if (file_ == nullptr) throw IoError::FromErrno(path_, EBADF);
  if (position < 0) throw IoError::FromErrno(path_, EINVAL);
  if (::fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0) {
    throw IoError::FromErrno(path_, errno);
  }
  // The seek just made meets the stdio rule, so the next access in either direction needs no extra
  // seek.
  last_ = LastAccess::None;
}

std::size_t BinaryFile::Read(void* buffer, std::size_t count)
{
  if (file_ == nullptr) throw IoError::FromErrno(path_, EBADF);
  // A zero count returns before the recorded direction changes.
  if (count == 0) return 0;
  SwitchTo(LastAccess::Read);
  // errno is cleared so a stale value is not reported; when fread leaves none, EIO is used.
  // clearerr keeps the stream usable after the throw.
  errno = 0;
  const std::size_t got = std::fread(buffer, 1, count, file_);
  if (got < count && std::ferror(file_)) {
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(file_);
    throw IoError::FromErrno(path_, error);
  }
  return got;
}

std::size_t BinaryFile::ReadAt(std::int64_t position, void* buffer, std::size_t count) const
{
  if (file_ == nullptr) throw IoError::FromErrno(path_, EBADF);
  if (position < 0) throw IoError::FromErrno(path_, EINVAL);
  // One system call per request, past the stream's buffer: walking through a
  // scene line by line with seeks in between would otherwise cost a seek and
  // several reads per line.
  if (last_ == LastAccess::Write) std::fflush(file_);
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t got = 0;
  // pread leaves the stream position alone. Example: position 100, count 50 in a 120-byte file
  // gives 20 bytes, then 0, so 20 is returned. EINTR retries.
  while (got < count) {
    const ssize_t n = ::pread(::fileno(file_), bytes + got, count - got,
                              static_cast<off_t>(position) + static_cast<off_t>(got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IoError::FromErrno(path_, errno);
    }
    got += static_cast<std::size_t>(n);
  }
  return got;
}

void BinaryFile::ReadExact(void* buffer, std::size_t count)
{
  // The bytes that were read stay consumed even when this throws.
  if (Read(buffer, count) < count) throw IoError(path_, UnexpectedEnd);
}

bool BinaryFile::AtEnd() const
{
  // Size flushes pending writes first, so bytes just written count. A position that Seek set past
  // the end also counts as the end.
  return Position() >= Size();
}

void BinaryFile::Write(const void* buffer, std::size_t count)
{
  if (file_ == nullptr) throw IoError::FromErrno(path_, EBADF);
  if (count == 0) return;
  SwitchTo(LastAccess::Write);
  errno = 0;
  if (std::fwrite(buffer, 1, count, file_) < count) {
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(file_);
    throw IoError::FromErrno(path_, error);
  }
}

// file_ is cleared before fclose so that after a throw the destructor cannot close the stream a
// second time. fclose flushes, so write errors surface here, and an error flag left by an earlier
// flush also counts as a failure.
void BinaryFile::Close()
{
  if (file_ == nullptr) return;
  std::FILE* file = std::exchange(file_, nullptr);
  last_ = LastAccess::None;
  errno = 0;
  const bool failedBefore = std::ferror(file) != 0;
  const int result = std::fclose(file);
  if (result != 0 || failedBefore) throw IoError::FromErrno(path_, errno != 0 ? errno : EIO);
}

// --- TextWriter ---

TextWriter::TextWriter(const std::string& path, bool append)
    : file_(path, append ? BinaryFile::Mode::Append : BinaryFile::Mode::Write)
{
}

void TextWriter::WriteLine(const std::string& latin1)
{
  // The line and its CR LF go out in one Write call.
  file_.Write(latin1 + "\r\n");
}

void TextWriter::Write(const std::string& latin1)
{
  // Written as given, without a line end.
  file_.Write(latin1);
}

// --- Names ---

std::string ToNative(const std::string& path)
{
  // Latin-1 becomes a QString, which QFile::encodeName turns into the local 8-bit bytes.
  const QByteArray bytes =
      QFile::encodeName(QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())));
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string FromNative(const std::string& nativePath)
{
  return FromQt(
      QFile::decodeName(QByteArray(nativePath.data(), static_cast<qsizetype>(nativePath.size()))));
}

}  // namespace velumbra::files

namespace velumbra::files {

// Each caller gets the same order: resolve case-insensitively, follow links, then check. An empty
// resolution is reported as ENOENT under path.
std::string ReplacementTarget(const std::string& path)
{
  const std::string resolved = ToNative(Resolve(path));
  if (resolved.empty()) throw IoError::FromErrno(path, ENOENT);
  const std::string target = FollowLinks(resolved);
  CheckReplaceableNative(path, target);
  return target;
}

std::string MakeTemporaryBeside(const std::string& path, const std::string& nativeTarget)
{
  // mkstemp creates the name, so a file of the user's that happens to be
  // called like a temporary one is never touched.
  const std::size_t slash = nativeTarget.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : nativeTarget.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? nativeTarget : nativeTarget.substr(slash + 1);
  // "/d/scene.doc" gives "/d/.scene.doc.XXXXXX", and mkstemp replaces the six X. The name starts
  // with a dot, so IsHidden reports it, and it lies in the target's folder so that the rename
  // stays within one file system.
  std::string temporary = folder + "." + name + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) throw IoError::FromErrno(path, errno);
  // mkstemp makes the file private; a replaced file keeps its permissions,
  // a new one gets what the user's umask gives.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(nativeTarget.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is restored at once. A mask of 022 gives
    // 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(descriptor, mode);
  ::close(descriptor);
  return temporary;
}

void WriteReplacing(const std::string& path, const std::function<void(const std::string& temporary)>& write)
{
  const std::string target = ReplacementTarget(path);
  // A read-only file stays protected, as writing into it would fail.
  if (IsFile(path) && IsReadOnly(path)) throw IoError::FromErrno(path, EACCES);
  const std::string nativeTemporary = MakeTemporaryBeside(path, target);
  // write is given the program form of the name because it opens files through this layer.
  const std::string temporary = FromNative(nativeTemporary);
  try {
    try {
      write(temporary);
    } catch (const IoError& e) {
      // The user named the file, not its temporary twin.
      throw IoError(e.FileName() == temporary ? path : e.FileName(), e.Reason());
    }
    // rename replaces the link-followed target, so a link in front of it survives.
    if (std::rename(nativeTemporary.c_str(), target.c_str()) != 0) throw IoError::FromErrno(path, errno);
  } catch (...) {
    std::remove(nativeTemporary.c_str());
    throw;
  }
}

}  // namespace velumbra::files
