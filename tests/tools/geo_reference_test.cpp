// The zoom window's scroll range, the geo-reference fields and the names of
// its pictures.
#include <gtest/gtest.h>

#include "tools/geo_reference.h"
#include "workspace/workspace.h"

namespace velumbra {
namespace {

TEST(GeoReferenceTest, ScrollMaximaByZoom)
{
  struct Case {
    int Zoom, Vertical, Horizontal;
  };
  // Zoom 1 and zoom 0 both give no scroll range; the maxima grow with zoom, from 300 by 440 at
  // zoom 2 to 570 by 836 at zoom 20.
  for (const Case& c : {Case{1, 0, 0}, Case{2, 300, 440}, Case{7, 515, 755}, Case{20, 570, 836}, Case{0, 0, 0}}) {
    const ScrollMaxima m = ZoomScrollMaxima(c.Zoom);
    EXPECT_EQ(m.Vertical, c.Vertical) << c.Zoom;
    EXPECT_EQ(m.Horizontal, c.Horizontal) << c.Zoom;
  }
}

TEST(GeoReferenceTest, AngleFieldsConvertAsTyped)
{
  struct Case {
    const char *D, *M, *S;
    double Angle;
  };
  // Minutes of 75 and seconds of 60 are dropped, an unreadable or empty field counts as zero (x,
  // 30, 36 gives 0.5 + 0.01 = 0.51), a minus on the degrees covers the whole angle, and a comma
  // serves as decimal point.
  const Case cases[] = {{"9", "30", "0", 9.5},      {"9", "75", "0", 9.0},   {"9", "30", "60", 9.5},
                        {"x", "30", "36", 0.51},    {"", "", "", 0.0},       {"052", "00", "36", 52.01},
                        {"-009", "30", "00", -9.5}, {"9,5", "", "", 9.5}};
  for (const Case& c : cases) EXPECT_NEAR(AngleFromFields({c.D, c.M, c.S}), c.Angle, 1e-12) << c.D << c.M << c.S;
  // Going back pads degrees to three digits and minutes and seconds to two.
  const AngleFields f = AngleToFields(9.5);
  EXPECT_EQ(f.Degrees, "009");
  EXPECT_EQ(f.Minutes, "30");
  EXPECT_EQ(f.Seconds, "00");
  EXPECT_EQ(AngleToFields(-9.5).Degrees, "-009");
}

TEST(GeoReferenceTest, TakeOverComputesScalesOnlyFromDifferentPoints)
{
  Workspace ws;
  ws.GeoScaleX = 0.25;
  GeoFields f;
  f.X = {"100", "100"};  // equal columns: the x scale stays
  f.Y = {"50", "450"};
  f.L = {AngleFields{"9", "0", "0"}, AngleFields{"10", "0", "0"}};
  f.B = {AngleFields{"52", "0", "0"}, AngleFields{"51", "0", "0"}};
  // Rows 50 and 450 span one degree of B from 52 to 51, so the y scale becomes 1 / 400, while
  // equal columns leave the x scale at 0.25.
  TakeOverGeoReference(ws, f);
  EXPECT_DOUBLE_EQ(ws.GeoScaleX, 0.25);
  EXPECT_DOUBLE_EQ(ws.GeoScaleY, 1.0 / 400);
  EXPECT_EQ(ws.GeoRefY[1], 450);
  f.X = {"abc", "400"};
  TakeOverGeoReference(ws, f);
  // An unreadable column reads as 0, so columns 0 and 400 with L from 9 to 10 degrees now give an
  // x scale of 1 / 400.
  EXPECT_EQ(ws.GeoRefX[0], 0);
  // Traced: column 100 times 1 / 400 is 0.25 degree added to 9, giving 9 degrees 15 minutes; row
  // 250 is 200 rows below row 50, 0.5 degree below 52, giving 51 degrees 30 minutes.
  EXPECT_DOUBLE_EQ(ws.GeoScaleX, 1.0 / 400);
  // Point (100, 250): a quarter degree east of point 1, half a degree south of it.
  EXPECT_EQ(GeoPositionText(ws, 100, 250), "L=009\xB0" "15m00s B=051\xB0" "30m00s");
  // Fields rebuilt from the workspace carry the stored numbers back as text.
  const GeoFields back = GeoFieldsOf(ws);
  EXPECT_EQ(back.X[1], "400");
  EXPECT_EQ(back.B[0].Degrees, "052");
}

TEST(GeoReferenceTest, ZoomPictureNames)
{
  // Names join the start folder, a subfolder, the picture name and _Z with the zoom; the second
  // name is fixed as zoom.jpg.
  const auto names = ZoomPictureNames("/s/", "Kanal=3", 4);
  EXPECT_EQ(names[0], "/s/satbild/Kanal=3_Z4.jpg");
  EXPECT_EQ(names[1], "/s/satbild/zoom.jpg");
  EXPECT_EQ(names[2], "/s/doku/Kanal=3_Z4.jpg");
}

}  // namespace
}  // namespace velumbra
