#pragma once
// Before the start window: the command line and the working folder.
#include <optional>

namespace velumbra {

class Dialogs;

struct ProgramStart {
  std::optional<int> ExitCode;  // the program ends here with it (help, a wrong command line)
  bool SelfCheck = false;       // --selbsttest
};

// Reads the command line, makes the working folder ready and makes it the
// current folder, which the start window then takes as its start folder.
// When the folder cannot be made ready, says so and starts in the current
// folder.
ProgramStart EnterWorkingFolder(Dialogs& dialogs);

}  // namespace velumbra
