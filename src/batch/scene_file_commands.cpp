// The commands on scene files themselves, as the viewer's file tools work on
// them: dgm (four elevation tiles joined), header (the inspector's lines).
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "cutter/elevation_import.h"
#include "cutter/scene_headers.h"
#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra::batch {

namespace {

// --- dgm ---

constexpr std::string_view DgmHelp =
    "Aufruf: velumbra-batch dgm OL OR UL UR --divisor 4|8|16|32|0 [--out DATEI]\n"
    "\n"
    "Setzt vier Kacheln eines Höhenmodells (1201 × 1201 Werte zu 16 Bit, höheres\n"
    "Byte zuerst, wie die .hgt-Kacheln) zu einem Höhenbild von 2400 × 2400\n"
    "Pixeln zusammen, wie „4*hgt->dgm4“ … „4*hgt->dgmO“ im Betrachter: OL oben\n"
    "links, OR oben rechts, UL unten links, UR unten rechts. Von jeder Kachel\n"
    "zählen die ersten 1200 Zeilen und Spalten (die letzte wiederholt die\n"
    "Nachbarkachel).\n"
    "\n"
    "Mit --divisor 4, 8, 16 oder 32 wird jeder Wert (als Zahl 0 bis 65535)\n"
    "durch den Teiler geteilt und nur das untere Byte behalten (ein Byte je\n"
    "Pixel, 5 760 000 Byte); mit 0 bleiben die zwei Byte unverändert\n"
    "(11 520 000 Byte). Der Betrachter öffnet das Ergebnis als DGM-Szene.\n"
    "\n"
    "Alle vier Kacheln werden vorher geprüft (vorhanden, mindestens 1200 Zeilen\n"
    "zu 2402 Byte); bei einem Fehler entsteht keine Datei und eine vorhandene\n"
    "bleibt unberührt.\n"
    "\n"
    "Rückgabewert 0, wenn das Höhenbild geschrieben ist; 1 bei einer fehlenden\n"
    "oder zu kurzen Kachel oder einem Schreibfehler; 2 bei falschem Aufruf.\n"
    "\n"
    "Optionen:\n"
    "  --divisor N   4, 8, 16, 32 oder 0 (ohne Teilung)\n"
    "  --out DATEI   die Ausgabedatei (Vorgabe wie im Betrachter: karte4.DGM …\n"
    "                karte0.DGM im aktuellen Ordner)\n"
    "  --help        diese Hilfe\n";

// Joins four elevation tiles into one height picture as the viewer's dgm buttons do. Every check
// of the call comes first and throws UsageError, so a wrong call reads no tile and writes nothing.
// Only then are the paths resolved and JoinElevationTiles run.
int RunDgm(const std::vector<std::string>& args, std::ostream& out, std::ostream&)
{
  // -1 means the option was not given. 0 is itself a valid divisor (both bytes kept), and the
  // option's range of 0 to 32 still admits values such as 3, which IsElevationDivisor then turns
  // away.
  int divisor = -1;
  std::string outArgument;
  const std::array options{Option{"divisor", 0, 32, &divisor},
                           Option{"out", 0, 0, nullptr, nullptr, &outArgument}};
  const std::vector<std::string> plain = ParseArguments(args, options);
  // The plain arguments are the tiles in a fixed order: top left, top right, bottom left, bottom
  // right. A fifth argument is quoted in the message.
  if (plain.size() < 4) throw UsageError{"vier Kacheln angeben: oben links, oben rechts, unten links, unten rechts"};
  if (plain.size() > 4) throw UsageError{"zu viele Argumente ab „" + plain[4] + "“"};
  if (divisor < 0) throw UsageError{"--divisor fehlt"};
  if (!IsElevationDivisor(divisor))
    throw UsageError{"--divisor: " + std::to_string(divisor) + " ist keiner von 4, 8, 16, 32 und 0"};
  ElevationTiles tiles;
  // Each tile goes through ProgramPath in argument order, so tiles[0] is always the top left tile.
  for (std::size_t i = 0; i < 4; ++i) tiles[i] = ProgramPath(plain[i]);
  // Without --out, the default name follows the divisor as the help describes, from karte4.DGM for
  // 4 to karte0.DGM for 0.
  const std::string output = outArgument.empty() ? ElevationOutputName(divisor) : ProgramPath(outArgument);
  // The output folder is checked before JoinElevationTiles reads any tile.
  RequireOutputFolder(output);

  JoinElevationTiles(tiles, divisor, output);
  // The size is read back from the written file. When it cannot be read, 0 Byte is shown instead
  // of failing the command.
  out << "Höhenbild 2400 × 2400 geschrieben: „" << Latin1ToUtf8(output) << "“ ("
      << files::SizeOf(output).value_or(0) << " Byte)\n";
  return ExitSuccess;
}

// --- header ---

constexpr std::string_view HeaderHelp =
    "Aufruf: velumbra-batch header DATEI\n"
    "\n"
    "Zeigt den Kopf einer LAN-, PGM- oder TIF-Datei so, wie „AnaTIF“ (und der\n"
    "Knopf „H“) des Betrachters ihn auf das Bild schreibt, eine Zeile je Zeile:\n"
    "LAN Format, Breite und Höhe; PGM die Textzeilen des Kopfes; TIF Byte-\n"
    "Reihenfolge, Kopf- und Bildlängen, Dateigröße und die Einträge des\n"
    "TIF-Verzeichnisses (Tag, Typ, Anzahl, Wert).\n"
    "\n"
    "Rückgabewert 0, wenn der Kopf gezeigt ist; 1, wenn die Datei fehlt, keine\n"
    "brauchbare TIF-Datei ist oder ihre Endung nicht LAN, PGM oder TIF ist.\n"
    "\n"
    "Optionen:\n"
    "  --help   diese Hilfe\n";

// Prints a scene file's header as the viewer's inspector lines, one per output line, converted
// from Latin-1. A missing file, an inspector message or an empty line list each end in InputError.
int RunHeader(const std::vector<std::string>& args, std::ostream& out, std::ostream&)
{
  const std::string fileArgument = SingleArgument(args, {}, "DATEI");
  const std::string file = ProgramPath(fileArgument);
  // Messages quote the argument as typed, while the check and the inspection use the resolved
  // path.
  if (!files::IsFile(file)) throw InputError{"Die Datei „" + fileArgument + "“ gibt es nicht."};
  const Inspection inspection = InspectSceneFile(file);
  // A non-empty Message is reported first, whatever Lines holds.
  if (!inspection.Message.empty()) throw InputError{"„" + fileArgument + "“: " + Latin1ToUtf8(inspection.Message)};
  // No message and no lines means the file's type has no header the viewer shows.
  if (inspection.Lines.empty())
    throw InputError{"„" + fileArgument + "“: nur LAN-, PGM- und TIF-Dateien haben einen Kopf, den der Betrachter zeigt."};
  for (const InspectorLine& line : inspection.Lines) out << Latin1ToUtf8(line.Text) << "\n";
  return ExitSuccess;
}

}  // namespace

// Each factory bundles the name, one-line summary, help text and runner. The runners stay in the
// anonymous namespace and are reached only through these.
Command DgmCommand()
{
  return {"dgm", "vier Höhen-Kacheln zu einem DGM-Höhenbild zusammensetzen", DgmHelp, RunDgm};
}

Command HeaderCommand()
{
  return {"header", "den Kopf einer LAN-, PGM- oder TIF-Datei zeigen wie „AnaTIF“", HeaderHelp, RunHeader};
}

}  // namespace velumbra::batch
