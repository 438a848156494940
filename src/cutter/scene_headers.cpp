/*
 * Builds positioned text lines that show what a scene file's header holds. LAN widths and heights
 * come from header bytes, PGM shows its raw header lines, and TIFF shows the probe's layout
 * figures and directory entries. InspectSceneFile chooses by the last three characters of the bare
 * name, and DrawInspection writes the lines onto a picture. TiffLayoutLines builds the printout
 * lines, all at 0,0, and PrintTiffLayout sends their texts to the printer.
 */
#include "cutter/scene_headers.h"

#include <algorithm>
#include <cstdint>

#include "cutter/scene_files.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "workspace/text_format.h"

namespace velumbra {

namespace {

unsigned ByteAt(const std::string& bytes, std::size_t i)
{
  // Positions past the bytes read give 0, so a short file shows zero sizes.
  return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
}

Inspection InspectLan(const std::string& fileName)
{
  const std::string head = files::ReadHead(fileName, 24);
  // Width and height are little-endian 16-bit values in bytes 16–17 and 20–21.
  const unsigned width = ByteAt(head, 16) + 256u * ByteAt(head, 17);
  const unsigned height = ByteAt(head, 20) + 256u * ByteAt(head, 21);
  Inspection out;
  // The format shows "LAN" only when the first byte is 'H'.
  out.Lines.push_back({20, 10, std::string("Format = ") + (ByteAt(head, 0) == 'H' ? "LAN" : "")});
  out.Lines.push_back({20, 26, "B_breite= " + RightAligned(width, 4)});
  out.Lines.push_back({20, 42, "B_h\xF6he = " + RightAligned(height, 4)});
  return out;
}

Inspection InspectPgm(const std::string& fileName)
{
  const std::string head = files::ReadHead(fileName, 100);
  const std::size_t lastFeed = head.rfind('\n');
  Inspection out;
  // Without any line feed in the first 100 bytes nothing is listed. Text after the last feed is
  // never listed, and comments and empty lines are kept at 16-pixel spacing.
  if (lastFeed == std::string::npos) return out;
  // Every line that a line feed ends, with its printable characters.
  std::string line;
  int y = 0;
  for (std::size_t i = 0; i <= lastFeed; ++i) {
    const auto c = static_cast<unsigned char>(head[i]);
    if (c == '\n') {
      out.Lines.push_back({10, y, line});
      y += 16;
      line.clear();
    } else if (c > 31) {
      line += static_cast<char>(c);
    }
  }
  return out;
}

// The directory entries the probe decoded: the count it read, but no more
// than the bytes read from the directory hold.
int DecodedEntries(const TiffProbe& probe)
{
  // After a 2-byte count each entry takes 12 bytes, so a full little-endian slice holds (198 − 2)
  // / 12 = 16 entries and a big-endian one (260 − 2) / 12 = 21.
  const std::int64_t read = std::min<std::int64_t>(probe.LittleEndian ? 198 : 260,
                                                   std::max<std::int64_t>(probe.FileSize - probe.DirectoryOffset, 0));
  const std::int64_t fit = read >= 2 ? (read - 2) / 12 : 0;
  return static_cast<int>(std::min<std::int64_t>({static_cast<std::int64_t>(probe.Table[1]), fit,
                                                   TiffDirectoryMaxEntries}));
}

std::string EntryLine(const TiffProbe& probe, int entry, int width)
{
  std::string line;
  for (int field = 0; field < 4; ++field)
    line += RightAligned(static_cast<long long>(probe.Table[static_cast<std::size_t>(2 + 4 * entry + field)]), width);
  return line;
}

Inspection InspectTiff(const std::string& fileName)
{
  const TiffProbe probe = ProbeTiff(fileName);
  Inspection out;
  if (!probe.Recognised) {
    out.Message = "Keine brauchbare TIF-Datei!";
    return out;
  }
  // The width-by-height product is taken in 64 bits.
  const std::int64_t picture = static_cast<std::int64_t>(probe.Tags.Width) * probe.Tags.Height;
  const std::int64_t trailer = probe.FileSize - probe.DirectoryOffset;
  out.Lines.push_back({20, 10, std::string("Format  = ") + (probe.LittleEndian ? "INTEL   " : "MOTOROLA")});
  out.Lines.push_back({20, 26, "Header1= " + RightAligned(probe.DataOffset, 10)});
  out.Lines.push_back({20, 42, "Bildweite= " + RightAligned(picture, 10)});
  out.Lines.push_back({20, 58, "Header2 = " + RightAligned(trailer, 10)});
  // Adds the three parts so they can be compared with the file size on the next line.
  out.Lines.push_back({20, 74, "Summe  = " + std::to_string(probe.DataOffset + picture + trailer)});
  out.Lines.push_back({20, 90, "FileSize = " + RightAligned(probe.FileSize, 10)});
  out.Lines.push_back({20, 106, "TIF-TAGs:" + RightAligned(static_cast<long long>(probe.Table[1]), 4)});
  const int entries = DecodedEntries(probe);
  for (int e = 0; e < entries; ++e) out.Lines.push_back({20, 122 + 16 * e, EntryLine(probe, e, 6)});
  return out;
}

}  // namespace

Inspection InspectSceneFile(const std::string& fileName)
{
  const std::string name = files::NameOf(fileName);
  const std::string extension = UpperCase(name.size() >= 3 ? name.substr(name.size() - 3) : name);
  if (extension == "LAN") return InspectLan(fileName);
  if (extension == "PGM") return InspectPgm(fileName);
  if (extension == "TIF") return InspectTiff(fileName);
  return {};
}

void DrawInspection(const Inspection& inspection, Surface& picture)
{
  Canvas canvas(picture);
  for (const InspectorLine& line : inspection.Lines) canvas.TextOut(line.X, line.Y, line.Text);
}

Inspection TiffLayoutLines(const std::string& fileName)
{
  const TiffProbe probe = ProbeTiff(fileName);
  Inspection out;
  if (!probe.Recognised) {
    out.Message = "Keine g\xFCltige TIF-Datei!";
    return out;
  }
  const std::int64_t picture = static_cast<std::int64_t>(probe.Tags.Width) * probe.Tags.Height;
  // Here Header1 is the directory offset minus the picture bytes rather than the probe's
  // DataOffset, and Summe repeats the file size.
  const std::vector<std::string> texts = {
      "",
      "Header1= " + RightAligned(probe.DirectoryOffset - picture, 10),
      "Bild   = " + RightAligned(picture, 10),
      "Header2= " + RightAligned(probe.FileSize - probe.DirectoryOffset, 10),
      "Summe  = " + RightAligned(probe.FileSize, 10),
      "FileSize= " + RightAligned(probe.FileSize, 10),
      "TIF-TAGs:" + RightAligned(static_cast<long long>(probe.Table[1]), 4)};
  for (const std::string& text : texts) out.Lines.push_back({0, 0, text});
  const int entries = DecodedEntries(probe);
  for (int e = 0; e < entries; ++e) out.Lines.push_back({0, 0, EntryLine(probe, e, 4)});
  return out;
}

bool PrintTiffLayout(const Inspection& layout, Printer& printer)
{
  // When BeginDoc fails, nothing is written and EndDoc is not called.
  if (!printer.BeginDoc("TIFKoDru")) return false;
  for (const InspectorLine& line : layout.Lines) printer.WriteLine(line.Text);
  printer.EndDoc();
  return true;
}

}  // namespace velumbra
