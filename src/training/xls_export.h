#pragma once
// TXLSExport: a minimal binary worksheet in the BIFF record format, the
// spreadsheet file teachers open in their spreadsheet program. Each record is
// a 16-bit record number, a 16-bit length of the data that follows and the
// data, all little-endian:
//   BOF     09 08, 08 00, 0x0000 0x0010 0x0001 0x0000
//   LABEL   04 02, n + 8, row, column, 0x0000, n, the n 8-bit characters
//   NUMBER  03 02, 0E 00, row, column, 0x0000, IEEE 754 double
//   RK      7E 02, 0A 00, row, column, 0x0000, (i shl 2) or 2
//   EOF     0A 00, 00 00
// Rows and columns count from 0. The file holds the BOF record, the cells in
// the order written and the EOF record.
#include <cstdint>
#include <string>

namespace velumbra {

class TXLSExport {
 public:
  // Starts the worksheet with its BOF record; the file is written by Close().
  explicit TXLSExport(std::string fileName);

  void WriteText(int column, int row, const std::string& latin1Text);  // LABEL
  // RK; a number outside the 30 bits an RK value holds is written as a
  // NUMBER record instead, so that no value changes.
  void WriteInteger(int column, int row, std::int32_t value);
  void WriteDecimal(int column, int row, double value);  // NUMBER

  // Appends the EOF record (once); nothing is written yet.
  void Finish();
  // Appends the EOF record and writes the whole file, replacing an older one
  // in one rename; throws IoError and leaves an older file as it was when
  // the write fails. A worksheet never closed writes nothing.
  void Close();

  // The bytes so far (with the EOF record once closed).
  const std::string& Bytes() const { return bytes_; }

  static constexpr std::int32_t RkMinimum = -(1 << 29);
  static constexpr std::int32_t RkMaximum = (1 << 29) - 1;

 private:
  void Word(int value);
  void CellHead(int number, int length, int column, int row);

  std::string fileName_;
  std::string bytes_;
  bool closed_ = false;
};

}  // namespace velumbra
