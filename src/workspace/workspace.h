#pragma once
// The one shared workspace of a program run. Every window reads and writes
// these fields directly; the last writer wins. All access happens on the one
// GUI thread. Fields start zeroed, as at program start.
//
// Texts are Latin-1 byte strings. Arrays keep the index ranges the windows
// use (1-based tables have an unused slot 0).
#include <array>
#include <cstdint>
#include <string>

#include "platform/colour.h"
#include "platform/surface.h"
#include "workspace/channel_cube.h"
#include "workspace/statistics_state.h"
#include "workspace/training_data.h"
#include "workspace/viewer_state.h"
#include "workspace/workbench_state.h"

namespace velumbra {

struct StretchRange {
  std::int32_t Low = 0;
  std::int32_t High = 0;
};

struct Workspace {
  // --- Shared bitmaps (Surface values; "freeing" one resets it to empty) ---
  Surface ScreenBitmap;       // off-screen copy of the main picture
  Surface LupeBitmap;         // 320 x 320 enlarged magnifier picture
  Surface ResultBitmap;       // 480 x 480 picture of the current workbench product
  Surface ViewerBitmap480;    // the viewer's 480 x 480 working picture
  Surface ViewerPrintBitmap;  // the picture of the viewer's full-resolution export

  // --- Raster and tables ---
  ChannelCubeRaster ChannelCube;
  std::array<TColor, 256> Palette{};
  std::array<std::int32_t, 256> LutRed{};
  std::array<std::int32_t, 256> LutGreen{};
  std::array<std::int32_t, 256> LutBlue{};
  std::array<std::int32_t, 50> SettingsBlock{};
  std::array<StretchRange, 50> WorkbenchRanges{};
  std::array<std::int32_t, 9> ClassifyChannels{};  // 1..5 used
  std::array<std::int32_t, 9> TrainCountCopy{};    // 1..8
  // Magnifier square per plane 0..8: cells [plane][column offset + 1][row offset + 1], 1..64.
  std::array<std::array<std::array<std::uint8_t, 65>, 65>, 9> LupeMarks{};
  // Comparison magnifier values per plane 1..8, same indexing.
  std::array<std::array<std::array<double, 65>, 65>, 9> LupeValues{};
  std::array<std::string, 1000> PointRecords;  // string[120] each
  std::int32_t PointCount = 0;
  std::array<std::string, 9> ClassNames;       // 1..8, string[20]
  std::array<std::string, 9> MarkNames;        // 1..8, string[20]
  std::array<std::string, 9> PointClassNames;  // 1..8, string[20]
  std::array<std::int32_t, 9> MarkPixelCount{};  // 1..8
  std::array<std::int32_t, 9> MarkPointCount{};  // 1..8
  // Vertices of each marking object: [object 1..8][vertex 1..999].
  std::array<std::array<std::int32_t, 1000>, 9> MarkPointX{};
  std::array<std::array<std::int32_t, 1000>, 9> MarkPointY{};

  // --- File names and texts ---
  std::string StartDir;
  std::string SetDir;
  std::string SetFileName;
  std::array<std::string, 12> ChannelFileNames;  // 0..11
  std::array<std::string, 12> ChannelDocNames;   // 0..11
  std::string DocFileName;
  std::string ChannelListText;
  std::string ProductTitle;
  std::string ViewKind;  // "KANA" or "3KAN"
  std::string SceneDate;
  std::string ViewerProjectDir;

  // --- Numbers and flags ---
  std::int32_t LupeCol = 0;
  std::int32_t LupeRow = 0;
  std::int32_t ImageScale = 0;  // 1 or 2 once a window set it
  std::int32_t ImageScaleShown = 0;
  std::int32_t ShownProduct = 0;
  std::int32_t ThresholdMiDi = 0;
  std::int32_t ThresholdMaxLik = 0;
  std::int32_t ThresholdMaha = 0;
  std::int32_t ClickCol = 0;
  std::int32_t ClickRow = 0;
  std::int32_t MapScrollX = 0;
  std::int32_t MapScrollY = 0;
  // Degrees. 45 from the start, so the viewer's perpendicular index rotates
  // the same way whether or not the workbench (which sets 45 too) was opened.
  float IndexAngle = 45.0f;
  double GeoScaleX = 0.0;
  double GeoScaleY = 0.0;
  std::array<std::int32_t, 2> GeoRefX{};
  std::array<std::int32_t, 2> GeoRefY{};
  std::array<double, 2> GeoRefL{};
  std::array<double, 2> GeoRefB{};
  bool CoordsOn = false;
  bool ResultsValid = false;
  bool MarkingsPresent = false;
  bool ClearReadOnly = false;

  // --- State that outlives one window, grouped by owner ---
  ViewerState Viewer;
  WorkbenchState Bench;
  TrainingData Training;
  StatisticsState Statistics;
};

}  // namespace velumbra
