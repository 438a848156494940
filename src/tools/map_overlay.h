#pragma once
// The map editor's work on pictures: the visible part of a map combined with
// the scene picture by a raster operation, the scroll range over a map, the
// blink count, and the viewport written as a three-channel set
// ("Schirm->RGB") that the workbench loads.
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace velumbra {

struct Workspace;

constexpr int MapViewport = 480;

// The operation of the combination number (SpinEdit1): 0 none, 1 map AND
// scene, 2 map XOR scene, 3 scene AND NOT map, 4 map OR scene, 5 map OR NOT
// scene; the scene is the source, the map part the destination.
std::optional<RasterOp> MapCombination(int number);

// The result (480 x 480): the map part from (left, top), white where the map
// ends, then the whole scene combined into it by the operation.
void ComposeMapView(const Surface& map, int left, int top, const Surface& scene, int combination, Surface& result);

// The scroll maximum over a map side: map minus viewport, but the viewport
// itself when that is below 480.
int MapScrollMaximum(int mapSize, int viewportSize);

// "Test" shows result and scene Anzahl + 1 times; each for Dauer x 100 ms.
int BlinkRounds(int anzahl);
int BlinkWaitMs(int dauer);

// The base of the "Schirm->RGB" files: the chosen name without its
// extension ("karte.bmp" -> "karte").
std::string RgbFileBase(const std::string& chosen);

// Writes base1.img (blue), base2.img (green), base3.img (red), each 480 rows
// of 480 bytes from viewport pixel (1, 1) on, and their description files
// base1.doc .. base3.doc (the screen picture description). Returns the six names.
std::vector<std::string> WriteScreenRgb(const Workspace& ws, const Surface& viewport, const std::string& base);

}  // namespace velumbra
