#pragma once
// Loading an IMG channel set (or a TIFF set, or a tiled multi-channel file)
// into the channel planes, with its title, stretch limits, point records,
// region marks and the set's folders. No widgets here.
#include <array>
#include <string>
#include <vector>

#include "tools/point_records.h"  // LoadPointRecords, read on loading a set
#include "workspace/channel_cube.h"

namespace velumbra {

struct Workspace;

enum class SetKind { None, Img, Tif, Tiled };

struct SetLoadOutcome {
  SetKind Kind = SetKind::None;
  int ChannelFilesFound = 0;          // 0: nothing was loaded, the window keeps its state
  int ChannelsLoaded = 0;             // channel files whose pixels went into a plane
  std::vector<std::string> Messages;  // message boxes to show, in order
  std::string Panel1;                 // title line: SceneTitle + " Kan= 1", or "*.DOC fehlt !"
  bool InvertedInfrared = false;
  int TiledWidth = 0;
  int TiledHeight = 0;
};

// Names, read-only clearing, title and channel data of the chosen file
// (the loading steps up to the channel planes). Sets SetLoaded as soon as a
// channel was attempted. A channel file shorter than its 480 rows throws
// IoError naming it; channels read before stay. An extension other than
// "IMG"/"img"/"TIF"/"tif" gives kind None and changes nothing but SetDir and
// SetFileName; a tiled file wider or higher than 480 (or of size 0) is
// refused with a message and counts no channel file; a tiled file shorter
// than its header and tiles throws IoError ("Unerwartetes Dateiende") before
// a plane is touched. A TIFF channel that cannot be used gets a message
// naming the file and the reason.
SetLoadOutcome LoadChannelSet(Workspace& ws, const std::string& fileName);

// Histogram of a channel (values 1..255) and the limits its counts give.
struct AutoStretchResult {
  int Lower = 0;
  int Upper = 0;
  int Scale = 0;
  std::array<int, 256> Counts{};  // scaled counts (as read when mode < 1)
};
AutoStretchResult AutoStretch(const ChannelCubeRaster& cube, int mode, int channel);

// Stretch limits of channels 1..8 into StretchLimits and StretchSnapshot:
// automatic ("S") or 1/255 ("N"); channels without a file get 1/255.
void ComputeStretchLimits(Workspace& ws, SetKind kind, bool automatic);

// Region files "F*.*" (+20) and "L*.*" (+40) of SetDir/region into PointPlane.
void AddRegionMarks(Workspace& ws);
// The set's folders and the "aufgaben.htm" page when missing.
void MakeSetFolders(const std::string& setDir);
// A project folder written from a loaded tiled file: channels 1..7 as IMG
// files with their descriptions. Returns the project folder.
std::string WriteTiledProject(const Workspace& ws, const std::string& satellite, const std::string& date,
                              const std::string& name);

}  // namespace velumbra
