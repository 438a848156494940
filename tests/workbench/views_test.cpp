// The workbench's views drawn into a picture of the paint box's size.
#include "workbench/views.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "workspace/index_and_palettes.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

constexpr int PictureWidth = 522;
constexpr int PictureHeight = 480;
constexpr TColor Backdrop = RGB(11, 22, 33);  // a colour no view draws
constexpr int BarLeft = PictureWidth - 29;    // first column of the palette bar

using CellFunction = std::function<std::uint8_t(int x, int y)>;

std::unique_ptr<Workspace> MakeWorkspace()
{
  auto ws = std::make_unique<Workspace>();
  ws->Bench.SceneTitle = "Szene";
  ws->Bench.PaletteNumber = 3;
  return ws;
}

void FillChannel(Workspace& ws, int channel, const CellFunction& cell)
{
  for (int x = 1; x <= 480; ++x)
    for (int y = 1; y <= 480; ++y) ws.ChannelCube.At(channel, x, y) = cell(x, y);
}

CellFunction Constant(std::uint8_t value)
{
  return [value](int, int) { return value; };
}

std::array<LimitPair, 9> FullLimits()
{
  std::array<LimitPair, 9> limits;
  limits.fill(LimitPair{1, 255});
  return limits;
}

// Whether two pictures agree on the columns left of the legend strip.
bool ImageAreaEqual(const Surface& a, const Surface& b)
{
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x <= 480; ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
  return true;
}

int CountColour(const Surface& picture, const Rect& area, TColor colour)
{
  int count = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) count += picture.Pixel(x, y) == colour;
  return count;
}

// --- Single channel ---

TEST(ChannelViewTest, GreyRampBetweenTheLimits)
{
  auto ws = MakeWorkspace();
  // Darkest at the first pixel, brightest at the last, mid-grey elsewhere.
  FillChannel(*ws, 2, [](int x, int y) -> std::uint8_t {
    if (x == 1 && y == 1) return 10;
    if (x == 480 && y == 480) return 200;
    if (x == 240 && y == 7) return 100;
    return 60;
  });
  // One row taller than the paint box so that image row 480 is visible.
  Surface picture(PictureWidth, 481, Backdrop);
  ShowChannel(*ws, 2, LimitPair{50, 150}, false, picture);

  struct Case {
    int X, Y;
    TColor Expected;
  };
  const Case cases[] = {
      {1, 1, clBlack},                  // 10 lies below the lower limit
      {480, 480, clWhite},              // 200 lies above the upper limit
      {240, 7, RGB(127, 127, 127)},     // 100: half way up the ramp, truncated
      {2, 1, RGB(25, 25, 25)},          // 60: a tenth of the ramp
      {0, 0, Backdrop},                 // column and row 0 are not part of the image
      {0, 240, Backdrop},
      {240, 0, Backdrop},
  };
  for (const Case& c : cases) EXPECT_EQ(picture.Pixel(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
  // The bar shows the ramp: two rows per entry.
  EXPECT_EQ(picture.Pixel(BarLeft, 2 * 100), RGB(127, 127, 127));
  EXPECT_EQ(picture.Pixel(BarLeft + 9, 2 * 30 + 1), clBlack);
  EXPECT_EQ(picture.Pixel(BarLeft + 10, 2 * 30), clBtnFace);  // beside the bar: the cleared strip
}

TEST(ChannelViewTest, PaletteModeUsesTheChosenPalette)
{
  auto ws = MakeWorkspace();
  ws->Bench.PaletteNumber = 11;  // dark reds up to 127, then red to white
  FillChannel(*ws, 5, [](int x, int) { return static_cast<std::uint8_t>(x % 256 == 0 ? 1 : x % 256); });
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  ShowChannel(*ws, 5, LimitPair{50, 150}, true, picture);  // the limits play no part here

  EXPECT_EQ(picture.Pixel(10, 3), RGB(20, 0, 0));     // value 10
  EXPECT_EQ(picture.Pixel(130, 3), RGB(255, 4, 2));   // value 130
  EXPECT_EQ(picture.Pixel(255, 9), clWhite);          // value 255 is white in every palette but 0 and 9
  EXPECT_EQ(picture.Pixel(BarLeft, 2 * 10), RGB(20, 0, 0));
}

TEST(ChannelViewTest, MissingChannelShowsOnlyTheLegend)
{
  auto ws = MakeWorkspace();
  FillChannel(*ws, 4, [](int x, int) { return static_cast<std::uint8_t>(x == 1 ? 0 : 90); });
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  const Surface before = picture;
  const std::string title = ShowChannel(*ws, 4, LimitPair{1, 255}, false, picture);

  EXPECT_EQ(title, "Szene Kan= 4");
  EXPECT_EQ(ws->ShownProduct, 4);
  EXPECT_TRUE(ImageAreaEqual(picture, before));
  EXPECT_EQ(picture.Pixel(482, 300), clBtnFace);
  EXPECT_EQ(picture.Pixel(BarLeft, 300), RGB(149, 149, 149));  // the ramp 1..255 at entry 150
  EXPECT_EQ(ws->ViewKind, "KANA");
  EXPECT_TRUE(ws->ScreenBitmap.IsEmpty());  // the old picture stays the kept one
}

// --- Composite ---

TEST(CompositeViewTest, InvertedLimitsShowTheChannelInverted)
{
  auto ws = MakeWorkspace();
  // Red channel 3 runs through the values along the columns; green and blue are flat.
  const int values[] = {1, 30, 50, 125, 200, 230};
  FillChannel(*ws, 3, [&](int x, int) { return static_cast<std::uint8_t>(values[(x - 1) % 6]); });
  FillChannel(*ws, 2, Constant(128));
  FillChannel(*ws, 1, Constant(128));
  auto limits = FullLimits();
  limits[3] = LimitPair{200, 50};
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  ShowComposite(*ws, 3, 2, 1, limits, picture);

  const int expectedRed[] = {255, 255, 255, 128, 0, 0};
  for (int i = 0; i < 6; ++i) {
    const TColor pixel = picture.Pixel(1 + i, 17);
    EXPECT_EQ(RedOf(pixel), expectedRed[i]) << "value " << values[i];
    EXPECT_EQ(GreenOf(pixel), BlueOf(pixel));
  }
  EXPECT_EQ(ws->LutRed[50], 255);
  EXPECT_EQ(ws->LutRed[200], 0);
}

TEST(CompositeViewTest, MissingChannelDrawsNothingButSetsTheTables)
{
  auto ws = MakeWorkspace();
  FillChannel(*ws, 6, Constant(100));
  FillChannel(*ws, 8, Constant(100));  // channel 7 stays empty
  auto limits = FullLimits();
  limits[6] = LimitPair{10, 20};
  limits[7] = LimitPair{20, 10};
  limits[8] = LimitPair{100, 200};
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  const Surface before = picture;
  const std::string title = ShowComposite(*ws, 6, 7, 8, limits, picture);

  EXPECT_EQ(title, "Szene RGB= 678");
  EXPECT_TRUE(ImageAreaEqual(picture, before));
  EXPECT_EQ(picture.Pixel(500, 100), clBtnFace);  // the strip is cleared first
  EXPECT_TRUE(ws->ScreenBitmap.IsEmpty());
  EXPECT_EQ(ws->LutRed[10], 0);
  EXPECT_EQ(ws->LutRed[15], 127);
  EXPECT_EQ(ws->LutRed[20], 255);
  EXPECT_EQ(ws->LutGreen[10], 255);
  EXPECT_EQ(ws->LutGreen[20], 0);
  EXPECT_EQ(ws->LutBlue[99], 0);
  EXPECT_EQ(ws->LutBlue[200], 255);
}

// --- Histogram ---

// Channel with 800 pixels of value 100 (pixel (1, 1) among them), 400 of
// value 150 and zeros elsewhere: the highest count 800 gives the scale 3, so
// the curve peaks at 267 and 133 above the axis.
void FillTwoPeaks(Workspace& ws, int channel, int low = 100, int high = 150)
{
  FillChannel(ws, channel, [low, high](int x, int y) -> std::uint8_t {
    if (x <= 2 && y <= 400) return static_cast<std::uint8_t>(low);
    if (x == 3 && y <= 400) return static_cast<std::uint8_t>(high);
    return 0;
  });
}

TEST(HistogramViewTest, EmptyOrFlatChannelDrawsNothing)
{
  struct Case {
    const char* Name;
    std::uint8_t Value;
  };
  const Case cases[] = {{"all zero", 0}, {"one value", 77}};
  for (const Case& c : cases) {
    auto ws = MakeWorkspace();
    FillChannel(*ws, 5, Constant(c.Value));
    ws->ShownProduct = 3;
    Surface picture(PictureWidth, PictureHeight, Backdrop);
    const Surface before = picture;
    const std::string title = ShowHistogram(*ws, 5, picture);
    EXPECT_EQ(picture, before) << c.Name;
    EXPECT_EQ(title, "Szene HIS=5") << c.Name;
    EXPECT_EQ(ws->ShownProduct, 10) << c.Name;
    EXPECT_EQ(ws->ProductTitle, "HISTO= HIS=5") << c.Name;
    EXPECT_TRUE(ws->ScreenBitmap.IsEmpty()) << c.Name;
  }
}

TEST(HistogramViewTest, CurveInTheChannelColourOverRedAxes)
{
  struct Case {
    int Channel;
    TColor Pen;
  };
  const Case cases[] = {{1, clBlue},    {2, clGreen}, {3, clRed},  {4, clFuchsia},
                        {5, clLime},    {6, clBlack}, {7, clAqua}, {8, clPurple}};
  for (const Case& c : cases) {
    auto ws = MakeWorkspace();
    FillTwoPeaks(*ws, c.Channel);
    Surface picture(PictureWidth, PictureHeight, clWhite);
    ShowHistogram(*ws, c.Channel, picture);
    const std::string name = "channel " + std::to_string(c.Channel);

    // Value v lies at column 2v + 1; the peaks meet there.
    EXPECT_EQ(picture.Pixel(201, 460 - 267), c.Pen) << name;
    EXPECT_EQ(picture.Pixel(301, 460 - 133), c.Pen) << name;
    // The red dots of the counts: value 100 also covers column 200.
    if (c.Pen != clRed) {
      EXPECT_EQ(picture.Pixel(200, 460 - 267), clRed) << name;
    }
    // The axis beyond the curve's end, a long tick below it, the y axis.
    EXPECT_EQ(picture.Pixel(512, 460), clRed) << name;
    EXPECT_EQ(picture.Pixel(500, 470), clRed) << name;
    EXPECT_EQ(picture.Pixel(500, 471), clWhite) << name;
    EXPECT_EQ(picture.Pixel(1, 300), clRed) << name;
    // The curve lies on the axis where there are no counts.
    EXPECT_EQ(picture.Pixel(51, 460), c.Pen) << name;
    // "K" + channel on the brush colour.
    const TColor brush = c.Channel == 6 ? clSilver : c.Channel == 8 ? clGray : c.Pen;
    EXPECT_GT(CountColour(picture, Rect{56 * c.Channel - 6, 36, 56 * c.Channel + 4, 46}, brush), 10) << name;
    EXPECT_EQ(ws->ScreenBitmap, picture) << name;
  }
}

TEST(HistogramViewTest, LaterHistogramsDrawOverEarlierOnes)
{
  auto ws = MakeWorkspace();
  FillTwoPeaks(*ws, 1, 100, 150);
  FillTwoPeaks(*ws, 2, 60, 220);
  Surface picture(PictureWidth, PictureHeight, clWhite);
  ShowHistogram(*ws, 1, picture);
  ShowHistogram(*ws, 2, picture);
  EXPECT_EQ(picture.Pixel(201, 460 - 267), clBlue);   // channel 1's peak stays
  EXPECT_EQ(picture.Pixel(121, 460 - 267), clGreen);  // channel 2's peak
  EXPECT_EQ(picture.Pixel(441, 460 - 133), clGreen);
}

// --- Scatter ---

TEST(ScatterViewTest, ValuesAbove240ShareTheLastColumn)
{
  Surface pictures[2];
  const std::uint8_t values[2] = {240, 250};
  for (int i = 0; i < 2; ++i) {
    auto ws = MakeWorkspace();
    FillChannel(*ws, 4, Constant(values[i]));
    FillChannel(*ws, 3, Constant(10));
    pictures[i] = Surface(PictureWidth, PictureHeight, clWhite);
    ShowScatter(*ws, 4, 3, pictures[i]);
    EXPECT_NE(pictures[i].Pixel(480, 440), clWhite) << int(values[i]);
    EXPECT_EQ(pictures[i].Pixel(479, 440), clWhite) << int(values[i]);
  }
  EXPECT_EQ(pictures[0], pictures[1]);
}

TEST(ScatterViewTest, RepeatedPointStepsThroughThePalette)
{
  // The first `repeats` pixels of row 1 all fall on the point of (100, 100),
  // every other pixel on the point of (0, 0).
  struct Case {
    int Repeats;
    int Entry;
  };
  const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {254, 254}, {255, 1}, {256, 2}};
  PaletteTable palette{};
  BuildPalette(3, palette);
  for (int n = 1; n < 254; ++n) ASSERT_NE(palette[n], palette[n + 1]);
  ASSERT_NE(palette[254], palette[1]);

  for (const Case& c : cases) {
    auto ws = MakeWorkspace();
    const CellFunction cell = [&](int x, int y) -> std::uint8_t { return y == 1 && x <= c.Repeats ? 100 : 0; };
    FillChannel(*ws, 1, cell);
    FillChannel(*ws, 2, cell);
    Surface picture(PictureWidth, PictureHeight, clWhite);
    ShowScatter(*ws, 1, 2, picture);
    EXPECT_EQ(picture.Pixel(200, 260), palette[c.Entry]) << c.Repeats << " times";
  }
}

TEST(ScatterViewTest, AxesInTheLastPaletteColourAndMissingChannel)
{
  auto ws = MakeWorkspace();
  ws->Bench.PaletteNumber = 11;
  FillChannel(*ws, 1, Constant(30));
  FillChannel(*ws, 2, Constant(30));
  Surface picture(PictureWidth, PictureHeight, Backdrop);
  ShowScatter(*ws, 1, 2, picture);
  PaletteTable palette{};
  BuildPalette(11, palette);
  EXPECT_EQ(picture.Pixel(250, 460), palette[253]);  // x axis
  EXPECT_EQ(picture.Pixel(1, 300), palette[253]);    // y axis
  EXPECT_EQ(picture.Pixel(400, 479), palette[253]);  // the long tick at 400
  EXPECT_EQ(picture.Pixel(0, 460), Backdrop);        // the axis starts at column 1
  EXPECT_EQ(ws->ScreenBitmap, picture);

  // Without channel B only the strip is cleared, and that is kept.
  ws->ChannelCube.ClearPlane(2);
  Surface second(PictureWidth, PictureHeight, Backdrop);
  ShowScatter(*ws, 1, 2, second);
  EXPECT_EQ(second.Pixel(250, 460), Backdrop);
  EXPECT_EQ(second.Pixel(490, 20), clBtnFace);
  EXPECT_EQ(ws->ScreenBitmap, second);
}

// --- Palette menu ---

TEST(ChoosePaletteTest, BarAndLabelsOnlyInTheStrip)
{
  auto ws = MakeWorkspace();
  // Taller than the paint box to see where the bar ends.
  Surface picture(PictureWidth, 520, Backdrop);
  const Surface before = picture;
  ChoosePalette(*ws, 10, picture);

  EXPECT_EQ(ws->Bench.PaletteNumber, 10);
  PaletteTable palette{};
  BuildPalette(10, palette);
  EXPECT_EQ(ws->Palette, palette);
  // Rows between the labels show the palette, two rows per entry.
  for (int y : {30, 31, 100, 200, 300, 301, 420, 461})
    for (int x = BarLeft; x < BarLeft + 10; ++x) EXPECT_EQ(picture.Pixel(x, y), palette[y / 2]) << x << "," << y;
  EXPECT_EQ(picture.Pixel(BarLeft - 1, 100), Backdrop);
  EXPECT_EQ(picture.Pixel(BarLeft + 10, 100), Backdrop);
  for (int y = 500; y < 520; ++y) EXPECT_EQ(picture.Pixel(BarLeft, y), Backdrop) << y;
  // Labels on the button face.
  EXPECT_GT(CountColour(picture, Rect{484, 0, 494, 12}, clBtnFace), 0);
  EXPECT_GT(CountColour(picture, Rect{484, 468, 494, 480}, clBtnFace), 0);
  EXPECT_EQ(CountColour(picture, Rect{484, 40, 493, 110}, clBtnFace), 0);
  EXPECT_TRUE(ImageAreaEqual(picture, before));
  EXPECT_TRUE(ws->ScreenBitmap.IsEmpty());
}

// --- What every view records ---

TEST(ViewRecordTest, ProductCodesTitlesAndKeptPicture)
{
  struct Case {
    const char* Name;
    std::function<std::string(Workspace&, Surface&)> Show;
    int Product;
    const char* ProductTitle;
    const char* ViewKind;  // "-" where the view leaves it
    const char* Title;
  };
  const Case cases[] = {
      {"channel", [](Workspace& ws, Surface& p) { return ShowChannel(ws, 3, LimitPair{1, 255}, false, p); }, 3,
       "Kanal=3", "KANA", "Szene Kan= 3"},
      {"composite",
       [](Workspace& ws, Surface& p) { return ShowComposite(ws, 3, 2, 1, FullLimits(), p); }, 321, "RGB=(321)",
       "3KAN", "Szene RGB= 321"},
      {"histogram", [](Workspace& ws, Surface& p) { return ShowHistogram(ws, 4, p); }, 10, "HISTO= HIS=4", "-",
       "Szene HIS=4"},
      {"scatter", [](Workspace& ws, Surface& p) { return ShowScatter(ws, 4, 3, p); }, 19, "Hxy=(43)", "-",
       "Szene Hxy= 43"},
  };
  for (const Case& c : cases) {
    auto ws = MakeWorkspace();
    for (int k = 1; k <= 4; ++k) FillChannel(*ws, k, [k](int x, int y) { return std::uint8_t(1 + (x * k + y) % 200); });
    ws->ViewKind = "ALT";
    Surface picture(PictureWidth, PictureHeight, Backdrop);
    const std::string title = c.Show(*ws, picture);
    EXPECT_EQ(title, c.Title) << c.Name;
    EXPECT_EQ(ws->ShownProduct, c.Product) << c.Name;
    EXPECT_EQ(ws->ProductTitle, c.ProductTitle) << c.Name;
    EXPECT_EQ(ws->ViewKind, std::string(c.ViewKind) == "-" ? "ALT" : c.ViewKind) << c.Name;
    EXPECT_EQ(ws->ScreenBitmap, picture) << c.Name;
  }
}

TEST(ViewRecordTest, SmallOrEmptyPicturesAreClipped)
{
  auto ws = MakeWorkspace();
  for (int k = 1; k <= 2; ++k) FillChannel(*ws, k, [](int x, int y) { return std::uint8_t(1 + (x + y) % 250); });
  for (Surface picture : {Surface(120, 90, Backdrop), Surface(5, 5, Backdrop), Surface()}) {
    ShowChannel(*ws, 1, LimitPair{1, 255}, false, picture);
    ShowComposite(*ws, 1, 2, 1, FullLimits(), picture);
    ShowHistogram(*ws, 1, picture);
    ShowScatter(*ws, 1, 2, picture);
    ChoosePalette(*ws, 4, picture);
    EXPECT_EQ(ws->ScreenBitmap.Width(), picture.Width());
  }
}

}  // namespace
}  // namespace velumbra
