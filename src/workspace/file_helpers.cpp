#include "workspace/file_helpers.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/files.h"
#include "workspace/workspace.h"

namespace velumbra {

std::string FileDateText(const std::string& fileName)
{
  // The time comes from the file opened for reading; a file that cannot be
  // opened (missing, a folder, no permission) has no valid time.
  const std::string noTime = "01.01.1990 00:00:00";
  if (!files::BinaryFile::TryOpen(fileName, files::BinaryFile::Mode::Read)) return noTime;
  const auto modified = files::ModificationTime(fileName);
  if (!modified) return noTime;
  std::tm local{};
  if (::localtime_r(&*modified, &local) == nullptr) return noTime;
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

void ClearReadOnlyAttribute(bool clearReadOnly, const std::string& fileName)
{
  if (!clearReadOnly) return;
  // Only a file that is read-only and nothing else is made writable. The
  // other attributes of the Windows file system have their nearest kin here
  // in a hidden (dot) name and in entries that are not plain files; such
  // entries are left alone.
  if (!files::IsFile(fileName)) return;
  if (files::IsHidden(files::Resolve(fileName))) return;
  if (!files::IsReadOnly(fileName)) return;
  try {
    files::SetReadOnly(fileName, false);
  } catch (const IoError&) {
    // Reports nothing: the write that follows fails and says why.
  }
}

void ClearReadOnlyAttribute(const Workspace& ws, const std::string& fileName)
{
  ClearReadOnlyAttribute(ws.ClearReadOnly, fileName);
}

std::vector<std::string> ListDirectories(const std::string& mask)
{
  std::vector<std::string> names;
  for (const files::DirEntry& entry : files::List(mask)) {
    if (entry.Hidden || entry.Special) continue;
    names.push_back(entry.Name);
  }
  return names;
}

std::vector<std::string> ListFiles(const std::string& mask)
{
  std::vector<std::string> names;
  for (const files::DirEntry& entry : files::List(mask)) {
    if (entry.Directory || entry.Special) continue;
    names.push_back(entry.Name);
  }
  return names;
}

bool IsDirectory(const std::string& path)
{
  return files::IsDirectory(path);
}

std::optional<std::string> RefuseTypedName(const std::string& latin1Text, const std::string& what)
{
  // The field is named in quotes: the names asked for ("Bildname",
  // "Aufnahmedatum", "Ortsname") do not share one article.
  const std::string field = "Die Eingabe \"" + what + "\"";
  if (latin1Text.find_first_not_of(' ') == std::string::npos) return field + " darf nicht leer sein.";
  const bool forbidden =
      latin1Text.find_first_of("/\\:*?\"<>|") != std::string::npos || latin1Text.find("..") != std::string::npos ||
      std::any_of(latin1Text.begin(), latin1Text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
  if (forbidden)
    return field + " darf keine Schr\xE4gstriche, \"..\" oder Sonderzeichen wie : * ? \" < > | enthalten.";
  return std::nullopt;
}

std::string WithoutExtension(const std::string& name)
{
  const std::size_t dot = name.rfind('.');
  const std::size_t separator = name.find_last_of("/\\");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return name;
  return name.substr(0, dot);
}

}  // namespace velumbra
