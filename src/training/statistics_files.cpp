/*
 * Reads and writes the training stage's files and builds its statistics report. A class statistics
 * file is little-endian 16-bit words, one block per class and channel slot. Loading replaces
 * samples and names, adding fills only untrained classes, and both end in RecomputeStatistics so
 * means, sigmas and their texts match the samples. A marking is a pair sharing one base name: a
 * ".img" raster of the mark plane and a ".mak" text with counts, names and polygon vertices.
 * StatisticsReportLines recomputes the class moments and inverts the covariance matrices in place
 * to list them.
 */
#include "training/statistics_files.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <limits>
#include <optional>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "training/matrix_routines.h"
#include "workspace/file_helpers.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

constexpr int ClassCount = 8;
constexpr int SlotCount = 5;  // channel slots of the training samples
// In each block, word 0 holds the count and the samples start at word 1. A 12-character class name
// starts at word NameWord, and four parameters start at word ParameterWord.
constexpr int NameWords = 12;
constexpr int NameWord = 240;
constexpr int ParameterWord = 252;
constexpr std::size_t FileWords = static_cast<std::size_t>(ClassStatisticsFileBytes / 2);
constexpr int Side = ChannelCubeRaster::Side;
// The ".mak" header writes the vertex count as three digits after the object digit, so 999 is the
// most it can carry.
constexpr int MaxVertices = 999;
// Every report line begins with these 22 blanks.
const std::string Indent(22, ' ');

// Blocks run class by class with five slots each: class 2, slot 3 starts at block 5 + 2 = 7.
std::size_t BlockStart(int k, int s)
{
  return static_cast<std::size_t>(5 * (k - 1) + (s - 1)) * StatisticsBlockWords;
}

std::uint16_t ToWord(long long value)
{
  // Clamping keeps the value inside one word: -3 gives 0 and 70000 gives 65535.
  return static_cast<std::uint16_t>(std::clamp<long long>(value, 0, 65535));
}

ClassCounts CountsOf(const TrainingData& training)
{
  ClassCounts counts{};
  for (int k = 1; k <= ClassCount; ++k) counts[static_cast<std::size_t>(k)] = training.TrainCount[static_cast<std::size_t>(k)];
  return counts;
}

void RecomputeStatistics(Workspace& ws)
{
  int error = 0;
  ClearClassStatistics(ws.Training, SlotCount);
  // The error from ComputeClassStatistics is not read; the texts are rebuilt in any case.
  ComputeClassStatistics(ws.Training, SlotCount, CountsOf(ws.Training), error);
  FormatStatisticsTexts(ws);
}

// The file's 10240 words, or nullopt with the error text when its size is
// not that of a class statistics file.
std::optional<std::vector<std::uint16_t>> ReadStatisticsWords(const std::string& fileName, std::string& errorText)
{
  files::BinaryFile file(fileName, files::BinaryFile::Mode::Read);
  const std::int64_t size = file.Size();
  if (size != ClassStatisticsFileBytes) {
    // The error text gives the size found in words, right-aligned in 7.
    errorText = "Fehler=" + RightAligned(static_cast<long long>(size / 2), 7);
    file.Close();
    return std::nullopt;
  }
  std::string bytes(static_cast<std::size_t>(ClassStatisticsFileBytes), '\0');
  file.ReadExact(bytes.data(), bytes.size());
  file.Close();
  std::vector<std::uint16_t> words(FileWords);
  // Each word is read low byte first, the same order WriteClassStatisticsFile uses.
  for (std::size_t i = 0; i < FileWords; ++i) {
    words[i] = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return words;
}

// Digits with at least intDigits before the point, a minus for a negative
// value unless it rounds to zero: the digit patterns of the report.
std::string PatternNumber(double value, int intDigits, int decimals, bool& negative)
{
  // The absolute value is formatted, and the sign is decided separately so that a value rounding
  // to all zeros gets no minus: -0.0004 with three decimals gives 0.000 and negative false.
  std::string text = FixedDecimals(std::fabs(value), 0, decimals);
  negative = value < 0 && text.find_first_of("123456789") != std::string::npos;
  const std::size_t dot = text.find('.');
  const std::size_t intLength = dot == std::string::npos ? text.size() : dot;
  // Leading zeros fill the integer part up to intDigits, so 5.25 with 3 and 2 gives 005.25.
  // Non-finite values are not padded.
  if (intLength < static_cast<std::size_t>(intDigits) && std::isfinite(value))
    text.insert(0, static_cast<std::size_t>(intDigits) - intLength, '0');
  return text;
}

bool AllDigits(const std::string& s)
{
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string TrimRight(std::string s)
{
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// A whole number between blanks; 0 when the text is not one.
std::int32_t NumberOrZero(const std::string& text)
{
  std::string t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.erase(0, 1);
  }
  // At most nine digits keeps the value inside std::int32_t. " -42 " gives -42, while "12a" or an
  // empty text gives 0.
  if (!AllDigits(t) || t.size() > 9) return 0;
  const long long value = std::stoll(t);
  return static_cast<std::int32_t>(negative ? -value : value);
}

// MarkingBaseName drops ".mak" in any case, so "gebiet.MAK" gives "gebiet.img".
std::string ImageNameOf(const std::string& makFileName) { return MarkingBaseName(makFileName) + ".img"; }

std::string MakNameOf(const std::string& makFileName) { return MarkingBaseName(makFileName) + ".mak"; }

// Reads the marking raster into MarkPlane. Only the object codes 10, 20, ..,
// 80 are taken; any other byte counts as unmarked, so that no later reader
// meets an object number outside 1..8.
void ReadMarkRaster(Workspace& ws, const std::string& imgName, bool add, std::vector<std::string>& messages)
{
  // A missing or wrongly sized raster only adds a message, and the mark plane stays as it was.
  if (!files::Exists(imgName)) {
    messages.push_back(imgName + " nicht gefunden!");
    return;
  }
  ClearReadOnlyAttribute(ws, imgName);
  files::BinaryFile file(imgName, files::BinaryFile::Mode::Read);
  if (file.Size() != MarkRasterBytes) {
    file.Close();
    messages.push_back(imgName + " ist keine Markierungsdatei (Gr\xF6\xDF" "e nicht 230400 Bytes)!");
    return;
  }
  std::string row(static_cast<std::size_t>(Side), '\0');
  auto& cube = ws.ChannelCube;
  // The file holds Side rows of Side bytes, with row y at offset (y - 1) * Side, matching what
  // SaveMarkingFiles writes.
  for (int y = 1; y <= Side; ++y) {
    file.ReadExact(row.data(), row.size());
    for (int x = 1; x <= Side; ++x) {
      const auto value = static_cast<unsigned char>(row[static_cast<std::size_t>(x - 1)]);
      // A byte of 30 is kept; 25 or 90 becomes 0.
      const bool objectCode = value % 10 == 0 && value >= 10 && value <= 80;
      const std::uint8_t cell = objectCode ? value : 0;
      // Adding writes only object cells, so existing markings survive under unmarked pixels;
      // replacing writes every cell.
      if (!add || cell != 0) cube.At(ChannelCubeRaster::MarkPlane, x, y) = cell;
    }
  }
  file.Close();
}

// The vertex section of a ".mak" text, from line `first` on: object headers
// "kNNN" (object k, NNN vertices) each followed by NNN lines "CCCRRR", up to
// "0000" or the end. A header line is exactly four digits; anything else
// where a header belongs is skipped. A vertex list ends early at a line that
// is not six digits, which is then read as a header again.
void ReadVertices(Workspace& ws, const std::vector<std::string>& lines, std::size_t first)
{
  std::size_t i = first;
  while (i < lines.size()) {
    const std::string header = TrimRight(lines[i++]);
    if (header.size() != 4 || !AllDigits(header)) continue;
    // "3012" means object 3 with 12 vertices.
    const int k = header[0] - '0';
    const int n = std::stoi(header.substr(1));
    if (k == 0 && n == 0) break;
    // A header for object 9, or one with fewer than two vertices, is skipped. Its six-digit vertex
    // lines are then skipped too, because they are not headers.
    if (k < 1 || k > ClassCount || n <= 1) continue;
    const auto obj = static_cast<std::size_t>(k);
    int stored = 0;
    for (int v = 0; v < n && i < lines.size(); ++v) {
      const std::string vertex = TrimRight(lines[i]);
      if (vertex.size() != 6 || !AllDigits(vertex)) break;
      ++i;
      // "123045" gives x 123 and y 45.
      const int x = std::stoi(vertex.substr(0, 3));
      const int y = std::stoi(vertex.substr(3, 3));
      // Vertices outside the raster or past 999 are consumed but not stored. Numbering restarts at
      // 1 for each header, so a repeated object replaces its earlier list.
      if (!ChannelCubeRaster::InRaster(x, y) || stored >= MaxVertices) continue;
      ++stored;
      ws.MarkPointX[obj][static_cast<std::size_t>(stored)] = x;
      ws.MarkPointY[obj][static_cast<std::size_t>(stored)] = y;
    }
    ws.MarkPointCount[obj] = stored;
  }
}

}  // namespace

// ----------------------------------------------------------- display texts

std::string MeanText(double mean) { return FixedDecimals(mean + 1000.0, 8, 3).substr(1); }

// The same scheme with 100: 3.25 gives 103.250 and then 03.250.
std::string SigmaText(double sigma) { return FixedDecimals(sigma + 100.0, 7, 3).substr(1); }

void FormatStatisticsTexts(Workspace& ws)
{
  for (std::size_t k = 1; k <= ClassCount; ++k) {
    for (std::size_t j = 1; j <= 8; ++j) {
      // Text column j shows zero-based channel j - 1 of the class arrays.
      ws.Statistics.MeanTexts[k][j] = MeanText(ws.Training.ClassMean[k][j - 1]);
      ws.Statistics.SigmaTexts[k][j] = SigmaText(ws.Training.ClassSigma[k][j - 1]);
    }
  }
}

// ------------------------------------------------- class statistics file

void WriteClassStatisticsFile(const Workspace& ws, const std::string& fileName)
{
  const TrainingData& t = ws.Training;
  std::vector<std::uint16_t> words(FileWords, 0);
  for (int k = 1; k <= ClassCount; ++k) {
    const auto ku = static_cast<std::size_t>(k);
    // At most MaxStoredSamples samples are written, and the count word says how many.
    const int stored = std::min<int>(t.TrainCount[ku], MaxStoredSamples);
    // Appending 13 blanks and taking characters 1..12 pads a short name and cuts a long one to
    // exactly twelve.
    const std::string name = Copy(ws.ClassNames[ku] + std::string(13, ' '), 1, NameWords);
    for (int s = 1; s <= SlotCount; ++s) {
      const std::size_t start = BlockStart(k, s);
      words[start] = static_cast<std::uint16_t>(stored);
      for (int i = 1; i <= stored; ++i)
        words[start + static_cast<std::size_t>(i)] = t.TrainSamples[ku][static_cast<std::size_t>(s)][static_cast<std::size_t>(i)];
      // A class without samples keeps an all-zero name.
      if (stored != 0) {
        for (int c = 0; c < NameWords; ++c)
          words[start + NameWord + static_cast<std::size_t>(c)] = static_cast<unsigned char>(name[static_cast<std::size_t>(c)]);
      }
      // The four parameters go into every block, but LoadClassStatisticsFile reads them only from
      // the last one. QuadFactor is stored in tenths, so 2.5 becomes 25.
      words[start + ParameterWord] = ToWord(std::llround(std::nearbyint(t.QuadFactor * 10.0)));
      words[start + ParameterWord + 1] = ToWord(ws.ThresholdMiDi);
      words[start + ParameterWord + 2] = ToWord(ws.ThresholdMaxLik);
      words[start + ParameterWord + 3] = ToWord(ws.ThresholdMaha);
    }
  }
  std::string bytes(static_cast<std::size_t>(ClassStatisticsFileBytes), '\0');
  for (std::size_t i = 0; i < FileWords; ++i) {
    bytes[2 * i] = static_cast<char>(words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(words[i] >> 8);
  }
  ClearReadOnlyAttribute(ws, fileName);
  files::ReplaceFile(fileName, bytes);
}

StatisticsLoadResult LoadClassStatisticsFile(Workspace& ws, const std::string& fileName)
{
  StatisticsLoadResult result;
  // StatFileName and ChannelListText change before the file is checked, so they change even when
  // the file is rejected.
  ws.Statistics.StatFileName = fileName;
  ws.ChannelListText.clear();
  ClearReadOnlyAttribute(ws, fileName);
  const auto words = ReadStatisticsWords(fileName, result.ErrorText);
  if (!words) return result;

  TrainingData& t = ws.Training;
  ClearTrainCounts(t);
  ClearClassStatistics(t, SlotCount);
  for (int k = 1; k <= ClassCount; ++k) {
    const auto ku = static_cast<std::size_t>(k);
    for (int s = 1; s <= SlotCount; ++s) {
      const std::size_t start = BlockStart(k, s);
      auto& samples = t.TrainSamples[ku][static_cast<std::size_t>(s)];
      std::fill(samples.begin() + 1, samples.end(), std::uint16_t{0});
      // The count is the low byte of word 0. Samples and the name are taken only when the whole
      // word exceeds 1, and a zero byte in the name stays a blank.
      const int count = (*words)[start] & 0xFF;
      if ((*words)[start] > 1) {
        for (int i = 1; i <= count; ++i) samples[static_cast<std::size_t>(i)] = (*words)[start + static_cast<std::size_t>(i)];
        std::string name(NameWords, ' ');
        for (int c = 0; c < NameWords; ++c) {
          const auto byte = static_cast<char>((*words)[start + NameWord + static_cast<std::size_t>(c)] & 0xFF);
          if (byte != '\0') name[static_cast<std::size_t>(c)] = byte;
        }
        ws.ClassNames[ku] = name;
      }
      // TrainCount is set slot by slot, so each class ends with the count from its slot 5.
      t.TrainCount[ku] = static_cast<std::uint16_t>(count);
    }
  }

  // The parameters come from the block of class 8, slot 5. When all four are zero the file carries
  // none, and the workspace values stay.
  const std::size_t last = BlockStart(ClassCount, SlotCount) + ParameterWord;
  const auto& w = *words;
  if (w[last] + w[last + 1] + w[last + 2] + w[last + 3] != 0) {
    // The stored tenths are divided back, so 25 becomes 2.5.
    t.QuadFactor = w[last] / 10.0;
    ws.ThresholdMiDi = w[last + 1];
    ws.ThresholdMaxLik = w[last + 2];
    ws.ThresholdMaha = w[last + 3];
    result.ParametersTaken = true;
  }
  RecomputeStatistics(ws);
  result.Loaded = true;
  return result;
}

StatisticsLoadResult AddClassStatisticsFile(Workspace& ws, const std::string& fileName)
{
  StatisticsLoadResult result;
  ws.ChannelListText.clear();
  ClearReadOnlyAttribute(ws, fileName);
  const auto words = ReadStatisticsWords(fileName, result.ErrorText);
  if (!words) return result;

  TrainingData& t = ws.Training;
  // Trained classes are fixed before any class is filled, so every class that had samples keeps
  // them. Names, parameters and StatFileName are not taken from the file.
  std::array<bool, 9> trained{};
  for (std::size_t k = 1; k <= ClassCount; ++k) trained[k] = t.TrainCount[k] != 0;
  for (int k = 1; k <= ClassCount; ++k) {
    const auto ku = static_cast<std::size_t>(k);
    if (trained[ku]) continue;
    for (int s = 1; s <= SlotCount; ++s) {
      const std::size_t start = BlockStart(k, s);
      const int count = (*words)[start] & 0xFF;
      // Slots with fewer than two samples are skipped.
      if (count < 2) continue;
      auto& samples = t.TrainSamples[ku][static_cast<std::size_t>(s)];
      std::fill(samples.begin() + 1, samples.end(), std::uint16_t{0});
      for (int i = 1; i <= count; ++i) samples[static_cast<std::size_t>(i)] = (*words)[start + static_cast<std::size_t>(i)];
      t.TrainCount[ku] = static_cast<std::uint16_t>(count);
    }
  }
  RecomputeStatistics(ws);
  result.Loaded = true;
  return result;
}

// ----------------------------------------------------------- marking files

std::string MarkingBaseName(const std::string& makFileName)
{
  // The suffix is compared in lower case, so ".MAK" is stripped as well; any other name comes back
  // unchanged.
  if (makFileName.size() >= 4 && LowerCase(makFileName.substr(makFileName.size() - 4)) == ".mak")
    return makFileName.substr(0, makFileName.size() - 4);
  return makFileName;
}

void SaveMarkingFiles(const Workspace& ws, const std::string& makFileName)
{
  const std::string imgName = ImageNameOf(makFileName);
  const std::string makName = MakNameOf(makFileName);

  std::string raster(static_cast<std::size_t>(MarkRasterBytes), '\0');
  // The raster is written row-major, one byte per cell, in the layout ReadMarkRaster expects.
  for (int y = 1; y <= Side; ++y)
    for (int x = 1; x <= Side; ++x)
      raster[static_cast<std::size_t>((y - 1) * Side + (x - 1))] =
          static_cast<char>(ws.ChannelCube.At(ChannelCubeRaster::MarkPlane, x, y));

  std::vector<std::string> lines;
  lines.emplace_back("Gebiete : Pixelzahlen/ Bezeichnungen");
  for (std::size_t k = 1; k <= ClassCount; ++k)
    lines.push_back("gebiet" + std::to_string(k) + " : " + RightAligned(ws.MarkPixelCount[k], 6) + " " + ws.MarkNames[k]);
  for (std::size_t k = 1; k <= ClassCount; ++k) {
    const int n = std::min(ws.MarkPointCount[k], MaxVertices);
    if (n <= 1) continue;
    // The object digit comes before a three-digit count, so object 2 with 15 vertices gives
    // "2015". Each vertex is "XXXYYY", zero-padded. Objects with fewer than two vertices are left
    // out, matching ReadVertices.
    lines.push_back(std::to_string(1000 * static_cast<int>(k) + n));
    for (std::size_t v = 1; v <= static_cast<std::size_t>(n); ++v)
      lines.push_back(ZeroPadded(ws.MarkPointX[k][v], 3) + ZeroPadded(ws.MarkPointY[k][v], 3));
  }
  // "0000" ends the vertex section for ReadVertices.
  lines.emplace_back("0000");
  // The raster and its text belong together: both are written under
  // temporary names and replace the old pair only when both are complete.
  ClearReadOnlyAttribute(ws, imgName);
  ClearReadOnlyAttribute(ws, makName);
  files::StagedFiles staged;
  try {
    files::WriteAll(staged.Stage(imgName), raster);
    files::WriteLines(staged.Stage(makName), lines);
  } catch (const IoError& e) {
    throw staged.Retold(e);
  }
  staged.Commit();
}

std::vector<std::string> LoadMarkingFiles(Workspace& ws, const std::string& makFileName, bool add)
{
  std::vector<std::string> messages;
  // A problem with the raster only adds a message; the ".mak" text is still read.
  ReadMarkRaster(ws, ImageNameOf(makFileName), add, messages);

  const std::string makName = MakNameOf(makFileName);
  if (!files::Exists(makName)) {
    messages.push_back(makName + " nicht gefunden!");
    // Without the text, the counts, names, vertices and MarkingsPresent stay unchanged.
    return messages;
  }
  const std::vector<std::string> lines = files::ReadLines(makName);
  StatisticsState& st = ws.Statistics;
  for (std::size_t k = 1; k <= ClassCount; ++k) {
    const std::string line = k < lines.size() ? lines[k] : std::string();
    st.MarkFileCount[k] = NumberOrZero(Copy(line, 11, 6));
    const std::string name = Copy(line, 18, 20);
    if (add) {
      // Adding sums the file and workspace counts, capped at the std::int32_t maximum, and keeps
      // any name the file leaves empty. Replacing shows the file's count and takes its name even
      // when it is empty.
      if (st.MarkFileCount[k] > 0) {
        const long long sum = static_cast<long long>(ws.MarkPixelCount[k]) + st.MarkFileCount[k];
        ws.MarkPixelCount[k] = static_cast<std::int32_t>(std::min<long long>(sum, std::numeric_limits<std::int32_t>::max()));
      }
      st.CountTexts[k] = std::to_string(ws.MarkPixelCount[k]);
      if (!name.empty()) ws.MarkNames[k] = name;
    } else {
      st.CountTexts[k] = std::to_string(st.MarkFileCount[k]);
      ws.MarkNames[k] = name;
    }
    st.NameTexts[k] = ws.MarkNames[k];
  }
  ReadVertices(ws, lines, ClassCount + 1);
  ws.MarkingsPresent = true;
  return messages;
}

std::vector<std::string> DeleteMarkingFiles(Workspace& ws, const std::string& makFileName)
{
  std::vector<std::string> messages;
  const std::string makName = MakNameOf(makFileName);
  const std::string imgName = ImageNameOf(makFileName);
  // A missing file only adds a message; the other file is still removed, and the names and counts
  // are cleared regardless.
  if (files::Exists(makName))
    files::Remove(makName);
  else
    messages.push_back(makName + " nicht gefunden!");
  if (files::Exists(imgName)) {
    ClearReadOnlyAttribute(ws, imgName);
    files::Remove(imgName);
  } else {
    messages.push_back(imgName + " nicht gefunden!");
  }
  // The mark plane, MarkPixelCount and the vertex lists are left as they are.
  StatisticsState& st = ws.Statistics;
  for (std::size_t k = 1; k <= ClassCount; ++k) {
    ws.MarkNames[k].clear();
    st.MarkFileCount[k] = 0;
    st.CountTexts[k].clear();
    st.NameTexts[k].clear();
  }
  ws.MarkingsPresent = false;
  return messages;
}

// ------------------------------------------------------------------ report

std::string ReportMeanText(double value)
{
  bool negative = false;
  const std::string digits = PatternNumber(value, 3, 3, negative);
  // Three integer digits and three decimals: -7.5 gives "-007.500".
  return negative ? "-" + digits : digits;
}

std::string ReportDetText(double value)
{
  bool negative = false;
  std::string digits = PatternNumber(value, 5, 2, negative);
  // A negative value gets one integer digit less so the minus keeps the width: 12.3 gives
  // "00012.30" and -12.3 gives "-0012.30".
  if (negative) digits = "-" + PatternNumber(value, 4, 2, negative);
  return digits;
}

std::string ReportMatrixText(double value)
{
  bool negative = false;
  std::string digits = PatternNumber(value, 3, 2, negative);
  // The same width rule with three digits: 1.5 gives "001.50" and -1.5 gives "-01.50".
  if (negative) digits = "-" + PatternNumber(value, 2, 2, negative);
  return digits;
}

std::vector<std::string> StatisticsReportLines(Workspace& ws)
{
  TrainingData& t = ws.Training;
  std::vector<std::string> lines;
  auto line = [&](const std::string& text) { lines.push_back(Indent + text); };
  auto blank = [&] { lines.emplace_back(); };

  blank();
  blank();
  line(ws.ChannelFileNames[1]);
  blank();
  blank();

  // The moments are recomputed from the current samples, so building the report changes
  // ws.Training.
  ClearClassStatistics(t, SlotCount);
  ComputeClassMoments(t, SlotCount, CountsOf(t));

  line(ws.Statistics.StatFileName);
  blank();
  blank();
  line("Statistik einer Klassifikation mit den Kan\xE4len 1..5 ");
  blank();
  line("Anzahl Pixel der Objekte :");
  blank();
  std::string counts;
  for (std::size_t k = 1; k <= ClassCount; ++k) counts += RightAligned(t.TrainCount[k], 8);
  line(counts);
  blank();

  line("Mittelwerte und Streuung der Objektdateien :");
  blank();
  // Two tables of four classes each, one row per slot, with each class's mean and sigma side by
  // side.
  for (std::size_t firstClass : {std::size_t{1}, std::size_t{5}}) {
    for (std::size_t s = 0; s < SlotCount; ++s) {
      std::string row;
      for (std::size_t k = firstClass; k < firstClass + 4; ++k)
        row += ReportMeanText(t.ClassMean[k][s]) + "  " + ReportMeanText(t.ClassSigma[k][s]) + "     ";
      line(row);
    }
    blank();
  }

  line("Determinanten der Objektdateien :");
  blank();
  for (std::size_t k = 1; k <= ClassCount; ++k)
    line("DET" + RightAligned(static_cast<long long>(k), 2) + " = " + ReportDetText(t.ClassDet[k]));
  blank();

  line("Kovarianzmatrizen der Objektdateien :        INVERSE der Kovarianzmatrizen ");
  blank();
  for (std::size_t k = 1; k <= ClassCount; ++k) {
    // Classes with at most one sample or a zero determinant are left out of the matrix section.
    if (t.TrainCount[k] <= 1 || t.ClassDet[k] == 0.0) continue;
    // InvertMatrix works in place, so the covariance is copied first. After the report,
    // ClassMatrix holds the inverses of the listed classes, and the inversion's error is not read.
    const ClassMatrixArray covariance = t.ClassMatrix[k];
    int error = 0;
    InvertMatrix(SlotCount, t.ClassMatrix[k], error);
    std::string header = "MATRIX zu Objekt " + std::to_string(k);
    // Padding the left heading to 35 characters sets the inverse's heading over the right half of
    // the rows.
    header.resize(35, ' ');
    line(header + "          INVERSE Matrix zu Objekt " + std::to_string(k));
    for (std::size_t r = 1; r <= SlotCount; ++r) {
      std::string row;
      for (std::size_t c = 1; c <= SlotCount; ++c) row += ReportMatrixText(covariance[r][c]) + " ";
      row += std::string(10, ' ');
      for (std::size_t c = 1; c <= SlotCount; ++c) row += ReportMatrixText(t.ClassMatrix[k][r][c]) + " ";
      line(row);
    }
    blank();
  }

  line("Schwellenwerte der \xFC" "berwachten Klassifikationen:");
  blank();
  line("Schwelle Quader  = " + FixedDecimals(t.QuadFactor, 4, 1));
  line("Schwelle MIN-Dis = " + RightAligned(ws.ThresholdMiDi, 4));
  line("Schwelle Max-Lik = " + RightAligned(ws.ThresholdMaxLik, 4));
  line("Schwelle Skalprod= " + RightAligned(ws.ThresholdMaha, 4));
  blank();
  return lines;
}

}  // namespace velumbra
