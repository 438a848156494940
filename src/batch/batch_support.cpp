/*
 * Shared helpers for the batch commands: they turn command-line text into Latin-1 paths and
 * range-checked numbers, fill the variables an Option table points at, load a channel set with the
 * workbench's steps, and write outputs under temporary names. A command first calls ParseArguments
 * (or SingleArgument), which uses ParseNumber for numeric options; ParseNumberList and
 * ParseChannelDigits then split compound values the command kept as text. Problems leave as
 * UsageError or InputError, which the header pairs with exit codes 2 and 1. The only process-wide
 * state is the Qt application and the message handler that EnsureGuiApplication installs once;
 * PictureAfterLoading relies on it.
 */
#include "batch/batch_support.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QtGlobal>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/io_error.h"
#include "platform/latin1.h"
#include "platform/picture_codecs.h"
#include "platform/surface.h"
#include "platform/colour.h"
#include "cutter/scene_files.h"
#include "workbench/views.h"
#include "workspace/workspace.h"

namespace velumbra::batch {

std::string Latin1ToUtf8(const std::string& latin1)
{
  // ToQt reads the bytes as Latin-1, so each byte becomes one character before it is encoded as
  // UTF-8.
  const QByteArray utf8 = ToQt(latin1).toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string ProgramPath(const std::string& argument)
{
  // decodeName applies the local file-name encoding, so a UTF-8 terminal argument becomes
  // characters before the Latin-1 check.
  const QString name =
      QFile::decodeName(QByteArray(argument.data(), static_cast<qsizetype>(argument.size())));
  if (!IsLatin1(name))
    throw InputError{"Der Name „" + argument + "“ enthält Zeichen, die VELUMBRA nicht schreiben kann."};
  return FromQt(name);
}

int ParseNumber(const Option& option, const std::string& text)
{
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars rejects a leading '+', spaces and values outside int; stop != end catches trailing
  // text, so with range 1 to 65535 "3000x" fails while "3000" passes.
  if (text.empty() || error != std::errc() || stop != end || value < option.Min || value > option.Max) {
    throw UsageError{"--" + std::string(option.Name) + ": „" + text + "“ ist keine ganze Zahl von " +
                     std::to_string(option.Min) + " bis " + std::to_string(option.Max)};
  }
  return value;
}

std::vector<int> ParseNumberList(std::string_view name, const std::string& text, std::size_t count, int min,
                                 int max)
{
  std::vector<int> numbers;
  std::size_t start = 0;
  // Each pass reads one part, and only the last part may lack a comma. With count 4, "1,2,3" fails
  // at the third part because no comma is found, and "1,2,3,4,5" fails at the fourth because a
  // comma is still there.
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t comma = text.find(',', start);
    const bool last = i + 1 == count;
    if (last != (comma == std::string::npos))
      throw UsageError{"--" + std::string(name) + ": „" + text + "“ sind nicht " + std::to_string(count) +
                       " durch Kommas getrennte Zahlen"};
    const std::string part = text.substr(start, last ? std::string::npos : comma - start);
    // Every part goes through ParseNumber under this name, so an empty part such as "1,,3" is
    // rejected with the same message as a bad number.
    numbers.push_back(ParseNumber(Option{name, min, max}, part));
    start = comma + 1;
  }
  return numbers;
}

std::vector<int> ParseChannelDigits(std::string_view name, const std::string& text, std::size_t count, int max)
{
  // Only '1' up to the digit for max are accepted, so '0' is never a channel; "12345" with count 5
  // and max 7 gives {1,2,3,4,5}.
  const bool digits = std::all_of(text.begin(), text.end(), [max](char c) { return c >= '1' && c <= '0' + max; });
  if (text.size() != count || !digits)
    throw UsageError{"--" + std::string(name) + ": „" + text + "“ sind nicht " + std::to_string(count) +
                     " Kanalnummern von 1 bis " + std::to_string(max) + " (z. B. 12345)"};
  std::vector<int> channels;
  for (char c : text) channels.push_back(c - '0');
  return channels;
}

std::vector<std::string> ParseArguments(const std::vector<std::string>& args, std::span<const Option> options)
{
  std::vector<std::string> plain;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and anything not starting with '-' is plain, and so is every argument after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      plain.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // The name ends at the first '=', so "--out=a=b" gives the value "a=b".
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const Option& o) { return name == "--" + std::string(o.Name); });
    if (option == options.end()) throw UsageError{"unbekannte Option „" + name + "“"};
    if (option->Flag != nullptr) {
      if (equals != std::string::npos) throw UsageError{name + " erwartet keinen Wert"};
      *option->Flag = true;
      continue;
    }
    const bool takesText = option->Text != nullptr || option->List != nullptr;
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken even if it starts with '-', so "--width -5" reaches ParseNumber
      // and fails on the range.
      value = args[++i];
    } else {
      throw UsageError{name + (takesText ? " braucht einen Wert" : " braucht eine Zahl")};
    }
    // An empty value would read as an option not given: "--raster ''"
    // would silently write nothing.
    if (takesText && value.empty()) throw UsageError{name + ": ein leerer Wert (etwa ein leerer Dateiname) geht nicht"};
    // A List wins over Text; an option with neither is numeric and writes through Value.
    if (option->List != nullptr)
      option->List->push_back(value);
    else if (option->Text != nullptr)
      *option->Text = value;
    else
      *option->Value = ParseNumber(*option, value);
  }
  return plain;
}

std::string SingleArgument(const std::vector<std::string>& args, std::span<const Option> options, const char* what)
{
  // Options are applied before the count is checked, so a bad option is reported before a missing
  // or extra argument.
  const std::vector<std::string> plain = ParseArguments(args, options);
  if (plain.empty()) throw UsageError{std::string(what) + " fehlt"};
  if (plain.size() > 1) throw UsageError{"zu viele Argumente ab „" + plain[1] + "“"};
  return plain[0];
}

const char* YesNo(bool yes) { return yes ? "ja" : "nein"; }

std::string FormatNumber(double value)
{
  char text[64];
  // Always four decimals, e.g. 0.5 becomes "0.5000".
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

namespace {

// The handler that was active before ours, kept so that other messages still reach it.
QtMessageHandler qtHandler = nullptr;

// Qt's remarks about the desktop session (no runtime folder on a machine
// without a login session) say nothing about the run; the rest goes on.
void QuietAboutTheSession(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
  // Fatal messages are never swallowed, even from QStandardPaths.
  if (type != QtFatalMsg && text.startsWith(QStringLiteral("QStandardPaths:"))) return;
  if (qtHandler != nullptr)
    qtHandler(type, context, text);
  else
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

void EnsureGuiApplication()
{
  // A second call does nothing, so the handler is installed at most once.
  if (QGuiApplication::instance() != nullptr) return;
  qtHandler = qInstallMessageHandler(QuietAboutTheSession);
  // The last argument 0 keeps a QT_QPA_PLATFORM the user already set.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "velumbra-batch";
  static char* argv[] = {name, nullptr};
  // Never deleted: taking it down at exit would first load the whole font
  // configuration only to free it again, a third of a short command's work.
  // The process ends right after the command, and the system takes back
  // what the application holds.
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

void WriteThroughTemporary(const std::string& path, const std::function<void(const std::string&)>& write)
{
  files::WriteReplacing(path, write);
}

void WriteOutputs(std::span<const OutputFile> outputs)
{
  // Every output is written under its temporary name before any is renamed
  // into place; what is not committed goes when the group ends.
  files::StagedFiles staged;
  try {
    // Stage hands back the temporary path each writer fills; an IoError is retold by the group
    // before it leaves.
    for (const OutputFile& output : outputs) output.Write(staged.Stage(output.Path));
  } catch (const IoError& e) {
    throw staged.Retold(e);
  }
  // Renaming starts only after every writer returned, so a failure in any write leaves all targets
  // as they were.
  staged.Commit();
}

void RequireInputFile(const std::string& path, const std::string& argument, const std::string& what)
{
  // A plain file returns at once; the further checks only choose which message explains the
  // refusal.
  if (files::IsFile(path)) return;
  if (!files::Exists(path)) throw InputError{what + " „" + argument + "“ gibt es nicht."};
  if (files::IsDirectory(path)) throw InputError{what + " „" + argument + "“ ist ein Ordner, keine Datei."};
  throw InputError{what + " „" + argument + "“ ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)."};
}

std::string NotLoadedReason(const SceneOpenOutcome& outcome)
{
  // The viewer's status line is for the window; in words here.
  const std::string words = !outcome.Reason.empty() ? outcome.Reason : "Ihre Gr\xF6\xDF" "e lie\xDF sich nicht bestimmen.";
  // The viewer's message, if any, comes first, joined to the reason by one space.
  return outcome.Message.empty() ? words : outcome.Message + " " + words;
}

void WritePngFile(const std::string& path, const Surface& picture)
{
  WriteThroughTemporary(path, [&](const std::string& temporary) { WritePng(temporary, picture); });
}

void RequireOutputFolder(const std::string& path) { files::RequireReplaceable(path); }

LoadedSet LoadSet(const std::string& setArgument, std::string_view command, bool automatic, std::ostream& err)
{
  // The name is converted before any work, so an unspellable name fails before loading starts.
  const std::string set = ProgramPath(setArgument);
  LoadedSet loaded{std::make_unique<Workspace>()};
  const SetLoadOutcome outcome = LoadChannelSet(*loaded.Ws, set);
  // Messages are printed before the checks below, so the reasons referred to in their texts are
  // already on the screen.
  for (const std::string& message : outcome.Messages)
    err << Program << " " << command << ": " << Latin1ToUtf8(message) << "\n";
  if (outcome.Kind == SetKind::None)
    throw InputError{"„" + setArgument + "“ ist kein Kanalsatz: die Endung muss IMG oder TIF sein."};
  if (outcome.ChannelFilesFound == 0)
    throw InputError{"Zu „" + setArgument + "“ wurde keine Kanaldatei gefunden."};
  // Found but none usable: the commands would go on with empty planes.
  if (outcome.ChannelsLoaded == 0)
    throw InputError{"Keine Kanaldatei von „" + setArgument + "“ ist verwendbar (die Gründe stehen darüber)."};
  // Stretch limits, point records and region marks are computed only for a set that passed all
  // three checks.
  loaded.Kind = outcome.Kind;
  loaded.FilesFound = outcome.ChannelFilesFound;
  ComputeStretchLimits(*loaded.Ws, outcome.Kind, automatic);
  LoadPointRecords(*loaded.Ws);
  AddRegionMarks(*loaded.Ws);
  return loaded;
}

Surface PictureAfterLoading(Workspace& ws)
{
  // Needed before the Surface is drawn on.
  EnsureGuiApplication();
  Surface picture(BenchPictureWidth, BenchPictureHeight, clBtnFace);
  // Channel 1 is drawn between its own stretch limits on a picture the size of the workbench's.
  ShowChannel(ws, 1, ws.Bench.StretchLimits[1], false, picture);
  return picture;
}

}  // namespace velumbra::batch
