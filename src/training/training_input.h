#pragma once
// The computations behind the training and marking input window, free of
// widgets: training samples, marking vertices, the raster line and the area
// fill that turn a digitised polygon into MarkPlane cells, counting and
// deleting markings, and committing the input.
//
// Image positions are the column X and row Y of the 480 x 480 raster (1..480);
// they are also the pixel positions on the window's working picture. A
// position outside the raster is never read or written.
#include <array>
#include <cstdint>
#include <string>

#include "platform/colour.h"
#include "platform/surface.h"

namespace velumbra {

struct Workspace;
class ChannelCubeRaster;

inline constexpr int MaxTrainSamples = 255;   // per class
inline constexpr int MaxMarkVertices = 999;   // per marking object
inline constexpr int MaxObjectNameLength = 20;
inline constexpr int WorkPictureWidth = 720;
inline constexpr int WorkPictureHeight = 480;

// Names of the eight objects as typed in the name boxes, entries 1..8.
using ObjectNames = std::array<std::string, 9>;

// The colour of class / marking object k (1..8): red, blue, green, yellow,
// aqua, fuchsia, olive, lime. clBlack for any other k.
TColor ObjectColour(int k);

// The MarkPlane code of object k: 10 * k.
constexpr std::uint8_t ObjectCode(int k) { return static_cast<std::uint8_t>(10 * k); }

// A name cut to the 20 characters a name field holds.
std::string CutObjectName(const std::string& name);

// The 720 x 480 working picture: white, with the screen picture copied in
// at the top left.
Surface MakeWorkPicture(const Surface& screen);

// Writes value into every MarkPlane cell of the raster line from (x1, y1)
// to (x2, y2), both end points included. The walk always runs from the end
// with the smaller column (on equal columns, from the second point); nothing
// is written when both points are the same. Cells outside the raster are
// skipped.
void WriteRasterLine(ChannelCubeRaster& cube, int x1, int y1, int x2, int y2, std::uint8_t value);

// --- Training samples ---

// Stores the five classification channels' values at (x, y) as the next
// sample of class k. Returns false (and stores nothing) when k is not 1..8,
// the position lies outside the raster or the class holds 255 samples.
// A classification channel number outside 1..8 gives the value 0.
bool AddTrainingSample(Workspace& ws, int k, int x, int y);

// "NEU": every class loses its samples and the class statistics are cleared.
void DiscardTraining(Workspace& ws);

// "2.FERTIG". With computeStatistics (the window is in Klassifizieren mode)
// the class statistics are cleared and computed from the samples for the
// five channel slots; a failed inversion is not reported. Then the channel
// list text is cleared, TrainCountCopy takes the sample counts, ClassNames
// take the names (cut to 20) and MarkingsPresent is cleared.
void CommitTraining(Workspace& ws, const ObjectNames& names, bool computeStatistics);

// --- Marking objects ---

// Appends (x, y) as the next vertex of object k, sets its MarkPlane cell to
// 10 * k and its pixel on the picture to the object colour. Returns false
// (and changes nothing) when k is not 1..8, the position lies outside the
// raster or the object already holds 999 vertices.
bool AddMarkVertex(Workspace& ws, Surface& picture, int k, int x, int y);

// "2.Strecke": with at least two vertices, draws the polyline through the
// vertices of object k on the picture and writes its segments into
// MarkPlane. Returns false when there are too few vertices.
bool ConnectMarkVertices(Workspace& ws, Surface& picture, int k);

// "2.Rand": with at least three vertices the polyline is drawn and closed on
// the picture, and true is returned (the border counts as closed). With at
// least two vertices, all segments and the closing segment from vertex 1 to
// the last vertex are written into MarkPlane - with two vertices the one
// segment is thus written twice, while nothing is drawn and false returned.
bool CloseMarkBorder(Workspace& ws, Surface& picture, int k);

// "3.Gebiet": with more than two vertices and a closed border, flood-fills
// the picture from the rounded vertex centroid with the object colour up to
// pixels of that colour, then gives every raster cell whose pixel has the
// object colour the code 10 * k. The fill follows colour, not geometry: when
// the centroid lies outside a concave polygon the outside is filled, and
// pixels of the picture that happen to have the object colour join the
// object. Returns false when nothing was done.
bool FillMarkArea(Workspace& ws, Surface& picture, int k, bool borderClosed);

// "Zählen": MarkPixelCount[k] becomes the number of MarkPlane cells holding
// 10 * k, for k = 1..8.
void CountMarkPixels(Workspace& ws);

// "MarkEntf.": object k's MarkPlane cells become 0, its vertices are
// dropped, and every picture pixel of its colour is restored from the
// screen picture (white where the screen picture has no such pixel).
void DeleteMarking(Workspace& ws, Surface& picture, const Surface& screen, int k);

// "Neu": MarkPlane, vertices, pixel counts and marking names are cleared and
// MarkingsPresent becomes false.
void DiscardMarkings(Workspace& ws);

// "4.Fertig": TrainCountCopy takes the sample counts, MarkNames the names
// (cut to 20), the marked pixels are recounted and MarkingsPresent is set.
void CommitMarkings(Workspace& ws, const ObjectNames& names);

// TrainCountCopy[k] = TrainCount[k] for k = 1..8.
void CopyTrainCounts(Workspace& ws);

}  // namespace velumbra
