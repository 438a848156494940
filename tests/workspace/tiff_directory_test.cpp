// Decoding of TIFF image file directories in both byte orders.
#include "workspace/tiff_directory.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/files.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace velumbra {
namespace {

// One directory entry as the test builds it. Value holds the four raw bytes in file order, so each
// case sets the value field's byte order itself and Put does not convert it.
struct RawEntry {
  std::uint16_t Tag, Type;
  std::uint32_t Count;
  std::uint8_t Value[4];  // the value field as it lies in the file
};

// Appends the low `bytes` bytes of value, most significant first when bigEndian. For example,
// 0x0102 in two bytes is written as 01 02 big-endian and as 02 01 little-endian.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes, bool bigEndian)
{
  for (int i = 0; i < bytes; ++i) {
    const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
    out.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// Lays out a two-byte entry count followed by 12 bytes per entry: tag, type, count and the raw
// value field. The count is passed separately from entries.size(), so a test can claim more or
// fewer entries than the buffer holds. No next-directory offset is appended.
std::vector<std::uint8_t> Directory(std::uint16_t count, const std::vector<RawEntry>& entries,
                                    bool bigEndian)
{
  std::vector<std::uint8_t> bytes;
  Put(bytes, count, 2, bigEndian);
  for (const RawEntry& e : entries) {
    Put(bytes, e.Tag, 2, bigEndian);
    Put(bytes, e.Type, 2, bigEndian);
    Put(bytes, e.Count, 4, bigEndian);
    bytes.insert(bytes.end(), e.Value, e.Value + 4);
  }
  return bytes;
}

void Decode(const std::vector<std::uint8_t>& bytes, std::size_t length, bool bigEndian,
            TiffDirectoryTable& table)
{
  if (bigEndian) {
    ReadDirectoryBigEndian(bytes.data(), length, table);
  } else {
    ReadDirectoryLittleEndian(bytes.data(), length, table);
  }
}

TEST(TiffDirectoryTest, TheValueFieldIsReadAsShortOrLongByType)
{
  struct Case {
    bool BigEndian;
    RawEntry Entry;
    std::uint32_t Tag, Type, Count, Value;
  };
  // Each case gives the expected value of the field. Type 1 with bytes 08 00 00 00 is read as four
  // bytes, so it yields 0x08000000 in MM order and 8 in II order.
  const Case cases[] = {
      // SHORT: the first two bytes of the field; the rest is ignored
      {false, {256, 3, 1, {0x34, 0x12, 0xFF, 0xFF}}, 256, 3, 1, 0x1234},
      {true, {256, 3, 1, {0x12, 0x34, 0xFF, 0xFF}}, 256, 3, 1, 0x1234},
      // SSHORT counts as short too, read unsigned
      {true, {300, 8, 1, {0xFF, 0xFE, 0x00, 0x00}}, 300, 8, 1, 0xFFFE},
      // more than two SHORTs lie elsewhere: the field is their 32-bit offset
      {true, {258, 3, 3, {0x00, 0x01, 0x00, 0x08}}, 258, 3, 3, 0x00010008},
      // LONG and every other type: four bytes
      {false, {273, 4, 1, {0x78, 0x56, 0x34, 0x12}}, 273, 4, 1, 0x12345678},
      {true, {273, 4, 70000, {0x12, 0x34, 0x56, 0x78}}, 273, 4, 70000, 0x12345678},
      {true, {258, 1, 1, {0x08, 0x00, 0x00, 0x00}}, 258, 1, 1, 0x08000000},
      {false, {258, 1, 1, {0x08, 0x00, 0x00, 0x00}}, 258, 1, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "tag " << c.Tag << (c.BigEndian ? " MM" : " II"));
    const auto bytes = Directory(1, {c.Entry}, c.BigEndian);
    TiffDirectoryTable table;
    Decode(bytes, bytes.size(), c.BigEndian, table);
    // The table keeps the entry count at index 1, and entry e occupies indices 2 + 4e to 5 + 4e as
    // tag, type, count and value.
    EXPECT_EQ(table[1], 1u);
    EXPECT_EQ(table[2], c.Tag);
    EXPECT_EQ(table[3], c.Type);
    EXPECT_EQ(table[4], c.Count);
    EXPECT_EQ(table[5], c.Value);
  }
}

TEST(TiffDirectoryTest, AWrittenGreyTiffYieldsItsImageTagsInBothByteOrders)
{
  for (const bool littleEndian : {true, false}) {
    SCOPED_TRACE(littleEndian ? "II" : "MM");
    test::TempDir dir;
    const std::string path = dir / "grau.tif";
    test::MakeGreyTiff(
        path, 301, 7, littleEndian, [](int x, int y) { return x + y; }, 5, 0);

    const std::string file = files::ReadAll(path);
    ASSERT_EQ(file.substr(0, 2), littleEndian ? "II" : "MM");
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    // Widening to uint32_t before shifting keeps the << 24 in unsigned arithmetic.
    const auto byteAt = [&](std::size_t i) { return std::uint32_t{bytes[i]}; };
    const std::uint32_t offset =
        littleEndian ? byteAt(4) | byteAt(5) << 8 | byteAt(6) << 16 | byteAt(7) << 24
                     : byteAt(7) | byteAt(6) << 8 | byteAt(5) << 16 | byteAt(4) << 24;
    // 8 header bytes plus 301 * 7 = 2107 pixel bytes ends at 2115, so one pad byte puts the
    // directory at 2116.
    ASSERT_EQ(offset, 8u + 301u * 7u + 1u);  // word-aligned after the pixels
    // Pixel (3, 2) lies at 8 + 602 + 3 = 613, and x + y gives 5.
    EXPECT_EQ(bytes[8 + 301 * 2 + 3], 5);    // pixel (3, 2), rows stored one after another

    TiffDirectoryTable table;
    // The directory slice runs from the offset to the end of the file, so the length passed to
    // Decode covers everything after it.
    const std::vector<std::uint8_t> directory(bytes.begin() + offset, bytes.end());
    Decode(directory, directory.size(), !littleEndian, table);
    ASSERT_EQ(table[1], 9u);
    const std::uint32_t tags[] = {256, 257, 258, 259, 262, 273, 277, 278, 279};
    // The nine tags are expected in ascending order, one per entry.
    for (int e = 0; e < 9; ++e) EXPECT_EQ(table[2 + 4 * e], tags[e]);
    // Entries 2, 5 and 8 hold their values at indices 13, 25 and 37.
    EXPECT_EQ(table[5 + 4 * 2], 8u);         // bits per sample
    EXPECT_EQ(table[5 + 4 * 5], 8u);         // strip offset
    EXPECT_EQ(table[5 + 4 * 8], 301u * 7u);  // strip byte count

    const TiffImageTags picked = PickImageTags(table);
    EXPECT_EQ(picked.Width, 301u);
    EXPECT_EQ(picked.Height, 7u);
    EXPECT_EQ(picked.Compression, 5u);
    EXPECT_EQ(picked.Photometric, 0u);
  }
}

TEST(TiffDirectoryTest, ABufferShorterThanTheCountDecodesOnlyWholeEntries)
{
  std::vector<RawEntry> entries;
  for (std::uint16_t e = 0; e < 4; ++e)
    entries.push_back({static_cast<std::uint16_t>(256 + e), 3, 1, {0, 9, 0, 0}});
  for (const bool bigEndian : {false, true}) {
    const auto bytes = Directory(9, entries, bigEndian);
    struct Case {
      std::size_t Length;
      std::uint32_t Count;
      int Decoded;
    };
    // 2 + 12 * 4 = 50 bytes hold four entries.
    const Case cases[] = {{50, 9, 4}, {49, 9, 3}, {14, 9, 1}, {13, 9, 0},
                          {2, 9, 0},  {1, 0, 0},  {0, 0, 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (bigEndian ? "MM" : "II") << " length " << c.Length);
      TiffDirectoryTable table;
      // Filling the table with a marker shows that decoding clears the slots it does not fill,
      // since entry slots beyond those decoded are expected as 0.
      table.fill(0xDEADBEEF);
      Decode(bytes, c.Length, bigEndian, table);
      EXPECT_EQ(table[1], c.Count);
      // Entry 4 is never in the buffer, yet its slot must still read 0.
      for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(table[2 + 4 * e], e < c.Decoded ? 256u + e : 0u) << "entry " << e;
      }
    }
  }
  TiffDirectoryTable table;
  // A null buffer with a nonzero length yields a count of 0.
  ReadDirectoryLittleEndian(nullptr, 100, table);
  EXPECT_EQ(table[1], 0u);
}

TEST(TiffDirectoryTest, TheCountLimitsTheEntriesAndAtMost2000BytesAreLookedAt)
{
  std::vector<RawEntry> entries;
  for (int e = 0; e < 200; ++e)
    entries.push_back({static_cast<std::uint16_t>(1000 + e), 4, 1, {1, 0, 0, 0}});
  const auto bytes = Directory(2, entries, false);
  TiffDirectoryTable table;
  ReadDirectoryLittleEndian(bytes.data(), bytes.size(), table);
  // The count of 2 stops decoding after two entries, although the buffer holds 200.
  EXPECT_EQ(table[2 + 4 * 1], 1001u);
  EXPECT_EQ(table[2 + 4 * 2], 0u);

  const auto many = Directory(200, entries, false);
  // Reusing the table shows that the second decode overwrites what the first left.
  ReadDirectoryLittleEndian(many.data(), many.size(), table);
  EXPECT_EQ(table[1], 200u);
  // 200 entries need 2 + 12 * 200 = 2402 bytes. Only entries ending within the first 2000 bytes
  // are decoded, so a 167th entry, which would end at byte 2006, is dropped.
  EXPECT_EQ(table[2 + 4 * 165], 1165u);  // ends at byte 2 + 12 * 166 = 1994
  // The table has exactly 2 + 4 * 166 = 666 slots, matching that 166-entry limit.
  EXPECT_EQ(table.size(), 2u + 4u * 166u);
}

TEST(PickImageTagsTest, ALaterEntryWinsAndOnlyTheFirst63EntriesCount)
{
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "MM" : "II");
    // Places v in the first two bytes of the value field, in the file's byte order, as a SHORT is
    // read.
    const auto shortValue = [&](std::uint16_t v) -> RawEntry {
      RawEntry entry{0, 3, 1, {0, 0, 0, 0}};
      entry.Value[bigEndian ? 0 : 1] = static_cast<std::uint8_t>(v >> 8);
      entry.Value[bigEndian ? 1 : 0] = static_cast<std::uint8_t>(v);
      return entry;
    };
    // Filler entries carry tag 999, which none of the checked fields use.
    std::vector<RawEntry> entries(70, RawEntry{999, 3, 1, {0, 0, 0, 0}});
    const auto set = [&](int e, std::uint16_t tag, std::uint16_t value) {
      entries[e] = shortValue(value);
      entries[e].Tag = tag;
    };
    set(0, 256, 100);
    set(1, 257, 200);
    set(5, 256, 480);  // later entry with the same tag
    set(62, 259, 1);   // the 63rd entry still counts
    set(63, 262, 2);   // the 64th does not
    set(64, 257, 999);
    const auto bytes = Directory(70, entries, bigEndian);
    TiffDirectoryTable table;
    Decode(bytes, bytes.size(), bigEndian, table);
    const TiffImageTags tags = PickImageTags(table);
    // Entry 5 with tag 256 overrides entry 0, so the width is 480 rather than 100.
    EXPECT_EQ(tags.Width, 480u);
    EXPECT_EQ(tags.Height, 200u);
    EXPECT_EQ(tags.Compression, 1u);
    // Photometric stays 0 because entry 63 is past the 63-entry limit. Height stays 200 for the
    // same reason, since entry 64 is ignored.
    EXPECT_EQ(tags.Photometric, 0u);

    // A count below what the buffer holds ends the scan there.
    const auto fewer = Directory(3, entries, bigEndian);
    Decode(fewer, fewer.size(), bigEndian, table);
    EXPECT_EQ(PickImageTags(table).Width, 100u);
  }
}

}  // namespace
}  // namespace velumbra
