#pragma once
// The point-record file of a set (its "0.DOC") and its memory image in the
// workspace: every reading and writing of that file goes through here, so
// that file and memory stay in step.
//
// File: line 1 the header "P000_000x" + eight type digits + "=" + eight
// attribute names each ending in "="; each further line one record of 96
// characters: the key "P" + column + "_" + row (three digits each), a blank,
// then eight values of ten characters, each followed by a blank (the last
// one without).
#include <array>
#include <optional>
#include <string>

namespace velumbra {

struct Workspace;

constexpr int MaxPointRecords = 999;  // the memory image holds the header and 999 records
constexpr int PointValueWidth = 10;

using PointValues = std::array<std::string, 8>;  // attribute values 1..8 as typed
using PointTypes = std::array<int, 8>;          // 0 empty, 1 text, 2 whole number, 3 decimal

// "P007_045" for column 7, row 45.
std::string PointRecordKey(int column, int row);
// Column and row of a record or file name whose characters 2..4 and 6..8
// hold them; nullopt unless both parse and name a pixel of the raster.
std::optional<std::pair<int, int>> PixelOfRecordKey(const std::string& text);
// The 96-character record: an empty value becomes "0", every value is cut
// or padded with blanks to ten characters.
std::string BuildPointRecord(const std::string& key, const PointValues& values);
// Attribute value f (1..8) of a record: ten characters from 10 + 11 (f - 1).
std::string PointRecordField(const std::string& record, int field);

// The eight type digits, when the header carries types (its 18th character
// is "="); a character that is not 0..3 counts as 0.
std::optional<PointTypes> HeaderTypes(const std::string& header);
// The eight names (each with its trailing "="), when the header holds more
// than eight "=": name j is the text after the j-th "=" up to and including
// the next one.
std::optional<std::array<std::string, 8>> HeaderNames(const std::string& header);
// "P000_000x" + the type digits + "=" + the eight names (with their "=").
std::string BuildPointHeader(const PointTypes& types, const std::array<std::string, 8>& names);
// nullopt when a typed attribute name can stand in the header, else the
// German message that refuses it ("=" would split it, and the header has
// room for 120 characters only).
std::optional<std::string> RefuseAttributeName(const std::string& name);

// The header's names into PointClassNames (each cut to 20 characters), when
// it holds them; false (names unchanged) otherwise.
bool TakeHeaderNames(Workspace& ws);

// Index 1..PointCount of the first record with this key; 0 when none.
int FindPointRecord(const Workspace& ws, const std::string& key);

// Reads the set's point-record file (ChannelDocNames[0]) into PointRecords,
// PointCount and (from the header) PointClassNames, and marks every record's pixel in PointPlane with 10. The
// plane is cleared first; lines whose key names no pixel mark nothing. A
// missing or unreadable file gives no records.
void LoadPointRecords(Workspace& ws);

// What a change of the point records came to.
struct PointRecordChange {
  bool Done = false;
  std::string Refusal;  // German message when nothing was changed
};

// Stores the record: the file's lines with this key are replaced in place,
// or the record is appended when none has it; memory follows the written
// file. Refused (file and memory unchanged) when no point-record file exists
// yet or when a 1000th record would be appended. A failed write throws
// IoError and leaves file and memory as they were.
PointRecordChange StorePointRecord(Workspace& ws, const std::string& record);
// Removes the first record with this key from memory and rewrites the file
// from memory (when the file exists). Done is false when no record had the
// key (the file is still rewritten, unchanged).
PointRecordChange DeletePointRecord(Workspace& ws, const std::string& key);
// Writes header and records 1..PointCount to the point-record file.
void WritePointRecordFile(const Workspace& ws);
// Makes a new point-record file holding only the header; PointCount becomes
// 0 and the names go to PointClassNames. Refused when the file exists.
PointRecordChange CreatePointRecordFile(Workspace& ws, const PointTypes& types,
                                        const std::array<std::string, 8>& names);

// Whether the set's point-record file exists.
bool PointRecordFileExists(const Workspace& ws);

}  // namespace velumbra

#include <cstdint>
namespace velumbra {
// Mark codes of PointPlane add up: 10 a record, 20 a pixel photograph, 40 a
// magnifier photograph. These add or take away the record's 10 once.
std::uint8_t WithRecordMark(std::uint8_t code);
std::uint8_t WithoutRecordMark(std::uint8_t code);
}  // namespace velumbra
