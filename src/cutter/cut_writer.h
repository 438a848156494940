#pragma once
// Cutting square sub-scenes out of the open scene and writing them as
// channel sets: IMG (the workbench's sets), TIFF and 16-bit PIX files, each
// channel with its nine-line description; and the photo set taken from the
// colours of the picture on the screen. No widgets here.
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "workspace/file_helpers.h"

namespace velumbra {

struct Workspace;
struct ViewerState;

enum class CutKind { Img, Tif, Pix };

// Scene line and pixel of a cut's first pixel for a click at picture
// position (x, y): centred on the click, then each at least 0 and at most
// LineCount - cutSize and PixelsPerLine - cutSize.
struct CutPosition {
  int Top = 0;
  int Left = 0;
};
CutPosition CutPositionFor(const ViewerState& v, int x, int y, int cutSize);

struct CutRequest {
  std::string OutputName;  // its last four characters are replaced per channel
  CutKind Kind = CutKind::Img;
  int CutTop = 0;
  int CutLeft = 0;
  int CutSize = 480;
  int ClickX = 0;  // picture position of the click, for the descriptions
  int ClickY = 0;
  std::string Satellite;
  std::string Date;
  std::time_t Now = 0;  // the time written into TIFF headers
};

struct CutResult {
  std::vector<std::string> FilesWritten;  // channel and description files, in order
  std::vector<int> Channels;              // the channel numbers written
};

// Throws IoError, before anything is written, when the cut cannot give a
// sound set: a TIFF template (Dini.res) whose header does not point to the
// directory behind the cut's pixels (no template at all gives the bare
// pixels, as the window writes them after its message), or a cut that starts behind the end of
// a channel file (a description that promises more than the file holds).
void RequireCutFits(const Workspace& ws, const CutRequest& request);

// Writes every existing channel 1..N of the scene (N = 11, 10, 9 or 8 when
// that channel's file exists, else 7). Each byte written is also shown, as
// grey with 0 shown as 1, at (column - 1, line - 1) of picture and of
// viewerBitmap480 when they are given. A file that cannot be written throws
// IoError; files written before stay. Checks RequireCutFits first.
CutResult WriteCutSet(const Workspace& ws, const CutRequest& request, Surface* picture,
                      Surface* viewerBitmap480);

// The nine lines of a cut channel's description.
std::vector<std::string> CutDescriptionLines(const std::string& satellite, const std::string& date,
                                             int channel, int cutSize, int minimum, int maximum,
                                             const std::string& sceneFileName, int clickX, int clickY);

// "YYYY:MM:DD HH:MM:SS" in local time, as TIFF headers carry it.
std::string TiffDateTime(std::time_t time);

// The photo set: five 480 x 480 IMG files from the picture around the click
// (blue, green, red, green, blue; 0 written as 1; outside the picture white),
// each with the 21-line screen picture description. Returns the files written.
std::vector<std::string> WritePhotoSet(const std::string& outputName, const Surface& picture, int clickX,
                                       int clickY);

// StartDir + "/Projekte/vb_" + date + "_" + name (photo sets: "fo_").
std::string ProjectFolder(const std::string& startDir, const std::string& prefix, const std::string& date,
                          const std::string& name);

}  // namespace velumbra
