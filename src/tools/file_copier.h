#pragma once
// The file copier's work: copying the chosen files of one folder into
// another, deleting chosen files of a folder, making a folder, and the
// places where a pupil's files live.
#include <optional>
#include <string>
#include <vector>

namespace velumbra {

struct Workspace;

struct CopierOutcome {
  int Done = 0;
  // German lines, one per file that failed; or the one reason nothing was done.
  std::vector<std::string> Failures;
};

// Copies each named file of sourceDir into targetDir, each under a temporary
// name first, so that a failed copy leaves neither a half file nor a damaged
// old one. Copying a folder onto itself is refused.
CopierOutcome CopyFiles(const Workspace& ws, const std::string& sourceDir, const std::string& targetDir,
                        const std::vector<std::string>& names);

// The question asked before deleting: the folder and every name.
std::string DeleteQuestion(const std::string& sourceDir, const std::vector<std::string>& names);
// Deletes exactly the named plain files of sourceDir; a name that is no
// plain file there is not touched.
CopierOutcome DeleteFiles(const std::string& sourceDir, const std::vector<std::string>& names);

// "Neuer_ZielOrdner": makes the folder inside targetDir; nullopt when it was
// made or existed already, else the German message.
std::optional<std::string> MakeFolderIn(const std::string& targetDir, const std::string& typedName);

struct CopierPlace {
  std::string Label;  // what the drive list shows
  std::string Path;
};
// The home folder, the program's working folder and each mounted removable
// medium (below /media and /run/media).
std::vector<CopierPlace> CopierPlaces(const std::string& workingDir);

}  // namespace velumbra
