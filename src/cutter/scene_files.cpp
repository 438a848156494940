/*
 * Opens a scene file for the viewer. OpenScene picks a scene kind from the last three characters
 * of the name and derives the channel and description file names 1..11 by replacing the name's
 * trailing channel number. It takes pixels per line and line count from a header, a description
 * file, a fixed width or ProbeTiff, and fills the viewer state and an outcome with found files, a
 * status line and a reason when loading fails. ProbeTiff reads the byte-order mark, the directory
 * offset and a slice of the directory, then derives where the pixel data starts. The zoom factor
 * is computed last, from the final size.
 */
#include "cutter/scene_files.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "workspace/file_helpers.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// Drops the last n characters, e.g. "TM1.LAN" with n = 5 gives "TM"; a string of n or fewer
// characters gives an empty string.
std::string WithoutLast(const std::string& s, std::size_t n)
{
  return s.size() > n ? s.substr(0, s.size() - n) : std::string();
}

std::uint32_t Read32(const std::string& bytes, std::size_t at, bool littleEndian)
{
  // Too few bytes give 0, which TiffRefusal reports as a directory outside the file because it is
  // below 8.
  if (bytes.size() < at + 4) return 0;
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return littleEndian ? b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24)
                      : (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// The number after the last ":" of a description line; 0 when there is none.
int NumberAfterLastColon(const std::string& line)
{
  // Without a colon the whole line is parsed. Text that does not start with a number, negative
  // values and values above 1000000 all give 0, e.g. "Pixel je Zeile: 2048" gives 2048.
  const std::size_t colon = line.rfind(':');
  const std::string tail = Trim(colon == std::string::npos ? line : line.substr(colon + 1));
  char* end = nullptr;
  const long value = std::strtol(tail.c_str(), &end, 10);
  if (end == tail.c_str() || value < 0 || value > 1000000) return 0;
  return static_cast<int>(value);
}

// Leading decimal digits of s (after blanks); 0 when none.
int LeadingNumber(const std::string& s)
{
  char* end = nullptr;
  // strtol skips leading blanks, so " 3712 3712" gives 3712.
  const long value = std::strtol(s.c_str(), &end, 10);
  if (end == s.c_str() || value < 0 || value > 1000000) return 0;
  return static_cast<int>(value);
}

// A file whose size cannot be read counts as empty, so sizes derived from it come out as 0 lines.
std::int64_t FileSizeOrZero(const std::string& name) { return files::SizeOf(name).value_or(0); }

// The PGM header: magic, size line and maximum value, comment lines dropped.
struct PgmHeader {
  int Length = 0;  // bytes up to and including the last line feed among the first 100
  std::vector<std::string> Lines;
};

// Splits the first 100 bytes up to the last line feed into at most six lines and drops control
// characters such as carriage returns. It then keeps only the non-empty lines that do not start
// with '#'.
PgmHeader ReadPgmHeader(const std::string& fileName)
{
  PgmHeader header;
  const std::string head = files::ReadHead(fileName, 100);
  const std::size_t lastFeed = head.rfind('\n');
  // The header length runs up to and including the last line feed in the first 100 bytes; it is 0
  // when there is none.
  header.Length = lastFeed == std::string::npos ? 0 : static_cast<int>(lastFeed) + 1;
  // Starts with one empty line so the first characters have a line to go into. E.g. "P5\n3712
  // 3712\n255\n" gives "P5", "3712 3712", "255" and a trailing empty line, which is dropped.
  std::vector<std::string> lines(1);
  // A line feed that creates a seventh entry stops the loop; the extra entry is cut off below.
  for (int i = 0; i < header.Length && lines.size() <= 6; ++i) {
    const unsigned char c = static_cast<unsigned char>(head[static_cast<std::size_t>(i)]);
    if (c == '\n')
      lines.emplace_back();
    else if (c > 31)
      lines.back() += static_cast<char>(c);
  }
  if (lines.size() > 6) lines.resize(6);
  for (const std::string& line : lines)
    if (!line.empty() && line[0] != '#') header.Lines.push_back(line);
  return header;
}

// Why the probe's findings give no scene, in words.
std::string TiffRefusal(const TiffProbe& probe)
{
  // The checks run in order and the first that fails gives the text. The last sentence is reached
  // only when the mark, the directory position, the format and the size all pass.
  if (!probe.Recognised) return "Keine TIF-Datei: die Kennung \"II\" oder \"MM\" fehlt.";
  if (probe.DirectoryOffset < 8 || probe.DirectoryOffset >= probe.FileSize)
    return "Das Bildverzeichnis liegt au\xDF" "erhalb der Datei (bei Byte " + std::to_string(probe.DirectoryOffset) + ").";
  const TiffImageTags& t = probe.Tags;
  if (t.Compression != 1 || t.Photometric != 1)
    return "Kompression " + std::to_string(t.Compression) + " und Farbdarstellung " + std::to_string(t.Photometric) +
           "; lesbar sind nur unkomprimierte Graustufen (1 und 1).";
  const std::string size = std::to_string(t.Width) + " x " + std::to_string(t.Height);
  if (t.Width <= 100 || t.Height <= 100) return "Das Bild ist mit " + size + " Pixeln zu klein (mindestens 101 x 101).";
  if (t.Width >= 1000000 || t.Height >= 1000000) return "Das Bild ist mit " + size + " Pixeln zu gro\xDF.";
  return "Die Bilddaten von " + size + " Pixeln passen nicht in die Datei.";
}

// Eleven band names, looked up by channel minus one when the 10-bit PGM strip's channel names are
// built.
const char* const MsgBands[11] = {"VIS006", "VIS008", "IR_016", "IR_039", "WV_062", "WV_073",
                                  "IR_087", "IR_097", "IR_108", "IR_120", "IR_134"};

}  // namespace

TiffProbe ProbeTiff(const std::string& fileName)
{
  TiffProbe probe;
  const std::string head = files::ReadHead(fileName, 100);
  // "II" means little-endian and "MM" big-endian. Anything else returns with Recognised false and
  // every other field at its default.
  if (head.size() >= 2 && head[0] == 'I' && head[1] == 'I')
    probe.LittleEndian = true;
  else if (head.size() >= 2 && head[0] == 'M' && head[1] == 'M')
    probe.LittleEndian = false;
  else
    return probe;
  probe.Recognised = true;
  probe.FileSize = FileSizeOrZero(fileName);
  probe.DirectoryOffset = Read32(head, 4, probe.LittleEndian);
  std::string directory;
  // The directory is read only when its offset lies inside the file. Otherwise the directory
  // readers get zero bytes.
  if (probe.DirectoryOffset < probe.FileSize) {
    auto file = files::BinaryFile(fileName, files::BinaryFile::Mode::Read);
    file.Seek(probe.DirectoryOffset);
    // The buffer is cut to the bytes actually read, so a directory near the end of the file yields
    // a shorter slice.
    directory.resize(probe.LittleEndian ? 198 : 260);
    directory.resize(file.Read(directory.data(), directory.size()));
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(directory.data());
  if (probe.LittleEndian)
    ReadDirectoryLittleEndian(bytes, directory.size(), probe.Table);
  else
    ReadDirectoryBigEndian(bytes, directory.size(), probe.Table);
  probe.Tags = PickImageTags(probe.Table);
  // Checked: the tags may claim any 32-bit width and height.
  const std::optional<std::int64_t> pixels = TiffPixelCount(probe.Tags);
  if (!pixels) {
    // Without a pixel count the offset is -1, which OpenScene's acceptance test rejects.
    probe.DataOffset = -1;
    return probe;
  }
  const std::int64_t rest = probe.FileSize - probe.DirectoryOffset;
  // rest is the number of bytes from the directory to the end of the file. E.g. a file of
  // 1,000,000 bytes with the directory at 999,000 and 990,000 pixels: rest is 1,000, which is not
  // above the pixel count, so the offset is 999,000 − 990,000 = 9,000.
  probe.DataOffset = *pixels < rest ? rest - *pixels : probe.DirectoryOffset - *pixels;
  return probe;
}

int ZoomForScene(int pixelsPerLine, int lineCount, bool loaded, int w, int h)
{
  // An unloaded scene gets 0. A loaded one narrower than 480 pixels or without lines gets 1.
  if (!(loaded && pixelsPerLine >= 480 && lineCount > 0)) return loaded ? 1 : 0;
  // A scene larger than the box in one direction only keeps factor 1.
  int zoom = 1;
  if (pixelsPerLine < w && lineCount < h) zoom = 1;
  // Each step needs both dimensions beyond the multiple of the box, and later steps override
  // earlier ones. E.g. 3712 x 3712 on a 700 x 500 box passes 700/500, 1400/1000 and 2800/2000 but
  // not 5600/4000, so the zoom is 4.
  if (pixelsPerLine > w && lineCount > h) zoom = 2;
  if (pixelsPerLine > 2 * w && lineCount > 2 * h) zoom = 3;
  if (pixelsPerLine > 4 * w && lineCount > 4 * h) zoom = 4;
  if (pixelsPerLine > 8 * w && lineCount > 8 * h) zoom = 5;
  if (pixelsPerLine > 16 * w && lineCount > 16 * h) zoom = 6;
  return zoom;
}

std::string SceneParameterStatus(const ViewerState& v)
{
  return " zoo=" + RightAligned(v.ZoomFactor, 2) + " bart=" + RightAligned(v.SceneKind, 2) +
         " mpz=" + RightAligned(v.PixelsPerLine, 3) + " mzz=" + RightAligned(v.LineCount, 4) +
         " HEAD=" + RightAligned(v.HeaderLength, 5) + " gel=" + (v.SceneLoaded ? "J" : "N");
}

std::string ChannelStatusText(const Workspace& ws, int channel)
{
  // Channels 0..11 are accepted; any other channel gives an empty text.
  if (channel < 0 || channel > 11) return {};
  const std::string& doc = ws.ChannelDocNames[static_cast<std::size_t>(channel)];
  // A description file wins over the channel file. Its first line is shown from the 15th character
  // on.
  if (!doc.empty() && files::IsFile(doc)) {
    const std::vector<std::string> lines = files::ReadLines(doc);
    return lines.empty() ? std::string() : Copy(lines[0], 15, 100000);
  }
  const std::string& name = ws.ChannelFileNames[static_cast<std::size_t>(channel)];
  if (!name.empty() && files::IsFile(name)) return files::NameOf(name);
  return {};
}

std::optional<ScenePresets> PresetsFor(int kind, const std::string& fileName)
{
  ScenePresets p;
  // LAN and IMG get the ScenePresets defaults and RAW and PGM their own values; every other kind
  // gets none.
  if (kind == SceneLan || kind == SceneImg) return p;
  if (kind != SceneRaw && kind != ScenePgm) return std::nullopt;
  p.HighChannels = true;
  p.IndexSecond = 1;
  p.IndexFirst = 2;
  // Names beginning with "HMSG" get the bounds 140/200/250 and the composite 3, 2, 1.
  if (files::NameOf(fileName).rfind("HMSG", 0) == 0) {
    p.Upper1 = 140;
    p.Upper2 = 200;
    p.Upper3 = 250;
    p.Red = 3;
    p.Green = 2;
    p.Blue = 1;
  } else {
    p.Upper1 = p.Upper2 = p.Upper3 = 250;
    p.Red = 1;
    p.Green = 4;
    p.Blue = 3;
  }
  return p;
}

SceneOpenOutcome OpenScene(Workspace& ws, const std::string& fileName, int boxWidth, int boxHeight)
{
  ViewerState& v = ws.Viewer;
  SceneOpenOutcome out;
  v.SceneFileName = fileName;
  // The read-only attribute is cleared on the scene file before anything is read from it.
  ClearReadOnlyAttribute(ws, fileName);

  // The extension decides the kind.
  const std::string ext = UpperCase(Copy(fileName, static_cast<int>(fileName.size()) - 2, 3));
  v.SceneKind = SceneNone;
  v.HeaderLength = 0;
  if (ext == "LAN") { v.SceneKind = SceneLan; v.HeaderLength = 128; }
  else if (ext == "IMG") v.SceneKind = SceneImg;
  else if (ext == "RAW") v.SceneKind = SceneRaw;
  else if (ext == "PGM") { v.SceneKind = ScenePgm; v.HeaderLength = 40; }
  else if (ext == "TIF") v.SceneKind = SceneTif;
  else if (ext == "DGM") v.SceneKind = SceneDgm;
  else if (ext.rfind("PL", 0) == 0) v.SceneKind = ScenePl;
  v.SampleMode = 1;
  // An IMG whose first bytes begin with "EHFA" becomes SceneEhfa. It gets no channel names and
  // later receives its own reason.
  if (v.SceneKind == SceneImg && files::ReadHead(fileName, 500).rfind("EHFA", 0) == 0) v.SceneKind = SceneEhfa;

  // Slots 1..11 are cleared so that names from a previous scene cannot survive; slot 0 is left as
  // it is.
  for (std::size_t k = 1; k <= 11; ++k) {
    ws.ChannelFileNames[k].clear();
    ws.ChannelDocNames[k].clear();
  }
  auto& names = ws.ChannelFileNames;
  auto& docs = ws.ChannelDocNames;
  const std::string folder = files::FolderOf(fileName);
  const std::string bare = files::NameOf(fileName);

  // The scene counts as loaded once its size has been read.
  bool loaded = false;
  const bool readable = files::IsFile(fileName);
  switch (v.SceneKind) {
    case SceneLan:
    case SceneImg: {
      const std::string base = WithoutLast(fileName, 5);
      for (int k = 1; k <= 8; ++k) {
        names[k] = base + std::to_string(k) + "." + ext;
        docs[k] = base + std::to_string(k) + ".DOC";
      }
      if (v.SceneKind == SceneLan) {
        const std::string head = readable ? files::ReadHead(fileName, 24) : std::string();
        // The width is a little-endian 16-bit value in bytes 16 and 17. The line count divides the
        // whole file size, header included, by that width.
        v.PixelsPerLine = head.size() >= 24 ? static_cast<unsigned char>(head[16]) +
                                                  256 * static_cast<unsigned char>(head[17])
                                            : 0;
        const std::int64_t size = FileSizeOrZero(fileName);
        v.LineCount = v.PixelsPerLine > 0 ? static_cast<int>(size / v.PixelsPerLine) : 0;
        loaded = readable && v.PixelsPerLine > 0 && size > v.HeaderLength;
        if (v.PixelsPerLine == 0)
          out.Reason = "Der Kopf nennt keine Pixelzahl je Zeile (Byte 16 und 17).";
        else if (size <= v.HeaderLength)
          out.Reason = "Die Datei ist nicht l\xE4nger als ihr Kopf von 128 Byte.";
      } else {
        v.PixelsPerLine = 0;
        v.LineCount = 0;
        if (files::IsFile(docs[1])) {
          const auto lines = files::ReadLines(docs[1]);
          if (lines.size() >= 5) {
            v.PixelsPerLine = NumberAfterLastColon(lines[3]);
            v.LineCount = NumberAfterLastColon(lines[4]);
          }
          if (v.PixelsPerLine == 0)
            out.Reason = "Die Beschreibung \"" + files::NameOf(docs[1]) +
                         "\" nennt in Zeile 4 keine Pixelzahl je Zeile von 1 bis 1000000.";
        } else {
          out.Reason = "Die Beschreibung \"" + files::NameOf(docs[1]) + "\" mit der Gr\xF6\xDF" "e der Szene fehlt.";
        }
        loaded = readable && v.PixelsPerLine > 0;
      }
      break;
    }
    case SceneRaw: {
      // Two-digit numbering: "X01.RAW" gives base "X" and the names X01.RAW..X11.RAW.
      const std::string base = WithoutLast(fileName, 6);
      for (int k = 1; k <= 11; ++k) {
        names[k] = base + ZeroPadded(k, 2) + "." + ext;
        docs[k] = base + ZeroPadded(k, 2) + ".DOC";
      }
      v.PixelsPerLine = 3712;
      v.LineCount = static_cast<int>(FileSizeOrZero(fileName) / 3712);
      loaded = readable;
      break;
    }
    case SceneTif: {
      const std::size_t dot = fileName.rfind('.');
      // A name with a '0' before the dot uses two-digit names ending in 0. For "B10.TIF" that
      // gives B10..B90 and then B00 for channel 10; other names use the digits 1..9 and then 0.
      // The size comes from the probe further down.
      const bool zeroRule = dot != std::string::npos && dot > 0 && fileName[dot - 1] == '0';
      const std::string base = WithoutLast(fileName, zeroRule ? 6 : 5);
      for (int k = 1; k <= 10; ++k) {
        const std::string digits = zeroRule ? std::to_string(k % 10) + "0" : std::to_string(k % 10);
        names[k] = base + digits + "." + ext;
        docs[k] = base + digits + ".DOC";
      }
      break;
    }
    case ScenePgm: {
      if (!readable) break;
      const PgmHeader header = ReadPgmHeader(fileName);
      // The header length read from the file replaces the 40 set above; an unreadable file keeps
      // 40.
      v.HeaderLength = header.Length;
      if (header.Lines.size() < 3) {
        out.Reason = "Der PGM-Kopf ist unvollst\xE4ndig: Kennung, Gr\xF6\xDF" "e und H\xF6" "chstwert fehlen in den ersten "
                     "100 Byte.";
        break;
      }
      const std::string& magic = header.Lines[0];
      const std::string& sizeLine = header.Lines[1];
      const std::string& maximum = header.Lines[2];
      v.PgmHeaderText = magic + "+" + sizeLine + "+" + maximum;
      if (magic != "P5") {
        out.Reason = "Die Kennung ist \"" + magic + "\" statt \"P5\" (Graustufen, ein Byte je Pixel).";
        break;
      }
      const std::int64_t size = FileSizeOrZero(fileName);
      // A strip needs a size line that begins with "3712" and has "3712" at characters 6..9, a
      // name beginning with "HMSG", and a maximum of 255 or 1023. A maximum of 1023 selects sample
      // mode 2 with 7424 bytes per line.
      const bool msgStrip = sizeLine.rfind("3712", 0) == 0 && Copy(sizeLine, 6, 4) == "3712" &&
                            bare.rfind("HMSG", 0) == 0 && (maximum == "255" || maximum == "1023");
      if (msgStrip) {
        v.SampleMode = maximum == "255" ? 1 : 2;
        v.PixelsPerLine = maximum == "255" ? 3712 : 7424;
        loaded = true;
      } else {
        // Otherwise the width comes from the first four characters of the size line and must lie
        // between 1751 and 5499.
        v.PixelsPerLine = LeadingNumber(Copy(sizeLine, 1, 4));
        loaded = v.PixelsPerLine > 1750 && v.PixelsPerLine < 5500;
        if (!loaded)
          out.Reason = "Die Gr\xF6\xDF" "enzeile \"" + sizeLine + "\" nennt keine Breite von 1751 bis 5499 Pixeln.";
      }
      // The line count divides the whole file size, header included, by the width.
      v.LineCount = v.PixelsPerLine > 0 ? static_cast<int>(size / v.PixelsPerLine) : 0;
      if (v.SampleMode == 1) {
        const std::string base = WithoutLast(fileName, 6);
        for (int k = 1; k <= 11; ++k) {
          names[k] = base + ZeroPadded(k, 2) + "." + ext;
          docs[k] = base + ZeroPadded(k, 2) + ".DOC";
        }
      } else {
        // In sample mode 2 each channel name is built from the first six characters of the bare
        // name, a band name and the bare name's characters from 13 on.
        const std::string prefix = files::Join(folder, Copy(bare, 1, 6));
        for (int k = 1; k <= 11; ++k) names[k] = prefix + MsgBands[k - 1] + Copy(bare, 13, 16);
      }
      break;
    }
    case ScenePl: {
      const std::string base = WithoutLast(fileName, 3);
      names[1] = base + "PL1";
      names[2] = base + "PL2";
      // Channel 3 falls back to PL6 when no PL3 exists.
      names[3] = files::Exists(base + "PL3") ? base + "PL3" : base + "PL6";
      names[4] = base + "PL4";
      names[5] = base + "PL5";
      v.PixelsPerLine = 2700;
      v.LineCount = 2700;
      loaded = readable;
      break;
    }
    case SceneDgm:
      names[1] = fileName;
      v.PixelsPerLine = 2400;
      v.LineCount = static_cast<int>(FileSizeOrZero(fileName) / 2400);
      loaded = readable;
      break;
    default:
      break;
  }

  // Counts every existing channel and description file and clears its read-only attribute.
  if (v.SceneKind != SceneNone && v.SceneKind != SceneEhfa) {
    for (int k = 1; k <= 11; ++k) {
      for (const std::string* name : {&names[k], &docs[k]}) {
        if (name->empty() || !files::IsFile(*name)) continue;
        ++out.FilesFound;
        ClearReadOnlyAttribute(ws, *name);
      }
    }
    // A selector bound of 0 would lock the selectors of a single-channel scene.
    out.SelectorMax = std::max(out.FilesFound, 1);
    // When channel 1's derived file is missing, the opened file itself becomes channel 1. The
    // status set here stays only for PGM and PL, because RAW and DGM are overwritten just below.
    if (!names[1].empty() && !files::IsFile(names[1])) {
      names[1] = fileName;  // a single-channel scene
      if (v.SceneKind == SceneRaw || v.SceneKind == ScenePgm || v.SceneKind == ScenePl ||
          v.SceneKind == SceneDgm)
        out.Status = "Gefundene Dateien: " + std::to_string(out.FilesFound);
    }
    if (v.SceneKind == SceneLan || v.SceneKind == SceneRaw || v.SceneKind == SceneDgm)
      out.Status = "maxpixzeil = " + RightAligned(v.PixelsPerLine, 5) + " Zeilzahl = " +
                   RightAligned(v.LineCount, 5);
    else if (v.SceneKind == SceneImg)
      out.Status = "maxpixzeil = " + std::to_string(v.PixelsPerLine);
  }

  if (v.SceneKind == SceneTif) {
    // An unreadable file gets a default probe and no refusal text here. The fallback below then
    // gives the unreadable-file reason.
    const TiffProbe probe = readable ? ProbeTiff(fileName) : TiffProbe{};
    if (probe.Recognised && probe.Tags.Compression == 1 && probe.Tags.Photometric == 1 &&
        probe.Tags.Width > 100 && probe.Tags.Height > 100 && probe.DataOffset >= 0 &&
        probe.Tags.Width < 1000000 && probe.Tags.Height < 1000000) {
      v.PixelsPerLine = static_cast<int>(probe.Tags.Width);
      v.LineCount = static_cast<int>(probe.Tags.Height);
      v.HeaderLength = static_cast<int>(probe.DataOffset);
      loaded = true;
    } else {
      out.Message = "TIF-Format nicht m\xF6glich!";
      out.Reason = readable ? TiffRefusal(probe) : std::string();
    }
  }

  // A scene without a single whole line is not loaded.
  if (v.LineCount <= 0) {
    // Only a scene that would otherwise load gets this reason; an earlier reason is kept.
    if (loaded)
      out.Reason = "Die Datei enth\xE4lt keine ganze Zeile von " + std::to_string(v.PixelsPerLine) + " Pixeln.";
    loaded = false;
  }
  // The fallback reasons apply only when no specific reason has been set.
  if (!loaded && out.Reason.empty()) {
    if (v.SceneKind == SceneNone)
      out.Reason = "Unbekannte Endung: Szenen enden auf LAN, IMG, RAW, PGM, TIF, DGM oder PL1 bis PL6.";
    else if (v.SceneKind == SceneEhfa)
      out.Reason = "Eine gekachelte IMG-Datei (EHFA) l\xE4" "dt die Arbeitsfl\xE4" "che, nicht der Betrachter.";
    else if (!readable)
      out.Reason = "Die Datei ist keine lesbare gew\xF6hnliche Datei.";
  }
  v.SceneLoaded = loaded;
  // Computed from the final size and load state, so a scene rejected above gets 0.
  v.ZoomFactor = ZoomForScene(v.PixelsPerLine, v.LineCount, loaded, boxWidth, boxHeight);
  return out;
}

}  // namespace velumbra
