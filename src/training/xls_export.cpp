/*
 * Builds the worksheet in memory: the constructor stores the BOF record, each Write call appends
 * one cell record made of CellHead's words and its data, and Close appends EOF through Finish
 * before handing the whole buffer to ReplaceFile.
 */
#include "training/xls_export.h"

#include <bit>
#include <cstring>

#include "platform/replace_file.h"

namespace velumbra {

TXLSExport::TXLSExport(std::string fileName) : fileName_(std::move(fileName))
{
  for (const int word : {0x0809, 8, 0x0000, 0x0010, 0x0001, 0x0000}) Word(word);
}

void TXLSExport::Word(int value)
{
  bytes_ += static_cast<char>(value & 0xFF);
  bytes_ += static_cast<char>((value >> 8) & 0xFF);
}

void TXLSExport::CellHead(int number, int length, int column, int row)
{
  Word(number);
  Word(length);
  Word(row);
  Word(column);
  Word(0x0000);
}

void TXLSExport::WriteText(int column, int row, const std::string& latin1Text)
{
  // Longer text wraps to 16 bits: 70000 characters give n = 4464, and only those first bytes are
  // appended.
  const int n = static_cast<int>(latin1Text.size() & 0xFFFF);
  CellHead(0x0204, n + 8, column, row);
  Word(n);
  bytes_.append(latin1Text, 0, static_cast<std::size_t>(n));
}

void TXLSExport::WriteInteger(int column, int row, std::int32_t value)
{
  if (value < RkMinimum || value > RkMaximum) {
    WriteDecimal(column, row, static_cast<double>(value));
    return;
  }
  CellHead(0x027E, 10, column, row);
  // Shifted as unsigned so negatives keep their bits: 5 gives 22, written as the words 0x0016 and
  // 0x0000.
  const std::uint32_t rk = (static_cast<std::uint32_t>(value) << 2) | 2u;
  Word(static_cast<int>(rk & 0xFFFF));
  Word(static_cast<int>(rk >> 16));
}

void TXLSExport::WriteDecimal(int column, int row, double value)
{
  CellHead(0x0203, 14, column, row);
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void TXLSExport::Finish()
{
  if (closed_) return;
  Word(0x000A);
  Word(0x0000);
  closed_ = true;
}

void TXLSExport::Close()
{
  Finish();
  files::ReplaceFile(fileName_, bytes_);
}

}  // namespace velumbra
