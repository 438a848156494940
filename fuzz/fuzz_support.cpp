/*
 * Gives the fuzz targets a screenless Qt application, one scratch folder for the whole run, and
 * the split of each input into a choice byte and two parts. LLVMFuzzerInitialize starts Qt once.
 * For each input, a target calls Folder::Fresh, writes its parts with Write and passes the
 * returned paths on. Join writes the same three-byte prefix that Split reads, so Split gives back
 * Join's parts whenever the first part is shorter than 65536 bytes.
 */
#include "fuzz_support.h"

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace velumbra::fuzz {

void StartQt()
{
  // The application is static and lives until the program exits, so argc and argv are static too
  // and stay valid for it.
  if (QGuiApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "velumbra-fuzz";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

Folder& Folder::Fresh()
{
  Folder& folder = Get();
  folder.Clear();
  return folder;
}

Folder& Folder::Get()
{
  static Folder folder;
  return folder;
}

Folder::Folder()
{
  // In memory where the system offers it: every input is written as files.
  std::error_code ignored;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ignored) ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "velumbra-fuzz-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, so pattern then names the new folder; if it fails, the
  // run aborts.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

// The folder goes when the run ends normally; a crash leaves it for a look.
Folder::~Folder()
{
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void Folder::Clear()
{
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
    std::error_code alsoIgnored;
    std::filesystem::remove_all(entry.path(), alsoIgnored);
  }
}

std::string Folder::Path(const std::string& name) const { return files::FromNative(path_ + "/" + name); }

std::string Folder::Write(const std::string& name, std::string_view bytes)
{
  const std::string path = Path(name);
  files::MakeDirectories(files::FolderOf(path));
  files::WriteAll(path, std::string(bytes));
  return path;
}

Parts Split(const std::uint8_t* data, std::size_t size)
{
  Parts parts;
  if (size == 0) return parts;
  parts.Choice = data[0];
  const std::size_t rest = size > 3 ? size - 3 : 0;
  // The first part's length comes from bytes 1 and 2, low byte first. For example, 0x10 0x00
  // followed by 20 bytes gives parts of 16 and 4 bytes; a length past the end is cut to rest.
  const std::size_t wanted = size >= 3 ? static_cast<std::size_t>(data[1] | data[2] << 8) : 0;
  const std::size_t first = wanted < rest ? wanted : rest;
  const char* start = reinterpret_cast<const char*>(data) + (size > 3 ? 3 : size);
  parts.First = std::string_view(start, first);
  parts.Second = std::string_view(start + first, rest - first);
  return parts;
}

std::string Join(std::uint8_t choice, std::string_view first, std::string_view second)
{
  std::string bytes;
  bytes += static_cast<char>(choice);
  bytes += static_cast<char>(first.size() & 0xFF);
  bytes += static_cast<char>((first.size() >> 8) & 0xFF);
  bytes.append(first);
  bytes.append(second);
  return bytes;
}

}  // namespace velumbra::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  velumbra::fuzz::StartQt();
  return 0;
}
