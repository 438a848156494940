/*
 * Carries out the copier's file work on plain folder paths, working through each name and
 * reporting failures instead of stopping. Copying and deleting both check each name with PlainName
 * and turn a caught IoError into one German failure line, then go on with the next name. The
 * failure lines and the Done count go back to the window in a CopierOutcome. CopierPlaces builds
 * the drive list from the environment and the mount folders. MakeFolderIn answers with a message
 * only when it refuses.
 */
#include "tools/file_copier.h"

#include <cstdlib>

#include "platform/files.h"
#include "platform/io_error.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// A bare name of the list: no folder part, no way out of the folder.
bool PlainName(const std::string& name)
{
  // Rejects empty, "." and ".." and any name with a slash or backslash, so a listed name cannot
  // reach outside or below the folder it is joined to.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos;
}

std::string Failure(const std::string& name, const IoError& e) { return name + ": " + e.Reason(); }

}  // namespace

CopierOutcome CopyFiles(const Workspace& ws, const std::string& sourceDir, const std::string& targetDir,
                        const std::vector<std::string>& names)
{
  CopierOutcome outcome;
  // An empty list returns before the same-folder check, so nothing is reported at all.
  if (names.empty()) return outcome;
  if (files::SameFile(sourceDir, targetDir)) {
    // The window recognises this refusal by its leading "Quelle", so the text must keep that
    // start.
    outcome.Failures.push_back("Quelle und Ziel sind derselbe Ordner: nichts kopiert.");
    return outcome;
  }
  for (const std::string& name : names) {
    const std::string from = files::Join(sourceDir, name);
    const std::string to = files::Join(targetDir, name);
    // A name that fails here is reported and skipped, and the loop goes on with the next name.
    if (!PlainName(name) || !files::IsFile(from)) {
      outcome.Failures.push_back(name + ": keine Datei");
      continue;
    }
    try {
      // The target's read-only attribute is cleared first, so an existing copy of that name does
      // not block the replacement.
      ClearReadOnlyAttribute(ws, to);
      files::WriteReplacing(to, [&](const std::string& temporary) { files::CopyFile(from, temporary); });
      ++outcome.Done;
    } catch (const IoError& e) {
      outcome.Failures.push_back(Failure(name, e));
    }
  }
  return outcome;
}

std::string DeleteQuestion(const std::string& sourceDir, const std::vector<std::string>& names)
{
  std::string text = "Diese " + std::to_string(names.size()) + " Datei(en) in " + sourceDir + " l\xF6schen?";
  for (const std::string& name : names) text += "\n" + name;
  return text;
}

CopierOutcome DeleteFiles(const std::string& sourceDir, const std::vector<std::string>& names)
{
  CopierOutcome outcome;
  for (const std::string& name : names) {
    const std::string path = files::Join(sourceDir, name);
    if (!PlainName(name) || !files::IsFile(path)) {
      outcome.Failures.push_back(name + ": keine Datei");
      continue;
    }
    try {
      files::Remove(path);
      ++outcome.Done;
    } catch (const IoError& e) {
      outcome.Failures.push_back(Failure(name, e));
    }
  }
  return outcome;
}

std::optional<std::string> MakeFolderIn(const std::string& targetDir, const std::string& typedName)
{
  if (auto refusal = RefuseTypedName(typedName, "Ordnername")) return refusal;
  const std::string folder = files::Join(targetDir, typedName);
  if (IsDirectory(folder)) return std::nullopt;
  // An existing directory counts as success, but a file of that name is refused rather than
  // replaced.
  if (files::Exists(folder)) return "\"" + typedName + "\" gibt es schon als Datei.";
  files::MakeDirectory(folder);
  return std::nullopt;
}

std::vector<CopierPlace> CopierPlaces(const std::string& workingDir)
{
  std::vector<CopierPlace> places;
  auto add = [&](const std::string& label, const std::string& path) {
    // Skips missing folders and any path that SameFile finds already listed, so when HOME is the
    // working folder only "Eigene Dateien" appears.
    if (path.empty() || !files::IsDirectory(path)) return;
    for (const CopierPlace& p : places)
      if (files::SameFile(p.Path, path)) return;
    places.push_back({label, path});
  };
  if (const char* home = std::getenv("HOME")) add("Eigene Dateien", files::FromNative(home));
  add("Arbeitsordner", workingDir);
  // Desktops mount sticks below /media/USER or /run/media/USER, older
  // systems directly below /media.
  const char* userVariable = std::getenv("USER");
  const std::string user = userVariable ? files::FromNative(userVariable) : std::string();
  std::vector<std::string> roots = {"/media", "/run/media"};
  // Roots are searched in the order /media/USER, /run/media/USER, /media, /run/media. Below /media
  // an entry named like the user is skipped, because that folder is itself searched as a root.
  if (!user.empty()) roots.insert(roots.begin(), {"/media/" + user, "/run/media/" + user});
  for (const std::string& root : roots)
    for (const files::DirEntry& e : files::List(files::Join(root, "*")))
      if (e.Directory && !e.Hidden && e.Name != "." && e.Name != ".." && e.Name != "cdrom" && e.Name != user)
        add("Wechseldatentr\xE4ger " + e.Name, files::Join(root, e.Name));
  return places;
}

}  // namespace velumbra
