// The workbench's outputs and picture inputs, its settings, and the tool
// windows it opens: everything that leaves the workbench or comes into it as
// a picture. The computations and file formats live in picture_output,
// picture_names, task_page and bench_settings; here the menu items and
// buttons are wired to them.
#include <QAction>
#include <QPushButton>
#include <QSpinBox>

#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paint_box.h"
#include "platform/picture_codecs.h"
#include "tools/file_copier_window.h"
#include "tools/map_editor_window.h"
#include "tools/tiff_reader.h"
#include "tools/zoom_window.h"
#include "workbench/bench_settings.h"
#include "workbench/picture_output.h"
#include "workbench/task_page.h"
#include "workbench/workbench_window.h"
#include "workspace/file_helpers.h"
#include "workspace/picture_files.h"
#include "workspace/workspace.h"

namespace velumbra {

// Wires each output, input, settings and tool menu item or button to its handler. Every handler
// runs through Run, so each one goes to Guarded with the dialog service. A caption has to match
// one that BuildMenu registered, because MenuItem returns null for an unknown caption. Button32
// shares its handler with the JPG-480 item, and Button1 shares one with JPG-520.
void Thrpt::ConnectOutputCommands()
{
  // The handler is held as a member pointer and called through this, so one lambda shape serves
  // every item and button.
  auto item = [this](const char* caption, void (Thrpt::*handler)()) {
    connect(MenuItem(caption), &QAction::triggered, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  };
  auto button = [this](const char* name, void (Thrpt::*handler)()) {
    connect(Button(name), &QPushButton::clicked, this, [this, handler] { Run([this, handler] { (this->*handler)(); }); });
  };
  item("BMP-520", &Thrpt::BMPClick);
  item("BMP-480", &Thrpt::OnBMP480Click);
  item("JPG-480", &Thrpt::OnJPG480aus);
  button("Button32", &Thrpt::OnJPG480aus);
  item("JPG-520", &Thrpt::OnJPG520);
  button("Button1", &Thrpt::OnJPG520);
  item("Clipb-520", &Thrpt::Clipboard1Click);
  item("Clipb-480", &Thrpt::OnClip480Click);
  item("DOC-Datei", &Thrpt::OnDOCzeigen);
  item("Aufgaben", &Thrpt::OnAufgabenzeigen);
  item("Clipboard", &Thrpt::Clipboard2Click);
  item("BMP-Bild", &Thrpt::OnBMPeinClick);
  item("JPG480", &Thrpt::OnJPG480ein);
  item("TIF-Bild", &Thrpt::OnTIFClick);
  item("Merken", &Thrpt::OnEinMERK);
  item("Holen", &Thrpt::OnEinHOL);
  item("Speichern", &Thrpt::OnEinSPEICH);
  item("Laden", &Thrpt::OnEinLAD);
  item("SchreibEntEIN", &Thrpt::SchreinEntEIN);
  item("SchreibEntAUS", &Thrpt::SchreibEntAUS);
  button("Button18", &Thrpt::OnZoomClick);
  item("Karte-Bearbeiten", &Thrpt::OnSchneiden);
  item("BMP-Laden", &Thrpt::OnKarteladen);
  item("Datei kopieren", &Thrpt::OnDateiKopieren);
}

// Redraws the paint box from the kept ScreenBitmap at its top-left corner. Most handlers end here
// so that the paint box shows the kept picture again after a dialog has covered it.
void Thrpt::ShowScreenBitmap() { PaintBox6->Draw().Draw(0, 0, ctx_.Ws.ScreenBitmap); }

// The JPEG outputs and the task overview call this first and stop when it returns false.
bool Thrpt::HaveSetFolder()
{
  // Without a loaded set the pictures would land wherever the program runs.
  if (!ctx_.Ws.SetDir.empty()) return true;
  ctx_.Dlg.Message("Zuerst einen Bildsatz laden: die Bilder geh\xF6ren in seine Ordner.");
  return false;
}

namespace {

// One request serves both saving and opening BMP files.
FileDialogRequest BmpRequest()
{
  FileDialogRequest request;
  request.DefaultExt = "bmp";
  request.FileName = "*.bmp";
  request.Filter = "BMP|*.bmp";
  return request;
}

}  // namespace

// Writes the kept picture unchanged, without a title stamp. Nothing is written when the dialog is
// cancelled or when HasBmpExtension rejects the chosen name.
void Thrpt::BMPClick()
{
  const auto chosen = ctx_.Dlg.SaveFile(BmpRequest());
  if (chosen && HasBmpExtension(*chosen)) WriteBmpFile(ctx_.Ws, *chosen, ctx_.Ws.ScreenBitmap);
  ShowScreenBitmap();
}

// The title is stamped onto the paint box before FillResultBitmap reads its picture, so the 480
// result carries the title. ScreenBitmap is left unstamped.
void Thrpt::OnBMP480Click()
{
  StampTitle(PaintBox6->Draw(), ctx_.Ws.ProductTitle, false);
  FillResultBitmap(ctx_.Ws, PaintBox6->Picture());
  const auto chosen = ctx_.Dlg.SaveFile(BmpRequest());
  if (chosen && HasBmpExtension(*chosen)) WriteBmpFile(ctx_.Ws, *chosen, ctx_.Ws.ResultBitmap);
  ShowScreenBitmap();
}

// The title is stamped both on the paint box and on the kept ScreenBitmap, so the repaint at the
// end still shows it. The result picture is then built from ScreenBitmap.
void Thrpt::OnJPG480aus()
{
  Workspace& ws = ctx_.Ws;
  if (!HaveSetFolder()) return;
  StampTitle(PaintBox6->Draw(), ws.ProductTitle, true);
  Canvas screen(ws.ScreenBitmap);
  StampTitle(screen, ws.ProductTitle, true);
  FillResultBitmap(ws, ws.ScreenBitmap);
  WriteJpegPictures(ws, ws.ResultBitmap, PictureSize::Size480);
  ShowScreenBitmap();
}

// The stamped paint box picture becomes the kept picture and is written whole at the 520 size.
void Thrpt::OnJPG520()
{
  Workspace& ws = ctx_.Ws;
  if (!HaveSetFolder()) return;
  StampTitle(PaintBox6->Draw(), ws.ProductTitle, true);
  ws.ScreenBitmap = PaintBox6->Picture();
  WriteJpegPictures(ws, ws.ScreenBitmap, PictureSize::Size520);
  ShowScreenBitmap();
}

// Copies the kept picture as it is, with no title stamp.
void Thrpt::Clipboard1Click() { ctx_.Clip.SetBitmap(ctx_.Ws.ScreenBitmap); }

// Stamps the title and builds the result the same way as BMP-480, but sends the picture to the
// clipboard instead of a file.
void Thrpt::OnClip480Click()
{
  StampTitle(PaintBox6->Draw(), ctx_.Ws.ProductTitle, false);
  FillResultBitmap(ctx_.Ws, PaintBox6->Picture());
  ctx_.Clip.SetBitmap(ctx_.Ws.ResultBitmap);
}

void Thrpt::OnDOCzeigen() { DrawChannelDescription(ctx_.Ws, PaintBox6->Draw()); }

// WriteTaskOverview draws into the paint box picture, so the box has to be updated afterwards.
void Thrpt::OnAufgabenzeigen()
{
  if (!HaveSetFolder()) return;
  WriteTaskOverview(ctx_.Ws, PaintBox6->Picture());
  PaintBox6->update();
}

// When the clipboard holds no bitmap, nothing changes.
void Thrpt::Clipboard2Click()
{
  if (!ctx_.Clip.HasBitmap()) return;
  ctx_.Ws.ScreenBitmap = ctx_.Clip.GetBitmap();
  ShowScreenBitmap();
}

// Both BMP-Bild and BMP-Laden use this method. On a cancel it only repaints the kept picture.
void Thrpt::LoadScreenBmp()
{
  const auto chosen = ctx_.Dlg.OpenFile(BmpRequest());
  if (chosen) {
    ClearReadOnlyAttribute(ctx_.Ws, *chosen);
    // A file that is no BMP stops here with a message; the picture stays.
    if (HasBmpExtension(*chosen)) ctx_.Ws.ScreenBitmap = ReadBmp(*chosen);
  }
  ShowScreenBitmap();
}

void Thrpt::OnBMPeinClick() { LoadScreenBmp(); }

void Thrpt::OnKarteladen() { LoadScreenBmp(); }

// The picture passes through the clipboard into ResultBitmap, so it replaces whatever the
// clipboard held before. After it is drawn at the top-left, the paint box picture feeds the mark
// plane and becomes the kept picture. A cancel only repaints.
void Thrpt::OnJPG480ein()
{
  Workspace& ws = ctx_.Ws;
  FileDialogRequest request;
  request.Filter = "Bilder|*.jpg;*.jpeg;*.bmp;*.png";
  const auto chosen = ctx_.Dlg.OpenPicture(request);
  if (!chosen) {
    ShowScreenBitmap();
    return;
  }
  ClearReadOnlyAttribute(ws, *chosen);
  const Surface picture = ReadPicture(*chosen);
  PaintBox6->Invalidate();
  ctx_.Clip.SetBitmap(picture);  // the clipboard keeps the picture
  ws.ResultBitmap = ctx_.Clip.GetBitmap();
  PaintBox6->Draw().Draw(0, 0, ws.ResultBitmap);
  PictureToMarkPlane(ws, PaintBox6->Picture());
  ws.ScreenBitmap = PaintBox6->Picture();
}

// The file must exist before it is read. In every case the method ends by repainting the kept
// ScreenBitmap.
void Thrpt::OnTIFClick()
{
  Workspace& ws = ctx_.Ws;
  FileDialogRequest request;
  request.DefaultExt = "TIF";
  request.FileName = "*.TIF";
  request.Filter = "TIF|*.TIF";
  const auto chosen = ctx_.Dlg.OpenFile(request);
  if (chosen && files::IsFile(*chosen)) {
    ClearReadOnlyAttribute(ws, *chosen);
    // The result picture takes the TIFF (a file that decodes to nothing
    // leaves it as it was, with the reader's message); the paint box returns
    // to the kept picture.
    if (ReadTiffFile(*chosen, ws.ResultBitmap, ctx_.Dlg)) PaintBox6->Draw().Draw(0, 0, ws.ResultBitmap);
  }
  ShowScreenBitmap();
}

namespace {
// Spin edits 1..22 hold the stretch limits and the channel choices. The cluster spins 23 and 24
// are not part of the settings.
constexpr int SettingSpins = 22;
}

// Each spin's value is stored under its own number; index 0 of the array stays 0.
void Thrpt::OnEinMERK()
{
  BenchSpins spins{};
  for (int k = 1; k <= SettingSpins; ++k) spins[static_cast<std::size_t>(k)] = SpinEdit(k)->value();
  KeepSettings(ctx_.Ws, spins);
  ShowScreenBitmap();
}

// BuildControls creates every spin numbered 1..22, so each SpinEdit call here finds its widget.
void Thrpt::OnEinHOL()
{
  const BenchSpins spins = RestoreSettings(ctx_.Ws);
  for (int k = 1; k <= SettingSpins; ++k) SpinEdit(k)->setValue(spins[static_cast<std::size_t>(k)]);
}

// OnEinMERK runs first so that the file holds exactly what the spins show now. A name refused by
// RefuseTypedName is reported, and nothing is saved.
void Thrpt::OnEinSPEICH()
{
  OnEinMERK();
  FileDialogRequest request;
  request.DefaultExt = "EIN";
  request.FileName = "*.EIN";
  request.Filter = "EIN|*.EIN";
  const auto chosen = ctx_.Dlg.SaveFile(request);
  if (chosen) {
    if (auto refusal = RefuseTypedName(files::NameOf(*chosen), "Dateiname"))
      ctx_.Dlg.Message(*refusal);
    else
      SaveSettingsFile(ctx_.Ws, *chosen);
  }
  ShowScreenBitmap();
}

// After the file is loaded, the spins are set from it in the same way the Holen item sets them.
void Thrpt::OnEinLAD()
{
  FileDialogRequest request;
  request.DefaultExt = "EIN";
  request.Filter = "EIN|*.EIN";
  const auto chosen = ctx_.Dlg.OpenFile(request);
  if (chosen) {
    LoadSettingsFile(ctx_.Ws, *chosen);
    OnEinHOL();
  }
  ShowScreenBitmap();
}

// These two items only set the workspace's ClearReadOnly switch.
void Thrpt::SchreinEntEIN() { ctx_.Ws.ClearReadOnly = true; }

void Thrpt::SchreibEntAUS() { ctx_.Ws.ClearReadOnly = false; }

// Sets ChildWindowOpened so that the next activation of the workbench redraws the kept picture.
// The window deletes itself when it is closed.
template <class Window>
Window* Thrpt::OpenChild()
{
  ctx_.Ws.Bench.ChildWindowOpened = true;  // the picture is drawn again on return
  auto* window = new Window(ctx_, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  return window;
}

// ZoomTitle is the file name of channel 1 without its last six characters, then "_" and the
// product title. For example, "SCENE1.IMG" with "Kanal=1" gives "SCEN_Kanal=1". A name of six
// characters or fewer leaves only "_" in front of the title.
void Thrpt::OnZoomClick()
{
  Workspace& ws = ctx_.Ws;
  const std::string name = files::NameOf(ws.ChannelFileNames[1]);
  ws.ZoomTitle = name.substr(0, name.size() > 6 ? name.size() - 6 : 0) + "_" + ws.ProductTitle;
  OpenChild<TZooming>()->showMaximized();
}

void Thrpt::OnSchneiden() { OpenChild<TKart>()->showMaximized(); }

void Thrpt::OnDateiKopieren() { OpenChild<TKopier>()->show(); }

}  // namespace velumbra
