#pragma once
// "HKTeingabe": the options of the principal-component transform
// (stretch the data first, print the matrices, the scale factor SKAL).
#include <QDialog>

#include "workspace/app_context.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace velumbra {

class THKTeingabe : public QDialog {
  Q_OBJECT
 public:
  explicit THKTeingabe(AppContext context, QWidget* parent = nullptr);

  void OnStart();    // the controls from the options in the workspace
  void Onreture();   // "zurück": the controls into the options, close

  QLabel* Label1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;  // "Bilddaten strecken"
  QCheckBox* CheckBox2 = nullptr;  // "Matrizen drucken"
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QSpinBox* SpinEdit1 = nullptr;   // SKAL 1..10
  QPushButton* Button1 = nullptr;  // "zurück"

 private:
  AppContext ctx_;
};

}  // namespace velumbra
