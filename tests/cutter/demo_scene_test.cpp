// The synthetic demo scene: its files, the viewer opening it, and spectra
// that behave like a real landscape's.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "cutter/demo_scene.h"
#include "cutter/scene_files.h"
#include "platform/files.h"
#include "support/temp_dir.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// The scene is 400 × 300 pixels with one byte per pixel, and a 128-byte header comes before them,
// so each channel file holds 128 + 120000 bytes.
constexpr int Width = 400;
constexpr int Height = 300;
constexpr int Header = 128;

// The pixels of the seven channels of a demo scene written into dir_.
class DemoSceneTest : public ::testing::Test {
 protected:
  // Runs once for the whole suite, so every test reads the same seven channels, and the scene is
  // written only once. dir_ lives on the heap so that it lasts between tests; TearDownTestSuite
  // ends it.
  static void SetUpTestSuite()
  {
    dir_ = new test::TempDir;
    WriteDemoScene(dir_->Path(), Width, Height);
    // Channel k is read from demok.lan into bytes_[k − 1], so channel 1 sits in slot 0.
    for (int k = 1; k <= 7; ++k)
      bytes_[k - 1] = files::ReadAll(*dir_ / ("demo" + std::to_string(k) + ".lan"));
  }
  static void TearDownTestSuite()
  {
    delete dir_;
    dir_ = nullptr;
  }
  // band counts from 1. The cast to unsigned char gives 0..255 even where char is signed. For
  // example, band 5 at x 3, y 2 reads byte 128 + 2·400 + 3 = 931 of bytes_[4].
  static int Value(int band, int x, int y)
  {
    return static_cast<unsigned char>(
        bytes_[band - 1][static_cast<std::size_t>(Header + y * Width + x)]);
  }

  static test::TempDir* dir_;
  static std::array<std::string, 7> bytes_;
};

test::TempDir* DemoSceneTest::dir_ = nullptr;
std::array<std::string, 7> DemoSceneTest::bytes_;

TEST_F(DemoSceneTest, ChannelFilesHaveTheLanHeaderAndValuesOneTo254)
{
  // Expected header: 128 zero bytes with "HEAD74" at the start. Width and height are low byte
  // first at offsets 16–17 and 20–21, so 400 gives 144, 1 and 300 gives 44, 1.
  std::string expectedHeader(Header, '\0');
  expectedHeader.replace(0, 6, "HEAD74");
  expectedHeader[16] = static_cast<char>(400 % 256);
  expectedHeader[17] = static_cast<char>(400 / 256);
  expectedHeader[20] = static_cast<char>(300 % 256);
  expectedHeader[21] = static_cast<char>(300 / 256);
  for (int k = 1; k <= 7; ++k) {
    const std::string& file = bytes_[k - 1];
    // ASSERT stops this test on a wrong size, before substr can read a shorter file as if it were
    // whole.
    ASSERT_EQ(file.size(), static_cast<std::size_t>(Header + Width * Height)) << "channel " << k;
    EXPECT_EQ(file.substr(0, Header), expectedHeader) << "channel " << k;
    const std::string pixels = file.substr(Header);
    // With neither 0 nor 255 among the pixels, every value lies in 1..254.
    EXPECT_EQ(pixels.find('\0'), std::string::npos) << "0 means no data; channel " << k;
    EXPECT_EQ(pixels.find('\xFF'), std::string::npos) << "channel " << k;
  }
}

TEST_F(DemoSceneTest, DescriptionsNameSatelliteChannelAndSize)
{
  for (int k = 1; k <= 7; ++k) {
    const std::string doc = *dir_ / ("demo" + std::to_string(k) + ".doc");
    const std::string kk = std::to_string(k);
    // The expected lines hold no carriage return, while the raw file must still hold "KANk"
    // followed by CR LF.
    EXPECT_EQ(files::ReadLines(doc),
              (std::vector<std::string>{"satellit: DEMO     01-08-2026 KAN" + kk, "kanal   : " + kk,
                                        "spalten : 400", "zeilen  : 300"}));
    EXPECT_NE(files::ReadAll(doc).find("KAN" + kk + "\r\n"), std::string::npos) << "CR LF lines";
  }
}

TEST_F(DemoSceneTest, ViewerOpensTheSceneWithAllSevenChannels)
{
  auto ws = std::make_unique<Workspace>();
  OpenScene(*ws, *dir_ / "demo1.lan", 880, 608);
  const ViewerState& v = ws->Viewer;
  EXPECT_TRUE(v.SceneLoaded);
  EXPECT_EQ(v.SceneKind, SceneLan);
  EXPECT_EQ(v.PixelsPerLine, Width);
  EXPECT_EQ(v.LineCount, Height);
  // The viewer builds "demo7.LAN" and "demo7.DOC"; the lookup ignores case.
  EXPECT_TRUE(files::IsFile(ws->ChannelFileNames[7]));
  // ChannelFileNames holds an existing file at index 7 but not at 8, so exactly channels 1..7 are
  // found.
  EXPECT_FALSE(files::IsFile(ws->ChannelFileNames[8]));
  // The status text is what follows "satellit: DEMO" on channel 5's first description line.
  EXPECT_EQ(ChannelStatusText(*ws, 5), "     01-08-2026 KAN5");
}

// Mean band values of the pixels of each class.
struct ClassMeans {
  // Each class has eight band slots so that bands 1..7 index Sum directly. Slot 0 stays unused.
  std::array<std::array<double, 8>, DemoClassCount> Sum{};
  std::array<long, DemoClassCount> Count{};
  // Divides by the class's pixel count. A class with no pixels would give a non-finite mean, which
  // EveryClassAppears guards against.
  double Mean(DemoClass c, int band) const
  {
    const auto i = static_cast<std::size_t>(c);
    return Sum[i][static_cast<std::size_t>(band)] / static_cast<double>(Count[i]);
  }
  // Uses band 5 against band 4. For example, means of 120 and 40 give (120 − 40) / (120 + 40) =
  // 0.5.
  double Ndvi(DemoClass c) const
  {
    return (Mean(c, 5) - Mean(c, 4)) / (Mean(c, 5) + Mean(c, 4));
  }
};

TEST_F(DemoSceneTest, EveryClassAppears)
{
  std::array<long, DemoClassCount> count{};
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) ++count[static_cast<std::size_t>(DemoClassAt(x, y, Width, Height))];
  // Every class must cover more than 20 pixels, so the means used in the other tests rest on real
  // samples.
  for (int c = 0; c < DemoClassCount; ++c) EXPECT_GT(count[static_cast<std::size_t>(c)], 20) << "class " << c;
}

TEST_F(DemoSceneTest, ClassesHaveTheirSpectralSignatures)
{
  ClassMeans m;
  for (int y = 0; y < Height; ++y) {
    for (int x = 0; x < Width; ++x) {
      // Each pixel is filed under the class DemoClassAt gives it, and all seven of its band values
      // are summed there.
      const auto c = static_cast<std::size_t>(DemoClassAt(x, y, Width, Height));
      ++m.Count[c];
      for (int band = 1; band <= 7; ++band) m.Sum[c][static_cast<std::size_t>(band)] += Value(band, x, y);
    }
  }
  // Vegetation: near infrared far above red.
  for (DemoClass c : {DemoClass::Forest, DemoClass::Meadow, DemoClass::GreenCrop}) {
    EXPECT_GT(m.Ndvi(c), 0.45) << "class " << static_cast<int>(c);
    EXPECT_GT(m.Ndvi(c), m.Ndvi(DemoClass::BareField) + 0.3) << "class " << static_cast<int>(c);
  }
  EXPECT_GT(m.Ndvi(DemoClass::GreenCrop), m.Ndvi(DemoClass::RipeCrop));
  // Water: darker in the infrared than in red; darkest of all surfaces there.
  EXPECT_LT(m.Ndvi(DemoClass::Water), 0.0);
  for (DemoClass c : {DemoClass::Forest, DemoClass::Meadow, DemoClass::BareSoil, DemoClass::Roof})
    EXPECT_LT(m.Mean(DemoClass::Water, 5), m.Mean(c, 5) / 3) << "class " << static_cast<int>(c);
  // Clouds: bright in every band; their shadows darker than the open land.
  for (int band = 1; band <= 4; ++band) EXPECT_GT(m.Mean(DemoClass::Cloud, band), 180) << "band " << band;
  // Compares Cloud only with the classes whose enum value is below Cloud's, so classes listed
  // after it are not checked here.
  for (int band = 1; band <= 7; ++band) {
    for (int c = 0; c < static_cast<int>(DemoClass::Cloud); ++c)
      EXPECT_GT(m.Mean(DemoClass::Cloud, band), m.Mean(static_cast<DemoClass>(c), band) + 10)
          << "band " << band << ", class " << c;
  }
  // Shadow must reach less than 80 % of meadow's mean in band 5.
  EXPECT_LT(m.Mean(DemoClass::CloudShadow, 5), 0.8 * m.Mean(DemoClass::Meadow, 5));
  // Bare soil reflects short-wave infrared more than near infrared.
  EXPECT_GT(m.Mean(DemoClass::BareSoil, 6), m.Mean(DemoClass::BareSoil, 5));
}

TEST_F(DemoSceneTest, TextureVariesWithinAClass)
{
  // Neighbouring pixels of one field differ; the scene is no set of flat patches.
  int differing = 0;
  // Counts horizontal neighbour pairs that share a class yet differ in band 5. At most 300 · 399 =
  // 119700 pairs exist.
  for (int y = 0; y < Height; ++y)
    for (int x = 1; x < Width; ++x)
      if (DemoClassAt(x, y, Width, Height) == DemoClassAt(x - 1, y, Width, Height) &&
          Value(5, x, y) != Value(5, x - 1, y))
        ++differing;
  // Width * Height / 2 is 60000, so more than half of all pixels must differ from their left
  // neighbour.
  EXPECT_GT(differing, Width * Height / 2);
}

TEST(DemoSceneWriteTest, TwoRunsWriteTheSameBytes)
{
  test::TempDir dir;
  // Folders a and b are not made beforehand, so WriteDemoScene must create its target folder. The
  // odd 123 × 77 size differs from the suite's scene.
  WriteDemoScene(dir / "a", 123, 77);
  WriteDemoScene(dir / "b", 123, 77);
  for (const char* name : {"demo1.lan", "demo4.lan", "demo7.lan", "demo7.doc"})
    EXPECT_EQ(files::ReadAll(dir / ("a/" + std::string(name))), files::ReadAll(dir / ("b/" + std::string(name))))
        << name;
}

TEST(DemoSceneWriteTest, SizeOutsideTheHeaderFieldsIsRefused)
{
  test::TempDir dir;
  // Zero, negative and 65536 sizes are all refused; 65536 does not fit the two-byte width and
  // height fields.
  for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}, {65536, 10}, {10, 65536}})
    EXPECT_THROW(WriteDemoScene(dir.Path(), w, h), std::invalid_argument) << w << " x " << h;
  // Checked after all five refusals, so no refused call leaves even a first channel behind.
  EXPECT_FALSE(files::Exists(dir / "demo1.lan")) << "nothing written";
}

TEST(DemoSceneWriteTest, UnwritableFolderThrowsIoError)
{
  test::TempDir dir;
  // "datei" is a file, so a folder "datei/szene" cannot be created beneath it.
  files::WriteAll(dir / "datei", "x");
  EXPECT_THROW(WriteDemoScene(dir / "datei/szene", 50, 50), IoError);
}

}  // namespace
}  // namespace velumbra
