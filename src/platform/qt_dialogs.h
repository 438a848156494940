#pragma once
// The real dialogs of the desktop.
#include "platform/dialogs.h"

class QDialog;
class QWidget;

namespace velumbra {

class QtDialogs : public Dialogs {
 public:
  std::optional<std::string> OpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> SaveFile(const FileDialogRequest& request) override;
  std::optional<std::string> OpenPicture(const FileDialogRequest& request) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& defaultValue) override;
  void Message(const std::string& text) override;
  bool Question(const std::string& text) override;
  std::optional<TColor> ChooseColour(TColor initial) override;
  std::optional<FontSpec> ChooseFont(const FontSpec& initial) override;
  bool PrinterSetup() override;
};

// The window that asks: the active modal dialog or window of the program. A
// window that is not visible (a dialog just closed) does not count; while no
// window is active (the window system has not yet handed activation back
// after the previous dialog) it is the window that asked last.
QWidget* DialogOwner();
// Runs a modal dialog centred over the window that asked.
int RunCentred(QDialog& dialog);

// The Qt name filter of a filter string: "IMG (*.img);;LAN (*.lan)".
QString ToQtFilter(const std::string& filter);

}  // namespace velumbra
