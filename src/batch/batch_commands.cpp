#include "batch/batch_commands.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <ostream>
#include <span>
#include <string_view>

#include "cutter/demo_scene.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/latin1.h"

namespace velumbra::batch {

namespace {

constexpr std::string_view Program = "velumbra-batch";

// A wrong command line; the text says what was wrong.
struct UsageError {
  std::string Text;
};

// Input the command cannot work with (as opposed to a wrong command line).
struct InputError {
  std::string Text;
};

// Program texts and file names are Latin-1; the terminal wants UTF-8.
std::string Latin1ToUtf8(const std::string& latin1)
{
  const QByteArray utf8 = ToQt(latin1).toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// The program's (Latin-1) name for a path given on the command line.
std::string ProgramPath(const std::string& argument)
{
  const QString name =
      QFile::decodeName(QByteArray(argument.data(), static_cast<qsizetype>(argument.size())));
  if (!IsLatin1(name))
    throw InputError{"Der Name „" + argument + "“ enthält Zeichen, die VELUMBRA nicht schreiben kann."};
  return FromQt(name);
}

// A whole-number option "--name N" or "--name=N" and its allowed range.
struct IntOption {
  std::string_view Name;  // without the dashes
  int Min = 0;
  int Max = 0;
  int* Value = nullptr;
};

int ParseNumber(const IntOption& option, const std::string& text)
{
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < option.Min || value > option.Max) {
    throw UsageError{"--" + std::string(option.Name) + ": „" + text + "“ ist keine ganze Zahl von " +
                     std::to_string(option.Min) + " bis " + std::to_string(option.Max)};
  }
  return value;
}

// Sets the options it finds and returns the other arguments in order. After
// "--" every argument counts as a plain one.
std::vector<std::string> ParseArguments(const std::vector<std::string>& args,
                                        std::span<const IntOption> options)
{
  std::vector<std::string> plain;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      plain.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&](const IntOption& o) { return name == "--" + std::string(o.Name); });
    if (option == options.end()) throw UsageError{"unbekannte Option „" + name + "“"};
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      throw UsageError{name + " braucht eine Zahl"};
    }
    *option->Value = ParseNumber(*option, value);
  }
  return plain;
}

// --- demo ---

constexpr std::string_view DemoHelp =
    "Aufruf: velumbra-batch demo ORDNER [--width N] [--height N]\n"
    "\n"
    "Schreibt eine synthetische Satellitenszene mit sieben Kanälen in ORDNER\n"
    "(er wird angelegt, wenn er fehlt): demo1.lan … demo7.lan und ihre\n"
    "Beschreibungen demo1.doc … demo7.doc. Vorhandene Dateien werden\n"
    "überschrieben. Die Szene zeigt Fluss und See, Wald, Wiesen, Felder, eine\n"
    "Stadt, eine Kiesgrube und Haufenwolken mit ihren Schatten; sie ist bei\n"
    "jedem Aufruf dieselbe.\n"
    "\n"
    "Kanäle: 1 Küste/Aerosol, 2 Blau, 3 Grün, 4 Rot, 5 nahes Infrarot,\n"
    "6 kurzwelliges Infrarot 1, 7 kurzwelliges Infrarot 2.\n"
    "\n"
    "Optionen:\n"
    "  --width N    Pixel je Zeile, 1 bis 65535 (Vorgabe 3000)\n"
    "  --height N   Zeilen, 1 bis 65535 (Vorgabe 3000)\n"
    "  --help       diese Hilfe\n";

constexpr std::array<std::string_view, DemoChannelCount> DemoBandNames{
    "Küste/Aerosol", "Blau", "Grün", "Rot", "nahes Infrarot", "kurzwelliges Infrarot 1",
    "kurzwelliges Infrarot 2"};

int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream&)
{
  int width = 3000;
  int height = 3000;
  const std::array options{IntOption{"width", 1, DemoMaxSize, &width},
                           IntOption{"height", 1, DemoMaxSize, &height}};
  const std::vector<std::string> plain = ParseArguments(args, options);
  if (plain.empty()) throw UsageError{"ORDNER fehlt"};
  if (plain.size() > 1) throw UsageError{"zu viele Argumente ab „" + plain[1] + "“"};
  const std::string& folderArgument = plain[0];
  const std::string folder = ProgramPath(folderArgument);

  WriteDemoScene(folder, width, height);

  out << "Demo-Szene mit " << width << " × " << height << " Pixeln in „" << folderArgument
      << "“ geschrieben:\n";
  const std::vector<std::string> written = DemoSceneFiles(folder);
  for (int k = 0; k < DemoChannelCount; ++k) {
    const std::string& name = written[static_cast<std::size_t>(k)];
    out << "  " << Latin1ToUtf8(files::NameOf(name)) << "  " << files::SizeOf(name).value_or(0)
        << " Byte  Kanal " << k + 1 << ": " << DemoBandNames[static_cast<std::size_t>(k)] << "\n";
  }
  out << "  " << Latin1ToUtf8(files::NameOf(written[DemoChannelCount])) << " … "
      << Latin1ToUtf8(files::NameOf(written.back())) << "  Beschreibungen der Kanäle\n"
      << "Im Betrachter „demo1.lan“ laden; Vegetationsindex (NDVI) aus den Kanälen 5 und 4.\n";
  return ExitSuccess;
}

// --- The command table ---

using CommandHandler = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct Command {
  std::string_view Name;
  std::string_view Summary;  // one line in the tool's help
  std::string_view Help;     // the command's --help
  CommandHandler Run;
};

constexpr std::array Commands{
    Command{"demo", "eine synthetische Demo-Szene schreiben (sieben LAN-Kanäle)", DemoHelp, RunDemo},
};

void PrintToolHelp(std::ostream& out)
{
  std::size_t nameWidth = 0;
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
  try {
    return command->Run(rest, out, err);
  } catch (const UsageError& e) {
    return UsageFailure(err, who, e.Text, who + " --help");
  } catch (const InputError& e) {
    err << who << ": " << e.Text << "\n";
  } catch (const IoError& e) {
    err << who << ": " << Latin1ToUtf8(e.UserText()) << "\n";
  } catch (const std::exception& e) {
    err << who << ": " << Latin1ToUtf8(e.what()) << "\n";
  }
  return ExitFailure;
}

}  // namespace velumbra::batch
