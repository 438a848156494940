#pragma once
// What a window test needs to build a window: a workspace and scripted
// platform services, tied together as the program's AppContext.
#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/files.h"
#include "support/recording_printer.h"
#include "support/scripted_dialogs.h"
#include "workspace/app_context.h"
#include "workspace/workspace.h"

namespace velumbra::test {

struct TestContext {
  std::unique_ptr<Workspace> ws_ = std::make_unique<Workspace>();
  ScriptedDialogs dialogs_;
  MemoryClipboard clipboard_;
  RecordingPrinter printer_;
  AppContext ctx_{*ws_, dialogs_, clipboard_, printer_};
};

// Changes the current folder for a scope and goes back afterwards.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& folder) : previous_(files::CurrentDirectory())
  {
    files::SetCurrentDirectory(folder);
  }
  ~CurrentFolder() { files::SetCurrentDirectory(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::string previous_;
};

}  // namespace velumbra::test
