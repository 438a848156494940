// The TIFF picture reader: every supported kind in both byte orders, pages,
// the messages, and a table of malformed files that must end in a message
// without touching the target picture.
#include "tools/tiff_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/surface.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "support/tiff_builder.h"

// Pages are written with designated initializers that name only what differs
// from the default page; the members left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace velumbra {
namespace {

using test::TiffBuildEntry;
using test::TiffBuilder;
using test::TiffLong;
using test::TiffShort;
using Bytes = std::vector<std::uint8_t>;

// One page of a test file. The strip data are the rows one after another;
// they are cut into strips of StripRows rows (0: one strip).
struct Page {
  // Data must hold Height rows of equal length, as AddPage takes the row size from it.
  std::uint32_t Width = 2;
  std::uint32_t Height = 2;
  // Each optional member writes its tag only when set; reset it to leave the tag out.
  std::optional<std::uint32_t> Photometric = 1;
  std::optional<std::uint32_t> Bits = 8;
  std::vector<std::uint32_t> BitsAtOffset;  // BitsPerSample as SHORTs at an offset instead
  std::optional<std::uint32_t> Compression = 1;
  std::optional<std::vector<std::uint32_t>> ColourMap;  // SHORTs at an offset
  // With the defaults a page is 2 x 2 grey reading Grey(10), Grey(20), Grey(30), Grey(40).
  Bytes Data = {10, 20, 30, 40};
  std::uint32_t StripRows = 0;
  std::optional<std::uint32_t> RowsPerStrip;  // the tag; unset: the strip rows (or the height)
  bool WriteRowsPerStrip = true;
  // Field type of both strip tables; TiffShort makes each value two bytes.
  std::uint16_t StripType = TiffLong;
  std::vector<TiffBuildEntry> Extra;  // appended; a repeated tag overrides
};

void AddPage(TiffBuilder& b, const Page& p)
{
  std::vector<TiffBuildEntry> e;
  // Tags go in ascending order: 256 width, 257 height, 258 bits per sample, 259 compression, 262
  // photometric, then 273 strip offsets, 278 rows per strip, 279 byte counts and 320 colour map.
  e.push_back({256, TiffLong, 1, p.Width});
  e.push_back({257, TiffLong, 1, p.Height});
  // BitsAtOffset wins over Bits; its SHORTs are stored apart and the entry holds their offset.
  if (!p.BitsAtOffset.empty()) {
    e.push_back({258, TiffShort, static_cast<std::uint32_t>(p.BitsAtOffset.size()), b.AddValues(p.BitsAtOffset, 2)});
  } else if (p.Bits) {
    e.push_back({258, TiffShort, 1, *p.Bits});
  }
  if (p.Compression) e.push_back({259, TiffShort, 1, *p.Compression});
  if (p.Photometric) e.push_back({262, TiffShort, 1, *p.Photometric});

  // StripRows 0 makes the whole picture one strip.
  const std::uint32_t rows = p.StripRows == 0 ? p.Height : p.StripRows;
  // Bytes per row come from the data, not the width, so a test can pad each row; a height of 0
  // treats all data as one row instead of dividing by zero.
  const std::size_t rowSize = p.Height == 0 ? p.Data.size() : p.Data.size() / p.Height;
  std::vector<std::uint32_t> offsets, counts;
  // Each strip takes rowSize * rows bytes and the last may be shorter; 6 bytes, height 3 and
  // StripRows 1 give three strips of 2 bytes at their own offsets.
  for (std::size_t start = 0; start < p.Data.size(); start += rowSize * rows) {
    const std::size_t end = std::min(p.Data.size(), start + rowSize * rows);
    offsets.push_back(b.AddData(Bytes(p.Data.begin() + static_cast<std::ptrdiff_t>(start),
                                      p.Data.begin() + static_cast<std::ptrdiff_t>(end))));
    counts.push_back(static_cast<std::uint32_t>(end - start));
  }
  const int width = p.StripType == TiffShort ? 2 : 4;
  // Values that fit the entry's four-byte value field are written inline (one LONG or up to two
  // SHORTs), otherwise stored apart with their offset in the entry; two SHORT strips (2 * 2 = 4
  // bytes) stay inline, three (6 bytes) do not.
  const auto table = [&](std::uint16_t tag, const std::vector<std::uint32_t>& values) {
    const auto count = static_cast<std::uint32_t>(values.size());
    if (count * static_cast<std::uint32_t>(width) <= 4)
      e.push_back({tag, p.StripType, count, values[0], count > 1 ? values[1] : 0});
    else
      e.push_back({tag, p.StripType, count, b.AddValues(values, width)});
  };
  table(273, offsets);
  // Unless set, RowsPerStrip matches the rows actually put in each strip.
  if (p.WriteRowsPerStrip) e.push_back({278, TiffLong, 1, p.RowsPerStrip.value_or(rows)});
  table(279, counts);
  if (p.ColourMap) {
    const auto& map = *p.ColourMap;
    // An empty map is written with count 0 and offset 0 and no stored values.
    e.push_back({320, TiffShort, static_cast<std::uint32_t>(map.size()), map.empty() ? 0 : b.AddValues(map, 2)});
  }
  // Extra follows the generated entries, so a tag repeated there comes later in the directory.
  e.insert(e.end(), p.Extra.begin(), p.Extra.end());
  b.AddDirectory(e);
}

Bytes FileOf(const std::vector<Page>& pages, bool little = true)
{
  // little picks the byte order, named II and MM in the traces below.
  TiffBuilder b(little);
  for (const Page& p : pages) AddPage(b, p);
  return b.Bytes();
}

// The name shows only in messages, as in "<bild.tif> is not a valid TIFF file".
TiffReadResult Decode(const Bytes& bytes) { return DecodeTiff(bytes, "bild.tif"); }

// Row after row, left to right, the order of each test's expected colours.
std::vector<TColor> Colours(const TiffPicture& picture)
{
  std::vector<TColor> out;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) out.push_back(picture.Colour(x, y));
  return out;
}

TColor Grey(int v) { return RGB(v, v, v); }

// A 768-value colour map: red, green, blue of index i at i, 256 + i, 512 + i.
std::vector<std::uint32_t> ColourMap768()
{
  // Map values are 16 bits and the tests expect their high byte; every value not set below is 0,
  // so index 3 reads black.
  std::vector<std::uint32_t> map(768, 0);
  map[0] = 65535;        // red of 0 -> 255
  map[1] = 256;          // red of 1 -> 1
  map[256 + 1] = 0x80FF;  // green of 1 -> 128
  map[512 + 2] = 0x1234;  // blue of 2 -> 0x12
  return map;
}

TEST(TiffReaderTest, EachKindDecodesToItsColoursInBothByteOrders)
{
  struct Case {
    const char* Name;
    Page P;
    std::vector<TColor> Expected;  // row after row
  };
  // Without a BitsPerSample tag this page is read as one bit a pixel, 10 pixels in two bytes a row
  // with six padding bits; under WhiteIsZero a 1 shows black, so the first row 1010000001 gives B
  // W B W W W W W W B.
  Page whiteIsZero{.Width = 10, .Height = 2, .Photometric = 0, .Bits = std::nullopt,
                   .Data = {0b10100000, 0b01000000, 0b00000000, 0b11000000}};
  // The same bits under BlackIsZero, with the depth now written as 1, give each colour flipped.
  Page blackIsZero = whiteIsZero;
  blackIsZero.Photometric = 1;
  blackIsZero.Bits = 1;
  const TColor W = clWhite, B = clBlack;
  const std::vector<TColor> bilevelOnes = {B, W, B, W, W, W, W, W, W, B, W, W, W, W, W, W, W, W, B, B};
  std::vector<TColor> bilevelOnesBlack;
  for (TColor c : bilevelOnes) bilevelOnesBlack.push_back(c == W ? B : W);

  // 4-bit values scale by 17, so 0xF1, 0x80 read as 15, 1, 8 and give 255, 17, 136, the last
  // nibble being padding; a 3-value map gives one red, green and blue entry, so index 0 is (0x10,
  // 0x20, 0x30) and index 7 stays grey.
  const Case cases[] = {
      {"bilevel WhiteIsZero: 0 shows white", whiteIsZero, bilevelOnes},
      {"bilevel BlackIsZero: 0 shows black", blackIsZero, bilevelOnesBlack},
      {"4-bit grey: 15 is 255, 1 is 17", {.Width = 3, .Height = 1, .Bits = 4, .Data = {0xF1, 0x80}},
       {Grey(255), Grey(17), Grey(136)}},
      // WhiteIsZero does not invert grey pictures; 3 bytes a row, no padding in the file.
      {"8-bit grey, 3 wide", {.Width = 3, .Height = 2, .Photometric = 0, .Data = {0, 1, 2, 253, 254, 255}},
       {Grey(0), Grey(1), Grey(2), Grey(253), Grey(254), Grey(255)}},
      {"palette with a 768-value map",
       {.Width = 4, .Height = 1, .Photometric = 3, .ColourMap = ColourMap768(), .Data = {0, 1, 2, 3}},
       {RGB(255, 0, 0), RGB(1, 128, 0), RGB(0, 0, 0x12), RGB(0, 0, 0)}},
      {"palette with a 3-value map keeps grey beyond it",
       {.Width = 2, .Height = 1, .Photometric = 3, .ColourMap = std::vector<std::uint32_t>{0x1000, 0x2000, 0x3000},
        .Data = {0, 7}},
       {RGB(0x10, 0x20, 0x30), Grey(7)}},
      {"RGB: red, green, blue in file order",
       {.Width = 2, .Height = 1, .Photometric = 2, .BitsAtOffset = {8, 8, 8}, .Data = {10, 20, 30, 40, 50, 60}},
       {RGB(10, 20, 30), RGB(40, 50, 60)}},
      {"RGB with one BitsPerSample value",
       {.Width = 1, .Height = 1, .Photometric = 2, .Data = {1, 2, 3}}, {RGB(1, 2, 3)}},
      {"three strips of one row, SHORT strip table",
       {.Width = 2, .Height = 3, .Data = {1, 2, 3, 4, 5, 6}, .StripRows = 1, .StripType = TiffShort},
       {Grey(1), Grey(2), Grey(3), Grey(4), Grey(5), Grey(6)}},
      {"two strips sharing the inline SHORT table",
       {.Width = 2, .Height = 2, .Data = {1, 2, 3, 4}, .StripRows = 1, .StripType = TiffShort},
       {Grey(1), Grey(2), Grey(3), Grey(4)}},
      {"rows padded in the file: bytes per row from the first strip",
       {.Width = 2, .Height = 2, .Data = {1, 2, 99, 99, 3, 4, 99, 99}}, {Grey(1), Grey(2), Grey(3), Grey(4)}},
      {"no RowsPerStrip: one strip",
       {.Width = 2, .Height = 2, .WriteRowsPerStrip = false}, {Grey(10), Grey(20), Grey(30), Grey(40)}},
      {"RowsPerStrip 0: one strip",
       {.Width = 2, .Height = 2, .RowsPerStrip = 0u}, {Grey(10), Grey(20), Grey(30), Grey(40)}},
      {"RowsPerStrip above the height: one strip",
       {.Width = 2, .Height = 2, .RowsPerStrip = 0xFFFFFFFFu}, {Grey(10), Grey(20), Grey(30), Grey(40)}},
      {"a repeated tag: the last one counts",
       {.Width = 1, .Height = 2, .Extra = {{256, TiffLong, 1, 2}, {257, TiffLong, 1, 1}}},
       {Grey(10), Grey(20)}},
  };
  // For the padded rows one strip of 8 bytes over 2 rows gives 4 bytes a row, of which 2 are
  // pixels; for the repeated tag the later width 2 and height 1 win.
  for (const Case& c : cases) {
    for (const bool little : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (little ? " II" : " MM"));
      const TiffReadResult r = Decode(FileOf({c.P}, little));
      // front() is evaluated only when the expectation fails, that is when Messages is not empty.
      EXPECT_TRUE(r.Messages.empty()) << r.Messages.front();
      ASSERT_TRUE(r.Picture);
      EXPECT_EQ(Colours(*r.Picture), c.Expected);
    }
  }
}

// The messages of a page, and the picture that stays from an earlier page.
TEST(TiffReaderTest, AFailingPageShowsItsMessageAndTheLastDecodedPageStays)
{
  // Compression messages get this text after a blank line ("\r\r"), ending in the tracker's name.
  const std::string contact = "feel free to implement this type of image\rand send it back to ";
  Page grey;
  Page bilevel{.Width = 8, .Height = 1, .Bits = 1, .Data = {0xFF}};
  Page palette{.Width = 1, .Height = 1, .Photometric = 3, .ColourMap = ColourMap768(), .Data = {0}};
  Page rgb{.Width = 1, .Height = 1, .Photometric = 2, .Data = {1, 2, 3}};
  struct Case {
    const char* Name;
    Page Failing;
    std::string Message;  // for compression: the first line; the rest follows
  };
  // Copies the page, applies one change and returns the copy, so every case starts from the
  // unchanged page.
  const auto with = [](Page p, auto change) {
    change(p);
    return p;
  };
  // "unequal strip counts" writes two byte counts against one offset; "no strip offsets" writes a
  // table of count 0.
  const Case cases[] = {
      {"bilevel compressed", with(bilevel, [](Page& p) { p.Compression = 4; }), "Cant read compressed bilevel image"},
      {"grey compressed", with(grey, [](Page& p) { p.Compression = 5; }), "Cant read compressed Gray Scale Image"},
      {"palette compressed", with(palette, [](Page& p) { p.Compression = 32773; }),
       "Cant read compressed ColorPaletImage"},
      {"RGB compressed", with(rgb, [](Page& p) { p.Compression = 7; }), "Cant read compressed RGB Full Color Image"},
      {"no compression tag", with(grey, [](Page& p) { p.Compression.reset(); }), "Error reading tag Compression"},
      {"palette without bits", with(palette, [](Page& p) { p.Bits.reset(); }), "Error reading tag Bits Per Sample"},
      {"RGB without bits", with(rgb, [](Page& p) { p.Bits.reset(); }), "Error reading tag Bits Per Sample"},
      {"palette without colour map", with(palette, [](Page& p) { p.ColourMap.reset(); }),
       "Error reading tag Color Table Offset"},
      {"RGB with bits 16", with(rgb, [](Page& p) { p.Bits = 16; }), "Error: Bits Per Sample (RGB) not 8"},
      {"RGB with bits 8, 16, 16", with(rgb, [](Page& p) { p.BitsAtOffset = {8, 16, 16}; }),
       "Error: Bits Per Sample (RGB) not 8"},
      {"unequal strip counts", with(grey, [](Page& p) { p.Extra = {{279, TiffLong, 2, 8}}; }),
       "Error reading image data"},
      {"no strip offsets", with(grey, [](Page& p) { p.Extra = {{273, TiffLong, 0, 0}}; }), "Error reading image data"},
  };
  for (const Case& c : cases) {
    for (const bool little : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (little ? " II" : " MM"));
      // The failing page comes after a sound grey page; one message results, and the grey page's
      // picture is what stays.
      const TiffReadResult r = Decode(FileOf({grey, c.Failing}, little));
      ASSERT_EQ(r.Messages.size(), 1u);
      // rfind at position 0 tests for a prefix: only "Cant" messages carry the contact text.
      if (c.Message.rfind("Cant", 0) == 0)
        EXPECT_EQ(r.Messages[0], c.Message + "\r\r" + contact + "the VELUMBRA issue tracker");
      else
        EXPECT_EQ(r.Messages[0], c.Message);
      ASSERT_TRUE(r.Picture);
      EXPECT_EQ(Colours(*r.Picture), (std::vector<TColor>{Grey(10), Grey(20), Grey(30), Grey(40)}));
    }
  }
}

TEST(TiffReaderTest, MissingImageTagsAndABadPhotometricAreNamed)
{
  struct Case {
    const char* Name;
    std::vector<TiffBuildEntry> Entries;
    std::string Message;
  };
  // Directories are built by hand here, so they hold just the listed tags.
  const TiffBuildEntry width{256, TiffLong, 1, 2}, height{257, TiffLong, 1, 1}, photometric{262, TiffShort, 1, 1};
  const Case cases[] = {
      {"no width", {height, photometric}, "Error reading tag Image Width"},
      {"no height", {width, photometric}, "Error reading tag Image Height"},
      {"no photometric", {width, height}, "Error reading tag Photometric interpretation"},
      {"photometric 5", {width, height, {262, TiffShort, 1, 5}}, "Error evaluating Photometric interpretation: 5"},
      // A directory of no entries at all.
      {"entry count 0", {}, "Error reading tag Photometric interpretation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TiffBuilder b(true);
    b.AddDirectory(c.Entries);
    const TiffReadResult r = Decode(b.Bytes());
    // The file structure is sound, so Valid stays true; only the page fails and no picture
    // results; the empty directory shows photometric is reported before width and height.
    EXPECT_TRUE(r.Valid);
    EXPECT_EQ(r.Messages, std::vector<std::string>{c.Message});
    EXPECT_FALSE(r.Picture);
  }
}

TEST(TiffReaderTest, TwoPagesLeaveTheLastAndGreyOfOtherDepthsIsPassedOver)
{
  Page first{.Data = {1, 2, 3, 4}};
  Page second{.Width = 1, .Height = 1, .Data = {99}};
  Page sixteen{.Width = 1, .Height = 1, .Bits = 16, .Data = {0, 0}};
  // Both pages decode and the later one is the result, one grey pixel of 99.
  TiffReadResult r = Decode(FileOf({first, second}));
  ASSERT_TRUE(r.Picture);
  EXPECT_EQ(Colours(*r.Picture), std::vector<TColor>{Grey(99)});

  // A 16-bit page after a decoded one is passed over without a word ...
  r = Decode(FileOf({first, sixteen}));
  EXPECT_TRUE(r.Messages.empty());
  // Width 2 shows the picture is still the first page.
  EXPECT_EQ(r.Picture->Width, 2);
  // ... but a file of nothing else says why nothing came.
  r = Decode(FileOf({sixteen}));
  EXPECT_FALSE(r.Picture);
  EXPECT_EQ(r.Messages, std::vector<std::string>{"Error: Bits Per Sample not 4 or 8"});
}

// Malformed files: each ends in its message (or decodes where the file is
// sound enough), reads nothing outside the file and builds nothing huge.
TEST(TiffReaderTest, MalformedFilesEndInAMessage)
{
  const std::string notValid = "<bild.tif> is not a valid TIFF file";
  const std::string data = "Error reading image data";
  const Page base{.Width = 2, .Height = 2};
  const Bytes sound = FileOf({base});
  TiffBuilder little(true);
  AddPage(little, base);
  // This builder gets the same page as FileOf gave sound, so its offsets describe sound and Patch
  // writes in its byte order.
  const std::uint32_t dir = little.DirectoryOffset(0);
  // A directory is a 2-byte entry count, 12 bytes an entry, then the 4-byte next-directory offset:
  // 2 + 96 bytes after dir.
  const std::uint32_t next = dir + 2 + 12 * 8;  // eight entries in base

  // Copies sound and writes value over the given number of bytes at offset at.
  const auto patched = [&](std::size_t at, std::uint32_t value, int bytes) {
    Bytes b = sound;
    little.Patch(b, at, value, bytes);
    return b;
  };
  const auto cut = [&](std::size_t size) { return Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(size)); };
  const auto page = [](auto change) {
    Page p{.Width = 2, .Height = 2};
    change(p);
    return FileOf({p});
  };
  struct Case {
    const char* Name;
    Bytes File;
    std::vector<std::string> Messages;
    bool Decodes = false;
  };
  // The header is the byte-order mark at 0, version 42 at 2 and the first directory's offset at 4;
  // the first six cases break these; a case that Decodes expects a picture and no messages.
  const Case cases[] = {
      {"empty", {}, {notValid}},
      {"truncated in the header", cut(5), {notValid}},
      {"mark XX", patched(0, 0x5858, 2), {notValid}},
      {"version 43", patched(2, 43, 2), {notValid}},
      {"first directory at 0", patched(4, 0, 4), {notValid}},
      {"first directory at 0xFFFFFFFF", patched(4, 0xFFFFFFFF, 4), {notValid}},
      {"truncated in the entry count", cut(dir + 1), {notValid}},
      // The entries that lie inside the file are kept: the photometric one is cut off.
      {"truncated in the directory", cut(dir + 2 + 12 * 4 + 5), {"Error reading tag Photometric interpretation"}},
      {"entry count 65535", patched(dir, 65535, 2), {}, true},
      {"entry count 0", patched(dir, 0, 2), {"Error reading tag Photometric interpretation"}},
      {"truncated in the next-directory offset", cut(next + 2), {}, true},
      {"truncated in the strip", FileOf({Page{.Width = 2, .Height = 2, .Extra = {{279, TiffLong, 1, 400}}}}), {data}},
      {"next directory points back to itself", patched(next, dir, 4), {}, true},
      {"next directory at 0xFFFFFFFF", patched(next, 0xFFFFFFFF, 4), {}, true},
      {"strip offset 0xFFFFFFFF", page([](Page& p) { p.Extra = {{273, TiffLong, 1, 0xFFFFFFFF}}; }), {data}},
      {"strip byte count 0xFFFFFFFF", page([](Page& p) { p.Extra = {{279, TiffLong, 1, 0xFFFFFFFF}}; }), {data}},
      {"strip table larger than the file",
       page([](Page& p) { p.Extra = {{273, TiffLong, 0x40000000, 8}, {279, TiffLong, 0x40000000, 8}}; }), {data}},
      {"strip table at 0xFFFFFFFF",
       page([](Page& p) { p.Extra = {{273, TiffLong, 2, 0xFFFFFFFF}, {279, TiffLong, 2, 0xFFFFFFFF}}; }), {data}},
      {"width x height the strips cannot hold", page([](Page& p) { p.Extra = {{257, TiffLong, 1, 3}}; }), {data}},
      {"bytes per row smaller than the row", page([](Page& p) { p.Extra = {{256, TiffLong, 1, 3}}; }), {data}},
      {"RowsPerStrip 0 over two strips", page([](Page& p) { p.StripRows = 1; p.RowsPerStrip = 0u; }), {data}},
      {"65535 x 65535 pixels", page([](Page& p) { p.Extra = {{256, TiffLong, 1, 65535}, {257, TiffLong, 1, 65535}}; }),
       {"Out Of Memory "}},
      {"0 x 2 pixels", page([](Page& p) { p.Extra = {{256, TiffLong, 1, 0}}; }), {"Out Of Memory "}},
      {"colour map at 0xFFFFFFFF",
       page([](Page& p) { p.Photometric = 3; p.Extra = {{320, TiffShort, 768, 0xFFFFFFFF}}; }),
       {"Error reading tag Color Table Offset"}},
      {"colour map count 0", page([](Page& p) { p.Photometric = 3; p.ColourMap = std::vector<std::uint32_t>{}; }), {},
       true},
      {"colour map count 1000",
       page([](Page& p) { p.Photometric = 3; p.ColourMap = std::vector<std::uint32_t>(1000, 0); }), {}, true},
      {"palette of 16 bits",
       page([](Page& p) { p.Photometric = 3; p.Bits = 16; p.ColourMap = ColourMap768(); }), {"Out Of Memory "}},
      {"RGB with an alpha sample",
       page([](Page& p) {
         // Tag 277 is SamplesPerPixel; four samples, 16 bytes for 2 x 2 pixels, are refused for
         // RGB.
         p.Photometric = 2;
         p.Data = Bytes(16, 9);
         p.Extra = {{277, TiffShort, 1, 4}};
       }),
       {"Error: Samples Per Pixel (RGB) not 3"}},
      {"RGB in planes",
       page([](Page& p) {
         // Tag 284 PlanarConfiguration 2 puts each colour in a plane of its own, which is refused.
         p.Photometric = 2;
         p.Data = Bytes(12, 9);
         p.Extra = {{277, TiffShort, 1, 3}, {284, TiffShort, 1, 2}};
       }),
       {"Error: Planar Configuration not 1"}},
      {"RGB with three samples side by side",
       page([](Page& p) {
         // Three samples side by side, PlanarConfiguration 1, decode.
         p.Photometric = 2;
         p.Data = Bytes(12, 9);
         p.Extra = {{277, TiffShort, 1, 3}, {284, TiffShort, 1, 1}};
       }),
       {}, true},
      {"grey with two samples", page([](Page& p) { p.Extra = {{277, TiffShort, 1, 2}}; }),
       {"Error: Samples Per Pixel not 1"}},
      {"grey in planes of one sample", page([](Page& p) { p.Extra = {{284, TiffShort, 1, 2}}; }), {}, true},
      {"RGB bits at 0xFFFFFFFF",
       page([](Page& p) { p.Photometric = 2; p.Extra = {{258, TiffShort, 3, 0xFFFFFFFF}}; }),
       {"Error reading tag Bits Per Sample"}},
  };
  // Cutting at dir + 2 + 12 * 4 + 5 keeps entries 256 to 259 and loses 262; height 3 needs 6 bytes
  // of a 4-byte strip; width 3 exceeds the 2 bytes a row that 4 bytes over 2 rows give; zero and
  // 65535-square sizes and a 16-bit palette end in "Out Of Memory ".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TiffReadResult r = Decode(c.File);
    EXPECT_EQ(r.Messages, c.Messages);
    EXPECT_EQ(r.Picture.has_value(), c.Decodes);
  }
}

TEST(TiffReaderTest, ADirectoryChainStopsAtARepeatAndAfter256Directories)
{
  TiffBuilder b(true);
  Page p{.Width = 1, .Height = 1, .Data = {7}};
  for (int i = 0; i < 300; ++i) AddPage(b, p);
  Bytes bytes = b.Bytes();
  // 300 chained pages are counted only up to the cap.
  EXPECT_EQ(TFileTiff(bytes).Count(), TFileTiff::MaxDirectories);
  // Directory 3 points back to directory 1.
  const std::uint32_t entries = static_cast<std::uint32_t>(TFileTiff(bytes).Directory(0)->Entries().size());
  // Pointing directory 3 back at directory 1 stops the chain at the repeat, after directories 0 to
  // 3.
  b.Patch(bytes, b.DirectoryOffset(3) + 2 + 12 * entries, b.DirectoryOffset(1), 4);
  EXPECT_EQ(TFileTiff(bytes).Count(), 4u);
}

TEST(TiffReaderTest, DirectoriesSharingOneStripTableDoNotMultiplyIt)
{
  TiffBuilder b(false);
  const std::vector<std::uint32_t> table(1000, 8);
  const std::uint32_t offsets = b.AddValues(table, 4), counts = b.AddValues(table, 4);
  // Each directory has only the two strip tables, both pointing at the same 1000 LONGs; read in
  // full, 256 directories would count 256000 strips from a file under 16000 bytes.
  for (int i = 0; i < 256; ++i) b.AddDirectory({{273, TiffLong, 1000, offsets}, {279, TiffLong, 1000, counts}});
  const Bytes bytes = b.Bytes();
  const TFileTiff file(bytes);
  ASSERT_EQ(file.Count(), 256u);
  EXPECT_EQ(file.Directory(0)->StripCount(), 1000u);
  std::size_t total = 0;
  for (std::size_t i = 0; i < file.Count(); ++i) total += file.Directory(i)->StripCount();
  // The total is held to one strip per four file bytes plus two per directory; directory 0 still
  // gets its full 1000, and the last directory is flagged by Error.
  EXPECT_LE(total, bytes.size() / 4 + 2 * TFileTiff::MaxDirectories);
  EXPECT_TRUE(file.Directory(255)->Error());
}

TEST(TiffReaderTest, ReadTiffFileFillsTheTargetOrLeavesItAndNeverWrites)
{
  test::TempDir dir;
  // A 5 x 5 red surface that failed reads must leave equal.
  const Surface before(5, 5, clRed);
  {
    SCOPED_TRACE("a missing file is not valid and is not created");
    Surface target = before;
    test::ScriptedDialogs dialogs;
    const std::string missing = dir / "fehlt.tif";
    // The result is false, with one message through the scripted dialogs.
    EXPECT_FALSE(ReadTiffFile(missing, target, dialogs));
    EXPECT_EQ(dialogs.Messages(), std::vector<std::string>{"<" + missing + "> is not a valid TIFF file"});
    EXPECT_FALSE(files::Exists(missing));
    EXPECT_EQ(target, before);
  }
  {
    SCOPED_TRACE("a failing file leaves the target");
    // A grey page with compression 5 gives a message and no picture.
    const Bytes bytes = FileOf({Page{.Compression = 5}});
    const std::string path = dir / "lzw.tif";
    files::WriteAll(path, std::string(bytes.begin(), bytes.end()));
    Surface target = before;
    test::ScriptedDialogs dialogs;
    EXPECT_FALSE(ReadTiffFile(path, target, dialogs));
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(target, before);
  }
  {
    SCOPED_TRACE("a picture replaces the target");
    // Written big-endian; the target takes the picture's size and colours.
    const Bytes bytes = FileOf({Page{.Width = 3, .Height = 1, .Photometric = 2, .Data = {1, 2, 3, 4, 5, 6, 7, 8, 9}}},
                               false);
    const std::string path = dir / "farbe.tif";
    files::WriteAll(path, std::string(bytes.begin(), bytes.end()));
    Surface target = before;
    test::ScriptedDialogs dialogs;
    EXPECT_TRUE(ReadTiffFile(path, target, dialogs));
    EXPECT_TRUE(dialogs.Messages().empty());
    ASSERT_EQ(target.Width(), 3);
    ASSERT_EQ(target.Height(), 1);
    EXPECT_EQ(target.Pixel(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(target.Pixel(2, 0), RGB(7, 8, 9));
  }
}

}  // namespace
}  // namespace velumbra
