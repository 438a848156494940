// Picture files: JPEG through libjpeg, PNG writing through libpng, BMP and
// PNG reading and BMP writing through Qt.
//
// libjpeg reports a fatal error by calling error_exit, which by default ends
// the process. Ours jumps back with longjmp instead. The jump may only cross
// frames that hold no C++ objects with destructors, so every libjpeg call is
// made from one of the small plain functions below (JpegReadHeader,
// JpegDecodeRows, JpegEncode): each sets its own jump point, works only on
// plain structs and raw pointers, and answers false when libjpeg gave up.
// The C++ side (file access, the Surface, exceptions) stays in the callers.
// libpng fails the same way and PngEncode follows the same rules.
#include "platform/picture_codecs.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/files.h"
#include "platform/io_error.h"

namespace velumbra {
namespace {

// Every JPEG the program writes: quality 95, baseline tables, the accurate
// integer DCT and optimised Huffman tables.
constexpr int JpegQuality = 95;

const char* const ReasonNoJpeg = "Keine g\xFCltige JPEG-Datei";
const char* const ReasonTruncatedJpeg = "Unvollst\xE4ndige JPEG-Datei";
const char* const ReasonJpegNotWritten = "JPEG-Datei konnte nicht erzeugt werden";
const char* const ReasonEmptyPicture = "Leeres Bild kann nicht gespeichert werden";
const char* const ReasonNoBmp = "Keine g\xFCltige BMP-Datei";
const char* const ReasonNoPng = "Keine g\xFCltige PNG-Datei";
const char* const ReasonUnknownPicture = "Unbekanntes Bildformat (erwartet: BMP, JPEG oder PNG)";
const char* const ReasonNotEncoded = "Bild konnte nicht kodiert werden";
const char* const ReasonPngNotWritten = "PNG-Datei konnte nicht erzeugt werden";
const char* const ReasonTooLarge = "Bild ist zu gro\xDF";

// Pictures above this many pixels are refused before memory is taken for
// them: a damaged header can claim up to 65500 x 65500 pixels.
constexpr std::int64_t MaxPicturePixels = std::int64_t{1} << 27;

// ---------------------------------------------------------------- libjpeg glue

struct JpegErrorState {
  jpeg_error_mgr Manager;  // first member: libjpeg hands back a pointer to it
  std::jmp_buf Jump;
  bool Truncated = false;
};

JpegErrorState* ErrorStateOf(j_common_ptr cinfo)
{
  return reinterpret_cast<JpegErrorState*>(cinfo->err);
}

void JumpOnError(j_common_ptr cinfo)
{
  std::longjmp(ErrorStateOf(cinfo)->Jump, 1);
}

// Warnings are not printed. A file that ends before its picture data does is
// taken as broken: libjpeg would fill the missing rows with grey and go on,
// and the caller would never learn that part of the picture is not there.
// Other warnings (stray bytes between markers, as some cameras write) are
// tolerated.
void OnJpegMessage(j_common_ptr cinfo, int level)
{
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) {
    ErrorStateOf(cinfo)->Truncated = true;
    std::longjmp(ErrorStateOf(cinfo)->Jump, 1);
  }
}

void SilentOutput(j_common_ptr) {}

void InstallErrorHandling(JpegErrorState& state)
{
  jpeg_std_error(&state.Manager);
  state.Manager.error_exit = JumpOnError;
  state.Manager.emit_message = OnJpegMessage;
  state.Manager.output_message = SilentOutput;
  state.Truncated = false;
}

// One 0xFFRRGGBB word from 8-bit channels.
inline std::uint32_t Rgb32(unsigned r, unsigned g, unsigned b)
{
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

struct JpegDecoder {
  jpeg_decompress_struct Info;
  JpegErrorState Error;
  bool Created = false;
};

// Creates the decompressor over the bytes and reads the header. On success
// Info.output_width/height describe the picture that JpegDecodeRows delivers.
bool JpegReadHeader(JpegDecoder* d, const unsigned char* data, unsigned long size)
{
  InstallErrorHandling(d->Error);
  d->Info.err = &d->Error.Manager;
  if (setjmp(d->Error.Jump)) return false;
  jpeg_create_decompress(&d->Info);
  d->Created = true;
  jpeg_mem_src(&d->Info, data, size);
  jpeg_read_header(&d->Info, TRUE);
  switch (d->Info.jpeg_color_space) {
    case JCS_GRAYSCALE: d->Info.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: d->Info.out_color_space = JCS_CMYK; break;
    default: d->Info.out_color_space = JCS_RGB; break;
  }
  d->Info.dct_method = JDCT_ISLOW;
  jpeg_calc_output_dimensions(&d->Info);
  return true;
}

// Decodes every row into 0xFFRRGGBB words: row y starts at
// pixels + y * wordsPerLine.
bool JpegDecodeRows(JpegDecoder* d, std::uint32_t* pixels, std::ptrdiff_t wordsPerLine)
{
  if (setjmp(d->Error.Jump)) return false;
  jpeg_decompress_struct& info = d->Info;
  jpeg_start_decompress(&info);
  const JDIMENSION width = info.output_width;
  const int components = info.output_components;
  // Adobe writes CMYK inverted (0 = full ink).
  const bool invertedCmyk = info.saw_Adobe_marker;
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            width * static_cast<JDIMENSION>(components), 1);
  while (info.output_scanline < info.output_height) {
    const JDIMENSION y = info.output_scanline;
    jpeg_read_scanlines(&info, row, 1);
    std::uint32_t* out = pixels + static_cast<std::ptrdiff_t>(y) * wordsPerLine;
    const JSAMPLE* in = row[0];
    if (components == 1) {
      for (JDIMENSION x = 0; x < width; ++x) out[x] = Rgb32(in[x], in[x], in[x]);
    } else if (components == 3) {
      for (JDIMENSION x = 0; x < width; ++x, in += 3) out[x] = Rgb32(in[0], in[1], in[2]);
    } else {
      for (JDIMENSION x = 0; x < width; ++x, in += 4) {
        unsigned c = in[0], m = in[1], ye = in[2], k = in[3];
        if (!invertedCmyk) {
          c = 255 - c;
          m = 255 - m;
          ye = 255 - ye;
          k = 255 - k;
        }
        out[x] = Rgb32(c * k / 255, m * k / 255, ye * k / 255);
      }
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

// Output collected in one growing malloc buffer, owned by the caller.
struct JpegOutput {
  jpeg_destination_mgr Manager;  // first member
  unsigned char* Buffer = nullptr;
  std::size_t Capacity = 0;
  std::size_t Length = 0;
};

JpegOutput* OutputOf(j_compress_ptr cinfo)
{
  return reinterpret_cast<JpegOutput*>(cinfo->dest);
}

bool GrowOutput(JpegOutput* out, std::size_t used)
{
  const std::size_t capacity = out->Capacity == 0 ? 65536 : out->Capacity * 2;
  auto* grown = static_cast<unsigned char*>(std::realloc(out->Buffer, capacity));
  if (grown == nullptr) return false;
  out->Buffer = grown;
  out->Capacity = capacity;
  out->Manager.next_output_byte = grown + used;
  out->Manager.free_in_buffer = capacity - used;
  return true;
}

void InitOutput(j_compress_ptr cinfo)
{
  JpegOutput* out = OutputOf(cinfo);
  out->Length = 0;
  if (!GrowOutput(out, 0)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
}

boolean EmptyOutput(j_compress_ptr cinfo)
{
  // libjpeg calls this with the whole buffer full.
  JpegOutput* out = OutputOf(cinfo);
  if (!GrowOutput(out, out->Capacity)) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  return TRUE;
}

void TermOutput(j_compress_ptr cinfo)
{
  JpegOutput* out = OutputOf(cinfo);
  out->Length = out->Capacity - out->Manager.free_in_buffer;
}

struct JpegEncoder {
  jpeg_compress_struct Info;
  JpegErrorState Error;
  JpegOutput Output;
  bool Created = false;
};

// Compresses width x height 0xFFRRGGBB words (row y at pixels + y * wordsPerLine)
// into e->Output.
bool JpegEncode(JpegEncoder* e, const std::uint32_t* pixels, std::ptrdiff_t wordsPerLine,
                int width, int height)
{
  InstallErrorHandling(e->Error);
  e->Info.err = &e->Error.Manager;
  if (setjmp(e->Error.Jump)) return false;
  jpeg_create_compress(&e->Info);
  e->Created = true;
  e->Output.Manager.init_destination = InitOutput;
  e->Output.Manager.empty_output_buffer = EmptyOutput;
  e->Output.Manager.term_destination = TermOutput;
  e->Info.dest = &e->Output.Manager;

  jpeg_compress_struct& info = e->Info;
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, JpegQuality, TRUE);
  info.dct_method = JDCT_ISLOW;
  info.optimize_coding = TRUE;
  jpeg_start_compress(&info, TRUE);

  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                            info.image_width * 3, 1);
  while (info.next_scanline < info.image_height) {
    const std::uint32_t* in = pixels + static_cast<std::ptrdiff_t>(info.next_scanline) * wordsPerLine;
    JSAMPLE* out = row[0];
    for (int x = 0; x < width; ++x, out += 3) {
      out[0] = static_cast<JSAMPLE>((in[x] >> 16) & 0xFF);
      out[1] = static_cast<JSAMPLE>((in[x] >> 8) & 0xFF);
      out[2] = static_cast<JSAMPLE>(in[x] & 0xFF);
    }
    jpeg_write_scanlines(&info, row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

// ---------------------------------------------------------------- decoding by format

Surface DecodeJpeg(const std::string& path, const std::string& bytes)
{
  JpegDecoder decoder{};
  // Releases libjpeg's memory whichever way this function is left.
  struct Release {
    JpegDecoder& D;
    ~Release()
    {
      if (D.Created) jpeg_destroy_decompress(&D.Info);
    }
  } release{decoder};

  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!JpegReadHeader(&decoder, data, static_cast<unsigned long>(bytes.size())))
    throw IoError(path, decoder.Error.Truncated ? ReasonTruncatedJpeg : ReasonNoJpeg);

  const int width = static_cast<int>(decoder.Info.output_width);
  const int height = static_cast<int>(decoder.Info.output_height);
  if (static_cast<std::int64_t>(width) * height > MaxPicturePixels)
    throw IoError(path, ReasonTooLarge);
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) throw IoError(path, ReasonTooLarge);
  auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
  const std::ptrdiff_t wordsPerLine = image.bytesPerLine() / 4;
  if (!JpegDecodeRows(&decoder, pixels, wordsPerLine))
    throw IoError(path, decoder.Error.Truncated ? ReasonTruncatedJpeg : ReasonNoJpeg);
  return Surface(image);
}

// ----------------------------------------------------------------- libpng glue

// The PNG file grows in one malloc'd buffer, like the JPEG output.
struct PngOutput {
  unsigned char* Buffer = nullptr;
  std::size_t Capacity = 0;
  std::size_t Length = 0;
};

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  if (out->Capacity - out->Length < length) {
    std::size_t capacity = out->Capacity == 0 ? 65536 : out->Capacity;
    while (capacity - out->Length < length) capacity *= 2;
    auto* grown = static_cast<unsigned char*>(std::realloc(out->Buffer, capacity));
    if (grown == nullptr) png_error(png, "out of memory");
    out->Buffer = grown;
    out->Capacity = capacity;
  }
  std::memcpy(out->Buffer + out->Length, data, length);
  out->Length += length;
}

void PngFlush(png_structp) {}

// 8-bit RGB rows, interlacing off. Chosen for the pictures the program
// writes as PNG (views for the screen and for handing out, not an archive):
// no row filter and stored deflate blocks. The file is about three bytes per
// pixel, and writing it costs a small part of what the adaptive filters and
// compression cost; every pixel is the same as with any other setting.
// row is room for width * 3 bytes.
bool PngEncode(PngOutput* out, const std::uint32_t* pixels, std::ptrdiff_t wordsPerLine, int width, int height,
               unsigned char* row)
{
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, out, PngWrite, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 0);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* line = pixels + static_cast<std::ptrdiff_t>(y) * wordsPerLine;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t word = line[x];
      row[3 * x] = static_cast<unsigned char>(word >> 16);
      row[3 * x + 1] = static_cast<unsigned char>(word >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(word);
    }
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

Surface DecodeWithQt(const std::string& path, const std::string& bytes, const char* format,
                     const char* reason)
{
  QImage image;
  const QByteArray data =
      QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  if (!image.loadFromData(data, format))
    throw IoError(path, reason);
  return Surface(image);
}

std::string EncodeWithQt(const std::string& path, const QImage& image, const char* format)
{
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) throw IoError(path, ReasonNotEncoded);
  return std::string(encoded.constData(), static_cast<std::size_t>(encoded.size()));
}

bool StartsWith(const std::string& bytes, const char* magic, std::size_t length)
{
  return bytes.size() >= length && std::memcmp(bytes.data(), magic, length) == 0;
}

bool IsJpeg(const std::string& bytes) { return StartsWith(bytes, "\xFF\xD8", 2); }
bool IsBmp(const std::string& bytes) { return StartsWith(bytes, "BM", 2); }
bool IsPng(const std::string& bytes) { return StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8); }

}  // namespace

Surface ReadJpeg(const std::string& path)
{
  return DecodeJpeg(path, files::ReadAll(path));
}

void WriteJpeg(const std::string& path, const Surface& picture)
{
  if (picture.IsEmpty()) throw IoError(path, ReasonEmptyPicture);
  const QImage& image = picture.Image();  // always 32-bit RGB

  JpegEncoder encoder{};
  struct Release {
    JpegEncoder& E;
    ~Release()
    {
      if (E.Created) jpeg_destroy_compress(&E.Info);
      std::free(E.Output.Buffer);
    }
  } release{encoder};

  const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
  if (!JpegEncode(&encoder, pixels, image.bytesPerLine() / 4, image.width(), image.height()))
    throw IoError(path, ReasonJpegNotWritten);
  // The file is written only once the whole picture is encoded, so a failure
  // never leaves half a JPEG behind.
  files::WriteAll(path, std::string(reinterpret_cast<const char*>(encoder.Output.Buffer),
                                    encoder.Output.Length));
}

Surface ReadBmp(const std::string& path)
{
  const std::string bytes = files::ReadAll(path);
  if (!IsBmp(bytes)) throw IoError(path, ReasonNoBmp);
  return DecodeWithQt(path, bytes, "BMP", ReasonNoBmp);
}

void WriteBmp(const std::string& path, const Surface& picture)
{
  if (picture.IsEmpty()) throw IoError(path, ReasonEmptyPicture);
  // 24 bits per pixel, as the pictures of the program have always been stored.
  const QImage rgb = picture.Image().convertToFormat(QImage::Format_RGB888);
  files::WriteAll(path, EncodeWithQt(path, rgb, "BMP"));
}

void WritePng(const std::string& path, const Surface& picture)
{
  if (picture.IsEmpty()) throw IoError(path, ReasonEmptyPicture);
  const QImage& image = picture.Image();  // always 32-bit RGB
  PngOutput output;
  struct Release {
    PngOutput& O;
    ~Release() { std::free(O.Buffer); }
  } release{output};
  std::vector<unsigned char> row(static_cast<std::size_t>(image.width()) * 3);
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(image.constBits());
  if (!PngEncode(&output, pixels, image.bytesPerLine() / 4, image.width(), image.height(), row.data()))
    throw IoError(path, ReasonPngNotWritten);
  // As with JPEG, the file is written only once the picture is encoded.
  files::WriteAll(path, std::string(reinterpret_cast<const char*>(output.Buffer), output.Length));
}

Surface ReadPicture(const std::string& path)
{
  const std::string bytes = files::ReadAll(path);
  if (IsBmp(bytes)) return DecodeWithQt(path, bytes, "BMP", ReasonNoBmp);
  if (IsJpeg(bytes)) return DecodeJpeg(path, bytes);
  if (IsPng(bytes)) return DecodeWithQt(path, bytes, "PNG", ReasonNoPng);
  throw IoError(path, ReasonUnknownPicture);
}

}  // namespace velumbra
