#pragma once
// The zoom window's arithmetic: the scroll range at a zoom factor, the
// two-point geo-reference typed into its fields, the geographic position of
// a picture point, and the names of its pictures.
#include <array>
#include <string>

namespace velumbra {

struct Workspace;

// The zoom window's picture: 880 x 600.
constexpr int ZoomBitmapWidth = 880;
constexpr int ZoomBitmapHeight = 600;

struct ScrollMaxima {
  int Vertical = 0;    // ScrollBar1: top row
  int Horizontal = 0;  // ScrollBar2: left column
};
// 600 - 600 div z and 880 - 880 div z; z below 1 counts as 1.
ScrollMaxima ZoomScrollMaxima(int zoom);

// An angle as its three fields: degrees (3 digits), minutes, seconds (2 each).
struct AngleFields {
  std::string Degrees, Minutes, Seconds;
};
AngleFields AngleToFields(double degrees);
// Degrees (0 when no number) plus minutes / 60 and seconds / 3600 when they
// are numbers below 60; other minutes or seconds are ignored.
double AngleFromFields(const AngleFields& fields);

// The reference fields of the two points (index 0 and 1).
struct GeoFields {
  std::array<std::string, 2> X, Y;
  std::array<AngleFields, 2> L, B;
};
GeoFields GeoFieldsOf(const Workspace& ws);
// "zurück": the workspace takes the fields (a column or row that is no whole
// number gives 0), and each scale factor is computed anew from two different
// columns (rows); with equal ones it keeps its value.
void TakeOverGeoReference(Workspace& ws, const GeoFields& fields);

// "L=" + longitude + " B=" + latitude of image point (x, y) through the
// geo-reference.
std::string GeoPositionText(const Workspace& ws, int x, int y);

// "Bild-->Doku": title_Zz.jpg and zoom.jpg in "satbild", title_Zz.jpg in "doku".
std::array<std::string, 3> ZoomPictureNames(const std::string& setDir, const std::string& zoomTitle, int zoom);

}  // namespace velumbra
