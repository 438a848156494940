// The principal-component transform: statistics and eigen decomposition of a
// set with known covariance, the component files and description copies,
// zero-variance channels, refused runs, short files, the printout and the
// options dialog "HKTeingabe".
#include "workbench/principal_components.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "support/fixtures.h"
#include "support/recording_printer.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workbench/pca_dialog.h"
#include "workspace/index_and_palettes.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Each channel has Side x Side = 230400 bytes, which is why full component files are expected to
// have that size.
constexpr int Side = 480;

// Two patterns of mean 0 and variance 1 that are uncorrelated over the
// scene: a checkerboard and a split into an upper and a lower half.
int Checker(int x, int y) { return (x + y) % 2 == 0 ? 1 : -1; }
// Rows 0..239 give 1 and rows 240..479 give -1, so each value fills half the scene and the mean is
// 0.
int Halves(int, int y) { return y < Side / 2 ? 1 : -1; }

// Channel k = 100 + A[k] * checker + B[k] * halves. A is shared by all
// channels, B is orthogonal to it, so the covariance is A A^T + B B^T with
// the eigenvalues |A|^2 = 6300 and |B|^2 = 1000 and five zeros.
constexpr std::array<int, 7> A{30, 30, 30, 30, 30, 30, 30};
// B sums to zero, so A·B = 30 * 0 = 0. |A|^2 = 7 * 900 = 6300 and |B|^2 = 400+100+0+0+0+100+400 =
// 1000. Pixel values stay within 100 ± 50, so they fit a byte.
constexpr std::array<int, 7> B{20, 10, 0, 0, 0, -10, -20};

// Channels are counted from 1 and the arrays from 0, hence channel - 1.
std::uint8_t TwoPatterns(int channel, int x, int y)
{
  const auto k = static_cast<std::size_t>(channel - 1);
  return static_cast<std::uint8_t>(100 + A[k] * Checker(x, y) + B[k] * Halves(x, y));
}

// Used where a zero-variance channel could lead to a division by zero: every entry must be finite,
// with no NaN or infinity.
bool AllFinite(const PcaVector& v)
{
  return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}
bool AllFinite(const PcaMatrix& m)
{
  return std::all_of(m.begin(), m.end(), [](const PcaVector& v) { return AllFinite(v); });
}

class PrincipalComponentsTest : public ::testing::Test, protected test::TestContext {
 protected:
  // The names are set in the constructor so every test starts with a loaded, named set.
  // RefusedRunsWriteNothing calls NameTheSet again to undo the previous case's change.
  PrincipalComponentsTest() { NameTheSet(); }

  void NameTheSet()
  {
    Workspace& ws = *ws_;
    // Without SetLoaded the run refuses with NoSetLoaded, as the first refused case shows.
    ws.Bench.SetLoaded = true;
    ws.SetDir = dir_.Path() + "/";
    // The names as loading forms them; the files on disk are in lower case.
    for (int k = 0; k <= 9; ++k) {
      // The names end in upper-case .IMG/.DOC while the files are written in lower case. The run
      // must still find them, though a mixed-case ".Img" is refused.
      ws.ChannelFileNames[static_cast<std::size_t>(k)] = dir_ / ("scene" + std::to_string(k) + ".IMG");
      ws.ChannelDocNames[static_cast<std::size_t>(k)] = dir_ / ("scene" + std::to_string(k) + ".DOC");
    }
  }

  // Rows below Side write a short file, for the tests on files that end early.
  void WriteSet(const test::ChannelPixelFunction& pixel = TwoPatterns, int rows = Side)
  {
    for (int k = 1; k <= 7; ++k) WriteChannel(k, [&](int x, int y) { return pixel(k, x, y); }, rows);
  }
  void WriteChannel(int k, const test::PixelFunction& pixel, int rows = Side)
  {
    test::MakeRawImg(dir_ / ("scene" + std::to_string(k) + ".img"), Side, rows, pixel);
  }
  void WriteDocs()
  {
    for (int k = 1; k <= 7; ++k)
      files::WriteLines(dir_ / ("scene" + std::to_string(k) + ".doc"),
                        {"satellit: LANDSAT5 12-05-2003 KAN" + std::to_string(k), "kanal   : " + std::to_string(k)});
  }

  // printer_ comes from TestContext and records what is printed, the lines and the fonts.
  PcaResult Run() { return RunPrincipalComponents(*ws_, printer_); }

  // Component k is read from the file named "HK" plus the set's channel file name.
  std::string Component(int k) const { return files::ReadAll(dir_ / ("HKscene" + std::to_string(k) + ".img")); }
  static std::uint8_t ByteAt(const std::string& file, int x, int y)
  {
    // Files are row-major with one byte per pixel, so (x, y) is at y * 480 + x. For example (0,
    // 479) is at 229920.
    return static_cast<std::uint8_t>(file[static_cast<std::size_t>(y * Side + x)]);
  }
  std::vector<std::string> HkFiles() const
  {
    std::vector<std::string> names;
    // Lists every HK entry in the folder: after a full run with descriptions there are 7 images
    // and 7 copies, 14 in all.
    for (const files::DirEntry& e : files::List(dir_ / "HK*")) names.push_back(e.Name);
    return names;
  }

  test::TempDir dir_;
};

TEST_F(PrincipalComponentsTest, KnownCovarianceGivesSortedEigenvaluesAndOrthonormalVectors)
{
  WriteSet();
  const PcaResult r = Run();
  ASSERT_EQ(r.Status, PcaStatus::Done);
  EXPECT_EQ(r.RowsRead, Side);
  EXPECT_TRUE(r.ZeroVarianceChannels.empty());

  double trace = 0.0;
  for (std::size_t k = 0; k < 7; ++k) {
    // Both patterns have mean 0 over the whole scene, so every channel's mean is its offset of
    // 100.
    EXPECT_NEAR(r.Means[k], 100.0, 1e-9);
    // The two patterns are uncorrelated and have variance 1, so entry (k, l) is A[k]A[l] +
    // B[k]B[l]. For example (1, 2) is 900 + 200 = 1100.
    for (std::size_t l = 0; l < 7; ++l) EXPECT_NEAR(r.Covariance[k][l], A[k] * A[l] + B[k] * B[l], 1e-6);
    trace += r.Covariance[k][k];
  }
  double sum = 0.0;
  for (double lambda : r.Eigenvalues) sum += lambda;
  // The eigenvalues sum to the trace, 7 * 900 + 1000 = 7300.
  EXPECT_NEAR(sum, trace, 1e-6);
  // Checked over the reversed range, which means the eigenvalues must be in descending order.
  EXPECT_TRUE(std::is_sorted(r.Eigenvalues.rbegin(), r.Eigenvalues.rend()));
  EXPECT_NEAR(r.Eigenvalues[0], 6300.0, 1e-4);
  EXPECT_NEAR(r.Eigenvalues[1], 1000.0, 1e-4);
  for (std::size_t i = 2; i < 7; ++i) EXPECT_NEAR(r.Eigenvalues[i], 0.0, 1e-4);
  // The unsorted eigenvalues are the same values in another order.
  PcaVector unsorted = r.UnsortedEigenvalues;
  std::sort(unsorted.rbegin(), unsorted.rend());
  for (std::size_t i = 0; i < 7; ++i) EXPECT_NEAR(unsorted[i], r.Eigenvalues[i], 1e-9);

  const PcaMatrix& v = r.Eigenvectors;
  for (std::size_t i = 0; i < 7; ++i)
    for (std::size_t j = 0; j < 7; ++j) {
      double dot = 0.0;
      // Eigenvectors are the columns of v, so the dot product runs over the row index k.
      for (std::size_t k = 0; k < 7; ++k) dot += v[k][i] * v[k][j];
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-9) << "columns " << i << ", " << j;
    }
  // The first component is the shared checkerboard: equal weights 1/sqrt 7.
  for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(std::abs(v[k][0]), 1.0 / std::sqrt(7.0), 1e-6);
  // Column 1 is B / |B|, for example 20 / sqrt 1000 ≈ 0.632 for channel 1.
  for (std::size_t k = 0; k < 7; ++k) EXPECT_NEAR(std::abs(v[k][1]), std::abs(B[k]) / std::sqrt(1000.0), 1e-6);
  // Correlation: 1 on the diagonal, within -1..1 elsewhere.
  for (std::size_t k = 0; k < 7; ++k) {
    EXPECT_NEAR(r.Correlation[k][k], 1.0, 1e-12);
    for (std::size_t l = 0; l < 7; ++l) EXPECT_LE(std::abs(r.Correlation[k][l]), 1.0 + 1e-12);
  }
}

// In these bounds s is the Scale option divided by ten: the printout shows the default Scale 3 as
// 0.3. The distance 30 sqrt 7 ≈ 79.37 times 0.1 gives 127 ± 8, which is 119 and 135.
struct ScaleCase {
  int Scale;
  std::uint8_t Low;   // round(127 - s * 30 sqrt 7)
  std::uint8_t High;  // round(127 + s * 30 sqrt 7)
};

class PrincipalComponentsScaleTest : public PrincipalComponentsTest,
                                     public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(PrincipalComponentsScaleTest, ComponentFilesCarryThePatternsScaledAroundGrey127)
{
  WriteSet();
  WriteDocs();
  ws_->Bench.Pca.Scale = GetParam().Scale;
  const PcaResult r = Run();
  ASSERT_EQ(r.Status, PcaStatus::Done);

  for (int k = 1; k <= 7; ++k) EXPECT_EQ(files::SizeOf(dir_ / ("HKscene" + std::to_string(k) + ".img")), 230400);
  // Component 1 follows the checkerboard, whatever the eigenvector's sign.
  const std::string first = Component(1);
  // Pixels (0, 0) and (1, 0) lie on opposite checker squares. The sign of the eigenvector only
  // swaps which one is Low, so a set is compared.
  const std::set<int> firstValues{ByteAt(first, 0, 0), ByteAt(first, 1, 0)};
  EXPECT_EQ(firstValues, (std::set<int>{GetParam().Low, GetParam().High}));
  // (0, 0), (1, 1) and (478, 478) all have an even x + y, so they lie on the same checker square.
  EXPECT_EQ(ByteAt(first, 0, 0), ByteAt(first, 1, 1));
  EXPECT_EQ(ByteAt(first, 0, 0), ByteAt(first, 478, 479 - 1));
  // Component 2 follows the halves only.
  const std::string second = Component(2);
  // The checker is orthogonal to B, so it adds nothing to component 2. Only the half decides, and
  // (0, 479) lies in the other half.
  EXPECT_EQ(ByteAt(second, 0, 0), ByteAt(second, 1, 0));
  EXPECT_NE(ByteAt(second, 0, 0), ByteAt(second, 0, 479));
  // Components 3..7 hold no variance: constant 127.
  for (int k = 3; k <= 7; ++k) {
    const std::string c = Component(k);
    EXPECT_TRUE(std::all_of(c.begin(), c.end(), [](char b) { return static_cast<std::uint8_t>(b) == 127; }))
        << "component " << k;
  }
  // The description copies.
  for (int k = 1; k <= 7; ++k)
    EXPECT_EQ(files::ReadLines(dir_ / ("HKscene" + std::to_string(k) + ".doc")),
              files::ReadLines(dir_ / ("scene" + std::to_string(k) + ".doc")));
  // The run writes 7 component images and 7 description copies.
  EXPECT_EQ(r.FilesWritten.size(), 14u);
}

// Scale 3 gives 0.3 * 79.37 ≈ 23.8, so 103 and 151. Scale 10 gives 79.37, so 48 and 206.
INSTANTIATE_TEST_SUITE_P(Scales, PrincipalComponentsScaleTest,
                         ::testing::Values(ScaleCase{1, 119, 135}, ScaleCase{3, 103, 151}, ScaleCase{10, 48, 206}));

TEST_F(PrincipalComponentsTest, SevenIdenticalChannelsLeaveOneComponent)
{
  WriteSet([](int, int x, int y) { return static_cast<std::uint8_t>(100 + 30 * Checker(x, y)); });
  ws_->Bench.Pca.Scale = 10;
  const PcaResult r = Run();
  ASSERT_EQ(r.Status, PcaStatus::Done);
  // All seven channels are equal, so the only eigenvalue is 7 * 30^2 = 6300.
  EXPECT_NEAR(r.Eigenvalues[0], 6300.0, 1e-4);
  for (std::size_t i = 1; i < 7; ++i) EXPECT_NEAR(r.Eigenvalues[i], 0.0, 1e-4);
  // A pixel's distance from the mean, 30 in every channel, becomes 30 sqrt 7.
  const std::set<int> values{ByteAt(Component(1), 0, 0), ByteAt(Component(1), 1, 0)};
  // With Scale 10 the factor is 1, and 30 sqrt 7 ≈ 79.37 rounds to 79 around 127.
  EXPECT_EQ(values, (std::set<int>{127 - 79, 127 + 79}));
  for (int k = 2; k <= 7; ++k) EXPECT_EQ(ByteAt(Component(k), 5, 7), 127);
}

TEST_F(PrincipalComponentsTest, ConstantChannelGetsCorrelationZeroAndTheRunGoesOn)
{
  // Channel 4 is constant, so its standard deviation is 0. Its correlations would need a division
  // by zero.
  WriteSet([](int k, int x, int y) { return k == 4 ? std::uint8_t{77} : TwoPatterns(k, x, y); });
  ws_->Bench.Pca.Print = true;
  const PcaResult r = Run();
  ASSERT_EQ(r.Status, PcaStatus::Done);
  // The constant channel is reported by its 1-based number. Its correlation row and column are 0
  // and its diagonal is not 1, while the run still writes all seven components.
  EXPECT_EQ(r.ZeroVarianceChannels, std::vector<int>{4});
  EXPECT_TRUE(AllFinite(r.Correlation) && AllFinite(r.Covariance) && AllFinite(r.Eigenvectors));
  EXPECT_TRUE(AllFinite(r.Eigenvalues) && AllFinite(r.TransformedMeans));
  for (std::size_t l = 0; l < 7; ++l) {
    EXPECT_EQ(r.Correlation[3][l], 0.0);
    EXPECT_EQ(r.Correlation[l][3], 0.0);
    EXPECT_EQ(r.Covariance[3][l], 0.0);
  }
  EXPECT_NEAR(r.Correlation[0][0], 1.0, 1e-12);
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(files::SizeOf(dir_ / ("HKscene" + std::to_string(k) + ".img")), 230400);
  // With Print on, no printed number may come out as "nan" or "inf".
  for (const std::string& line : printer_.Lines()) {
    EXPECT_EQ(line.find("nan"), std::string::npos) << line;
    EXPECT_EQ(line.find("inf"), std::string::npos) << line;
  }
}

TEST_F(PrincipalComponentsTest, RefusedRunsWriteNothing)
{
  struct Case {
    const char* What;
    std::function<void(Workspace&)> Spoil;
    PcaStatus Expected;
  };
  // Each case changes one thing in an otherwise valid set. The TIF name is refused by extension,
  // and so is ".Img" in mixed case.
  const std::vector<Case> cases{
      {"no set loaded", [](Workspace& ws) { ws.Bench.SetLoaded = false; }, PcaStatus::NoSetLoaded},
      {"TIFF set",
       [this](Workspace& ws) { ws.ChannelFileNames[1] = dir_ / "scene1.TIF"; },
       PcaStatus::WrongExtension},
      {"mixed-case extension",
       [this](Workspace& ws) { ws.ChannelFileNames[1] = dir_ / "scene1.Img"; },
       PcaStatus::WrongExtension},
      {"channel 5 missing", [this](Workspace&) { files::Remove(dir_ / "scene5.img"); }, PcaStatus::InputMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The set, the descriptions and the names are rebuilt for every case, so the previous case's
    // change does not carry over.
    WriteSet();
    WriteDocs();
    NameTheSet();
    c.Spoil(*ws_);
    ws_->Bench.Pca.Print = true;
    const PcaResult r = Run();
    EXPECT_EQ(r.Status, c.Expected);
    EXPECT_TRUE(r.FilesWritten.empty());
    EXPECT_TRUE(HkFiles().empty());
    // Print is on, yet a refused run opens no print document.
    EXPECT_EQ(printer_.Documents(), 0);
  }
}

TEST_F(PrincipalComponentsTest, AComponentThatCannotBeWrittenLeavesTheEarlierComponents)
{
  WriteSet();
  WriteDocs();
  ASSERT_EQ(Run().Status, PcaStatus::Done);
  const std::string first = Component(1);
  // A folder where the description copy of component 6 goes.
  files::Remove(dir_ / "HKscene6.doc");
  // A folder in place of the description copy of component 6 makes that write fail.
  files::MakeDirectories(dir_ / "HKscene6.doc");
  // The second set swaps x and y in each channel.
  WriteSet([](int channel, int x, int y) { return static_cast<std::uint8_t>(TwoPatterns(channel, y, x)); });
  try {
    Run();
    ADD_FAILURE() << "the run went on";
  } catch (const IoError& e) {
    // The IoError must name HKscene6.doc itself.
    EXPECT_EQ(files::NameOf(e.FileName()), "HKscene6.doc") << "named by the user's name, not the temporary one";
  }
  EXPECT_EQ(Component(1), first);
  // 7 images, 6 copies and the HKscene6.doc folder make 14 entries, so any extra file would show
  // up here.
  EXPECT_EQ(HkFiles().size(), 14u) << "no temporary file stays";
}

TEST_F(PrincipalComponentsTest, ShortChannelFileCountsOverTheWholeScene)
{
  // Channel 3 holds only 100 rows of 200: its mean over N = 230400 pixels
  // is 200 * 48000 / 230400; the other channels are full.
  WriteSet();
  // Channel 3 has only 100 rows * 480 = 48000 bytes. The pixels it lacks count as 0, so the mean
  // is 200 * 48000 / 230400 ≈ 41.67.
  WriteChannel(3, [](int, int) { return std::uint8_t{200}; }, 100);
  const PcaResult r = Run();
  ASSERT_EQ(r.Status, PcaStatus::Done);
  // Channel 1 is full, so all 480 rows are read.
  EXPECT_EQ(r.RowsRead, Side);
  EXPECT_NEAR(r.Means[2], 200.0 * 48000.0 / 230400.0, 1e-9);
  EXPECT_TRUE(r.ZeroVarianceChannels.empty());  // 200 in some pixels, nothing in the rest
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(files::SizeOf(dir_ / ("HKscene" + std::to_string(k) + ".img")), 230400);
}

TEST_F(PrincipalComponentsTest, ShortFirstChannelEndsBothPasses)
{
  // Channel 1 ends in the middle of row 101: 101 rows are taken, the last
  // one completed with zeros, and the components have 101 rows.
  WriteSet();
  // The file holds 100 * 480 + 240 = 48240 bytes and ends halfway through row 101.
  files::WriteAll(dir_ / "scene1.img", std::string(100 * Side + 240, '\x64'));
  const PcaResult r = Run();
  ASSERT_EQ(r.Status, PcaStatus::Done);
  EXPECT_EQ(r.RowsRead, 101);
  // The sum covers only the bytes present but is divided by the full 230400.
  EXPECT_NEAR(r.Means[0], 100.0 * (100 * Side + 240) / 230400.0, 1e-9);
  // The component files have 101 * 480 = 48480 bytes.
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(files::SizeOf(dir_ / ("HKscene" + std::to_string(k) + ".img")), 101 * Side);
}

TEST_F(PrincipalComponentsTest, StretchOptionWorksOnTheStretchedValues)
{
  // Channel values 70 and 130 through the stretch 50..150.
  WriteSet([](int, int x, int y) { return static_cast<std::uint8_t>(100 + 30 * Checker(x, y)); });
  // All nine limit pairs are 50..150, and the test's own StretchLut built from them gives the
  // expected values.
  std::array<LimitPair, 9> limits{};
  for (auto& pair : limits) pair = {50, 150};
  StretchLut lut{};
  StretchTable(50, 150, lut);
  ws_->Bench.Pca.Stretch = true;
  ws_->Bench.Pca.Print = true;
  const PcaResult r = RunPrincipalComponents(*ws_, printer_, limits);
  ASSERT_EQ(r.Status, PcaStatus::Done);
  // Half of the pixels are 70 and half are 130, so the stretched mean lies halfway between lut[70]
  // and lut[130], and the variance is the square of the half-difference.
  const double half = (lut[70] + lut[130]) / 2.0;
  EXPECT_NEAR(r.Means[0], half, 1e-9);
  EXPECT_NEAR(r.Covariance[0][0], (lut[130] - half) * (lut[130] - half), 1e-6);
  const std::vector<std::string> lines = printer_.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "     ORIGINALDATEN WURDEN GESTRECKT."), lines.end());
}

TEST_F(PrincipalComponentsTest, PrintoutListsTheMatrices)
{
  WriteSet();
  ws_->Bench.Pca.Print = true;
  const PcaResult r = Run();
  ASSERT_TRUE(r.Printed);
  EXPECT_EQ(printer_.FinishedDocuments(), 1);
  const std::vector<std::string> lines = printer_.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "     " + ws_->ChannelFileNames[1]);
  // With the default Scale 3 the last line states the factor 0.3.
  EXPECT_EQ(lines.back(), "     TRANSFORMIERTE DATEN SKALIERT MIT :  0.3");
  const std::string channelHeading =
      "                Kan.1     Kan.2     Kan.3     Kan.4     Kan.5     Kan.6     Kan.7";
  auto find = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text); };
  auto covariance = find("     VARIANZ/KOVARIANZ-MATRIX");
  ASSERT_NE(covariance, lines.end());
  // The covariance title is followed by one line, then the channel heading, and then row Kan. 1.
  EXPECT_EQ(*(covariance + 2), channelHeading);
  // Kan. 1: 30*30 + 20*20 = 1300 on the diagonal, then 30*30 + 20*10 = 1100, ...
  EXPECT_EQ(*(covariance + 3), "     Kan. 1   1300.00   1100.00    900.00    900.00    900.00    700.00    500.00");
  auto correlation = find("     MATRIX DER NORMIERTEN KORRELATIONSKOEFFIZIENTEN");
  ASSERT_NE(correlation, lines.end());
  // At +6 is row Kan. 4: 900 / sqrt(900 * 1300) ≈ 0.83205 against channel 1.
  EXPECT_EQ((correlation + 6)->substr(0, 21), "     Kan. 4   0.83205");
  auto sorted = find("     VEKTOR DER SORTIERTEN EIGENWERTE ");
  ASSERT_NE(sorted, lines.end());
  EXPECT_EQ(*(sorted + 1),
            "               Komp.1    Komp.2    Komp.3    Komp.4    Komp.5    Komp.6    Komp.7");
  EXPECT_EQ((sorted + 2)->substr(0, 35), "     VEKTOR   6300.00   1000.00    ");
  auto vectors = find("     MATRIX DER SORTIERTEN EIGENVEKTOREN");
  ASSERT_NE(vectors, lines.end());
  EXPECT_EQ((vectors + 3)->substr(0, 11), "     EiV= 1");
  // An eigenvector row is 81 characters wide: an indented label and seven fixed-width columns.
  EXPECT_EQ((vectors + 3)->size(), 81u);
  EXPECT_NE(find("     ORIGINALDATEN WURDEN NICHT GESTRECKT!"), lines.end());
  // Every printed item uses bold Courier New at 11 pixels.
  for (const test::PrintedItem& item : printer_.Items()) {
    EXPECT_EQ(item.Font.Name, "Courier New");
    EXPECT_EQ(item.Font.PixelHeight, 11);
    EXPECT_TRUE(item.Font.Bold);
  }
}

TEST_F(PrincipalComponentsTest, CancelledPrintDialogPrintsNothingButKeepsTheFiles)
{
  WriteSet();
  ws_->Bench.Pca.Print = true;
  // The printing dialog is cancelled: nothing is printed, but the component files are still
  // written.
  printer_.CancelDialog = true;
  const PcaResult r = Run();
  EXPECT_EQ(r.Status, PcaStatus::Done);
  EXPECT_FALSE(r.Printed);
  EXPECT_TRUE(printer_.Items().empty());
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(files::SizeOf(dir_ / ("HKscene" + std::to_string(k) + ".img")), 230400);
}

TEST_F(PrincipalComponentsTest, NoPrintOptionNoDocument)
{
  WriteSet();
  EXPECT_FALSE(Run().Printed);
  EXPECT_EQ(printer_.Documents(), 0);
}

// --- The Jacobi method on its own ---

// An eigen solver of its own for the cross-check: cyclic Jacobi rotations
// until the off-diagonal part vanishes to machine precision.
void ReferenceEigen(PcaMatrix a, PcaVector& values, PcaMatrix& vectors)
{
  // a is taken by value, so the caller's matrix stays as it was.
  constexpr std::size_t n = PcaChannels;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) vectors[i][j] = i == j ? 1.0 : 0.0;
  // At most 100 sweeps over all (p, q) pairs. The loop stops earlier once the off-diagonal sum of
  // squares is at most 1e-30 of the whole matrix's.
  for (int sweep = 0; sweep < 100; ++sweep) {
    double off = 0.0, all = 0.0;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) {
        all += a[i][j] * a[i][j];
        if (i != j) off += a[i][j] * a[i][j];
      }
    if (off <= 1e-30 * all) break;
    for (std::size_t p = 0; p < n; ++p)
      for (std::size_t q = p + 1; q < n; ++q) {
        // A pair that is already zero needs no rotation, and theta would divide by zero.
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        // t is the smaller root of t^2 + 2 theta t - 1 = 0, which keeps the angle at or below 45
        // degrees. With equal diagonal entries, theta = 0 and t = 1.
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), sn = t * c;
        // The rotation is applied to the columns and then to the rows, that is J^T A J. This makes
        // a[p][q] zero.
        for (std::size_t k = 0; k < n; ++k) {  // columns p and q
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - sn * akq;
          a[k][q] = sn * akp + c * akq;
        }
        for (std::size_t k = 0; k < n; ++k) {  // rows p and q
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - sn * aqk;
          a[q][k] = sn * apk + c * aqk;
        }
        // The rotations are gathered in vectors, so its columns become the eigenvectors of the
        // original matrix.
        for (std::size_t k = 0; k < n; ++k) {
          const double vkp = vectors[k][p], vkq = vectors[k][q];
          vectors[k][p] = c * vkp - sn * vkq;
          vectors[k][q] = sn * vkp + c * vkq;
        }
      }
  }
  // The eigenvalues come out unsorted, in the order of the diagonal.
  for (std::size_t i = 0; i < n; ++i) values[i] = a[i][i];
}

TEST_F(PrincipalComponentsTest, AgreesWithAnIndependentEigenSolverOnCorrelatedChannels)
{
  // Seven channels mixing three smooth patterns with different weights,
  // plus a little texture: correlated, with distinct eigenvalues.
  auto pattern = [](int which, int x, int y) {
    switch (which) {
      case 0: return std::sin(x / 37.0) * 30.0;
      case 1: return std::cos(y / 23.0) * 20.0;
      default: return ((x * 7 + y * 13) % 11 - 5) * 2.0;
    }
  };
  const double weights[7][3] = {{1.0, 0.2, 0.1}, {0.9, 0.4, 0.3}, {0.8, 0.6, 0.2}, {0.3, 1.0, 0.5},
                                {0.1, 0.8, 0.9}, {0.5, 0.5, 1.0}, {0.7, 0.1, 0.6}};
  WriteSet([&](int k, int x, int y) {
    double v = 120.0;
    for (int w = 0; w < 3; ++w) v += weights[k - 1][w] * pattern(w, x, y);
    // The sum of the weighted patterns is rounded to a byte.
    return static_cast<std::uint8_t>(std::lround(v));
  });
  const PcaResult r = Run();
  ASSERT_EQ(r.Status, PcaStatus::Done);

  // The covariance, computed here over the files.
  std::array<std::string, 7> data;
  for (int k = 1; k <= 7; ++k) data[static_cast<std::size_t>(k - 1)] = files::ReadAll(dir_ / ("scene" + std::to_string(k) + ".img"));
  PcaVector mean{};
  PcaMatrix covariance{};
  // The covariance divides by N = 230400, with no N - 1, to match the values the run reports.
  const double count = 230400.0;
  for (std::size_t i = 0; i < 7; ++i) {
    double sum = 0;
    for (unsigned char c : data[i]) sum += c;
    mean[i] = sum / count;
  }
  for (std::size_t i = 0; i < 7; ++i)
    for (std::size_t j = 0; j < 7; ++j) {
      double sum = 0;
      for (std::size_t p = 0; p < 230400; ++p)
        sum += (static_cast<unsigned char>(data[i][p]) - mean[i]) * (static_cast<unsigned char>(data[j][p]) - mean[j]);
      covariance[i][j] = sum / count;
      // The tolerance grows with the variance of channel i, plus 1 so that it is never zero.
      EXPECT_NEAR(r.Covariance[i][j], covariance[i][j], 1e-6 * std::fabs(covariance[i][i] + 1.0)) << i << "," << j;
    }

  PcaVector values{};
  PcaMatrix vectors{};
  ReferenceEigen(covariance, values, vectors);
  std::array<std::size_t, 7> order{0, 1, 2, 3, 4, 5, 6};
  // order lists the indices of the reference eigenvalues from largest to smallest, to pair them
  // with the run's sorted ones.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
  const double largest = values[order[0]];
  for (std::size_t c = 0; c < 7; ++c) {
    EXPECT_NEAR(r.Eigenvalues[c], values[order[c]], 1e-6 * largest) << "eigenvalue " << c;
    // Eigenvectors agree up to their sign where the eigenvalue stands apart.
    if (values[order[c]] < 1e-3 * largest) continue;
    double dot = 0;
    for (std::size_t k = 0; k < 7; ++k) dot += r.Eigenvectors[k][c] * vectors[k][order[c]];
    // |dot| = 1 means the two unit vectors are equal up to their sign.
    EXPECT_NEAR(std::fabs(dot), 1.0, 1e-6) << "eigenvector " << c;
  }
}

TEST(PrincipalComponentsJacobiTest, DiagonalisesSymmetricMatrices)
{
  struct Case {
    const char* What;
    PcaMatrix Matrix;
  };
  PcaMatrix diagonal{};
  for (std::size_t k = 0; k < 7; ++k) diagonal[k][k] = 7.0 - static_cast<double>(k);
  // Equal diagonal entries at positions 2 and 5 make the difference of the diagonal entries zero
  // for that pair.
  PcaMatrix equalDiagonal{};  // a block [[2, 1], [1, 2]]: mu = 0
  for (std::size_t k = 0; k < 7; ++k) equalDiagonal[k][k] = 2.0;
  equalDiagonal[2][5] = equalDiagonal[5][2] = 1.0;
  PcaMatrix dense{};
  for (std::size_t k = 0; k < 7; ++k)
    for (std::size_t l = 0; l < 7; ++l) dense[k][l] = 1.0 / (1.0 + static_cast<double>(k + l)) + (k == l ? 3.0 : 0.0);
  for (const Case& c : {Case{"diagonal", diagonal}, Case{"equal diagonal", equalDiagonal}, Case{"dense", dense}}) {
    SCOPED_TRACE(c.What);
    PcaMatrix a = c.Matrix;
    PcaMatrix v{};
    for (std::size_t k = 0; k < 7; ++k) v[k][k] = 1.0;
    // DiagonaliseJacobi returns its number of rotations. A matrix that is already diagonal needs
    // none.
    const int rotations = DiagonaliseJacobi(a, v);
    if (std::string(c.What) == "diagonal") {
      EXPECT_EQ(rotations, 0);
    }
    // M v_i = a_ii v_i for every column, and the columns are orthonormal.
    for (std::size_t i = 0; i < 7; ++i) {
      for (std::size_t k = 0; k < 7; ++k) {
        double mv = 0.0;
        for (std::size_t l = 0; l < 7; ++l) mv += c.Matrix[k][l] * v[l][i];
        // The check uses the untouched matrix c.Matrix, while the diagonal of a holds the
        // eigenvalues after the call.
        EXPECT_NEAR(mv, a[i][i] * v[k][i], 1e-7);
      }
      for (std::size_t j = 0; j < 7; ++j) {
        double dot = 0.0;
        for (std::size_t k = 0; k < 7; ++k) dot += v[k][i] * v[k][j];
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-7);
      }
    }
  }
  // The block's eigenvalues 3 and 1.
  PcaMatrix a = equalDiagonal;
  PcaMatrix v{};
  for (std::size_t k = 0; k < 7; ++k) v[k][k] = 1.0;
  DiagonaliseJacobi(a, v);
  // The block [[2, 1], [1, 2]] has eigenvalues 3 and 1. The other diagonal entries stay at 2.
  EXPECT_NEAR(std::max(a[2][2], a[5][5]), 3.0, 1e-7);
  EXPECT_NEAR(std::min(a[2][2], a[5][5]), 1.0, 1e-7);
}

// --- The options dialog ---

class HKTeingabeTest : public ::testing::Test, protected test::TestContext {};

TEST_F(HKTeingabeTest, ControlsRoundTripTheOptions)
{
  // The order of the fields is Stretch, Print, Scale: CheckBox1 shows Stretch, CheckBox2 Print and
  // SpinEdit1 the Scale.
  ws_->Bench.Pca = {true, false, 7};
  THKTeingabe dialog(ctx_);
  EXPECT_EQ(dialog.windowTitle(), "HKTeingabe");
  EXPECT_TRUE(dialog.CheckBox1->isChecked());
  EXPECT_FALSE(dialog.CheckBox2->isChecked());
  EXPECT_EQ(dialog.SpinEdit1->value(), 7);
  EXPECT_EQ(dialog.SpinEdit1->minimum(), 1);
  // The Scale is limited to 1..10, which is 0.1 to 1.0 as a factor.
  EXPECT_EQ(dialog.SpinEdit1->maximum(), 10);

  dialog.CheckBox1->setChecked(false);
  dialog.CheckBox2->setChecked(true);
  dialog.SpinEdit1->setValue(10);
  // Onreture copies the controls back into ws.Bench.Pca.
  dialog.Onreture();
  EXPECT_FALSE(ws_->Bench.Pca.Stretch);
  EXPECT_TRUE(ws_->Bench.Pca.Print);
  EXPECT_EQ(ws_->Bench.Pca.Scale, 10);
}

TEST_F(HKTeingabeTest, StartsFromTheWorkbenchDefaults)
{
  THKTeingabe dialog(ctx_);
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_FALSE(dialog.CheckBox2->isChecked());
  // The workbench defaults are no stretch, no print and Scale 3.
  EXPECT_EQ(dialog.SpinEdit1->value(), 3);
  // "zurück" without changes keeps them.
  dialog.Onreture();
  EXPECT_EQ(ws_->Bench.Pca.Scale, 3);
  EXPECT_FALSE(ws_->Bench.Pca.Stretch || ws_->Bench.Pca.Print);
}

}  // namespace
}  // namespace velumbra
