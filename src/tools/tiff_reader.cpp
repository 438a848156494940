#include "tools/tiff_reader.h"

#include <algorithm>
#include <set>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/surface.h"

namespace velumbra {

namespace {

constexpr std::size_t HeaderSize = 8;
constexpr std::size_t EntrySize = 12;
constexpr std::uint32_t TypeShort = 3;
// The largest picture built: 2^28 pixels (a 1 GiB surface).
constexpr std::uint64_t MaxPixels = std::uint64_t{1} << 28;

// Where a compressed picture's message sends its reader.
constexpr const char* ContactAddress = "the VELUMBRA issue tracker";

enum class Kind { Bilevel, Grey, Palette, Rgb };

std::string CompressionMessage(Kind kind)
{
  const char* first = "";
  switch (kind) {
    case Kind::Bilevel:
      first = "Cant read compressed bilevel image";
      break;
    case Kind::Grey:
      first = "Cant read compressed Gray Scale Image";
      break;
    case Kind::Palette:
      first = "Cant read compressed ColorPaletImage";
      break;
    case Kind::Rgb:
      first = "Cant read compressed RGB Full Color Image";
      break;
  }
  return std::string(first) + "\r\rfeel free to implement this type of image\rand send it back to " +
         ContactAddress;
}

// Walks through the strips as one stream of bytes, in strip-table order,
// for rows that are taken from ever later positions of the stream.
class StripStream {
 public:
  StripStream(const TGraphicTiff& directory, std::span<const std::uint8_t> bytes)
      : directory_(directory), bytes_(bytes)
  {
  }

  // Copies count bytes from stream position `position` (not before the
  // position of the previous call) to out; the caller has checked that the
  // strips hold them.
  void Copy(std::uint64_t position, std::size_t count, std::uint8_t* out)
  {
    while (count > 0) {
      const TiffStrip& strip = *directory_.Strip(index_);
      const std::uint64_t stripEnd = start_ + strip.ByteCount;
      if (position >= stripEnd) {
        start_ = stripEnd;
        ++index_;
        continue;
      }
      const std::uint64_t inStrip = position - start_;
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, stripEnd - position));
      std::copy_n(bytes_.data() + strip.Offset + inStrip, n, out);
      out += n;
      position += n;
      count -= n;
    }
  }

 private:
  const TGraphicTiff& directory_;
  std::span<const std::uint8_t> bytes_;
  std::size_t index_ = 0;
  std::uint64_t start_ = 0;  // stream position of strip index_
};

// One directory decoded by one path; the message when it fails.
struct PathOutcome {
  std::optional<TiffPicture> Picture;
  std::string Message;
};

class Decoder {
 public:
  Decoder(const TFileTiff& file, const TGraphicTiff& directory) : file_(file), dir_(directory) {}

  PathOutcome Decode(Kind kind, std::uint32_t photometric)
  {
    PathOutcome out;
    out.Message = Check(kind, photometric);
    if (!out.Message.empty()) return out;
    out.Message = ReadPixels();
    if (out.Message.empty()) out.Picture = std::move(picture_);
    return out;
  }

 private:
  // The checks in the order the user meets them; the colour table is set up
  // on the way.
  std::string Check(Kind kind, std::uint32_t photometric)
  {
    const TiffDirectoryEntry* width = dir_.FindEntry(TagImageWidth);
    if (width == nullptr) return "Error reading tag Image Width";
    const TiffDirectoryEntry* height = dir_.FindEntry(TagImageLength);
    if (height == nullptr) return "Error reading tag Image Height";
    const TiffDirectoryEntry* compression = dir_.FindEntry(TagCompression);
    if (compression == nullptr) return "Error reading tag Compression";
    if (compression->Value != 1) return CompressionMessage(kind);
    // Chosen: pixels of one sample (bilevel, grey, palette) or of three
    // samples side by side (RGB) are drawn. A further sample (alpha) or the
    // samples in planes one after another would come out as a wrong picture,
    // so such files are refused; a missing tag counts as what the kind needs.
    const std::uint32_t samplesNeeded = kind == Kind::Rgb ? 3 : 1;
    const TiffDirectoryEntry* samples = dir_.FindEntry(TagSamplesPerPixel);
    if (samples != nullptr && samples->Value != samplesNeeded)
      return kind == Kind::Rgb ? "Error: Samples Per Pixel (RGB) not 3" : "Error: Samples Per Pixel not 1";
    const TiffDirectoryEntry* planar = dir_.FindEntry(TagPlanarConfiguration);
    if (samplesNeeded > 1 && planar != nullptr && planar->Value != 1) return "Error: Planar Configuration not 1";
    width_ = width->Value;
    height_ = height->Value;

    for (int i = 0; i < 256; ++i) picture_.Colours[static_cast<std::size_t>(i)] = RGB(i, i, i);
    const TiffDirectoryEntry* bits = dir_.FindEntry(TagBitsPerSample);
    if (kind == Kind::Bilevel) {
      bits_ = 1;
      picture_.Colours[0] = photometric == 1 ? clBlack : clWhite;
      picture_.Colours[1] = photometric == 1 ? clWhite : clBlack;
      return {};
    }
    if (bits == nullptr) return "Error reading tag Bits Per Sample";
    bits_ = bits->Value;
    switch (kind) {
      case Kind::Grey:
        if (bits_ != 4 && bits_ != 8) return "Error: Bits Per Sample not 4 or 8";
        // Grey is always shown black-is-zero, also for WhiteIsZero.
        if (bits_ == 4) {
          for (int i = 0; i < 16; ++i) picture_.Colours[static_cast<std::size_t>(i)] = RGB(i * 255 / 15, i * 255 / 15, i * 255 / 15);
        }
        return {};
      case Kind::Palette:
        return SetUpColourMap();
      case Kind::Rgb:
        return CheckRgbBits(*bits);
      case Kind::Bilevel:
        break;
    }
    return {};
  }

  std::string SetUpColourMap()
  {
    const TiffDirectoryEntry* map = dir_.FindEntry(TagColorMap);
    if (map == nullptr) return "Error reading tag Color Table Offset";
    // Chosen: a palette picture of 1, 4 or 8 bits is built; other depths
    // have no colour-table bitmap and count as a bitmap that cannot be made.
    if (bits_ != 1 && bits_ != 4 && bits_ != 8) return TiffOutOfMemoryMessage;
    const std::uint32_t n = map->Count / 3;
    if (n == 0 || n > 256) return {};  // the grey identity table stays
    // n red values, then n green, then n blue; each 16-bit value gives its
    // high byte. Chosen: a colour map beyond the file's end is a colour map
    // that cannot be read.
    const auto values = file_.ValuesAt(map->Value, std::uint64_t{3} * n, 2);
    if (!values) return "Error reading tag Color Table Offset";
    for (std::uint32_t i = 0; i < n; ++i) {
      const auto& v = *values;
      picture_.Colours[i] = RGB(static_cast<int>(v[i] >> 8), static_cast<int>(v[n + i] >> 8),
                                static_cast<int>(v[2 * n + i] >> 8));
    }
    return {};
  }

  std::string CheckRgbBits(const TiffDirectoryEntry& bits)
  {
    // One value for all three samples, or three values. Each of them must be
    // 8: a picture with deeper samples would otherwise be shown as garbage.
    if (bits.Count != 1 && bits.Count != 3) return "Error: Bits Per Sample (RGB) not 8";
    const auto values = file_.Values(bits, 2);
    if (!values) return "Error reading tag Bits Per Sample";
    if (!std::all_of(values->begin(), values->end(), [](std::uint32_t v) { return v == 8; }))
      return "Error: Bits Per Sample (RGB) not 8";
    bits_ = 24;
    picture_.SamplesPerPixel = 3;
    return {};
  }

  std::string ReadPixels()
  {
    // The strips, each wholly inside the file.
    const std::size_t strips = dir_.StripCount();
    if (strips == 0) return TiffImageDataMessage;
    std::uint64_t total = 0;
    for (std::size_t s = 0; s < strips; ++s) {
      const TiffStrip& strip = *dir_.Strip(s);
      if (std::uint64_t{strip.Offset} + strip.ByteCount > file_.Bytes().size()) return TiffImageDataMessage;
      total += strip.ByteCount;
    }

    const std::uint64_t pixels = std::uint64_t{width_} * height_;
    if (pixels == 0 || pixels > MaxPixels) return TiffOutOfMemoryMessage;

    // Rows follow each other at a distance of the first strip's bytes per
    // row. Chosen: without a usable RowsPerStrip (missing, 0 or above the
    // height) the picture counts as one strip.
    const TiffDirectoryEntry* rowsEntry = dir_.FindEntry(TagRowsPerStrip);
    std::uint32_t rowsPerStrip = rowsEntry == nullptr ? 0 : rowsEntry->Value;
    if (rowsPerStrip == 0 || rowsPerStrip > height_) rowsPerStrip = height_;
    const std::uint64_t bytesPerRow = dir_.Strip(0)->ByteCount / rowsPerStrip;
    const std::uint64_t rowBytes = (std::uint64_t{width_} * bits_ + 7) / 8;
    if (bytesPerRow < rowBytes) return TiffImageDataMessage;
    if ((std::uint64_t{height_} - 1) * bytesPerRow + rowBytes > total) return TiffImageDataMessage;

    picture_.Width = static_cast<int>(width_);
    picture_.Height = static_cast<int>(height_);
    const std::size_t samples = static_cast<std::size_t>(picture_.SamplesPerPixel);
    picture_.Pixels.resize(static_cast<std::size_t>(pixels) * samples);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes));
    StripStream stream(dir_, file_.Bytes());
    std::uint8_t* out = picture_.Pixels.data();
    for (std::uint32_t y = 0; y < height_; ++y) {
      stream.Copy(y * bytesPerRow, row.size(), row.data());
      switch (bits_) {
        case 1:
          for (std::uint32_t x = 0; x < width_; ++x) *out++ = (row[x / 8] >> (7 - x % 8)) & 1;
          break;
        case 4:
          for (std::uint32_t x = 0; x < width_; ++x) *out++ = (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15;
          break;
        default:  // 8-bit indices and RGB: the bytes as they are
          out = std::copy(row.begin(), row.end(), out);
          break;
      }
    }
    return {};
  }

  const TFileTiff& file_;
  const TGraphicTiff& dir_;
  TiffPicture picture_;
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
  std::uint32_t bits_ = 0;
};

}  // namespace

// --- directories ---

const TiffDirectoryEntry* TGraphicTiff::FindEntry(std::uint32_t tag) const
{
  const auto found = std::find_if(entries_.rbegin(), entries_.rend(),
                                  [tag](const TiffDirectoryEntry& e) { return e.Tag == tag; });
  return found == entries_.rend() ? nullptr : &*found;
}

const TiffStrip* TGraphicTiff::Strip(std::size_t i) const { return i < strips_.size() ? &strips_[i] : nullptr; }

TFileTiff::TFileTiff(std::span<const std::uint8_t> bytes)
    : bytes_(bytes), entryBudget_(bytes.size() / EntrySize), stripBudget_(bytes.size() / 4 + 2 * MaxDirectories)
{
  if (bytes_.size() < HeaderSize) return;
  if (bytes_[0] == 'I' && bytes_[1] == 'I') {
    littleEndian_ = true;
  } else if (bytes_[0] == 'M' && bytes_[1] == 'M') {
    littleEndian_ = false;
  } else {
    return;
  }
  if (ReadTiff16(bytes_.data() + 2, !littleEndian_) != 42) return;
  valid_ = true;

  // The chain ends at an offset inside the header, one where not even an
  // entry count lies inside the file, one already read, and after
  // MaxDirectories directories.
  std::set<std::uint32_t> seen;
  std::uint32_t offset = ReadTiff32(bytes_.data() + 4, !littleEndian_);
  while (offset >= HeaderSize && std::uint64_t{offset} + 2 <= bytes_.size() && directories_.size() < MaxDirectories &&
         seen.insert(offset).second) {
    directories_.push_back(ReadDirectory(offset));
    offset = directories_.back().next_;
  }
}

const TGraphicTiff* TFileTiff::Directory(std::size_t index) const
{
  return index < directories_.size() ? &directories_[index] : nullptr;
}

TGraphicTiff TFileTiff::ReadDirectory(std::size_t offset)
{
  TGraphicTiff dir;
  const bool big = !littleEndian_;
  const std::size_t count = ReadTiff16(bytes_.data() + offset, big);
  // Entries that lie wholly inside the file are kept; a directory cut short
  // is marked, and its next-directory offset counts as 0.
  const std::size_t inside = (bytes_.size() - offset - 2) / EntrySize;
  const std::size_t kept = std::min({count, inside, entryBudget_});
  entryBudget_ -= kept;
  dir.entries_.reserve(kept);
  for (std::size_t e = 0; e < kept; ++e) {
    const std::size_t at = offset + 2 + EntrySize * e;
    TiffDirectoryEntry entry;
    static_cast<TiffEntry&>(entry) = DecodeTiffEntry(bytes_.data() + at, big);
    entry.FieldPosition = at + 8;
    dir.entries_.push_back(entry);
  }
  const std::size_t behind = offset + 2 + EntrySize * count;
  if (kept < count) {
    dir.error_ = true;
  } else if (behind + 4 <= bytes_.size()) {
    dir.next_ = ReadTiff32(bytes_.data() + behind, big);
  }

  // The strip table, only when offsets and byte counts agree in number.
  // Chosen: SHORT-typed tables are read as 16-bit values.
  const TiffDirectoryEntry* offsets = dir.FindEntry(TagStripOffsets);
  const TiffDirectoryEntry* counts = dir.FindEntry(TagStripByteCounts);
  const std::uint32_t offsetCount = offsets == nullptr ? 0 : offsets->Count;
  const std::uint32_t byteCountCount = counts == nullptr ? 0 : counts->Count;
  if (offsetCount == byteCountCount && offsetCount > stripBudget_) {
    dir.error_ = true;
  } else if (offsetCount == byteCountCount && offsetCount > 0) {
    stripBudget_ -= offsetCount;
    const auto starts = Values(*offsets, offsets->Type == TypeShort ? 2 : 4);
    const auto sizes = Values(*counts, counts->Type == TypeShort ? 2 : 4);
    if (starts && sizes) {
      dir.strips_.resize(offsetCount);
      for (std::size_t s = 0; s < offsetCount; ++s) dir.strips_[s] = TiffStrip{(*starts)[s], (*sizes)[s]};
    } else {
      dir.error_ = true;
    }
  }
  return dir;
}

std::optional<std::vector<std::uint32_t>> TFileTiff::Values(const TiffDirectoryEntry& entry, int width) const
{
  if (entry.Count == 1) return std::vector<std::uint32_t>{entry.Value};
  if (std::uint64_t{entry.Count} * static_cast<std::uint64_t>(width) <= 4)
    return ValuesAt(entry.FieldPosition, entry.Count, width);
  return ValuesAt(entry.Value, entry.Count, width);
}

std::optional<std::vector<std::uint32_t>> TFileTiff::ValuesAt(std::uint64_t offset, std::uint64_t count,
                                                              int width) const
{
  const auto w = static_cast<std::uint64_t>(width);
  if (offset > bytes_.size() || count > (bytes_.size() - offset) / w) return std::nullopt;
  std::vector<std::uint32_t> values(static_cast<std::size_t>(count));
  const std::uint8_t* p = bytes_.data() + offset;
  for (auto& v : values) {
    v = width == 2 ? ReadTiff16(p, !littleEndian_) : ReadTiff32(p, !littleEndian_);
    p += width;
  }
  return values;
}

// --- decoding ---

TColor TiffPicture::Colour(int x, int y) const
{
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
  if (SamplesPerPixel == 3) return RGB(Pixels[3 * at], Pixels[3 * at + 1], Pixels[3 * at + 2]);
  return Colours[Pixels[at]];
}

std::string TiffNotValidMessage(const std::string& fileName)
{
  return "<" + fileName + "> is not a valid TIFF file";
}

TiffReadResult DecodeTiff(std::span<const std::uint8_t> bytes, const std::string& fileName)
{
  TiffReadResult result;
  const TFileTiff file(bytes);
  // A TIFF file holds at least one directory: a header whose chain starts
  // nowhere is no TIFF file either.
  result.Valid = file.Valid() && file.Count() > 0;
  if (!result.Valid) {
    result.Messages.push_back(TiffNotValidMessage(fileName));
    return result;
  }
  bool depthPassedOver = false;
  for (std::size_t index = 0; index < file.Count(); ++index) {
    const TGraphicTiff& dir = *file.Directory(index);
    const TiffDirectoryEntry* photometric = dir.FindEntry(TagPhotometric);
    if (photometric == nullptr) {
      result.Messages.push_back("Error reading tag Photometric interpretation");
      break;
    }
    if (photometric->Value > 3) {
      result.Messages.push_back("Error evaluating Photometric interpretation: " +
                                std::to_string(photometric->Value));
      break;
    }
    Kind kind = Kind::Rgb;
    if (photometric->Value <= 1) {
      const TiffDirectoryEntry* bits = dir.FindEntry(TagBitsPerSample);
      if (bits == nullptr || bits->Value == 1) {
        kind = Kind::Bilevel;
      } else if (bits->Value == 4 || bits->Value == 8) {
        kind = Kind::Grey;
      } else {
        depthPassedOver = true;  // other grey depths are passed over
        continue;
      }
    } else if (photometric->Value == 3) {
      kind = Kind::Palette;
    }
    PathOutcome outcome = Decoder(file, dir).Decode(kind, photometric->Value);
    if (outcome.Picture) {
      result.Picture = std::move(outcome.Picture);
    } else {
      result.Messages.push_back(std::move(outcome.Message));
    }
  }
  // A file of nothing but passed-over pages would otherwise end in silence.
  if (depthPassedOver && !result.Picture && result.Messages.empty())
    result.Messages.push_back("Error: Bits Per Sample not 4 or 8");
  return result;
}

TiffReadResult ReadTiffPicture(const std::string& fileName)
{
  std::string bytes;
  try {
    if (files::IsFile(fileName)) bytes = files::ReadAll(fileName);
  } catch (const IoError&) {
    bytes.clear();  // a file that cannot be read is no TIFF file
  }
  return DecodeTiff(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), fileName);
}

Surface TiffPictureSurface(const TiffPicture& picture)
{
  Surface surface;
  QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
  if (image.isNull()) return surface;
  std::array<std::uint32_t, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = ToArgb(picture.Colours[i]);
  const std::uint8_t* p = picture.Pixels.data();
  for (int y = 0; y < picture.Height; ++y) {
    auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < picture.Width; ++x) {
      if (picture.SamplesPerPixel == 3) {
        line[x] = ToArgb(RGB(p[0], p[1], p[2]));
        p += 3;
      } else {
        line[x] = table[*p++];
      }
    }
  }
  return Surface(image);
}

bool ReadTiffFile(const std::string& fileName, Surface& target, Dialogs& dialogs)
{
  TiffReadResult result = ReadTiffPicture(fileName);
  bool taken = false;
  if (result.Picture) {
    Surface picture = TiffPictureSurface(*result.Picture);
    result.Picture.reset();
    if (picture.IsEmpty()) {
      result.Messages.push_back(TiffOutOfMemoryMessage);
    } else {
      target = picture;
      taken = true;
    }
  }
  for (const std::string& message : result.Messages) dialogs.Message(message);
  return taken;
}

}  // namespace velumbra
