#include "cutter/cut_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "tools/picture_description.h"
#include "workspace/file_helpers.h"
#include "workspace/text_format.h"
#include "workspace/viewer_state.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

// A 10-bit line: 3712 samples of two bytes, high part first.
constexpr int TenBitLineBytes = 7424;
constexpr int TenBitLinePixels = TenBitLineBytes / 2;

// Bytes 8..26 of the TIFF header template carry the date and time.
constexpr std::size_t TiffDateTimeAt = 8;

std::string ExtensionFor(CutKind kind)
{
  switch (kind) {
    case CutKind::Tif: return ".tif";
    case CutKind::Pix: return ".pix";
    case CutKind::Img: break;
  }
  return ".img";
}

// The last channel a scene may have: 11, 10, 9 or 8 when that channel's file
// exists, else 7.
int LastChannelOf(const Workspace& ws)
{
  for (int k = 11; k >= 8; --k)
    if (files::IsFile(ws.ChannelFileNames[static_cast<std::size_t>(k)])) return k;
  return 7;
}

// True when both names denote the same existing file.
bool SameFile(const std::string& a, const std::string& b)
{
  return files::IsFile(a) && files::IsFile(b) && files::Resolve(a) == files::Resolve(b);
}

// One scene line at a time, reduced to one byte per pixel. The buffers are
// made once; pixels asked for past the line's end read 0.
class SceneLines {
 public:
  explicit SceneLines(const ViewerState& v)
      : tenBit_(v.SampleMode == 2),
        lineBytes_(tenBit_ ? TenBitLineBytes : std::max(v.PixelsPerLine, 0)),
        pixelsPerLine_(tenBit_ ? TenBitLinePixels : lineBytes_),
        raw_(static_cast<std::size_t>(lineBytes_), 0),
        reduced_(tenBit_ ? static_cast<std::size_t>(TenBitLinePixels) : 0, 0)
  {
  }

  bool TenBit() const { return tenBit_; }

  // Reads the next line; a short last line is completed with zeros.
  void ReadFrom(files::BinaryFile& file)
  {
    const std::size_t got = file.Read(raw_.data(), raw_.size());
    std::fill(raw_.begin() + static_cast<std::ptrdiff_t>(got), raw_.end(), 0);
    if (tenBit_) {
      // The 10-bit value shifted right by 2.
      for (std::size_t i = 0; i < reduced_.size(); ++i)
        reduced_[i] = static_cast<std::uint8_t>((raw_[2 * i] * 64 + raw_[2 * i + 1] / 4) % 256);
    }
  }

  // The 8-bit value of pixel index (counting from 0).
  std::uint8_t Byte(std::int64_t index) const
  {
    if (index < 0 || index >= pixelsPerLine_) return 0;
    return tenBit_ ? reduced_[static_cast<std::size_t>(index)] : raw_[static_cast<std::size_t>(index)];
  }

  // The two bytes of a 16-bit sample, most significant first: the scene's
  // own sample for 10-bit lines, (0, byte) for 8-bit lines.
  std::array<std::uint8_t, 2> Sample(std::int64_t index) const
  {
    if (!tenBit_) return {0, Byte(index)};
    if (index < 0 || index >= pixelsPerLine_) return {0, 0};
    const auto at = static_cast<std::size_t>(2 * index);
    return {raw_[at], raw_[at + 1]};
  }

 private:
  bool tenBit_;
  int lineBytes_;
  std::int64_t pixelsPerLine_;
  std::vector<std::uint8_t> raw_;
  std::vector<std::uint8_t> reduced_;
};

// Shows one written line as grey (0 shown as 1) in row `row` of a surface.
void ShowLine(Surface* surface, int row, const std::uint8_t* bytes, int count)
{
  if (surface == nullptr || surface->IsEmpty() || row < 0 || row >= surface->Height()) return;
  std::uint32_t* line = surface->ScanLine(row);
  const int shown = std::min(count, surface->Width());
  for (int x = 0; x < shown; ++x) {
    const int grey = bytes[x] == 0 ? 1 : bytes[x];
    line[x] = ToArgb(RGB(grey, grey, grey));
  }
}

// The header template with the time stamped into its date-time bytes, as far
// as the template reaches.
std::string StampedTiffHeader(const std::string& headerTemplate, std::time_t now)
{
  std::string header = headerTemplate;
  const std::string stamp = TiffDateTime(now);
  for (std::size_t i = 0; i < stamp.size() && TiffDateTimeAt + i < header.size(); ++i)
    header[TiffDateTimeAt + i] = stamp[i];
  return header;
}

// The TIFF template must give files the workbench can load: an Intel TIFF
// header whose directory offset points right behind the cut's pixels, where
// the trailer with the directory follows.
void RequireFittingTemplate(const std::string& header, int cutSize)
{
  const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(header[i])); };
  const std::uint64_t expected = header.size() + static_cast<std::uint64_t>(cutSize) * static_cast<std::uint64_t>(cutSize);
  const bool fits = header.size() >= 8 && header.compare(0, 4, std::string("II*\0", 4)) == 0 &&
                    (b(4) | b(5) << 8 | b(6) << 16 | b(7) << 24) == expected;
  if (!fits)
    throw IoError("Dini.res", "Die TIF-Vorlage passt nicht: ihr Kopf von " + std::to_string(header.size()) +
                                  " Byte ist kein TIF-Kopf, dessen Bildverzeichnis hinter den Bilddaten liegt.");
}

// The file position of the cut's first line.
std::int64_t CutStart(const ViewerState& v, const CutRequest& request)
{
  return request.CutTop < 1 ? v.HeaderLength
                            : static_cast<std::int64_t>(request.CutTop) * v.PixelsPerLine + v.HeaderLength;
}

}  // namespace

CutPosition CutPositionFor(const ViewerState& v, int x, int y, int cutSize)
{
  const std::int64_t half = cutSize / 2;
  std::int64_t top = static_cast<std::int64_t>(y) * v.ZoomFactor + v.RowOffset - half;
  std::int64_t left = static_cast<std::int64_t>(x) * v.ZoomFactor + v.ColOffset - half;
  // The upper limit first, so a scene smaller than the cut starts at 0.
  top = std::max<std::int64_t>(std::min<std::int64_t>(top, static_cast<std::int64_t>(v.LineCount) - cutSize), 0);
  // A 10-bit line holds two bytes per pixel: the cut must end within its
  // pixels, not within its bytes, or its right part would be empty.
  const std::int64_t pixels = v.SampleMode == 2 ? v.PixelsPerLine / 2 : v.PixelsPerLine;
  left = std::max<std::int64_t>(std::min<std::int64_t>(left, pixels - cutSize), 0);
  return {static_cast<int>(top), static_cast<int>(left)};
}

void RequireCutFits(const Workspace& ws, const CutRequest& request)
{
  const ViewerState& v = ws.Viewer;
  // Without a template (no "Dini.res") the window writes the bare pixels
  // after its message; a template that is there must fit.
  const bool templateGiven = !v.TiffHeader.empty() || !v.TiffTrailer.empty();
  if (request.Kind == CutKind::Tif && templateGiven) RequireFittingTemplate(v.TiffHeader, std::max(request.CutSize, 0));
  // A cut that starts behind the end of a channel file would be an empty
  // file that no one can load (a description promising more lines than the
  // file holds).
  const std::int64_t start = CutStart(v, request);
  const int lastChannel = LastChannelOf(ws);
  for (int k = 1; k <= lastChannel; ++k) {
    const std::string& source = ws.ChannelFileNames[static_cast<std::size_t>(k)];
    if (!files::IsFile(source)) continue;
    const std::int64_t size = files::SizeOf(source).value_or(0);
    if (start >= size)
      throw IoError(source, "Der Schnitt beginnt hinter dem Ende der Datei (bei Byte " + std::to_string(start) +
                                " von " + std::to_string(size) + "); die Gr\xF6\xDF" "e der Szene stimmt nicht.");
  }
}

CutResult WriteCutSet(const Workspace& ws, const CutRequest& request, Surface* picture, Surface* viewerBitmap480)
{
  const ViewerState& v = ws.Viewer;
  const std::string& out = request.OutputName;
  const std::string base = out.substr(0, out.size() - std::min<std::size_t>(4, out.size()));
  const std::string extension = ExtensionFor(request.Kind);
  const int lastChannel = LastChannelOf(ws);
  const int cutSize = std::max(request.CutSize, 0);

  auto channelFile = [&](int k) { return base + ZeroPadded(k, 2) + extension; };
  auto descriptionFile = [&](int k) { return base + ZeroPadded(k, 2) + ".doc"; };

  // Writing over a scene file while reading it would destroy the scene:
  // refused before anything is written.
  for (int k = 1; k <= lastChannel; ++k) {
    const std::string target = channelFile(k);
    for (int s = 1; s <= 11; ++s)
      if (SameFile(target, ws.ChannelFileNames[static_cast<std::size_t>(s)]))
        throw IoError(target, "Die Ausgabedatei ist eine Kanaldatei der ge\xF6" "ffneten Szene");
  }

  RequireCutFits(ws, request);
  const std::string header = request.Kind == CutKind::Tif ? StampedTiffHeader(v.TiffHeader, request.Now) : "";
  const std::string sceneName = files::NameOf(v.SceneFileName);
  const std::int64_t start = CutStart(v, request);

  SceneLines scene(v);
  const std::size_t sampleBytes = request.Kind == CutKind::Pix ? 2 : 1;
  std::vector<std::uint8_t> cutLine(static_cast<std::size_t>(cutSize), 0);
  std::vector<std::uint8_t> written(static_cast<std::size_t>(cutSize) * sampleBytes, 0);

  // The set's files are written under temporary names and replace the
  // earlier set together once every channel is cut: a failure part way
  // leaves the earlier files as they were and no half set.
  files::StagedFiles staged;
  auto stage = [&](const std::string& name) {
    ClearReadOnlyAttribute(ws, name);
    return staged.Stage(name);
  };
  CutResult result;
  try {
    for (int k = 1; k <= lastChannel; ++k) {
      const std::string& source = ws.ChannelFileNames[static_cast<std::size_t>(k)];
      if (!files::IsFile(source)) continue;
      files::BinaryFile in(source, files::BinaryFile::Mode::Read);
      const std::int64_t size = in.Size();
      in.Seek(std::clamp<std::int64_t>(start, 0, size));

      const std::string target = channelFile(k);
      files::BinaryFile outFile(stage(target), files::BinaryFile::Mode::Write);
      if (request.Kind == CutKind::Tif) outFile.Write(header);

      int minimum = 1023;
      int maximum = 0;
      for (int line = 1; line <= cutSize && in.Position() < size; ++line) {
        scene.ReadFrom(in);
        for (int col = 0; col < cutSize; ++col) {
          const std::int64_t index = static_cast<std::int64_t>(request.CutLeft) + col;
          const std::uint8_t byte = scene.Byte(index);
          cutLine[static_cast<std::size_t>(col)] = byte;
          minimum = std::min<int>(minimum, byte);
          maximum = std::max<int>(maximum, byte);
          if (request.Kind == CutKind::Pix) {
            const auto sample = scene.Sample(index);
            written[2 * static_cast<std::size_t>(col)] = sample[0];
            written[2 * static_cast<std::size_t>(col) + 1] = sample[1];
          }
        }
        ShowLine(picture, line - 1, cutLine.data(), cutSize);
        ShowLine(viewerBitmap480, line - 1, cutLine.data(), cutSize);
        if (request.Kind == CutKind::Pix)
          outFile.Write(written.data(), written.size());
        else
          outFile.Write(cutLine.data(), cutLine.size());
      }
      if (request.Kind == CutKind::Tif) outFile.Write(v.TiffTrailer);
      outFile.Close();
      result.FilesWritten.push_back(target);

      const std::string description = descriptionFile(k);
      files::WriteLines(stage(description),
                        CutDescriptionLines(request.Satellite, request.Date, k, request.CutSize, minimum, maximum,
                                            sceneName, request.ClickX, request.ClickY));
      result.FilesWritten.push_back(description);
      result.Channels.push_back(k);
    }
  } catch (const IoError& e) {
    throw staged.Retold(e);
  }
  staged.Commit();
  return result;
}

std::vector<std::string> CutDescriptionLines(const std::string& satellite, const std::string& date, int channel,
                                             int cutSize, int minimum, int maximum,
                                             const std::string& sceneFileName, int clickX, int clickY)
{
  std::string name = satellite.substr(0, std::min<std::size_t>(8, satellite.size()));
  name.resize(8, ' ');
  const std::string k = std::to_string(channel);
  return {
      "satellit: " + name + " " + date + " KAN" + k,
      "kanal   : " + k,
      "spalten : " + RightAligned(cutSize, 3),
      "zeilen  : " + RightAligned(cutSize, 3),
      "min.grau: " + RightAligned(minimum, 3),
      "max.grau: " + RightAligned(maximum, 3),
      "or.datei: " + sceneFileName,
      "bild-xm : " + RightAligned(clickX, 5),
      "bild-ym : " + RightAligned(clickY, 5),
  };
}

std::string TiffDateTime(std::time_t time)
{
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  std::array<char, 32> text{};
  const std::size_t n = std::strftime(text.data(), text.size(), "%Y:%m:%d %H:%M:%S", &local);
  return std::string(text.data(), n);
}

std::vector<std::string> WritePhotoSet(const std::string& outputName, const Surface& picture, int clickX,
                                       int clickY)
{
  constexpr int Side = 480;
  constexpr int Half = Side / 2;
  const std::string base = WithoutExtension(outputName);
  const int left = std::max(std::min(clickX >= Half ? clickX - Half : 0, picture.Width() - Half), 0);
  const int top = std::max(std::min(clickY >= Half ? clickY - Half : 0, picture.Height() - Half), 0);

  // The five pictures and their descriptions replace earlier ones together.
  files::StagedFiles staged;
  std::vector<std::string> written;
  try {
    std::array<files::BinaryFile, 5> outFiles;
    for (std::size_t f = 0; f < outFiles.size(); ++f) {
      const std::string name = base + std::to_string(f + 1) + ".img";
      outFiles[f] = files::BinaryFile(staged.Stage(name), files::BinaryFile::Mode::Write);
      written.push_back(name);
    }

    // Files 1..5 take blue, green, red, green, blue.
    std::array<std::array<std::uint8_t, Side>, 5> rows{};
    for (int i = 1; i <= Side; ++i) {
      for (int j = 1; j <= Side; ++j) {
        TColor colour = picture.Pixel(left + j, top + i);
        if (colour == clInvalid) colour = clWhite;
        auto part = [](int value) { return static_cast<std::uint8_t>(value == 0 ? 1 : value); };
        const std::uint8_t red = part(RedOf(colour));
        const std::uint8_t green = part(GreenOf(colour));
        const std::uint8_t blue = part(BlueOf(colour));
        const auto at = static_cast<std::size_t>(j - 1);
        rows[0][at] = blue;
        rows[1][at] = green;
        rows[2][at] = red;
        rows[3][at] = green;
        rows[4][at] = blue;
      }
      for (std::size_t f = 0; f < outFiles.size(); ++f) outFiles[f].Write(rows[f].data(), rows[f].size());
    }
    for (auto& file : outFiles) file.Close();

    const std::vector<std::string> description = ScreenPictureDescriptionLines(Side);
    for (int f = 1; f <= 5; ++f) {
      const std::string name = base + std::to_string(f) + ".doc";
      files::WriteLines(staged.Stage(name), description);
      written.push_back(name);
    }
  } catch (const IoError& e) {
    throw staged.Retold(e);
  }
  staged.Commit();
  return written;
}

std::string ProjectFolder(const std::string& startDir, const std::string& prefix, const std::string& date,
                          const std::string& name)
{
  return startDir + "/Projekte/" + prefix + "_" + date + "_" + name;
}

}  // namespace velumbra
