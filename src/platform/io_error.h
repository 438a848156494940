#pragma once
// A failed file operation: the file's name and the operating system's reason.
// Window handlers catch it in their guard and show it in a message box.
#include <stdexcept>
#include <string>

namespace velumbra {

class IoError : public std::runtime_error {
 public:
  IoError(std::string fileName, std::string reason);
  // Builds the reason from an errno value (in German).
  static IoError FromErrno(const std::string& fileName, int errorNumber);

  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }
  // The text of the message box, in Latin-1: Dateifehler bei "name":
  // followed by the reason on its own line.
  std::string UserText() const;

 private:
  std::string fileName_;
  std::string reason_;
};

// German text of an errno value.
std::string ErrnoReason(int errorNumber);

}  // namespace velumbra
