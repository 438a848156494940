#include "batch/batch_commands.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include "cutter/demo_scene.h"
#include "cutter/scene_files.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/colour.h"
#include "platform/latin1.h"
#include "platform/picture_codecs.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "workbench/indices.h"
#include "workbench/principal_components.h"
#include "workbench/set_loader.h"
#include "workbench/views.h"
#include "workspace/workspace.h"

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

// An option: a whole number "--name N" or "--name=N" with its allowed range,
// a switch "--name" without a value (Flag set), or a text "--name T" (Text set).
struct Option {
  std::string_view Name;  // without the dashes
  int Min = 0;
  int Max = 0;
  int* Value = nullptr;
  bool* Flag = nullptr;
  std::string* Text = nullptr;
};

int ParseNumber(const Option& option, const std::string& text)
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
                                        std::span<const Option> options)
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
                                     [&](const Option& o) { return name == "--" + std::string(o.Name); });
    if (option == options.end()) throw UsageError{"unbekannte Option „" + name + "“"};
    if (option->Flag != nullptr) {
      if (equals != std::string::npos) throw UsageError{name + " erwartet keinen Wert"};
      *option->Flag = true;
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      throw UsageError{name + (option->Text != nullptr ? " braucht einen Wert" : " braucht eine Zahl")};
    }
    if (option->Text != nullptr)
      *option->Text = value;
    else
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
  const std::array options{Option{"width", 1, DemoMaxSize, &width, nullptr},
                           Option{"height", 1, DemoMaxSize, &height, nullptr}};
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

// The one argument of a command that takes a single file; no options.
std::string SingleArgument(const std::vector<std::string>& args, std::span<const Option> options,
                           const char* what)
{
  const std::vector<std::string> plain = ParseArguments(args, options);
  if (plain.empty()) throw UsageError{std::string(what) + " fehlt"};
  if (plain.size() > 1) throw UsageError{"zu viele Argumente ab „" + plain[1] + "“"};
  return plain[0];
}

const char* YesNo(bool yes) { return yes ? "ja" : "nein"; }

// --- info ---

constexpr std::string_view InfoHelp =
    "Aufruf: velumbra-batch info SZENE\n"
    "\n"
    "Öffnet SZENE so, wie der Betrachter sie öffnet, und zeigt, was er findet:\n"
    "die Art der Szene (nach der Endung: LAN, IMG, RAW, TIF, PGM, PL…, DGM),\n"
    "Pixel je Zeile, Zeilen, Kopflänge, Abtastung, Zoomfaktor, die Namen der\n"
    "Kanaldateien 1 bis 11 und ihrer Beschreibungen (vorhandene markiert), ob\n"
    "die Szene geladen ist, und Statuszeile und Meldung des Betrachters.\n"
    "\n"
    "Rückgabewert 0, wenn die Szene geladen ist, sonst 1 mit dem Grund.\n"
    "\n"
    "Optionen:\n"
    "  --help   diese Hilfe\n";

// The paint box the viewer shows a scene in.
constexpr int ViewerBoxWidth = 880;
constexpr int ViewerBoxHeight = 608;

std::string SceneKindName(int kind)
{
  switch (kind) {
    case SceneLan: return "LAN";
    case SceneImg: return "IMG";
    case SceneRaw: return "RAW";
    case SceneTif: return "TIF";
    case ScenePgm: return "PGM";
    case SceneEhfa: return "EHFA-IMG";
    case ScenePl: return "PL";
    case SceneDgm: return "DGM";
    default: return "unbekannt";
  }
}

std::string SampleModeName(int mode)
{
  switch (mode) {
    case 1: return "ein Byte je Pixel";
    case 2: return "zwei Byte je Pixel, 10-Bit-Wert";
    default: return "keine";
  }
}

// "name (vorhanden)" or "name (fehlt)" in UTF-8; "-" for no name.
std::string MarkedName(const std::string& latin1Name)
{
  if (latin1Name.empty()) return "-";
  return Latin1ToUtf8(latin1Name) + (files::IsFile(latin1Name) ? " (vorhanden)" : " (fehlt)");
}

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  const std::string sceneArgument = SingleArgument(args, {}, "SZENE");
  const std::string scene = ProgramPath(sceneArgument);
  if (!files::IsFile(scene)) throw InputError{"Die Szene „" + sceneArgument + "“ gibt es nicht."};

  const auto ws = std::make_unique<Workspace>();
  const SceneOpenOutcome outcome = OpenScene(*ws, scene, ViewerBoxWidth, ViewerBoxHeight);
  const ViewerState& v = ws->Viewer;

  out << "Szene: „" << sceneArgument << "“\n"
      << "Art: " << SceneKindName(v.SceneKind) << " (" << v.SceneKind << ")\n"
      << "Pixel je Zeile: " << v.PixelsPerLine << "\n"
      << "Zeilen: " << v.LineCount << "\n"
      << "Kopflänge: " << v.HeaderLength << " Byte\n"
      << "Abtastung: " << v.SampleMode << " (" << SampleModeName(v.SampleMode) << ")\n"
      << "Zoomfaktor: " << v.ZoomFactor << "\n"
      << "Kanäle und Beschreibungen (" << outcome.FilesFound << " Dateien gefunden):\n";
  for (std::size_t k = 1; k <= 11; ++k) {
    const std::string& channel = ws->ChannelFileNames[k];
    const std::string& doc = ws->ChannelDocNames[k];
    if (channel.empty() && doc.empty()) continue;
    out << "  " << (k < 10 ? " " : "") << k << "  " << MarkedName(channel) << "  Beschreibung: "
        << MarkedName(doc) << "\n";
  }
  out << "Geladen: " << YesNo(v.SceneLoaded) << "\n"
      << "Status: " << Latin1ToUtf8(outcome.Status) << "\n"
      << "Meldung: " << Latin1ToUtf8(outcome.Message) << "\n";
  if (v.SceneLoaded) return ExitSuccess;

  const std::string reason = !outcome.Message.empty() ? outcome.Message : outcome.Status;
  err << "velumbra-batch info: Die Szene „" << sceneArgument << "“ wurde nicht geladen"
      << (reason.empty() ? std::string() : ": " + Latin1ToUtf8(reason)) << "\n";
  return ExitFailure;
}

// --- load ---

constexpr std::string_view LoadHelp =
    "Aufruf: velumbra-batch load SATZ [--auto]\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört (z. B. „ug01.img“ für\n"
    "ug01.img … ug09.img mit ihren Beschreibungen ug01.doc …), so wie die\n"
    "Arbeitsfläche ihn lädt, und zeigt Titel und Datum aus der Beschreibung\n"
    "von Kanal 1, die Art des Satzes, die geladenen Kanäle, die Streckgrenzen\n"
    "der Kanäle 1 bis 8 und die Zahl der Punkteinträge aus „…0.doc“.\n"
    "Meldungen beim Laden erscheinen auf der Fehlerausgabe.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird.\n"
    "\n"
    "Optionen:\n"
    "  --auto   Streckgrenzen aus dem Histogramm jedes Kanals (sonst 1/255)\n"
    "  --help   diese Hilfe\n";

std::string SetKindName(SetKind kind)
{
  switch (kind) {
    case SetKind::Img: return "IMG";
    case SetKind::Tif: return "TIF";
    case SetKind::Tiled: return "gekachelte Datei (EHFA)";
    case SetKind::None: break;
  }
  return "unbekannt";
}

// Loads the set the file setArgument belongs to as the workbench loads it,
// with its stretch limits. Messages of the loading go to err under the
// command's name.
struct LoadedSet {
  std::unique_ptr<Workspace> Ws;
  SetKind Kind = SetKind::None;
  int FilesFound = 0;
};

LoadedSet LoadSet(const std::string& setArgument, std::string_view command, bool automatic, std::ostream& err)
{
  const std::string set = ProgramPath(setArgument);
  LoadedSet loaded{std::make_unique<Workspace>()};
  const SetLoadOutcome outcome = LoadChannelSet(*loaded.Ws, set);
  for (const std::string& message : outcome.Messages)
    err << Program << " " << command << ": " << Latin1ToUtf8(message) << "\n";
  if (outcome.Kind == SetKind::None)
    throw InputError{"„" + setArgument + "“ ist kein Kanalsatz: die Endung muss IMG oder TIF sein."};
  if (outcome.ChannelFilesFound == 0)
    throw InputError{"Zu „" + setArgument + "“ wurde keine Kanaldatei gefunden."};
  loaded.Kind = outcome.Kind;
  loaded.FilesFound = outcome.ChannelFilesFound;
  ComputeStretchLimits(*loaded.Ws, outcome.Kind, automatic);
  return loaded;
}

int RunLoad(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  bool automatic = false;
  const std::array options{Option{"auto", 0, 0, nullptr, &automatic}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  const LoadedSet loaded = LoadSet(setArgument, "load", automatic, err);
  const auto& ws = loaded.Ws;
  LoadPointRecords(*ws);

  out << "Satz: „" << setArgument << "“\n"
      << "Art: " << SetKindName(loaded.Kind) << "\n"
      << "Titel: " << Latin1ToUtf8(ws->Bench.SceneTitle) << "\n"
      << "Datum: " << Latin1ToUtf8(ws->SceneDate) << "\n"
      << "Kanaldateien gefunden: " << loaded.FilesFound << "\n"
      << "Kanäle geladen:";
  for (int k = 1; k <= 8; ++k)
    if (ws->ChannelCube.PlaneLoaded(k)) out << " " << k;
  out << "\n"
      << "Streckgrenzen (" << (automatic ? "automatisch" : "1/255") << "):\n";
  for (std::size_t k = 1; k <= 8; ++k) {
    const LimitPair& limits = ws->Bench.StretchLimits[k];
    out << "  Kanal " << k << ": " << limits.Lower << "/" << limits.Upper << "\n";
  }
  out << "Punkteinträge: " << ws->PointCount << "\n";
  return ExitSuccess;
}

// --- ndvi ---

constexpr std::string_view NdviHelp =
    "Aufruf: velumbra-batch ndvi SATZ [--a A] [--b B]\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört, wie „load“ und schreibt\n"
    "den Vegetationsindex (NDVI) der Kanäle A und B Byte für Byte in die\n"
    "N-Datei des Satzes (480 Zeilen zu 480 Byte), wie „NDVI>IMGN“ der\n"
    "Arbeitsfläche. Eine vorhandene N-Datei wird überschrieben.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird oder die Datei von\n"
    "Kanal A oder B fehlt.\n"
    "\n"
    "Optionen:\n"
    "  --a A    erster Kanal, 1 bis 8 (Vorgabe 4)\n"
    "  --b B    zweiter Kanal, 1 bis 8 (Vorgabe 3)\n"
    "  --help   diese Hilfe\n";

// The ChannelFileNames entry of a set's N file.
constexpr std::size_t IndexFileSlot = 10;

int RunNdvi(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  int channelA = 4;
  int channelB = 3;
  const std::array options{Option{"a", 1, 8, &channelA, nullptr}, Option{"b", 1, 8, &channelB, nullptr}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  const LoadedSet loaded = LoadSet(setArgument, "ndvi", false, err);
  Workspace& ws = *loaded.Ws;

  if (!WriteNdviFile(ws, channelA, channelB))
    throw InputError{"Zu „" + setArgument + "“ fehlt die Datei von Kanal " + std::to_string(channelA) +
                     " oder " + std::to_string(channelB) + ": keine N-Datei geschrieben."};
  const std::string& target = ws.ChannelFileNames[IndexFileSlot];
  out << "NDVI der Kanäle " << channelA << " und " << channelB << " geschrieben: "
      << Latin1ToUtf8(files::NameOf(target)) << "  " << files::SizeOf(target).value_or(0) << " Byte\n";
  return ExitSuccess;
}

// --- pca ---

constexpr std::string_view PcaHelp =
    "Aufruf: velumbra-batch pca SATZ [--stretch] [--skal N]\n"
    "\n"
    "Lädt den IMG-Satz, zu dem die Datei SATZ gehört, wie „load“ und berechnet\n"
    "die Hauptkomponenten der Kanäle 1 bis 7 wie „HaKoTrans“ der Arbeitsfläche.\n"
    "Die sieben Komponenten werden als neuer IMG-Satz „HK…1.img“ …\n"
    "„HK…7.img“ neben den geladenen geschrieben, mit Kopien der\n"
    "Beschreibungen. Zeigt die Eigenwerte und die geschriebenen Dateien.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird, der Satz kein\n"
    "IMG-Satz ist oder einer der sieben Kanäle fehlt.\n"
    "\n"
    "Optionen:\n"
    "  --stretch   die Kanäle vorher strecken (Streckgrenzen 1/255)\n"
    "  --skal N    Skalierung der Komponenten, 1 bis 10 (Vorgabe 3)\n"
    "  --help      diese Hilfe\n";

// A printer that never starts a document: a run from the command line
// prints nothing.
class NoPrinter final : public Printer {
 public:
  int PageWidth() const override { return 0; }
  int PageHeight() const override { return 0; }
  int LineHeight() const override { return 1; }
  void TextOut(int, int, const std::string&) override {}
  void DrawPicture(const Rect&, const Surface&) override {}

 protected:
  bool DoBegin(const std::string&) override { return false; }
  void DoEnd() override {}
  void DoNewPage() override {}
  void DoSetFont(const FontSpec&) override {}
};

std::string FormatNumber(double value)
{
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

int RunPca(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  bool stretch = false;
  int scale = 3;
  const std::array options{Option{"stretch", 0, 0, nullptr, &stretch},
                           Option{"skal", 1, 10, &scale, nullptr}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  const LoadedSet loaded = LoadSet(setArgument, "pca", false, err);
  Workspace& ws = *loaded.Ws;

  ws.Bench.Pca.Stretch = stretch;
  ws.Bench.Pca.Scale = scale;
  ws.Bench.Pca.Print = false;
  NoPrinter printer;
  const PcaResult result = RunPrincipalComponents(ws, printer);
  switch (result.Status) {
    case PcaStatus::Done: break;
    case PcaStatus::NoSetLoaded:
      throw InputError{"„" + setArgument + "“ wurde nicht geladen: keine Hauptkomponenten berechnet."};
    case PcaStatus::WrongExtension:
      throw InputError{"Die Hauptkomponenten brauchen einen IMG-Satz; „" + setArgument + "“ ist keiner."};
    case PcaStatus::InputMissing:
      throw InputError{Latin1ToUtf8(result.MissingInput) + " fehlt: keine Hauptkomponenten berechnet."};
  }

  out << "Hauptkomponenten von „" << setArgument << "“ (Skalierung " << scale
      << (stretch ? ", gestreckt" : "") << "):\n"
      << "Eigenwerte:\n";
  for (std::size_t k = 0; k < PcaChannels; ++k)
    out << "  " << k + 1 << ": " << FormatNumber(result.Eigenvalues[k]) << "\n";
  out << "Geschriebene Dateien:\n";
  for (const std::string& name : result.FilesWritten)
    out << "  " << Latin1ToUtf8(files::NameOf(name)) << "  " << files::SizeOf(name).value_or(0) << " Byte\n";
  return ExitSuccess;
}

// --- view ---

constexpr std::string_view ViewHelp =
    "Aufruf: velumbra-batch view SATZ (--channel K | --composite R,G,B)\n"
    "                            [--palette N] [--grey] --out DATEI.png\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört, wie „load“ und zeichnet\n"
    "das Bild der Arbeitsfläche (522 × 480 Pixel, rechts Legende und\n"
    "Farbskala) als PNG-Datei: einen Kanal oder ein Dreikanalbild aus den\n"
    "Kanälen R, G und B, mit den Streckgrenzen 1/255. Eine vorhandene Datei\n"
    "wird ersetzt.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird oder die Datei nicht\n"
    "geschrieben werden kann.\n"
    "\n"
    "Optionen:\n"
    "  --channel K         Kanal K, 1 bis 8\n"
    "  --composite R,G,B   Dreikanalbild, jeder Kanal 1 bis 8\n"
    "  --palette N         Farbpalette für einen Kanal, 1 bis 13 (Vorgabe 3)\n"
    "  --grey              einen Kanal in Grautönen statt mit der Palette\n"
    "  --out DATEI         die PNG-Datei, die geschrieben wird\n"
    "  --help              diese Hilfe\n";

constexpr int PictureWidth = 522;
constexpr int PictureHeight = 480;

// Text on the picture needs a running GUI application; without a desktop
// an offscreen one does.
void EnsureGuiApplication()
{
  if (QGuiApplication::instance() != nullptr) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "velumbra-batch";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// "R,G,B" with each channel 1..8.
std::array<int, 3> ParseComposite(const std::string& text)
{
  std::array<int, 3> channels{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const std::size_t comma = text.find(',', start);
    const bool last = i + 1 == channels.size();
    if (last != (comma == std::string::npos))
      throw UsageError{"--composite: „" + text + "“ sind nicht drei Kanäle R,G,B"};
    const std::string part = text.substr(start, last ? std::string::npos : comma - start);
    channels[i] = ParseNumber(Option{"composite", 1, 8}, part);
    start = comma + 1;
  }
  return channels;
}

// Writes the picture under a temporary name beside path and renames it, so
// that a failed run leaves no half-written file.
void WritePngFile(const std::string& path, const Surface& picture)
{
  const std::string temporary = path + ".tmp";
  try {
    WritePng(temporary, picture);
    if (std::rename(files::ToNative(temporary).c_str(), files::ToNative(path).c_str()) != 0)
      throw IoError::FromErrno(path, errno);
  } catch (...) {
    if (files::IsFile(temporary)) files::Remove(temporary);
    throw;
  }
}

int RunView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  int channel = 0;
  std::string composite;
  int palette = 3;
  bool grey = false;
  std::string outArgument;
  const std::array options{Option{"channel", 1, 8, &channel, nullptr},
                           Option{"composite", 0, 0, nullptr, nullptr, &composite},
                           Option{"palette", 1, 13, &palette, nullptr},
                           Option{"grey", 0, 0, nullptr, &grey},
                           Option{"out", 0, 0, nullptr, nullptr, &outArgument}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  if ((channel == 0) == composite.empty()) throw UsageError{"genau eins von --channel und --composite angeben"};
  std::array<int, 3> rgb{};
  if (!composite.empty()) rgb = ParseComposite(composite);
  if (outArgument.empty()) throw UsageError{"--out fehlt"};
  const std::string outPath = ProgramPath(outArgument);

  const LoadedSet loaded = LoadSet(setArgument, "view", false, err);
  Workspace& ws = *loaded.Ws;

  EnsureGuiApplication();
  Surface picture(PictureWidth, PictureHeight, clBtnFace);
  std::string title;
  if (channel != 0) {
    ChoosePalette(ws, palette, picture);
    title = ShowChannel(ws, channel, ws.Bench.StretchLimits[static_cast<std::size_t>(channel)], !grey, picture);
  } else {
    title = ShowComposite(ws, rgb[0], rgb[1], rgb[2], ws.Bench.StretchLimits, picture);
  }
  WritePngFile(outPath, picture);

  out << Latin1ToUtf8(title) << "\n"
      << "Bild " << PictureWidth << " × " << PictureHeight << " geschrieben: „" << outArgument << "“\n";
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
    Command{"info", "zeigen, was der Betrachter beim Öffnen einer Szene findet", InfoHelp, RunInfo},
    Command{"load", "einen Kanalsatz laden wie die Arbeitsfläche (IMG, TIF)", LoadHelp, RunLoad},
    Command{"ndvi", "den NDVI zweier Kanäle in die N-Datei des Satzes schreiben", NdviHelp, RunNdvi},
    Command{"pca", "die Hauptkomponenten der Kanäle 1 bis 7 als HK-Satz schreiben", PcaHelp, RunPca},
    Command{"view", "ein Bild der Arbeitsfläche als PNG-Datei schreiben", ViewHelp, RunView},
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
