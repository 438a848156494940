#pragma once
// TEinPix, the point records of single pixels: the enlarged magnifier
// square, the marks of the pixels that carry records or photographs, the
// grey values and stored attribute values of a clicked pixel, storing and
// deleting its record, defining the attribute names and types once per
// project, the pixel's photograph, the table of all records and a worksheet
// printout for field work.
#include <QDialog>
#include <array>
#include <functional>

#include "platform/surface.h"
#include "tools/point_records.h"
#include "workspace/app_context.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velumbra {

class PaintBox;

class TEinPix : public QDialog {
  Q_OBJECT
 public:
  explicit TEinPix(AppContext context, QWidget* parent = nullptr);

  PaintBox* PaintBox1 = nullptr;  // the magnifier picture
  PaintBox* PaintBox2 = nullptr;  // "Bearbeitete Bildpunkte"
  PaintBox* PaintBox3 = nullptr;  // "Foto"
  // Panels[n] is PanelN (1..16), Edits[n] EditN and Labels[n] LabelN (11..18).
  std::array<QLabel*, 17> Panels{};
  std::array<QLineEdit*, 9> Edits{};
  std::array<QLabel*, 19> Labels{};
  std::array<QPushButton*, 8> Buttons{};  // Button1..Button7

  // Opens the attribute-table window; the workbench hooks it in (the table
  // lives above this window's library).
  std::function<void()> OpenTable;

  // The type (0..3) an edit's colour stands for.
  int EditType(int edit) const { return editTypes_[static_cast<std::size_t>(edit)]; }
  bool DefiningTypes() const { return defining_; }
  const Surface& MarksPicture() const { return marks_; }
  const Surface& PhotoPicture() const { return photo_; }

  void OnPaint();
  void OnPaintBox1MouseMove(int x, int y);
  void OnPaintBox1MouseDown(int x, int y);
  void OnButton2Click();  // "Datensatz speichern"
  void OnButton3Click();  // "Datensatz löschen"
  void OnButton5Click();  // "festlegen"
  void OnButton6Click();  // "fertig"
  void OnButton4Click();  // "Tabelle bearbeiten"
  void OnButton7Click();  // "Arbeitsblatt drucken"
  void OnButton1Click();  // "Zurück"
  // Dragging type panel 13..16 ("Text", "Ganze Zahlen", "Dezimalzahlen",
  // "Leer"): allowed only while defining; a drop on edit 1..8 gives it the
  // panel's type, a drop elsewhere (edit 0) beeps for the "Text" panel.
  bool OnTypePanelMouseDown(int panel);
  void OnTypePanelDrop(int panel, int edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ShowEditType(int edit, int type);
  void DrawMarks();
  void DrawFrames();
  void ShowPhoto(const std::string& fileName);

  AppContext ctx_;
  Surface magnifier_;
  Surface marks_;
  Surface photo_;
  int cellI_ = 0;
  int cellJ_ = 0;
  int column_ = 0;
  int row_ = 0;
  bool selected_ = false;
  int lastX_ = 700;
  int lastY_ = 700;
  bool defining_ = false;
  std::array<int, 9> editTypes_{};
};

}  // namespace velumbra
