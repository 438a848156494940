#pragma once
// The commands of velumbra-batch, the command-line tool that runs parts of
// VELUMBRA's core without windows. Each command is one entry of a table
// (name, one-line summary, help text, handler), so new commands slot in
// without touching the dispatch. Texts for the terminal are UTF-8.
#include <iosfwd>
#include <string>
#include <vector>

namespace velumbra::batch {

enum ExitCode : int {
  ExitSuccess = 0,
  ExitFailure = 1,  // bad input or a failed file operation
  ExitUsage = 2,    // wrong command line
};

// Runs one command line: args are the arguments after the program name, as
// the platform hands them over. Results go to out, messages to err. Returns
// the exit code.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velumbra::batch
