#pragma once
// The scene viewer's state: one set per program, zero or empty until the
// viewer is created. It lives in the workspace so that it outlives one viewer
// window, as the other shared fields do.
#include <array>
#include <cstdint>
#include <string>

#include "workspace/index_and_palettes.h"

namespace velumbra {

// The kinds of scene files the viewer recognises.
enum SceneKindCode : int {
  SceneNone = 0,
  SceneLan = 1,
  SceneImg = 2,
  SceneRaw = 3,
  SceneTif = 4,
  ScenePgm = 5,
  SceneEhfa = 6,  // IMG with an "EHFA" signature: not loadable
  ScenePl = 8,
  SceneDgm = 9,
};

// What the picture shows.
enum ViewModeCode : int { ViewComposite = 9, ViewIndex = 10 };

struct ChannelStretchPair {
  int Lower = 0;
  int Upper = 0;
};

struct ViewerState {
  bool SceneLoaded = false;
  std::string SceneFileName;
  int SceneKind = SceneNone;
  int SampleMode = 0;  // 1: one byte per pixel; 2: two bytes holding a 10-bit value
  int PixelsPerLine = 0;  // bytes per line in sample mode 1
  int LineCount = 0;
  int HeaderLength = 0;
  int ZoomFactor = 0;
  int RowOffset = 0;
  int ColOffset = 0;
  int ViewMode = 0;
  std::string PgmHeaderText;
  std::string SceneDateText;
  std::int64_t SceneFileDate = 0;  // seconds since 1970
  // The TIFF header and trailer templates from "Dini.res"; empty without it.
  std::string TiffHeader;
  std::string TiffTrailer;
  bool PresetsOn = false;

  int ViewerPaletteNumber = 0;
  StretchLut CompLutRed{};
  StretchLut CompLutGreen{};
  StretchLut CompLutBlue{};
  int IndexKind = 0;
  int IndexThreshold = 0;
  std::array<ChannelStretchPair, 12> ChannelStretch{};  // entries 8..11

  // Cutting.
  int CutSize = 0;
  bool ArmedUgSet = false;
  bool ArmedTif = false;
  bool ArmedPix = false;
  bool ArmedPhotoSet = false;
  bool ArmedClip = false;
  bool ArmedExport = false;
  // The armed full-resolution export: its picture size, and whether it is
  // the 3712 x 3712 one ("MSG-->JPG") or the whole scene ("MODIS->JPG").
  int ExportWidth = 0;
  int ExportHeight = 0;
  bool ExportMsg = false;
  int CutTop = 0;
  int CutLeft = 0;
  int BandX = 0;  // the remembered rubber-band position
  int BandY = 0;

  // The digits of the "MaxpixZeil" dialog, remembered for its next opening.
  std::array<int, 4> MaxPixDigits{8, 9, 9, 6};
};

}  // namespace velumbra
