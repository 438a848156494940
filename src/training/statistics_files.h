#pragma once
// The files of the statistics window and its printed report, without widgets:
//
// - the class statistics file ".sta": 40 blocks of 256 little-endian 16-bit
//   words, one block per class 1..8 and channel slot 1..5 (class 1 slot 1..5,
//   class 2 slot 1..5, ...). Block words: 0 the sample count c, 1..c the
//   samples, 240..251 the class name (one character per word, only when
//   c != 0), 252 round(QuadFactor * 10), 253..255 the three thresholds.
// - the marking files: base + ".img", the marking raster row by row (480 rows
//   of 480 bytes), and base + ".mak", a text with the pixel counts and names
//   of the eight marking objects and the vertices of their polygons.
//
// Everything read or written lives in the workspace (ws.Training, the marking
// tables, ws.Statistics for what the window shows). Failed reads and writes
// throw IoError; what the user must be told otherwise comes back as messages.
#include <cstdint>
#include <string>
#include <vector>

namespace velumbra {

struct Workspace;

inline constexpr std::int64_t ClassStatisticsFileBytes = 20480;  // 10240 words
inline constexpr int StatisticsBlockWords = 256;
// Words 1..239 of a block carry samples; from word 240 on come the name and
// the parameters, so a class keeps at most this many samples in the file.
inline constexpr int MaxStoredSamples = 239;
inline constexpr std::int64_t MarkRasterBytes = 230400;

// ----------------------------------------------------------- display texts

// A mean as shown in the window: 45.1234 -> "045.123".
std::string MeanText(double mean);
// A deviation as shown in the window: 5.5 -> "05.500".
std::string SigmaText(double sigma);
// The 64 mean and deviation texts of ws.Statistics from ClassMean and ClassSigma.
void FormatStatisticsTexts(Workspace& ws);

// ------------------------------------------------- class statistics file

// Writes the 40 blocks from TrainCount, TrainSamples, ClassNames, QuadFactor
// and the thresholds. Nothing is recomputed. A class with more samples than
// MaxStoredSamples is stored with its first MaxStoredSamples samples.
void WriteClassStatisticsFile(const Workspace& ws, const std::string& fileName);

struct StatisticsLoadResult {
  bool Loaded = false;       // false: the file had the wrong size, nothing was taken
  std::string ErrorText;     // "Fehler=" and the size in words, when not loaded
  bool ParametersTaken = false;  // QuadFactor and the thresholds came from the file
};

// "NEULADEN": replaces all training samples, counts and class names by the
// file's and recomputes the class statistics (inverted); takes QuadFactor
// and the thresholds from the last block unless its words 252..255 are all
// 0. A class stored with one sample loads with count 1 but without samples
// and name. The name becomes ws.Statistics.StatFileName; ChannelListText is
// cleared in every case.
StatisticsLoadResult LoadClassStatisticsFile(Workspace& ws, const std::string& fileName);

// "ZULADEN": takes the classes of the file that have at least two samples
// and that have no samples yet in the workspace; classes already trained are
// never replaced. Names and parameters are not read. The statistics are
// recomputed; ChannelListText is cleared in every case.
StatisticsLoadResult AddClassStatisticsFile(Workspace& ws, const std::string& fileName);

// ----------------------------------------------------------- marking files

// The base name of a marking file name: without ".mak" (any case). A name
// without that ending is its own base.
std::string MarkingBaseName(const std::string& makFileName);

// Writes base + ".img" from MarkPlane and base + ".mak" from MarkPixelCount,
// MarkNames and the vertices of every object with more than one vertex.
void SaveMarkingFiles(const Workspace& ws, const std::string& makFileName);

// "NEULADEN" (add = false) and "ZULADEN" (add = true) of a marking file pair.
// Loading replaces all MarkPlane cells; adding lets only non-zero raster
// bytes overwrite cells, adds the file's pixel counts to MarkPixelCount and
// replaces only names that the file gives. The returned messages name a
// missing or unusable file; the other file of the pair is still read. Lines
// of the ".mak" file that make no sense are skipped, vertices outside the
// raster are dropped, and no object other than 1..8 is touched.
std::vector<std::string> LoadMarkingFiles(Workspace& ws, const std::string& makFileName, bool add);

// "LÖSCHEN": deletes the file and base + ".img" where they exist and clears
// the marking names, the file counts and their texts; MarkingsPresent
// becomes false. MarkPlane and MarkPixelCount stay. The messages name the
// files that were not found.
std::vector<std::string> DeleteMarkingFiles(Workspace& ws, const std::string& makFileName);

// ------------------------------------------------------------------ report

// The lines of the printed statistics report, each but the blank ones
// indented by 22 spaces (blank lines are empty). Recomputes the statistics
// without inversion first; afterwards every class that was printed holds its
// inverse in ClassMatrix again, the others their covariance.
std::vector<std::string> StatisticsReportLines(Workspace& ws);

// Number formats of the report: "000.000", "00000.00;-0000.00", "000.00;-00.00".
std::string ReportMeanText(double value);
std::string ReportDetText(double value);
std::string ReportMatrixText(double value);

}  // namespace velumbra
