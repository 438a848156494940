#pragma once
// "Bild-Schneiden": brings pictures from outside (the clipboard, JPEG and
// TIFF files) into the program, shows them in an 880 x 600 view with two
// scroll bars, and writes the visible picture as three PGM files or as
// three 600 x 600 channel files of 16-bit samples.
#include <QWidget>
#include <string>

#include "platform/surface.h"
#include "workspace/app_context.h"

class QPushButton;
class QScrollBar;

namespace velumbra {

class PaintBox;

class TBildEIN : public QWidget {
  Q_OBJECT
 public:
  explicit TBildEIN(AppContext context, QWidget* parent = nullptr);

  // Handlers, named after their control and event.
  void OnButton1Click();  // "Clipboard-->BitMap"
  void OnPaintBox1Paint();
  void OnScrollBarChange();
  void OnButton4Click();  // "SCR->Clipboard"
  void OnButton3Click();  // "JPG-->BitMap"
  void OnButton5Click();  // "TIF->BitMap"
  void OnButton6Click();  // "BitMap-->RGB"
  void OnButton7Click();  // "SCR143"
  void OnButton8Click();  // "SCR526"
  void OnButton2Click();  // "Zurück"

  PaintBox* PaintBox1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;  // vertical: top row of the view
  QScrollBar* ScrollBar2 = nullptr;  // horizontal: left column of the view
  QPushButton* Button(const char* objectName) const;

  // The picture bitmap and the loaded picture (Image1).
  const Surface& Picture() const { return picture_; }
  const Surface& Image1() const { return image1_; }

 private:
  void BuildControls();
  void Run(void (TBildEIN::*handler)());
  // Takes a picture as the picture bitmap; the scroll bars reach its edges.
  void TakePicture(const Surface& picture);
  // Copies the picture part at the scroll positions into the view.
  void ShowPart();
  void ClearView();
  void WriteScreenChannels(int first, int second, int third);

  AppContext ctx_;
  Surface picture_;
  Surface screenCopy_;
  Surface image1_;
  std::string lastPictureFile_;  // last chosen in the picture dialog
  bool missingShown_ = false;    // the empty clipboard was reported
};

// The viewer's "ClipBoardspezial": empties the clipboard unless it holds a
// bitmap, then opens the window over parent.
TBildEIN* OpenImageCuttingWindow(AppContext context, QWidget* parent);

}  // namespace velumbra
