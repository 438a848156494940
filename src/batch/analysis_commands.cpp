// The commands that classify a loaded set as the workbench does: classify
// (the supervised classifiers over the training samples of a class
// statistics file) and cluster (the leader clustering). Both run the
// workbench's own core on a workspace prepared as the windows prepare it.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "platform/surface.h"
#include "training/class_quality.h"
#include "training/classifier_parameters.h"
#include "training/results.h"
#include "training/statistics_files.h"
#include "workbench/classifiers.h"
#include "workbench/clustering.h"
#include "workbench/views.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

namespace velumbra::batch {

namespace {

// Pixel coordinates of the cube run from 1 to Side in both directions. The frame bounds and the
// plane layout below are both derived from it.
constexpr int Side = ChannelCubeRaster::Side;

// The workbench's "3-Kan" spin edits start at 3, 2, 1.
constexpr std::array<int, 3> StartComposite{3, 2, 1};
// A frame is given in picture points; 0 and 481 lie just outside the image,
// so 0,0,481,481 frames every pixel.
constexpr int FrameMin = 0;
// Derived from Side rather than written out, so the frame range follows the raster. With Side 480
// the frame numbers run from 0 to 481.
constexpr int FrameMax = Side + 1;

// --- what both commands share ---

std::array<int, 5> ParseChannels(const std::string& text)
{
  // Relies on ParseChannelDigits returning five values, since all five are read without a size
  // check. "13578" gives {1, 3, 5, 7, 8}.
  const std::vector<int> c = ParseChannelDigits("channels", text, 5, 8);
  return {c[0], c[1], c[2], c[3], c[4]};
}

// Returns the start composite 3,2,1 whenever --composite is empty, so leaving it out is never an
// error. Given without --picture, it is refused, since the composite only lies under the painted
// picture.
std::array<int, 3> ParseComposite(const std::string& text, bool picture)
{
  if (text.empty()) return StartComposite;
  if (!picture) throw UsageError{"--composite gilt nur zusammen mit --picture"};
  const std::vector<int> c = ParseNumberList("composite", text, 3, 1, 8);
  return {c[0], c[1], c[2]};
}

// An output given on the command line (an empty name is refused when the
// options are read, so empty means not given).
std::optional<std::string> OutputPath(const std::string& argument)
{
  // An empty argument gives no path. Otherwise the path is resolved and its folder checked here,
  // so a bad output folder fails before any set is loaded.
  if (argument.empty()) return std::nullopt;
  const std::string path = ProgramPath(argument);
  RequireOutputFolder(path);
  return path;
}

// The two outputs must be two files: the second would replace the first.
void RefuseOneFileForBoth(const std::optional<std::string>& raster, const std::optional<std::string>& picture)
{
  // Both paths go through NormaliseSeparators before the comparison, so spellings that differ only
  // in their separators count as one file. Either output missing skips the check.
  if (raster && picture && files::NormaliseSeparators(*raster) == files::NormaliseSeparators(*picture))
    throw UsageError{"--raster und --picture nennen dieselbe Datei"};
}

void UseChannels(Workspace& ws, const std::array<int, 5>& channels)
{
  // ClassifyChannels is read from slot 1. Slots 1 to 5 get the five channels and slot 0 is not
  // touched. For "13578", slot 1 holds 1 and slot 5 holds 8.
  for (std::size_t s = 0; s < 5; ++s) ws.ClassifyChannels[s + 1] = channels[s];
}

std::string ChannelDigits(const std::array<int, 5>& channels)
{
  // Each channel is 1 to 8 and so a single digit. {1, 2, 3, 4, 5} prints as "12345", the same form
  // that --channels takes.
  std::string digits;
  for (int c : channels) digits += std::to_string(c);
  return digits;
}

// The picture of the workbench after loading with the composite that the
// user would show before classifying; the classifier or the clustering paints over it.
Surface CompositePicture(Workspace& ws, const std::array<int, 3>& rgb, const std::string& setArgument)
{
  // Every composite channel is checked before painting, so the error names the missing channel.
  // This function only runs with --picture, so without one a missing composite channel is never an
  // error.
  for (int c : rgb)
    if (!ChannelPresent(ws, c))
      throw InputError{"Zu „" + setArgument + "“ fehlt Kanal " + std::to_string(c) +
                       " für das Dreikanalbild unter dem Ergebnis; ein anderes mit --composite wählen."};
  Surface picture = PictureAfterLoading(ws);
  // Paints the composite onto the loaded picture using the bench's stretch limits. The classifier
  // or clustering then paints over this surface.
  ShowComposite(ws, rgb[0], rgb[1], rgb[2], ws.Bench.StretchLimits, picture);
  return picture;
}

// The raster and the picture, both or neither.
void WriteResults(const std::optional<std::string>& rasterPath, const std::string& rows,
                  const std::optional<std::string>& picturePath, const Surface& picture)
{
  // Only requested outputs enter the list, so WriteOutputs may get an empty one. The writers
  // capture rows and picture by reference and receive a temporary name. They are valid only while
  // this call runs.
  std::vector<OutputFile> outputs;
  if (rasterPath)
    outputs.push_back({*rasterPath, [&](const std::string& temporary) { files::WriteAll(temporary, rows); }});
  if (picturePath)
    outputs.push_back({*picturePath, [&](const std::string& temporary) { WritePng(temporary, picture); }});
  WriteOutputs(outputs);
}

// A plane of the cube row by row: 480 rows of 480 bytes, as the marking
// raster and the channel files are stored.
std::string PlaneRows(const Workspace& ws, int plane)
{
  // Maps pixel (x, y), both counted from 1, to byte (y − 1)·Side + (x − 1). With Side 480, (1, 1)
  // goes to byte 0, (480, 1) to byte 479 and (1, 2) to byte 480. Each cube value is narrowed to
  // one char.
  std::string rows(ChannelCubeRaster::PlaneSize, '\0');
  for (int y = 1; y <= Side; ++y)
    for (int x = 1; x <= Side; ++x)
      rows[static_cast<std::size_t>((y - 1) * Side + (x - 1))] = static_cast<char>(ws.ChannelCube.At(plane, x, y));
  return rows;
}

// Latin-1 text padded with spaces to width characters, for the terminal.
std::string Padded(const std::string& latin1, std::size_t width)
{
  // Padding is added before the UTF-8 conversion, so width counts Latin-1 characters, one byte
  // each, and not the longer UTF-8 form. "Wald" at width 12 gets 8 spaces. A longer name is left
  // uncut.
  return Latin1ToUtf8(latin1 + std::string(width > latin1.size() ? width - latin1.size() : 0, ' '));
}

// "NEULADEN" of the statistics window; a missing, wrong-sized or untrained
// file ends the command.
void LoadTrainingStatistics(Workspace& ws, const std::string& staArgument, const std::string& staPath)
{
  // A missing file fails here, before any parsing.
  RequireInputFile(staPath, staArgument, "Die Klassenstatistik");
  const StatisticsLoadResult statistics = LoadClassStatisticsFile(ws, staPath);
  // The message shows the actual size next to the expected one. An unreadable size is shown as 0.
  if (!statistics.Loaded)
    throw InputError{"„" + staArgument + "“ ist keine Klassenstatistik: sie hat " +
                     std::to_string(files::SizeOf(staPath).value_or(0)) + " statt " +
                     std::to_string(ClassStatisticsFileBytes) + " Byte (" + Latin1ToUtf8(statistics.ErrorText) +
                     "). Nichts klassifiziert."};
  // Slot 0 is skipped. A class counts as trained only with at least two training pixels, so a file
  // whose classes all have 0 or 1 is refused.
  const bool anyTrained = std::any_of(ws.Training.TrainCount.begin() + 1, ws.Training.TrainCount.end(),
                                      [](std::uint16_t count) { return count > 1; });
  if (!anyTrained)
    throw InputError{"„" + staArgument + "“ enthält keine Klasse mit mindestens zwei Trainingspixeln. "
                     "Nichts klassifiziert."};
}

// --- classify ---

constexpr std::string_view ClassifyHelp =
    "Aufruf: velumbra-batch classify SATZ --sta DATEI [--method VERFAHREN]\n"
    "                                [--channels KKKKK] [--threshold N] [--factor F]\n"
    "                                [--frame X1,Y1,X2,Y2] [--raster DATEI]\n"
    "                                [--picture DATEI.png [--composite R,G,B]]\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört, wie „load“, dazu die\n"
    "Trainingsgebiete aus der Klassenstatistik-Datei wie „NEULADEN“ im Fenster\n"
    "„Statistik“, und klassifiziert jedes Pixel wie die Knöpfe „Quad“, „MiDi“,\n"
    "„Maxlik“ und „Maha“ der Arbeitsfläche. Zeigt Pixelzahl und Anteil jeder\n"
    "Klasse, die nicht klassifizierten Pixel und die Gesamtzahl wie das Fenster\n"
    "„Ergebnisse“ (ein Pixel in mehreren Quadern zählt bei „quad“ für jede\n"
    "dieser Klassen). Schwellen und Quaderfaktor kommen aus der .sta-Datei,\n"
    "wenn sie dort stehen, sonst gelten 20 und 1,5; --threshold und --factor\n"
    "ersetzen sie. Vorhandene Ausgabedateien werden ersetzt.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird, einer der fünf\n"
    "Klassifikationskanäle fehlt, die .sta-Datei fehlt, nicht 20480 Byte groß\n"
    "ist oder keine trainierte Klasse enthält, oder wenn eine Ausgabedatei\n"
    "nicht geschrieben werden kann.\n"
    "\n"
    "Optionen:\n"
    "  --sta DATEI           Klassenstatistik (.sta) mit den Trainingsgebieten\n"
    "  --method VERFAHREN    quad (Quader), midi (minimale Distanz), maxlik\n"
    "                        (Maximum Likelihood) oder maha (Vorgabe midi)\n"
    "  --channels KKKKK      die fünf Klassifikationskanäle, je 1 bis 8\n"
    "                        (Vorgabe 12345)\n"
    "  --threshold N         Schwelle von midi, maxlik oder maha, 1 bis 255\n"
    "  --factor F            Quaderfaktor von quad, 1,0 bis 3,5 in Zehnteln\n"
    "  --frame X1,Y1,X2,Y2   nur Pixel echt innerhalb des Rahmens klassifizieren,\n"
    "                        jede Zahl 0 bis 481\n"
    "  --raster DATEI        das Klassenraster: 480 Zeilen zu 480 Byte, 10·k für\n"
    "                        Klasse k, 0 nicht klassifiziert\n"
    "  --picture DATEI.png   das Bild der Arbeitsfläche (522 × 480 Pixel): die\n"
    "                        Klassenfarben über dem Dreikanalbild\n"
    "  --composite R,G,B     Kanäle des Dreikanalbilds, je 1 bis 8 (Vorgabe 3,2,1)\n"
    "  --help                diese Hilfe\n";

// Pairs the lower-case option word with the classifier it selects.
struct Method {
  std::string_view Name;
  Classifier Which;
};
// The order here is only the order of the search. The error text lists the names separately.
constexpr std::array Methods{Method{"quad", Classifier::Quad}, Method{"midi", Classifier::MiDi},
                             Method{"maxlik", Classifier::MaxLik}, Method{"maha", Classifier::Maha}};

Classifier ParseMethod(const std::string& text)
{
  // Matching ignores case, so "MaxLik" selects maxlik. The error message still quotes the text as
  // given.
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const Method& m : Methods)
    if (lower == m.Name) return m.Which;
  throw UsageError{"--method: „" + text + "“ ist keins von quad, midi, maxlik, maha"};
}

// The box factor in tenths, as the spin edit holds it: "1.5", "1,5" or "2".
int ParseFactor(const std::string& text)
{
  // Every way the text can fail ends in this same message.
  const auto fail = [&]() -> UsageError {
    return UsageError{"--factor: „" + text + "“ ist keine Zahl von 1,0 bis 3,5 mit höchstens einer Nachkommastelle"};
  };
  // Splits at the first '.' or ','. Without one, the tenth is "0", so "2" gives 20.
  const std::size_t point = text.find_first_of(".,");
  const std::string whole = text.substr(0, point);
  const std::string tenth = point == std::string::npos ? "0" : text.substr(point + 1);
  const auto digits = [](const std::string& s) {
    // Each part must be one or two digits, and the tenth exactly one. "1,5" gives 15. "3.55",
    // "1.", ".5", "-1" and "1.5.2" all fail. At most two digits keeps std::stoi far from overflow.
    return !s.empty() && s.size() <= 2 && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
  };
  if (!digits(whole) || !digits(tenth) || tenth.size() != 1) throw fail();
  const int tenths = std::stoi(whole) * 10 + (tenth[0] - '0');
  // The range check works on tenths, so "3,6" (36) fails against a top of 3,5.
  if (tenths < QuadFactorTenthsMin || tenths > QuadFactorTenthsMax) throw fail();
  return tenths;
}

// Writes tenths back with a decimal comma, as the help text does: 15 gives "1,5" and 20 gives
// "2,0".
std::string FactorText(int tenths) { return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10); }

// The result lines of the results window: counts and shares of classes 1..8
// with their names, the unclassified pixels and the area.
void PrintCounts(Workspace& ws, std::ostream& out)
{
  // The count texts come preformatted from the bench. Only the class names are padded here, so the
  // colons line up for names up to 12 characters.
  const ResultCountTexts texts = FormatResultCounts(ws.Bench);
  out << "Ergebnis: " << Latin1ToUtf8(ResultTitle(ws)) << "\n"
      << "Bemerkungen: " << Latin1ToUtf8(RemarkLine(ws)) << "\n";
  // Classes 1 to 8 are printed. Slot 0 of ClassNames is not used.
  for (std::size_t k = 1; k <= 8; ++k)
    out << "Obj" << k << " " << Padded(ws.ClassNames[k], 12) << " : " << Latin1ToUtf8(texts.Classes[k]) << "\n";
  out << "NICHT klassifiziert : " << Latin1ToUtf8(texts.Unclassified) << "\n"
      << "Gesamtzahl :        " << Latin1ToUtf8(texts.Total) << "\n";
}

int RunClassify(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  // An empty factorText means --factor was not given. Defaults are midi and channels 12345.
  std::string staArgument, methodText = "midi", channelText = "12345", factorText, frameText;
  std::string rasterArgument, pictureArgument, compositeText;
  // A threshold of 0 is read below as "not given".
  int threshold = 0;
  // Number options carry their range and an int target. Text options only carry the string they
  // fill.
  const std::array options{Option{"sta", 0, 0, nullptr, nullptr, &staArgument},
                           Option{"method", 0, 0, nullptr, nullptr, &methodText},
                           Option{"channels", 0, 0, nullptr, nullptr, &channelText},
                           Option{"threshold", ThresholdMin, ThresholdMax, &threshold, nullptr},
                           Option{"factor", 0, 0, nullptr, nullptr, &factorText},
                           Option{"frame", 0, 0, nullptr, nullptr, &frameText},
                           Option{"raster", 0, 0, nullptr, nullptr, &rasterArgument},
                           Option{"picture", 0, 0, nullptr, nullptr, &pictureArgument},
                           Option{"composite", 0, 0, nullptr, nullptr, &compositeText}};
  // SingleArgument fills the option variables and returns the one set argument.
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  // Every command-line check, from here to RefuseOneFileForBoth, runs before LoadSet, so a wrong
  // call never loads data.
  if (staArgument.empty()) throw UsageError{"--sta fehlt: die Klassenstatistik mit den Trainingsgebieten"};
  const Classifier method = ParseMethod(methodText);
  const std::array<int, 5> channels = ParseChannels(channelText);
  const bool quad = method == Classifier::Quad;
  // Each method takes only its own parameter: a threshold for midi, maxlik and maha, and the box
  // factor for quad.
  if (quad && threshold != 0) throw UsageError{"--threshold gilt nicht für --method quad (dort --factor)"};
  if (!quad && !factorText.empty()) throw UsageError{"--factor gilt nur für --method quad"};
  // 0 leaves the factor that the statistics file or the start values supply.
  const int factor = factorText.empty() ? 0 : ParseFactor(factorText);  // tenths; 0: from the file
  std::optional<std::array<int, 4>> frame;
  if (!frameText.empty()) {
    const std::vector<int> f = ParseNumberList("frame", frameText, 4, FrameMin, FrameMax);
    // A frame with equal columns or equal rows encloses no pixel, e.g. 10,10,10,200.
    if (f[0] == f[2] || f[1] == f[3])
      throw UsageError{"--frame: „" + frameText + "“ umschließt keine Fläche (gleiche Spalten oder Zeilen)"};
    frame = std::array<int, 4>{f[0], f[1], f[2], f[3]};
  }
  const std::array<int, 3> rgb = ParseComposite(compositeText, !pictureArgument.empty());
  // The .sta path is only resolved here. Whether the file exists is checked once the set is
  // loaded.
  const std::string staPath = ProgramPath(staArgument);
  const std::optional<std::string> rasterPath = OutputPath(rasterArgument);
  const std::optional<std::string> picturePath = OutputPath(pictureArgument);
  RefuseOneFileForBoth(rasterPath, picturePath);

  const LoadedSet loaded = LoadSet(setArgument, "classify", false, err);
  Workspace& ws = *loaded.Ws;
  // UseChannels comes after SetAnalysisStartValues, so the chosen channels are what
  // ClassifyChannels holds for the run.
  SetAnalysisStartValues(ws);
  UseChannels(ws, channels);

  // The statistics window: "NEULADEN", then its parameters, then "zurück".
  LoadTrainingStatistics(ws, staArgument, staPath);
  // Starts from the parameters the statistics window shows after loading. Only the chosen method's
  // threshold is overridden, and TakeOverParameters then applies them all, as "zurück" does.
  ClassifierParameters parameters = ShownParameters(ws);
  if (factor != 0) parameters.QuadFactorTenths = factor;
  if (threshold != 0) {
    if (method == Classifier::MiDi) parameters.ThresholdMiDi = threshold;
    if (method == Classifier::MaxLik) parameters.ThresholdMaxLik = threshold;
    if (method == Classifier::Maha) parameters.ThresholdMaha = threshold;
  }
  TakeOverParameters(ws, parameters);
  // Without --frame, the class frame stays as the start values left it.
  if (frame) SetClassFrame(ws.Bench, (*frame)[0], (*frame)[1], (*frame)[2], (*frame)[3]);

  // Without --picture, RunClassifier still gets a blank surface of the bench size to paint on, and
  // it is simply not written.
  Surface picture = picturePath ? CompositePicture(ws, rgb, setArgument)
                                : Surface(BenchPictureWidth, BenchPictureHeight, clBtnFace);
  const std::string title = RunClassifier(ws, method, picture);
  // An empty title means nothing was classified. A missing classification channel is reported
  // first, and only when all five exist is the set itself blamed.
  if (title.empty()) {
    for (int c : channels)
      if (!ChannelPresent(ws, c))
        throw InputError{"Zu „" + setArgument + "“ fehlt Klassifikationskanal " + std::to_string(c) +
                         " (keine Datei oder Pixel (1, 1) ist 0). Nichts klassifiziert."};
    throw InputError{"„" + setArgument + "“ wurde nicht als Satz geladen. Nichts klassifiziert."};
  }

  // The raster is the class plane that the classifier just filled, written row by row like the
  // channel files.
  WriteResults(rasterPath, PlaneRows(ws, ChannelCubeRaster::ClassPlane), picturePath, picture);

  out << "Klassifikation: " << Latin1ToUtf8(title) << "\n";
  out << "Parameter: ";
  // Quad prints the factor from parameters in tenths. The others print the threshold held by the
  // workspace after TakeOverParameters, i.e. the value actually used.
  switch (method) {
    case Classifier::Quad: out << "Faktor f. QUAD " << FactorText(parameters.QuadFactorTenths); break;
    case Classifier::MiDi: out << "Schwelle Min-Dis " << ws.ThresholdMiDi; break;
    case Classifier::MaxLik: out << "Schwelle Max-Lik " << ws.ThresholdMaxLik; break;
    case Classifier::Maha: out << "Schwelle Maha " << ws.ThresholdMaha; break;
  }
  // Reads the frame back from the bench, so the line shows the frame in effect, given or not.
  if (ws.Bench.ClassFrameOn) {
    const ClassFrameRect& r = ws.Bench.ClassFrame;
    out << ", Rahmen " << r.X1 << "," << r.Y1 << "," << r.X2 << "," << r.Y2;
  }
  out << "\n";
  PrintCounts(ws, out);
  if (rasterPath) out << "Klassenraster 480 × 480 geschrieben: „" << rasterArgument << "“\n";
  if (picturePath)
    out << "Bild " << BenchPictureWidth << " × " << BenchPictureHeight << " geschrieben: „" << pictureArgument
        << "“\n";
  return ExitSuccess;
}

// --- cluster ---

constexpr std::string_view ClusterHelp =
    "Aufruf: velumbra-batch cluster SATZ [--max N] [--radius R] [--channels KKKKK]\n"
    "                               [--raster DATEI]\n"
    "                               [--picture DATEI.png [--composite R,G,B]]\n"
    "\n"
    "Lädt den Kanalsatz, zu dem die Datei SATZ gehört, wie „load“ und gruppiert\n"
    "die Pixel ohne Training wie der Knopf „Cluster“ der Arbeitsfläche: in einem\n"
    "Durchgang Zeile für Zeile gründet ein Pixel ein neues Cluster, wenn das\n"
    "nächste weiter als der Radius entfernt ist und noch nicht N Cluster\n"
    "bestehen. Zeigt die Zahl der Cluster und die Pixelzahl jedes Clusters.\n"
    "Ein nicht geladener Kanal zählt als 0 (Warnung auf der Fehlerausgabe).\n"
    "Vorhandene Ausgabedateien werden ersetzt.\n"
    "\n"
    "Rückgabewert 1, wenn keine Kanaldatei gefunden wird oder eine Ausgabedatei\n"
    "nicht geschrieben werden kann.\n"
    "\n"
    "Optionen:\n"
    "  --max N               höchste Zahl der Cluster, 2 bis 64 (Vorgabe 7)\n"
    "  --radius R            Radius in Grauwerten, 1 bis 250 (Vorgabe 7)\n"
    "  --channels KKKKK      die fünf Kanäle, je 1 bis 8 (Vorgabe 12345)\n"
    "  --raster DATEI        die Clusternummern: 480 Zeilen zu 480 Byte, je\n"
    "                        Pixel die Nummer 1 bis N\n"
    "  --picture DATEI.png   das Bild der Arbeitsfläche (522 × 480 Pixel) mit\n"
    "                        den Clusterfarben aus Palette 3 und ihrer Legende\n"
    "  --composite R,G,B     Kanäle des Dreikanalbilds darunter, je 1 bis 8\n"
    "                        (Vorgabe 3,2,1)\n"
    "  --help                diese Hilfe\n";

int RunCluster(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  // Start values hold unless --max or --radius replace them, within FewestClusters to MaxClusters
  // and SmallestRadius to LargestRadius.
  int clusterMax = ClusterMaxStart;
  int radius = RadiusStart;
  std::string channelText = "12345", rasterArgument, pictureArgument, compositeText;
  const std::array options{Option{"max", FewestClusters, MaxClusters, &clusterMax, nullptr},
                           Option{"radius", SmallestRadius, LargestRadius, &radius, nullptr},
                           Option{"channels", 0, 0, nullptr, nullptr, &channelText},
                           Option{"raster", 0, 0, nullptr, nullptr, &rasterArgument},
                           Option{"picture", 0, 0, nullptr, nullptr, &pictureArgument},
                           Option{"composite", 0, 0, nullptr, nullptr, &compositeText}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  const std::array<int, 5> channels = ParseChannels(channelText);
  const std::array<int, 3> rgb = ParseComposite(compositeText, !pictureArgument.empty());
  const std::optional<std::string> rasterPath = OutputPath(rasterArgument);
  const std::optional<std::string> picturePath = OutputPath(pictureArgument);
  RefuseOneFileForBoth(rasterPath, picturePath);

  const LoadedSet loaded = LoadSet(setArgument, "cluster", false, err);
  Workspace& ws = *loaded.Ws;
  SetAnalysisStartValues(ws);
  UseChannels(ws, channels);
  // Unlike classify, a missing channel only warns here, and its values count as 0 in the
  // clustering.
  for (int c : channels)
    if (!ChannelPresent(ws, c))
      err << Program << " cluster: Kanal " << c << " ist nicht geladen; seine Werte zählen als 0.\n";

  Surface picture = picturePath ? CompositePicture(ws, rgb, setArgument)
                                : Surface(BenchPictureWidth, BenchPictureHeight, clBtnFace);
  // An empty result means the set was not loaded as a set.
  const std::optional<ClusterRun> run = RunClustering(ws, clusterMax, radius, picture);
  if (!run) throw InputError{"„" + setArgument + "“ wurde nicht als Satz geladen. Nichts gruppiert."};

  // The labels are copied byte for byte as the raster, one cluster number per pixel.
  WriteResults(rasterPath, std::string(run->Labels.begin(), run->Labels.end()), picturePath, picture);

  // Sized MaxClusters + 1, so every label up to MaxClusters indexes its own counter.
  std::array<long, MaxClusters + 1> counts{};
  for (std::uint8_t label : run->Labels) ++counts[label];
  out << "Cluster: " << Latin1ToUtf8(run->Panel1) << "\n"
      << "Gebildet: " << run->ClusterCount << " von höchstens " << run->ClusterMax << " (Radius "
      << run->ClusterRadius << ", Kanäle " << ChannelDigits(channels) << ")\n";
  // Only clusters 1 to ClusterCount are printed, and the run reports its own maximum and radius.
  for (int k = 1; k <= run->ClusterCount; ++k)
    out << "Cluster " << k << ": " << counts[static_cast<std::size_t>(k)] << " Pixel\n";
  if (rasterPath) out << "Clusterraster 480 × 480 geschrieben: „" << rasterArgument << "“\n";
  if (picturePath)
    out << "Bild " << BenchPictureWidth << " × " << BenchPictureHeight << " geschrieben: „" << pictureArgument
        << "“\n";
  return ExitSuccess;
}

// --- separability and accuracy ---

constexpr std::string_view SeparabilityHelp =
    "Aufruf: velumbra-batch separability SATZ --sta DATEI [--channels KKKKK]\n"
    "                                    [--xls DATEI]\n"
    "\n"
    "Lädt den Kanalsatz und die Trainingsgebiete der Klassenstatistik wie\n"
    "„classify“ und zeigt für jedes Paar trainierter Klassen den\n"
    "Jeffries-Matusita-Abstand über die fünf Klassifikationskanäle: 0 heißt\n"
    "nicht zu unterscheiden, 2 völlig getrennt; Paare unter 1,0 sind schwer\n"
    "trennbar, unter 1,5 unsicher. Eine Klasse mit weniger als sechs oder\n"
    "lauter gleichen Trainingspunkten erscheint als „–“; die Hinweise darunter\n"
    "sagen, was zu tun ist.\n"
    "\n"
    "Rückgabewert 1 wie bei „classify“ oder wenn die Tabelle nicht geschrieben\n"
    "werden kann.\n"
    "\n"
    "Optionen:\n"
    "  --sta DATEI           Klassenstatistik (.sta) mit den Trainingsgebieten\n"
    "  --channels KKKKK      die fünf Klassifikationskanäle, je 1 bis 8\n"
    "                        (Vorgabe 12345)\n"
    "  --xls DATEI           die Tabelle als Arbeitsblatt (.xls)\n"
    "  --help                diese Hilfe\n";

constexpr std::string_view AccuracyHelp =
    "Aufruf: velumbra-batch accuracy SATZ --sta DATEI --mak DATEI\n"
    "                                [--method VERFAHREN] [--channels KKKKK]\n"
    "                                [--xls DATEI]\n"
    "\n"
    "Klassifiziert den Satz wie „classify“ und vergleicht das Ergebnis mit den\n"
    "markierten Flächen der Markierungsdatei (.mak mit ihrem .img-Raster):\n"
    "eine Tabelle der Markierungsobjekte (Zeilen) gegen die Klassen und „nicht\n"
    "klassifiziert“ (Spalten) in Pixeln, dazu für jede Nummer die Hersteller-\n"
    "und die Nutzergenauigkeit, die Gesamtgenauigkeit und Kappa. Pixel außerhalb\n"
    "jeder Markierung zählen nicht. Objekt k gehört zu Klasse k.\n"
    "\n"
    "Rückgabewert 1 wie bei „classify“, wenn die Markierungsdatei fehlt oder\n"
    "keine markierten Pixel hat, oder wenn die Tabelle nicht geschrieben werden\n"
    "kann.\n"
    "\n"
    "Optionen:\n"
    "  --sta DATEI           Klassenstatistik (.sta) mit den Trainingsgebieten\n"
    "  --mak DATEI           Markierungsdatei (.mak), daneben ihr Raster (.img)\n"
    "  --method VERFAHREN    quad, midi, maxlik oder maha (Vorgabe midi)\n"
    "  --channels KKKKK      die fünf Klassifikationskanäle, je 1 bis 8\n"
    "                        (Vorgabe 12345)\n"
    "  --xls DATEI           die Tabelle als Arbeitsblatt (.xls)\n"
    "  --help                diese Hilfe\n";

// The set with the training of a class statistics file, as both commands start.
LoadedSet LoadTrainedSet(const std::string& setArgument, const char* command, const std::string& staArgument,
                         const std::array<int, 5>& channels, std::ostream& err)
{
  // Same order as classify: load, start values, channels, training, then parameters. There are no
  // overrides and no frame.
  const std::string staPath = ProgramPath(staArgument);
  LoadedSet loaded = LoadSet(setArgument, command, false, err);
  Workspace& ws = *loaded.Ws;
  SetAnalysisStartValues(ws);
  UseChannels(ws, channels);
  LoadTrainingStatistics(ws, staArgument, staPath);
  // The thresholds from the file, or the start values, are taken over unchanged.
  TakeOverParameters(ws, ShownParameters(ws));  // the thresholds of the file, or the start values
  return loaded;
}

void PrintLines(const std::vector<std::string>& lines, std::ostream& out)
{
  for (const std::string& line : lines) out << line << "\n";
}

int RunSeparability(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  std::string staArgument, channelText = "12345", xlsArgument;
  const std::array options{Option{"sta", 0, 0, nullptr, nullptr, &staArgument},
                           Option{"channels", 0, 0, nullptr, nullptr, &channelText},
                           Option{"xls", 0, 0, nullptr, nullptr, &xlsArgument}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  if (staArgument.empty()) throw UsageError{"--sta fehlt: die Klassenstatistik mit den Trainingsgebieten"};
  const std::array<int, 5> channels = ParseChannels(channelText);
  const std::optional<std::string> xlsPath = OutputPath(xlsArgument);
  const LoadedSet loaded = LoadTrainedSet(setArgument, "separability", staArgument, channels, err);
  Workspace& ws = *loaded.Ws;

  // Computed from the training statistics alone, so no classification runs for this command.
  const SeparabilityTable table = ComputeSeparability(ws.Training);
  // The spreadsheet is written before anything is printed, so a failed write ends the command with
  // no table on out.
  if (xlsPath) WriteQualitySpreadsheet(*xlsPath, &table, nullptr, ws.ClassNames);
  out << "Kanäle " << ChannelDigits(channels) << "\n";
  PrintLines(SeparabilityLines(table, ws.ClassNames), out);
  PrintLines(TrainingHints(ws.Training, ws.ClassNames), out);
  if (xlsPath) out << "Tabelle geschrieben: „" << xlsArgument << "“\n";
  return ExitSuccess;
}

int RunAccuracy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  std::string staArgument, makArgument, methodText = "midi", channelText = "12345", xlsArgument;
  const std::array options{Option{"sta", 0, 0, nullptr, nullptr, &staArgument},
                           Option{"mak", 0, 0, nullptr, nullptr, &makArgument},
                           Option{"method", 0, 0, nullptr, nullptr, &methodText},
                           Option{"channels", 0, 0, nullptr, nullptr, &channelText},
                           Option{"xls", 0, 0, nullptr, nullptr, &xlsArgument}};
  const std::string setArgument = SingleArgument(args, options, "SATZ");
  if (staArgument.empty()) throw UsageError{"--sta fehlt: die Klassenstatistik mit den Trainingsgebieten"};
  if (makArgument.empty()) throw UsageError{"--mak fehlt: die Markierungsdatei mit den Vergleichsflächen"};
  const Classifier method = ParseMethod(methodText);
  const std::array<int, 5> channels = ParseChannels(channelText);
  const std::string makPath = ProgramPath(makArgument);
  const std::optional<std::string> xlsPath = OutputPath(xlsArgument);
  const LoadedSet loaded = LoadTrainedSet(setArgument, "accuracy", staArgument, channels, err);
  Workspace& ws = *loaded.Ws;

  // The marking file is checked only after the set and its training are loaded.
  if (!files::IsFile(makPath)) throw InputError{"Die Markierungsdatei „" + makArgument + "“ gibt es nicht."};
  // Messages from loading the markings go to err as warnings and do not stop the command.
  for (const std::string& message : LoadMarkingFiles(ws, makPath, false))
    err << Program << " accuracy: " << Latin1ToUtf8(message) << "\n";
  // Only the class plane counts here, so the picture is a blank surface that is never written.
  Surface picture(BenchPictureWidth, BenchPictureHeight, clBtnFace);
  if (RunClassifier(ws, method, picture).empty()) {
    for (int c : channels)
      if (!ChannelPresent(ws, c))
        throw InputError{"Zu „" + setArgument + "“ fehlt Klassifikationskanal " + std::to_string(c) +
                         " (keine Datei oder Pixel (1, 1) ist 0). Nichts klassifiziert."};
    throw InputError{"„" + setArgument + "“ wurde nicht als Satz geladen. Nichts klassifiziert."};
  }
  // Built after classification from the class plane and the markings. A total of 0 means no marked
  // pixel, so there is nothing to compare.
  const ConfusionTable table = ComputeConfusion(ws);
  if (table.Total() == 0)
    throw InputError{"„" + makArgument + "“ markiert kein Pixel: es gibt nichts zu vergleichen."};
  if (xlsPath) WriteQualitySpreadsheet(*xlsPath, nullptr, &table, ws.ClassNames);
  // Prints the method as typed, in the case given, not as normalised by ParseMethod.
  out << "Verfahren " << methodText << ", Kanäle " << ChannelDigits(channels) << "\n";
  PrintLines(AccuracyLines(table, ws.ClassNames), out);
  if (xlsPath) out << "Tabelle geschrieben: „" << xlsArgument << "“\n";
  return ExitSuccess;
}

}  // namespace

// Each factory returns name, summary, help text and handler as one table entry.
Command SeparabilityCommand()
{
  return {"separability", "Trennbarkeit der trainierten Klassen (Jeffries-Matusita)", SeparabilityHelp,
          RunSeparability};
}

Command AccuracyCommand()
{
  return {"accuracy", "Genauigkeit einer Klassifikation gegen markierte Flächen", AccuracyHelp, RunAccuracy};
}

Command ClassifyCommand()
{
  return {"classify", "einen Satz überwacht klassifizieren (Quad, MiDi, Maxlik, Maha)", ClassifyHelp, RunClassify};
}

Command ClusterCommand()
{
  return {"cluster", "einen Satz ohne Training gruppieren (Cluster)", ClusterHelp, RunCluster};
}

}  // namespace velumbra::batch
