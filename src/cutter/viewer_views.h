#pragma once
// What the viewer shows and cuts, without its window: the values of its spin
// edits with their ranges and defaults, the presets and settings applied to
// them when a scene is opened, the channel, composite and index pictures
// drawn with them, and the "480-UG-Set" with its overview picture. The viewer
// window keeps its spin edits in step with these values and calls the same
// functions; the command line calls them directly.
#include <array>
#include <string>

#include "cutter/cut_writer.h"
#include "cutter/scene_files.h"
#include "cutter/viewer_settings.h"
#include "platform/surface.h"

namespace velumbra {

struct Workspace;
struct ViewerState;

// The viewer's spin edits SpinEdit1 .. SpinEdit23 by number: value and range.
// Setting a value keeps it within the range, as a spin box does.
class ViewerControls {
 public:
  static constexpr int Count = 23;

  ViewerControls();  // the values and ranges the window is built with

  int Value(int number) const { return At(number).Value; }
  int Minimum(int number) const { return At(number).Min; }
  int Maximum(int number) const { return At(number).Max; }
  void Set(int number, int value);
  // A new upper bound; a value above it comes down to it.
  void SetMaximum(int number, int maximum);

  bool operator==(const ViewerControls&) const = default;

 private:
  struct Spin {
    int Min = 1;
    int Max = 255;
    int Value = 1;
    bool operator==(const Spin&) const = default;
  };
  const Spin& At(int number) const;
  Spin& At(int number);
  std::array<Spin, Count + 1> spins_{};  // entry 0 unused
};

// The viewer's state as its creation sets it, with its bitmaps for a paint
// box of that size and background.
void StartViewerState(Workspace& ws, int boxWidth, int boxHeight, TColor background);
// Reads the TIFF template from "Dini.res" in the current folder: 8 bytes
// giving the header and trailer lengths, then both. False when the file is
// missing (TIF cuts then get neither); IoError when it is shorter than its
// lengths say.
bool LoadTiffTemplate(ViewerState& v);

// The spin edits holding the stretch pair (lower, upper) of channels 1..7.
int LowerStretchSpin(int channel);
int UpperStretchSpin(int channel);

// The stretch pair of a channel: channels 1..7 from their spin edits, 8..11
// from ChannelStretch; any other channel 1/255.
int StretchLower(const ViewerControls& c, const ViewerState& v, int channel);
int StretchUpper(const ViewerControls& c, const ViewerState& v, int channel);

// The channel file of channel k, or "" for a number no scene has (1..11 only).
const std::string& ViewerChannelFile(const Workspace& ws, int channel);

// The bound of the channel selectors (SpinEdit14..16, 21..23) after opening.
// When SpinEdit23 has to come down, its new channel's pair is loaded as the
// window does on every change of SpinEdit23.
void SetSelectorMax(ViewerControls& c, const ViewerState& v, int max);
// SpinEdit23 changed: the pair of channels 8..11 comes into SpinEdit18/19.
void LoadChosenChannelStretch(ViewerControls& c, const ViewerState& v);

// The stretch, composite and index defaults of the open scene's kind.
void ApplyPresets(ViewerControls& c, ViewerState& v);
// The controls of a settings block (entries 0..9 and 11..21).
void ApplySettingsBlock(ViewerControls& c, const SettingsArray& block);

// Opens a scene as "Datei laden" does after its dialog: kind, names and size,
// the selector bound, the zoom shown in SpinEdit20, the presets (while
// PresetsOn), "muster.ein" from the current folder when readMuster is set,
// and, when the scene loaded, channel 1 drawn into picture and ScreenBitmap.
// With drawChannelOne false everything but that drawing is done, and
// ChannelOneDue tells whether it was due: a caller that draws another picture
// over the whole of it right away may leave it out, or else draw it with
// DrawChannelView(ws, c, 1, picture) at once.
struct ViewerOpenOutcome {
  SceneOpenOutcome Scene;      // its Message is for the user
  std::string Status;          // the status line afterwards
  bool Drawn = false;          // channel 1 was drawn
  bool ChannelOneDue = false;  // channel 1 was due (drawn, or left to the caller)
};
ViewerOpenOutcome OpenViewerScene(Workspace& ws, ViewerControls& c, const std::string& fileName,
                                  Surface& picture, bool readMuster = true, bool drawChannelOne = true);

// The three pictures. Each builds its palette or tables into the workspace,
// sets ViewMode, draws into picture, copies it to ScreenBitmap and returns the
// status line. A channel whose file is missing leaves the picture as it was.
std::string DrawChannelView(Workspace& ws, const ViewerControls& c, int channel, Surface& picture);
std::string DrawCompositeView(Workspace& ws, const ViewerControls& c, Surface& picture);
std::string DrawIndexView(Workspace& ws, const ViewerControls& c, Surface& picture);
// "Kanal" with SpinEdit23: channels 8..11 with the pair of SpinEdit18/19
// (stored for that channel). SpinEdit23 below 8 is set to 8. False, with
// nothing drawn or stored, for a channel above 11 or without its file.
bool DrawChosenChannelView(Workspace& ws, ViewerControls& c, Surface& picture, std::string& status);
// Redraws what ViewMode says (after walking).
void RedrawViewerView(Workspace& ws, const ViewerControls& c, Surface& picture, std::string& status);
// "Pal0".."Pal9": the palette number, the palette, and its bar at the right
// edge of the picture (each entry on two rows).
void ChooseViewerPalette(Workspace& ws, int number, Surface& picture);

// The rubber band: a square of half side (CutSize div 2) div ZoomFactor
// around (x, y), in the pen the viewer arms its cuts with (inverting, red).
void DrawCutBand(const ViewerState& v, int x, int y, Surface& picture);

// The "480-UG-Set" for a click at picture position (x, y). The names must be
// checked (RefuseTypedName) by the caller. Sets CutTop and CutLeft, makes the
// project folder with "doku", "satbild" and "region", draws the overview (the
// clean picture in ScreenBitmap with the text line at 10, 10 and the cut's
// square), keeps it in ScreenBitmap and writes it as "region/ug.jpg", then
// writes the channel set, showing it in picture and ViewerBitmap480 as it
// goes. Failed file operations throw IoError; what was written stays.
struct UgSetRequest {
  int X = 0;
  int Y = 0;
  std::string Satellite;
  std::string Date;
  std::string Name;
  std::time_t Now = 0;
};
struct UgSetResult {
  std::string ProjectFolder;
  std::string Overview;  // the ug.jpg written
  CutResult Cut;
};
UgSetResult WriteUgSet(Workspace& ws, const UgSetRequest& request, Surface* picture);

// The text written at 10, 10 of the overview.
std::string UgSetLabel(const ViewerState& v, const UgSetRequest& request);

// A TIF or PIX cut for a click at (x, y) into output (its extension already
// the kind's): sets CutSize, CutTop and CutLeft and writes the set.
CutResult WriteFileCut(Workspace& ws, CutKind kind, const std::string& output, int x, int y,
                       const std::string& satellite, const std::string& date, std::time_t now,
                       Surface* picture);
// The output name of a TIF or PIX cut for the name chosen in the save dialog:
// the last four characters replaced by the kind's extension when the name has
// one, else the extension appended.
std::string FileCutOutputName(const std::string& chosen, CutKind kind);

}  // namespace velumbra
