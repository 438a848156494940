#include "workbench/principal_components.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/printer.h"
#include "platform/replace_file.h"
#include "workspace/file_helpers.h"
#include "workspace/index_and_palettes.h"
#include "workspace/processor_variants.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr double Epsilon = 1.0E-9;
constexpr double PixelCount = PcaPixels;
constexpr std::size_t Row = PcaSide;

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
    for (std::size_t k = 0; k < At(PcaChannels); ++k) {
      for (int v = 0; v < 256; ++v) changes_[k] = changes_[k] || tables_[k][At(v)] != v;
      block_[k].resize(BlockBytes);
    }
  }

  bool Next()
  {
    if (rows_ >= PcaSide) return false;
    if (next_ == inBlock_ && !ReadBlock()) return false;
    for (std::size_t k = 0; k < At(PcaChannels); ++k) {
      const std::size_t start = next_ * Row;
      const std::size_t got = std::min(Row, held_[k] > start ? held_[k] - start : 0);
      RowBuffer& row = rows[k];
      const std::uint8_t* from = block_[k].data() + start;
      const ChannelLut& table = tables_[k];
      if (changes_[k])
        for (std::size_t j = 0; j < got; ++j) row[j] = table[from[j]];
      else
        std::copy(from, from + got, row.begin());
      std::fill(row.begin() + static_cast<std::ptrdiff_t>(got), row.end(), std::uint8_t{0});
    }
    ++next_;
    ++rows_;
    return true;
  }
  int RowsTaken() const { return rows_; }

  std::array<RowBuffer, PcaChannels> rows{};

 private:
  // The files are read a block of rows at a time (fewer, larger reads), the
  // same bytes as row by row: channel file 1 first, and the others only as
  // far as the rows that file 1 still has.
  static constexpr std::size_t BlockRows = 48;
  static constexpr std::size_t BlockBytes = BlockRows * Row;

  bool ReadBlock()
  {
    const std::size_t wanted = std::min(BlockRows, At(PcaSide - rows_)) * Row;
    held_[0] = inputs_[0].Read(block_[0].data(), wanted);
    inBlock_ = (held_[0] + Row - 1) / Row;  // a row counts when file 1 has a byte of it
    next_ = 0;
    if (inBlock_ == 0) return false;
    for (std::size_t k = 1; k < At(PcaChannels); ++k) held_[k] = inputs_[k].Read(block_[k].data(), inBlock_ * Row);
    return true;
  }

  std::array<files::BinaryFile, PcaChannels>& inputs_;
  const std::array<ChannelLut, PcaChannels>& tables_;
  std::array<bool, PcaChannels> changes_{};  // the table is not the identity
  std::array<std::vector<std::uint8_t>, PcaChannels> block_;
  std::array<std::size_t, PcaChannels> held_{};  // bytes of the block each file gave
  std::size_t inBlock_ = 0;                      // rows of the block
  std::size_t next_ = 0;                         // the next of them
  int rows_ = 0;
};

struct Accumulation {
  PcaVector Means{};
  PcaMatrix Sums{};  // S, upper triangle l >= k
  std::array<int, PcaChannels> Lowest{};
  std::array<int, PcaChannels> Highest{};
  int Rows = 0;
};

// x / N for a whole number x from 0 to 255 * 255, rounded exactly as the
// division rounds, without a division: 1 / N is split into a high part of
// 36 significant bits and the rest, so x * ShareHigh is exact (x has at most
// 16 bits) and the tiny x * ShareLow moves the sum onto the correctly rounded
// quotient. x / N is never closer to a halfway point between two doubles than
// 1 / 225 of their distance (N = 225 * 1024), far more than the error of the
// small term; the check below compares every x with the division itself.
constexpr double ShareHigh = 0x1.23456789ap-18;
constexpr double ShareLow = 0x1.79be02468acf1p-55;
constexpr double Share(double x) { return x * ShareHigh + x * ShareLow; }

constexpr bool SharesEqualQuotients()
{
  for (int x = 0; x <= 255 * 255; ++x)
    if (Share(x) != x / PixelCount) return false;
  return true;
}
static_assert(SharesEqualQuotients(), "x * ShareHigh + x * ShareLow must round as x / N for every product of bytes");

// The running sums of one pixel row k: column l < 7 pairs channel k with
// channel l (used for l >= k), column 7 holds channel k alone.
using SumRow = std::array<double, 8>;

// Adds x[k] * x8[l] / N to row[l] for l = From..7. From is even, so the
// columns go two by two.
template <std::size_t From>
void AddShares(SumRow& row, double xk, const SumRow& x8)
{
  static_assert(From % 2 == 0);
  for (std::size_t l = From; l < 8; ++l) row[l] += Share(xk * x8[l]);
}

// The terms of one row's pixels, pixel after pixel. Products of bytes are
// whole numbers below 2^16: exact in a double, and x[k] * 1 is x[k].
VELUMBRA_ALSO_AVX void AddRowShares(const std::array<RowBuffer, PcaChannels>& rows,
                                    std::array<SumRow, PcaChannels>& sums)
{
  for (std::size_t j = 0; j < Row; ++j) {
    SumRow x8;
    for (std::size_t k = 0; k < At(PcaChannels); ++k) x8[k] = rows[k][j];
    x8[7] = 1.0;
    AddShares<0>(sums[0], x8[0], x8);
    AddShares<0>(sums[1], x8[1], x8);
    AddShares<2>(sums[2], x8[2], x8);
    AddShares<2>(sums[3], x8[3], x8);
    AddShares<4>(sums[4], x8[4], x8);
    AddShares<4>(sums[5], x8[5], x8);
    AddShares<6>(sums[6], x8[6], x8);
  }
}

Accumulation Accumulate(std::array<files::BinaryFile, PcaChannels>& inputs,
                        const std::array<ChannelLut, PcaChannels>& tables)
{
  // Each pixel adds x[k] / N to m[k] and x[k] * x[l] / N to S[k][l], every
  // term divided on its own and added in pixel order. The sums sit in a
  // 7 x 8 square so that a pixel's terms are formed and added two at a time;
  // the three cells below the diagonal that the pairs touch are not used.
  std::array<SumRow, PcaChannels> sums{};
  Accumulation acc;
  acc.Lowest.fill(255);
  acc.Highest.fill(0);
  ChannelRows reader(inputs, tables);
  while (reader.Next()) {
    for (std::size_t k = 0; k < At(PcaChannels); ++k) {
      std::uint8_t lowest = 255, highest = 0;
      for (const std::uint8_t value : reader.rows[k]) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
      }
      acc.Lowest[k] = std::min<int>(acc.Lowest[k], lowest);
      acc.Highest[k] = std::max<int>(acc.Highest[k], highest);
    }
    AddRowShares(reader.rows, sums);
  }
  acc.Rows = reader.RowsTaken();
  for (std::size_t k = 0; k < At(PcaChannels); ++k) {
    acc.Means[k] = sums[k][7];
    for (std::size_t l = k; l < At(PcaChannels); ++l) acc.Sums[k][l] = sums[k][l];
  }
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

// nearbyint for 0 <= y <= 255 in the default rounding mode: adding 2^52
// leaves no bits below the units, so the sum is y rounded to the nearest
// whole number, halves to even, and taking 2^52 away again is exact.
constexpr double RoundingShift = 0x1p52;

// One row of the second pass: the values of its pixels and one component's
// rounded values, kept in one object so that the compiler sees that they
// cannot overlap.
struct RowWork {
  std::array<std::array<double, Row>, PcaChannels> X;  // [channel][pixel]
  std::array<double, Row> Out;                         // whole numbers 0..255
};

// Component i of the row into w.Out: the sum over the channels in order from
// 0 as for a single pixel, the same clamp, rounding to the nearest even
// whole number.
VELUMBRA_ALSO_AVX void ProjectRow(RowWork& w, const PcaMatrix& v, std::size_t i, double shift, double scale)
{
  const double v0 = v[0][i], v1 = v[1][i], v2 = v[2][i], v3 = v[3][i], v4 = v[4][i], v5 = v[5][i], v6 = v[6][i];
  for (std::size_t j = 0; j < Row; ++j) {
    double sum = 0.0;
    sum += w.X[0][j] * v0;
    sum += w.X[1][j] * v1;
    sum += w.X[2][j] * v2;
    sum += w.X[3][j] * v3;
    sum += w.X[4][j] * v4;
    sum += w.X[5][j] * v5;
    sum += w.X[6][j] * v6;
    const double y = (sum - shift) * scale + 127.0;
    // std::clamp(y, 0.0, 255.0), NaN and -0.0 included.
    const double low = y < 0.0 ? 0.0 : y;
    const double high = 255.0 < low ? 255.0 : low;
    w.Out[j] = (high + RoundingShift) - RoundingShift;
  }
}

void Transform(std::array<files::BinaryFile, PcaChannels>& inputs, const std::array<ChannelLut, PcaChannels>& tables,
               const PcaMatrix& v, const PcaVector& shiftedMeans, double scale,
               std::array<files::BinaryFile, PcaChannels>& outputs)
{
  // A row at a time, one component at a time over the whole row, which the
  // compiler takes several pixels at once. The component rows are collected
  // and written a block of rows at a time: the same bytes in the same order.
  constexpr std::size_t BlockRows = 48;
  auto work = std::make_unique<RowWork>();
  auto block = std::make_unique<std::array<std::array<std::uint8_t, BlockRows * Row>, PcaChannels>>();
  std::size_t rowsHeld = 0;
  const auto flush = [&] {
    for (std::size_t i = 0; i < At(PcaChannels); ++i) outputs[i].Write((*block)[i].data(), rowsHeld * Row);
    rowsHeld = 0;
  };
  ChannelRows reader(inputs, tables);
  while (reader.Next()) {
    for (std::size_t k = 0; k < At(PcaChannels); ++k)
      for (std::size_t j = 0; j < Row; ++j) work->X[k][j] = reader.rows[k][j];
    for (std::size_t i = 0; i < At(PcaChannels); ++i) {
      ProjectRow(*work, v, i, shiftedMeans[i], scale);
      std::uint8_t* to = (*block)[i].data() + rowsHeld * Row;
      for (std::size_t j = 0; j < Row; ++j) to[j] = static_cast<std::uint8_t>(static_cast<int>(work->Out[j]));
    }
    if (++rowsHeld == BlockRows) flush();
  }
  flush();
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
  // Components and description copies are written under temporary names
  // and replace the earlier ones together, once all are complete: a failed
  // transform leaves the earlier components as they were.
  files::StagedFiles staged;
  auto stage = [&](const std::string& name) {
    ClearReadOnlyAttribute(ws, name);
    r.FilesWritten.push_back(name);
    return staged.Stage(name);
  };
  try {
    std::array<files::BinaryFile, PcaChannels> outputs;
    for (int k = 0; k < PcaChannels; ++k)
      outputs[At(k)] = files::BinaryFile(stage(PcaOutputName(ws, k + 1)), files::BinaryFile::Mode::Write);
    Transform(inputs, tables, v, r.TransformedMeans, s, outputs);
    for (auto& file : outputs) file.Close();

    // The channels' descriptions go with them.
    for (int k = 1; k <= PcaChannels; ++k) {
      const std::string& doc = ws.ChannelDocNames[At(k)];
      if (doc.empty() || !files::IsFile(doc)) continue;
      const std::string component = PcaOutputName(ws, k);
      files::WriteLines(stage(component.substr(0, component.size() - 4) + ".doc"), files::ReadLines(doc));
    }
  } catch (const IoError& e) {
    throw staged.Retold(e);
  }
  staged.Commit();

  r.Status = PcaStatus::Done;
  if (options.Print) {
    r.Printed = PrintMatrices(printer, ws, r, options.Stretch, s);
  }
  return r;
}

}  // namespace velumbra
