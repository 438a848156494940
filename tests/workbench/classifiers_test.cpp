// The four supervised classifiers on small scenes made by code: guards,
// decisions, thresholds, boxes, the frame, and what a run leaves behind.
#include "workbench/classifiers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "training/matrix_routines.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Width and height of each channel plane; pixels are addressed from 1 to 480.
constexpr int Side = 480;
// The picture is 42 columns wider than the image; the progress strip and the legend lie in those
// columns.
constexpr int PictureWidth = 522;
constexpr int PictureHeight = 480;
constexpr TColor Backdrop = RGB(11, 22, 33);  // a colour no classifier paints
constexpr std::uint8_t Ground = 1;             // the value of every feature not set otherwise
constexpr int ClassPlane = ChannelCubeRaster::ClassPlane;

using Vector5 = std::array<double, 5>;
using Pixel5 = std::array<std::uint8_t, 5>;

class ClassifierTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The guard cases switch this off to check which classifiers still run.
    ws_->Bench.SetLoaded = true;
    ws_->Bench.SceneTitle = "Szene";
    // Classify slots 1..5 read channels 1..5; channels 6..8 stay cleared.
    for (int s = 1; s <= 5; ++s) ws_->ClassifyChannels[static_cast<std::size_t>(s)] = s;
    for (int c = 1; c <= 8; ++c) ws_->ChannelCube.ClearPlane(c);
    for (int c = 1; c <= 5; ++c) {
      std::uint8_t* plane = ws_->ChannelCube.Plane(c);
      // Filled with Ground rather than 0, because a 0 at (1, 1) makes a channel count as missing,
      // as the guard cases show.
      std::fill(plane, plane + ChannelCubeRaster::PlaneSize, Ground);
    }
    // Tests that probe a limit set their own thresholds.
    ws_->ThresholdMiDi = ws_->ThresholdMaxLik = ws_->ThresholdMaha = 20;
    // Box half-width: mean ± 1.5 sigma, before rounding.
    ws_->Training.QuadFactor = 1.5;
  }

  Workspace& Ws() { return *ws_; }

  // The five features of pixel (x, y).
  void SetPixel(int x, int y, const Pixel5& v)
  {
    for (int s = 1; s <= 5; ++s) ws_->ChannelCube.At(s, x, y) = v[static_cast<std::size_t>(s - 1)];
  }

  // A trained class k around mean: unit covariance (its own inverse) with
  // determinant 1, deviation sigma in every slot.
  void Train(int k, const Vector5& mean, double sigma = 1.0)
  {
    auto kk = static_cast<std::size_t>(k);
    // A count above 1 lets the class take part in the three distance searches; with count 1 or
    // less it sits out.
    ws_->TrainCountCopy[kk] = 10;
    auto& t = ws_->Training;
    for (std::size_t j = 0; j < 5; ++j) {
      t.ClassMean[kk][j] = mean[j];
      t.ClassSigma[kk][j] = sigma;
    }
    // ClassMatrix is used from index 1 to 5, so the whole array is zeroed before the diagonal is
    // set.
    for (auto& row : t.ClassMatrix[kk]) row.fill(0.0);
    for (std::size_t j = 1; j <= 5; ++j) t.ClassMatrix[kk][j][j] = 1.0;
    t.ClassDet[kk] = 1.0;
  }

  std::string Run(Classifier which) { return RunClassifier(Ws(), which, picture_); }

  // The class plane holds 10 * k for a pixel given to class k, and 0 for none.
  int Code(int x, int y) const { return ws_->ChannelCube.At(ClassPlane, x, y); }
  int Count(int k) const { return ws_->Bench.ClassifiedCount[static_cast<std::size_t>(k)]; }
  int CountAll() const
  {
    int sum = 0;
    for (int k = 1; k <= 8; ++k) sum += Count(k);
    return sum;
  }
  int ClassifiedCells() const
  {
    const std::uint8_t* plane = ws_->ChannelCube.Plane(ClassPlane);
    return static_cast<int>(std::count_if(plane, plane + ChannelCubeRaster::PlaneSize,
                                          [](std::uint8_t v) { return v != 0; }));
  }

  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  // Starts in Backdrop, so that unpainted pixels can be told from painted ones.
  Surface picture_{PictureWidth, PictureHeight, Backdrop};
};

const Vector5 Hundred = {100, 100, 100, 100, 100};
const Pixel5 HundredPixel = {100, 100, 100, 100, 100};

// Adds d slot by slot to a copy of v.
Vector5 Plus(Vector5 v, const Vector5& d)
{
  for (std::size_t j = 0; j < 5; ++j) v[j] += d[j];
  return v;
}

const Classifier AllFour[] = {Classifier::Quad, Classifier::MiDi, Classifier::MaxLik, Classifier::Maha};

// ---- Guards and the common frame ----

struct GuardCase {
  const char* Name;
  Classifier Which;
  bool SetLoaded;
  bool ChannelMissing;
  bool Clears;  // ClassPlane and ClassifiedCount are cleared
  bool Runs;    // pixels are classified and the picture changes
};

class ClassifierGuardTest : public ClassifierTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(ClassifierGuardTest, RunsOnlyWithWhatItNeeds)
{
  const GuardCase& c = GetParam();
  Ws().Bench.SetLoaded = c.SetLoaded;
  // A single 0 at (1, 1) of channel 4 is enough to count as missing.
  if (c.ChannelMissing) Ws().ChannelCube.At(4, 1, 1) = 0;
  Train(1, {Ground, Ground, Ground, Ground, Ground}, 1.0);
  // Presets 100 plane cells, all counts and the product title to values a run would not leave, so
  // that clearing can be told apart from no action at all.
  std::fill(Ws().ChannelCube.Plane(ClassPlane), Ws().ChannelCube.Plane(ClassPlane) + 100, 99);
  Ws().Bench.ClassifiedCount.fill(7);
  Ws().ProductTitle = "vorher";
  const Surface before = picture_;

  const std::string panel = Run(c.Which);

  // Class 1 sits on the ground value: a run classifies every pixel.
  const int expectedCells = c.Runs ? Side * Side : c.Clears ? 0 : 100;
  EXPECT_EQ(ClassifiedCells(), expectedCells);
  EXPECT_EQ(Count(1), c.Runs ? Side * Side : c.Clears ? 0 : 7);
  EXPECT_EQ(Count(2), c.Clears ? 0 : 7);
  EXPECT_EQ(!panel.empty(), c.Runs);
  EXPECT_EQ(picture_ == before, !c.Runs);
  EXPECT_EQ(Ws().ProductTitle == "vorher", !c.Runs);
}

// Without a loaded set only MiDi still runs. A missing channel stops all four, but only after
// clearing.
INSTANTIATE_TEST_SUITE_P(
    Guards, ClassifierGuardTest,
    ::testing::Values(GuardCase{"QuadWithoutSet", Classifier::Quad, false, false, false, false},
                      GuardCase{"MaxLikWithoutSet", Classifier::MaxLik, false, false, false, false},
                      GuardCase{"MahaWithoutSet", Classifier::Maha, false, false, false, false},
                      GuardCase{"MiDiWithoutSet", Classifier::MiDi, false, false, true, true},
                      GuardCase{"QuadChannelMissing", Classifier::Quad, true, true, true, false},
                      GuardCase{"MiDiChannelMissing", Classifier::MiDi, true, true, true, false},
                      GuardCase{"MaxLikChannelMissing", Classifier::MaxLik, true, true, true, false},
                      GuardCase{"MahaChannelMissing", Classifier::Maha, true, true, true, false},
                      GuardCase{"MahaWithEverything", Classifier::Maha, true, false, true, true}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ClassifierTest, ChannelNumberOutsideOneToEightCountsAsMissing)
{
  Train(1, {Ground, Ground, Ground, Ground, Ground});
  // Slot 3 set to 0 or to 9 makes MiDi return no panel text. It clears the plane, the preset code
  // at (5, 5) included, and paints nothing.
  for (int bad : {0, 9}) {
    Ws().ClassifyChannels[3] = bad;
    Ws().ChannelCube.At(ClassPlane, 5, 5) = 10;
    EXPECT_EQ(Run(Classifier::MiDi), "") << bad;
    EXPECT_EQ(ClassifiedCells(), 0);
    EXPECT_EQ(picture_.Pixel(5, 5), Backdrop);
  }
}

struct TextCase {
  Classifier Which;
  const char* Panel;
  const char* Product;
};

class ClassifierTextTest : public ClassifierTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ClassifierTextTest, RunLeavesTitlesProgressStripAndKeptPicture)
{
  Train(3, {Ground, Ground, Ground, Ground, Ground});
  const std::string panel = Run(GetParam().Which);

  EXPECT_EQ(panel, GetParam().Panel);
  EXPECT_EQ(Ws().ProductTitle, GetParam().Product);
  // Column 492 is painted blue from top to bottom as the progress strip.
  for (int y = 1; y < PictureHeight; ++y) ASSERT_EQ(picture_.Pixel(492, y), clBlue) << y;
  // The legend strip is cleared; the column left of the image stays.
  EXPECT_EQ(picture_.Pixel(500, 100), clBtnFace);
  EXPECT_EQ(picture_.Pixel(481, 0), clBtnFace);
  // Column 0 lies outside the image and keeps the backdrop.
  EXPECT_EQ(picture_.Pixel(0, 100), Backdrop);
  // Class 3's colour reaches both corners of the image.
  EXPECT_EQ(picture_.Pixel(1, 1), clGreen);
  EXPECT_EQ(picture_.Pixel(480, 479), clGreen);
  // The finished picture is also kept in the workspace's ScreenBitmap.
  EXPECT_TRUE(Ws().ScreenBitmap == picture_);
}

// The panel text is the scene title, the classifier's four letters and a blank; the product title
// is "DAD=" and the same letters.
INSTANTIATE_TEST_SUITE_P(Texts, ClassifierTextTest,
                         ::testing::Values(TextCase{Classifier::Quad, "Szene QUAD ", "DAD=QUAD"},
                                           TextCase{Classifier::MiDi, "Szene MIDI ", "DAD=MIDI"},
                                           TextCase{Classifier::MaxLik, "Szene MAXL ", "DAD=MAXL"},
                                           TextCase{Classifier::Maha, "Szene MAHA ", "DAD=MAHA"}));

// ---- Decisions ----

TEST_F(ClassifierTest, WithNoClassTrainedNothingIsClassified)
{
  for (Classifier which : {Classifier::MiDi, Classifier::MaxLik, Classifier::Maha}) {
    Train(2, {Ground, Ground, Ground, Ground, Ground});
    // With every count at 0 the searches skip each class, yet the run still returns its panel
    // text.
    Ws().TrainCountCopy.fill(0);
    EXPECT_FALSE(Run(which).empty());
    EXPECT_EQ(ClassifiedCells(), 0);
    EXPECT_EQ(CountAll(), 0);
    EXPECT_EQ(picture_.Pixel(10, 10), Backdrop);
  }
}

struct ThresholdCase {
  const char* Name;
  Classifier Which;
  int Threshold;
  Vector5 Offset;  // the class mean lies this far below the pixel (100 in every slot)
  bool Classified;
};

class ClassifierThresholdTest : public ClassifierTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClassifierThresholdTest, AcceptsOnlyBelowTheThreshold)
{
  const ThresholdCase& c = GetParam();
  Ws().ThresholdMiDi = Ws().ThresholdMaxLik = Ws().ThresholdMaha = c.Threshold;
  SetPixel(50, 60, HundredPixel);
  Vector5 mean = Hundred;
  for (std::size_t j = 0; j < 5; ++j) mean[j] -= c.Offset[j];
  Train(1, mean);
  Run(c.Which);
  EXPECT_EQ(Code(50, 60), c.Classified ? 10 : 0);
  EXPECT_EQ(Count(1), c.Classified ? 1 : 0);
}

// Each pair lies just below and exactly at its threshold, and acceptance needs strictly less. MiDi
// at 20, also from 12 and -16, fails, and MaxLik fails once D2 = 16 + 4 = 20. Near 255, √(150² +
// 150² + 141²) ≈ 254.7 passes, while 0.5 × (441 + 81) = 261 fails.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, ClassifierThresholdTest,
    ::testing::Values(
        // Euclidean distance.
        ThresholdCase{"MiDi19_9", Classifier::MiDi, 20, {19.9, 0, 0, 0, 0}, true},
        ThresholdCase{"MiDi20", Classifier::MiDi, 20, {20, 0, 0, 0, 0}, false},
        ThresholdCase{"MiDi20Diagonal", Classifier::MiDi, 20, {12, -16, 0, 0, 0}, false},
        // Half the squared distance: 0.5 * (36 + 4) = 20.
        ThresholdCase{"Maha19_9", Classifier::Maha, 20, {6, 1.9, 0, 0, 0}, true},
        ThresholdCase{"Maha20", Classifier::Maha, 20, {6, 2, 0, 0, 0}, false},
        // Unit inverse covariance, determinant 1: 0.5 * D2 - ln 0.2 and D2 < 20.
        ThresholdCase{"MaxLikNear", Classifier::MaxLik, 20, {4, 0, 0, 0, 0}, true},
        ThresholdCase{"MaxLikD2At20", Classifier::MaxLik, 20, {4, 2, 0, 0, 0}, false},
        // Near the top of the scale: 255 is never reached.
        ThresholdCase{"MiDi254_7", Classifier::MiDi, 255, {-150, -150, -141, 0, 0}, true},
        ThresholdCase{"MiDi259_8", Classifier::MiDi, 255, {-150, -150, -150, 0, 0}, false},
        ThresholdCase{"Maha252_5", Classifier::Maha, 255, {-21, -8, 0, 0, 0}, true},
        ThresholdCase{"Maha261", Classifier::Maha, 255, {-21, -9, 0, 0, 0}, false}),
    [](const auto& info) { return info.param.Name; });

class ClassifierTieTest : public ClassifierTest, public ::testing::WithParamInterface<Classifier> {};

TEST_P(ClassifierTieTest, PixelEquallyNearTwoClassesGoesToTheLowerOne)
{
  SetPixel(7, 8, HundredPixel);
  // Both means lie at squared distance 4 + 1 = 5 from the pixel. The lower class number must win
  // even though class 5 is trained first.
  Train(5, Plus(Hundred, {-2, 0, 1, 0, 0}));
  Train(2, Plus(Hundred, {0, 2, 0, -1, 0}));
  Run(GetParam());
  EXPECT_EQ(Code(7, 8), 20);
  EXPECT_EQ(Count(2), 1);
  EXPECT_EQ(Count(5), 0);
  // Class 2 is painted blue.
  EXPECT_EQ(picture_.Pixel(7, 8), clBlue);
}

INSTANTIATE_TEST_SUITE_P(Nearest, ClassifierTieTest,
                         ::testing::Values(Classifier::MiDi, Classifier::MaxLik, Classifier::Maha));

struct BoxCase {
  const char* Name;
  double Mean;
  double Sigma;
  double Factor;
  int Value;
  bool Inside;
};

class BoxTest : public ClassifierTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTest, BoxBoundsAreRoundedAndIncluded)
{
  const BoxCase& c = GetParam();
  Ws().Training.QuadFactor = c.Factor;
  // Only one slot at a time takes the case's value, so each of the five bounds is checked.
  for (std::size_t slot = 0; slot < 5; ++slot) {
    // The case's value in one slot at a time; the others sit at the mean.
    Vector5 mean = Hundred;
    mean[slot] = c.Mean;
    Train(1, mean, c.Sigma);
    Ws().TrainCountCopy.fill(0);  // the box takes every class, trained or not
    Pixel5 v = HundredPixel;
    v[slot] = static_cast<std::uint8_t>(c.Value);
    SetPixel(30, 40, v);
    Run(Classifier::Quad);
    EXPECT_EQ(Code(30, 40), c.Inside ? 10 : 0) << "slot " << slot;
  }
}

// Mean 100, sigma 10 and factor 1.5 give the box 85..115, and both ends belong to it.
INSTANTIATE_TEST_SUITE_P(
    Bounds, BoxTest,
    ::testing::Values(BoxCase{"Below85", 100, 10, 1.5, 84, false}, BoxCase{"At85", 100, 10, 1.5, 85, true},
                      BoxCase{"At115", 100, 10, 1.5, 115, true}, BoxCase{"Above115", 100, 10, 1.5, 116, false},
                      // 97.5 and 102.5 round to the even neighbours 98 and 102.
                      BoxCase{"HalfDownToEven", 100, 1, 2.5, 97, false},
                      BoxCase{"HalfUpToEven", 100, 1, 2.5, 98, true},
                      BoxCase{"UpperHalfToEven", 100, 1, 2.5, 102, true},
                      BoxCase{"UpperHalfToEvenAbove", 100, 1, 2.5, 103, false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ClassifierTest, OverlappingBoxesCountEveryClassAndShowTheHighest)
{
  SetPixel(100, 200, HundredPixel);
  SetPixel(101, 200, Pixel5{90, 100, 100, 100, 100});  // only in the box of class 3
  // The boxes are 89..101 for class 3 and 99..111 for class 6 (6 either side of 95 and 105), so
  // 100 lies in both and 90 only in the first.
  Train(3, Plus(Hundred, {-5, 0, 0, 0, 0}), 4.0);
  Train(6, Plus(Hundred, {5, 0, 0, 0, 0}), 4.0);
  Run(Classifier::Quad);

  // The plane keeps the higher class, 6, yet the pixel is counted for both, so class 3 counts 2.
  EXPECT_EQ(Code(100, 200), 60);
  EXPECT_EQ(picture_.Pixel(100, 200), clFuchsia);
  EXPECT_EQ(Code(101, 200), 30);
  EXPECT_EQ(picture_.Pixel(101, 200), clGreen);
  EXPECT_EQ(Count(3), 2);
  EXPECT_EQ(Count(6), 1);
  EXPECT_EQ(ClassifiedCells(), 2);
}

TEST_F(ClassifierTest, UntrainedClassesTakePartInTheBoxWithClearedStatistics)
{
  // Cleared statistics make the box 0..0: a pixel of zeros falls into all eight.
  SetPixel(2, 3, Pixel5{0, 0, 0, 0, 0});
  Run(Classifier::Quad);
  // Class 8 is the highest of the eight boxes holding the pixel; Ground pixels lie outside the
  // 0..0 box.
  EXPECT_EQ(Code(2, 3), 80);
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(Count(k), 1) << k;
  EXPECT_EQ(picture_.Pixel(2, 3), clLime);
}

class FrameTest : public ClassifierTest, public ::testing::WithParamInterface<Classifier> {};

TEST_P(FrameTest, OnlyPixelsStrictlyInsideTheFrameAreClassified)
{
  Train(4, {Ground, Ground, Ground, Ground, Ground});
  Ws().Bench.ClassFrameOn = true;
  // Strict bounds leave 11..19 in each direction: 9 × 9 = 81 pixels.
  Ws().Bench.ClassFrame = ClassFrameRect{10, 20, 10, 20};
  Run(GetParam());

  EXPECT_EQ(Count(4), 9 * 9);
  EXPECT_EQ(ClassifiedCells(), 9 * 9);
  // Scans one pixel past each edge to check that the frame lines themselves stay unclassified.
  for (int x = 9; x <= 21; ++x)
    for (int y = 9; y <= 21; ++y) {
      const bool inside = x > 10 && x < 20 && y > 10 && y < 20;
      EXPECT_EQ(Code(x, y), inside ? 40 : 0) << x << "," << y;
      EXPECT_EQ(picture_.Pixel(x, y), inside ? clYellow : Backdrop) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFour, FrameTest, ::testing::ValuesIn(AllFour));

// A textured scene: every pixel different over the five channels.
void Texture(Workspace& ws)
{
  // The modulo keeps values in 20..219; a different multiplier per channel makes neighbouring
  // pixels differ.
  for (int c = 1; c <= 5; ++c)
    for (int x = 1; x <= Side; ++x)
      for (int y = 1; y <= Side; ++y)
        ws.ChannelCube.At(c, x, y) = static_cast<std::uint8_t>((x * (3 + c) + y * (7 - c) + c * 31) % 200 + 20);
}

TEST_F(ClassifierTest, MahaAndMiDiRankTheSame)
{
  Texture(Ws());
  // Four classes centred on pixels of the scene, so each one wins a region,
  // and a fifth close to the first: the pixels between those two are decided
  // by the ranking, not by the threshold.
  const int centres[4][2] = {{50, 50}, {200, 300}, {130, 170}, {300, 420}};
  Vector5 first{};
  for (int k = 0; k < 4; ++k) {
    Vector5 mean;
    for (int s = 1; s <= 5; ++s)
      mean[static_cast<std::size_t>(s - 1)] = Ws().ChannelCube.At(s, centres[k][0], centres[k][1]);
    Train(2 * k + 1, mean);
    if (k == 0) first = mean;
  }
  // Class 8 lies √(64 + 25 + 9 + 4) ≈ 10.1 from class 1's mean, so both can claim pixels under
  // threshold 20.
  Train(8, Plus(first, {8, -5, 3, 0, 2}));
  // Thresholds that accept the same pixels: d < 20 exactly when d^2 / 2 < 200.
  Ws().ThresholdMiDi = 20;
  Ws().ThresholdMaha = 200;
  Run(Classifier::MiDi);
  const std::vector<std::uint8_t> midi(Ws().ChannelCube.Plane(ClassPlane),
                                       Ws().ChannelCube.Plane(ClassPlane) + ChannelCubeRaster::PlaneSize);
  const auto midiCounts = Ws().Bench.ClassifiedCount;
  Run(Classifier::Maha);
  const std::vector<std::uint8_t> maha(Ws().ChannelCube.Plane(ClassPlane),
                                       Ws().ChannelCube.Plane(ClassPlane) + ChannelCubeRaster::PlaneSize);

  int classesSeen = 0;
  // Over 100 pixels for each of five classes shows that every trained class wins a real region.
  for (int k = 1; k <= 8; ++k) classesSeen += Count(k) > 100;
  EXPECT_EQ(classesSeen, 5);
  // Equal planes and counts show that the square root and the halving keep the order, ties
  // included.
  EXPECT_EQ(maha, midi);
  EXPECT_EQ(Ws().Bench.ClassifiedCount, midiCounts);
}

TEST_F(ClassifierTest, ClassPlaneCodesColoursAndCountsPerClass)
{
  // Class k sits at 20 * k in slot 0; pixels in a column per class, k pixels each.
  for (int k = 1; k <= 8; ++k) {
    Train(k, Plus({0, 100, 100, 100, 100}, {20.0 * k, 0, 0, 0, 0}));
    for (int y = 1; y <= k; ++y)
      SetPixel(10 * k, y, Pixel5{static_cast<std::uint8_t>(20 * k + 1), 100, 100, 100, 100});
  }
  // Threshold 5 accepts each pixel at distance 1 from its own class and rejects the next class, 19
  // away.
  Ws().ThresholdMiDi = 5;
  Run(Classifier::MiDi);

  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(Count(k), k) << k;
    for (int y = 1; y <= k; ++y) {
      EXPECT_EQ(Code(10 * k, y), 10 * k);
      EXPECT_EQ(picture_.Pixel(10 * k, y), ClassColours[static_cast<std::size_t>(k)]);
    }
    // The cell below each column is a Ground pixel, far from every class.
    EXPECT_EQ(Code(10 * k, k + 1), 0);
  }
  // 1 + 2 + … + 8 = 36 classified cells.
  EXPECT_EQ(ClassifiedCells(), 36);
  // A second run starts from nothing.
  Ws().TrainCountCopy.fill(0);
  // Only class 8 is trained now. Its eight pixels are classified again, and the 28 other codes
  // from the first run must be gone.
  Train(8, Plus({0, 100, 100, 100, 100}, {160, 0, 0, 0, 0}));
  Run(Classifier::MiDi);
  EXPECT_EQ(CountAll(), 8);
  EXPECT_EQ(ClassifiedCells(), 8);
}

TEST_F(ClassifierTest, SingularClassIsRejectedByMaxLik)
{
  Texture(Ws());
  // Class 1: two identical samples right at pixel (5, 5), so its covariance
  // is 0 and cannot be inverted. Class 2 trained with a proper spread.
  auto& t = Ws().Training;
  Pixel5 at;
  for (int s = 1; s <= 5; ++s) at[static_cast<std::size_t>(s - 1)] = Ws().ChannelCube.At(s, 5, 5);
  for (std::size_t slot = 1; slot <= 5; ++slot) {
    // Two equal samples give class 1 zero spread in every slot.
    t.TrainSamples[1][slot][1] = t.TrainSamples[1][slot][2] = at[slot - 1];
    for (std::size_t i = 1; i <= 10; ++i)
      t.TrainSamples[2][slot][i] = static_cast<std::uint16_t>(at[slot - 1] + ((i * slot * 7) % 11));
  }
  ClassCounts counts{};
  counts[1] = 2;
  counts[2] = 10;
  ClearClassStatistics(t, 5);
  int error = -1;
  ComputeClassStatistics(t, 5, counts, error);
  // A zero determinant marks class 1 as singular.
  ASSERT_EQ(t.ClassDet[1], 0.0);
  ASSERT_GT(t.ClassDet[2], 0.0);
  Ws().TrainCountCopy[1] = 2;
  Ws().TrainCountCopy[2] = 10;
  // At 255 the threshold passes almost any distance, so only the rejection keeps class 1 out.
  Ws().ThresholdMaxLik = 255;

  Run(Classifier::MaxLik);
  EXPECT_EQ(Count(1), 0);
  // Pixel (5, 5) equals class 1's mean, yet it does not get class 1's code.
  EXPECT_NE(Code(5, 5), 10);
  EXPECT_EQ(Count(2), ClassifiedCells());
  EXPECT_GT(Count(2), 0);
  // Class 1 is rejected at its own mean and at both ends of the value range.
  for (const auto& v : {at, Pixel5{0, 0, 0, 0, 0}, Pixel5{255, 255, 255, 255, 255}})
    EXPECT_EQ(MaxLikDiscriminant(t, 1, v, t.ClassMean[1]), MaxLikRejected);
}

TEST_F(ClassifierTest, ClassWithOneSampleHasNoStatisticsAndTakesNoPart)
{
  // A class file may hold a class of one sample: it loads with count 1 and
  // cleared statistics (mean 0). Every pixel of the scene lies within the
  // thresholds of that mean, none near class 2.
  Train(2, Hundred);
  // One sample with cleared statistics: mean 0 lies √5 ≈ 2.2 from every Ground pixel, well inside
  // the thresholds.
  Ws().TrainCountCopy[4] = 1;
  Ws().ThresholdMaxLik = 255;
  for (Classifier which : {Classifier::MiDi, Classifier::MaxLik, Classifier::Maha}) {
    Run(which);
    EXPECT_EQ(Count(4), 0);
    // Class 2 at 100 is far from every Ground pixel, so the whole scene stays unclassified.
    EXPECT_EQ(CountAll(), 0);
  }
}

}  // namespace
}  // namespace velumbra
