#pragma once
// The Ortavel analysis workbench: loads one channel set into the channel
// planes and offers every analysis on it.
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <string>

#include "workbench/classifiers.h"
#include "workbench/clustering.h"
#include "workbench/indices.h"
#include "workspace/app_context.h"
#include "workspace/workbench_state.h"

class QAction;
class QPushButton;
class QSpinBox;

namespace velumbra {

class PaintBox;
using LimitPairs = std::array<LimitPair, 9>;
struct Workspace;

// A one-letter panel that reacts to clicks ("G"/"P", "N"/"S").
class TogglePanel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent*) override { emit clicked(); }
};

class Thrpt : public QMainWindow {
  Q_OBJECT
 public:
  explicit Thrpt(AppContext context, QWidget* parent = nullptr);
  ~Thrpt() override;

  void OnHRPTCreate();
  void OnHRPTactiv();
  void OnDateiClick();
  void OnChannelClick(int channel);  // OnK1Click .. OnKan8Click
  void On3KanClick();                // "Start"
  void OnHistoClick();
  void OnHisxyClick();
  // "Quad" (OnMIWEClick), "MiDi" (OnMIDIclick), "Maxlik" (OnMaxLikClick), "Maha" (OnSklalProdClick).
  void OnClassify(Classifier which);
  void OnKlaskan();  // "KlasKan": the channel choice dialog
  void OnEingabeClick();    // "1.EINGABE": the training and marking input
  void OnStatistikClick();  // "2.STATISTIK": the statistics window
  void OnHaKoTransClick();  // "HaKoTrans": the principal-component transform
  void OnHKTeinClick();     // "HKTein": its options
  void OnDifferenzbild();   // "Differenzbild": the difference of two scenes' sets
  void OnErgebnisseClick(); // "4.Ergebnisse": the results window, one at a time
  void OnIndex(IndexKind kind);  // "NDVI", "CDVI", "PVI", "A - B", "A / B"
  void OnNdviFileClick();        // "NDVI>IMGN"
  void OnExtraPlane(int plane);  // "IMG0", "IMG9"
  void OnIndexFile();            // "IMGN"
  void OnClusterClick();         // "Cluster"
  void OnKlasse1Click();         // "Klasse1": similarity fill mode
  void OnPalClick(int number);       // "Pal1" .. "Pal13"
  void OnPAnel4Click();
  void OnPAnel5Click();
  void OnSchirmweiss();              // "ClrScrW"
  void OnScRloschen();               // "ClrScr"
  void OnKlassrahmen();              // "KlassRaEIN"
  void KlassrahmenAUS();             // "KlassRaAUS"
  void OnGPSein();
  void OnGPSaus();
  void OnLupepos();                  // "LupePos": magnifier-position mode on
  void OnKlLupe();                   // "Lupe": the position magnifier at the last press point
  void OnLupeGis();                  // "GLupe": the comparison magnifier at the last press point
  void OnRETURclick();               // "Exit"
  void OnPaint6MD(int x, int y);
  void OnPaint6MM(int x, int y);
  void OnPain6MU(int x, int y);
  // "ANSICHTEN": cover (close) or uncover (open) a control group 0..4.
  void CloseGroup(int group);
  void OpenGroup(int group);

  PaintBox* PaintBox6 = nullptr;
  QLabel* Panel1 = nullptr;
  TogglePanel* Panel4 = nullptr;
  TogglePanel* Panel5 = nullptr;
  QLabel* Panel3 = nullptr;
  QSpinBox* SpinEdit(int number) const;
  QPushButton* Button(const char* objectName) const;
  QAction* MenuItem(const std::string& latin1Caption) const;
  bool GroupClosed(int group) const { return covers_[group] != nullptr; }
  bool FrameDrawing() const { return frameDrawing_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenu();
  QSpinBox* MakeSpin(int number, QWidget* parent, int x, int y, int lo, int hi, int value);
  QPushButton* MakeButton(const char* name, const char* caption, QWidget* parent, int x, int y, int w, int h);
  void Run(const std::function<void()>& command);
  LimitPairs SpinLimits() const;
  void SetSpinLimits(const LimitPairs& limits);
  void SetPanel1(const std::string& latin1);
  void DrawBand();
  // LupeBitmap, LupeCol and LupeRow from the square around a press point.
  void MakeLupePicture(int x, int y);
  void OpenMagnifier(bool comparison);

  AppContext ctx_;
  std::map<int, QSpinBox*> spins_;
  std::map<std::string, QAction*> menuItems_;
  QPointer<QLabel> covers_[5];
  bool frameArmed_ = false;
  bool frameDrawing_ = false;
  int bandX1_ = 0, bandY1_ = 0, bandX2_ = 0, bandY2_ = 0;
  int bottomRowEnd_ = 0;
  SimilarityFill similarity_;
  QPointer<QWidget> results_;  // the open results window
  int lupePressX_ = 0, lupePressY_ = 0;  // the last press of magnifier-position mode
};

}  // namespace velumbra
