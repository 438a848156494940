#pragma once
// "EINGABE Klassifikation/Markierung": digitising training samples for up to
// eight classes or marking polygons for up to eight objects on a copy of the
// workbench picture. The opener creates a new window each time; samples,
// vertices, MarkPlane, names and counts live in the workspace and outlive
// the window. The computations are in training_input.h.
#include <QDialog>
#include <array>

#include "platform/surface.h"
#include "training/training_input.h"
#include "workspace/app_context.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QFrame;

namespace velumbra {

class PaintBox;
struct MouseEvent;

class TZOOMER : public QDialog {
  Q_OBJECT
 public:
  enum class Mode { None, Klassifizieren, Markieren };

  explicit TZOOMER(AppContext context, QWidget* parent = nullptr);

  PaintBox* PaintBox1 = nullptr;
  QScrollBar* ScrollBar1 = nullptr;  // vertical
  QScrollBar* ScrollBar2 = nullptr;  // horizontal
  QSpinBox* zoom = nullptr;
  QLabel* Panel1 = nullptr;
  QLabel* Panel2 = nullptr;
  QLabel* Panel3 = nullptr;
  std::array<QPushButton*, 9> obj{};     // 1..8
  std::array<QLineEdit*, 9> Edits{};     // Edit1..Edit8
  std::array<QLabel*, 9> Labels{};       // Label1..Label8, colour key
  QPushButton* Button9 = nullptr;        // Klassifizieren: Start
  QPushButton* Button8 = nullptr;        // Markieren: Start
  QPushButton* SpeedButton1 = nullptr;   // 1.Training
  QPushButton* SpeedButton2 = nullptr;   // 1.Punkte
  QPushButton* SpeedButton3 = nullptr;   // 2.Strecke
  QPushButton* SpeedButton4 = nullptr;   // 2.Rand
  QPushButton* SpeedButton7 = nullptr;   // 3.Gebiet
  QPushButton* SpeedButton6 = nullptr;   // Zählen
  QPushButton* SpeedButton8 = nullptr;   // MarkEntf.
  QPushButton* Button3 = nullptr;        // 2.FERTIG
  QPushButton* Button5 = nullptr;        // NEU
  QPushButton* Button4 = nullptr;        // 4.Fertig
  QPushButton* Button7 = nullptr;        // Neu
  QPushButton* Button2 = nullptr;        // Zurück (training side)
  QPushButton* Button6 = nullptr;        // Zurück (marking side)
  QPushButton* Button1 = nullptr;        // ZOOM, no action

  const Surface& WorkPicture() const { return workPicture_; }
  Mode InputMode() const { return mode_; }
  // Image position of the mouse, as last seen.
  int PositionX() const { return posX_; }
  int PositionY() const { return posY_; }
  // The object whose button is down; 0 for none.
  int SelectedObject() const;
  bool BorderClosed(int k) const { return borderClosed_[static_cast<std::size_t>(k)]; }

  void OnPaintBox1MouseMove(const MouseEvent& e);
  void OnPaintBox1MouseDown(const MouseEvent& e);
  void OnScrollBarChange();
  void OnzoomChange();
  void OnButton9Click();      // enter Klassifizieren mode
  void OnButton8Click();      // enter Markieren mode
  void OnSpeedButton1Click(); // 1.Training
  void OnSpeedButton2Click(); // 1.Punkte
  void OnSpeedButton3Click(); // 2.Strecke
  void OnSpeedButton4Click(); // 2.Rand
  void OnSpeedButton7Click(); // 3.Gebiet
  void OnSpeedButton6Click(); // Zählen
  void OnSpeedButton8Click(); // MarkEntf.
  void OnButton3Click();      // 2.FERTIG
  void OnButton5Click();      // NEU
  void OnButton4Click();      // 4.Fertig
  void OnButton7Click();      // Neu
  void OnZurueckClick();      // Button2, Button6
  void OnLabel1Click();       // name boxes from MarkNames

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void SetUpView();
  void Redraw();
  // Keeps at most one speed button of the group down.
  void ReleaseOthers(QPushButton* pressed);
  void ClearSelection();
  void Cover(int left, int width);
  ObjectNames NamesFromEdits() const;
  void RestoreMarkNamesIfCounted();
  void Leave();

  AppContext ctx_;
  Surface workPicture_;
  Mode mode_ = Mode::None;
  bool counted_ = false;
  bool shownOnce_ = false;
  int posX_ = 0;
  int posY_ = 0;
  std::array<bool, 9> borderClosed_{};
  QFrame* Pane4 = nullptr;
  std::array<QPushButton*, 7> speedGroup_{};
};

}  // namespace velumbra
