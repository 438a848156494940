#pragma once
// "Statistik": the means and deviations of the eight classes, the parameters
// of the supervised classifiers, the class statistics files, the marking
// files and the printed statistics report. The opener creates a new window
// each time; what it shows outlives it in ws.Statistics.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "workspace/app_context.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace velumbra {

class TSTATIS : public QDialog {
  Q_OBJECT
 public:
  explicit TSTATIS(AppContext context, QWidget* parent = nullptr);

  // o{k}d{j} and o{k}s{j}: mean and deviation of class k in channel slot j,
  // [k 1..8][j 1..8].
  std::array<std::array<QLineEdit*, 9>, 9> MeanEdits{};
  std::array<std::array<QLineEdit*, 9>, 9> SigmaEdits{};
  QSpinBox* SpinEdit1 = nullptr;  // factor of the box classifier x 10
  QSpinBox* SpinEdit2 = nullptr;  // threshold Min-Dis
  QSpinBox* SpinEdit3 = nullptr;  // threshold Max-Lik
  QSpinBox* SpinEdit4 = nullptr;  // threshold Maha
  QPushButton* Button1 = nullptr;  // NEULADEN (classes)
  QPushButton* Button2 = nullptr;  // SPEICHERN (classes)
  QPushButton* Button3 = nullptr;  // DRUCKEN
  QPushButton* Button4 = nullptr;  // zurück
  QPushButton* Button5 = nullptr;  // ZULADEN (classes)
  QPushButton* Button6 = nullptr;  // shows a load error
  QPushButton* Button7 = nullptr;  // NEULADEN (markings)
  QPushButton* Button8 = nullptr;  // LÖSCHEN
  QPushButton* Button9 = nullptr;  // SPEICHERN (markings)
  QPushButton* Button10 = nullptr; // ZULADEN (markings)
  QPushButton* QualityButton = nullptr;  // Trennbarkeit: opens "Trennbarkeit und Genauigkeit"
  // The training hints; shown below the other controls only when a class
  // cannot take part in maximum likelihood.
  QPlainTextEdit* HintText = nullptr;
  // Edit1..Edit8: pixel counts, Edit9..Edit16: names of marking objects 1..8.
  std::array<QLineEdit*, 17> Edits{};

  void OnSpinEdit1Change();
  void OnButton1Click();   // load a class statistics file
  void OnButton5Click();   // add classes from a class statistics file
  void OnButton2Click();   // save the class statistics file
  void OnButton3Click();   // print the report
  void OnButton4Click();   // take over the parameters and close
  void OnButton7Click();   // load markings
  void OnButton10Click();  // add markings
  void OnButton9Click();   // save markings
  void OnButton8Click();   // delete a marking file pair

 private:
  void BuildControls();
  // Shows the texts of ws.Statistics in the boxes.
  void ShowStatisticsTexts();
  void ShowTrainingHints();
  void ShowMarkingTexts();
  // The spin edits from the workspace's parameters, without feeding
  // SpinEdit1's clamped value back into QuadFactor.
  void ShowParameters();
  void ShowMessages(const std::vector<std::string>& messages);
  void LoadClasses(bool add);
  void LoadMarkings(bool add);

  AppContext ctx_;
  bool showing_ = false;
};

}  // namespace velumbra
