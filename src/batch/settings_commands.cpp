// The workbench's settings without windows: settings shows, loads and saves
// the settings block (".EIN") of a loaded set, as "Merken", "Holen",
// "Speichern" and "Laden" do.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "platform/files.h"
#include "workbench/bench_settings.h"
#include "workbench/classifiers.h"
#include "workspace/workspace.h"

namespace velumbra::batch {

namespace {

constexpr std::string_view SettingsHelp =
    "Aufruf: velumbra-batch settings SATZ [--load DATEI.EIN] [--save DATEI.EIN]\n"
    "                                [--auto]\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört, wie „load“ und zeigt die\n"
    "Einstellungen der Arbeitsfläche: die Streckgrenzen der Kanäle 1 bis 8, den\n"
    "Histogrammkanal, die Kanäle A und B, das Dreikanalbild, die Schwellen von\n"
    "MiDi, Maxlik und Maha, Clusterzahl und Radius, die fünf\n"
    "Klassifikationskanäle und die Palette.\n"
    "\n"
    "Mit --load werden sie aus einer Einstellungsdatei gelesen wie mit „Laden“\n"
    "(jede der 50 Zeilen hält einen Wert + 1000; eine Zeile, die keine Zahl ist,\n"
    "lässt ihren Wert stehen), mit --save wie mit „Speichern“ geschrieben (eine\n"
    "vorhandene Datei wird ersetzt). Beide zusammen: erst laden, dann speichern.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird oder eine Datei nicht\n"
    "gelesen oder geschrieben werden kann.\n"
    "\n"
    "Optionen:\n"
    "  --load DATEI   Einstellungen aus der Datei laden\n"
    "  --save DATEI   Einstellungen in die Datei schreiben\n"
    "  --auto         Streckgrenzen aus dem Histogramm jedes Kanals (sonst 1/255)\n"
    "  --help         diese Hilfe\n";

// Shows a loaded set's workbench settings, optionally loading and saving them. The order is fixed:
// load the set, set the start values, read the spins, replace them from --load, print, then keep
// and save. With --load and --save together, the saved file therefore holds what was just loaded.
int RunSettings(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  std::string loadArgument;
  std::string saveArgument;
  bool automatic = false;
  const std::array options{Option{"load", 0, 0, nullptr, nullptr, &loadArgument},
                           Option{"save", 0, 0, nullptr, nullptr, &saveArgument},
                           Option{"auto", 0, 0, nullptr, &automatic}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  // The save folder is checked before the set is loaded, so a bad --save path fails before any
  // work is done.
  const std::string savePath = saveArgument.empty() ? std::string() : ProgramPath(saveArgument);
  if (!savePath.empty()) RequireOutputFolder(savePath);
  const LoadedSet loaded = LoadSet(setArgument, "settings", automatic, err);
  Workspace& ws = *loaded.Ws;
  SetAnalysisStartValues(ws);

  BenchSpins spins = SpinsAfterLoading(ws);
  if (!loadArgument.empty()) {
    // As in the workbench: entries the file does not set keep what the block
    // held, which is nothing before "Merken".
    LoadSettingsFile(ws, ProgramPath(loadArgument));
    spins = RestoreSettings(ws);
    out << "Geladen: „" << loadArgument << "“\n";
  }
  const auto limits = StretchLimitsOf(spins);
  out << "Streckgrenzen:\n";
  // The limits come from the spins, so after --load they show the file's values rather than those
  // from loading.
  for (std::size_t k = 1; k <= 8; ++k) out << "  Kanal " << k << ": " << limits[k].Lower << "/" << limits[k].Upper << "\n";
  // Spin entries 11 to 16 hold the histogram channel, channels A and B, and the composite's R, G
  // and B.
  out << "Histogrammkanal: " << spins[11] << "\n"
      << "Kanäle A und B: " << spins[12] << ", " << spins[13] << "\n"
      << "Dreikanalbild R, G, B: " << spins[14] << ", " << spins[15] << ", " << spins[16] << "\n"
      << "Schwellen MiDi, Maxlik, Maha: " << ws.ThresholdMiDi << ", " << ws.ThresholdMaxLik << ", "
      << ws.ThresholdMaha << "\n"
      << "Cluster: höchstens " << ws.Bench.ClusterMax << ", Radius " << ws.Bench.ClusterRadius << "\n"
      << "Klassifikationskanäle:";
  // ClassifyChannels is read at indices 1 to 5, so entry 0 is never shown.
  for (std::size_t c = 1; c <= 5; ++c) out << " " << ws.ClassifyChannels[c];
  out << "\n"
      << "Palette: " << ws.Bench.PaletteNumber << "\n";
  if (!savePath.empty()) {
    // KeepSettings puts the spins into the settings block before SaveSettingsFile writes it, so
    // the file holds the values printed above.
    KeepSettings(ws, spins);
    SaveSettingsFile(ws, savePath);
    out << "Gespeichert: „" << saveArgument << "“\n";
  }
  return ExitSuccess;
}

}  // namespace

// Registers settings with its summary, help text and runner.
Command SettingsCommand()
{
  return {"settings", "die Einstellungen der Arbeitsfläche zeigen, laden und speichern (.EIN)", SettingsHelp,
          RunSettings};
}

}  // namespace velumbra::batch
