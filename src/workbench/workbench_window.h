#pragma once
// The analysis workbench window.
#include <QMainWindow>

#include "workspace/app_context.h"

namespace velumbra {

class Thrpt : public QMainWindow {
  Q_OBJECT
 public:
  explicit Thrpt(AppContext context, QWidget* parent = nullptr);

 private:
  AppContext ctx_;
};

}  // namespace velumbra
