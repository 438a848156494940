// The command that imports satellite products as a LAN scene: import.
#include <climits>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "cutter/satellite_import.h"
#include "platform/files.h"

namespace velumbra::batch {

namespace {

// The command's --help text, returned with the command entry.
constexpr std::string_view ImportHelp =
    "Aufruf: velumbra-batch import DATEI … --out ORDNER --name NAME [Optionen]\n"
    "\n"
    "Macht aus Satellitendaten eine LAN-Szene, die der Betrachter öffnet: die\n"
    "Kanaldateien NAME1.lan … NAMEk.lan (k höchstens 8) und ihre Beschreibungen\n"
    "NAME1.DOC … im Ordner ORDNER. DATEI sind GeoTIFF- oder JPEG-2000-Bänder\n"
    "(8, 16 oder 32 Bit ganzzahlig oder Gleitkomma), eine Datei mit mehreren\n"
    "Bändern oder die Metadatendatei einer Landsat-8/9-Szene (*_MTL.txt), die für\n"
    "ihre Bänder B1 bis B7 daneben steht.\n"
    "\n"
    "Das erste gewählte Band gibt das Raster vor; jedes andere Band wird darauf\n"
    "gebracht (nächster Nachbar: ein 20-m-Band auf einem 10-m-Band wiederholt\n"
    "jedes Pixel 2 × 2). Jeder Kanal wird zwischen den Perzentilen LO und HI\n"
    "seiner gültigen Pixel (ungleich dem Fehlwert der Datei, sonst ungleich 0)\n"
    "auf 1 bis 254 gestreckt; ungültige Pixel werden 0.\n"
    "\n"
    "Die Dateien entstehen unter vorläufigen Namen und werden erst am Ende\n"
    "umbenannt: ein Fehler lässt den Ordner, wie er war. Ausgabe je Kanal: das\n"
    "Quellband und die Grenzen der Streckung.\n"
    "\n"
    "Rückgabewert 0, wenn die Szene geschrieben ist; 1 bei unlesbaren oder\n"
    "unpassenden Daten oder einem Schreibfehler; 2 bei falschem Aufruf.\n"
    "\n"
    "Optionen:\n"
    "  --out ORDNER          Zielordner (muss bestehen)\n"
    "  --name NAME           Name der Szene\n"
    "  --bands B,B,…         die Bänder in der Reihenfolge der Kanäle; gezählt\n"
    "                        über alle Dateien ab 1 (bei einer Datei mit\n"
    "                        mehreren Bändern: ihre Bandnummern); Vorgabe: die\n"
    "                        ersten 8\n"
    "  --percent LO,HI       Perzentile in Prozent, z. B. 0.5,99.5 (Vorgabe 1,99)\n"
    "  --window X,Y,W,H      Ausschnitt in Pixeln des ersten Bands\n"
    "  --date TT-MM-JJJJ     Aufnahmedatum (Vorgabe: aus den Metadaten)\n"
    "  --satellite TEXT      Satellit (Vorgabe: aus den Metadaten)\n"
    "  --list                nur die Bänder der Dateien zeigen\n"
    "  --help                diese Hilfe\n";

// Unlike ParseNumberList this takes any number of parts: "4,3,2" gives {4,3,2}, and an empty part
// such as "4,,2" fails in ParseNumber under the name bands.
std::vector<int> ParseBands(const std::string& text)
{
  std::vector<int> bands;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // When no comma is left, npos minus start still reaches the end of the text, so the last part
    // is read whole.
    bands.push_back(ParseNumber(Option{"bands", 1, 9999}, text.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return bands;
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream&)
{
  std::string outArgument, name, bands, percent, window, date, satellite;
  bool list = false;
  // Every option except the list switch is kept as text and parsed further below, once it is known
  // which of them were given.
  const std::vector<Option> options{
      Option{"out", 0, 0, nullptr, nullptr, &outArgument},     Option{"name", 0, 0, nullptr, nullptr, &name},
      Option{"bands", 0, 0, nullptr, nullptr, &bands},         Option{"percent", 0, 0, nullptr, nullptr, &percent},
      Option{"window", 0, 0, nullptr, nullptr, &window},       Option{"date", 0, 0, nullptr, nullptr, &date},
      Option{"satellite", 0, 0, nullptr, nullptr, &satellite}, Option{"list", 0, 0, nullptr, &list}};
  const std::vector<std::string> fileArguments = ParseArguments(args, options);
  // At least one input is needed even for --list.
  if (fileArguments.empty()) throw UsageError{"DATEI fehlt"};
  std::vector<std::string> inputs;
  for (const std::string& f : fileArguments) inputs.push_back(ProgramPath(f));

  ImportOptions o;
  // With --list nothing is written, so --out and --name are required only without it.
  if (!list) {
    if (outArgument.empty()) throw UsageError{"--out fehlt"};
    if (name.empty()) throw UsageError{"--name fehlt"};
    o.Folder = ProgramPath(outArgument);
    o.Name = ProgramPath(name);
  }
  if (!bands.empty()) o.Bands = ParseBands(bands);
  if (!percent.empty()) {
    const std::size_t comma = percent.find(',');
    const auto low = ParsePercent(percent.substr(0, comma));
    // Without a comma there is no HI, and the check below rejects the value; "0.5,99.5" sets LO
    // 0.5 and HI 99.5.
    const auto high = comma == std::string::npos ? std::nullopt : ParsePercent(percent.substr(comma + 1));
    if (!low || !high || *low > *high)
      throw UsageError{"--percent: „" + percent + "“ sind nicht zwei Prozentwerte LO,HI von 0 bis 100 mit LO ≤ HI"};
    o.LowPercentile = *low;
    o.HighPercentile = *high;
  }
  if (!window.empty()) {
    // Four numbers, each from 0 to INT_MAX, taken in the order X, Y, W, H.
    const std::vector<int> w = ParseNumberList("window", window, 4, 0, INT_MAX);
    o.Window = ImportWindow{w[0], w[1], w[2], w[3]};
  }
  if (!date.empty()) {
    // Only the TT-MM-JJJJ shape is tested here; the digits are passed on as given.
    if (!std::regex_match(date, std::regex("[0-9]{2}-[0-9]{2}-[0-9]{4}")))
      throw UsageError{"--date: „" + date + "“ hat nicht die Form TT-MM-JJJJ"};
    o.Date = date;
  }
  o.Satellite = ProgramPath(satellite);

  // The bands of all inputs are listed before importing; the listing also gives the band numbering
  // that --bands counts in.
  const SceneSource source = ListSourceBands(inputs);
  if (list) {
    for (std::size_t i = 0; i < source.Bands.size(); ++i)
      out << "Band " << i + 1 << ": " << Latin1ToUtf8(source.Bands[i].Title) << " aus „"
          << Latin1ToUtf8(files::NameOf(source.Bands[i].File)) << "“\n";
    return ExitSuccess;
  }
  const ImportResult r = ImportScene(source, o);
  for (std::size_t k = 0; k < r.Channels.size(); ++k) {
    const ImportedChannel& c = r.Channels[k];
    // The band behind channel k: the k-th --bands entry, or k+1 when none were given. With --bands
    // 4,3,2, channel 1 comes from band 4, which is source.Bands[3].
    const int pick = o.Bands.empty() ? static_cast<int>(k) + 1 : o.Bands[k];
    const SourceBand& b = source.Bands[static_cast<std::size_t>(pick - 1)];
    out << "Kanal " << k + 1 << ": " << Latin1ToUtf8(c.Band) << " aus „" << Latin1ToUtf8(files::NameOf(b.File))
        << "“, unten " << c.Low << ", oben " << c.High << " → „" << Latin1ToUtf8(files::NameOf(c.File)) << "“\n";
  }
  return ExitSuccess;
}

}  // namespace

// The table entry for import, with the help text and the handler above.
Command ImportCommand()
{
  return {"import", "Satellitendaten (GeoTIFF, JPEG 2000, Landsat-Metadaten) als LAN-Szene einlesen", ImportHelp,
          RunImport};
}

}  // namespace velumbra::batch
