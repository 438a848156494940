/*
 * Dispatches one command line of velumbra-batch: the first argument either asks for the tool help
 * or names an entry of the command table, and the remaining arguments go to that entry's handler.
 * A help request anywhere before "--" in the remaining arguments prints that command's help
 * instead of running it. Exceptions from a handler become a message on err and an exit code:
 * UsageError gives 2 with a pointer to the command's help, while InputError, IoError and any other
 * std::exception give 1.
 */
#include "batch/batch_commands.h"

#include <algorithm>
#include <array>
#include <exception>
#include <ostream>
#include <string_view>

#include "batch/batch_support.h"
#include "platform/io_error.h"

namespace velumbra::batch {

namespace {

// --- The command table ---

// In the order of the work: scenes, then sets, then their analyses; then
// pictures from outside.
const std::array Commands{DemoCommand(),     InfoCommand(),    HeaderCommand(),   DgmCommand(),
                          RenderCommand(),   ExportCommand(),  CutCommand(),      LoadCommand(),
                          ViewCommand(),     ClassifyCommand(), ClusterCommand(), PcaCommand(),
                          NdviCommand(),     RecordsCommand(), XlsCommand(),      TiffCommand(),
                          ImportCommand()};

void PrintToolHelp(std::ostream& out)
{
  std::size_t nameWidth = 0;
  // Each summary starts three spaces past the longest name. With "demo" and "classify", "demo" is
  // followed by 7 spaces.
  for (const Command& c : Commands) nameWidth = std::max(nameWidth, c.Name.size());
  out << "Aufruf: " << Program << " BEFEHL [ARGUMENTE …]\n"
      << "\n"
      << "VELUMBRA ohne Fenster: Befehle für die Kommandozeile.\n"
      << "\n"
      << "Befehle:\n";
  for (const Command& c : Commands)
    out << "  " << c.Name << std::string(nameWidth - c.Name.size() + 3, ' ') << c.Summary << "\n";
  out << "\n"
      << "Hilfe zu einem Befehl: " << Program << " BEFEHL --help\n"
      << "\n"
      << "Rückgabewerte: 0 erfolgreich, 1 fehlerhafte Eingabe oder Dateifehler,\n"
      << "2 falscher Aufruf.\n";
}

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// True when the arguments ask for help before any "--".
bool AsksForHelp(const std::vector<std::string>& args)
{
  for (const std::string& arg : args) {
    // "--" ends the help scan, so a "--help" after it reaches the command as an ordinary argument.
    if (arg == "--") return false;
    if (IsHelp(arg)) return true;
  }
  return false;
}

int UsageFailure(std::ostream& err, const std::string& who, const std::string& text,
                 const std::string& helpCall)
{
  err << who << ": " << text << "\n"
      << "Hilfe: " << helpCall << "\n";
  return ExitUsage;
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  const std::string program(Program);
  const std::string toolHelp = program + " --help";
  if (args.empty()) return UsageFailure(err, program, "Befehl fehlt", toolHelp);
  // Only the first argument can ask for the tool help. "-h" after a command name asks for that
  // command's help instead.
  if (IsHelp(args[0])) {
    PrintToolHelp(out);
    return ExitSuccess;
  }
  const auto command = std::find_if(Commands.begin(), Commands.end(),
                                    [&](const Command& c) { return c.Name == args[0]; });
  if (command == Commands.end())
    return UsageFailure(err, program, "unbekannter Befehl „" + args[0] + "“", toolHelp);

  const std::vector<std::string> rest(args.begin() + 1, args.end());
  const std::string who = program + " " + std::string(command->Name);
  if (AsksForHelp(rest)) {
    out << command->Help;
    return ExitSuccess;
  }
  // The handlers run in the listed order, so the general std::exception handler only gets what the
  // three specific ones do not match. Every path after a caught exception returns ExitFailure,
  // except UsageError.
  try {
    return command->Run(rest, out, err);
  } catch (const UsageError& e) {
    return UsageFailure(err, who, e.Text, who + " --help");
  } catch (const InputError& e) {
    err << who << ": " << e.Text << "\n";
  } catch (const IoError& e) {
    // UserText is Latin-1 and converted for the terminal, as is what() below.
    err << who << ": " << Latin1ToUtf8(e.UserText()) << "\n";
  } catch (const std::exception& e) {
    err << who << ": " << Latin1ToUtf8(e.what()) << "\n";
  }
  return ExitFailure;
}

}  // namespace velumbra::batch
