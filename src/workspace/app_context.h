#pragma once
// What every window gets from the program: the workspace and the services
// of the platform layer. main() makes the real one; tests make their own.
namespace velumbra {

struct Workspace;
class Dialogs;
class Clipboard;
class Printer;

struct AppContext {
  Workspace& Ws;
  Dialogs& Dlg;
  Clipboard& Clip;
  Printer& Print;
};

}  // namespace velumbra
