#pragma once
// Conversions of scene files: the half-resolution thermal TIFF channel made
// into a full-resolution channel-6 file ("*6X.TIF->*06.TIF"), a colour JPEG
// split into three PGM channel files ("MODsub->PGM"), and the corrected PGM
// header of a MODIS strip ("MODkorPGM").
#include <optional>
#include <string>
#include <vector>

#include "cutter/scene_files.h"
#include "platform/surface.h"

namespace velumbra {

// --- Thermal channel ---

// The checks before the thermal conversion. ErrorNumber: 10000 when the
// compressions differ, + 1000 when channel 1's width is not above 0, + 100
// when the chosen file's width is not above 0, + 10 when the chosen file does
// not exist, + 1 when twice the chosen width differs from channel 1's.
struct ThermalCheck {
  int ErrorNumber = 0;
  bool Runs = false;  // equal byte orders, 2 x chosen width >= channel 1's, both above 0, chosen exists
};
ThermalCheck CheckThermal(const TiffProbe& channel1, const TiffProbe& chosen, bool chosenExists);

// "Fehler Nr.: " with the number 5 wide.
std::string ThermalErrorText(int errorNumber);

// Writes output: channel 1's bytes before its pixels, then every row of
// channel 1's height from the chosen file's row (row div 2) with each pixel
// doubled, cut to channel 1's width, then channel 1's bytes from where its
// pixels end (its directory and what follows). The file is written under a
// temporary name and renamed over output only when complete; a failure
// leaves output as it was. Throws IoError.
void ConvertThermalChannel(const std::string& channel1File, const TiffProbe& channel1,
                           const std::string& chosenFile, const TiffProbe& chosen, const std::string& output);

// --- JPEG to PGM channels ---

// The first 200 bytes of a MODIS JPEG: accepted only with the start marker at
// byte 0 and the baseline frame marker at bytes 158..159; the frame gives
// height and width.
struct ModisJpegHead {
  bool Accepted = false;
  int Height = 0;
  int Width = 0;
  std::string Refusal;  // why it was not accepted, for the user
};
ModisJpegHead ReadModisJpegHead(const std::string& first200Bytes);

// Refuses channel digits that are not exactly three digits.
std::optional<std::string> RefuseChannelDigits(const std::string& digits);

// The three files base + "0" + digit + ".pgm" in folder, in the order of the
// digits.
std::vector<std::string> ModisChannelFileNames(const std::string& folder, const std::string& baseName,
                                               const std::string& digits);

// Writes the three PGM files of the picture: header "P5\n# MODIS1024\n"
// width " " height "\n255\n", then the rows from the top, width bytes each;
// the first file takes the blue part, the second the green, the third the
// red. Width and height are the frame's; pixels the picture does not have
// are 0. Each file is replaced through a temporary name.
void WriteModisChannels(const std::vector<std::string>& outputs, const Surface& picture, int width, int height);

// The status line after the split: the frame's height and width, then the
// decoded picture's, separated by two blanks.
std::string ModisSplitStatus(const ModisJpegHead& head, const Surface& picture);

// --- Corrected MODIS header ---

// "P5\n# MODIS1024\n" + characters 4..7 of the header text + " " +
// ((number in characters 9..12) - 4) div 20 + "\n255\n".
std::string CorrectedModisHeader(const std::string& pgmHeaderText);

}  // namespace velumbra
