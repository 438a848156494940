#include "workbench/workbench_window.h"

namespace velumbra {

Thrpt::Thrpt(AppContext context, QWidget* parent) : QMainWindow(parent), ctx_(context)
{
  setObjectName("Thrpt");
  setAttribute(Qt::WA_DeleteOnClose);
  resize(1024, 720);
}

}  // namespace velumbra
