#pragma once
// Small TIFF files made byte by byte, in either byte order: data blocks after
// the header, then the directories, each chained to the next. Tests patch
// the bytes afterwards to make them malformed.
#include <cstdint>
#include <string>
#include <vector>

namespace velumbra::test {

constexpr std::uint16_t TiffShort = 3;
constexpr std::uint16_t TiffLong = 4;

struct TiffBuildEntry {
  std::uint16_t Tag = 0;
  std::uint16_t Type = TiffLong;
  std::uint32_t Count = 1;
  // The value field: a SHORT held in the entry goes into its first two bytes
  // (a second one into the next two), anything else is written as 32 bits.
  std::uint32_t Value = 0;
  std::uint32_t Second = 0;
};

class TiffBuilder {
 public:
  explicit TiffBuilder(bool littleEndian) : little_(littleEndian) {}

  bool LittleEndian() const { return little_; }

  // Appends a data block; returns its file offset.
  std::uint32_t AddData(const std::vector<std::uint8_t>& block)
  {
    const auto offset = static_cast<std::uint32_t>(8 + data_.size());
    data_.insert(data_.end(), block.begin(), block.end());
    return offset;
  }
  // Values of 2 or 4 bytes each in the file's byte order; returns the offset.
  std::uint32_t AddValues(const std::vector<std::uint32_t>& values, int width)
  {
    std::vector<std::uint8_t> block;
    for (std::uint32_t v : values) Put(block, v, width);
    return AddData(block);
  }

  void AddDirectory(std::vector<TiffBuildEntry> entries) { directories_.push_back(std::move(entries)); }

  // File offset of directory i in what Bytes() returns.
  std::uint32_t DirectoryOffset(std::size_t i) const
  {
    std::uint32_t offset = static_cast<std::uint32_t>(8 + data_.size());
    for (std::size_t d = 0; d < i; ++d) offset += static_cast<std::uint32_t>(2 + 12 * directories_[d].size() + 4);
    return offset;
  }

  std::vector<std::uint8_t> Bytes() const
  {
    std::vector<std::uint8_t> out;
    out.push_back(little_ ? 'I' : 'M');
    out.push_back(little_ ? 'I' : 'M');
    Put(out, 42, 2);
    Put(out, directories_.empty() ? 0 : DirectoryOffset(0), 4);
    out.insert(out.end(), data_.begin(), data_.end());
    for (std::size_t d = 0; d < directories_.size(); ++d) {
      Put(out, static_cast<std::uint32_t>(directories_[d].size()), 2);
      for (const TiffBuildEntry& e : directories_[d]) {
        Put(out, e.Tag, 2);
        Put(out, e.Type, 2);
        Put(out, e.Count, 4);
        if (e.Type == TiffShort && e.Count <= 2) {
          Put(out, e.Value, 2);
          Put(out, e.Second, 2);
        } else {
          Put(out, e.Value, 4);
        }
      }
      Put(out, d + 1 < directories_.size() ? DirectoryOffset(d + 1) : 0, 4);
    }
    return out;
  }

  // A number in the file's byte order.
  void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) const
  {
    for (int i = 0; i < bytes; ++i) {
      const int shift = 8 * (little_ ? i : bytes - 1 - i);
      out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  // Overwrites bytes at offset with a number in the file's byte order.
  void Patch(std::vector<std::uint8_t>& file, std::size_t offset, std::uint32_t value, int bytes) const
  {
    std::vector<std::uint8_t> number;
    Put(number, value, bytes);
    for (int i = 0; i < bytes; ++i) file[offset + static_cast<std::size_t>(i)] = number[static_cast<std::size_t>(i)];
  }

 private:
  bool little_;
  std::vector<std::uint8_t> data_;
  std::vector<std::vector<TiffBuildEntry>> directories_;
};

}  // namespace velumbra::test
