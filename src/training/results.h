#pragma once
// The computations behind the results window "Ergebnisse": pixel counts and
// shares of the last classification, the default legend colours, the title
// and remark line, and the JPEG pictures written into the set's "satbild"
// and "doku" folders. No widgets here; the window calls these.
#include <array>
#include <cstdint>
#include <string>

#include "platform/colour.h"
#include "platform/surface.h"

namespace velumbra {

struct Workspace;
struct WorkbenchState;

// Pixels evaluated: the classification frame's area when the frame is on,
// else the whole 480 x 480 scene.
std::int64_t ResultArea(const WorkbenchState& bench);

// The divisor that turns a count into a percentage: trunc(area / 100).
std::int64_t ShareDivisor(std::int64_t area);

// "count = share%": the count right-aligned in 6, " = ", count / divisor with
// two decimals in 5, "%". A divisor of 0 (frames under 100 pixels) has no
// share; it shows as " -.--".
std::string CountAndShareText(std::int64_t count, std::int64_t divisor);

// The total line: the area right-aligned in 6 and " = 100%".
std::string TotalText(std::int64_t area);

struct ResultCountTexts {
  std::array<std::string, 9> Classes;  // classes 1..8
  std::string Unclassified;            // area minus all classified pixels
  std::string Total;
};
ResultCountTexts FormatResultCounts(const WorkbenchState& bench);

// Defaults of ws.Bench.LegendColors: 1..8 classes, 9..16 marking objects.
std::array<TColor, 17> DefaultLegendColors();

// On opening: legend colours the user chose (ResultsValid) stay; otherwise
// the defaults return.
void PrepareLegendColors(Workspace& ws);

// The result's title: the name of channel file 1 without folder and without
// its last 6 characters, "_", and the product title.
std::string ResultTitle(const Workspace& ws);

// The remark line. After a supervised classification (a product title
// beginning with "DAD") it names the classifier and its five channels and is
// kept in ws.ChannelListText; otherwise ws.ChannelListText is shown as it is.
std::string RemarkLine(Workspace& ws);

// The pictures the window writes.
enum class ResultOutput {
  Picture480,      // "Bild480->Doku"
  ScreenPicture,   // "Bild1000->Doku"
  Legend,          // "Legende->Doku"
  Classes,         // "Klassen", capture of the picture
  ClassesLegend,   // "Klassen", legend picture
  Marking,         // "Markierung", capture of the picture
  MarkingLegend,   // "Markierung", legend picture
};

// The two files of one output, in the order they are written: folder
// ("satbild" or "doku") and bare name each.
struct OutputFile {
  std::string Folder;
  std::string Name;
};
struct OutputPair {
  OutputFile First;
  OutputFile Second;
};
OutputPair OutputNames(ResultOutput output, const std::string& title);

// Writes the picture as JPEG to both files of the output below setDir,
// creating a missing "satbild" or "doku" folder first. Returns the two full
// names written, in order. Throws IoError when a folder cannot be made or a
// file cannot be written.
std::array<std::string, 2> WriteResultPictures(const Workspace& ws, ResultOutput output,
                                               const std::string& title, const Surface& picture);

// The 1024 x 588 picture of "Bild1000->Doku": the screen area from (0, 50)
// of width (screen width - 20) and height (screen height - 200), placed at
// (10, 10) on white.
Surface ScreenPicture1000(const Surface& screen);

}  // namespace velumbra
