// The viewer's menus for picture input and output, settings, the file tools
// and the full-resolution export. The work is done by the core
// (elevation_import, scene_headers, scene_conversions, viewer_outputs);
// the handlers ask, call and show.
#include <QAction>
#include <QPushButton>

#include "cutter/elevation_import.h"
#include "cutter/scene_conversions.h"
#include "cutter/scene_headers.h"
#include "cutter/viewer_outputs.h"
#include "cutter/viewer_window.h"
#include "platform/clipboard.h"
#include "platform/cursors.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/handler_guard.h"
#include "platform/latin1.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "tools/image_cutting_window.h"
#include "workspace/file_helpers.h"
#include "workspace/workspace.h"

namespace velumbra {

namespace {
const char* const TooSmall = "Funktion nicht m\xF6glich:Bild zu klein!";
const char* const NoTif = "Keine TIF-Datei!";

// Builds a file dialog request from a filter and an optional title, leaving every other field at
// its default; callers that need a proposed file name or a default extension set it on the
// returned request.
FileDialogRequest Request(const std::string& filter, const std::string& title = {})
{
  FileDialogRequest request;
  request.Filter = filter;
  request.Title = title;
  return request;
}
}  // namespace

// Looks up each menu item by its Latin-1 caption through MenuItem. Handlers without arguments go
// through Run. The elevation and export items need an argument, so their lambdas capture it and
// call Guarded with the dialog service themselves.
void THRPX::ConnectOutputMenus()
{
  const std::pair<const char*, void (THRPX::*)()> items[] = {
      {"AnaTIF", &THRPX::OnAnaTifClick},
      {"TIFKoDru", &THRPX::OnTifKoDruClick},
      {"*6X.TIF->*06.TIF", &THRPX::OnThermalClick},
      {"MODsub->PGM", &THRPX::OnModSubPgmClick},
      {"MODkorPGM", &THRPX::OnModKorPgmClick},
      {"Clipboard->SCR", &THRPX::OnClipboardScrClick},
      {"ClipBoardspezial", &THRPX::OnClipBoardSpezialClick},
      {"BMP->SCR", &THRPX::OnBmpScrClick},
      {"JPG800*600->SCR", &THRPX::OnJpgScrClick},
      {"Scr -> Clipboard", &THRPX::OnScrClipboardClick},
      {"700*500-->JPG", &THRPX::On700JpgClick},
      {"SCR-->JPG", &THRPX::OnScrJpgClick},
      {"SCR-->BMP", &THRPX::OnScrBmpClick},
      {"*.DOC zeigen", &THRPX::OnDocZeigenClick},
      {"Beschriften", &THRPX::OnBeschriftenClick},
      {"Bildinfo", &THRPX::OnBildinfoClick},
      {"Merken", &THRPX::OnMerkenClick},
      {"Holen", &THRPX::OnHolenClick},
      {"Speichern", &THRPX::OnSpeichernClick},
      {"Laden", &THRPX::OnLadenClick},
      {"Schriftart/Farbe", &THRPX::OnSchriftartClick},
  };
  // The init-capture copies the structured binding into the lambda, because C++17 lambdas cannot
  // capture a structured binding directly.
  for (auto [item, handler] : items)
    connect(MenuItem(item), &QAction::triggered, this, [this, handler = handler] { Run(handler); });
  // The divisor goes to both ElevationOutputName and JoinElevationTiles; the "dgmO" item passes 0.
  const std::pair<const char*, int> hgt[] = {
      {"4*hgt->dgm4", 4}, {"4*hgt->dgm8", 8}, {"4*hgt->dgm16", 16}, {"4*hgt->dgm32", 32}, {"4*hgt->dgmO", 0}};
  for (auto [item, divisor] : hgt)
    connect(MenuItem(item), &QAction::triggered, this,
            [this, divisor = divisor] { Guarded(ctx_.Dlg, [this, divisor] { OnHgtClick(divisor); }); });
  // True connects "MSG-->JPG" and false connects "MODIS->JPG", so a single lambda body serves both
  // export items.
  for (bool msg : {true, false})
    connect(MenuItem(msg ? "MSG-->JPG" : "MODIS->JPG"), &QAction::triggered, this,
            [this, msg] { Guarded(ctx_.Dlg, [this, msg] { OnExportClick(msg); }); });
  // Switches: each item sets or clears its flag.
  const std::pair<const char*, std::function<void()>> switches[] = {
      {"Vorein: AUS", [this] { V().PresetsOn = false; }},
      {"Vorein: EIN", [this] { V().PresetsOn = true; }},
      {"SchreibEntEIN", [this] { ctx_.Ws.ClearReadOnly = true; }},
      {"SchreibEntAUS", [this] { ctx_.Ws.ClearReadOnly = false; }},
      {"KoordEIN", [this] { ctx_.Ws.CoordsOn = true; }},
      {"KoordAUS", [this] { ctx_.Ws.CoordsOn = false; }},
  };
  // The switch actions are connected bare, without Run or Guarded. They only set a flag and redraw
  // nothing.
  for (const auto& [item, action] : switches) connect(MenuItem(item), &QAction::triggered, this, action);
}

// Paints the saved ScreenBitmap at the paint box origin, covering whatever was drawn over it
// since.
void THRPX::RestorePicture()
{
  PaintBox6->Draw().Draw(0, 0, ctx_.Ws.ScreenBitmap);
}

// --- Elevation tiles ---

void THRPX::OnHgtClick(int divisor)
{
  // Asks for four tiles in order, titling each dialog with ElevationTilePlace(i). Cancelling any
  // of them returns before anything is written.
  ElevationTiles tiles;
  for (int i = 0; i < 4; ++i) {
    const auto chosen =
        ctx_.Dlg.OpenFile(Request("HGT|*.hgt", std::string("H\xF6hen-Kachel ") + ElevationTilePlace(i)));
    if (!chosen) return;
    tiles[static_cast<std::size_t>(i)] = *chosen;
  }
  const std::string output = ElevationOutputName(divisor);
  {
    // The hourglass is scoped to the join alone, so the cursor is back before the redraw and the
    // scene opening.
    ScopedHourglass busy;
    JoinElevationTiles(tiles, divisor, output);
  }
  RestorePicture();
  // The output name is relative, so it is joined with the current directory before the scene is
  // opened.
  OpenSceneFile(files::Join(files::CurrentDirectory(), output));
}

// --- Inspection and conversions ---

void THRPX::OnAnaTifClick()
{
  // A name that is not an existing file is ignored. Otherwise the inspection is drawn over the
  // restored picture even when it also carries a message.
  const auto chosen = ctx_.Dlg.OpenFile(Request("TIF|*.tif|LAN|*.lan|PGM|*.pgm"));
  if (!chosen || !files::IsFile(*chosen)) return;
  RestorePicture();
  const Inspection inspection = InspectSceneFile(*chosen);
  if (!inspection.Message.empty()) ctx_.Dlg.Message(inspection.Message);
  DrawInspection(inspection, PaintBox6->Picture());
  PaintBox6->update();
}

void THRPX::OnTifKoDruClick()
{
  const auto chosen = ctx_.Dlg.OpenFile(Request("TIF|*.tif"));
  if (!chosen) return;
  const Inspection layout = TiffLayoutLines(*chosen);
  // A non-empty message means the layout could not be read, and nothing is printed.
  if (!layout.Message.empty()) {
    ctx_.Dlg.Message(layout.Message);
    return;
  }
  PrintTiffLayout(layout, ctx_.Print);
}

void THRPX::OnThermalClick()
{
  Workspace& ws = ctx_.Ws;
  // Needs a loaded TIF scene. Channel 1's file is the first input, and the result is written under
  // channel 6's file name.
  if (!V().SceneLoaded || V().SceneKind != SceneTif) {
    ctx_.Dlg.Message(NoTif);
    return;
  }
  const auto chosen = ctx_.Dlg.OpenFile(Request("TIF|*.tif"));
  if (!chosen) {
    ctx_.Dlg.Message(NoTif);
    return;
  }
  const std::string& channel1 = ws.ChannelFileNames[1];
  const bool exists = files::IsFile(*chosen);
  const TiffProbe first = ProbeTiff(channel1);
  // A missing second file is not probed. CheckThermal receives the default probe with exists set
  // to false and reports the error itself.
  const TiffProbe half = exists ? ProbeTiff(*chosen) : TiffProbe{};
  const ThermalCheck check = CheckThermal(first, half, exists);
  if (!check.Runs) {
    ctx_.Dlg.Message(ThermalErrorText(check.ErrorNumber));
    return;
  }
  ScopedHourglass busy;
  ConvertThermalChannel(channel1, first, *chosen, half, ws.ChannelFileNames[6]);
}

void THRPX::OnModSubPgmClick()
{
  const auto chosen = ctx_.Dlg.OpenPicture(Request("JPG|*.jpg"));
  if (!chosen) return;
  std::string base;
  if (!AskName("Eingabe Dateiname", "Name:", "Dateiname", base)) return;
  // Asks for the three channel digits only after the base name; the example in the prompt is
  // "143". RefuseChannelDigits returns the refusal text, or nothing when the digits are
  // acceptable.
  const std::string digits = ctx_.Dlg.InputBox("Eingabe Kan\xE4le ", "3Kan\xE4le (z.B.143):", " ");
  if (const auto refusal = RefuseChannelDigits(digits)) {
    ctx_.Dlg.Message(*refusal);
    return;
  }
  // Only the first 200 bytes are checked, so a refused file is turned away before the whole JPEG
  // is decoded.
  const ModisJpegHead head = ReadModisJpegHead(files::ReadHead(*chosen, 200));
  if (!head.Accepted) {
    ctx_.Dlg.Message(head.Refusal);
    return;
  }
  ScopedHourglass busy;
  const Surface picture = ReadJpeg(*chosen);
  PaintBox6->Draw().Draw(0, 0, picture);
  WriteModisChannels(ModisChannelFileNames(files::FolderOf(*chosen), base, digits), picture, head.Width,
                     head.Height);
  SetStatus(ModisSplitStatus(head, picture));
}

void THRPX::OnModKorPgmClick()
{
  const ViewerState& v = V();
  // Runs only for a loaded PGM scene with SampleMode 1. It sets the status to the header as
  // loaded, then to the corrected header.
  if (!v.SceneLoaded || v.SceneKind != ScenePgm || v.SampleMode != 1) return;
  SetStatus(v.PgmHeaderText);
  SetStatus(CorrectedModisHeader(v.PgmHeaderText));
}

// --- Picture input ---

void THRPX::OnClipboardScrClick()
{
  if (!ctx_.Clip.HasBitmap()) {
    ctx_.Dlg.Message("Kein Bild im Zwischenspeicher!");
    return;
  }
  // Marks the scene loaded although no scene file was opened, so later actions that check
  // SceneLoaded will run on this bitmap.
  ctx_.Ws.ScreenBitmap = ctx_.Clip.GetBitmap();
  RestorePicture();
  V().SceneLoaded = true;
}

void THRPX::OnClipBoardSpezialClick()
{
  OpenImageCuttingWindow(ctx_, this);
}

void THRPX::OnBmpScrClick()
{
  const auto chosen = ctx_.Dlg.OpenFile(Request("BMP|*.bmp"));
  if (!chosen) return;
  const std::string extension = files::ExtensionOf(*chosen);
  if (extension == "BMP" || extension == "bmp") ctx_.Ws.ScreenBitmap = ReadBmp(*chosen);
  RestorePicture();
  V().SceneLoaded = true;
}

void THRPX::OnJpgScrClick()
{
  const auto chosen = ctx_.Dlg.OpenPicture(Request("JPG|*.jpg|BMP|*.bmp|PNG|*.png"));
  if (!chosen) return;
  const Surface picture = ReadPicture(*chosen);
  // The paint box is cleared to its background first, so nothing from the old picture shows around
  // a smaller one. The picture then passes through the clipboard and stays there afterwards.
  PaintBox6->Picture().Fill(PaintBox6->Background());
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(picture);
  ctx_.Ws.ScreenBitmap = ctx_.Clip.GetBitmap();
  RestorePicture();
  V().SceneLoaded = true;
}

// --- Picture output ---

void THRPX::OnScrClipboardClick()
{
  ctx_.Clip.Clear();
  ctx_.Clip.SetBitmap(ctx_.Ws.ScreenBitmap);
}

void THRPX::On700JpgClick()
{
  // The top-left part is taken before the save dialog opens. Cancelling the dialog then just
  // discards it.
  const Surface part = TopLeftPicture(PaintBox6->Picture());
  const auto chosen = ctx_.Dlg.SaveFile(Request("JPG|*.jpg"));
  if (!chosen) return;
  SaveJpegPicture(WithExtension(*chosen, ".jpg"), part);
}

void THRPX::OnScrJpgClick()
{
  // ScreenBitmap is refreshed from the paint box first, so the file holds what is currently shown.
  CopyToScreenBitmap();
  const auto chosen = ctx_.Dlg.SaveFile(Request("JPG|*.jpg"));
  if (!chosen) return;
  SaveJpegPicture(WithExtension(*chosen, ".jpg"), ctx_.Ws.ScreenBitmap);
}

void THRPX::OnScrBmpClick()
{
  const auto chosen = ctx_.Dlg.SaveFile(Request("BMP|*.bmp"));
  if (!chosen) return;
  const auto output = BmpOutputName(*chosen);
  // An empty result means the chosen name was not accepted as a .bmp file.
  if (!output) {
    // Nothing is written, and the user learns why.
    ctx_.Dlg.Message("Nichts gespeichert: SCR-->BMP schreibt nur Dateien mit der Endung .bmp.");
    return;
  }
  SaveBmpPicture(*output, ctx_.Ws.ScreenBitmap);
}

void THRPX::OnExportClick(bool msg)
{
  ViewerState& v = V();
  // ExportSizeFor returns nothing when the scene is too small for the chosen export.
  const auto size = ExportSizeFor(v, msg);
  if (!size) {
    ctx_.Dlg.Message(TooSmall);
    return;
  }
  CopyToScreenBitmap();
  // Arming the export disarms the UG set, TIF and PIX cuts. The click on the picture then runs
  // PerformExport.
  v.ArmedUgSet = v.ArmedTif = v.ArmedPix = false;
  v.ExportWidth = size->Width;
  v.ExportHeight = size->Height;
  v.ExportMsg = msg;
  v.ArmedExport = true;
  Canvas& c = PaintBox6->Draw();
  // NotXor means drawing the red band twice at the same place erases it again.
  c.Mode = PenMode::NotXor;
  c.PenColour = clRed;
}

void THRPX::PerformExport(int x, int y)
{
  ViewerState& v = V();
  const ExportSize size{v.ExportWidth, v.ExportHeight};
  const auto start = ExportStartFor(v, size, x, y);
  if (!start) {
    // The scene is smaller than the export: said, not silently skipped.
    ctx_.Dlg.Message(TooSmall);
    return;
  }
  // The full-resolution picture is rendered before the save dialog. Cancelling the dialog
  // therefore throws the rendered picture away.
  Surface picture;
  {
    ScopedHourglass busy;
    picture = DrawFullResolution(ctx_.Ws, Controls(), *start, size);
  }
  v.BandX = 1720;
  v.BandY = 1720;
  FileDialogRequest request = Request("JPG|*.JPG");
  request.FileName = ProposedExportName(v, v.ExportMsg);
  const auto chosen = ctx_.Dlg.SaveFile(request);
  if (!chosen) return;
  ScopedHourglass busy;
  SaveJpegPicture(*chosen, picture);
}

void THRPX::OnDocZeigenClick()
{
  // Uses a default FontSpec, not the font chosen through "Schriftart/Farbe".
  DrawChannelDescription(ctx_.Ws, FontSpec{}, PaintBox6->Picture());
  PaintBox6->update();
}

void THRPX::OnBeschriftenClick()
{
  // The status line's text becomes the label. It is copied into ScreenBitmap so that later calls
  // to RestorePicture keep it.
  DrawLabel(FromQt(Button7->text()), labelFont_, PaintBox6->Picture());
  PaintBox6->update();
  CopyToScreenBitmap();
}

void THRPX::OnBildinfoClick()
{
  DrawPictureInfo(V(), PaintBox6->Picture());
  PaintBox6->update();
}

// --- Settings ---

void THRPX::OnMerkenClick() { StoreViewerSettings(Controls(), V(), ctx_.Ws.SettingsBlock); }

void THRPX::OnHolenClick()
{
  // Starts from the controls' current values, lets the stored settings block overwrite them, then
  // puts the result back into the spin edits.
  ViewerControls c = Controls();
  FetchViewerSettings(c, V(), ctx_.Ws.SettingsBlock);
  ShowControls(c);
}

void THRPX::OnSpeichernClick()
{
  // Stores the current controls into the settings block first, so the file written holds them. The
  // picture is restored even when the dialog is cancelled.
  OnMerkenClick();
  FileDialogRequest request = Request("EIN|*.ein");
  request.DefaultExt = "ein";
  const auto chosen = ctx_.Dlg.SaveFile(request);
  RestorePicture();
  if (!chosen) return;
  WriteSettingsFile(*chosen, ctx_.Ws.SettingsBlock);
}

void THRPX::OnLadenClick()
{
  const auto chosen = ctx_.Dlg.OpenFile(Request("EIN|*.ein"));
  if (!chosen) return;
  ViewerControls c = Controls();
  // The file's settings fill both the controls and the workspace settings block.
  LoadViewerSettingsFile(*chosen, c, ctx_.Ws.SettingsBlock);
  ShowControls(c);
  RestorePicture();
}

void THRPX::OnSchriftartClick()
{
  // A cancelled font dialog returns nothing, and the previous font stays.
  if (const auto font = ctx_.Dlg.ChooseFont(labelFont_)) labelFont_ = *font;
}

}  // namespace velumbra
