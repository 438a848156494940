// Names and writing of the workbench's JPEG pictures, and the other picture
// outputs and inputs of the workbench's core.
#include <gtest/gtest.h>

#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/picture_codecs.h"
#include "support/temp_dir.h"
#include "support/test_context.h"
#include "workbench/picture_names.h"
#include "workbench/picture_output.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

// Checks the picture names against the product number, the title, the HK flag and the size.
// Size520 adds "_b" to HK and other sets alike. An HK set adds the prefix "HK", and its name is
// built from the product number, not the title: the cluster title with product 9 gives HKKan9. HK
// HISTO is the only case whose picture goes to "doku" and not "satbild".
TEST(PictureNamesTest, NamesFollowTheProductAndTheSet)
{
  struct Case {
    int Product;
    const char* Title;
    bool Hk;
    PictureSize Size;
    const char* Sketch;
    const char* Picture;
  };
  const PictureSize s480 = PictureSize::Size480, s520 = PictureSize::Size520;
  const Case cases[] = {
      {321, "RGB=(321)", false, s480, "doku/Kom321_skizze.jpg", "satbild/Kom321.jpg"},
      {43, "NDVI(43)", false, s520, "doku/NDVI43_b_skizze.jpg", "satbild/NDVI43_b.jpg"},
      {9, "cluster_7_7", false, s480, "doku/cluster_7_7_skizze.jpg", "satbild/cluster_7_7.jpg"},
      {3, "Kanal=3", false, s480, "doku/Kan3_skizze.jpg", "satbild/Kan3.jpg"},
      {10, "HISTO=2", false, s520, "doku/His10_b_skizze.jpg", "satbild/His10_b.jpg"},
      {19, "Hxy=(43)", false, s480, "doku/Hxy43_skizze.jpg", "satbild/Hxy43.jpg"},
      {3, "Kanal=3", true, s480, "doku/HKKan3_skizze.jpg", "satbild/HKKan3.jpg"},
      {9, "cluster_7_7", true, s480, "doku/HKKan9_skizze.jpg", "satbild/HKKan9.jpg"},
      {10, "HISTO=2", true, s480, "doku/HKHIS10_skizze.jpg", "doku/HKHIS10.jpg"},
      {19, "Hxy=(43)", true, s480, "doku/HKHxy19_skizze.jpg", "satbild/HKHxy19.jpg"},
      {43, "NDVI(43)", true, s480, "doku/HKNDVI43_skizze.jpg", "satbild/HKNDVI43.jpg"},
      {123, "RGB=(123)", true, s520, "doku/HKKom123_b_skizze.jpg", "satbild/HKKom123_b.jpg"},
  };
  for (const Case& c : cases) {
    // "/s" stands for the set folder. Each expected name is that folder, a slash and a subfolder
    // path.
    const auto names = JpegPictureNames("/s", c.Product, c.Title, c.Hk, c.Size);
    ASSERT_TRUE(names) << c.Product;
    EXPECT_EQ(names->Sketch, std::string("/s/") + c.Sketch) << c.Product << c.Title;
    EXPECT_EQ(names->Picture, std::string("/s/") + c.Picture) << c.Product << c.Title;
  }
  // An HK composite also gets a second pair with fixed names. For a composite outside an HK set,
  // that extra picture name stays empty.
  const auto hkComposite = JpegPictureNames("/s", 321, "RGB=(321)", true, s480);
  EXPECT_EQ(hkComposite->ExtraPicture, "/s/satbild/HKKom_abc.jpg");
  EXPECT_EQ(hkComposite->ExtraSketch, "/s/doku/HKKom_abc_skizze.jpg");
  EXPECT_TRUE(JpegPictureNames("/s", 321, "RGB=(321)", false, s480)->ExtraPicture.empty());
  // Product 0 with an empty title gives an empty optional, so there are no names to write.
  EXPECT_FALSE(JpegPictureNames("/s", 0, "", false, s480));
  EXPECT_TRUE(IsHkSet("/p/HKug1.IMG"));
  // Only the file name decides an HK set: "HK" as a folder name does not count.
  EXPECT_FALSE(IsHkSet("/HK/ug1.IMG"));
}

class PictureOutputTest : public ::testing::Test, protected test::TestContext {
 protected:
  // Each test works in its own temporary folder. SetDir is that folder with a trailing slash.
  void SetUp() override { ws_->SetDir = dir_.Path() + "/"; }
  test::TempDir dir_;
};

TEST_F(PictureOutputTest, JpegPicturesGoIntoFoldersMadeWhenMissing)
{
  // A channel 1 file starting with "HK" makes this an HK set, and 321 is a composite. At Size480
  // this gives four files: sketch, picture and the extra pair.
  ws_->ChannelFileNames[1] = dir_ / "HKug1.IMG";
  ws_->ShownProduct = 321;
  Surface picture(522, 480, clRed);
  const auto written = WriteJpegPictures(*ws_, picture, PictureSize::Size480);
  ASSERT_EQ(written.size(), 4u);
  for (const std::string& name : written) {
    ASSERT_TRUE(files::IsFile(name)) << name;
    // Each written JPEG is read back and must keep the surface's width of 522.
    EXPECT_EQ(ReadJpeg(name).Width(), 522);
  }
  EXPECT_EQ(WriteJpegPictures(*ws_, picture, PictureSize::Size520).size(), 2u);
}

TEST_F(PictureOutputTest, ResultBitmapTakes479SquareAndMarkPlaneTakesRed)
{
  Surface picture(522, 480, RGB(10, 20, 30));
  picture.SetPixel(478, 478, RGB(200, 0, 0));
  ws_->ResultBitmap = Surface(480, 480, clBlue);
  FillResultBitmap(*ws_, picture);
  // Only the 479-pixel square is copied: pixel 478 takes the picture's red, pixel 479 keeps the
  // old blue.
  EXPECT_EQ(ws_->ResultBitmap.Pixel(478, 478), RGB(200, 0, 0));
  EXPECT_EQ(ws_->ResultBitmap.Pixel(479, 479), clBlue);
  PictureToMarkPlane(*ws_, picture);
  // Plane 9 of the cube takes the red component of each pixel: 200 where it was set, 10 from
  // RGB(10, 20, 30) elsewhere.
  EXPECT_EQ(ws_->ChannelCube.At(9, 478, 478), 200);
  EXPECT_EQ(ws_->ChannelCube.At(9, 1, 1), 10);
}

TEST_F(PictureOutputTest, DescriptionOnlyForChannelsOneToSeven)
{
  files::WriteLines(dir_ / "ug2.doc", {"satellit: LS8", "kanal   : 2"});
  ws_->ChannelDocNames[2] = dir_ / "ug2.doc";
  Surface picture(522, 480, clWhite);
  Canvas canvas(picture);
  // Product 8 is outside channels 1..7, so nothing is drawn and the surface stays all white.
  ws_->ShownProduct = 8;
  EXPECT_FALSE(DrawChannelDescription(*ws_, canvas));
  EXPECT_EQ(picture, Surface(522, 480, clWhite));
  ws_->ShownProduct = 2;
  EXPECT_TRUE(DrawChannelDescription(*ws_, canvas));
  // With product 2 the description of ug2.doc is drawn. The second line has an aqua background at
  // (11, 27), and at (11, 60) the surface stays white.
  EXPECT_EQ(picture.Pixel(11, 27), clAqua);  // second line's background
  EXPECT_EQ(picture.Pixel(11, 60), clWhite);
}

}  // namespace
}  // namespace velumbra
