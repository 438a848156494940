#pragma once
// TLupe, the position magnifier: the enlarged square of the workbench picture
// around a clicked point. A click into a cell reads out the eight grey values,
// the scene position and the NDVI of that pixel; the centre pixel can be
// marked as a target point with its values, and the enlarged picture with the
// target point stored as task material for the class.
#include <QDialog>
#include <array>

#include "platform/surface.h"
#include "workspace/app_context.h"

class QPushButton;

namespace velumbra {

class PaintBox;

class TLupe : public QDialog {
  Q_OBJECT
 public:
  explicit TLupe(AppContext context, QWidget* parent = nullptr);

  PaintBox* PaintBox1 = nullptr;
  // Buttons[n] is ButtonN; CLR separately.
  std::array<QPushButton*, 29> Buttons{};
  QPushButton* CLR = nullptr;

  void OnPaintBox1Paint();
  void OnPaintBox1MouseDown(int x, int y);
  void OnButton13Click();  // "Zeige:" -> "Drucke:" -> "File:"
  void OnButton1Click();   // "Zielpunkt"
  void OnCLRClick();       // "CLRand"
  void OnButton27Click();  // "Beschriften"
  void OnButton10Click();  // "Pixel->Aufgabe"
  void OnButton28Click();  // "Lupe->Aufgabe"
  void OnButton14Click();  // "Zurück"

 private:
  void BuildControls();
  // Steps shared by both task buttons: the coordinates written into the
  // picture and the clean 320 x 320 copy taken.
  void PrepareTask(const std::string& x, const std::string& y);

  AppContext ctx_;
  Surface boxCopy_;      // the whole paint box
  Surface pictureCopy_;  // its top-left 320 x 320
};

}  // namespace velumbra
