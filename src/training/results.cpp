/*
 * Prepares a finished classification for showing and saving: per-class pixel counts with their
 * share of the classified area, default legend colours, the result title and remark line, and the
 * folder and file names of each picture output. The area is either the whole 480 x 480 scene or
 * the drawn class frame. Shares are divided by one hundredth of that area. WriteResultPictures
 * writes one JPEG into the satbild folder and one into the doku folder of the set.
 * ScreenPicture1000 crops the window image into a fixed 1024 x 588 picture.
 */
#include "training/results.h"

#include <cstdlib>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "workspace/file_helpers.h"
#include "workspace/picture_files.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr std::int64_t SceneArea = 480 * 480;

// Windows colour values are 0x00BBGGRR words, the same layout as TColor.
constexpr std::array<TColor, 17> LegendDefaults = {
    0,
    0x0000FF, 0xFF0000, 0x008000, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x008080, 0x00FF00,
    RGB(255, 128, 0), RGB(7, 171, 233), RGB(57, 201, 50), RGB(233, 247, 155),
    RGB(188, 233, 241), RGB(255, 210, 255), RGB(159, 210, 4), RGB(165, 254, 167),
};

const char* const SatbildFolder = "satbild";
const char* const DokuFolder = "doku";

// Compares after UpperCase, so "klassen" and "Klassen" match as well.
bool IsKlassen(const std::string& title) { return UpperCase(title) == "KLASSEN"; }

}  // namespace

std::int64_t ResultArea(const WorkbenchState& bench)
{
  if (!bench.ClassFrameOn) return SceneArea;
  // The absolute difference lets a frame drawn in either direction count; for example X1 = 100 and
  // X2 = 40 give a width of 60.
  const std::int64_t width = std::llabs(static_cast<long long>(bench.ClassFrame.X2) - bench.ClassFrame.X1);
  const std::int64_t height = std::llabs(static_cast<long long>(bench.ClassFrame.Y2) - bench.ClassFrame.Y1);
  return width * height;
}

// Truncating division: 230400 gives 2304, so a count of 11520 shows as 5.00%. An area below 100
// gives 0 and the placeholder share.
std::int64_t ShareDivisor(std::int64_t area) { return area / 100; }

std::string CountAndShareText(std::int64_t count, std::int64_t divisor)
{
  const std::string share =
      divisor == 0 ? std::string(" -.--")
                   : FixedDecimals(static_cast<double>(count) / static_cast<double>(divisor), 5, 2);
  return RightAligned(count, 6) + " = " + share + "%";
}

std::string TotalText(std::int64_t area) { return RightAligned(area, 6) + " = 100%"; }

ResultCountTexts FormatResultCounts(const WorkbenchState& bench)
{
  ResultCountTexts texts;
  const std::int64_t area = ResultArea(bench);
  const std::int64_t divisor = ShareDivisor(area);
  std::int64_t classified = 0;
  for (std::size_t k = 1; k <= 8; ++k) {
    texts.Classes[k] = CountAndShareText(bench.ClassifiedCount[k], divisor);
    classified += bench.ClassifiedCount[k];
  }
  // Unclassified pixels are whatever remains of the area after the eight class counts are
  // subtracted.
  texts.Unclassified = CountAndShareText(area - classified, divisor);
  texts.Total = TotalText(area);
  return texts;
}

std::array<TColor, 17> DefaultLegendColors() { return LegendDefaults; }

void PrepareLegendColors(Workspace& ws)
{
  // Valid results keep their current legend colours; only otherwise are the defaults put back.
  if (!ws.ResultsValid) ws.Bench.LegendColors = LegendDefaults;
}

std::string ResultTitle(const Workspace& ws)
{
  const std::string name = files::NameOf(files::NormaliseSeparators(ws.ChannelFileNames[1]));
  // Drops the last six characters of channel 1's file name; for example "lake01.tif" becomes
  // "lake", and names of six characters or fewer leave only "_" plus the title.
  const std::size_t keep = name.size() > 6 ? name.size() - 6 : 0;
  return name.substr(0, keep) + "_" + ws.ProductTitle;
}

std::string RemarkLine(Workspace& ws)
{
  // Only titles starting with "DAD" rebuild ChannelListText, from the five channel numbers joined
  // without separators (1, 2, 3, 4, 5 give "12345"). Any other title returns the stored text
  // unchanged.
  if (Copy(ws.ProductTitle, 1, 3) == "DAD") {
    std::string channels;
    for (std::size_t j = 1; j <= 5; ++j) channels += std::to_string(ws.ClassifyChannels[j]);
    ws.ChannelListText = ws.ProductTitle + " mit den Kan\xE4len : " + channels;
  }
  return ws.ChannelListText;
}

OutputPair OutputNames(ResultOutput output, const std::string& title)
{
  switch (output) {
    case ResultOutput::Picture480:
      // The only output whose "doku" file comes first.
      if (IsKlassen(title)) return {{DokuFolder, "klassen_skizze.jpg"}, {SatbildFolder, "klassen.jpg"}};
      return {{DokuFolder, title + "_skizze.jpg"}, {SatbildFolder, title + "_b.jpg"}};
    case ResultOutput::ScreenPicture:
      if (IsKlassen(title)) return {{SatbildFolder, "klassen_gb.jpg"}, {DokuFolder, "klassen_gb_skizze.jpg"}};
      return {{SatbildFolder, title + "_gb.jpg"}, {DokuFolder, title + "_gb_skizze.jpg"}};
    case ResultOutput::Legend:
      return {{SatbildFolder, title + "_legende.jpg"}, {DokuFolder, title + "_legende_skizze.jpg"}};
    case ResultOutput::Classes:
      return {{SatbildFolder, "klassen.jpg"}, {DokuFolder, "klassen_skizze.jpg"}};
    case ResultOutput::ClassesLegend:
      return {{SatbildFolder, "klassen_legende.jpg"}, {DokuFolder, "klassen_legende_skizze.jpg"}};
    case ResultOutput::Marking:
      return {{SatbildFolder, "struktur.jpg"}, {DokuFolder, "struktur_skizze.jpg"}};
    case ResultOutput::MarkingLegend:
      return {{SatbildFolder, "struktur_legende.jpg"}, {DokuFolder, "struktur_legende.jpg"}};
  }
  // Reached only for a value outside the listed outputs, and gives an empty pair.
  return {};
}

std::array<std::string, 2> WriteResultPictures(const Workspace& ws, ResultOutput output,
                                               const std::string& title, const Surface& picture)
{
  const OutputPair pair = OutputNames(output, title);
  std::array<std::string, 2> written;
  std::size_t i = 0;
  for (const OutputFile* file : {&pair.First, &pair.Second}) {
    const std::string folder = files::Join(ws.SetDir, file->Folder);
    // A set cut by hand may lack its documentation folders; make them rather
    // than lose the picture.
    files::MakeDirectory(folder);
    const std::string path = files::Join(folder, file->Name);
    WriteJpegFile(ws, path, picture);
    // The paths come back in the order the files were written.
    written[i++] = path;
  }
  return written;
}

Surface ScreenPicture1000(const Surface& screen)
{
  // An empty screen still gives a white picture of the usual size.
  if (screen.IsEmpty()) return Surface(1024, 588, clWhite);
  Surface screenSized(screen.Width(), screen.Height(), clWhite);
  Canvas onScreenSized(screenSized);
  const int width = screen.Width() - 20;
  const int height = screen.Height() - 200;
  if (width > 0 && height > 0)
    onScreenSized.CopyRect(Rect{0, 0, width, height}, screen, Rect{0, 50, width, 50 + height});
  Surface picture(1024, 588, clWhite);
  Canvas onPicture(picture);
  // The copied content is placed 10 pixels in from the top-left corner of the 1024 x 588 picture.
  if (!screenSized.IsEmpty()) onPicture.Draw(10, 10, screenSized);
  return picture;
}

}  // namespace velumbra
