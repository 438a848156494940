#pragma once
// The 21-line description file of a square picture of byte channels taken
// from the screen: the viewer's photo set, the map editor's and the image
// cutting window's channel files. Only the side length differs.
#include <string>
#include <vector>

namespace velumbra {

std::vector<std::string> ScreenPictureDescriptionLines(int side);

}  // namespace velumbra
