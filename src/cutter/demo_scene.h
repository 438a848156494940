#pragma once
// A synthetic multispectral scene for trying the viewer without real
// satellite data: seven LAN channel files "demo1.lan" … "demo7.lan" with
// their description files "demo1.doc" … "demo7.doc".
//
// The landscape holds a meandering river and a lake, forest, meadows,
// farmland in parcels of green, ripening and bare fields, a town with a grid
// of streets and roofs, a quarry of bare soil, and cumulus clouds with their
// shadows. Every class has a plausible signature over the seven bands of a
// Landsat-like sensor: 1 coastal, 2 blue, 3 green, 4 red, 5 near infrared,
// 6 and 7 short-wave infrared. Pixel values lie in 1..254 (0 stands for "no
// data" and is never written). The scene is the same on every run: texture
// and sensor noise come from hashes of the pixel position.
#include <string>
#include <vector>

namespace velumbra {

// The surface cover the generator puts at a pixel.
enum class DemoClass : int {
  Water,
  Forest,
  Meadow,
  GreenCrop,    // dense green crop
  RipeCrop,     // ripening grain
  BareField,    // ploughed field
  BareSoil,     // quarry and building site
  Roof,
  Street,
  Cloud,
  CloudShadow,
};
inline constexpr int DemoClassCount = 11;
inline constexpr int DemoChannelCount = 7;
// The largest width and height the LAN header's 16-bit fields can hold.
inline constexpr int DemoMaxSize = 65535;

// The class of pixel (x, y), 0-based, of a demo scene of that size: a cloud
// where the cloud covers more than half of the pixel, its shadow where that
// darkens the ground by more than half of its full strength, else the ground.
DemoClass DemoClassAt(int x, int y, int width, int height);

// The 14 files a demo scene consists of, channel files first, in folder.
std::vector<std::string> DemoSceneFiles(const std::string& folder);

// Writes the demo scene of width x height pixels (each 1..DemoMaxSize) into
// folder, creating the folder when it is missing. Existing files are
// overwritten. File errors throw IoError; a size out of range throws
// std::invalid_argument.
void WriteDemoScene(const std::string& folder, int width = 3000, int height = 3000);

}  // namespace velumbra
