#pragma once
// The scene cutter and viewer: opens a raw scene much larger than the screen,
// shows channels, composites and an index picture, walks through the scene
// and cuts channel sets out of it.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <string>

#include "cutter/cut_writer.h"
#include "cutter/maxpix_dialog.h"
#include "cutter/viewer_views.h"
#include "platform/canvas.h"
#include "workspace/app_context.h"

class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace velumbra {

class PaintBox;
struct ViewerState;
struct Workspace;

class THRPX : public QMainWindow {
  Q_OBJECT
 public:
  explicit THRPX(AppContext context, QWidget* parent = nullptr);
  ~THRPX() override;

  // Handlers, named after their control and event.
  void OnHRPTCreate();
  void OnDateiClick();
  // Opens the scene the file belongs to, as "Datei laden" does after its dialog.
  void OpenSceneFile(const std::string& fileName);
  // "Satellitenszene importieren …" (menu "EINGABE"): the import dialog; a
  // finished import opens channel 1 of the new scene.
  void OnSatelliteImportClick();
  static constexpr const char* SatelliteImportItem = "Satellitenszene importieren …";
  void OnKanalClick(int channel);      // "Kanal1" .. "Kanal7"
  void OnButton9Click();               // "Kanal" with SpinEdit23 (channels 8..11)
  void OnSpinEdit23Change();
  void OnDreikanalClick();
  void OnButton13Click();              // "NDVI"
  void OnPaletteClick(int number);     // "Pal0" .. "Pal9"
  void OnButton1Click();               // "ClearScr"
  void OnSpinButton1DownClick();
  void OnSpinButton1UpClick();
  void OnButton12Click();              // "->"
  void OnButton10Click();              // "<-"
  void OnSpinEdit20Change();
  void OnMaxPixZeilClick();
  void OnButton14Click();              // "zurück"
  void OnPaintBox6MouseMove(int x, int y);
  void OnPaintBox6MouseDown(int x, int y);

  // The menus' picture input and output, settings, file tools and the
  // full-resolution export (viewer_window_menus.cpp).
  void OnHgtClick(int divisor);        // "4*hgt->dgm4" .. "4*hgt->dgmO"
  void OnAnaTifClick();                // "AnaTIF" and Button16 "H"
  void OnTifKoDruClick();
  void OnThermalClick();               // "*6X.TIF->*06.TIF"
  void OnModSubPgmClick();             // "MODsub->PGM"
  void OnModKorPgmClick();             // "MODkorPGM"
  void OnClipboardScrClick();          // "Clipboard->SCR"
  void OnClipBoardSpezialClick();
  void OnBmpScrClick();                // "BMP->SCR"
  void OnJpgScrClick();                // "JPG800*600->SCR"
  void OnScrClipboardClick();          // "Scr -> Clipboard"
  void On700JpgClick();                // "700*500-->JPG"
  void OnScrJpgClick();                // "SCR-->JPG"
  void OnScrBmpClick();                // "SCR-->BMP"
  void OnExportClick(bool msg);        // "MSG-->JPG", "MODIS->JPG"
  void OnDocZeigenClick();             // "*.DOC zeigen"
  void OnBeschriftenClick();
  void OnBildinfoClick();
  void OnMerkenClick();
  void OnHolenClick();
  void OnSpeichernClick();
  void OnLadenClick();
  void OnSchriftartClick();            // "Schriftart/Farbe"

  // Cut actions: arming, then a click on the picture performs them.
  enum class Cut { UgSet, PhotoSet, Tif, Pix, Clip };
  void Arm(Cut action);
  void OnButton15Click() { Arm(Cut::UgSet); }  // "480-UG-Set"
  void OnButton6Click() { Arm(Cut::PhotoSet); }  // "480-Foto-Set"

  // Redraws what ViewMode says, with the current stretch and palette.
  void RedrawView();

  // Controls, by the names the program gives them.
  PaintBox* PaintBox6 = nullptr;
  QPushButton* Button7 = nullptr;  // status line
  QLabel* Panel1 = nullptr;        // coordinates under the mouse
  QSpinBox* SpinEdit(int number) const;
  QPushButton* Button(const char* objectName) const;
  QAction* MenuItem(const std::string& latin1Caption) const;
  Tzeil* MaxPixDialog() const { return tzeil_; }

 private:
  void BuildControls();
  void BuildMenu();
  void ConnectOutputMenus();
  void RestorePicture();
  void PerformExport(int x, int y);
  QSpinBox* MakeSpin(int number, int x, int y);
  QPushButton* MakeButton(const char* name, const char* caption, int x, int y, int w, int h);
  void Run(void (THRPX::*handler)());
  void AddSatelliteImportItem();
  ViewerState& V();
  // The spin edits' values and ranges for the core, and back into the spin
  // edits after the core changed them.
  ViewerControls Controls() const;
  void ShowControls(const ViewerControls& c);
  void SetStatus(const std::string& latin1);
  void CopyToScreenBitmap();
  void Walk(int lineStep, int pixelStep);
  bool AnyArmed() const;
  void DrawBand(int x, int y);
  void PerformClip(int x, int y);
  void PerformUgSet(int x, int y);
  void PerformPhotoSet(int x, int y);
  void PerformFileCut(CutKind kind, int x, int y);
  bool AskName(const std::string& caption, const std::string& prompt, const std::string& what,
               std::string& answer);

  AppContext ctx_;
  std::map<int, QSpinBox*> spins_;
  std::map<std::string, QAction*> menuItems_;
  QPointer<Tzeil> tzeil_;  // cleared by Qt when the dialog goes
  FontSpec labelFont_;     // FontDialog2: "Beschriften"
};

}  // namespace velumbra
