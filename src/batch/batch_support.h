#pragma once
// What the commands of velumbra-batch share: the command table entry, the
// errors a command throws, the option parser, loading a set as the workbench
// loads it, and writing output files under a temporary name. Only the batch
// library includes this header.
#include <array>
#include <functional>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workbench/set_loader.h"

namespace velumbra {
struct SceneOpenOutcome;
struct Workspace;
class Surface;
}  // namespace velumbra

namespace velumbra::batch {

inline constexpr std::string_view Program = "velumbra-batch";

// The viewer's paint box and the workbench's picture.
inline constexpr int ViewerBoxWidth = 880;
inline constexpr int ViewerBoxHeight = 608;
inline constexpr int BenchPictureWidth = 522;
inline constexpr int BenchPictureHeight = 480;

using CommandHandler = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One entry of the tool's command table.
struct Command {
  std::string_view Name;
  std::string_view Summary;  // one line in the tool's help
  std::string_view Help;     // the command's --help
  CommandHandler Run;
};

// The commands, by the file that holds them.
Command DemoCommand();
Command InfoCommand();
Command RenderCommand();
Command CutCommand();
Command ExportCommand();
Command DgmCommand();
Command HeaderCommand();
Command LoadCommand();
Command ViewCommand();
Command ClassifyCommand();
Command SeparabilityCommand();
Command AccuracyCommand();
Command ClusterCommand();
Command PcaCommand();
Command NdviCommand();
Command SettingsCommand();
Command TiffCommand();
Command RecordsCommand();
Command XlsCommand();
Command ImportCommand();

// A wrong command line (exit 2); the text says what was wrong.
struct UsageError {
  std::string Text;
};

// Input the command cannot work with, as opposed to a wrong command line
// (exit 1). The text is UTF-8.
struct InputError {
  std::string Text;
};

// Program texts and file names are Latin-1; the terminal wants UTF-8.
std::string Latin1ToUtf8(const std::string& latin1);

// The program's (Latin-1) name for a path given on the command line; throws
// InputError for a name Latin-1 cannot spell.
std::string ProgramPath(const std::string& argument);

// An option: a whole number "--name N" or "--name=N" with its allowed range,
// a switch "--name" without a value (Flag set), a text "--name T" (Text set),
// or a repeatable text whose values are collected (List set).
struct Option {
  std::string_view Name;  // without the dashes
  int Min = 0;
  int Max = 0;
  int* Value = nullptr;
  bool* Flag = nullptr;
  std::string* Text = nullptr;
  std::vector<std::string>* List = nullptr;
};

// A whole number within the option's range, or UsageError naming the option.
int ParseNumber(const Option& option, const std::string& text);

// count whole numbers separated by commas, each from min to max, as the value
// of option name ("R,G,B", "X1,Y1,X2,Y2"); UsageError otherwise.
std::vector<int> ParseNumberList(std::string_view name, const std::string& text, std::size_t count, int min,
                                 int max);

// Channel numbers written as digits without separators ("12345"), each from
// 1 to max; exactly count of them. UsageError otherwise.
std::vector<int> ParseChannelDigits(std::string_view name, const std::string& text, std::size_t count,
                                    int max);

// Sets the options it finds and returns the other arguments in order. After
// "--" every argument counts as a plain one.
std::vector<std::string> ParseArguments(const std::vector<std::string>& args, std::span<const Option> options);

// The one plain argument of a command (what names it in messages).
std::string SingleArgument(const std::vector<std::string>& args, std::span<const Option> options,
                           const char* what);

const char* YesNo(bool yes);

// A number with four decimals, as the reports print them.
std::string FormatNumber(double value);

// Text on a picture needs a running GUI application; without a desktop an
// offscreen one does. No window is ever shown.
void EnsureGuiApplication();

// Writes a file under a unique temporary name beside path and renames it, so
// that a failed run leaves neither a half-written file nor the temporary one
// (files::WriteReplacing).
void WriteThroughTemporary(const std::string& path, const std::function<void(const std::string&)>& write);
void WritePngFile(const std::string& path, const Surface& picture);

// Why a scene did not load, in words (Latin-1): the viewer's message, if
// any, and the reason.
std::string NotLoadedReason(const SceneOpenOutcome& outcome);

// One output of a command and how it is written.
struct OutputFile {
  std::string Path;
  std::function<void(const std::string& temporary)> Write;
};
// Writes several outputs so that a failure leaves none of them new or
// changed: every one is written under its temporary name before any is
// renamed into place.
void WriteOutputs(std::span<const OutputFile> outputs);

// An input file named on the command line must be a plain file: InputError
// says whether it is missing, a folder, or a device, pipe or socket. what
// begins the message ("Die Szene").
void RequireInputFile(const std::string& path, const std::string& argument, const std::string& what);

// Checks before any work that the folder an output file goes into exists
// and that the output is a plain file or nothing yet (not a folder, a device
// or a pipe), so that a run does not end with its results unwritten. Throws
// IoError naming the file.
void RequireOutputFolder(const std::string& path);

// A set loaded as the workbench loads it, with its stretch limits.
struct LoadedSet {
  std::unique_ptr<Workspace> Ws;
  SetKind Kind = SetKind::None;
  int FilesFound = 0;
};

// Loads the set the file setArgument belongs to as the workbench's "Datei"
// does: channels, stretch limits, point records and region marks. Messages
// of the loading go to err under the command's name. Throws InputError when
// no channel file is found or none of them is usable.
LoadedSet LoadSet(const std::string& setArgument, std::string_view command, bool automatic, std::ostream& err);

// The workbench's picture right after loading: channel 1 in grey between
// its stretch limits. Views that draw only part of the picture (histogram,
// scatter, legends) leave the rest of it as the window would.
Surface PictureAfterLoading(Workspace& ws);

}  // namespace velumbra::batch
