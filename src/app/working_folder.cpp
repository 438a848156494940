/*
 * Decides which folder the program works in and fills it: the chosen folder, else the start folder
 * when it holds "Dini.res", else HOME/VELUMBRA. The data files are copied from the folder
 * FindDataFolder finds beside the program or in "../share/velumbra"; files the target already has
 * are kept. ReadStartOptions turns the arguments into that choice and the help and self-check
 * flags.
 */
#include "app/working_folder.h"

#include <cerrno>
#include <cstdio>

#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra {

const std::vector<std::string> DataFileNames = {"bild1.bmp", "bild2.bmp", "Dini.res"};

const char* const StartUsage =
    "Aufruf: velumbra [--arbeitsordner ORDNER]\n"
    "\n"
    "Startet VELUMBRA. Gearbeitet wird im aktuellen Ordner, wenn er „Dini.res“\n"
    "enthält (etwa der gemeinsame Ordner einer Klasse); sonst im eigenen Ordner\n"
    "~/VELUMBRA, der beim ersten Start mit den Startbildern, „Dini.res“ und einem\n"
    "leeren Ordner „Projekte“ angelegt wird.\n"
    "\n"
    "  --arbeitsordner ORDNER  in diesem Ordner arbeiten; er wird wie ~/VELUMBRA\n"
    "                          angelegt und um fehlende Dateien ergänzt\n"
    "  --hilfe, --help         diese Hilfe zeigen\n";

namespace {

// True only when every one of the data file names exists as a file in the folder.
bool HoldsDataFiles(const std::string& folder)
{
  for (const std::string& name : DataFileNames)
    if (!files::IsFile(files::Join(folder, name))) return false;
  return true;
}

// Copies under a temporary name and renames, so that a copy broken off
// halfway never stands in the folder under the data file's own name.
void CopyDataFile(const std::string& from, const std::string& to)
{
  files::WriteReplacing(to, [&](const std::string& temporary) { files::CopyFile(from, temporary); });
}

// Returns the folder as it is spelt on disk.
std::string MakeReady(const std::string& wanted, const std::string& dataFolder)
{
  files::MakeDirectories(wanted);
  const std::string folder = files::Resolve(wanted);  // an existing ~/velumbra counts as ~/VELUMBRA
  for (const std::string& name : DataFileNames) {
    const std::string target = files::Join(folder, name);
    if (files::Exists(target)) continue;  // kept: the teacher may have put their own there
    // The data folder is needed only for a file that is actually missing, so a complete working
    // folder is made ready even when FindDataFolder found nothing.
    if (dataFolder.empty())
      throw IoError(name, "Die Datei liegt weder beim Programm noch in share/velumbra");
    CopyDataFile(files::Join(dataFolder, name), target);
  }
  files::MakeDirectory(files::Join(folder, "Projekte"));
  return folder;
}

}  // namespace

std::string FindDataFolder(const std::string& programFolder)
{
  // The program's own folder is tried first, so a build tree wins over an installed copy; for
  // "/usr/bin" the second candidate is "/usr/share/velumbra".
  for (const std::string& candidate :
       {programFolder, files::Join(files::FolderOf(programFolder), "share/velumbra")})
    if (HoldsDataFiles(candidate)) return candidate;
  return {};
}

std::string PrepareWorkingFolder(const WorkingFolderRequest& request)
{
  std::string folder;
  if (!request.ChosenFolder.empty()) {
    // A relative choice is taken from the start folder: "klasse" given in "/home/a" becomes
    // "/home/a/klasse".
    folder = request.ChosenFolder.front() == '/' ? request.ChosenFolder
                                                 : files::Join(request.CurrentFolder, request.ChosenFolder);
  } else if (files::IsFile(files::Join(request.CurrentFolder, "Dini.res"))) {
    // Returned without MakeReady: nothing is copied and no "Projekte" folder is made here.
    return request.CurrentFolder;
  } else {
    folder = files::Join(request.HomeFolder, "VELUMBRA");
  }
  return MakeReady(folder, request.DataFolder);
}

StartOptions ReadStartOptions(const std::vector<std::string>& arguments)
{
  StartOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const std::string folderOption = "--arbeitsordner";
    // Accepts both "--arbeitsordner DIR" and "--arbeitsordner=DIR"; the rfind at position 0 is a
    // prefix test. A later occurrence replaces an earlier one.
    if (argument == folderOption || argument.rfind(folderOption + "=", 0) == 0) {
      // Longer than the option means the "=" form; substr skips the "=", so
      // "--arbeitsordner=/tmp/k" gives "/tmp/k". "--arbeitsordner=" or the option as last argument
      // leaves the folder empty, which is the error below.
      if (argument.size() > folderOption.size())
        options.ChosenFolder = argument.substr(folderOption.size() + 1);
      else if (i + 1 < arguments.size())
        options.ChosenFolder = arguments[++i];
      if (options.ChosenFolder.empty()) {
        options.Error = "--arbeitsordner braucht einen Ordner";
        return options;
      }
    } else if (argument == "--hilfe" || argument == "--help") {
      // The scan goes on; an unknown argument after "--help" still stops it with Help set, and the
      // caller tests Help before Error, so the help text is printed.
      options.Help = true;
    } else if (argument == "--selbsttest") {
      options.SelfCheck = true;
    } else {
      options.Error = "Unbekannte Angabe: " + argument;
      return options;
    }
  }
  return options;
}

}  // namespace velumbra
