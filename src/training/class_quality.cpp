/*
 * Computes two quality reports for a classification and writes them as text lines or as a
 * spreadsheet. The first is the Jeffries-Matusita separability between trained classes, built from
 * their five-channel means and covariances. The second is an accuracy assessment that compares the
 * marked object pixels with the class plane of the channel cube. Class statistics are computed on
 * a copy of the training data, so the caller's matrices stay as they are. Accuracies are kept as
 * integers in tenths of a percent or in thousandths and get a decimal comma from Decimal, while
 * the spreadsheet receives them as doubles.
 */
#include "training/class_quality.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "training/matrix_routines.h"
#include "training/xls_export.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr std::size_t Index(int i) { return static_cast<std::size_t>(i); }

// Five channels need six samples before their covariance matrix can be regular.
constexpr int FewestSamples = QualityChannels + 1;

std::string Utf8Name(const std::string& latin1)
{
  // The names are Latin-1 bytes; converting them to UTF-8 lets the lines mix them with the UTF-8
  // literals used here.
  const QByteArray utf8 = QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size())).toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Pads UTF-8 text to width characters (a multi-byte character counts once).
std::string Padded(const std::string& utf8, std::size_t width)
{
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx), so "Grün" counts 4 though
  // it has 5 bytes. Text already wider than width is returned unpadded.
  const std::size_t chars =
      static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  return utf8 + std::string(width > chars ? width - chars : 0, ' ');
}

std::string RightAligned(const std::string& utf8, std::size_t width)
{
  const std::size_t chars =
      static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  return std::string(width > chars ? width - chars : 0, ' ') + utf8;
}

// A class name without the blanks the statistics file pads it with.
std::string TrimmedName(const std::string& latin1)
{
  // Only trailing blanks are cut; an all-blank name gives an empty string.
  const std::size_t end = latin1.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : latin1.substr(0, end + 1);
}

std::string ClassLabel(int k, const std::array<std::string, 9>& names)
{
  const std::string name = TrimmedName(names[Index(k)]);
  // Class 3 named "Wald  " gives "3 Wald"; an empty name gives just "3".
  return std::to_string(k) + (name.empty() ? std::string() : " " + Utf8Name(name));
}

// The covariance statistics of every class, computed on a copy so that the
// workspace keeps its inverted matrices.
TrainingData MomentsCopy(const TrainingData& training)
{
  TrainingData copy = training;
  ClassCounts counts{};
  for (int k = 1; k <= 8; ++k) counts[Index(k)] = training.TrainCount[Index(k)];
  // The counts are saved first and passed back to ComputeClassMoments after the statistics are
  // cleared.
  ClearClassStatistics(copy, QualityChannels);
  // Zeroing the determinants keeps no determinant from the original data alive in the copy.
  for (int k = 1; k <= 8; ++k) copy.ClassDet[Index(k)] = 0.0;
  ComputeClassMoments(copy, QualityChannels, counts);
  return copy;
}

std::optional<ClassMoments> MomentsFrom(const TrainingData& moments, int k)
{
  const auto kk = Index(k);
  // A class needs at least FewestSamples points and a positive determinant; otherwise it has no
  // moments, and every distance involving it stays empty.
  if (moments.TrainCount[kk] < FewestSamples || !(moments.ClassDet[kk] > 0.0)) return std::nullopt;
  ClassMoments m;
  // ClassMean is indexed from 0 while Mean is indexed from 1.
  for (int j = 1; j <= QualityChannels; ++j) m.Mean[Index(j)] = moments.ClassMean[kk][Index(j - 1)];
  m.Covariance = moments.ClassMatrix[kk];
  return m;
}

std::string Decimal(std::int64_t value, int places)
{
  // Decimal(-1234, 3): scale 1000, magnitude 1234, fraction "234", giving "-1,234". Decimal(7, 3)
  // pads the fraction to "007", giving "0,007".
  std::int64_t scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  const std::int64_t magnitude = value < 0 ? -value : value;
  std::string fraction = std::to_string(magnitude % scale);
  fraction.insert(0, Index(places) - fraction.size(), '0');
  return (value < 0 ? "-" : "") + std::to_string(magnitude / scale) + "," + fraction;
}

}  // namespace

// ------------------------------------------------------------ separability

std::optional<double> JeffriesMatusita(int n, const ClassMoments& a, const ClassMoments& b)
{
  const double detA = Determinant(n, a.Covariance);
  const double detB = Determinant(n, b.Covariance);
  // Both class covariances need positive determinants for the logarithms below.
  if (!(detA > 0.0) || !(detB > 0.0)) return std::nullopt;
  ClassMatrixArray mean{};
  // The average of the two covariances supplies the inverse and the determinant for the
  // Bhattacharyya distance.
  for (int j = 1; j <= n; ++j)
    for (int l = 1; l <= n; ++l)
      mean[Index(j)][Index(l)] = (a.Covariance[Index(j)][Index(l)] + b.Covariance[Index(j)][Index(l)]) / 2.0;
  const double det = Determinant(n, mean);
  if (!(det > 0.0)) return std::nullopt;
  int error = MatrixOk;
  // Inverts mean in place and reports a failure through error.
  InvertMatrix(n, mean, error);
  if (error != MatrixOk) return std::nullopt;
  double quadratic = 0.0;
  for (int j = 1; j <= n; ++j)
    for (int l = 1; l <= n; ++l)
      quadratic += (a.Mean[Index(j)] - b.Mean[Index(j)]) * mean[Index(j)][Index(l)] *
                   (a.Mean[Index(l)] - b.Mean[Index(l)]);
  // Bhattacharyya B = Δμᵀ Σ⁻¹ Δμ / 8 + ½ (ln|Σ| − ½(ln|Σa| + ln|Σb|)), and JM = 2(1 − e^(−B)).
  // Equal classes give B = 0 and JM = 0; a large B gives JM near 2.
  const double bhattacharyya = quadratic / 8.0 + 0.5 * (std::log(det) - 0.5 * (std::log(detA) + std::log(detB)));
  const double jm = 2.0 * (1.0 - std::exp(-bhattacharyya));
  if (!std::isfinite(jm)) return std::nullopt;
  // The clamp keeps rounding from pushing JM just outside 0..2.
  return std::clamp(jm, 0.0, 2.0);
}

std::optional<ClassMoments> ClassMomentsOf(const TrainingData& training, int k)
{
  // Only classes 1..8 exist; any other number has no moments.
  if (k < 1 || k > 8) return std::nullopt;
  return MomentsFrom(MomentsCopy(training), k);
}

SeparabilityTable ComputeSeparability(const TrainingData& training)
{
  const TrainingData moments = MomentsCopy(training);
  SeparabilityTable table;
  std::vector<std::optional<ClassMoments>> each;
  // Every class with any training points gets a row and a column, even without moments. Its cells
  // then stay empty and print as NoValueText.
  for (int k = 1; k <= 8; ++k)
    if (training.TrainCount[Index(k)] > 0) {
      table.Classes.push_back(k);
      each.push_back(MomentsFrom(moments, k));
    }
  const std::size_t count = table.Classes.size();
  table.Distance.assign(count, std::vector<std::optional<double>>(count));
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = 0; j < count; ++j)
      if (i != j && each[i] && each[j]) table.Distance[i][j] = JeffriesMatusita(QualityChannels, *each[i], *each[j]);
  return table;
}

std::string DistanceText(const std::optional<double>& distance)
{
  if (!distance) return NoValueText;
  // Thousandths, rounded half up; the distance is never negative.
  return Decimal(static_cast<std::int64_t>(std::floor(*distance * 1000.0 + 0.5)), 3);
}

std::string SeparabilityJudgement(const std::optional<double>& distance)
{
  if (!distance) return "";
  // The hard limit is tested first, so each pair gets at most one judgement; a missing distance
  // gets none.
  if (*distance < SeparabilityHard) return "schwer trennbar";
  if (*distance < SeparabilityUncertain) return "unsicher";
  return "";
}

const char* const SeparabilityExplanation =
    "0 = nicht zu unterscheiden, 2 = völlig getrennt; unter 1,0 schwer trennbar, unter 1,5 unsicher; "
    "\xE2\x80\x93 = zu wenige oder gleiche Trainingspunkte.";

std::vector<std::string> SeparabilityLines(const SeparabilityTable& table, const std::array<std::string, 9>& names)
{
  std::vector<std::string> lines;
  lines.push_back("Trennbarkeit der Klassen (Jeffries-Matusita, 0 bis 2)");
  std::string head = Padded("Klasse", 16);
  // A 16-wide label column, then one 7-wide column per class in table order.
  for (int k : table.Classes) head += RightAligned(std::to_string(k), 7);
  lines.push_back(head);
  for (std::size_t i = 0; i < table.Classes.size(); ++i) {
    std::string line = Padded(ClassLabel(table.Classes[i], names), 16);
    for (std::size_t j = 0; j < table.Classes.size(); ++j)
      line += RightAligned(i == j ? std::string() : DistanceText(table.Distance[i][j]), 7);
    lines.push_back(line);
  }
  // Only pairs with i < j are listed, so each pair appears once.
  for (std::size_t i = 0; i < table.Classes.size(); ++i)
    for (std::size_t j = i + 1; j < table.Classes.size(); ++j) {
      const std::string judgement = SeparabilityJudgement(table.Distance[i][j]);
      if (!judgement.empty())
        lines.push_back(ClassLabel(table.Classes[i], names) + " / " + ClassLabel(table.Classes[j], names) + ": " +
                        DistanceText(table.Distance[i][j]) + " " + judgement);
    }
  lines.push_back(SeparabilityExplanation);
  return lines;
}

// ---------------------------------------------------------------- accuracy

std::int64_t ConfusionTable::RowTotal(int object) const
{
  std::int64_t sum = 0;
  // Sums the whole row, including column 0 for pixels whose class code gives no class number.
  for (std::int64_t c : Counts[Index(object)]) sum += c;
  return sum;
}

std::int64_t ConfusionTable::ColumnTotal(int cls) const
{
  std::int64_t sum = 0;
  // Runs over objects 1..8 only; ComputeConfusion never fills row 0.
  for (int k = 1; k <= 8; ++k) sum += Counts[Index(k)][Index(cls)];
  return sum;
}

std::int64_t ConfusionTable::Total() const
{
  std::int64_t sum = 0;
  for (int k = 1; k <= 8; ++k) sum += RowTotal(k);
  return sum;
}

std::int64_t ConfusionTable::Agreeing() const
{
  std::int64_t sum = 0;
  for (int k = 1; k <= 8; ++k) sum += Counts[Index(k)][Index(k)];
  return sum;
}

ConfusionTable ComputeConfusion(const std::vector<std::uint8_t>& marking, const std::vector<std::uint8_t>& classes)
{
  // Only codes 10, 20, …, 80 map to 1..8; any other code, such as 0 or 85, maps to 0. A marking of
  // 30 with class code 0 counts as object 3 unclassified, and a marking of 0 is skipped.
  const auto number = [](std::uint8_t code) { return code % 10 == 0 && code >= 10 && code <= 80 ? code / 10 : 0; };
  ConfusionTable t;
  // Pairs values up to the shorter vector and ignores the rest of the longer one.
  const std::size_t size = std::min(marking.size(), classes.size());
  for (std::size_t i = 0; i < size; ++i) {
    const int object = number(marking[i]);
    if (object != 0) ++t.Counts[Index(object)][Index(number(classes[i]))];
  }
  return t;
}

ConfusionTable ComputeConfusion(const Workspace& ws)
{
  constexpr int side = ChannelCubeRaster::Side;
  std::vector<std::uint8_t> marking, classes;
  marking.reserve(side * side);
  classes.reserve(side * side);
  // Both planes are read row by row with x fastest, so index i in both vectors is the same pixel.
  for (int y = 1; y <= side; ++y)
    for (int x = 1; x <= side; ++x) {
      marking.push_back(ws.ChannelCube.At(ChannelCubeRaster::MarkPlane, x, y));
      classes.push_back(ws.ChannelCube.At(ChannelCubeRaster::ClassPlane, x, y));
    }
  return ComputeConfusion(marking, classes);
}

std::optional<std::int64_t> PerMille(std::int64_t part, std::int64_t whole)
{
  if (whole <= 0) return std::nullopt;
  // Rounds half up in tenths of a percent: part 1 of whole 3 gives (2000 + 3) / 6 = 333, shown as
  // "33,3 %"; part 2 of 3 gives 667. A whole of zero or below gives no value.
  return (2000 * part + whole) / (2 * whole);
}

std::optional<std::int64_t> ProducersAccuracy(const ConfusionTable& t, int k)
{
  // Producer's accuracy divides the diagonal by the object's row total; user's accuracy divides it
  // by the class's column total.
  return PerMille(t.Counts[Index(k)][Index(k)], t.RowTotal(k));
}

std::optional<std::int64_t> UsersAccuracy(const ConfusionTable& t, int k)
{
  return PerMille(t.Counts[Index(k)][Index(k)], t.ColumnTotal(k));
}

std::optional<std::int64_t> OverallAccuracy(const ConfusionTable& t) { return PerMille(t.Agreeing(), t.Total()); }

std::optional<std::int64_t> KappaThousandths(const ConfusionTable& t)
{
  const std::int64_t n = t.Total();
  std::int64_t chance = 0;
  // chance is the sum of row total × column total. Kappa = (n·agree − chance) / (n² − chance),
  // which is the usual form multiplied through by n².
  for (int k = 1; k <= 8; ++k) chance += t.RowTotal(k) * t.ColumnTotal(k);
  const std::int64_t numerator = n * t.Agreeing() - chance;
  const std::int64_t denominator = n * n - chance;
  // No value for an empty table, or when the denominator is zero or negative, for example when all
  // pixels lie in one row and its matching column.
  if (n == 0 || denominator <= 0) return std::nullopt;
  // Rounds the magnitude half up and then restores the sign, so -0.4566 becomes -457 and 0.4566
  // becomes 457.
  const std::int64_t scaled = 2000 * (numerator < 0 ? -numerator : numerator) + denominator;
  const std::int64_t rounded = scaled / (2 * denominator);
  return numerator < 0 ? -rounded : rounded;
}

std::string PerMilleText(const std::optional<std::int64_t>& perMille)
{
  return perMille ? Decimal(*perMille, 1) + " %" : std::string(NoValueText);
}

std::string KappaText(const std::optional<std::int64_t>& thousandths)
{
  return thousandths ? Decimal(*thousandths, 3) : std::string(NoValueText);
}

std::vector<int> UsedNumbers(const ConfusionTable& t)
{
  std::vector<int> used;
  for (int k = 1; k <= 8; ++k)
    if (t.RowTotal(k) > 0 || t.ColumnTotal(k) > 0) used.push_back(k);
  return used;
}

std::vector<std::string> AccuracyLines(const ConfusionTable& t, const std::array<std::string, 9>& names)
{
  const std::vector<int> used = UsedNumbers(t);
  std::vector<std::string> lines;
  lines.push_back("Genauigkeit gegen die Markierungsobjekte (Pixelzahlen, Zeilen: Objekte, Spalten: Klassen)");
  std::string head = Padded("Objekt", 16);
  for (int k : used) head += RightAligned(std::to_string(k), 8);
  head += RightAligned("nicht klassifiziert", 21) + RightAligned("Summe", 8);
  lines.push_back(head);
  for (int object : used) {
    // A class that never occurs as an object gets a column but no row.
    if (t.RowTotal(object) == 0) continue;
    std::string line = Padded("Obj" + std::to_string(object), 16);
    for (int k : used) line += RightAligned(std::to_string(t.Counts[Index(object)][Index(k)]), 8);
    line += RightAligned(std::to_string(t.Counts[Index(object)][0]), 21) +
            RightAligned(std::to_string(t.RowTotal(object)), 8);
    lines.push_back(line);
  }
  std::string sums = Padded("Summe", 16);
  for (int k : used) sums += RightAligned(std::to_string(t.ColumnTotal(k)), 8);
  // ColumnTotal(0) counts all marked pixels that have no class.
  sums += RightAligned(std::to_string(t.ColumnTotal(0)), 21) + RightAligned(std::to_string(t.Total()), 8);
  lines.push_back(sums);
  lines.push_back(Padded("Klasse", 24) + RightAligned("Herstellergenauigkeit", 23) +
                  RightAligned("Nutzergenauigkeit", 19));
  for (int k : used)
    lines.push_back(Padded(ClassLabel(k, names), 24) + RightAligned(PerMilleText(ProducersAccuracy(t, k)), 23) +
                    RightAligned(PerMilleText(UsersAccuracy(t, k)), 19));
  lines.push_back("Gesamtgenauigkeit: " + PerMilleText(OverallAccuracy(t)));
  lines.push_back("Kappa: " + KappaText(KappaThousandths(t)));
  return lines;
}

// ------------------------------------------------------------ training hints

std::vector<std::string> TrainingHints(const TrainingData& training, const std::array<std::string, 9>& names)
{
  const TrainingData moments = MomentsCopy(training);
  std::vector<std::string> hints;
  for (int k = 1; k <= 8; ++k) {
    const int count = training.TrainCount[Index(k)];
    if (count == 0) continue;  // an untrained class takes part in nothing
    const std::string name = TrimmedName(names[Index(k)]);
    const std::string who = "Klasse " + std::to_string(k) + (name.empty() ? std::string() : " (" + Utf8Name(name) + ")");
    // Too few samples is tested before the determinant, so each class gets one hint at most.
    if (count < FewestSamples)
      hints.push_back(who + ": nur " + std::to_string(count) + (count == 1 ? " Trainingspunkt" : " Trainingspunkte") +
                      " \xE2\x80\x93 für Maxlik mindestens " + std::to_string(FewestSamples) + " sammeln");
    else if (!(moments.ClassDet[Index(k)] > 0.0))
      hints.push_back(who + ": Trainingspunkte zu gleichförmig (Determinante 0) \xE2\x80\x93 für Maxlik "
                            "Punkte mit verschiedenen Grauwerten dazunehmen");
  }
  return hints;
}

// ------------------------------------------------------------- spreadsheet

void WriteQualitySpreadsheet(const std::string& fileName, const SeparabilityTable* separability,
                             const ConfusionTable* confusion, const std::array<std::string, 9>& names)
{
  TXLSExport xls(fileName);
  // These labels keep the Latin-1 bytes of the names, while the text lines convert them to UTF-8.
  const auto label = [&](int k) {
    const std::string name = TrimmedName(names[Index(k)]);
    return std::to_string(k) + (name.empty() ? "" : " " + name);
  };
  int row = 0;
  if (separability) {
    xls.WriteText(0, row++, "Trennbarkeit (Jeffries-Matusita, 0 bis 2)");
    const auto& classes = separability->Classes;
    xls.WriteText(0, row, "Klasse");
    // Class numbers are written as integers from column 1, so column j+1 belongs to Classes[j].
    for (std::size_t j = 0; j < classes.size(); ++j) xls.WriteInteger(static_cast<int>(j) + 1, row, classes[j]);
    ++row;
    for (std::size_t i = 0; i < classes.size(); ++i, ++row) {
      xls.WriteText(0, row, label(classes[i]));
      for (std::size_t j = 0; j < classes.size(); ++j) {
        if (i == j) continue;
        const auto& d = separability->Distance[i][j];
        // A missing distance is written as the text "-" instead of a number.
        if (d)
          xls.WriteDecimal(static_cast<int>(j) + 1, row, *d);
        else
          xls.WriteText(static_cast<int>(j) + 1, row, "-");
      }
    }
    ++row;
  }
  if (confusion) {
    const ConfusionTable& t = *confusion;
    const std::vector<int> used = UsedNumbers(t);
    const int columns = static_cast<int>(used.size());
    xls.WriteText(0, row++, "Genauigkeit gegen die Markierungsobjekte");
    xls.WriteText(0, row, "Objekt");
    for (int c = 0; c < columns; ++c) xls.WriteInteger(c + 1, row, used[Index(c)]);
    xls.WriteText(columns + 1, row, "nicht klassifiziert");
    xls.WriteText(columns + 2, row, "Summe");
    ++row;
    for (int object : used) {
      if (t.RowTotal(object) == 0) continue;
      xls.WriteText(0, row, "Obj" + std::to_string(object));
      for (int c = 0; c < columns; ++c)
        xls.WriteInteger(c + 1, row, static_cast<std::int32_t>(t.Counts[Index(object)][Index(used[Index(c)])]));
      xls.WriteInteger(columns + 1, row, static_cast<std::int32_t>(t.Counts[Index(object)][0]));
      xls.WriteInteger(columns + 2, row, static_cast<std::int32_t>(t.RowTotal(object)));
      ++row;
    }
    xls.WriteText(0, row, "Summe");
    for (int c = 0; c < columns; ++c) xls.WriteInteger(c + 1, row, static_cast<std::int32_t>(t.ColumnTotal(used[Index(c)])));
    xls.WriteInteger(columns + 1, row, static_cast<std::int32_t>(t.ColumnTotal(0)));
    xls.WriteInteger(columns + 2, row, static_cast<std::int32_t>(t.Total()));
    // One empty row separates the count table from the accuracies.
    row += 2;
    xls.WriteText(0, row, "Klasse");
    xls.WriteText(1, row, "Herstellergenauigkeit %");
    xls.WriteText(2, row, "Nutzergenauigkeit %");
    ++row;
    const auto share = [&](int column, const std::optional<std::int64_t>& perMille) {
      if (perMille)
        xls.WriteDecimal(column, row, static_cast<double>(*perMille) / 10.0);
      else
        xls.WriteText(column, row, "-");
    };
    for (int k : used) {
      xls.WriteText(0, row, label(k));
      share(1, ProducersAccuracy(t, k));
      share(2, UsersAccuracy(t, k));
      ++row;
    }
    xls.WriteText(0, row, "Gesamtgenauigkeit %");
    share(1, OverallAccuracy(t));
    ++row;
    xls.WriteText(0, row, "Kappa");
    const auto kappa = KappaThousandths(t);
    if (kappa)
      xls.WriteDecimal(1, row, static_cast<double>(*kappa) / 1000.0);
    else
      xls.WriteText(1, row, "-");
  }
  xls.Close();
}

}  // namespace velumbra
