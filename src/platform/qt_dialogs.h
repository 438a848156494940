#pragma once
// The real dialogs of the desktop.
#include "platform/dialogs.h"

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

// The Qt name filter of a filter string: "IMG (*.img);;LAN (*.lan)".
QString ToQtFilter(const std::string& filter);

}  // namespace velumbra
