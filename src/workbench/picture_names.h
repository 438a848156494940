#pragma once
// Where the workbench's JPEG outputs ("JPG-480" / "Bild480->Doku" and
// "JPG-520" / "Bild520->Doku") go: one picture in the set's "satbild" folder
// and one sketch in its "doku" folder, named after what is shown.
#include <optional>
#include <string>

namespace velumbra {

struct Workspace;

enum class PictureSize { Size480, Size520 };

struct PictureNames {
  std::string Sketch;   // written first
  std::string Picture;
  // Composites of a principal-component ("HK") set also go under a fixed
  // name; only the 480 output writes these two.
  std::string ExtraPicture;
  std::string ExtraSketch;
};

// A principal-component set: the file name of channel file 1 begins with "HK".
bool IsHkSet(const std::string& channelFile1);

// The names for the product code shownProduct (1..9 channel or cluster
// picture, 10 histogram, 19 scatter, 11..99 a two-channel index,
// 100 and above a composite) and its title. nullopt for a code below 1.
std::optional<PictureNames> JpegPictureNames(const std::string& setDir, int shownProduct,
                                             const std::string& productTitle, bool hkSet, PictureSize size);

// The same for what the workspace shows now.
std::optional<PictureNames> JpegPictureNames(const Workspace& ws, PictureSize size);

}  // namespace velumbra
