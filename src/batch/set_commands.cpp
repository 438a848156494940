// The commands on channel sets, as the workbench loads them: load, view,
// pca, ndvi.
#include <array>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/surface.h"
#include "workbench/bench_settings.h"
#include "workbench/classifiers.h"
#include "workbench/indices.h"
#include "workbench/principal_components.h"
#include "workbench/set_loader.h"
#include "workbench/views.h"
#include "workspace/workspace.h"

namespace velumbra::batch {

namespace {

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

// Names the set kind for the load report. None, and any value the switch does not list, falls
// through to "unbekannt".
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

// Loads the set as the workbench does and prints what the load produced. This covers kind, title
// and date from channel 1's description, files found, loaded planes, the stretch limits of
// channels 1 to 8 and the point entries. Load messages go to err, the report to out.
int RunLoad(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  bool automatic = false;
  const std::array options{Option{"auto", 0, 0, nullptr, &automatic}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  // --auto is handed to LoadSet, which then takes the stretch limits from each channel's histogram
  // instead of 1/255.
  const LoadedSet loaded = LoadSet(setArgument, "load", automatic, err);
  const auto& ws = loaded.Ws;

  out << "Satz: „" << setArgument << "“\n"
      << "Art: " << SetKindName(loaded.Kind) << "\n"
      << "Titel: " << Latin1ToUtf8(ws->Bench.SceneTitle) << "\n"
      << "Datum: " << Latin1ToUtf8(ws->SceneDate) << "\n"
      << "Kanaldateien gefunden: " << loaded.FilesFound << "\n"
      << "Kanäle geladen:";
  // Only planes the channel cube reports as loaded are listed, so a set with channels 1 to 7
  // prints " 1 2 3 4 5 6 7".
  for (int k = 1; k <= 8; ++k)
    if (ws->ChannelCube.PlaneLoaded(k)) out << " " << k;
  out << "\n"
      << "Streckgrenzen (" << (automatic ? "automatisch" : "1/255") << "):\n";
  // StretchLimits is read at indices 1 to 8, one per channel. Limits are printed for all eight
  // whether or not that plane loaded.
  for (std::size_t k = 1; k <= 8; ++k) {
    const LimitPair& limits = ws->Bench.StretchLimits[k];
    out << "  Kanal " << k << ": " << limits.Lower << "/" << limits.Upper << "\n";
  }
  out << "Punkteinträge: " << ws->PointCount << "\n";
  return ExitSuccess;
}

// --- view ---

constexpr std::string_view ViewHelp =
    "Aufruf: velumbra-batch view SATZ BILD [--palette N] [--grey] [--auto]\n"
    "                            [--white] --out DATEI.png\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört, wie „load“ und zeichnet\n"
    "ein Bild der Arbeitsfläche (522 × 480 Pixel, rechts Legende und\n"
    "Farbskala) als PNG-Datei, so wie es nach dem Laden, „PalN“ und dem Knopf\n"
    "der Ansicht auf dem Schirm steht: Histogramm und Streudiagramm liegen\n"
    "über Kanal 1, den die Arbeitsfläche nach dem Laden zeigt (mit --white\n"
    "auf weißem Grund wie nach „ClrScrW“). Eine vorhandene Datei wird ersetzt.\n"
    "\n"
    "BILD ist genau eins von:\n"
    "  --channel K                 Kanal K, 1 bis 8\n"
    "  --composite R,G,B           Dreikanalbild, jeder Kanal 1 bis 8\n"
    "  --index ART --a A --b B     Index der Kanäle A und B (Vorgabe 4 und 3);\n"
    "                              ART ist NDVI, CDVI, PVI, A-B oder A/B\n"
    "  --histogram K               Histogramm von Kanal K\n"
    "  --scatter A,B               Streudiagramm der Kanäle A und B\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird oder die Datei nicht\n"
    "geschrieben werden kann.\n"
    "\n"
    "Optionen:\n"
    "  --palette N   Farbpalette, 1 bis 13 (Vorgabe 3); das Dreikanalbild\n"
    "                braucht keine\n"
    "  --grey        einen Kanal in Grautönen zwischen seinen Streckgrenzen\n"
    "                statt mit der Palette\n"
    "  --auto        Streckgrenzen aus dem Histogramm jedes Kanals (sonst 1/255)\n"
    "  --settings DATEI.EIN\n"
    "                Einstellungen der Arbeitsfläche laden wie mit „Laden“:\n"
    "                Streckgrenzen und Palette aus der Datei, ebenso die Kanäle\n"
    "                A und B, wenn --a und --b fehlen\n"
    "  --white       auf weißem Grund zeichnen\n"
    "  --out DATEI   die PNG-Datei, die geschrieben wird\n"
    "  --help        diese Hilfe\n";

// Pairs a spelling accepted by --index with its IndexKind.
struct IndexName {
  std::string_view Name;
  IndexKind Kind;
};

constexpr std::array IndexNames{IndexName{"NDVI", IndexKind::Ndvi}, IndexName{"CDVI", IndexKind::Cdvi},
                                IndexName{"PVI", IndexKind::Pvi}, IndexName{"A-B", IndexKind::Difference},
                                IndexName{"A/B", IndexKind::Ratio}};

// Matches the --index text case-insensitively against an uppercased copy, so "ndvi" and "Ndvi"
// both give IndexKind::Ndvi. The symbols in "a-b" and "a/b" are unchanged by uppercasing, so those
// match as well. An unknown name throws UsageError quoting the text as given.
IndexKind ParseIndexKind(const std::string& text)
{
  std::string upper = text;
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const IndexName& entry : IndexNames)
    if (upper == entry.Name) return entry.Kind;
  throw UsageError{"--index: „" + text + "“ ist keiner der Indizes NDVI, CDVI, PVI, A-B, A/B"};
}

// Draws one workbench picture into a PNG file. Every usage check comes before the set is loaded.
// The drawing follows the workbench's order on one surface: the picture after loading, the
// optional white fill, the palette, then the chosen view.
int RunView(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  int channel = 0;
  std::string composite;
  std::string index;
  int channelA = 0;  // 0: not given (the spin boxes start at 4 and 3)
  int channelB = 0;
  int histogram = 0;
  std::string scatter;
  int palette = 0;  // 0: not given (the workbench starts with 3)
  std::string settingsArgument;
  bool grey = false;
  bool automatic = false;
  bool white = false;
  std::string outArgument;
  const std::array options{Option{"channel", 1, 8, &channel},
                           Option{"composite", 0, 0, nullptr, nullptr, &composite},
                           Option{"index", 0, 0, nullptr, nullptr, &index},
                           Option{"a", 1, 8, &channelA},
                           Option{"b", 1, 8, &channelB},
                           Option{"histogram", 1, 8, &histogram},
                           Option{"scatter", 0, 0, nullptr, nullptr, &scatter},
                           Option{"palette", 1, 13, &palette},
                           Option{"grey", 0, 0, nullptr, &grey},
                           Option{"auto", 0, 0, nullptr, &automatic},
                           Option{"white", 0, 0, nullptr, &white},
                           Option{"settings", 0, 0, nullptr, nullptr, &settingsArgument},
                           Option{"out", 0, 0, nullptr, nullptr, &outArgument}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  // Each picture option counts 1 when given, so --channel 2 together with --scatter 1,2 gives 2
  // and is refused. --a and --b are not counted, so they may accompany any picture option.
  const int pictures = (channel != 0) + !composite.empty() + !index.empty() + (histogram != 0) + !scatter.empty();
  if (pictures != 1)
    throw UsageError{"genau eins von --channel, --composite, --index, --histogram und --scatter angeben"};
  std::vector<int> rgb, pair;
  // Lists are parsed only for the picture that was chosen: three numbers for the composite, two
  // for the scatter, each from 1 to 8.
  if (!composite.empty()) rgb = ParseNumberList("composite", composite, 3, 1, 8);
  if (!scatter.empty()) pair = ParseNumberList("scatter", scatter, 2, 1, 8);
  // Without --index, kind is Ndvi but unused, since only the index branch reads it.
  const IndexKind kind = index.empty() ? IndexKind::Ndvi : ParseIndexKind(index);
  // --out is required, and its folder is checked before the set is loaded.
  if (outArgument.empty()) throw UsageError{"--out fehlt"};
  const std::string outPath = ProgramPath(outArgument);
  RequireOutputFolder(outPath);

  const LoadedSet loaded = LoadSet(setArgument, "view", automatic, err);
  Workspace& ws = *loaded.Ws;
  SetAnalysisStartValues(ws);
  BenchSpins spins = SpinsAfterLoading(ws);
  // A settings file replaces the spins read after loading with those restored from the block. Its
  // stretch limits therefore take the place of the loaded ones, even those set by --auto.
  if (!settingsArgument.empty()) {
    LoadSettingsFile(ws, ProgramPath(settingsArgument));
    spins = RestoreSettings(ws);
  }
  const auto limits = StretchLimitsOf(spins);
  // Spin entries 12 and 13 hold channels A and B. An explicit --a or --b takes precedence over
  // both the loaded set and the settings file.
  if (channelA == 0) channelA = spins[12];
  if (channelB == 0) channelB = spins[13];
  // A palette number from a file that no palette has keeps the start palette.
  if (palette == 0) palette = ws.Bench.PaletteNumber >= 1 && ws.Bench.PaletteNumber <= 13 ? ws.Bench.PaletteNumber : 3;

  // The run is the workbench's: the picture after loading (or "ClrScrW"),
  // the palette button (the composite goes through its stretch tables and
  // needs none), then the view's button.
  Surface picture = PictureAfterLoading(ws);
  // --white fills the whole surface, covering the after-loading picture, like "ClrScrW".
  if (white) picture.Fill(clWhite);
  // The composite skips the palette. Every other view first goes through ChoosePalette on the same
  // picture.
  if (rgb.empty()) ChoosePalette(ws, palette, picture);
  std::string title;
  // The branches mirror the count check: exactly one picture option is set, so exactly one Show
  // function runs and supplies the title.
  if (channel != 0)
    title = ShowChannel(ws, channel, limits[static_cast<std::size_t>(channel)], !grey, picture);
  else if (!rgb.empty())
    title = ShowComposite(ws, rgb[0], rgb[1], rgb[2], limits, picture);
  else if (!index.empty())
    title = ShowIndex(ws, kind, channelA, channelB, picture);
  else if (histogram != 0)
    title = ShowHistogram(ws, histogram, picture);
  else
    title = ShowScatter(ws, pair[0], pair[1], picture);
  // The PNG is written only after drawing is complete, and an existing file is replaced.
  WritePngFile(outPath, picture);

  // The title arrives in Latin-1 and is converted for output, while the output name is quoted as
  // typed.
  out << Latin1ToUtf8(title) << "\n"
      << "Bild " << BenchPictureWidth << " × " << BenchPictureHeight << " geschrieben: „" << outArgument << "“\n";
  return ExitSuccess;
}

// --- pca ---

constexpr std::string_view PcaHelp =
    "Aufruf: velumbra-batch pca SATZ [--stretch] [--skal N] [--report DATEI]\n"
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
    "  --stretch       die Kanäle vorher strecken (Streckgrenzen 1/255)\n"
    "  --skal N        Skalierung der Komponenten, 1 bis 10 (Vorgabe 3)\n"
    "  --report DATEI  den Ausdruck der Matrizen (Mittelwerte, Kovarianz,\n"
    "                  Korrelation, Eigenwerte, Eigenvektoren) als Textdatei\n"
    "                  schreiben, Zeile für Zeile wie auf dem Drucker\n"
    "                  (Latin-1, Zeilenende CR LF wie die übrigen Textdateien)\n"
    "  --help          diese Hilfe\n";

// The printout as lines of text: every line the transform prints, in order.
// A page never ends, so no line moves.
class ReportPrinter final : public Printer {
 public:
  // A page of 2^30 lines at line height 1 is never filled, so every line the transform prints
  // lands in lines_ in print order.
  int PageWidth() const override { return 1 << 30; }
  int PageHeight() const override { return 1 << 30; }
  int LineHeight() const override { return 1; }
  // The position is ignored: each text call becomes one line, in call order.
  void TextOut(int, int, const std::string& latin1Text) override { lines_.push_back(latin1Text); }
  // Pictures have no place in a text report and are dropped.
  void DrawPicture(const Rect&, const Surface&) override {}
  const std::vector<std::string>& Lines() const { return lines_; }

 protected:
  // Begin always succeeds, and ending, new pages and font changes do nothing, so this printer
  // never fails the transform.
  bool DoBegin(const std::string&) override { return true; }
  void DoEnd() override {}
  void DoNewPage() override {}
  void DoSetFont(const FontSpec&) override {}

 private:
  // Latin-1 lines as received, handed unchanged to files::WriteLines.
  std::vector<std::string> lines_;
};

// Computes the principal components of channels 1 to 7 and writes them as a new IMG set. The
// report is the printout captured by ReportPrinter and is written only after the transform
// succeeded. If writing it fails, the component files that did not exist before are removed again.
int RunPca(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  bool stretch = false;
  int scale = 3;
  std::string reportArgument;
  const std::array options{Option{"stretch", 0, 0, nullptr, &stretch}, Option{"skal", 1, 10, &scale, nullptr},
                           Option{"report", 0, 0, nullptr, nullptr, &reportArgument}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  // The report folder is checked before loading, so a bad --report path fails before anything is
  // computed or written.
  const std::string reportPath = reportArgument.empty() ? std::string() : ProgramPath(reportArgument);
  if (!reportPath.empty()) RequireOutputFolder(reportPath);
  // LoadSet gets false for automatic, so --stretch works with the 1/255 limits.
  const LoadedSet loaded = LoadSet(setArgument, "pca", false, err);
  Workspace& ws = *loaded.Ws;

  // The report is the printout the print option sends to the printer.
  ws.Bench.Pca.Stretch = stretch;
  ws.Bench.Pca.Scale = scale;
  // Print is set only when a report is wanted, so the transform writes to printer only then.
  ws.Bench.Pca.Print = !reportPath.empty();
  ReportPrinter printer;
  // What the transform writes that is not there yet goes again when the
  // command fails afterwards: a failed command leaves nothing new behind.
  std::vector<std::string> newFiles;
  // These names are recorded before the transform runs. substr drops the last four characters, so
  // "X.img" pairs with "X.doc". Only names not yet existing are kept, as resolved paths, so no
  // file that was there before is ever removed.
  for (int k = 1; k <= PcaChannels; ++k) {
    const std::string component = PcaOutputName(ws, k);
    for (const std::string& name : {component, component.substr(0, component.size() - 4) + ".doc"})
      if (!files::Exists(name)) newFiles.push_back(files::Resolve(name));
  }
  const PcaResult result = RunPrincipalComponents(ws, printer);
  // Every status other than Done ends the command with an InputError naming the cause.
  // MissingInput holds the missing file in Latin-1.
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
  // Eigenvalues are indexed from 0 but printed from 1, matching components 1 to 7.
  for (std::size_t k = 0; k < PcaChannels; ++k)
    out << "  " << k + 1 << ": " << FormatNumber(result.Eigenvalues[k]) << "\n";
  out << "Geschriebene Dateien:\n";
  // Only files the transform reports as written are listed, with sizes read back. A size that
  // cannot be read shows as 0.
  for (const std::string& name : result.FilesWritten)
    out << "  " << Latin1ToUtf8(files::NameOf(name)) << "  " << files::SizeOf(name).value_or(0) << " Byte\n";
  if (!reportPath.empty()) {
    // If the report cannot be written, the component files created by this run are deleted and the
    // IoError is rethrown. The failed command therefore leaves no new set behind.
    try {
      WriteThroughTemporary(reportPath,
                            [&](const std::string& temporary) { files::WriteLines(temporary, printer.Lines()); });
    } catch (const IoError&) {
      for (const std::string& name : newFiles)
        if (files::IsFile(name)) files::Remove(name);
      throw;
    }
    out << "Bericht (" << printer.Lines().size() << " Zeilen) geschrieben: „" << reportArgument << "“\n";
  }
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

// Writes the NDVI of channels A and B into the set's N file, with 4 and 3 as defaults. A false
// result from WriteNdviFile means the file of A or B is missing, and the command then throws.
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
  // The size is read back from the written N file and shows as 0 if it cannot be read.
  out << "NDVI der Kanäle " << channelA << " und " << channelB << " geschrieben: "
      << Latin1ToUtf8(files::NameOf(target)) << "  " << files::SizeOf(target).value_or(0) << " Byte\n";
  return ExitSuccess;
}

}  // namespace

// Each factory pairs the command name with its summary, help text and runner.
Command LoadCommand()
{
  return {"load", "einen Kanalsatz laden wie die Arbeitsfläche (IMG, TIF)", LoadHelp, RunLoad};
}

Command ViewCommand() { return {"view", "ein Bild der Arbeitsfläche als PNG-Datei schreiben", ViewHelp, RunView}; }

Command PcaCommand()
{
  return {"pca", "die Hauptkomponenten der Kanäle 1 bis 7 als HK-Satz schreiben", PcaHelp, RunPca};
}

Command NdviCommand()
{
  return {"ndvi", "den NDVI zweier Kanäle in die N-Datei des Satzes schreiben", NdviHelp, RunNdvi};
}

}  // namespace velumbra::batch
