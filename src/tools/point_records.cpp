/*
 * Keeps the point-record file and its memory image in the workspace in step. Each change reads or
 * rebuilds the file's lines, writes them with ReplaceLines, and only then lets TakeLines copy the
 * written lines into PointRecords and PointCount. After that, SetRecordMark adds or removes the
 * record's 10 in the PointPlane code of the pixel named by the key. Keys and header are
 * fixed-column text, which Copy reads by 1-based position.
 */
#include "tools/point_records.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/replace_file.h"
#include "platform/files.h"
#include "workspace/channel_cube.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// A 96-character record fits; a longer line is cut when taken into memory.
constexpr std::size_t RecordLimit = 120;  // characters kept per record in memory
constexpr std::size_t HeaderLimit = 120;
// A bare name may have at most 19 characters, because its "=" takes the twentieth.
constexpr std::size_t NameLimit = 20;     // an attribute name with its "="
// Nine characters, so the eight type digits sit at indexes 9..16 and the "=" at index 17, as
// HeaderTypes checks.
const char* const HeaderStart = "P000_000x";

// The decimal value of a short text field as the record and region names
// carry it ("045"); leading blanks are allowed, anything else that is not a
// digit makes the field unusable.
std::optional<int> FieldValue(const std::string& field)
{
  // An all-blank or empty field gives nullopt. For example, " 45" gives 45, while "4a" fails
  // because from_chars stops before the end.
  std::size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const char* begin = field.data() + first;
  const char* end = field.data() + field.size();
  // from_chars does not accept a leading '+', so it is skipped here.
  if (*begin == '+') ++begin;
  int value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string PadTo(std::string text, std::size_t width)
{
  // resize both pads and cuts: "12345678901" becomes "1234567890".
  text.resize(width, ' ');
  return text;
}

bool HasKey(const std::string& line, const std::string& key) { return Copy(line, 1, 8) == key; }

const std::string& FileName(const Workspace& ws) { return ws.ChannelDocNames[0]; }

// Memory follows the lines of the file just written.
void TakeLines(Workspace& ws, const std::vector<std::string>& lines)
{
  // Slots past the last kept line are emptied. PointCount leaves out the header line, so header
  // plus 3 records gives PointCount 3, and no lines gives 0.
  const std::size_t kept = std::min(lines.size(), ws.PointRecords.size());
  for (std::size_t i = 0; i < ws.PointRecords.size(); ++i)
    ws.PointRecords[i] = i < kept ? Copy(lines[i], 1, RecordLimit) : std::string();
  ws.PointCount = std::max(0, static_cast<int>(kept) - 1);
}

std::vector<std::string> MemoryLines(const Workspace& ws)
{
  // Header plus records 1..PointCount, so PointCount + 1 lines.
  return {ws.PointRecords.begin(), ws.PointRecords.begin() + ws.PointCount + 1};
}

void SetRecordMark(Workspace& ws, const std::string& key, bool present)
{
  const auto pixel = PixelOfRecordKey(key);
  // A key that names no pixel changes no mark.
  if (!pixel) return;
  std::uint8_t& code = ws.ChannelCube.At(ChannelCubeRaster::PointPlane, pixel->first, pixel->second);
  code = present ? WithRecordMark(code) : WithoutRecordMark(code);
}

}  // namespace

std::string PointRecordKey(int column, int row)
{
  return "P" + ZeroPadded(column, 3) + "_" + ZeroPadded(row, 3);
}

std::optional<std::pair<int, int>> PixelOfRecordKey(const std::string& text)
{
  const std::optional<int> x = FieldValue(Copy(text, 2, 3));
  const std::optional<int> y = FieldValue(Copy(text, 6, 3));
  if (!x || !y || !ChannelCubeRaster::InRaster(*x, *y)) return std::nullopt;
  return std::make_pair(*x, *y);
}

std::string BuildPointRecord(const std::string& key, const PointValues& values)
{
  // The key padded to 8 plus a blank puts value 1 at position 10. That gives 9 + 8 × 10 + 7
  // separating blanks = 96 characters.
  std::string record = PadTo(key, 8) + " ";
  for (std::size_t f = 0; f < values.size(); ++f) {
    if (f > 0) record += ' ';
    record += PadTo(values[f].empty() ? std::string("0") : values[f], PointValueWidth);
  }
  return record;
}

std::string PointRecordField(const std::string& record, int field)
{
  // Field 1 starts at 10 and field 8 at 87, ending at 96.
  return Copy(record, 10 + 11 * (field - 1), PointValueWidth);
}

std::optional<PointTypes> HeaderTypes(const std::string& header)
{
  if (header.size() < 18 || header[17] != '=') return std::nullopt;
  PointTypes types{};
  for (std::size_t j = 0; j < 8; ++j) {
    const char c = header[9 + j];
    // Zero-based index 9 + j is the j-th type digit after "P000_000x".
    types[j] = c >= '0' && c <= '3' ? c - '0' : 0;
  }
  return types;
}

std::optional<std::array<std::string, 8>> HeaderNames(const std::string& header)
{
  std::vector<std::size_t> marks;
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == '=') marks.push_back(i);
  // At least nine "=" are needed: the one after the type digits plus one closing each name.
  if (marks.size() <= 8) return std::nullopt;
  std::array<std::string, 8> names;
  for (std::size_t j = 0; j < 8; ++j)
    names[j] = header.substr(marks[j] + 1, marks[j + 1] - marks[j]);
  return names;
}

std::string BuildPointHeader(const PointTypes& types, const std::array<std::string, 8>& names)
{
  std::string header = HeaderStart;
  // Clamping keeps each type to one digit, so the "=" stays at index 17.
  for (const int type : types) header += static_cast<char>('0' + std::clamp(type, 0, 3));
  header += '=';
  for (const std::string& name : names) header += name;
  return header.substr(0, HeaderLimit);
}

std::optional<std::string> RefuseAttributeName(const std::string& name)
{
  if (name.find('=') != std::string::npos)
    return "Der Name \"" + name + "\" darf kein Gleichheitszeichen (=) enthalten!";
  // The "+ 1" counts the "=" that the name gets in the header.
  if (name.size() + 1 > NameLimit)
    return "Der Name \"" + name + "\" ist zu lang: h\xF6" "chstens 19 Zeichen!";
  return std::nullopt;
}

bool TakeHeaderNames(Workspace& ws)
{
  const auto names = HeaderNames(ws.PointRecords[0]);
  if (!names) return false;
  // Slot 0 of PointClassNames is left alone; names go to 1..8, at most 19 characters plus "=".
  for (std::size_t j = 0; j < 8; ++j) ws.PointClassNames[j + 1] = Copy((*names)[j], 1, NameLimit);
  return true;
}

int FindPointRecord(const Workspace& ws, const std::string& key)
{
  // The search starts at 1 so the header never matches, and the first match wins.
  for (int i = 1; i <= ws.PointCount; ++i)
    if (HasKey(ws.PointRecords[static_cast<std::size_t>(i)], key)) return i;
  return 0;
}

// An empty file name counts as no file.
bool PointRecordFileExists(const Workspace& ws) { return !FileName(ws).empty() && files::IsFile(FileName(ws)); }

void LoadPointRecords(Workspace& ws)
{
  // The marks are rebuilt for this set: records here, region files after.
  ws.ChannelCube.ClearPlane(ChannelCubeRaster::PointPlane);
  // Empties memory first, so a missing or unreadable file leaves PointCount 0.
  TakeLines(ws, {});
  // The names belong to the file: a set without them leaves none of the
  // previous set's behind.
  for (std::string& name : ws.PointClassNames) name.clear();
  if (!PointRecordFileExists(ws)) return;
  std::vector<std::string> lines;
  try {
    lines = files::ReadLines(FileName(ws));
  } catch (const IoError&) {
    return;  // an unreadable record file counts as none
  }
  TakeLines(ws, lines);
  TakeHeaderNames(ws);
  // The plane was just cleared, so 10 alone is the record mark.
  for (int i = 0; i <= ws.PointCount; ++i)
    if (const auto pixel = PixelOfRecordKey(ws.PointRecords[static_cast<std::size_t>(i)]))
      ws.ChannelCube.At(ChannelCubeRaster::PointPlane, pixel->first, pixel->second) = 10;
}

PointRecordChange StorePointRecord(Workspace& ws, const std::string& record)
{
  if (!PointRecordFileExists(ws))
    return {false,
            "Es gibt noch keine Punktdatei: bitte zuerst mit \"festlegen\" und \"fertig\" die Namen und "
            "Datentypen festlegen!"};
  const std::string key = Copy(record, 1, 8);
  // Works from the file rather than memory; a read failure throws before anything changes.
  std::vector<std::string> lines = files::ReadLines(FileName(ws));
  bool matched = false;
  // Every line with this key is replaced, not just the first.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (HasKey(lines[i], key)) {
      lines[i] = record;
      matched = true;
    }
  }
  if (!matched) {
    // Chosen: the memory image holds 999 records; a further one is refused
    // instead of living in the file only.
    if (lines.size() > static_cast<std::size_t>(MaxPointRecords))
      return {false, "Es k\xF6nnen h\xF6" "chstens 999 Datens\xE4tze gespeichert werden: der Datensatz wurde "
                     "nicht gespeichert!"};
    lines.push_back(record);
  }
  // Writing before TakeLines means a throwing write leaves memory as it was.
  files::ReplaceLines(FileName(ws), lines);
  TakeLines(ws, lines);
  SetRecordMark(ws, key, true);
  return {true, {}};
}

PointRecordChange DeletePointRecord(Workspace& ws, const std::string& key)
{
  const int found = FindPointRecord(ws, key);
  // Delete works from memory, and a memory index is the line index, so erasing at found removes
  // that record.
  std::vector<std::string> lines = MemoryLines(ws);
  if (found > 0) lines.erase(lines.begin() + found);
  if (PointRecordFileExists(ws)) files::ReplaceLines(FileName(ws), lines);
  TakeLines(ws, lines);
  if (found > 0) SetRecordMark(ws, key, false);
  return {found > 0, {}};
}

void WritePointRecordFile(const Workspace& ws) { files::ReplaceLines(FileName(ws), MemoryLines(ws)); }

PointRecordChange CreatePointRecordFile(Workspace& ws, const PointTypes& types,
                                        const std::array<std::string, 8>& names)
{
  if (PointRecordFileExists(ws))
    return {false, "Die Datentypen k\xF6nnen f\xFCr ein Projekt nur EINMAL festgelegt werden!"};
  for (const std::string& name : names) {
    // A name may arrive with its closing "="; only that one is stripped before checking.
    const std::string bare = name.empty() || name.back() != '=' ? name : name.substr(0, name.size() - 1);
    if (auto refusal = RefuseAttributeName(bare)) return {false, *refusal};
  }
  std::string joined;
  for (const std::string& name : names) joined += name;
  // A header cut at 120 characters would lose the last names' "=".
  if (18 + joined.size() > HeaderLimit)
    return {false, "Die Namen sind zusammen zu lang: alle acht Namen mit \"=\" h\xF6" "chstens 102 Zeichen!"};
  const std::vector<std::string> lines = {BuildPointHeader(types, names)};
  files::ReplaceLines(FileName(ws), lines);
  TakeLines(ws, lines);
  for (std::size_t j = 0; j < 8; ++j) ws.PointClassNames[j + 1] = Copy(names[j], 1, NameLimit);
  return {true, {}};
}

std::uint8_t WithRecordMark(std::uint8_t code)
{
  // An odd tens digit means the 10 is already in the sum: 30 stays 30, while 20 (photo only)
  // becomes 30.
  if ((code / 10) % 2 == 1) return code;
  return static_cast<std::uint8_t>(std::min(255, code + 10));
}

std::uint8_t WithoutRecordMark(std::uint8_t code)
{
  // 10 becomes 0, and so does any code below 11.
  if (code < 11) return 0;
  if ((code / 10) % 2 == 0) return code;
  // For example, 70 (10 + 20 + 40) becomes 60.
  return static_cast<std::uint8_t>(code - 10);
}

}  // namespace velumbra
