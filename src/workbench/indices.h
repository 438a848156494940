#pragma once
// Two-channel indices and band arithmetic of the workbench, drawn into the
// 522 x 480 picture (image pixel (x, y) at picture point (x, y)), the N file
// of a set, the extra planes, and the difference picture of two scenes.
// No widgets here: the window asks its questions and passes the answers in.
#include <optional>
#include <string>

#include "platform/surface.h"

namespace velumbra {

struct Workspace;

// The five index views; the number is the kind of TwoChannelIndex.
enum class IndexKind { Ndvi = 1, Cdvi = 2, Pvi = 3, Difference = 4, Ratio = 5 };

// "NDVI", "CDVI", "PVI", "A - B", "A / B": channels a and b through the
// index and the chosen palette, with the legend (24 labels for kinds 1..3,
// a colour bar for 4 and 5). Sets ShownProduct = 10a + b and ProductTitle;
// returns the title line. When a or b holds no data only the texts are set,
// the legend strip is cleared and the palette built.
std::string ShowIndex(Workspace& ws, IndexKind kind, int channelA, int channelB, Surface& picture);

// "NDVI>IMGN": the NDVI of the channel files of a and b, byte by byte, into
// the set's N file (480 rows of 480 bytes). Returns false, writing nothing,
// when no set is loaded or a channel file is missing. A channel file shorter
// than 480 rows throws IoError before the N file is touched.
bool WriteNdviFile(Workspace& ws, int channelA, int channelB);

// "IMG0" (plane 0) and "IMG9" (plane 9): the class codes 10..80 of the
// plane in their class colours over the picture. nullopt when no set is
// loaded; otherwise the title line. The picture is not kept.
std::optional<std::string> ShowExtraPlane(Workspace& ws, int plane, bool paletteMode, Surface& picture);

// "IMGN": the set's N file through the palette, when the file exists.
// nullopt when no set is loaded; otherwise the title line. Not kept.
std::optional<std::string> ShowIndexFile(Workspace& ws, bool paletteMode, Surface& picture);

// "Differenzbild": the message shown before the two file dialogs (three
// lines joined by carriage returns).
std::string DifferenceIntroMessage();

struct DifferenceRequest {
  std::string FirstScene1;  // the first channel file of each scene ("…01.img")
  std::string FirstScene2;
  std::string Satellite;  // the three answers of the input boxes
  std::string Dates;
  std::string Name;
};

struct DifferenceOutcome {
  std::string Refusal;        // non-empty: a typed name was unusable, nothing was written
  std::string ProjectFolder;  // the folder made below StartDir/Projekte
  int ChannelCount = 0;       // highest channel number written
};

// The project folder and its difference files: for each channel 01..07 of
// scene 1, (scene 1 − scene 2) + 128 limited to 0..255, row by row, ending
// with the shorter of the two files; then a description file per channel
// 1..ChannelCount. File errors throw IoError.
DifferenceOutcome WriteDifferencePicture(const Workspace& ws, const DifferenceRequest& request);

}  // namespace velumbra
