#include "workbench/set_loader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "tools/point_records.h"
#include "workspace/file_helpers.h"
#include "workspace/text_format.h"
#include "workspace/tiff_directory.h"
#include "workspace/whole_numbers.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr int Side = ChannelCubeRaster::Side;
constexpr std::size_t PlaneSize = ChannelCubeRaster::PlaneSize;

// Tiled multi-channel files: a fixed header, then tiles of 64 x 64 bytes,
// the seven channels' tiles of one tile position after one another.
constexpr std::size_t TiledHeaderSize = 2768;
constexpr int TileSide = 64;
constexpr std::size_t TileBytes = TileSide * TileSide;
constexpr int TiledChannels = 7;

// How much of a TIFF file's start and of its directory is looked at.
constexpr std::size_t TiffHeadBytes = 100;
constexpr std::size_t TiffDirectoryBytes = 2000;

const char* const UnusableTiff = "Kein verwendbares TIF-Format!";
const char* const CompressedTiff = "Komprimiertes oder RGB-TIF-Format!";
const char* const UnusableTiledSize =
    "Kein verwendbares Kachelbild: Breite und H\xF6he m\xFCssen zwischen 1 und 480 liegen!";

std::string LetterName(const std::string& base, char letter, const std::string& extension)
{
  return base + letter + extension;
}

SetKind KindOfExtension(const std::string& extension)
{
  if (extension == "IMG" || extension == "img") return SetKind::Img;
  if (extension == "TIF" || extension == "tif") return SetKind::Tif;
  return SetKind::None;
}

std::uint32_t Le16(const std::string& bytes, std::size_t at)
{
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
}

// Transposes an 8 x 8 block of bytes held as eight little-endian words:
// afterwards byte j of word i is what byte i of word j was. Three rounds swap
// ever larger sub-blocks (1, 2 and 4 bytes) across the diagonal.
inline void TransposeBlock8(std::uint64_t (&w)[8])
{
  for (int i = 0; i < 8; i += 2) {
    const std::uint64_t t = ((w[i] >> 8) ^ w[i + 1]) & 0x00FF00FF00FF00FFULL;
    w[i + 1] ^= t;
    w[i] ^= t << 8;
  }
  for (int i : {0, 1, 4, 5}) {
    const std::uint64_t t = ((w[i] >> 16) ^ w[i + 2]) & 0x0000FFFF0000FFFFULL;
    w[i + 2] ^= t;
    w[i] ^= t << 16;
  }
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t t = ((w[i] >> 32) ^ w[i + 4]) & 0x00000000FFFFFFFFULL;
    w[i + 4] ^= t;
    w[i] ^= t << 32;
  }
}

// Copies a row-major 480 x 480 picture into a column-major plane. XOR with
// 0xFF is 255 - value, which is how inverted channels are kept; flip 0 copies.
void TransposeIntoPlane(const std::uint8_t* rows, std::uint8_t* plane, std::uint8_t flip)
{
  if constexpr (std::endian::native == std::endian::little) {
    // Whole 8 x 8 blocks as words (480 is a multiple of 8), walked in
    // squares of 96 x 96 so that the rows written stay in the cache until
    // they are complete.
    constexpr int Square = 96;
    const std::uint64_t flipWord = 0x0101010101010101ULL * flip;
    for (int r1 = 0; r1 < Side; r1 += Square) {
      for (int c1 = 0; c1 < Side; c1 += Square) {
        for (int r0 = r1; r0 < r1 + Square; r0 += 8) {
          for (int c0 = c1; c0 < c1 + Square; c0 += 8) {
            std::uint64_t w[8];
            for (int i = 0; i < 8; ++i) {
              std::memcpy(&w[i], rows + static_cast<std::size_t>(r0 + i) * Side + c0, 8);
              w[i] ^= flipWord;
            }
            TransposeBlock8(w);
            for (int i = 0; i < 8; ++i)
              std::memcpy(plane + static_cast<std::size_t>(c0 + i) * Side + r0, &w[i], 8);
          }
        }
      }
    }
  } else {
    for (int r = 0; r < Side; ++r)
      for (int c = 0; c < Side; ++c)
        plane[static_cast<std::size_t>(c) * Side + r] = rows[static_cast<std::size_t>(r) * Side + c] ^ flip;
  }
}

void AddSaturating(std::uint8_t& cell, int amount)
{
  cell = static_cast<std::uint8_t>(std::min(255, cell + amount));
}

// ---- Channel data of the three kinds ----

// found[k]: the resolved name of channel file k, empty when it does not exist.
using FoundFiles = std::array<std::string, 10>;

void LoadImgChannels(Workspace& ws, const FoundFiles& found, bool invertedInfrared, SetLoadOutcome& outcome)
{
  std::vector<std::uint8_t> rows(PlaneSize);
  for (int channel = 1; channel <= 8; ++channel) {
    const std::string& name = found[static_cast<std::size_t>(channel)];
    if (name.empty()) continue;
    ws.Bench.SetLoaded = true;
    files::BinaryFile file(name, files::BinaryFile::Mode::Read);
    // The whole channel is read before the plane is touched, so a short file
    // leaves its plane as it was.
    file.ReadExact(rows.data(), rows.size());
    const std::uint8_t flip = invertedInfrared && channel >= 4 ? 0xFF : 0x00;
    TransposeIntoPlane(rows.data(), ws.ChannelCube.Plane(channel), flip);
    ++outcome.ChannelsLoaded;
  }
}

// A refusal as the message box shows it: the kind of fault, then the file
// and the reason in words.
std::string Refusal(const char* text, const std::string& name, const std::string& reason)
{
  return std::string(text) + "\n\"" + files::NameOf(name) + "\": " + reason;
}

// One TIFF channel file; a message when it cannot be used.
std::optional<std::string> LoadTiffChannel(Workspace& ws, int channel, const std::string& name)
{
  files::BinaryFile file(name, files::BinaryFile::Mode::Read);
  std::array<std::uint8_t, TiffHeadBytes> head{};
  const std::size_t headLength = file.Read(head.data(), head.size());
  if (headLength < 8) return Refusal(UnusableTiff, name, "Die Datei ist k\xFCrzer als ein TIF-Kopf (8 Byte).");
  if (head[0] != 'I' || head[1] != 'I')
    return Refusal(UnusableTiff, name, "Gelesen werden nur TIF-Dateien mit der Byte-Folge \"II\" (Intel).");

  // The first directory's offset: three bytes are enough for the files used.
  const std::int64_t directoryAt = head[4] | head[5] << 8 | head[6] << 16;
  const std::int64_t size = file.Size();
  // A directory inside the 8-byte header or behind the end is none.
  if (directoryAt < 8 || directoryAt >= size)
    return Refusal(UnusableTiff, name,
                   "Das Bildverzeichnis liegt au\xDF" "erhalb der Datei (bei Byte " + std::to_string(directoryAt) + ").");
  std::array<std::uint8_t, TiffDirectoryBytes> directory{};
  file.Seek(directoryAt);
  const std::size_t directoryLength = file.Read(directory.data(), directory.size());
  TiffDirectoryTable table{};
  ReadDirectoryLittleEndian(directory.data(), directoryLength, table);
  const TiffImageTags tags = PickImageTags(table);
  if (tags.Compression != 1 || tags.Photometric != 1)
    return Refusal(CompressedTiff, name,
                   "Kompression " + std::to_string(tags.Compression) + " und Farbdarstellung " +
                       std::to_string(tags.Photometric) + "; lesbar sind nur unkomprimierte Graustufen (1 und 1).");
  const std::string sizeText = std::to_string(tags.Width) + " x " + std::to_string(tags.Height);
  if (tags.Width == 0 || tags.Height == 0)
    return Refusal(UnusableTiff, name, "Das Bildverzeichnis nennt keine Breite oder H\xF6he (" + sizeText + ").");

  // The pixels end where the directory begins. A picture larger than what
  // lies before its directory cannot be there; the size is computed in
  // checked arithmetic, as the tags may claim any 32-bit width and height.
  const std::optional<std::int64_t> pixels = TiffPixelCount(tags);
  if (!pixels || *pixels > directoryAt - 8)
    return Refusal(UnusableTiff, name,
                   "Ein Bild von " + sizeText + " Pixeln passt nicht vor das Bildverzeichnis bei Byte " +
                       std::to_string(directoryAt) + ".");
  const auto width = static_cast<std::int64_t>(tags.Width);
  const std::int64_t dataAt = directoryAt - *pixels;

  const int rowCount = static_cast<int>(std::min<std::uint32_t>(tags.Height, Side));
  const int kept = static_cast<int>(std::min<std::int64_t>(width, Side));
  // A picture smaller than 480 x 480 leaves the rest of the plane empty
  // rather than showing what the previous set had there.
  ws.ChannelCube.ClearPlane(channel);
  std::array<std::uint8_t, Side> row{};
  for (int y = 1; y <= rowCount; ++y) {
    file.Seek(dataAt + (y - 1) * width);
    file.ReadExact(row.data(), static_cast<std::size_t>(kept));
    for (int x = 1; x <= kept; ++x) ws.ChannelCube.At(channel, x, y) = row[static_cast<std::size_t>(x - 1)];
  }
  return std::nullopt;
}

void LoadTiffChannels(Workspace& ws, const FoundFiles& found, SetLoadOutcome& outcome)
{
  for (int channel = 1; channel <= 8; ++channel) {
    const std::string& name = found[static_cast<std::size_t>(channel)];
    if (name.empty()) continue;
    ws.Bench.SetLoaded = true;
    if (auto message = LoadTiffChannel(ws, channel, name))
      outcome.Messages.push_back(*message);
    else
      ++outcome.ChannelsLoaded;
  }
}

// The tile walk: row by row, column by column, channels 1..7 per position.
// The last tile row and column hold only height mod 64 rows and width mod 64
// columns of picture; when that is 0 (a size that is a multiple of 64) the
// walk still passes such a tile position, stores nothing there and reads
// nothing of it. visit(channel, tileRow, tileColumn, rows, columns, position)
// is called for every tile that is read.
template <typename Visit>
void WalkTiles(int width, int height, Visit visit)
{
  const int tileRows = height / TileSide + 1;
  const int tileColumns = width / TileSide + 1;
  std::int64_t position = static_cast<std::int64_t>(TiledHeaderSize);
  for (int tileRow = 1; tileRow <= tileRows; ++tileRow) {
    const int rowsHere = tileRow == tileRows ? height % TileSide : TileSide;
    for (int tileColumn = 1; tileColumn <= tileColumns; ++tileColumn) {
      const int columnsHere = tileColumn == tileColumns ? width % TileSide : TileSide;
      for (int channel = 1; channel <= TiledChannels; ++channel, position += TileBytes) {
        if (rowsHere == 0 || columnsHere == 0) continue;
        visit(channel, tileRow, tileColumn, rowsHere, columnsHere, position);
      }
    }
  }
}

// A file shorter than its header and tiles promise is refused before any
// plane is touched, as a short IMG channel is.
void LoadTiledChannels(Workspace& ws, const std::string& name, int width, int height)
{
  files::BinaryFile file(name, files::BinaryFile::Mode::Read);
  std::int64_t needed = static_cast<std::int64_t>(TiledHeaderSize);
  WalkTiles(width, height, [&](int, int, int, int, int, std::int64_t position) {
    needed = std::max(needed, position + static_cast<std::int64_t>(TileBytes));
  });
  if (file.Size() < needed) throw IoError(name, "Unerwartetes Dateiende");

  for (int channel = 1; channel <= TiledChannels; ++channel) ws.ChannelCube.ClearPlane(channel);
  ws.Bench.SetLoaded = true;
  std::array<std::uint8_t, TileBytes> tile{};
  WalkTiles(width, height, [&](int channel, int tileRow, int tileColumn, int rowsHere, int columnsHere,
                               std::int64_t position) {
    file.Seek(position);
    file.ReadExact(tile.data(), tile.size());
    for (int r = 0; r < rowsHere; ++r) {
      const int y = (tileRow - 1) * TileSide + r + 1;
      for (int c = 0; c < columnsHere; ++c) {
        const int x = (tileColumn - 1) * TileSide + c + 1;
        ws.ChannelCube.At(channel, x, y) = tile[static_cast<std::size_t>(r * TileSide + c)];
      }
    }
  });
}

// The title line of the channel-1 description.
void ReadTitle(Workspace& ws, const std::string& base, SetLoadOutcome& outcome)
{
  // A title of the previous set must not stand over this one.
  ws.Bench.SceneTitle.clear();
  ws.SceneDate.clear();
  const std::string docName = files::Resolve(base + "1.DOC");
  std::vector<std::string> lines;
  bool readable = files::IsFile(docName);
  if (readable) {
    try {
      lines = files::ReadLines(docName);
    } catch (const IoError&) {
      readable = false;
    }
  }
  if (!readable) {
    outcome.Panel1 = "*.DOC fehlt !";
    return;
  }
  const std::string first = lines.empty() ? std::string() : lines.front();
  if (!first.empty() && first.front() == 'o') {
    ws.Bench.SceneTitle = Copy(first, 11, static_cast<int>(first.size()));
    ws.SceneDate = Copy(first, 21, 10);
  } else if (!first.empty() && first.front() == 's') {
    // "satellit: " + name (8) + " " + date: the name starts at character 11.
    ws.Bench.SceneTitle = Copy(first, 11, 19);
    ws.SceneDate = Copy(first, 21, 10);
    outcome.InvertedInfrared = Copy(first, 11, 1) == "M";
  }
  outcome.Panel1 = ws.Bench.SceneTitle + " Kan= " + "1";
  ws.ProductTitle = "Kanal=" + std::string("1");
}

bool ChannelFileExists(const Workspace& ws, SetKind kind, int channel)
{
  if (kind == SetKind::Tiled) return true;
  return files::IsFile(ws.ChannelFileNames[static_cast<std::size_t>(channel)]);
}

std::string SafeProjectPart(const std::string& text, const std::string& folder)
{
  // The typed date and name become one folder name below "Projekte"; a
  // separator or ".." would lead elsewhere.
  if (text.find_first_of("/\\") != std::string::npos || text.find("..") != std::string::npos)
    throw IoError(folder, "Der Name enth\xE4lt einen Schr\xE4gstrich oder \"..\".");
  return text;
}

}  // namespace

SetLoadOutcome LoadChannelSet(Workspace& ws, const std::string& fileName)
{
  SetLoadOutcome outcome;

  // The folder of the chosen file and the kind its extension names.
  const std::string folder = files::FolderOf(fileName);
  ws.SetDir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  ws.SetFileName = fileName;
  outcome.Panel1 = fileName;
  const std::string extension = fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName;
  outcome.Kind = KindOfExtension(extension);
  if (outcome.Kind == SetKind::None) return outcome;

  // A tiled multi-channel file hides behind the IMG extension.
  if (outcome.Kind == SetKind::Img && files::IsFile(fileName)) {
    const std::string head = files::ReadHead(fileName, TiledHeaderSize);
    if (head.compare(0, 4, "EHFA") == 0) {
      outcome.Kind = SetKind::Tiled;
      if (head.size() >= 344 && static_cast<std::uint8_t>(head[336]) == 0xD0 &&
          static_cast<std::uint8_t>(head[337]) == 0x41) {
        outcome.TiledWidth = static_cast<int>(Le16(head, 338));
        outcome.TiledHeight = static_cast<int>(Le16(head, 342));
      }
    }
  }

  // Names of the channel files and descriptions.
  ws.Bench.SetLoaded = false;
  const std::string base = fileName.size() >= 5 ? fileName.substr(0, fileName.size() - 5) : std::string();
  for (std::string& name : ws.ChannelFileNames) name.clear();
  for (std::string& name : ws.ChannelDocNames) name.clear();
  if (outcome.Kind == SetKind::Tiled) {
    ws.ChannelFileNames[1] = fileName;
  } else {
    const std::string channelExtension = outcome.Kind == SetKind::Tif ? ".TIF" : ".IMG";
    for (int k = 0; k <= 9; ++k)
      ws.ChannelFileNames[static_cast<std::size_t>(k)] =
          LetterName(base, static_cast<char>('0' + k), channelExtension);
    ws.ChannelFileNames[10] = LetterName(base, 'N', channelExtension);
  }
  for (int k = 0; k <= 9; ++k)
    ws.ChannelDocNames[static_cast<std::size_t>(k)] = LetterName(base, static_cast<char>('0' + k), ".DOC");
  ws.DocFileName = LetterName(base, 'H', ".DOC");

  // Each name is looked up once; the loaders use what was found.
  FoundFiles found;
  for (int k = 0; k <= 9; ++k) {
    const std::string& channelName = ws.ChannelFileNames[static_cast<std::size_t>(k)];
    const std::string resolved = channelName.empty() ? std::string() : files::Resolve(channelName);
    if (!resolved.empty() && files::IsFile(resolved)) {
      found[static_cast<std::size_t>(k)] = resolved;
      ClearReadOnlyAttribute(ws, resolved);
      ++outcome.ChannelFilesFound;
    }
    // Looks at the file only when clearing is switched on.
    ClearReadOnlyAttribute(ws, ws.ChannelDocNames[static_cast<std::size_t>(k)]);
  }
  if (outcome.ChannelFilesFound == 0) return outcome;

  ReadTitle(ws, base, outcome);

  switch (outcome.Kind) {
    case SetKind::Img:
      LoadImgChannels(ws, found, outcome.InvertedInfrared, outcome);
      break;
    case SetKind::Tif:
      LoadTiffChannels(ws, found, outcome);
      break;
    case SetKind::Tiled:
      // A file cut off inside its header has no size to check.
      if (files::SizeOf(fileName).value_or(0) < static_cast<std::int64_t>(TiledHeaderSize))
        throw IoError(fileName, "Unerwartetes Dateiende");
      if (outcome.TiledWidth < 1 || outcome.TiledWidth > Side || outcome.TiledHeight < 1 ||
          outcome.TiledHeight > Side) {
        // Larger pictures do not fit the planes; nothing is loaded.
        outcome.Messages.push_back(UnusableTiledSize);
        outcome.ChannelFilesFound = 0;
        break;
      }
      LoadTiledChannels(ws, fileName, outcome.TiledWidth, outcome.TiledHeight);
      outcome.ChannelsLoaded = TiledChannels;
      break;
    case SetKind::None:
      break;
  }
  return outcome;
}

AutoStretchResult AutoStretch(const ChannelCubeRaster& cube, int mode, int channel)
{
  AutoStretchResult result;
  if (channel >= 0 && channel < ChannelCubeRaster::PlaneCount) {
    // Four partial tables let neighbouring equal bytes count independently;
    // the bytes come eight at a time.
    std::array<std::array<std::uint32_t, 256>, 4> partial{};
    const std::uint8_t* cells = cube.Plane(channel);
    for (std::size_t i = 0; i < PlaneSize; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, cells + i, 8);
      ++partial[0][w & 0xFF];
      ++partial[1][(w >> 8) & 0xFF];
      ++partial[2][(w >> 16) & 0xFF];
      ++partial[3][(w >> 24) & 0xFF];
      ++partial[0][(w >> 32) & 0xFF];
      ++partial[1][(w >> 40) & 0xFF];
      ++partial[2][(w >> 48) & 0xFF];
      ++partial[3][w >> 56];
    }
    for (int v = 1; v <= 255; ++v)
      result.Counts[static_cast<std::size_t>(v)] = static_cast<int>(
          partial[0][static_cast<std::size_t>(v)] + partial[1][static_cast<std::size_t>(v)] +
          partial[2][static_cast<std::size_t>(v)] + partial[3][static_cast<std::size_t>(v)]);
  }
  if (mode < 1) {
    result.Lower = 0;
    result.Upper = 255;
    return result;
  }
  const int highest = *std::max_element(result.Counts.begin() + 1, result.Counts.end());
  if (highest == 0) return result;  // 0 and 0
  result.Scale = highest / 400 + 1;
  for (int v = 1; v <= 255; ++v) {
    int& count = result.Counts[static_cast<std::size_t>(v)];
    count = static_cast<int>(RoundQuotient(count, result.Scale));
    if (count > 3) {
      if (result.Lower == 0) result.Lower = v;
      result.Upper = v;
    }
  }
  return result;
}

void ComputeStretchLimits(Workspace& ws, SetKind kind, bool automatic)
{
  for (int channel = 1; channel <= 8; ++channel) {
    LimitPair limits{1, 255};
    if (automatic && ChannelFileExists(ws, kind, channel)) {
      const AutoStretchResult found = AutoStretch(ws.ChannelCube, 1, channel);
      if (found.Lower >= 1 && found.Lower < found.Upper) limits = {found.Lower, found.Upper};
    }
    ws.Bench.StretchLimits[static_cast<std::size_t>(channel)] = limits;
  }
  ws.Bench.StretchSnapshot = ws.Bench.StretchLimits;
}

void AddRegionMarks(Workspace& ws)
{
  const std::string region = files::Join(ws.SetDir, "region");
  struct Kind {
    const char* Mask;
    int Amount;
  };
  for (const Kind kind : {Kind{"F*.*", 20}, Kind{"L*.*", 40}}) {
    for (const std::string& name : ListFiles(files::Join(region, kind.Mask))) {
      const auto pixel = PixelOfRecordKey(name);
      if (!pixel) continue;
      // Marks add up to at most 255; they never wrap round to small codes.
      AddSaturating(ws.ChannelCube.At(ChannelCubeRaster::PointPlane, pixel->first, pixel->second),
                    kind.Amount);
    }
  }
}

void MakeSetFolders(const std::string& setDir)
{
  for (const char* folder : {"doku", "ortavel_viewer", "region", "aufgaben", "satbild"})
    files::MakeDirectory(files::Join(setDir, folder));
  const std::string tasks = files::Join(setDir, "aufgaben");
  for (int n = 1; n <= 10; ++n) files::MakeDirectory(files::Join(tasks, "zadururo_" + ZeroPadded(n, 2)));

  const std::string page = files::Join(tasks, "aufgaben.htm");
  if (files::IsFile(page)) return;
  const std::string navigationCell = "<td width=\"30\" align=\"center\" valign=\"middle\"><p align=\"center\">";
  files::WriteLines(
      page, {
                "<html><body bgcolor=\"white\" text=\"black\">",
                "<table align=\"center\" border=\"0\" width=\"700\"><tr><td>",
                "<table align=\"center\" border=\"0\" width=\"100%\"><tr>",
                navigationCell,
                "<a href=\"../ortavel_viewer/training.htm\"><font size=\"4\"><b>zur&uuml;ck</b>",
                "</font></a></p></td><td align=\"center\" valign=\"middle\">",
                "<h2 align=\"center\">Landschaften im Satellitenbild</h2></td>",
                navigationCell,
                "<a href=\"../ortavel_viewer/klassifikation.htm\"><font size=\"4\">",
                "<b>weiter</b></font></a></p></td></tr></table>",
                "<h2 align=\"center\">Es wurden bisher keine Aufgaben vergeben,<br>mehr dazu bei der "
                "&quot;Lupe&quot;.</h2>",
                "</td></tr></table></body></html>",
            });
}

std::string WriteTiledProject(const Workspace& ws, const std::string& satellite, const std::string& date,
                              const std::string& name)
{
  const std::string projects = files::Join(ws.StartDir, "Projekte");
  const std::string folder =
      files::Join(projects, "vb_" + SafeProjectPart(date, projects) + "_" + SafeProjectPart(name, projects));
  files::MakeDirectory(projects);
  files::MakeDirectory(folder);

  std::string rows(PlaneSize, '\0');
  for (int channel = 1; channel <= TiledChannels; ++channel) {
    // Back from the column-major plane to rows of the file.
    for (int y = 1; y <= Side; ++y)
      for (int x = 1; x <= Side; ++x)
        rows[static_cast<std::size_t>(y - 1) * Side + static_cast<std::size_t>(x - 1)] =
            static_cast<char>(ws.ChannelCube.At(channel, x, y));
    const std::string k = std::to_string(channel);
    const std::string imageName = files::Join(folder, name + k + ".img");
    ClearReadOnlyAttribute(ws, imageName);
    files::ReplaceFile(imageName, rows);

    const LimitPair limits = ws.Bench.StretchLimits[static_cast<std::size_t>(channel)];
    const std::string docName = files::Join(folder, name + k + ".doc");
    ClearReadOnlyAttribute(ws, docName);
    files::ReplaceLines(docName, {
                                   "satellit: " + satellite + " " + name + " KAN" + k,
                                   "kanal   : " + k,
                                   "spalten : " + std::string("480"),
                                   "zeilen  : " + std::string("480"),
                                   "min.grau: " + RightAligned(limits.Lower, 3),
                                   "max.grau: " + RightAligned(limits.Upper, 3),
                                   "or.datei: " + std::string("NNN"),
                                   "bild-xm : " + RightAligned(0, 5),
                                   "bild-ym : " + RightAligned(0, 5),
                               });
  }
  for (const char* sub : {"doku", "satbild", "region"}) files::MakeDirectory(files::Join(folder, sub));
  return folder;
}

}  // namespace velumbra
