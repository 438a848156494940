/*
 * Converts between the zoom window's text fields and the workspace's two-point geo-reference, and
 * derives positions from that reference. GeoFieldsOf fills the fields from the workspace.
 * TakeOverGeoReference parses them back with WholeNumber, RealNumber and AngleFromFields, then
 * recomputes the scale factors that GeoPositionText uses.
 */
#include "tools/geo_reference.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/files.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {

std::optional<long> WholeNumber(const std::string& text)
{
  const std::string t = Trim(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(t.c_str(), &end, 10);
  // The whole trimmed text must be a decimal number. errno was reset so that strtol's overflow is
  // caught, and the bound of ±2147483647 keeps the later int32 cast exact.
  if (*end != '\0' || errno != 0 || value < -2147483647L || value > 2147483647L) return std::nullopt;
  return value;
}

std::optional<double> RealNumber(const std::string& text)
{
  std::string t = Trim(text);
  // A decimal comma, as a German keyboard types it.
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // Trailing text, infinity and NaN count as no number: "12,5" gives 12.5, but "12,5x" gives
  // nothing.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

ScrollMaxima ZoomScrollMaxima(int zoom)
{
  const int z = zoom < 1 ? 1 : zoom;
  // Integer division: at zoom 3 the maxima are 600 - 200 = 400 and 880 - 293 = 587.
  return {ZoomBitmapHeight - ZoomBitmapHeight / z, ZoomBitmapWidth - ZoomBitmapWidth / z};
}

AngleFields AngleToFields(double degrees)
{
  // "009°30m00s": characters 1..3, 5..6 and 8..9 (a leading "-" stays with
  // the degrees).
  const std::string text = FormatDegrees(degrees);
  const int sign = text.size() > 0 && text[0] == '-' ? 1 : 0;
  // Copy counts from 1; a leading minus makes the degrees one character longer and shifts the
  // minutes and seconds one place to the right.
  return {Copy(text, 1, 3 + sign), Copy(text, 5 + sign, 2), Copy(text, 8 + sign, 2)};
}

double AngleFromFields(const AngleFields& fields)
{
  double angle = RealNumber(fields.Degrees).value_or(0.0);
  // West and south ("-009" degrees, as the read-outs write them): minutes and
  // seconds lie on the same side as the degrees.
  const double side = Trim(fields.Degrees).rfind('-', 0) == 0 ? -1.0 : 1.0;
  const auto minutes = RealNumber(fields.Minutes);
  if (minutes && *minutes < 60) angle += side * *minutes / 60;
  const auto seconds = RealNumber(fields.Seconds);
  if (seconds && *seconds < 60) angle += side * *seconds / 3600;
  return angle;
}

GeoFields GeoFieldsOf(const Workspace& ws)
{
  GeoFields f;
  for (std::size_t i = 0; i < 2; ++i) {
    f.X[i] = std::to_string(ws.GeoRefX[i]);
    f.Y[i] = std::to_string(ws.GeoRefY[i]);
    f.L[i] = AngleToFields(ws.GeoRefL[i]);
    f.B[i] = AngleToFields(ws.GeoRefB[i]);
  }
  return f;
}

void TakeOverGeoReference(Workspace& ws, const GeoFields& fields)
{
  for (std::size_t i = 0; i < 2; ++i) {
    ws.GeoRefX[i] = static_cast<std::int32_t>(WholeNumber(fields.X[i]).value_or(0));
    ws.GeoRefY[i] = static_cast<std::int32_t>(WholeNumber(fields.Y[i]).value_or(0));
    ws.GeoRefL[i] = AngleFromFields(fields.L[i]);
    ws.GeoRefB[i] = AngleFromFields(fields.B[i]);
  }
  if (ws.GeoRefX[1] != ws.GeoRefX[0])
    ws.GeoScaleX = std::fabs((ws.GeoRefL[1] - ws.GeoRefL[0]) / (static_cast<double>(ws.GeoRefX[1]) - ws.GeoRefX[0]));
  if (ws.GeoRefY[1] != ws.GeoRefY[0])
    ws.GeoScaleY = std::fabs((ws.GeoRefB[0] - ws.GeoRefB[1]) / (static_cast<double>(ws.GeoRefY[1]) - ws.GeoRefY[0]));
}

std::string GeoPositionText(const Workspace& ws, int x, int y)
{
  const double l = ws.GeoRefL[0] - (ws.GeoRefX[0] - x) * ws.GeoScaleX;
  // Rows count downwards, so a smaller y gives a larger latitude, while a larger x gives a larger
  // longitude. With the numbers above, x 300 gives 9 + 200 * 0.005 = 10.0.
  const double b = (ws.GeoRefY[0] - y) * ws.GeoScaleY + ws.GeoRefB[0];
  return "L=" + FormatDegrees(l) + " B=" + FormatDegrees(b);
}

std::array<std::string, 3> ZoomPictureNames(const std::string& setDir, const std::string& zoomTitle, int zoom)
{
  const std::string name = zoomTitle + "_Z" + std::to_string(zoom) + ".jpg";
  const std::string satbild = files::Join(setDir, "satbild");
  // For set folder "/s", title "Elbe" and zoom 4 the names are /s/satbild/Elbe_Z4.jpg,
  // /s/satbild/zoom.jpg and /s/doku/Elbe_Z4.jpg.
  return {files::Join(satbild, name), files::Join(satbild, "zoom.jpg"), files::Join(files::Join(setDir, "doku"), name)};
}

}  // namespace velumbra
