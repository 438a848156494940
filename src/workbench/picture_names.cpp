#include "workbench/picture_names.h"

#include "platform/files.h"
#include "workspace/text_format.h"
#include "workspace/workspace.h"

namespace velumbra {

bool IsHkSet(const std::string& channelFile1) { return files::NameOf(channelFile1).rfind("HK", 0) == 0; }

std::optional<PictureNames> JpegPictureNames(const std::string& setDir, int shownProduct,
                                             const std::string& productTitle, bool hkSet, PictureSize size)
{
  if (shownProduct < 1) return std::nullopt;
  const bool small = size == PictureSize::Size480;
  const std::string pic = small ? ".jpg" : "_b.jpg";
  const std::string sk = small ? "_skizze.jpg" : "_b_skizze.jpg";
  const std::string n = std::to_string(shownProduct);
  const std::string satbild = files::Join(setDir, "satbild");
  const std::string doku = files::Join(setDir, "doku");

  // The stem of both names and the folder of the picture (the HK histogram
  // keeps its picture beside the sketch in "doku").
  std::string stem;
  std::string pictureFolder = satbild;
  PictureNames names;
  if (shownProduct <= 9) {
    // Chosen: on an HK set a cluster picture is named as an HK channel.
    const bool cluster = productTitle.rfind("cluster", 0) == 0;
    stem = hkSet ? "HKKan" + n : cluster ? productTitle : "Kan" + n;
  } else if (shownProduct == 10) {
    stem = hkSet ? "HKHIS10" : "His10";
    if (hkSet) pictureFolder = doku;
  } else if (shownProduct == 19) {
    stem = hkSet ? "HKHxy19" : "Hxy" + Copy(productTitle, 6, 2);
  } else if (shownProduct <= 99) {
    stem = (hkSet ? "HK" : "") + Copy(productTitle, 1, 4) + n;
  } else {
    stem = (hkSet ? "HKKom" : "Kom") + n;
    if (hkSet) {
      names.ExtraPicture = files::Join(satbild, "HKKom_abc" + pic);
      names.ExtraSketch = files::Join(doku, "HKKom_abc" + sk);
    }
  }
  names.Picture = files::Join(pictureFolder, stem + pic);
  names.Sketch = files::Join(doku, stem + sk);
  return names;
}

std::optional<PictureNames> JpegPictureNames(const Workspace& ws, PictureSize size)
{
  return JpegPictureNames(ws.SetDir, ws.ShownProduct, ws.ProductTitle, IsHkSet(ws.ChannelFileNames[1]), size);
}

}  // namespace velumbra
