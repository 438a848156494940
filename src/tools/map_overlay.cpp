/*
 * Computes the map editor's pictures and numbers without any window: the combined 480 x 480 view,
 * the scroll maxima, the blink timing and the three channel files with their descriptions.
 * ComposeMapView turns the combination number into a raster operation through MapCombination.
 * WriteScreenRgb takes the base that RgbFileBase cut from a chosen name and writes the lines of
 * ScreenPictureDescriptionLines beside each channel file.
 */
#include "tools/map_overlay.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "tools/picture_description.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace.h"

namespace velumbra {

std::optional<RasterOp> MapCombination(int number)
{
  switch (number) {
    case 1: return RasterOp::And;
    case 2: return RasterOp::Xor;
    case 3: return RasterOp::SourceAndNotDestination;
    case 4: return RasterOp::Or;
    case 5: return RasterOp::NotSourceOrDestination;
    default: return std::nullopt;
  }
}

void ComposeMapView(const Surface& map, int left, int top, const Surface& scene, int combination, Surface& result)
{
  // result is remade only when it is not 480 x 480, so a caller's surface is reused from one
  // scroll to the next.
  if (result.Width() != MapViewport || result.Height() != MapViewport) result = Surface(MapViewport, MapViewport);
  // Chosen: beyond the map's edge the view is white rather than what the
  // last view left there.
  result.Fill(clWhite);
  Canvas canvas(result);
  // Copy sizes shrink where the map ends: a 600-wide map scrolled to 300 copies 300 columns and
  // leaves 180 white; scrolled to 600 or beyond, nothing is copied. A negative corner skips the
  // copy altogether.
  const int width = std::clamp(map.Width() - left, 0, MapViewport);
  const int height = std::clamp(map.Height() - top, 0, MapViewport);
  if (left >= 0 && top >= 0 && width > 0 && height > 0)
    canvas.BlockCopy(0, 0, width, height, map, left, top, RasterOp::Copy);
  // Combination 0 or any number outside 1..5 leaves the plain map part.
  if (const auto op = MapCombination(combination))
    canvas.BlockCopy(0, 0, std::min(scene.Width(), MapViewport), std::min(scene.Height(), MapViewport), scene, 0, 0,
                     *op);
}

int MapScrollMaximum(int mapSize, int viewportSize)
{
  const int rest = mapSize - viewportSize;
  // For a 480 viewport a 1000 side gives 520, while a 900 side gives 480 because its rest of 420
  // is below 480.
  return rest < 480 ? viewportSize : rest;
}

int BlinkRounds(int anzahl) { return anzahl + 1; }

int BlinkWaitMs(int dauer) { return dauer * 100; }

std::string RgbFileBase(const std::string& chosen)
{
  // Chosen: the extension is dropped whatever its length; a name without one
  // stays whole (cutting four characters off it would shorten the name).
  const std::string name = files::NameOf(chosen);
  const std::size_t dot = name.rfind('.');
  // The dot is searched in the name part only, so dots in folder names are ignored; e.g.
  // "C:\maps\karte.bmp" has the name "karte.bmp", dot 5, and its last four characters go.
  if (dot == std::string::npos || dot == 0) return chosen;
  return chosen.substr(0, chosen.size() - (name.size() - dot));
}

std::vector<std::string> WriteScreenRgb(const Workspace& ws, const Surface& viewport, const std::string& base)
{
  std::string planes[3];
  for (std::string& p : planes) p.reserve(480 * 480);
  const int lastX = std::max(viewport.Width() - 1, 0);
  const int lastY = std::max(viewport.Height() - 1, 0);
  for (int r = 1; r <= 480; ++r)
    for (int c = 1; c <= 480; ++c) {
      // Row and column 480 lie just outside the 480 x 480 view (its points
      // are 0..479); they repeat the last one.
      const TColor colour = viewport.Pixel(std::min(c, lastX), std::min(r, lastY));
      // A pixel reported as clInvalid is written as black.
      const TColor known = colour == clInvalid ? clBlack : colour;
      planes[0].push_back(static_cast<char>(BlueOf(known)));
      planes[1].push_back(static_cast<char>(GreenOf(known)));
      planes[2].push_back(static_cast<char>(RedOf(known)));
    }
  std::vector<std::string> written;
  // Files 1..3 take the blue, green and red planes in that order; the read-only attribute is
  // cleared before each file is replaced.
  for (int k = 1; k <= 3; ++k) {
    const std::string name = base + std::to_string(k) + ".img";
    ClearReadOnlyAttribute(ws, name);
    files::ReplaceFile(name, planes[k - 1]);
    written.push_back(name);
  }
  // All three .doc files get the same description of a 480 x 480 picture.
  const std::vector<std::string> lines = ScreenPictureDescriptionLines(480);
  for (int k = 1; k <= 3; ++k) {
    const std::string name = base + std::to_string(k) + ".doc";
    ClearReadOnlyAttribute(ws, name);
    files::ReplaceLines(name, lines);
    written.push_back(name);
  }
  return written;
}

}  // namespace velumbra
