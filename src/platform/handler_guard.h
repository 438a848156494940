#pragma once
// Every event handler of a window runs through this guard: a failed file
// operation (IoError) becomes a message box naming the file and the reason,
// and the command ends there. Other failures are reported the same way
// instead of ending the program.
#include <functional>

namespace velumbra {

class Dialogs;

// Runs the command; returns false when it ended with a reported failure.
bool Guarded(Dialogs& dialogs, const std::function<void()>& command);

}  // namespace velumbra
