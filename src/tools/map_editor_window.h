#pragma once
// "Karte bearbeiten": lays a scanned map or another picture over the
// workbench's scene picture. The map is scrolled under a 480 x 480 viewport
// and combined with the scene by a raster operation, or both are shown in
// turn to compare them ("Test"). The result goes back to the workbench's
// result picture and the clipboard, into a BMP file, or into three channel
// files the workbench loads ("Schirm->RGB").
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "platform/surface.h"
#include "workspace/app_context.h"

class QLabel;
class QPushButton;
class QScrollBar;
class QSpinBox;

namespace velumbra {

class PaintBox;

class TKart : public QDialog {
  Q_OBJECT
 public:
  explicit TKart(AppContext context, QWidget* parent = nullptr);

  PaintBox* PaintBox1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;  // horizontal: left column of the map part
  QScrollBar* ScrollBar2 = nullptr;  // vertical: top row
  QLabel* Panel1 = nullptr;          // channel file 1 of the set
  QLabel* Panel3 = nullptr;          // mouse position
  QLabel* Panel4 = nullptr;          // scroll positions
  QLabel* Panel5 = nullptr;          // scene position of the map corner
  QSpinBox* SpinEdit1 = nullptr;     // combination 0..5
  QSpinBox* SpinEdit2 = nullptr;     // "Dauer"
  QSpinBox* SpinEdit3 = nullptr;     // "Anzahl"

  const Surface& Map() const { return map_; }
  const Surface& Scene() const { return scene_; }
  const Surface& Result() const { return result_; }

  // The wait between two blink pictures; the window keeps painting meanwhile.
  std::function<void(int milliseconds)> Wait;

  void OnPaintBox1Paint();
  void Redraw();                 // after a scroll or combination change
  void ShowPositions(bool fromScrollBar1);
  void OnPaintBox1MouseMove(int x, int y);
  void OnButton3Click();         // "Karte laden"
  void OnButton16Click();        // "Karte aus ClipB"
  void OnButton7Click();         // "Bild laden"
  void OnButton4Click();         // "Clip->Schirm"
  void OnButton5Click();         // "Schirm->Clip"
  void OnButton8Click();         // "Karte->Schirm"
  void OnButton9Click();         // "Bild->Schirm"
  void OnButton6Click();         // "ClrScr"
  void OnButton10Click();        // "Test"
  void OnButton11Click();        // "POSI merken"
  void OnButton12Click();        // "POSI holen"
  void OnButton14Click();        // "CLIP Clear"
  void OnButton2Click();         // "Karte ->BMP"
  void OnButton15Click();        // "Schirm->RGB"
  void OnButton1Click();         // "Zurück(mit CLIP)"
  void OnButton13Click();        // "Zurück(ohneCLIP)"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void Run(const std::function<void()>& command);
  void ShowOnBox(const Surface& picture);
  std::optional<std::string> AskForBmp(bool save);
  Surface MapPart() const;  // the visible map part, without combination
  void FreeAndClose();

  AppContext ctx_;
  Surface map_;
  Surface scene_;
  Surface result_;
  bool firstPaintDone_ = false;
  bool blinking_ = false;
};

}  // namespace velumbra
