#pragma once
// How good a supervised classification can be and is, without widgets:
//
// - separability: the Jeffries-Matusita distance of every pair of trained
//   classes over the five classification channels, from the class means and
//   covariance matrices (through the Bhattacharyya distance). 0 means the
//   two classes cannot be told apart, 2 that they never overlap.
// - accuracy: the marked areas of the marking raster (object k, code 10 * k)
//   are the reference; the class raster (class k, code 10 * k) is compared
//   with them pixel by pixel. Pixels outside every marking do not count.
// - training hints: one line for every class that maximum likelihood cannot
//   judge (too few samples or a covariance matrix with determinant 0).
//
// Texts come back in UTF-8 (class names are converted from Latin-1); a value
// that cannot be computed is shown as "–", never as a number.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workspace/training_data.h"

namespace velumbra {

struct Workspace;

inline constexpr int QualityChannels = 5;
inline constexpr const char* NoValueText = "\xE2\x80\x93";  // "–"

// Below these distances a pair is hard to tell apart, respectively uncertain.
inline constexpr double SeparabilityHard = 1.0;
inline constexpr double SeparabilityUncertain = 1.5;

// ------------------------------------------------------------ separability

// Mean (entries 1..n) and covariance matrix (elements [1..n][1..n]) of one class.
struct ClassMoments {
  std::array<double, 8> Mean{};
  ClassMatrixArray Covariance{};
};

// The Jeffries-Matusita distance 2 * (1 - exp(-B)) of two classes over n
// channels, B the Bhattacharyya distance
//   B = 1/8 d' S^-1 d + 1/2 ln(det S / sqrt(det S1 * det S2)), S = (S1 + S2) / 2.
// Nothing when a covariance matrix is not positive definite (determinant <= 0)
// or the result is not a finite number.
std::optional<double> JeffriesMatusita(int n, const ClassMoments& a, const ClassMoments& b);

// The moments of class k (1..8) from its training samples over the five
// channel slots: nothing when the class has fewer than six samples (the
// covariance matrix of five channels needs at least six) or its covariance
// matrix has determinant <= 0. The workspace's own statistics stay untouched.
std::optional<ClassMoments> ClassMomentsOf(const TrainingData& training, int k);

struct SeparabilityTable {
  std::vector<int> Classes;  // the classes with samples, ascending
  // Distance[i][j] for Classes[i] and Classes[j]; nothing where a class has no usable statistics.
  std::vector<std::vector<std::optional<double>>> Distance;
};

// Every class with at least one training sample takes part.
SeparabilityTable ComputeSeparability(const TrainingData& training);

// "1,234", or "–".
std::string DistanceText(const std::optional<double>& distance);
// "schwer trennbar" below 1.0, "unsicher" below 1.5, otherwise "".
std::string SeparabilityJudgement(const std::optional<double>& distance);

// The table as text lines: a head with the class numbers, one line per class
// with its name and the distances, then the pairs below 1.5 with their
// judgement, then the explanation line. names: Latin-1, entries 1..8.
std::vector<std::string> SeparabilityLines(const SeparabilityTable& table, const std::array<std::string, 9>& names);
extern const char* const SeparabilityExplanation;

// ---------------------------------------------------------------- accuracy

// Counts[object 1..8][class 0..8]; class 0 counts the unclassified pixels.
struct ConfusionTable {
  std::array<std::array<std::int64_t, 9>, 9> Counts{};
  std::int64_t RowTotal(int object) const;
  std::int64_t ColumnTotal(int cls) const;
  std::int64_t Total() const;      // every marked pixel
  std::int64_t Agreeing() const;   // object k classified as class k
};

// Both rasters hold one byte per pixel in the same order. A marking code
// that is not 10 * k for k = 1..8 lies outside every marking; a class code
// that is not 10 * k counts as unclassified.
ConfusionTable ComputeConfusion(const std::vector<std::uint8_t>& marking, const std::vector<std::uint8_t>& classes);

// The marking plane and the class plane of the workspace's cube.
ConfusionTable ComputeConfusion(const Workspace& ws);

// A share in tenths of a per cent, rounded half up, from whole numbers;
// nothing when the whole is 0.
std::optional<std::int64_t> PerMille(std::int64_t part, std::int64_t whole);
// Producer's accuracy of class k: agreeing pixels of object k among all its pixels.
std::optional<std::int64_t> ProducersAccuracy(const ConfusionTable& t, int k);
// User's accuracy of class k: agreeing pixels among the marked pixels classified as k.
std::optional<std::int64_t> UsersAccuracy(const ConfusionTable& t, int k);
std::optional<std::int64_t> OverallAccuracy(const ConfusionTable& t);
// Cohen's kappa in thousandths, rounded half away from zero:
//   (N * sum of agreeing - sum of row * column) / (N^2 - sum of row * column).
// Nothing without marked pixels or when the chance agreement is already complete.
std::optional<std::int64_t> KappaThousandths(const ConfusionTable& t);

// "93,4 %" or "–"; "0,871" or "–".
std::string PerMilleText(const std::optional<std::int64_t>& perMille);
std::string KappaText(const std::optional<std::int64_t>& thousandths);

// The objects and classes that appear in the table: objects with marked
// pixels and classes that received some of them, or that share a number
// with such an object.
std::vector<int> UsedNumbers(const ConfusionTable& t);

// The table as text lines: head, one line per object, the column sums, the
// producer's and user's accuracy per number, the overall accuracy and kappa.
// names: the class names (Latin-1), entries 1..8.
std::vector<std::string> AccuracyLines(const ConfusionTable& t, const std::array<std::string, 9>& names);

// ------------------------------------------------------------ training hints

// One line for every class with samples that maximum likelihood cannot judge,
// e.g. "Klasse 3 (Wasser): nur 4 Trainingspunkte – für Maxlik mindestens 6 sammeln".
std::vector<std::string> TrainingHints(const TrainingData& training, const std::array<std::string, 9>& names);

// ------------------------------------------------------------- spreadsheet

// Writes both tables into one worksheet: the separability from row 0, the
// accuracy below it. Either may be left out. Replaces the file in one rename.
void WriteQualitySpreadsheet(const std::string& fileName, const SeparabilityTable* separability,
                             const ConfusionTable* confusion, const std::array<std::string, 9>& names);

}  // namespace velumbra
