// Program entry: the application, the start window as main window, the
// message loop.
#include <QApplication>
#include <memory>

#include "app/program_setup.h"
#include "app/program_start.h"
#include "app/start_self_check.h"
#include "app/start_window.h"
#include "platform/clipboard.h"
#include "platform/printer.h"
#include "platform/qt_dialogs.h"
#include "workspace/workspace.h"

int main(int argc, char** argv)
{
  velumbra::PrepareGermanLocale();
  QApplication app(argc, argv);
  velumbra::SetUpProgram(app);

  // The one workspace of this run and the platform's services.
  auto workspace = std::make_unique<velumbra::Workspace>();
  velumbra::QtDialogs dialogs;
  // The working folder becomes the current folder, the start window's start folder.
  const velumbra::ProgramStart programStart = velumbra::EnterWorkingFolder(dialogs);
  if (programStart.ExitCode) return *programStart.ExitCode;
  velumbra::QtClipboard clipboard;
  std::unique_ptr<velumbra::Printer> printer = velumbra::MakeQtPrinter();
  velumbra::AppContext context{*workspace, dialogs, clipboard, *printer};

  velumbra::TForm1 start(context);
  start.showMaximized();
  if (programStart.SelfCheck) velumbra::CheckStartWindow(start, *workspace);
  return app.exec();
}
