#pragma once
// "Kanalwahl": the five channels the classifiers, the clustering and the
// training input work on.
#include <QDialog>

#include "workspace/app_context.h"

class QSpinBox;

namespace velumbra {

class TKanwa : public QDialog {
  Q_OBJECT
 public:
  explicit TKanwa(AppContext context, QWidget* parent = nullptr);

  void OnKlaCreate();    // the spin edits from ClassifyChannels
  void OnReturClick();   // "zurück": the spin edits into ClassifyChannels, close

  QSpinBox* SpinEdit[6] = {};  // 1..5

 private:
  AppContext ctx_;
};

}  // namespace velumbra
