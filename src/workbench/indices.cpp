// Indices and band arithmetic. A view evaluates the index once for every
// pair of grey values (a 256 x 256 table of palette words) and then paints
// the image with one lookup per pixel straight into the picture's rows.
#include "workbench/indices.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/canvas.h"
#include "platform/colour.h"
#include "platform/files.h"
#include "platform/replace_file.h"
#include "workbench/views.h"
#include "workspace/object_colours.h"
#include "workspace/channel_cube.h"
#include "workspace/file_helpers.h"
#include "workspace/index_and_palettes.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int Side = ChannelCubeRaster::Side;
constexpr std::size_t PlaneSize = ChannelCubeRaster::PlaneSize;
constexpr int LegendOffset = 38;  // the legend column starts this far from the right edge
constexpr int IndexFileEntry = 10;  // ChannelFileNames entry of the N file

struct KindTexts {
  const char* Panel;    // after SceneTitle, before the code
  const char* Product;  // before the code, which is closed by ")"
  const char* Legend;   // legend title; nullptr: colour bar
};

KindTexts TextsOf(IndexKind kind)
{
  switch (kind) {
    case IndexKind::Ndvi: return {" NDVI=", "NDVI=(", " NDVI "};
    case IndexKind::Cdvi: return {" CDVI=", "CDVI=(", " CDVI "};
    case IndexKind::Pvi: return {" PVI=", "PVI_=(", " PVI  "};
    case IndexKind::Difference: return {" A-B=", "AmB=(", nullptr};
    case IndexKind::Ratio: return {" A/B=", "AdB_=(", nullptr};
  }
  return {"", "", nullptr};
}

// The labels of the index scale -0.20 .. 0.95 and the palette entries they
// stand on (index value = 120 + 120 * label, as the formulas of kinds 1 and 2
// map -1..+1 onto 0..240).
struct ScaleLabel {
  const char* Text;
  int Entry;
};
constexpr std::array<ScaleLabel, 24> ScaleLabels{{
    {" -0.20", 66},  {" -0.15", 82},  {" -0.10", 98},  {" -0.05", 114}, {"  0.00", 120}, {"  0.05", 126},
    {"  0.10", 132}, {"  0.15", 138}, {"  0.20", 142}, {"  0.25", 148}, {"  0.30", 154}, {"  0.35", 162},
    {"  0.40", 168}, {"  0.45", 174}, {"  0.50", 180}, {"  0.55", 186}, {"  0.60", 192}, {"  0.65", 198},
    {"  0.70", 204}, {"  0.75", 210}, {"  0.80", 216}, {"  0.85", 222}, {"  0.90", 228}, {"  0.95", 234},
}};

// The font of the scale legend. Chosen: bold Arial at the largest size up to
// the picture's 13 pixels at which every title and label fits the strip with
// a column to spare (the picture's own font ran the labels past its edge).
FontSpec LegendFont(Canvas& canvas)
{
  FontSpec font = canvas.Font;
  font.Name = "Arial";
  font.Bold = true;
  const int room = LegendOffset - 2;
  for (font.PixelHeight = 13; font.PixelHeight > 8; --font.PixelHeight) {
    canvas.Font = font;
    int widest = 0;
    for (IndexKind kind : {IndexKind::Ndvi, IndexKind::Cdvi, IndexKind::Pvi})
      widest = std::max(widest, canvas.TextWidth(TextsOf(kind).Legend));
    for (const ScaleLabel& label : ScaleLabels) widest = std::max(widest, canvas.TextWidth(label.Text));
    if (widest <= room) break;
  }
  return font;
}

// Index value of every pair (a, b) at a * 256 + b.
using IndexTable = std::vector<std::uint8_t>;
IndexTable BuildIndexTable(IndexKind kind, float indexAngle)
{
  IndexTable table(256 * 256);
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b)
      table[static_cast<std::size_t>(a) * 256 + static_cast<std::size_t>(b)] =
          static_cast<std::uint8_t>(TwoChannelIndex(static_cast<int>(kind), a, b, indexAngle));
  return table;
}

int LastImageColumn(const Surface& picture) { return std::min(Side, picture.Width() - 1); }
int LastImageRow(const Surface& picture) { return std::min(Side, picture.Height() - 1); }

// Colour bar of 10 columns from `left`, rows 0..lastRow, Palette[y div 2].
void ColourBar(const Workspace& ws, Surface& picture, int left, int lastRow)
{
  const int first = std::clamp(left, 0, picture.Width());
  const int end = std::clamp(left + 10, 0, picture.Width());
  const int last = std::min({lastRow, 511, picture.Height() - 1});
  for (int y = 0; y <= last; ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    std::fill(row + first, row + end, ToArgb(ws.Palette[static_cast<std::size_t>(y / 2)]));
  }
}

// The palette of the extra-plane and N-file views: the plain grey ramp in
// grey mode, the chosen palette otherwise.
void ViewPalette(Workspace& ws, bool paletteMode)
{
  if (paletteMode)
    BuildPalette(ws.Bench.PaletteNumber, ws.Palette);
  else
    GreyStretchPalette(1, 255, ws.Palette);
}

// The whole image of one file of the set: 480 rows of 480 bytes, or
// IoError naming the file when it holds fewer.
std::string ReadImageFile(const std::string& fileName)
{
  std::string bytes = files::ReadHead(fileName, PlaneSize);
  if (bytes.size() < PlaneSize)
    throw IoError(fileName, "Die Datei ist k\xFCrzer als 480 Zeilen zu 480 Bytes.");
  return bytes;
}

}  // namespace

std::string ShowIndex(Workspace& ws, IndexKind kind, int channelA, int channelB, Surface& picture)
{
  const KindTexts texts = TextsOf(kind);
  const int code = 10 * channelA + channelB;
  const std::string number = std::to_string(code);
  ws.ShownProduct = code;
  ws.ProductTitle = texts.Product + number + ")";
  const std::string title = ws.Bench.SceneTitle + texts.Panel + number;

  // Indices always go through the palette, whatever the grey toggle shows.
  ClearLegendStrip(picture);
  BuildPalette(ws.Bench.PaletteNumber, ws.Palette);
  if (!ChannelPresent(ws, channelA) || !ChannelPresent(ws, channelB)) return title;

  const IndexTable table = BuildIndexTable(kind, ws.IndexAngle);
  std::array<std::uint32_t, 256> words;
  for (int v = 0; v < 256; ++v) words[static_cast<std::size_t>(v)] = ToArgb(ws.Palette[static_cast<std::size_t>(v)]);
  const std::uint8_t* planeA = ws.ChannelCube.Plane(channelA);
  const std::uint8_t* planeB = ws.ChannelCube.Plane(channelB);
  const int lastColumn = LastImageColumn(picture);
  const int lastRow = LastImageRow(picture);
  for (int y = 1; y <= lastRow; ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    std::size_t offset = static_cast<std::size_t>(y - 1);  // column 1 of row y; columns lie 480 apart
    for (int x = 1; x <= lastColumn; ++x, offset += Side)
      row[x] = words[table[static_cast<std::size_t>(planeA[offset]) * 256 + planeB[offset]]];
  }

  ClearLegendStrip(picture);
  const int x0 = picture.Width() - LegendOffset;
  if (texts.Legend != nullptr) {
    Canvas canvas = PictureCanvas(picture);
    canvas.Font = LegendFont(canvas);
    // Each text in the colour that reads on its palette entry, so the labels
    // stay legible on the darkest entries too.
    auto write = [&](int y, const char* text, TColor brush) {
      canvas.BrushColour = brush;
      canvas.Font.Colour = TextColourOn(brush);
      canvas.TextOut(x0, y, text);
    };
    write(0, texts.Legend, ws.Palette[255]);
    int y = 16;
    for (const ScaleLabel& label : ScaleLabels) {
      write(y, label.Text, ws.Palette[static_cast<std::size_t>(label.Entry)]);
      y += 16;
    }
  } else {
    ColourBar(ws, picture, x0 + 1, 480);
  }
  ws.ScreenBitmap = picture;
  return title;
}

bool WriteNdviFile(Workspace& ws, int channelA, int channelB)
{
  if (!ws.Bench.SetLoaded) return false;
  if (channelA < 1 || channelA > 8 || channelB < 1 || channelB > 8) return false;
  const std::string& nameA = ws.ChannelFileNames[static_cast<std::size_t>(channelA)];
  const std::string& nameB = ws.ChannelFileNames[static_cast<std::size_t>(channelB)];
  const std::string& target = ws.ChannelFileNames[IndexFileEntry];
  if (target.empty() || !files::IsFile(nameA) || !files::IsFile(nameB)) return false;

  // Both inputs are read whole first, so a short one stops the command
  // before the N file is created.
  const std::string bytesA = ReadImageFile(nameA);
  const std::string bytesB = ReadImageFile(nameB);
  const IndexTable table = BuildIndexTable(IndexKind::Ndvi, ws.IndexAngle);
  std::string result(PlaneSize, '\0');
  for (std::size_t i = 0; i < PlaneSize; ++i)
    result[i] = static_cast<char>(table[static_cast<std::size_t>(static_cast<unsigned char>(bytesA[i])) * 256 +
                                        static_cast<unsigned char>(bytesB[i])]);
  ClearReadOnlyAttribute(ws, target);
  files::ReplaceFile(target, result);
  return true;
}

std::optional<std::string> ShowExtraPlane(Workspace& ws, int plane, bool paletteMode, Surface& picture)
{
  if (!ws.Bench.SetLoaded) return std::nullopt;
  if (plane != ChannelCubeRaster::PointPlane) plane = ChannelCubeRaster::MarkPlane;
  const std::string name = plane == ChannelCubeRaster::PointPlane ? " IMG0" : " IMG9";
  ws.ProductTitle = "Kanal=" + name;
  ClearLegendStrip(picture);
  ViewPalette(ws, paletteMode);

  // Class k is stored as the code 10k; other values leave the picture alone.
  const std::uint8_t* cells = ws.ChannelCube.Plane(plane);
  const int lastColumn = LastImageColumn(picture);
  const int lastRow = LastImageRow(picture);
  for (int y = 1; y <= lastRow; ++y) {
    std::uint32_t* row = picture.ScanLine(y);
    std::size_t offset = static_cast<std::size_t>(y - 1);
    for (int x = 1; x <= lastColumn; ++x, offset += Side) {
      const int value = cells[offset];
      if (value >= 10 && value <= 80 && value % 10 == 0)
        row[x] = ToArgb(ObjectColours[static_cast<std::size_t>(value / 10)]);
    }
  }
  return ws.Bench.SceneTitle + " Kan=" + name;
}

std::optional<std::string> ShowIndexFile(Workspace& ws, bool paletteMode, Surface& picture)
{
  if (!ws.Bench.SetLoaded) return std::nullopt;
  ws.ProductTitle = "Kanal= IMGN";
  ClearLegendStrip(picture);
  ViewPalette(ws, paletteMode);
  const std::string title = ws.Bench.SceneTitle + " Kan= IMGN";

  const std::string& fileName = ws.ChannelFileNames[IndexFileEntry];
  if (fileName.empty() || !files::IsFile(fileName)) return title;
  ClearReadOnlyAttribute(ws, fileName);
  // A short file shows the rows it holds.
  const std::string bytes = files::ReadHead(fileName, PlaneSize);
  const int lastColumn = LastImageColumn(picture);
  const int lastRow = LastImageRow(picture);
  for (int y = 1; y <= lastRow; ++y) {
    const std::size_t rowStart = static_cast<std::size_t>(y - 1) * Side;
    if (rowStart >= bytes.size()) break;
    const int columns = static_cast<int>(std::min<std::size_t>(Side, bytes.size() - rowStart));
    std::uint32_t* row = picture.ScanLine(y);
    for (int x = 1; x <= std::min(columns, lastColumn); ++x)
      row[x] = ToArgb(ws.Palette[static_cast<unsigned char>(bytes[rowStart + static_cast<std::size_t>(x - 1)])]);
  }
  return title;
}

std::string DifferenceIntroMessage()
{
  return "Geben Sie bei den n\xE4" "chsten 2 Eingabeaufforderungen\r"
         "jeweils die erste *.img-Datei der 2 VERSCHIEDENEN\r"
         "Datens\xE4tze von 2 verschiedenen Projekten an!!";
}

DifferenceOutcome WriteDifferencePicture(const Workspace& ws, const DifferenceRequest& request)
{
  DifferenceOutcome outcome;
  // Dates and name become a folder and file names below "Projekte".
  if (auto refusal = RefuseTypedName(request.Dates, "Aufnahmedaten")) {
    outcome.Refusal = *refusal;
    return outcome;
  }
  if (auto refusal = RefuseTypedName(request.Name, "Bildname")) {
    outcome.Refusal = *refusal;
    return outcome;
  }

  const std::string projects = files::Join(ws.StartDir, "Projekte");
  const std::string folder = files::Join(projects, "vb_" + request.Dates + "_" + request.Name);
  files::MakeDirectory(projects);
  files::MakeDirectory(folder);
  for (const char* sub : {"doku", "satbild", "region"}) files::MakeDirectory(files::Join(folder, sub));
  outcome.ProjectFolder = folder;

  // "…01.img" without its channel digits and extension.
  auto stemOf = [](const std::string& name) {
    return name.size() > 6 ? name.substr(0, name.size() - 6) : std::string();
  };
  const std::string stem1 = stemOf(request.FirstScene1);
  const std::string stem2 = stemOf(request.FirstScene2);
  const std::string output = files::Join(folder, request.Name);

  std::array<unsigned char, Side> row1{};
  std::array<unsigned char, Side> row2{};
  std::array<char, Side> difference{};
  for (int channel = 1; channel <= 7; ++channel) {
    const std::string suffix = ZeroPadded(channel, 2);
    const std::string scene1 = stem1 + suffix + ".img";
    if (!files::IsFile(scene1)) continue;
    files::BinaryFile in1(scene1, files::BinaryFile::Mode::Read);
    files::BinaryFile in2(stem2 + suffix + ".img", files::BinaryFile::Mode::Read);
    const std::string target = output + suffix + ".img";
    ClearReadOnlyAttribute(ws, target);
    files::ReplaceFile(target, [&](const std::string& temporary) {
      files::BinaryFile out(temporary, files::BinaryFile::Mode::Write);
      // Whole rows only: the picture ends with the shorter of the two scenes.
      for (int y = 1; y <= Side; ++y) {
        if (in1.Read(row1.data(), Side) < Side || in2.Read(row2.data(), Side) < Side) break;
        for (int x = 0; x < Side; ++x)
          difference[static_cast<std::size_t>(x)] = static_cast<char>(std::clamp(
              static_cast<int>(row1[static_cast<std::size_t>(x)]) - row2[static_cast<std::size_t>(x)] + 128, 0, 255));
        out.Write(difference.data(), Side);
      }
      out.Close();
    });
    outcome.ChannelCount = channel;
  }

  for (int channel = 1; channel <= outcome.ChannelCount; ++channel) {
    const std::string k = std::to_string(channel);
    const std::string docName = output + ZeroPadded(channel, 2) + ".doc";
    ClearReadOnlyAttribute(ws, docName);
    files::ReplaceLines(docName, {
                                   "satellit: " + request.Satellite + " " + request.Dates + " " + request.Name +
                                       " KAN" + k,
                                   "kanal   : " + k,
                                   "spalten : 480",
                                   "zeilen  : 480",
                                   "min.grau:   0",
                                   "max.grau: 255",
                                   "or.datei: NNN",
                                   "bild-xm : NNN",
                                   "bild-ym : NNN",
                               });
  }
  return outcome;
}

}  // namespace velumbra
