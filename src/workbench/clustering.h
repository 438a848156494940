#pragma once
// The workbench's classifications without training: the one-pass leader
// clustering ("Cluster") and the similarity fill ("Klasse1" / "Stop").
// Both only paint the picture (522 x 480, image pixel (x, y) at picture
// point (x, y)); neither writes ClassPlane. No widgets here.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "workspace/channel_cube.h"

namespace velumbra {

struct Workspace;

constexpr int MaxClusters = 64;
// The ranges and start values of the "Cluster" spin edits: SpinEdit23 (the
// most clusters) and SpinEdit24 (the radius in grey values).
constexpr int FewestClusters = 2;
constexpr int ClusterMaxStart = 7;
constexpr int SmallestRadius = 1;
constexpr int LargestRadius = 250;
constexpr int RadiusStart = 7;

// Cluster numbers 1..Count of every image pixel, row by row:
// Labels[(y - 1) * 480 + (x - 1)].
struct ClusterLabels {
  int Count = 0;  // clusters founded
  std::vector<std::uint8_t> Labels;
};

// One pass over the pixels, row by row, each row from left to right. A pixel
// joins the nearest centre (squared distance over the five channels; ties go
// to the lower centre) unless that centre lies farther than radius; then it
// founds a new centre, or joins the nearest one when clusterMax centres exist.
// Centres never move. channels holds five plane numbers; one outside 1..8
// contributes 0. clusterMax is limited to 1..64.
ClusterLabels LeaderClustering(const ChannelCubeRaster& cube, const std::array<int, 5>& channels, int clusterMax,
                               int radius);

struct ClusterRun {
  std::string Panel1;     // SceneTitle + " CLUS " + ClusterMax (two wide)
  int ClusterMax = 0;     // the values the run used, for the settings
  int ClusterRadius = 0;
  int ClusterCount = 0;   // clusters founded
  // The cluster number 1..ClusterCount of every image pixel, row by row as
  // in ClusterLabels (also outside a class frame, where nothing is painted).
  std::vector<std::uint8_t> Labels;
};

// "Cluster" with the values of SpinEdit23 (clusterMax, 2..64) and SpinEdit24
// (radius, 1..250) over ClassifyChannels[1..5]: paints Palette[cluster * step]
// (step = 255 div clusterMax) inside the class frame when one is set, the
// progress mark (487, y) of every row, and the legend of clusterMax squares;
// sets ProductTitle, ShownProduct = 9, clears ClassifiedCount and keeps the
// picture. nullopt (and nothing done) when no set is loaded.
std::optional<ClusterRun> RunClustering(Workspace& ws, int clusterMax, int radius, Surface& picture);

struct FillCount {
  int Count = 0;
  std::string Text;  // five wide, as written at (2, Row)
  int Row = 0;
};

// The similarity fill mode of "Klasse1": a press on the bar picks a palette
// entry, a press on the image paints every pixel whose channels 1..5 all lie
// within one grey value of the pressed pixel's and writes their count.
class SimilarityFill {
 public:
  // "Klasse1": palette 1 and its bar at columns 481..490; returns the title line.
  std::string Start(Workspace& ws, Surface& picture);
  // "Stop".
  void Stop() { active_ = false; }
  bool Active() const { return active_; }
  int SelectedIndex() const { return selected_; }
  int CountRow() const { return countRow_; }

  // A press at picture point (x, y) while the mode is on: 480 < x < 490 and
  // y < 480 selects the entry y div 2; x < 480 and y < 480 fills from image
  // pixel (x, y). Returns the count when a fill was made.
  std::optional<FillCount> Press(Workspace& ws, int x, int y, Surface& picture);
  void SelectBarEntry(int y);
  // Fills from image pixel (x, y), x, y = 1..480; the picture is kept.
  FillCount Fill(Workspace& ws, int x, int y, Surface& picture);

 private:
  bool active_ = false;
  int selected_ = 253;
  int countRow_ = 2;
};

}  // namespace velumbra
