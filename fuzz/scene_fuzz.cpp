// Opening a raw scene as the viewer's "Datei laden" does: the kind by the
// extension, the size from the header or the description, the TIFF probe,
// and channel 1 drawn; then the composite and the index drawn as their
// buttons draw them. Choice byte: the kind of scene; first part: the
// description of channel 1; second part: the scene file.
#include <array>
#include <memory>

#include "cutter/viewer_views.h"
#include "fuzz_support.h"
#include "platform/colour.h"
#include "platform/io_error.h"
#include "workspace/workspace.h"

namespace {

constexpr std::array SceneNames{"szene1.lan", "szene1.img", "szene01.raw", "szene01.pgm", "HMSG01_VIS006_x.pgm",
                                "szene1.tif", "szene10.tif", "szene.dgm", "szene.pl1"};
constexpr int BoxWidth = 880;
constexpr int BoxHeight = 608;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  using namespace velumbra;
  const fuzz::Parts parts = fuzz::Split(data, size);
  fuzz::Folder& folder = fuzz::Folder::Fresh();
  const std::string scene = folder.Write(SceneNames[parts.Choice % SceneNames.size()], parts.Second);
  for (const char* doc : {"szene1.doc", "szene01.doc", "szene10.doc"}) folder.Write(doc, parts.First);

  const auto ws = std::make_unique<Workspace>();
  ViewerControls controls;
  Surface picture(BoxWidth, BoxHeight, clBtnFace);
  try {
    StartViewerState(*ws, BoxWidth, BoxHeight, clBtnFace);
    const ViewerOpenOutcome opened = OpenViewerScene(*ws, controls, scene, picture, false);
    if (ws->Viewer.SceneLoaded && (parts.Choice & 0x80) != 0) {
      DrawCompositeView(*ws, controls, picture);
      DrawIndexView(*ws, controls, picture);
    }
  } catch (const IoError&) {
    // The window shows it in a message box.
  }
  return 0;
}
