#pragma once
// TLupeNeu, the comparison magnifier: the enlarged workbench square next to
// three comparison boxes. Into a box go one channel of the square as a
// stretched grey picture, a profile of channel or attribute values along a
// marking object, or a photograph of the clicked pixel; box 3 can show the
// pixels that carry point records. A click reads out the grey values, the
// NDVI and the point record of a pixel; "Pixel bearbeiten" opens the point
// records.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

#include "platform/canvas.h"
#include "platform/surface.h"
#include "tools/magnifier_core.h"
#include "tools/point_record_window.h"
#include "workspace/app_context.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velumbra {

class PaintBox;

class TLupeNeu : public QDialog {
  Q_OBJECT
 public:
  explicit TLupeNeu(AppContext context, QWidget* parent = nullptr);

  PaintBox* PaintBox1 = nullptr;               // the enlarged picture
  std::array<PaintBox*, 4> Boxes{};            // Box1..Box3: PaintBox2..PaintBox4
  QSpinBox* SpinEdit1 = nullptr;               // target box 1..3
  QSpinBox* SpinEdit2 = nullptr;               // plane 0..8
  QSpinBox* SpinEdit4 = nullptr;               // profile (marking object) 1..8
  std::array<QPushButton*, 6> SpeedButtons{};  // SpeedButton1..5
  QRadioButton* RadioButton1 = nullptr;        // "Kanal"
  QRadioButton* RadioButton2 = nullptr;        // "Daten"
  std::array<QPushButton*, 31> Buttons{};      // ButtonN
  std::array<QLabel*, 12> Panels{};            // Panel1..8, Panel10, Panel11

  // Handed on to the point-record window for its "Tabelle bearbeiten".
  std::function<void()> OpenTable;
  TEinPix* PointRecordWindow() const { return pointRecords_; }
  const Surface& BoxPicture(int box) const { return boxPictures_[static_cast<std::size_t>(box)]; }
  const PlaneRanges& Ranges() const { return ranges_; }

  void OnPaint();
  void OnPaintBox1MouseMove(int x, int y);
  void OnPaintBox1MouseDown(int x, int y);
  void OnButton13Click();  // " Zeige in Box Nr."
  void OnButton2Click();   // "Zeige bearbeitete Pixel"
  void OnButton1Click();   // "Zielpunkt"
  void OnButton27Click();  // "Beschriften"
  void OnButton30Click();  // "Pixel bearbeiten"
  void OnButton14Click();  // "Zurück"

 private:
  void BuildControls();
  void DrawCursors(int x, int y);
  // Drawing into a box: the cursor square off and the saved pen mode on
  // before, the box kept in its picture and the cursor back after.
  void BeginBoxDrawing(int box);
  void EndBoxDrawing(int box);

  AppContext ctx_;
  PlaneRanges ranges_{};
  std::array<Surface, 4> boxPictures_;
  Surface photo_;
  Surface boxCopy_;
  PenMode savedMode_ = PenMode::Copy;
  int clickedColumn_ = 0;
  int clickedRow_ = 0;
  int lastX_ = 700;
  int lastY_ = 700;
  QPointer<TEinPix> pointRecords_;
};

}  // namespace velumbra
