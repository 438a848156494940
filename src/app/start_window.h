#pragma once
// The start window: introduces the program's two components and opens them.
#include <QWidget>
#include <functional>
#include <string>

#include "platform/paint_box.h"
#include "platform/surface.h"
#include "workspace/app_context.h"

class QLabel;
class QPushButton;

namespace velumbra {

// Shown in the start window and given to the component windows as their caption.
extern const char* const VersionLine;

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(AppContext context, QWidget* parent = nullptr);

  // Each time the window is painted: back to StartDir, the two pictures, the
  // introduction and the version line.
  void OnFormPaint();
  void OnBut1Click();  // opens a new scene cutter and viewer
  void OnBut2Click();  // opens a new analysis workbench
  void OnBut4Click();  // ends the program

  // How the program ends; tests replace it.
  std::function<void()> Terminate;

  PaintBox* PaintBox1 = nullptr;
  PaintBox* PaintBox2 = nullptr;
  PaintBox* PaintBox4 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Panel1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button4 = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PaintPictures();

  AppContext ctx_;
  Surface picture_;  // the private bitmap the two pictures are loaded into
  bool paintQueued_ = false;
  std::string lastFailure_;  // a failure is reported once, not on every repaint
};

}  // namespace velumbra
