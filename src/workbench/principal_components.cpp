#include "workbench/principal_components.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "workspace/file_helpers.h"
#include "workspace/index_and_palettes.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr double Epsilon = 1.0E-9;
constexpr double PixelCount = PcaPixels;
constexpr std::size_t Row = PcaSide;
// m[1..7] and the upper triangle of S, accumulated side by side.
constexpr int TriangleSize = PcaChannels * (PcaChannels + 1) / 2;
constexpr int SumCount = PcaChannels + TriangleSize;

using ChannelLut = std::array<std::uint8_t, 256>;
using RowBuffer = std::array<std::uint8_t, Row>;

std::size_t At(int index) { return static_cast<std::size_t>(index); }

// What each channel's bytes become: the stretch table of its limits with the
// stretch option on, else the bytes themselves.
std::array<ChannelLut, PcaChannels> ChannelTables(bool stretch, const std::array<LimitPair, 9>& limits)
{
  std::array<ChannelLut, PcaChannels> tables{};
  for (int k = 0; k < PcaChannels; ++k) {
    StretchLut lut{};
    if (stretch) {
      const LimitPair pair = limits[At(k + 1)];
      StretchTable(pair.Lower, pair.Upper, lut);
    } else {
      for (int v = 0; v < 256; ++v) lut[At(v)] = v;
    }
    for (int v = 0; v < 256; ++v) tables[At(k)][At(v)] = static_cast<std::uint8_t>(std::clamp(lut[At(v)], 0, 255));
  }
  return tables;
}

// The seven input files, read row by row in step until channel file 1 ends
// (or 480 rows are taken), each byte already put through its channel's
// table. Pixels that a file no longer holds are 0: nothing is read past a
// file's end, and a missing pixel adds nothing to the sums, just as the
// fixed N assumes.
class ChannelRows {
 public:
  ChannelRows(std::array<files::BinaryFile, PcaChannels>& inputs, const std::array<ChannelLut, PcaChannels>& tables)
      : inputs_(inputs), tables_(tables)
  {
    for (auto& file : inputs_) file.Seek(0);
  }

  bool Next()
  {
    if (rows_ >= PcaSide) return false;
    for (std::size_t k = 0; k < At(PcaChannels); ++k) {
      RowBuffer& row = rows[k];
      const std::size_t got = inputs_[k].Read(row.data(), Row);
      if (k == 0 && got == 0) return false;
      const ChannelLut& table = tables_[k];
      for (std::size_t j = 0; j < got; ++j) row[j] = table[row[j]];
      std::fill(row.begin() + static_cast<std::ptrdiff_t>(got), row.end(), std::uint8_t{0});
    }
    ++rows_;
    return true;
  }
  int RowsTaken() const { return rows_; }

  std::array<RowBuffer, PcaChannels> rows{};

 private:
  std::array<files::BinaryFile, PcaChannels>& inputs_;
  const std::array<ChannelLut, PcaChannels>& tables_;
  int rows_ = 0;
};

struct Accumulation {
  PcaVector Means{};
  PcaMatrix Sums{};  // S, upper triangle l >= k
  std::array<int, PcaChannels> Lowest{};
  std::array<int, PcaChannels> Highest{};
  int Rows = 0;
};

Accumulation Accumulate(std::array<files::BinaryFile, PcaChannels>& inputs,
                        const std::array<ChannelLut, PcaChannels>& tables)
{
  // Each pixel adds x[k] / N to m[k] and x[k] * x[l] / N to S[k][l], every
  // term divided on its own; the 35 quotients of a pixel are formed in one
  // array so the divisions run side by side.
  std::array<double, SumCount> sums{};
  std::array<double, SumCount> terms{};
  Accumulation acc;
  acc.Lowest.fill(255);
  acc.Highest.fill(0);
  ChannelRows reader(inputs, tables);
  std::array<int, PcaChannels> x{};
  while (reader.Next()) {
    for (int k = 0; k < PcaChannels; ++k) {
      int lowest = acc.Lowest[At(k)];
      int highest = acc.Highest[At(k)];
      for (const std::uint8_t value : reader.rows[At(k)]) {
        lowest = std::min<int>(lowest, value);
        highest = std::max<int>(highest, value);
      }
      acc.Lowest[At(k)] = lowest;
      acc.Highest[At(k)] = highest;
    }
    for (std::size_t j = 0; j < Row; ++j) {
      for (int k = 0; k < PcaChannels; ++k) x[At(k)] = reader.rows[At(k)][j];
      int t = 0;
      for (int k = 0; k < PcaChannels; ++k) terms[At(t++)] = x[At(k)];
      for (int k = 0; k < PcaChannels; ++k)
        for (int l = k; l < PcaChannels; ++l) terms[At(t++)] = x[At(k)] * x[At(l)];
      for (int s = 0; s < SumCount; ++s) sums[At(s)] += terms[At(s)] / PixelCount;
    }
  }
  acc.Rows = reader.RowsTaken();
  int t = 0;
  for (int k = 0; k < PcaChannels; ++k) acc.Means[At(k)] = sums[At(t++)];
  for (int k = 0; k < PcaChannels; ++k)
    for (int l = k; l < PcaChannels; ++l) acc.Sums[At(k)][At(l)] = sums[At(t++)];
  return acc;
}

// A channel whose every one of the N pixels holds the same value (pixels the
// files do not hold count as 0) has no variance at all. Its covariances come
// out of the sums as rounding noise of either sign; they are set to their
// true value 0 so that nothing downstream divides by noise.
std::vector<int> ConstantChannels(const Accumulation& acc)
{
  std::vector<int> channels;
  for (int k = 0; k < PcaChannels; ++k) {
    const bool sameValue = acc.Rows == 0 || acc.Lowest[At(k)] == acc.Highest[At(k)];
    const bool allPixels = acc.Rows == PcaSide || acc.Highest[At(k)] == 0;
    if (sameValue && allPixels) channels.push_back(k + 1);
  }
  return channels;
}

PcaMatrix Covariance(const Accumulation& acc, const std::vector<int>& constant)
{
  PcaMatrix c{};
  for (int k = 0; k < PcaChannels; ++k)
    for (int l = k; l < PcaChannels; ++l) {
      c[At(k)][At(l)] = acc.Sums[At(k)][At(l)] - acc.Means[At(k)] * acc.Means[At(l)];
      c[At(l)][At(k)] = c[At(k)][At(l)];
    }
  for (int channel : constant)
    for (int l = 0; l < PcaChannels; ++l) {
      c[At(channel - 1)][At(l)] = 0.0;
      c[At(l)][At(channel - 1)] = 0.0;
    }
  return c;
}

void Rotate(PcaMatrix& a, PcaMatrix& v, int p, int q)
{
  const std::size_t pp = At(p);
  const std::size_t qq = At(q);
  const double app = a[pp][pp];
  const double aqq = a[qq][qq];
  const double apq = a[pp][qq];

  const double lambda = -apq;
  double mu = (app - aqq) / 2.0;
  double sign = mu >= 0.0 ? 1.0 : -1.0;
  if (std::abs(mu) <= Epsilon) {
    mu = 0.0;
    sign = 1.0;
  }
  const double omega = sign * lambda / std::sqrt(lambda * lambda + mu * mu);
  // |omega| <= 1 in exact arithmetic; the floor keeps a rounding excess
  // from reaching the square root.
  const double sine = omega / std::sqrt(2.0 * (1.0 + std::sqrt(std::max(0.0, 1.0 - omega * omega + Epsilon))));
  const double cosine = std::sqrt(1.0 - sine * sine);

  for (std::size_t i = 0; i < At(PcaChannels); ++i) {
    const double aip = a[i][pp];
    const double aiq = a[i][qq];
    a[i][pp] = aip * cosine - aiq * sine;
    a[i][qq] = aip * sine + aiq * cosine;
    const double vip = v[i][pp];
    const double viq = v[i][qq];
    v[i][pp] = vip * cosine - viq * sine;
    v[i][qq] = vip * sine + viq * cosine;
  }
  for (std::size_t i = 0; i < At(PcaChannels); ++i) {
    a[pp][i] = a[i][pp];
    a[qq][i] = a[i][qq];
  }
  // The 2 x 2 block from the values before the rotation.
  const double ss = sine * sine;
  const double cc = cosine * cosine;
  const double sc = sine * cosine;
  a[pp][pp] = app * cc + aqq * ss - 2.0 * apq * sc;
  a[qq][qq] = app * ss + aqq * cc + 2.0 * apq * sc;
  a[pp][qq] = (app - aqq) * sc + apq * (cc - ss);
  a[qq][pp] = a[pp][qq];
}

PcaMatrix Correlation(const PcaMatrix& c)
{
  // A channel without variance correlates with nothing: its entries are 0,
  // its diagonal too (the quotient would be 0 / 0).
  PcaMatrix r{};
  for (std::size_t k = 0; k < At(PcaChannels); ++k)
    for (std::size_t l = 0; l < At(PcaChannels); ++l) {
      const double product = c[k][k] * c[l][l];
      r[k][l] = c[k][k] > 0.0 && c[l][l] > 0.0 && product > 0.0 ? c[k][l] / std::sqrt(product) : 0.0;
    }
  return r;
}

// Largest eigenvalue first (the first of equal ones), each eigenvector
// column divided by its length.
void SortAndNormalise(PcaVector& lambda, PcaMatrix& v)
{
  for (std::size_t i = 0; i < At(PcaChannels); ++i) {
    std::size_t j = i;
    for (std::size_t k = i + 1; k < At(PcaChannels); ++k)
      if (lambda[k] > lambda[j]) j = k;
    for (std::size_t k = 0; k < At(PcaChannels); ++k) std::swap(v[k][i], v[k][j]);
    double length = 0.0;
    for (std::size_t k = 0; k < At(PcaChannels); ++k) length += v[k][i] * v[k][i];
    length = std::sqrt(length);
    if (length > 0.0)
      for (std::size_t k = 0; k < At(PcaChannels); ++k) v[k][i] /= length;
    std::swap(lambda[i], lambda[j]);
  }
}

void Transform(std::array<files::BinaryFile, PcaChannels>& inputs, const std::array<ChannelLut, PcaChannels>& tables,
               const PcaMatrix& v, const PcaVector& shiftedMeans, double scale,
               std::array<files::BinaryFile, PcaChannels>& outputs)
{
  ChannelRows reader(inputs, tables);
  std::array<RowBuffer, PcaChannels> out{};
  std::array<double, PcaChannels> x{};
  while (reader.Next()) {
    for (std::size_t j = 0; j < Row; ++j) {
      for (std::size_t k = 0; k < At(PcaChannels); ++k) x[k] = reader.rows[k][j];
      for (std::size_t i = 0; i < At(PcaChannels); ++i) {
        double sum = 0.0;
        for (std::size_t k = 0; k < At(PcaChannels); ++k) sum += x[k] * v[k][i];
        double y = (sum - shiftedMeans[i]) * scale + 127.0;
        y = std::clamp(y, 0.0, 255.0);
        out[i][j] = static_cast<std::uint8_t>(std::nearbyint(y));
      }
    }
    for (std::size_t i = 0; i < At(PcaChannels); ++i) outputs[i].Write(out[i].data(), Row);
  }
}

std::string Columns(const char* first, const char* rest)
{
  std::string line(first);
  for (int k = 1; k <= PcaChannels; ++k) line += (k == 1 ? "" : rest) + std::to_string(k);
  return line;
}

const std::string ChannelHeading = Columns("                Kan.", "     Kan.");
const std::string ComponentHeading = Columns("               Komp.", "    Komp.");

std::string Numbers(std::string line, const PcaVector& values, int decimals)
{
  for (double value : values) line += FixedDecimals(value, 10, decimals);
  return line;
}

// False when the print dialog was cancelled: nothing printed then.
bool PrintMatrices(Printer& printer, const Workspace& ws, const PcaResult& r, bool stretch, double scale)
{
  if (!printer.BeginDoc("HaKoTrans")) return false;
  FontSpec font;
  font.Name = "Courier New";
  font.PixelHeight = 11;
  font.Bold = true;
  printer.SetFont(font);

  auto matrixRows = [&](const PcaMatrix& m, int decimals) {
    for (int k = 0; k < PcaChannels; ++k)
      printer.WriteLine(Numbers("     Kan." + RightAligned(k + 1, 2), m[At(k)], decimals));
  };
  printer.WriteLine("     " + ws.ChannelFileNames[1]);
  printer.WriteLine();
  printer.WriteLine("     DATEN ZUR HAUPTKOMPONENTENTRANSFORMATION");
  printer.WriteLine();
  printer.WriteLine("     VARIANZ/KOVARIANZ-MATRIX");
  printer.WriteLine();
  printer.WriteLine(ChannelHeading);
  matrixRows(r.Covariance, 2);
  printer.WriteLine();
  printer.WriteLine("     MATRIX DER NORMIERTEN KORRELATIONSKOEFFIZIENTEN");
  printer.WriteLine();
  printer.WriteLine(ChannelHeading);
  matrixRows(r.Correlation, 5);
  printer.WriteLine();
  printer.WriteLine("     VEKTOR DER EIGENWERTE ");
  printer.WriteLine();
  printer.WriteLine(ComponentHeading);
  printer.WriteLine(Numbers("     VEKTOR", r.UnsortedEigenvalues, 2));
  printer.WriteLine("     VEKTOR DER SORTIERTEN EIGENWERTE ");
  printer.WriteLine(ComponentHeading);
  printer.WriteLine(Numbers("     VEKTOR", r.Eigenvalues, 2));
  printer.WriteLine();
  printer.WriteLine();
  printer.WriteLine("     MATRIX DER SORTIERTEN EIGENVEKTOREN");
  printer.WriteLine();
  printer.WriteLine(ComponentHeading);
  for (int i = 0; i < PcaChannels; ++i) {
    PcaVector column{};
    for (int k = 0; k < PcaChannels; ++k) column[At(k)] = r.Eigenvectors[At(k)][At(i)];
    printer.WriteLine(Numbers("     EiV=" + RightAligned(i + 1, 2), column, 5));
  }
  printer.WriteLine();
  printer.WriteLine();
  printer.WriteLine(std::string("     ORIGINALDATEN WURDEN ") + (stretch ? "GESTRECKT." : "NICHT GESTRECKT!"));
  printer.WriteLine();
  printer.WriteLine("     TRANSFORMIERTE DATEN SKALIERT MIT : " + FixedDecimals(scale, 4, 1));
  printer.EndDoc();
  return true;
}

}  // namespace

int DiagonaliseJacobi(PcaMatrix& a, PcaMatrix& v)
{
  double offDiagonal = 0.0;
  for (int q = 1; q < PcaChannels; ++q)
    for (int p = 0; p < q; ++p) offDiagonal += a[At(p)][At(q)] * a[At(p)][At(q)];
  double threshold = std::sqrt(2.0 * offDiagonal);
  const double thresholdEnd = threshold * Epsilon;
  int rotations = 0;
  while (threshold > thresholdEnd) {
    threshold /= PcaChannels;
    // Each rotation shrinks its element at least by the factor sqrt(epsilon),
    // so the sweeps end; the bound only guards against a threshold that
    // underflows to zero (an element of exactly 0 is never rotated: that
    // rotation would change nothing).
    for (int sweep = 0; sweep < 1000; ++sweep) {
      bool rotated = false;
      for (int q = 1; q < PcaChannels; ++q)
        for (int p = 0; p < q; ++p) {
          const double apq = a[At(p)][At(q)];
          if (apq != 0.0 && std::abs(apq) >= threshold) {
            Rotate(a, v, p, q);
            rotated = true;
            ++rotations;
          }
        }
      if (!rotated) break;
    }
  }
  return rotations;
}

std::string PcaInputStem(const Workspace& ws)
{
  const std::string& first = ws.ChannelFileNames[1];
  return first.substr(0, first.size() >= 5 ? first.size() - 5 : 0);
}

std::string PcaOutputName(const Workspace& ws, int k)
{
  const std::string file = files::NameOf(ws.ChannelFileNames[1]);
  const std::string name = file.substr(0, file.size() >= 5 ? file.size() - 5 : 0);
  return files::Join(ws.SetDir, "HK" + name + std::to_string(k) + ".img");
}

PcaResult RunPrincipalComponents(Workspace& ws, Printer& printer)
{
  return RunPrincipalComponents(ws, printer, ws.Bench.StretchLimits);
}

PcaResult RunPrincipalComponents(Workspace& ws, Printer& printer, const std::array<LimitPair, 9>& stretchLimits)
{
  PcaResult r;
  if (!ws.Bench.SetLoaded) return r;
  const std::string& first = ws.ChannelFileNames[1];
  const std::string extension = first.size() >= 3 ? first.substr(first.size() - 3) : first;
  if (extension != "img" && extension != "IMG") {
    r.Status = PcaStatus::WrongExtension;
    return r;
  }
  const PcaOptions options = ws.Bench.Pca;
  const std::array<ChannelLut, PcaChannels> tables = ChannelTables(options.Stretch, stretchLimits);

  const std::string stem = PcaInputStem(ws);
  std::array<files::BinaryFile, PcaChannels> inputs;
  for (int k = 0; k < PcaChannels; ++k) {
    const std::string name = stem + std::to_string(k + 1) + ".img";
    // Only a plain file counts, as when the set is loaded: a link to a
    // device would give empty channels, and opening a pipe would wait for
    // a writer for ever.
    std::optional<files::BinaryFile> file;
    if (files::IsFile(name)) file = files::BinaryFile::TryOpen(name, files::BinaryFile::Mode::Read);
    if (!file) {
      r.Status = PcaStatus::InputMissing;
      r.MissingInput = name;
      return r;
    }
    inputs[At(k)] = std::move(*file);
  }

  // Statistics.
  const Accumulation acc = Accumulate(inputs, tables);
  r.RowsRead = acc.Rows;
  r.Means = acc.Means;
  r.ZeroVarianceChannels = ConstantChannels(acc);
  r.Covariance = Covariance(acc, r.ZeroVarianceChannels);
  PcaMatrix a = r.Covariance;
  PcaMatrix v{};
  for (int k = 0; k < PcaChannels; ++k) v[At(k)][At(k)] = 1.0;
  DiagonaliseJacobi(a, v);
  for (int k = 0; k < PcaChannels; ++k) r.UnsortedEigenvalues[At(k)] = a[At(k)][At(k)];
  r.Correlation = Correlation(r.Covariance);
  r.Eigenvalues = r.UnsortedEigenvalues;
  SortAndNormalise(r.Eigenvalues, v);
  r.Eigenvectors = v;
  for (int i = 0; i < PcaChannels; ++i)
    for (int k = 0; k < PcaChannels; ++k) r.TransformedMeans[At(i)] += v[At(k)][At(i)] * r.Means[At(k)];

  // The component files.
  const int scale = std::clamp(options.Scale, 1, 10);
  const double s = scale / 10.0;
  std::array<files::BinaryFile, PcaChannels> outputs;
  for (int k = 0; k < PcaChannels; ++k) {
    const std::string name = PcaOutputName(ws, k + 1);
    ClearReadOnlyAttribute(ws, name);
    outputs[At(k)] = files::BinaryFile(name, files::BinaryFile::Mode::Write);
    r.FilesWritten.push_back(name);
  }
  Transform(inputs, tables, v, r.TransformedMeans, s, outputs);
  for (auto& file : outputs) file.Close();

  // The channels' descriptions go with them.
  for (int k = 1; k <= PcaChannels; ++k) {
    const std::string& doc = ws.ChannelDocNames[At(k)];
    if (doc.empty() || !files::IsFile(doc)) continue;
    const std::string component = PcaOutputName(ws, k);
    const std::string docCopy = component.substr(0, component.size() - 4) + ".doc";
    ClearReadOnlyAttribute(ws, docCopy);
    files::WriteLines(docCopy, files::ReadLines(doc));
    r.FilesWritten.push_back(docCopy);
  }

  r.Status = PcaStatus::Done;
  if (options.Print) {
    r.Printed = PrintMatrices(printer, ws, r, options.Stretch, s);
  }
  return r;
}

}  // namespace velumbra
