// velumbra-batch classify and cluster against the windows: the same set, the
// same class statistics file and the same parameters go once through the
// workbench, the statistics window and the results window, once through the
// command line; the class raster, the cluster numbers, the pictures and the
// count lines must agree exactly. Then the command lines it refuses and the
// inputs it cannot work with.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <array>
#include <functional>
#include <memory>
#include <sstream>

#include "batch/batch_commands.h"
#include "batch_tool.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "platform/surface.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "training/results_window.h"
#include "training/statistics_files.h"
#include "training/statistics_window.h"
#include "workbench/channel_choice_dialog.h"
#include "workbench/clustering.h"
#include "workbench/workbench_window.h"
#include "workspace/channel_cube.h"
#include "workspace/workspace.h"

namespace velumbra::batch {
namespace {

// --- the generated set ---

// Four kinds of ground in blocks, each with its own signature over seven
// channels and a texture of +-5 that differs from channel to channel, so
// that the covariance matrices are regular. x, y are 0-based; no value is 0.
constexpr int Signatures[4][7] = {{30, 40, 50, 60, 70, 80, 90},
                                  {90, 70, 50, 40, 120, 60, 30},
                                  {150, 140, 100, 90, 60, 50, 40},
                                  {60, 100, 140, 180, 200, 160, 120}};

// Blocks are 96 columns by 120 rows, so the 480 x 480 picture holds 5 x 4 = 20 blocks. For x =
// 100, y = 130 the block is (1, 1) and the ground is (1 + 2) % 4 = 3. Counting the blocks gives
// grounds 0 and 2 six blocks (69120 pixels) each, and grounds 1 and 3 four blocks (46080 pixels)
// each.
int Ground(int x, int y) { return (x / 96 + 2 * (y / 120)) % 4; }

std::uint8_t Value(int channel, int x, int y)
{
  // Every term is non-negative, so the remainder lies in 0..10 and the texture in -5..+5. At
  // channel 1, x = 0, y = 0 the texture is -5, giving 30 - 5 = 25 on ground 0. Signatures between
  // 30 and 200 keep every value within 25..205, so the cast never wraps.
  const int texture = (x * (3 + 2 * channel) + y * (5 + channel) * 7 + x * y) % 11 - 5;
  // Channels are counted from 1, the signature columns from 0.
  return static_cast<std::uint8_t>(Signatures[Ground(x, y)][channel - 1] + texture);
}

// Writes ug01 to ug07 as raw 480 x 480 images, each with a two-line description whose first line
// ends in the channel number, so that the set loads from ug01.img.
void MakeSet(const test::TempDir& dir)
{
  for (int c = 1; c <= 7; ++c) {
    const std::string base = dir / ("ug0" + std::to_string(c));
    test::MakeRawImg(base + ".img", 480, 480, [c](int x, int y) { return Value(c, x, y); });
    files::WriteLines(base + ".doc", {"satellit: LS8      04-08-2015 KAN" + std::to_string(c), "kanal   : 1"});
  }
}

// MakeStatistics writes these values into the class statistics file. A case's spin edits or
// options may change them afterwards.
struct StaParameters {
  double QuadFactor = 2.0;
  int MiDi = 25;
  int MaxLik = 30;
  int Maha = 150;
};

// Classes 1..3 trained on 20 pixels of grounds 0..2 each (ground 3 stays
// untrained); channel slots 1..5 hold the channels named by the digits.
// Class 3's name has an umlaut, which the file keeps as one Latin-1 byte.
void MakeStatistics(const std::string& path, const StaParameters& p, const std::string& channels = "12345")
{
  Workspace ws;
  const char* names[4] = {"", "Wasser", "Wald", "\xC4" "cker"};
  // Class k takes its samples from ground k - 1 on a sparse grid, rows from 4 in steps of 23 and
  // columns from 6 in steps of 19, and stops at 20. Class 0 keeps an empty name and no samples.
  for (int k = 1; k <= 3; ++k) {
    int n = 0;
    for (int y = 4; y < 480 && n < 20; y += 23)
      for (int x = 6; x < 480 && n < 20; x += 19)
        if (Ground(x, y) == k - 1) {
          // The count is raised before the value is stored, so the samples sit at indices 1..n, as
          // the training arrays count from 1.
          ++n;
          // Slot s gets the value of the channel named by the s-th digit, so with "73462" slot 1
          // holds channel 7. The windows must choose the same digits for the rasters to agree.
          for (int s = 1; s <= 5; ++s)
            ws.Training.TrainSamples[k][s][n] = Value(channels[static_cast<std::size_t>(s - 1)] - '0', x, y);
        }
    ws.Training.TrainCount[k] = static_cast<std::uint16_t>(n);
    ws.ClassNames[k] = names[k];
  }
  // The factor and thresholds travel in the file, so the statistics window and the command line
  // start from the same parameters.
  ws.Training.QuadFactor = p.QuadFactor;
  ws.ThresholdMiDi = p.MiDi;
  ws.ThresholdMaxLik = p.MaxLik;
  ws.ThresholdMaha = p.Maha;
  WriteClassStatisticsFile(ws, path);
}

// The 480 rows of 480 bytes of a plane.
std::string PlaneRows(const Workspace& ws, int plane)
{
  // Rows run y = 1..480 and x = 1..480 because the cube is indexed from 1. This gives 230400 bytes
  // in the same row-by-row order as the raster file the command writes.
  std::string rows;
  for (int y = 1; y <= 480; ++y)
    for (int x = 1; x <= 480; ++x) rows += static_cast<char>(ws.ChannelCube.At(plane, x, y));
  return rows;
}

// --- the windows ---

// A workbench with the set loaded and optional steps before the picture:
// what a user does with the mouse.
struct Bench {
  // Supplies the workspace, the context the windows share and the scripted dialogs.
  test::TestContext app;
  std::unique_ptr<Thrpt> window;

  explicit Bench(const test::TempDir& dir)
  {
    // The start folder and the queued answer to the open dialog let OnDateiClick load the set from
    // ug01.img without a user.
    app.ws_->StartDir = dir.Path();
    window = std::make_unique<Thrpt>(app.ctx_);
    app.dialogs_.AnswerOpen(dir / "ug01.img");
    window->OnDateiClick();
  }

  // Sets the five channel spin edits from the digits and confirms with Button1. The ASSERT returns
  // only from this helper, not from the calling test.
  void ChooseChannels(const std::string& digits)
  {
    window->MenuItem("KlasKan")->trigger();
    auto* dialog = window->findChild<TKanwa*>();
    ASSERT_NE(dialog, nullptr);
    for (int i = 1; i <= 5; ++i) dialog->SpinEdit[i]->setValue(digits[static_cast<std::size_t>(i - 1)] - '0');
    dialog->findChild<QPushButton*>("Button1")->click();
  }

  // Drawn with the mouse after "KlassRaEIN"; the rubber band stays on the
  // screen until the next picture, so the composite is shown after it.
  void DrawFrame(int x1, int y1, int x2, int y2)
  {
    // Mouse down at the first corner, a move, then mouse up at the second corner. The
    // MaxlikThresholdFrame case drags from (300, 420) back to (40, 30) and hands the command line
    // the same four numbers.
    window->MenuItem("KlassRaEIN")->trigger();
    window->OnPaint6MD(x1, y1);
    window->OnPaint6MM(x2, y2);
    window->OnPain6MU(x2, y2);
  }

  const Surface& Picture() const { return window->PaintBox6->Picture(); }
  Workspace& Ws() { return *app.ws_; }
};

// --- classify: windows and command line agree ---

struct ClassifyCase {
  const char* Label;
  const char* Button;  // the workbench's classifier button
  // These options are appended after the fixed classify arguments. The MiDi case gives none, so
  // the command's default method must match the Button25 classifier.
  std::vector<std::string> Args;
  StaParameters Sta;
  // The statistics window's spin edits set after loading (0: left alone).
  int Factor = 0, MiDi = 0, MaxLik = 0, Maha = 0;
  const char* Channels = "12345";  // trained on; chosen through "KlasKan" when not 12345
  std::array<int, 4> Frame{};      // through "KlassRaEIN" when X2 != 0
  int MinClassified = 1000;        // at least this many pixels get a class,
  int MinUnclassified = 0;         // and at least this many stay without
};

// Makes gtest print the label instead of the raw bytes of the case.
void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << c.Label; }

class ClassifyAgreementTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyAgreementTest, RasterPictureAndCountLinesEqualTheWindows)
{
  const ClassifyCase& c = GetParam();
  test::TempDir dir;
  MakeSet(dir);
  const std::string sta = dir / "klassen.sta";
  MakeStatistics(sta, c.Sta, c.Channels);

  // Through the windows.
  Bench bench(dir);
  // Without a loaded set there is nothing for the window run to classify.
  ASSERT_TRUE(bench.Ws().Bench.SetLoaded);
  // Only cases trained on other channels go through the channel dialog. The Channels field treats
  // 12345 as needing no dialog.
  if (std::string(c.Channels) != "12345") bench.ChooseChannels(c.Channels);
  if (c.Frame[2] != 0) bench.DrawFrame(c.Frame[0], c.Frame[1], c.Frame[2], c.Frame[3]);
  bench.window->On3KanClick();
  {
    // The statistics window lives only in this block, so whatever it hands over must already be in
    // the shared workspace before the classifier button is pressed.
    TSTATIS statistics(bench.app.ctx_);
    bench.app.dialogs_.AnswerOpen(sta);
    statistics.OnButton1Click();  // NEULADEN
    // A Factor of 12 stands for 1.2, matching "--factor 1,2", because the spin edit counts tenths.
    if (c.Factor != 0) statistics.SpinEdit1->setValue(c.Factor);
    if (c.MiDi != 0) statistics.SpinEdit2->setValue(c.MiDi);
    if (c.MaxLik != 0) statistics.SpinEdit3->setValue(c.MaxLik);
    if (c.Maha != 0) statistics.SpinEdit4->setValue(c.Maha);
    statistics.OnButton4Click();  // zurück
  }
  // The scripted dialogs record any message the classifier raises. None is allowed, and the first
  // one is printed if it comes.
  bench.window->Button(c.Button)->click();
  ASSERT_TRUE(bench.app.dialogs_.Messages().empty()) << bench.app.dialogs_.Messages().front();
  // Painting the results window fills the edits whose counts and names are compared below.
  Tergeb results(bench.app.ctx_);
  results.OnPaintBox1Paint();

  // Through the command line.
  const std::string raster = dir / "klassen.raw";
  const std::string png = dir / "klassen.png";
  std::vector<std::string> args{"classify", dir / "ug01.img", "--sta", sta, "--raster", raster, "--picture", png};
  args.insert(args.end(), c.Args.begin(), c.Args.end());
  // Runs the tool and returns its exit code with the captured standard output and standard error.
  const Outcome o = RunTool(args);
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  EXPECT_TRUE(o.Err.empty()) << o.Err;

  const std::string windowRaster = PlaneRows(bench.Ws(), ChannelCubeRaster::ClassPlane);
  // Using EXPECT_TRUE on == keeps a failure from printing both 230400-byte strings.
  EXPECT_TRUE(files::ReadAll(raster) == windowRaster) << "ClassPlane byte for byte";
  EXPECT_EQ(DifferingPixels(ReadPicture(png), bench.Picture()), 0);
  // No file starting with ~ may remain beside either output after a successful run.
  EXPECT_TRUE(files::List(files::FolderOf(raster) + "/~*").empty());
  EXPECT_TRUE(files::List(files::FolderOf(png) + "/~*").empty());

  // A classification that found something and left something.
  int classified = 0, unclassified = 0;
  // A 0 in the class plane means unclassified. The threshold cases' bound of 40000 stays below the
  // 46080 pixels of untrained ground 3.
  for (char cell : windowRaster) (cell == 0 ? unclassified : classified)++;
  EXPECT_GE(classified, c.MinClassified);
  // In MaxlikThresholdFrame the bound 129000 is 230400 - 260 x 390, the pixels outside a frame of
  // 260 by 390.
  EXPECT_GE(unclassified, c.MinUnclassified);

  // The results window's lines, as the command prints them.
  const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
  // Object k's count sits in edit countEdit[k]. Edits 7 and 10 hold the unclassified count and the
  // total, so objects 7 and 8 move to edits 8 and 9; index 0 is unused.
  const int countEdit[9] = {0, 1, 2, 3, 4, 5, 6, 8, 9};
  // Each line is rebuilt from the window's texts in the form the command prints it. Only the first
  // line of the remarks box is compared.
  std::vector<std::string> lines{"Klassifikation: " + bench.window->Panel1->text().toStdString(),
                                 "Ergebnis: " + text(results.Edits[11]),
                                 "Bemerkungen: " + results.Sonst->toPlainText().section('\n', 0, 0).toStdString(),
                                 "NICHT klassifiziert : " + text(results.Edits[7]),
                                 "Gesamtzahl :        " + text(results.Edits[10])};
  // Object names come from edits 12..19, padded to 12 characters before the colon.
  for (int k = 1; k <= 8; ++k)
    lines.push_back("Obj" + std::to_string(k) + " " +
                    results.Edits[static_cast<std::size_t>(11 + k)]->text().leftJustified(12).toStdString() +
                    " : " + text(results.Edits[static_cast<std::size_t>(countEdit[k])]));
  // Each line must appear whole, ended by a newline, somewhere in standard output.
  for (const std::string& line : lines) EXPECT_NE(o.Out.find(line + "\n"), std::string::npos) << line << "\nin\n" << o.Out;
  // The class 3 name, stored as one Latin-1 byte plus letters in the .sta file, must come out in
  // UTF-8.
  EXPECT_NE(o.Out.find("Obj3 Äcker "), std::string::npos) << "names in UTF-8: " << o.Out;
}

// Test names are taken from the labels, so each label must be a valid gtest name.
INSTANTIATE_TEST_SUITE_P(
    Classifiers, ClassifyAgreementTest,
    ::testing::Values(
        // The parameters of the .sta file; ground 3 is not trained.
        ClassifyCase{"Quad", "Button19", {"--method", "quad"}, {}},
        ClassifyCase{"MiDi", "Button25", {}, {}, 0, 0, 0, 0, "12345", {}, 1000, 40000},
        ClassifyCase{"Maxlik", "Button26", {"--method", "maxlik"}, {}, 0, 0, 0, 0, "12345", {}, 1000, 40000},
        ClassifyCase{"Maha", "Button27", {"--method=MAHA"}, {}, 0, 0, 0, 0, "12345", {}, 1000, 40000},
        // Parameters, channels and frame given in the windows' controls and
        // as options.
        ClassifyCase{"QuadFactorChannels", "Button19",
                     {"--method", "quad", "--factor", "1,2", "--channels", "73462"}, {}, 12, 0, 0, 0, "73462"},
        ClassifyCase{"MaxlikThresholdFrame", "Button26",
                     {"--method", "maxlik", "--threshold", "60", "--frame", "300,420,40,30"}, {}, 0, 0, 60, 0,
                     "12345", {300, 420, 40, 30}, 1000, 129000},
        // Under 100 pixels the results window shows no shares.
        ClassifyCase{"MiDiTinyFrame", "Button25", {"--frame", "5,5,12,12", "--threshold=40"}, {}, 0, 40, 0, 0,
                     "12345", {5, 5, 12, 12}, 36, 230000},
        // A file whose factor lies below the spin edit's range: the window
        // hands over 1.0, the command line too.
        ClassifyCase{"QuadFactorBelowTheSpinRange", "Button19", {"--method", "quad"}, {0.5, 0, 300, 0}}),
    [](const auto& info) { return info.param.Label; });

// --- cluster: windows and command line agree ---

struct ClusterCase {
  const char* Label;
  // Highest number of clusters, set in spin edit 23 and passed as --max.
  int Max;
  // Set in spin edit 24 and passed as --radius.
  int Radius;
  const char* Channels;
};

void PrintTo(const ClusterCase& c, std::ostream* os) { *os << c.Label; }

class ClusterAgreementTest : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterAgreementTest, NumbersAndPictureEqualTheWorkbench)
{
  const ClusterCase& c = GetParam();
  test::TempDir dir;
  MakeSet(dir);

  Bench bench(dir);
  // Unlike classify, every cluster case goes through the channel dialog, even for 12345.
  bench.ChooseChannels(c.Channels);
  bench.window->On3KanClick();
  bench.window->SpinEdit(23)->setValue(c.Max);
  bench.window->SpinEdit(24)->setValue(c.Radius);
  // Button28 runs the clustering in the workbench.
  bench.window->Button("Button28")->click();

  const std::string raster = dir / "cluster.raw";
  const std::string png = dir / "cluster.png";
  const Outcome o = RunTool({"cluster", dir / "ug01.img", "--max", std::to_string(c.Max), "--radius",
                             std::to_string(c.Radius), "--channels", c.Channels, "--raster", raster, "--picture",
                             png});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;

  EXPECT_EQ(DifferingPixels(ReadPicture(png), bench.Picture()), 0);
  std::array<int, 5> channels{};
  for (std::size_t i = 0; i < 5; ++i) channels[i] = c.Channels[i] - '0';
  // The expected cluster numbers come from LeaderClustering run directly on the bench's loaded
  // cube, with the same channels, maximum and radius. Its count must also appear in the "Gebildet"
  // line.
  const ClusterLabels labels = LeaderClustering(bench.Ws().ChannelCube, channels, c.Max, c.Radius);
  const std::string written = files::ReadAll(raster);
  EXPECT_TRUE(written == std::string(labels.Labels.begin(), labels.Labels.end())) << "cluster numbers row by row";
  EXPECT_NE(o.Out.find("Gebildet: " + std::to_string(labels.Count) + " von höchstens " + std::to_string(c.Max)),
            std::string::npos)
      << o.Out;
  EXPECT_NE(o.Out.find(" CLUS "), std::string::npos) << o.Out;
}

INSTANTIATE_TEST_SUITE_P(Clusterings, ClusterAgreementTest,
                         ::testing::Values(ClusterCase{"StartValues", 7, 7, "12345"},
                                           // More than 40 clusters: a second legend column.
                                           ClusterCase{"SixtyFourSmallClusters", 64, 3, "12345"},
                                           ClusterCase{"FewWideClustersOtherChannels", 3, 60, "74125"}),
                         [](const auto& info) { return info.param.Label; });

// No --channels option is given, so the command's default channels are used here.
TEST(ClusterPixelCountTest, EveryPixelHasOneClusterAndTheCountsAddUp)
{
  test::TempDir dir;
  MakeSet(dir);
  const Outcome o = RunTool({"cluster", dir / "ug01.img", "--max", "4", "--radius", "30", "--raster", dir / "c.raw"});
  ASSERT_EQ(o.Code, ExitSuccess) << o.Err;
  // Four grounds far apart: four clusters, one per ground.
  EXPECT_NE(o.Out.find("Gebildet: 4 von höchstens 4"), std::string::npos) << o.Out;
  const std::string written = files::ReadAll(dir / "c.raw");
  // 480 x 480 = 230400 bytes, one cluster number per pixel in row order.
  ASSERT_EQ(written.size(), 230400u);
  std::array<int, 4> clusterOfGround{};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) {
      // The byte is read as unsigned, so numbers above 127 do not turn negative.
      const int label = static_cast<unsigned char>(written[static_cast<std::size_t>(y * 480 + x)]);
      int& expected = clusterOfGround[static_cast<std::size_t>(Ground(x, y))];
      // The first pixel seen of each ground fixes its cluster. Every later pixel of that ground
      // must carry the same number.
      if (expected == 0) expected = label;
      ASSERT_EQ(label, expected) << "pixel " << x << "," << y;
    }
  // Counted per ground this gives 69120, 46080, 69120 and 46080 pixels for grounds 0 to 3. Each
  // count must appear on a line "Cluster N: count Pixel".
  std::array<int, 4> pixelsOfGround{};
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 480; ++x) ++pixelsOfGround[static_cast<std::size_t>(Ground(x, y))];
  for (std::size_t g = 0; g < 4; ++g)
    EXPECT_NE(o.Out.find("Cluster " + std::to_string(clusterOfGround[g]) + ": " + std::to_string(pixelsOfGround[g]) +
                         " Pixel\n"),
              std::string::npos)
        << o.Out;
}

// --- refused command lines ---

struct UsageCase {
  const char* Label;
  std::vector<std::string> Args;
  const char* ErrorMentions;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.Label; }

class AnalysisUsageTest : public ::testing::TestWithParam<UsageCase> {};

// a.img and k.sta do not exist. A usage error found only after opening them would exit with
// failure rather than 2, so the line must be refused from its words alone, with nothing on
// standard output.
TEST_P(AnalysisUsageTest, ExitsWithTwoBeforeTouchingAnyFile)
{
  const UsageCase& c = GetParam();
  const Outcome o = RunTool(c.Args);
  EXPECT_EQ(o.Code, ExitUsage);
  EXPECT_NE(o.Err.find(c.ErrorMentions), std::string::npos) << o.Err;
  EXPECT_NE(o.Err.find("--help"), std::string::npos) << o.Err;
  EXPECT_TRUE(o.Out.empty());
}

// Builds a classify line with the set and .sta already given, so only the appended options can be
// wrong.
std::vector<std::string> Classify(std::initializer_list<std::string> more)
{
  std::vector<std::string> args{"classify", "a.img", "--sta", "k.sta"};
  args.insert(args.end(), more);
  return args;
}

// Builds the same for cluster, which needs only the set.
std::vector<std::string> Cluster(std::initializer_list<std::string> more)
{
  std::vector<std::string> args{"cluster", "a.img"};
  args.insert(args.end(), more);
  return args;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, AnalysisUsageTest,
    ::testing::Values(
        UsageCase{"ClassifyWithoutSet", {"classify", "--sta", "k.sta"}, "SATZ fehlt"},
        UsageCase{"ClassifyWithoutSta", {"classify", "a.img"}, "--sta fehlt"},
        UsageCase{"UnknownMethod", Classify({"--method", "knn"}), "„knn“"},
        UsageCase{"FourChannels", Classify({"--channels", "1234"}), "„1234“"},
        UsageCase{"ChannelNine", Classify({"--channels", "12349"}), "„12349“"},
        UsageCase{"ThresholdZero", Classify({"--threshold", "0"}), "1 bis 255"},
        UsageCase{"ThresholdTooHigh", Classify({"--threshold=256"}), "1 bis 255"},
        UsageCase{"ThresholdForQuad", Classify({"--method", "quad", "--threshold", "20"}), "--factor"},
        UsageCase{"FactorBelowOne", Classify({"--method", "quad", "--factor", "0.9"}), "1,0 bis 3,5"},
        UsageCase{"FactorAboveThreePointFive", Classify({"--method", "quad", "--factor", "3.6"}), "1,0 bis 3,5"},
        UsageCase{"FactorInHundredths", Classify({"--method", "quad", "--factor", "1.55"}), "„1.55“"},
        UsageCase{"FactorNotANumber", Classify({"--method", "quad", "--factor", "x"}), "„x“"},
        UsageCase{"FactorForMiDi", Classify({"--factor", "1.5"}), "nur für --method quad"},
        UsageCase{"FrameOfThree", Classify({"--frame", "1,2,3"}), "„1,2,3“"},
        UsageCase{"FrameOutsideThePicture", Classify({"--frame", "0,0,482,10"}), "0 bis 481"},
        UsageCase{"FrameWithoutWidth", Classify({"--frame", "10,10,10,50"}), "keine Fläche"},
        UsageCase{"CompositeWithoutPicture", Classify({"--composite", "3,2,1"}), "--picture"},
        UsageCase{"CompositeChannelNine", Classify({"--picture", "b.png", "--composite", "3,2,9"}), "„9“"},
        UsageCase{"ClusterWithoutSet", {"cluster", "--max", "5"}, "SATZ fehlt"},
        UsageCase{"ClusterMaxOne", Cluster({"--max", "1"}), "2 bis 64"},
        UsageCase{"ClusterMaxTooHigh", Cluster({"--max", "65"}), "2 bis 64"},
        UsageCase{"RadiusZero", Cluster({"--radius", "0"}), "1 bis 250"},
        UsageCase{"RadiusTooHigh", Cluster({"--radius=251"}), "1 bis 250"},
        UsageCase{"ClusterChannelZero", Cluster({"--channels", "01234"}), "„01234“"},
        UsageCase{"ClusterUnknownOption", Cluster({"--sta", "k.sta"}), "„--sta“"},
        UsageCase{"OneFileForBothOutputs", Cluster({"--raster", "b.png", "--picture", "b.png"}), "dieselbe Datei"}),
    [](const auto& info) { return info.param.Label; });

// For each command, help must exit with success and print its usage line, the meaning of exit
// value 1 and the channel option.
TEST(AnalysisHelpTest, EachCommandExplainsItsOptionsInGerman)
{
  for (const char* command : {"classify", "cluster"}) {
    const Outcome o = RunTool({command, "--help"});
    EXPECT_EQ(o.Code, ExitSuccess);
    EXPECT_NE(o.Out.find(std::string("Aufruf: velumbra-batch ") + command + " SATZ"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("Rückgabewert 1"), std::string::npos) << o.Out;
    EXPECT_NE(o.Out.find("--channels KKKKK"), std::string::npos) << o.Out;
  }
}

// --- inputs it cannot work with ---

struct FailureCase {
  const char* Label;
  std::function<void(const test::TempDir&)> Prepare;  // besides the set and a good .sta
  std::vector<std::string> Args;  // names in the test's folder; the outputs are added
  const char* ErrorMentions;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.Label; }

class AnalysisFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AnalysisFailureTest, ExitsWithOneSaysWhyAndWritesNothing)
{
  const FailureCase& c = GetParam();
  test::TempDir dir;
  MakeSet(dir);
  MakeStatistics(dir / "klassen.sta", {});
  // The set and a good .sta are always made; Prepare adds the broken or extra file.
  if (c.Prepare) c.Prepare(dir);
  std::vector<std::string> args;
  // Arguments that contain a dot and are not options are file names and get the test folder in
  // front. Digit strings such as 12348 and 8,2,1 contain no dot and stay as they are.
  for (const std::string& arg : c.Args) args.push_back(arg.find('.') != std::string::npos && arg[0] != '-' ? dir / arg : arg);
  const std::string raster = dir / "aus.raw", png = dir / "aus.png";
  // Both outputs are requested so the test can check that a failure leaves neither, nor a
  // temporary ~ file.
  args.insert(args.end(), {"--raster", raster, "--picture", png});

  const Outcome o = RunTool(args);
  // ExitFailure marks unusable inputs, while ExitUsage is kept for command lines that are refused.
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_NE(o.Err.find(c.ErrorMentions), std::string::npos) << o.Err;
  EXPECT_TRUE(o.Out.empty()) << o.Out;
  for (const std::string& output : {raster, png}) {
    EXPECT_FALSE(files::Exists(output)) << output;
    EXPECT_TRUE(files::List(files::FolderOf(output) + "/~*").empty()) << output;
  }
}

// The .sta must be exactly 20480 bytes: 100 and 20482 bytes are refused with both sizes named.
// 20480 zero bytes pass the size check but hold no class with at least two training pixels.
// "--channels 12348" and "--composite 8,2,1" ask for channel 8, which the seven-file set lacks.
INSTANTIATE_TEST_SUITE_P(
    Inputs, AnalysisFailureTest,
    ::testing::Values(
        FailureCase{"MissingSet", nullptr, {"classify", "fehlt01.img", "--sta", "klassen.sta"}, "keine Kanaldatei"},
        FailureCase{"ShortSta",
                    [](const test::TempDir& d) { files::WriteAll(d / "kurz.sta", std::string(100, '\0')); },
                    {"classify", "ug01.img", "--sta", "kurz.sta"},
                    "100 statt 20480 Byte"},
        FailureCase{"LongSta",
                    [](const test::TempDir& d) { files::WriteAll(d / "lang.sta", std::string(20482, '\0')); },
                    {"classify", "ug01.img", "--sta", "lang.sta"},
                    "20482 statt 20480 Byte"},
        FailureCase{"StaWithoutTrainedClass",
                    [](const test::TempDir& d) { files::WriteAll(d / "leer.sta", std::string(20480, '\0')); },
                    {"classify", "ug01.img", "--sta", "leer.sta"},
                    "keine Klasse mit mindestens zwei Trainingspixeln"},
        FailureCase{"ClassificationChannelMissing", nullptr,
                    {"classify", "ug01.img", "--sta", "klassen.sta", "--channels", "12348"},
                    "Klassifikationskanal 8"},
        FailureCase{"CompositeChannelMissing", nullptr,
                    {"classify", "ug01.img", "--sta", "klassen.sta", "--composite", "8,2,1"}, "Kanal 8"},
        FailureCase{"ClusterMissingSet", nullptr, {"cluster", "fehlt01.img"}, "keine Kanaldatei"}),
    [](const auto& info) { return info.param.Label; });

// The message names the .sta path, followed by a closing quote and "gibt es nicht".
TEST(AnalysisFailureTest, MissingStaIsNamed)
{
  test::TempDir dir;
  MakeSet(dir);
  const Outcome o = RunTool({"classify", dir / "ug01.img", "--sta", dir / "fehlt.sta"});
  EXPECT_EQ(o.Code, ExitFailure);
  EXPECT_NE(o.Err.find("fehlt.sta“ gibt es nicht"), std::string::npos) << o.Err;
}

// The raster points into a folder fehlt that does not exist. Each command must name the file and
// the reason, and must not create the folder.
TEST(AnalysisFailureTest, OutputThatCannotBeWrittenNamesTheFileAndLeavesNoTemporary)
{
  test::TempDir dir;
  MakeSet(dir);
  MakeStatistics(dir / "klassen.sta", {});
  const std::string raster = dir / "fehlt/klassen.raw";
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"classify", dir / "ug01.img", "--sta", dir / "klassen.sta", "--raster", raster},
        std::vector<std::string>{"cluster", dir / "ug01.img", "--raster", raster}}) {
    const Outcome o = RunTool(args);
    EXPECT_EQ(o.Code, ExitFailure) << args[0];
    EXPECT_NE(o.Err.find("klassen.raw"), std::string::npos) << o.Err;
    EXPECT_NE(o.Err.find("nicht gefunden"), std::string::npos) << "the reason: " << o.Err;
    EXPECT_FALSE(files::Exists(dir / "fehlt"));
  }
}

}  // namespace
}  // namespace velumbra::batch
