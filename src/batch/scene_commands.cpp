// The commands on raw scenes, as the scene viewer opens them: demo, info.
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "cutter/demo_scene.h"
#include "cutter/scene_files.h"
#include "platform/files.h"
#include "workspace/workspace.h"

namespace velumbra::batch {

namespace {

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

// German names of the demo channels in channel order, printed beside each channel file.
constexpr std::array<std::string_view, DemoChannelCount> DemoBandNames{
    "Küste/Aerosol", "Blau", "Grün", "Rot", "nahes Infrarot", "kurzwelliges Infrarot 1",
    "kurzwelliges Infrarot 2"};

int RunDemo(const std::vector<std::string>& args, std::ostream& out, std::ostream&)
{
  int width = 3000;
  int height = 3000;
  // Both sizes are limited from 1 to DemoMaxSize; a value outside that range is a UsageError.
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
  // The channel files come first, then the descriptions: written[DemoChannelCount] is the first
  // description and back() the last.
  const std::vector<std::string> written = DemoSceneFiles(folder);
  for (int k = 0; k < DemoChannelCount; ++k) {
    const std::string& name = written[static_cast<std::size_t>(k)];
    // A file whose size cannot be read is shown as 0 Byte.
    out << "  " << Latin1ToUtf8(files::NameOf(name)) << "  " << files::SizeOf(name).value_or(0)
        << " Byte  Kanal " << k + 1 << ": " << DemoBandNames[static_cast<std::size_t>(k)] << "\n";
  }
  out << "  " << Latin1ToUtf8(files::NameOf(written[DemoChannelCount])) << " … "
      << Latin1ToUtf8(files::NameOf(written.back())) << "  Beschreibungen der Kanäle\n"
      << "Im Betrachter „demo1.lan“ laden; Vegetationsindex (NDVI) aus den Kanälen 5 und 4.\n";
  return ExitSuccess;
}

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

// Names for the viewer's scene kinds; the caller also prints the number itself, so an unknown kind
// remains visible.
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

// Sample mode 1 is one byte per pixel, 2 is two bytes carrying a 10-bit value; any other value is
// shown as none.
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
  // An empty name stands for an unused slot and is shown as "-".
  if (latin1Name.empty()) return "-";
  return Latin1ToUtf8(latin1Name) + (files::IsFile(latin1Name) ? " (vorhanden)" : " (fehlt)");
}

int RunInfo(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  const std::string sceneArgument = SingleArgument(args, {}, "SZENE");
  const std::string scene = ProgramPath(sceneArgument);
  // Checked before opening, so a missing name, a folder or a device gives a clear InputError
  // instead of a viewer message.
  RequireInputFile(scene, sceneArgument, "Die Szene");

  const auto ws = std::make_unique<Workspace>();
  // The scene is opened for a paint box the size of the viewer's, so the zoom factor printed below
  // matches the window's.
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
  // Slots 1 to 11 are shown; a slot with neither a channel nor a description name is skipped.
  for (std::size_t k = 1; k <= 11; ++k) {
    const std::string& channel = ws->ChannelFileNames[k];
    const std::string& doc = ws->ChannelDocNames[k];
    if (channel.empty() && doc.empty()) continue;
    // One-digit slot numbers get a leading space so the columns line up up to 11.
    out << "  " << (k < 10 ? " " : "") << k << "  " << MarkedName(channel) << "  Beschreibung: "
        << MarkedName(doc) << "\n";
  }
  out << "Geladen: " << YesNo(v.SceneLoaded) << "\n"
      << "Status: " << Latin1ToUtf8(outcome.Status) << "\n"
      << "Meldung: " << Latin1ToUtf8(outcome.Message) << "\n";
  // The report above is printed either way; only a scene that did not load returns 1, with its
  // reason on err.
  if (v.SceneLoaded) return ExitSuccess;

  err << "velumbra-batch info: Die Szene „" << sceneArgument << "“ wurde nicht geladen: "
      << Latin1ToUtf8(NotLoadedReason(outcome)) << "\n";
  return ExitFailure;
}

}  // namespace

// The table entry for demo, with the help text and the handler above.
Command DemoCommand()
{
  return {"demo", "eine synthetische Demo-Szene schreiben (sieben LAN-Kanäle)", DemoHelp, RunDemo};
}

// The table entry for info, with the help text and the handler above.
Command InfoCommand()
{
  return {"info", "zeigen, was der Betrachter beim Öffnen einer Szene findet", InfoHelp, RunInfo};
}

}  // namespace velumbra::batch
