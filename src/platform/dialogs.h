#pragma once
// Every modal question the windows ask goes through this interface, so that
// tests can answer them from a script and check what was shown.
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/colour.h"

namespace velumbra {

struct FileDialogRequest {
  std::string Title;
  // Pairs of description and mask: "IMG|*.img|LAN|*.lan".
  std::string Filter;
  int FilterIndex = 1;  // 1-based, as the filter pairs are counted
  std::string InitialDir;
  std::string DefaultExt;  // without dot; added when the name typed has none
  std::string FileName;    // proposed name
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // File dialogs: the chosen full name, or nullopt when cancelled.
  virtual std::optional<std::string> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> SaveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> OpenPicture(const FileDialogRequest& request) = 0;
  // Text input box; returns defaultValue when cancelled.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& defaultValue) = 0;
  // A message with an OK button.
  virtual void Message(const std::string& text) = 0;
  // A yes/no question; true for yes.
  virtual bool Question(const std::string& text) = 0;
  virtual std::optional<TColor> ChooseColour(TColor initial) = 0;
  virtual std::optional<FontSpec> ChooseFont(const FontSpec& initial) = 0;
  // The printer set-up dialog; false when cancelled.
  virtual bool PrinterSetup() = 0;
};

// Splits "IMG|*.img|LAN|*.lan" into (description, mask) pairs.
struct FilterPair {
  std::string Description;
  std::string Mask;
};
std::vector<FilterPair> ParseFilter(const std::string& filter);

}  // namespace velumbra
