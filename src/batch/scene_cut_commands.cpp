// The commands that draw and cut raw scenes as the scene viewer does:
// render, cut. Both open the scene as "Datei laden" does, then set the
// viewer's controls from the options, as a user would type them in, and run
// the same drawing and cutting code as the viewer window.
#include <array>
#include <ctime>
#include <filesystem>
#include <map>
#include <utility>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "batch/batch_support.h"
#include "cutter/cut_writer.h"
#include "cutter/scene_draw.h"
#include "cutter/viewer_outputs.h"
#include "cutter/viewer_views.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/surface.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace.h"

namespace velumbra::batch {

namespace {

// The largest first line or pixel the command line takes; the scene's own
// size is checked once it is open.
constexpr int MaxOffset = 1000000;

// --- What both commands set in the viewer ---

constexpr std::string_view ViewOptionsHelp =
    "  --channel K         Kanal K, 1 bis 11 (8 bis 11 wie „Kanal“ mit Kanalwahl)\n"
    "  --composite R,G,B   Dreikanalbild aus den Kanälen R, G und B\n"
    "  --index A,B         Indexbild (NDVI) der Kanäle A und B\n"
    "  --kind N            Art des Index, 1 bis 5 (Vorgabe 1: normierte Differenz)\n"
    "  --threshold T       Schwelle des Index, 1 bis 255; dasselbe Feld wie die obere\n"
    "                      Streckgrenze von Kanal 7\n"
    "  --palette N         Palette 0 bis 9 wie „Pal0“ … „Pal9“ (mit Farbbalken am\n"
    "                      rechten Rand); Vorgabe: Grau mit Streckung je Kanal\n"
    "  --stretch K:LO,HI   Streckgrenzen von Kanal K (1 bis 11), je 1 bis 255;\n"
    "                      mehrfach möglich\n"
    "  --zoom N            Zoomfaktor 1 bis 6 (Vorgabe: wie der Betrachter ihn nach\n"
    "                      der Größe der Szene wählt)\n"
    "  --row N             erste gezeigte Zeile der Szene (Vorgabe 0)\n"
    "  --col N             erstes gezeigtes Pixel der Zeile (Vorgabe 0); mit --row\n"
    "                      oder --col zeichnet der Betrachter Kanal 1 dort neu, wie\n"
    "                      beim Blättern, bevor das gewählte Bild kommt\n"
    "  --no-muster         „muster.ein“ im aktuellen Ordner nicht lesen\n"
    "  --settings DATEI    eine Einstellungsdatei (.ein) laden wie „Laden“ im\n"
    "                      Betrachter, vor den anderen Optionen\n";

// Implements the render, cut and export batch commands, which all open a scene through the
// viewer's own opening routine, set the viewer's controls from the options and then act on what
// the viewer would show. Options are bound to fields by AddViewOptions, read by SingleArgument,
// checked without the scene by CheckViewOptions, and then checked against the opened scene's
// ranges inside OpenSceneAndShow, the core all three commands share. Each command owns a ViewerRun
// holding the workspace, the controls and the picture surface. The steps run in a fixed order:
// open, settings file, palette, zoom, offsets, stretch pairs, picture. Render writes that picture
// as PNG, cut writes a set of files at a picture position, and export draws the whole scene and
// saves it as JPEG.
constexpr std::string_view ViewDefaultsHelp =
    "Die Felder des Betrachters erhalten beim Öffnen die Voreinstellungen der\n"
    "Szenenart (LAN und IMG: Streckung 1/128, Dreikanal 5,4,3, Index 4,3;\n"
    "RAW und PGM: Streckung bis 250, Dreikanal 1,4,3 oder bei HMSG 3,2,1,\n"
    "Index 2,1) und danach, wenn es sie im aktuellen Ordner gibt, die Werte aus\n"
    "„muster.ein“ – wie im Betrachter. Die Optionen gelten danach. Die Kanalwahl\n"
    "reicht wie im Betrachter bis zur Zahl der gefundenen Kanal- und\n"
    "Beschreibungsdateien; eine Zahl außerhalb davon ist ein falscher Aufruf.\n";

// One parsed --stretch value. ParseStretch limits the channel to 1..11 and both bounds to 1..255.
struct StretchOption {
  int Channel = 0;
  int Lower = 0;
  int Upper = 0;
};

// The options that choose and shape the picture, as given.
struct ViewOptions {
  // 0 means no --channel was given, because the parser only accepts 1..11.
  int Channel = 0;
  std::string Composite;
  std::string Index;
  int Kind = 0;
  int Threshold = 0;
  // -1 means no --palette, because 0 is a valid palette.
  int Palette = -1;
  std::vector<std::string> Stretch;
  int Zoom = 0;
  // -1 means not given, because row and column 0 are valid. An explicit --row 0 or --col 0 still
  // counts as given and triggers the redraw of channel 1 in OpenSceneAndShow.
  int Row = -1;
  int Col = -1;
  bool NoMuster = false;
  std::string Settings;

  // Parsed from the texts.
  std::array<int, 3> Rgb{};
  // Filled by CheckViewOptions only when Index is non-empty, just as Rgb is only filled for a
  // composite. Otherwise both stay zero.
  std::array<int, 2> Ab{};
  std::vector<StretchOption> Stretches;

  // True as soon as any one of the three picture choices was given. It does not check that only
  // one was given; CheckViewOptions does that.
  bool AnyPicture() const { return Channel != 0 || !Composite.empty() || !Index.empty(); }
};

// The options keep pointers into o, so o must outlive the parse. From the calls here, the slot the
// pointer sits in sets the option's kind: fourth is a number within the given range, fifth a flag,
// sixth a single text and seventh a repeatable text list.
void AddViewOptions(ViewOptions& o, std::vector<Option>& options)
{
  options.push_back(Option{"channel", 1, 11, &o.Channel});
  options.push_back(Option{"composite", 0, 0, nullptr, nullptr, &o.Composite});
  options.push_back(Option{"index", 0, 0, nullptr, nullptr, &o.Index});
  options.push_back(Option{"kind", 1, 5, &o.Kind});
  options.push_back(Option{"threshold", 1, 255, &o.Threshold});
  options.push_back(Option{"palette", 0, 9, &o.Palette});
  options.push_back(Option{"stretch", 0, 0, nullptr, nullptr, nullptr, &o.Stretch});
  options.push_back(Option{"zoom", 1, 6, &o.Zoom});
  options.push_back(Option{"row", 0, MaxOffset, &o.Row});
  options.push_back(Option{"col", 0, MaxOffset, &o.Col});
  options.push_back(Option{"no-muster", 0, 0, nullptr, &o.NoMuster});
  options.push_back(Option{"settings", 0, 0, nullptr, nullptr, &o.Settings});
}

// Example: "4:20,180" gives channel 4, lower 20 and upper 180. "4-20" has no colon and is refused.
// "12:20,180" fails the channel range, and "4:20" fails the two-number list.
StretchOption ParseStretch(const std::string& text)
{
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos)
    throw UsageError{"--stretch: „" + text + "“ hat nicht die Form K:LO,HI (z. B. 4:20,180)"};
  StretchOption s;
  s.Channel = ParseNumber(Option{"stretch", 1, 11}, text.substr(0, colon));
  const std::vector<int> pair = ParseNumberList("stretch", text.substr(colon + 1), 2, 1, 255);
  s.Lower = pair[0];
  s.Upper = pair[1];
  return s;
}

// Checks what can be checked before the scene is open.
void CheckViewOptions(ViewOptions& o, bool pictureRequired)
{
  // Each non-empty choice counts as 1. For example, --channel 3 --index 4,3 gives 2 and is
  // refused.
  const int pictures = (o.Channel != 0) + !o.Composite.empty() + !o.Index.empty();
  if (pictures > 1) throw UsageError{"höchstens eins von --channel, --composite und --index angeben"};
  // Render and export require a picture. Cut passes false, so it may run with only the opening
  // picture of channel 1.
  if (pictures == 0 && pictureRequired) throw UsageError{"genau eins von --channel, --composite und --index angeben"};
  if (!o.Composite.empty()) {
    const std::vector<int> c = ParseNumberList("composite", o.Composite, 3, 1, 11);
    o.Rgb = {c[0], c[1], c[2]};
  }
  if (!o.Index.empty()) {
    const std::vector<int> c = ParseNumberList("index", o.Index, 2, 1, 11);
    o.Ab = {c[0], c[1]};
  }
  // Kind and Threshold are 0 only when not given, since their ranges start at 1.
  if (o.Index.empty() && (o.Kind != 0 || o.Threshold != 0))
    throw UsageError{"--kind und --threshold gehören zu --index"};
  for (const std::string& text : o.Stretch) o.Stretches.push_back(ParseStretch(text));
  // The threshold and channel 7's upper stretch bound share one field. So --threshold 100 with
  // --stretch 7:10,200 is refused, while 7:10,100 passes.
  for (const StretchOption& s : o.Stretches)
    if (s.Channel == 7 && o.Threshold != 0 && s.Upper != o.Threshold)
      throw UsageError{"--threshold " + std::to_string(o.Threshold) + " und --stretch 7:…," +
                       std::to_string(s.Upper) + " widersprechen sich: im Betrachter ist die Schwelle die obere "
                       "Streckgrenze von Kanal 7"};
}

// Sets a spin edit as the user would type into it; a value its range (after
// opening the scene) does not allow is a wrong command line.
void SetSpin(ViewerControls& c, int spin, int value, const std::string& option)
{
  // The bounds come from the controls after the scene is open, so the same value can pass for one
  // scene and fail for another.
  if (value < c.Minimum(spin) || value > c.Maximum(spin))
    throw UsageError{"--" + option + ": " + std::to_string(value) + " liegt außerhalb von " +
                     std::to_string(c.Minimum(spin)) + " bis " + std::to_string(c.Maximum(spin)) +
                     " (so weit reicht das Feld im Betrachter für diese Szene)"};
  c.Set(spin, value);
}

// The channel files a picture needs must exist: a picture drawn without them
// would silently show what was there before.
void RequireChannel(const Workspace& ws, int channel, const std::string& sceneArgument)
{
  // An empty name means the opened scene has no file for this channel. A name whose file is gone
  // from disk is refused the same way.
  const std::string& name = ViewerChannelFile(ws, channel);
  if (name.empty() || !files::IsFile(name))
    throw InputError{"Zur Szene „" + sceneArgument + "“ gibt es keine Datei für Kanal " + std::to_string(channel) +
                     (name.empty() ? std::string() : " („" + Latin1ToUtf8(files::NameOf(name)) + "“)") + "."};
}

// The viewer after "Datei laden" with the scene, its palette chosen, its
// controls set from the options, and the picture shown.
struct ViewerRun {
  // Owned through a pointer, so code holding a Workspace reference keeps it while the run is moved
  // or passed around.
  std::unique_ptr<Workspace> Ws = std::make_unique<Workspace>();
  ViewerControls Controls;
  // Starts at the viewer box size filled with clBtnFace. Pixels the drawing code does not cover
  // keep this colour.
  Surface Picture{ViewerBoxWidth, ViewerBoxHeight, clBtnFace};
  std::string Status;
};

// The area of the picture that the chosen picture will fill, in the window
// it will be drawn in (the opening one with the zoom of --zoom), from the
// files' sizes; empty when there is no chosen picture.
FilledArea ChosenPictureArea(const Workspace& ws, const ViewOptions& o, const Surface& picture)
{
  const ViewerState& v = ws.Viewer;
  // Uses the --zoom factor when given, because the chosen picture is drawn after SetSpin changes
  // the zoom. Without --zoom, the viewer's own factor from opening is used.
  const SceneWindow at{v.RowOffset, v.ColOffset, o.Zoom != 0 ? o.Zoom : v.ZoomFactor};
  const int w = picture.Width(), h = picture.Height();
  // Exactly one branch applies once CheckViewOptions has passed. The composite asks AreaFilled
  // about all three files, and the index has its own area function for its two files.
  if (o.Channel != 0) return AreaFilled(v, {ViewerChannelFile(ws, o.Channel)}, at, w, h);
  if (!o.Composite.empty())
    return AreaFilled(v, {ViewerChannelFile(ws, o.Rgb[0]), ViewerChannelFile(ws, o.Rgb[1]), ViewerChannelFile(ws, o.Rgb[2])},
                      at, w, h);
  if (!o.Index.empty()) return IndexAreaFilled(v, ViewerChannelFile(ws, o.Ab[0]), ViewerChannelFile(ws, o.Ab[1]), at, w, h);
  return {};
}

// leaveOutOpening: the viewer's opening picture of channel 1 is drawn only
// where the chosen picture does not provably replace every pixel of it. The
// chosen picture comes in the same window (no --row or --col; the zoom may
// differ), and whatever else happens in between (the palette bar, the
// stretch values) does not depend on what channel 1 left, so the result is
// the same picture, pixel for pixel, without reading the scene twice.
void OpenSceneAndShow(ViewerRun& run, const std::string& sceneArgument, const ViewOptions& o,
                      std::string_view command, std::ostream& err, bool leaveOutOpening = false)
{
  // The argument is turned into the program's path form before any file check. The error texts
  // still quote the argument as it was typed.
  const std::string scene = ProgramPath(sceneArgument);
  // The scene and settings files are checked before the GUI application starts, so a missing file
  // fails before any viewer state is built.
  RequireInputFile(scene, sceneArgument, "Die Szene");
  const std::string settings = o.Settings.empty() ? std::string() : ProgramPath(o.Settings);
  if (!settings.empty()) RequireInputFile(settings, o.Settings, "Die Einstellungsdatei");
  EnsureGuiApplication();

  Workspace& ws = *run.Ws;
  ViewerState& v = ws.Viewer;
  ViewerControls& c = run.Controls;
  // StartViewerState resets the workspace for the viewer box. It must come before OpenViewerScene,
  // which fills in the scene's state.
  StartViewerState(ws, ViewerBoxWidth, ViewerBoxHeight, clBtnFace);
  // Skipping is only allowed without --row and --col. With either of them, channel 1 is redrawn at
  // a new place before the chosen picture, so the opening picture could show through where the new
  // one does not reach.
  const bool mayLeaveOut = leaveOutOpening && o.Row < 0 && o.Col < 0;
  // The last argument asks for channel 1 to be drawn right away. When skipping may be allowed,
  // that drawing is held back so the check below can decide.
  ViewerOpenOutcome opened = OpenViewerScene(ws, c, scene, run.Picture, !o.NoMuster, !mayLeaveOut);
  // ChannelOneDue without Drawn is the held-back case: the viewer would have drawn channel 1, but
  // it has not been drawn yet.
  if (opened.ChannelOneDue && !opened.Drawn) {
    const SceneWindow opening{v.RowOffset, v.ColOffset, v.ZoomFactor};
    const FilledArea first =
        AreaFilled(v, {ViewerChannelFile(ws, 1)}, opening, run.Picture.Width(), run.Picture.Height());
    // If the chosen picture's area covers everything the opening picture would fill, channel 1 is
    // never drawn. Otherwise it is drawn now, so the final picture matches the viewer's pixel for
    // pixel.
    if (!ChosenPictureArea(ws, o, run.Picture).Holds(first)) {
      opened.Status = DrawChannelView(ws, c, 1, run.Picture);
      opened.Drawn = true;
    }
  }
  // Checked only after the opening and the held-back drawing. OpenViewerScene reports a failed
  // load through SceneLoaded and the outcome, not by throwing.
  if (!v.SceneLoaded)
    throw InputError{"Die Szene „" + sceneArgument + "“ wurde nicht geladen: " +
                     Latin1ToUtf8(NotLoadedReason(opened.Scene))};
  // A message from opening is only a warning on err. The command goes on with the loaded scene.
  if (!opened.Scene.Message.empty())
    err << Program << " " << command << ": " << Latin1ToUtf8(opened.Scene.Message) << "\n";
  run.Status = opened.Status;
  // "Laden": the stretch pairs and channels of the file, which the options
  // below may change again.
  if (!settings.empty()) LoadViewerSettingsFile(settings, c, ws.SettingsBlock);

  if (o.Palette >= 0) ChooseViewerPalette(ws, o.Palette, run.Picture);

  // The controls, in the order a user would set them: the zoom factor, then
  // walking to the first line and pixel (which redraws channel 1 there), then
  // the stretch pairs and the channels of the picture.
  if (o.Zoom != 0) {
    // Spin 20 holds the zoom factor and checks it against the scene's range. The viewer state's
    // factor is set alongside it for the drawing that follows.
    SetSpin(c, 20, o.Zoom, "zoom");
    v.ZoomFactor = o.Zoom;
  }
  if (o.Row >= 0) {
    // Example: a scene with 1000 lines takes --row 0 to 999. --row 1000 is refused, and the
    // message names 999 as the last line.
    if (o.Row >= v.LineCount)
      throw UsageError{"--row: " + std::to_string(o.Row) + " liegt hinter der letzten Zeile der Szene (" +
                       std::to_string(v.LineCount - 1) + ")"};
    v.RowOffset = o.Row;
  }
  if (o.Col >= 0) {
    if (o.Col >= v.PixelsPerLine)
      throw UsageError{"--col: " + std::to_string(o.Col) + " liegt hinter dem letzten Pixel der Zeile (" +
                       std::to_string(v.PixelsPerLine - 1) + ")"};
    v.ColOffset = o.Col;
  }
  // A single redraw after both offsets are set, as when the user scrolls there. It updates
  // run.Status.
  if (o.Row >= 0 || o.Col >= 0) RedrawViewerView(ws, c, run.Picture, run.Status);
  for (const StretchOption& s : o.Stretches) {
    // Channels 1..7 each have their own pair of spin edits, found via LowerStretchSpin and
    // UpperStretchSpin. Each spin checks its value against its range.
    if (s.Channel <= 7) {
      SetSpin(c, LowerStretchSpin(s.Channel), s.Lower, "stretch");
      SetSpin(c, UpperStretchSpin(s.Channel), s.Upper, "stretch");
    } else {
      // Channel 8's pair is the one on the "Kanal" spin edits; 9..11 keep
      // theirs for when they are chosen.
      v.ChannelStretch[static_cast<std::size_t>(s.Channel)] = {s.Lower, s.Upper};
      // Spin 23 holds the chosen channel among 8..11. If this channel is the one chosen now, its
      // pair is moved onto the „Kanal“ spins at once.
      if (s.Channel == c.Value(23)) LoadChosenChannelStretch(c, v);
    }
  }

  Surface& picture = run.Picture;
  // Channels 1..7 are drawn directly. Their stretch pairs were already set above.
  if (o.Channel >= 1 && o.Channel <= 7) {
    RequireChannel(ws, o.Channel, sceneArgument);
    run.Status = DrawChannelView(ws, c, o.Channel, picture);
  } else if (o.Channel >= 8) {
    // Channels 8..11 are chosen through spin 23, whose maximum follows the number of channel files
    // found. The chosen channel's stretch pair is then loaded before drawing.
    SetSpin(c, 23, o.Channel, "channel");
    RequireChannel(ws, o.Channel, sceneArgument);
    LoadChosenChannelStretch(c, v);
    DrawChosenChannelView(ws, c, picture, run.Status);
  } else if (!o.Composite.empty()) {
    // Spins 14, 15 and 16 take R, G and B in that order. Each value is range-checked before any
    // file check or drawing.
    SetSpin(c, 14, o.Rgb[0], "composite");
    SetSpin(c, 15, o.Rgb[1], "composite");
    SetSpin(c, 16, o.Rgb[2], "composite");
    for (int k : o.Rgb) RequireChannel(ws, k, sceneArgument);
    run.Status = DrawCompositeView(ws, c, picture);
  } else if (!o.Index.empty()) {
    // Spin 22 takes A and spin 21 takes B.
    SetSpin(c, 22, o.Ab[0], "index");
    SetSpin(c, 21, o.Ab[1], "index");
    for (int k : o.Ab) RequireChannel(ws, k, sceneArgument);
    // Set after the stretch pairs, so when --stretch 7 and --threshold are both given, this value
    // wins. CheckViewOptions has already made sure they agree.
    if (o.Threshold != 0) SetSpin(c, 17, o.Threshold, "threshold");
    // The index kind goes straight into the viewer state, not through a spin.
    if (o.Kind != 0) v.IndexKind = o.Kind;
    run.Status = DrawIndexView(ws, c, picture);
  }
}

// --- render ---

constexpr std::string_view RenderUsage =
    "Aufruf: velumbra-batch render SZENE (--channel K | --composite R,G,B |\n"
    "                              --index A,B [--kind N] [--threshold T])\n"
    "                              [--zoom N] [--row N] [--col N] [--palette N]\n"
    "                              [--stretch K:LO,HI …] [--no-muster]\n"
    "                              [--settings DATEI.ein] --out DATEI.png\n"
    "\n"
    "Öffnet SZENE so, wie der Betrachter sie mit „Datei laden“ öffnet (dabei\n"
    "zeigt er Kanal 1), setzt seine Felder nach den Optionen und schreibt sein\n"
    "Bild (880 × 608 Pixel) nach „Kanal“, „Dreikanal“ oder „NDVI“ als\n"
    "PNG-Datei. Was das neue Bild nicht überdeckt, bleibt wie im Betrachter\n"
    "stehen (beim Index mit Zoomfaktor 1 bis 4 alles bis zur Schwelle). Eine\n"
    "vorhandene Datei wird ersetzt; bei einem Fehler bleibt sie unberührt.\n"
    "\n";

// The help texts are joined by RenderHelp, CutHelp and ExportHelp in the order usage, defaults,
// tail, view options.
constexpr std::string_view RenderTail =
    "\n"
    "Rückgabewert 0, wenn das Bild geschrieben ist; 1, wenn die Szene fehlt oder\n"
    "nicht geladen wird, eine gewählte Kanaldatei fehlt oder die Datei nicht\n"
    "geschrieben werden kann; 2 bei falschem Aufruf.\n"
    "\n"
    "Optionen:\n";

// Built once on the first call. The returned reference points to a static, so it stays valid for
// the command table.
const std::string& RenderHelp()
{
  static const std::string help = std::string(RenderUsage) + std::string(ViewDefaultsHelp) +
                                  std::string(RenderTail) + std::string(ViewOptionsHelp) +
                                  "  --out DATEI         die PNG-Datei, die geschrieben wird\n"
                                  "  --help              diese Hilfe\n";
  return help;
}

// All option and output-folder checks run before the scene is opened, so a wrong call fails
// without reading the scene. Render is the only caller that lets OpenSceneAndShow skip the opening
// picture.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  ViewOptions view;
  std::string outArgument;
  std::vector<Option> options;
  AddViewOptions(view, options);
  options.push_back(Option{"out", 0, 0, nullptr, nullptr, &outArgument});
  const std::string sceneArgument = SingleArgument(args, options, "SZENE");
  CheckViewOptions(view, true);
  if (outArgument.empty()) throw UsageError{"--out fehlt"};
  const std::string outPath = ProgramPath(outArgument);
  RequireOutputFolder(outPath);

  ViewerRun run;
  OpenSceneAndShow(run, sceneArgument, view, "render", err, true);
  // Writes the whole viewer box, including parts the chosen picture did not cover.
  WritePngFile(outPath, run.Picture);

  // The status line comes from the last drawing step, or from opening if no later step changed it.
  out << Latin1ToUtf8(run.Status) << "\n"
      << "Bild " << ViewerBoxWidth << " × " << ViewerBoxHeight << " geschrieben: „" << outArgument << "“\n";
  return ExitSuccess;
}

// --- cut ---

constexpr std::string_view CutUsage =
    "Aufruf: velumbra-batch cut SZENE --at X,Y --date DATUM\n"
    "                           (--name NAME [--start ORDNER] | --tif DATEI | --pix DATEI)\n"
    "                           [--satellite NAME] [Optionen des Bildes wie bei render]\n"
    "\n"
    "Öffnet SZENE wie der Betrachter und schneidet an der Bildstelle X,Y (Pixel\n"
    "im Bild des Betrachters, wie ein Mausklick) aus, genau wie der Betrachter:\n"
    "\n"
    "  „480-UG-Set“ (ohne --tif und --pix): 480 × 480 Pixel jedes Kanals als\n"
    "  IMG-Satz in den Projektordner ORDNER/Projekte/vb_DATUM_NAME mit den\n"
    "  Unterordnern doku, satbild und region; NAME01.img … mit den\n"
    "  Beschreibungen NAME01.doc …, und region/ug.jpg: das Bild des Betrachters\n"
    "  mit Name und Lage des Schnitts oben links und dem roten Quadrat.\n"
    "  „TIF-480-Bild“ (--tif DATEI): 480 × 480 Pixel jedes Kanals als TIF-Datei\n"
    "  mit der Vorlage aus „Dini.res“ im aktuellen Ordner.\n"
    "  „PIX-600-Bild“ (--pix DATEI): 600 × 600 Werte zu zwei Byte je Kanal.\n"
    "  Bei TIF und PIX wird die Endung von DATEI durch .tif bzw. .pix ersetzt und\n"
    "  die Kanalnummer davor gesetzt (karte.img → karte01.tif …).\n"
    "\n"
    "Das Bild, an dem die Stelle gemessen wird, ist das, was der Betrachter\n"
    "zeigt: ohne Bildoptionen Kanal 1 nach dem Öffnen, sonst das mit --channel,\n"
    "--composite oder --index gewählte. Zoomfaktor, --row und --col bestimmen,\n"
    "welcher Teil der Szene unter X,Y liegt.\n"
    "\n";

constexpr std::string_view CutTail =
    "\n"
    "Vorhandene Dateien werden ersetzt, wenn alle Dateien des Satzes geschrieben\n"
    "sind. Schlägt eine Dateioperation fehl, nennt die Meldung die Datei und den\n"
    "Grund; die Dateien eines früheren Satzes bleiben dann, wie sie waren.\n"
    "\n"
    "Rückgabewert 0, wenn der Satz geschrieben ist; 1, wenn die Szene fehlt oder\n"
    "nicht geladen wird, ein eingegebener Name nicht in einem Dateinamen stehen\n"
    "kann, „Dini.res“ für TIF fehlt oder eine Datei nicht geschrieben werden\n"
    "kann; 2 bei falschem Aufruf.\n"
    "\n"
    "Optionen:\n"
    "  --at X,Y            die Bildstelle, X 0 bis 879, Y 0 bis 607\n"
    "  --satellite NAME    Satellitenname (Vorgabe: ein Leerzeichen wie im\n"
    "                      Eingabefeld)\n"
    "  --date DATUM        Aufnahmedatum, z. B. 04-08-2015\n"
    "  --name NAME         Bildname (max. 8 Zeichen), für den UG-Satz\n"
    "  --start ORDNER      der Startordner, in dem „Projekte“ liegt (Vorgabe:\n"
    "                      der aktuelle Ordner)\n"
    "  --tif DATEI         TIF-Schnitt statt UG-Satz\n"
    "  --pix DATEI         PIX-Schnitt statt UG-Satz\n";

// Cut adds no --out line; its output names come from --name, --tif or --pix.
const std::string& CutHelp()
{
  static const std::string help = std::string(CutUsage) + std::string(ViewDefaultsHelp) + std::string(CutTail) +
                                  std::string(ViewOptionsHelp) + "  --help              diese Hilfe\n";
  return help;
}

// Name, size and modification time of every entry of a folder and of its
// subfolders one level down (a project's "region" folder).
using FolderState = std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>>;

// An empty folder name means ".". Errors are ignored, so a missing folder gives an empty map.
// Entries that are not regular files get size 0, and subfolders are walked one level deep.
FolderState StateOf(const std::string& folder)
{
  FolderState state;
  std::error_code error;
  const std::filesystem::path top(files::ToNative(files::Resolve(folder.empty() ? "." : folder)));
  for (const auto& entry : std::filesystem::directory_iterator(top, error)) {
    const auto add = [&](const std::filesystem::directory_entry& e) {
      std::error_code ignored;
      state[e.path().string()] = {e.is_regular_file(ignored) ? e.file_size(ignored) : 0, e.last_write_time(ignored)};
    };
    add(entry);
    std::error_code ignored;
    if (entry.is_directory(ignored))
      for (const auto& inner : std::filesystem::directory_iterator(entry.path(), ignored)) add(inner);
  }
  return state;
}

// A typed name the viewer would refuse, refused with its own words.
void CheckTypedName(const std::string& utf8Text, const std::string& what)
{
  // RefuseTypedName returns a refusal text only when the viewer would refuse the name. That text
  // becomes the error message.
  const std::string latin1 = ProgramPath(utf8Text);
  if (const auto refusal = RefuseTypedName(latin1, what)) throw InputError{Latin1ToUtf8(*refusal)};
}

int RunCut(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  ViewOptions view;
  // The satellite defaults to a single space, the value of the empty input box.
  std::string at, satellite = " ", date, name, start, tif, pix;
  std::vector<Option> options;
  AddViewOptions(view, options);
  options.push_back(Option{"at", 0, 0, nullptr, nullptr, &at});
  options.push_back(Option{"satellite", 0, 0, nullptr, nullptr, &satellite});
  options.push_back(Option{"date", 0, 0, nullptr, nullptr, &date});
  options.push_back(Option{"name", 0, 0, nullptr, nullptr, &name});
  options.push_back(Option{"start", 0, 0, nullptr, nullptr, &start});
  options.push_back(Option{"tif", 0, 0, nullptr, nullptr, &tif});
  options.push_back(Option{"pix", 0, 0, nullptr, nullptr, &pix});
  const std::string sceneArgument = SingleArgument(args, options, "SZENE");
  CheckViewOptions(view, false);
  if (at.empty()) throw UsageError{"--at fehlt"};
  // ParseNumberList applies one range to both numbers, so only X is fully checked here. Per the
  // help text's 880 × 608 box, --at 700,650 passes the list but fails the Y check below.
  const std::vector<int> xy = ParseNumberList("at", at, 2, 0, ViewerBoxWidth - 1);
  if (xy[1] > ViewerBoxHeight - 1)
    throw UsageError{"--at: Y " + std::to_string(xy[1]) + " liegt außerhalb von 0 bis " +
                     std::to_string(ViewerBoxHeight - 1)};
  if (!tif.empty() && !pix.empty()) throw UsageError{"höchstens eins von --tif und --pix angeben"};
  // With neither --tif nor --pix, the cut is the UG set.
  const bool ugSet = tif.empty() && pix.empty();
  if (date.empty()) throw UsageError{"--date fehlt"};
  if (ugSet && name.empty()) throw UsageError{"--name fehlt (oder --tif bzw. --pix angeben)"};
  if (!ugSet && (!name.empty() || !start.empty()))
    throw UsageError{"--name und --start gehören zum UG-Satz, nicht zu --tif oder --pix"};

  // The texts as the viewer's input boxes would hand them over.
  const std::string satelliteText = ProgramPath(satellite);
  const std::string dateText = ProgramPath(date);
  // Date and name are checked only for the UG set, where ProjectFolder builds a folder name from
  // them.
  if (ugSet) {
    CheckTypedName(date, "Aufnahmedatum");
    CheckTypedName(name, "Bildname");
  }

  ViewerRun run;
  Workspace& ws = *run.Ws;
  // Set before opening, because ProjectFolder below and the UG writer read the start folder from
  // the workspace.
  ws.StartDir = start.empty() ? files::CurrentDirectory() : ProgramPath(start);
  const CutKind kind = ugSet ? CutKind::Img : !tif.empty() ? CutKind::Tif : CutKind::Pix;
  // Called without skipping, so the opening picture of channel 1 is always drawn. The cut is
  // measured on what the viewer shows, which without picture options is channel 1.
  OpenSceneAndShow(run, sceneArgument, view, "cut", err);
  // The template is read only after the scene has opened successfully. An empty header is refused
  // before anything is written.
  if (kind == CutKind::Tif && !LoadTiffTemplate(ws.Viewer))
    throw InputError{"Keine Dini.res-Datei gefunden! Ohne ihre Vorlage entsteht keine TIF-Datei."};
  if (kind == CutKind::Tif && ws.Viewer.TiffHeader.empty())
    throw InputError{"„Dini.res“: Die TIF-Vorlage passt nicht: sie hat keinen Kopf. Es wurde nichts geschrieben."};

  // One time stamp shared by every file of the cut.
  const std::time_t now = std::time(nullptr);
  // What stands in the folders the cut writes into, to tell afterwards
  // whether a failed cut wrote anything.
  const std::string outputFolder =
      ugSet ? ProjectFolder(ws.StartDir, "vb", dateText, ProgramPath(name))
            : files::FolderOf(FileCutOutputName(ProgramPath(kind == CutKind::Tif ? tif : pix), kind));
  // Taken before writing, so a failure can be judged by comparing against it.
  const FolderState before = StateOf(outputFolder);
  CutResult cut;
  // A set is many files, written as a group: when one fails, none of them
  // replaces what was there, and the message says so.
  try {
    if (ugSet) {
      UgSetRequest request;
      request.X = xy[0];
      request.Y = xy[1];
      request.Satellite = satelliteText;
      request.Date = dateText;
      request.Name = ProgramPath(name);
      request.Now = now;
      // The picture is handed over for region/ug.jpg, which the help describes as the viewer
      // picture marked with the cut.
      const UgSetResult result = WriteUgSet(ws, request, &run.Picture);
      out << "UG-Satz geschrieben in „" << Latin1ToUtf8(result.ProjectFolder) << "“\n"
          << "  region/ug.jpg\n";
      cut = result.Cut;
    } else {
      const std::string chosen = ProgramPath(kind == CutKind::Tif ? tif : pix);
      cut = WriteFileCut(ws, kind, FileCutOutputName(chosen, kind), xy[0], xy[1], satelliteText, dateText, now,
                         &run.Picture);
      out << (kind == CutKind::Tif ? "TIF" : "PIX") << "-Schnitt geschrieben:\n";
    }
  } catch (const IoError& e) {
    // An unchanged folder state means the failed cut left no trace. Otherwise earlier files may
    // still be there, and the message says so.
    throw InputError{Latin1ToUtf8(e.UserText()) +
                     (StateOf(outputFolder) == before
                          ? "\nEs wurde nichts geschrieben."
                          : "\nDer Satz wurde nicht geschrieben; frühere Dateien des Satzes bleiben, wie sie waren.")};
  }
  const ViewerState& v = ws.Viewer;
  // CutSize, CutTop and CutLeft are read from the viewer state after the write functions have run.
  out << "Schnitt " << v.CutSize << " × " << v.CutSize << " ab Zeile " << v.CutTop << ", Pixel " << v.CutLeft
      << "; Kanäle:";
  for (int k : cut.Channels) out << " " << k;
  out << "\n";
  // A file whose size cannot be read is listed with 0 bytes.
  for (const std::string& file : cut.FilesWritten)
    out << "  " << Latin1ToUtf8(files::NameOf(file)) << "  " << files::SizeOf(file).value_or(0) << " Byte\n";
  // Checked after the report is printed, so an empty channel list still lists whatever was printed
  // and then ends as an input error.
  if (cut.Channels.empty()) throw InputError{"Keine Kanaldatei der Szene gefunden: nichts ausgeschnitten."};
  return ExitSuccess;
}

// --- export ---

constexpr std::string_view ExportUsage =
    "Aufruf: velumbra-batch export SZENE (--msg | --modis)\n"
    "                              (--channel K | --composite R,G,B | --index A,B)\n"
    "                              [--at X,Y] [Optionen des Bildes wie bei render]\n"
    "                              --out DATEI.jpg\n"
    "\n"
    "Die Ausgabe in voller Auflösung wie „MSG-->JPG“ und „MODIS->JPG“ im\n"
    "Betrachter: SZENE (RAW oder PGM) wird wie mit „Datei laden“ geöffnet, das\n"
    "gewählte Bild gezeigt, und ein Klick an der Bildstelle X,Y (Vorgabe 0,0)\n"
    "schreibt dieses Bild mit jedem Pixel der Szene als JPEG-Datei (Qualität\n"
    "95), Byte für Byte wie der Betrachter:\n"
    "\n"
    "  --msg     3712 × 3712 Pixel ab Zeile 0 und Pixel 0\n"
    "  --modis   die ganze Szene\n"
    "\n"
    "Kanäle mit ihrer Streckung oder Palette, das Dreikanalbild mit den\n"
    "Streckungen seiner Kanäle, der Index mit jedem Pixel in den Farben von\n"
    "Palette 3.\n"
    "\n";

constexpr std::string_view ExportTail =
    "\n"
    "Rückgabewert 0, wenn das Bild geschrieben ist; 1, wenn die Szene fehlt,\n"
    "keine RAW- oder PGM-Szene ist, kleiner als das Bild ist, eine gewählte\n"
    "Kanaldatei fehlt oder die Datei nicht geschrieben werden kann; 2 bei\n"
    "falschem Aufruf.\n"
    "\n"
    "Optionen:\n"
    "  --msg               3712 × 3712 Pixel („MSG-->JPG“)\n"
    "  --modis             die ganze Szene („MODIS->JPG“)\n"
    "  --at X,Y            die Bildstelle des Klicks, X 0 bis 879, Y 0 bis 607\n";

// Export's help shares the view options and defaults with render and cut.
const std::string& ExportHelp()
{
  static const std::string help = std::string(ExportUsage) + std::string(ViewDefaultsHelp) +
                                  std::string(ExportTail) + std::string(ViewOptionsHelp) +
                                  "  --out DATEI         die JPEG-Datei, die geschrieben wird\n"
                                  "  --help              diese Hilfe\n";
  return help;
}

// --at defaults to "0,0", so export measures its click at the top-left of the picture when none is
// given.
int RunExport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
  ViewOptions view;
  bool msg = false, modis = false;
  std::string at = "0,0", outArgument;
  std::vector<Option> options;
  AddViewOptions(view, options);
  options.push_back(Option{"msg", 0, 0, nullptr, &msg});
  options.push_back(Option{"modis", 0, 0, nullptr, &modis});
  options.push_back(Option{"at", 0, 0, nullptr, nullptr, &at});
  options.push_back(Option{"out", 0, 0, nullptr, nullptr, &outArgument});
  const std::string sceneArgument = SingleArgument(args, options, "SZENE");
  CheckViewOptions(view, true);
  // Equal flags catch both cases: neither given, or both given.
  if (msg == modis) throw UsageError{"genau eins von --msg und --modis angeben"};
  // Same check as in cut: the list range covers X, and Y is checked separately against the box
  // height.
  const std::vector<int> xy = ParseNumberList("at", at, 2, 0, ViewerBoxWidth - 1);
  if (xy[1] > ViewerBoxHeight - 1)
    throw UsageError{"--at: Y " + std::to_string(xy[1]) + " liegt außerhalb von 0 bis " +
                     std::to_string(ViewerBoxHeight - 1)};
  if (outArgument.empty()) throw UsageError{"--out fehlt"};
  const std::string outPath = ProgramPath(outArgument);
  RequireOutputFolder(outPath);

  ViewerRun run;
  OpenSceneAndShow(run, sceneArgument, view, "export", err);
  const ViewerState& v = run.Ws->Viewer;
  const std::string tooSmall = "Funktion nicht möglich:Bild zu klein!";
  // Empty for scenes that are not RAW or PGM, per the message. The msg flag picks the fixed 3712 ×
  // 3712 size over the whole scene.
  const auto size = ExportSizeFor(v, msg);
  if (!size) throw InputError{tooSmall + " (die Ausgabe in voller Auflösung gibt es nur für RAW- und PGM-Szenen)"};
  // Empty when the scene is smaller than the size from ExportSizeFor. The start is derived from
  // the click position and the shown window.
  const auto start = ExportStartFor(v, *size, xy[0], xy[1]);
  if (!start)
    throw InputError{tooSmall + " (die Szene ist kleiner als " + std::to_string(size->Width) + " × " +
                     std::to_string(size->Height) + " Pixel)"};
  // Draws every pixel of the chosen picture at full resolution with the controls set above, then
  // saves it as JPEG.
  SaveJpegPicture(outPath, DrawFullResolution(*run.Ws, run.Controls, *start, *size));

  out << Latin1ToUtf8(run.Status) << "\n"
      << "Bild " << size->Width << " × " << size->Height << " ab Zeile " << start->Line << ", Pixel "
      << start->Pixel << " geschrieben: „" << outArgument << "“\n"
      << "Vorgeschlagener Name im Betrachter: " << Latin1ToUtf8(ProposedExportName(v, msg)) << "\n";
  return ExitSuccess;
}

}  // namespace

// Each Command bundles the name, a one-line summary, the full help and the run function. The help
// string is the static built by the help function.
Command RenderCommand()
{
  return {"render", "das Bild des Betrachters als PNG-Datei schreiben", RenderHelp(), RunRender};
}

Command ExportCommand()
{
  return {"export", "ein Bild in voller Auflösung als JPEG-Datei schreiben wie „MSG-->JPG“", ExportHelp(),
          RunExport};
}

Command CutCommand()
{
  return {"cut", "einen 480-UG-Satz (oder TIF-/PIX-Schnitt) ausschneiden wie der Betrachter", CutHelp(), RunCut};
}

}  // namespace velumbra::batch
