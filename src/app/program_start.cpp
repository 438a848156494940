/*
 * Turns the command line into start options and makes the prepared working folder the current
 * folder, before any window exists. Help ends the run with exit code 0 and a wrong command line
 * with 2, each with the usage text. A folder that cannot be prepared leaves the current folder as
 * it was.
 */
#include "app/program_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <string>
#include <vector>

#include "app/working_folder.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra {

namespace {
// Passes the Qt text through the file system's encoding (QFile::encodeName) and files::FromNative,
// so arguments and Qt's paths reach the folder code in the same string form.
std::string ProgramName(const QString& text) { return files::FromNative(QFile::encodeName(text).toStdString()); }
}  // namespace

ProgramStart EnterWorkingFolder(Dialogs& dialogs)
{
  ProgramStart start;
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  // Starts at 1 to skip the program's own name.
  for (qsizetype i = 1; i < all.size(); ++i) arguments.push_back(ProgramName(all[i]));
  const StartOptions options = ReadStartOptions(arguments);
  if (options.Help) {
    std::fputs(StartUsage, stdout);
    start.ExitCode = 0;
    return start;
  }
  if (!options.Error.empty()) {
    std::fprintf(stderr, "velumbra: %s\n\n%s", files::ToNative(options.Error).c_str(), StartUsage);
    start.ExitCode = 2;
    return start;
  }
  start.SelfCheck = options.SelfCheck;

  WorkingFolderRequest request;
  request.CurrentFolder = files::CurrentDirectory();
  request.ChosenFolder = options.ChosenFolder;
  request.HomeFolder = ProgramName(QDir::homePath());
  request.DataFolder = FindDataFolder(ProgramName(QCoreApplication::applicationDirPath()));
  try {
    // The current folder changes only when PrepareWorkingFolder returns; if it or the change
    // throws, the program keeps running in the folder it was started in.
    files::SetCurrentDirectory(PrepareWorkingFolder(request));
  } catch (const IoError& error) {
    const std::string text = "Der Arbeitsordner kann nicht eingerichtet werden.\n" + error.UserText() +
                             "\nVELUMBRA arbeitet im Ordner \"" + request.CurrentFolder + "\".";
    if (start.SelfCheck) {
      // Nobody to close a message box: the self-check fails here.
      std::printf("Selbsttest nicht bestanden: %s\n", files::ToNative(text).c_str());
      // Only the self-check ends the run here; otherwise ExitCode stays empty and the start window
      // still opens.
      start.ExitCode = 1;
    } else {
      dialogs.Message(text);
    }
  }
  return start;
}

}  // namespace velumbra
