#pragma once
// Opening a raw scene: recognising its kind by the extension, deriving the
// names of the other channel files and their descriptions, reading the size,
// and choosing the zoom factor. No widgets here: the viewer window applies
// the outcome to its controls.
#include <cstdint>
#include <optional>
#include <string>

#include "workspace/tiff_directory.h"

namespace velumbra {

struct Workspace;
struct ViewerState;

// What the viewer's TIFF probe finds in a file.
struct TiffProbe {
  bool Recognised = false;  // "II" or "MM"
  bool LittleEndian = false;
  std::int64_t DirectoryOffset = 0;
  std::int64_t FileSize = 0;
  std::int64_t DataOffset = 0;  // may come out negative for layouts the probe does not know
  TiffImageTags Tags;
  TiffDirectoryTable Table{};
};
TiffProbe ProbeTiff(const std::string& fileName);

struct SceneOpenOutcome {
  int FilesFound = 0;    // existing channel and description files
  int SelectorMax = 1;   // upper bound of the channel selectors
  std::string Status;    // status line after naming and sizing; empty: unchanged
  std::string Message;   // a message to show, e.g. "TIF-Format nicht möglich!"
  std::string Reason;    // why the scene did not load, in words (for the command line)
};

// Steps of opening a scene up to the zoom factor: sets the viewer state's
// kind, sample mode, size, header length, zoom and SceneLoaded, and the
// workspace's channel and description names 1..11.
SceneOpenOutcome OpenScene(Workspace& ws, const std::string& fileName, int boxWidth, int boxHeight);

// The zoom factor for a scene of that size on a paint box of that size.
int ZoomForScene(int pixelsPerLine, int lineCount, bool loaded, int boxWidth, int boxHeight);

// The status line of a scene that was not (or not fully) recognised.
std::string SceneParameterStatus(const ViewerState& v);

// The status line text for channel k: the first line of its description
// without the first 14 characters, else the channel file's bare name, else "".
std::string ChannelStatusText(const Workspace& ws, int channel);

// Stretch, composite and index defaults of a scene kind.
struct ScenePresets {
  int Upper1 = 128;  // SpinEdit2, SpinEdit4
  int Upper2 = 128;  // SpinEdit6
  int Upper3 = 128;  // SpinEdit8, SpinEdit10, SpinEdit12, SpinEdit17
  int Red = 5, Green = 4, Blue = 3;  // SpinEdit14..16
  int IndexSecond = 3;  // SpinEdit21
  int IndexFirst = 4;   // SpinEdit22
  bool HighChannels = false;  // channels 8..11 get the pair (1, 250)
};
std::optional<ScenePresets> PresetsFor(int sceneKind, const std::string& fileName);

}  // namespace velumbra
