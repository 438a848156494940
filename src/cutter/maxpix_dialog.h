#pragma once
// "MaxpixZeil": four digit spin edits that set the pixels per line of a
// scene whose lines the viewer cannot measure itself.
#include <QDialog>

#include "workspace/app_context.h"

class QSpinBox;

namespace velumbra {

class Tzeil : public QDialog {
  Q_OBJECT
 public:
  explicit Tzeil(AppContext context, QWidget* parent = nullptr);

  QSpinBox* SpinEdit1 = nullptr;  // thousands
  QSpinBox* SpinEdit2 = nullptr;
  QSpinBox* SpinEdit3 = nullptr;
  QSpinBox* SpinEdit4 = nullptr;  // ones

  // A digit changed: PixelsPerLine from the four digits, which are remembered
  // for the next opening.
  void OnDigitChange();

 private:
  AppContext ctx_;
  bool restoring_ = false;
};

}  // namespace velumbra
