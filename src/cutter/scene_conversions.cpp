/*
 * Holds three scene-file conversions, each writing its outputs through files::WriteReplacing so
 * that a failed write leaves the old file in place. CheckThermal decides whether
 * ConvertThermalChannel may run; the conversion doubles each half-width row and pixel of the
 * chosen TIFF between channel 1's own leading and trailing bytes. ReadModisJpegHead supplies the
 * frame size that WriteModisChannels pads or cuts the decoded picture to. ModisChannelFileNames
 * uses digits that RefuseChannelDigits has accepted. CorrectedModisHeader rebuilds a PGM header
 * from fixed character positions.
 */
#include "cutter/scene_conversions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "workspace/text_format.h"

namespace velumbra {

// --- Thermal channel ---

ThermalCheck CheckThermal(const TiffProbe& channel1, const TiffProbe& chosen, bool chosenExists)
{
  const std::int64_t w1 = channel1.Tags.Width;
  const std::int64_t w2 = chosen.Tags.Width;
  ThermalCheck check;
  // ErrorNumber and Runs are computed apart: with w1 = 100 and w2 = 51, ErrorNumber is 1, yet Runs
  // is true because 2 x 51 = 102 >= 100.
  if (channel1.Tags.Compression != chosen.Tags.Compression) check.ErrorNumber += 10000;
  if (w1 <= 0) check.ErrorNumber += 1000;
  if (w2 <= 0) check.ErrorNumber += 100;
  if (!chosenExists) check.ErrorNumber += 10;
  if (2 * w2 != w1) check.ErrorNumber += 1;
  check.Runs = channel1.Recognised && chosen.Recognised && channel1.LittleEndian == chosen.LittleEndian &&
               2 * w2 >= w1 && w1 > 0 && w2 > 0 && chosenExists;
  return check;
}

std::string ThermalErrorText(int errorNumber) { return "Fehler Nr.: " + RightAligned(errorNumber, 5); }

void ConvertThermalChannel(const std::string& channel1File, const TiffProbe& channel1,
                           const std::string& chosenFile, const TiffProbe& chosen, const std::string& output)
{
  const std::int64_t w1 = channel1.Tags.Width, h1 = channel1.Tags.Height;
  const std::int64_t w2 = chosen.Tags.Width;
  // The probe's rule gives no data offset for layouts it does not know.
  if (channel1.DataOffset < 0) throw IoError(channel1File, "Unbekannter Aufbau der TIF-Datei");
  if (chosen.DataOffset < 0) throw IoError(chosenFile, "Unbekannter Aufbau der TIF-Datei");
  // One byte per pixel. With DataOffset 8 and 100 x 50 pixels, the pixels end at 5008; a directory
  // at 5008 in a 6000-byte file leaves a trailer of 992, and 5008 + 992 = 6000 passes.
  const std::int64_t pixelsEnd = channel1.DataOffset + w1 * h1;
  const std::int64_t trailer = channel1.FileSize - channel1.DirectoryOffset;
  if (trailer < 0 || pixelsEnd + trailer > channel1.FileSize)
    throw IoError(channel1File, "Unbekannter Aufbau der TIF-Datei");

  files::WriteReplacing(output, [&](const std::string& temporary) {
    files::BinaryFile first(channel1File, files::BinaryFile::Mode::Read);
    files::BinaryFile half(chosenFile, files::BinaryFile::Mode::Read);
    files::BinaryFile out(temporary, files::BinaryFile::Mode::Write);
    const auto readExactAt = [](const files::BinaryFile& f, std::int64_t at, void* buffer, std::size_t count) {
      if (f.ReadAt(at, buffer, count) < count) throw IoError(f.Path(), "Unerwartetes Dateiende");
    };
    // Channel 1's header bytes are copied unchanged, so its offsets still describe the output.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(channel1.DataOffset));
    readExactAt(first, 0, bytes.data(), bytes.size());
    out.Write(bytes.data(), bytes.size());

    // The doubled row can be one byte longer than channel 1's row: w2 = 50 gives 100 bytes, of
    // which only w1 = 99 are written.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w2));
    std::vector<std::uint8_t> doubled(static_cast<std::size_t>(2 * w2));
    // Row r of the output is the chosen file's row r div 2: each half row is
    // written twice. An odd height gets its last row too, so that the
    // directory after the pixels stays where channel 1's header says it is.
    for (std::int64_t r = 0; r < h1; ++r) {
      // Only even rows read the file; row 5 writes again the doubled row that row 4 loaded.
      if (r % 2 == 0) {
        readExactAt(half, chosen.DataOffset + (r / 2) * w2, row.data(), row.size());
        for (std::size_t i = 0; i < row.size(); ++i) doubled[2 * i] = doubled[2 * i + 1] = row[i];
      }
      out.Write(doubled.data(), static_cast<std::size_t>(w1));
    }

    // The trailer keeps the length DirectoryOffset gives but is read from where the pixels end.
    bytes.resize(static_cast<std::size_t>(trailer));
    readExactAt(first, pixelsEnd, bytes.data(), bytes.size());
    out.Write(bytes.data(), bytes.size());
    out.Close();
  });
}

// --- JPEG to PGM channels ---

ModisJpegHead ReadModisJpegHead(const std::string& head)
{
  // Bytes past the end of the head read as 0, so a short head fails the marker tests instead of
  // reading outside the string.
  const auto b = [&](std::size_t i) { return i < head.size() ? static_cast<unsigned char>(head[i]) : 0u; };
  ModisJpegHead out;
  if (b(0) != 0xFF || b(1) != 0xD8) {
    out.Refusal = "Keine JPEG-Datei: sie beginnt nicht mit der JPEG-Startmarke. Es wurde nichts geschrieben.";
    return out;
  }
  if (b(158) != 0xFF || b(159) != 0xC0) {
    out.Refusal =
        "Dieses JPEG-Bild wird nicht zerlegt: sein Bildkopf (Marke FF C0) steht nicht an Byte 158 wie bei den "
        "MODIS-Bildern. Es wurde nichts geschrieben.";
    return out;
  }
  out.Accepted = true;
  // Big-endian 16-bit values: bytes 0x04 0x00 give 1024.
  out.Height = static_cast<int>(256 * b(163) + b(164));
  out.Width = static_cast<int>(256 * b(165) + b(166));
  return out;
}

std::optional<std::string> RefuseChannelDigits(const std::string& digits)
{
  // "143" passes; "14", "1434" and "1a3" are refused.
  if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return "Die Eingabe \"3Kan\xE4le\" muss genau drei Ziffern haben (z.B. 143).";
}

std::vector<std::string> ModisChannelFileNames(const std::string& folder, const std::string& baseName,
                                               const std::string& digits)
{
  std::vector<std::string> names;
  // Base "A" with digits "143" gives A01.pgm, A04.pgm, A03.pgm.
  for (char digit : digits) names.push_back(files::Join(folder, baseName + "0" + digit + ".pgm"));
  return names;
}

void WriteModisChannels(const std::vector<std::string>& outputs, const Surface& picture, int width, int height)
{
  const std::string header = "P5\n# MODIS1024\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  constexpr int Shifts[3] = {0, 8, 16};  // blue, green, red of a 0xAARRGGBB word
  // At most three files are written, whatever the number of outputs.
  for (std::size_t part = 0; part < outputs.size() && part < 3; ++part) {
    std::string bytes = header;
    bytes.reserve(header.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      // Rows below the picture get a null row, which turns every pixel into 0.
      const std::uint32_t* row = y < picture.Height() ? picture.ConstScanLine(y) : nullptr;
      for (int x = 0; x < width; ++x) {
        const bool inside = row != nullptr && x < picture.Width();
        bytes += static_cast<char>(inside ? (row[x] >> Shifts[part]) & 0xFF : 0);
      }
    }
    files::WriteReplacing(outputs[part], [&](const std::string& temporary) { files::WriteAll(temporary, bytes); });
  }
}

std::string ModisSplitStatus(const ModisJpegHead& head, const Surface& picture)
{
  return std::to_string(head.Height) + "  " + std::to_string(head.Width) + "  " + std::to_string(picture.Height()) +
         "  " + std::to_string(picture.Width());
}

// --- Corrected MODIS header ---

std::string CorrectedModisHeader(const std::string& pgmHeaderText)
{
  const std::string lines = Trim(Copy(pgmHeaderText, 9, 4));
  // A number that does not parse gives 0, so the line count becomes (0 - 4) / 20 = 0.
  const long count = std::strtol(lines.c_str(), nullptr, 10);
  // A count of 20484 gives (20484 - 4) / 20 = 1024 lines.
  return "P5\n# MODIS1024\n" + Copy(pgmHeaderText, 4, 4) + " " + std::to_string((count - 4) / 20) + "\n255\n";
}

}  // namespace velumbra
