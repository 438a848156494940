#include "platform/io_error.h"

#include <cerrno>
#include <cstring>

namespace velumbra {

IoError::IoError(std::string fileName, std::string reason)
    : std::runtime_error("Dateifehler bei \"" + fileName + "\": " + reason),
      fileName_(std::move(fileName)),
      reason_(std::move(reason))
{
}

IoError IoError::FromErrno(const std::string& fileName, int errorNumber)
{
  return IoError(fileName, ErrnoReason(errorNumber));
}

std::string IoError::UserText() const
{
  return "Dateifehler bei \"" + fileName_ + "\":\n" + reason_;
}

// The texts are Latin-1: \xE4 = ä, \xF6 = \366 = ö, \xFC = ü.
std::string ErrnoReason(int errorNumber)
{
  switch (errorNumber) {
    case ENOENT:
      return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
    case EPERM:
      return "Zugriff verweigert";
    case ENOSPC:
      return "Kein Speicherplatz mehr auf dem Datentr\xE4ger";
    case EISDIR:
      return "Ist ein Verzeichnis";
    case ENOTDIR:
      return "Ist kein Verzeichnis";
    case EROFS:
      return "Der Datentr\xE4ger ist schreibgesch\xFCtzt";
    case EEXIST:
      return "Datei oder Verzeichnis existiert bereits";
    case EMFILE:
    case ENFILE:
      return "Zu viele ge\366ffnete Dateien";  // octal: \xF6 would swallow the "ff"
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    case ENOTEMPTY:
      return "Das Verzeichnis ist nicht leer";
    case EIO:
      return "Ein-/Ausgabefehler";
    default:
      break;
  }
  const char* text = std::strerror(errorNumber);
  return "Fehler " + std::to_string(errorNumber) + ": " + (text != nullptr ? text : "");
}

}  // namespace velumbra
