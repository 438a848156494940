/*
 * Builds IoError values, whose what() text and UserText both name the file and the reason.
 * ErrnoReason maps errno values to German reason texts, and FromErrno joins the two.
 */
#include "platform/io_error.h"

#include <cerrno>
#include <string>

namespace velumbra {

// The base class is built before the members, so the concatenation reads fileName and reason
// before they are moved from; what() keeps the whole text on one line.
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

// Unlike what(), this puts the reason on its own line after the colon, for the message box.
std::string IoError::UserText() const
{
  return "Dateifehler bei \"" + fileName_ + "\":\n" + reason_;
}

// The texts are Latin-1: \xE4 = ä, \xF6 = \366 = ö, \xFC = ü.
std::string ErrnoReason(int errorNumber)
{
  // Error numbers with the same meaning share one text: EACCES and EPERM, EMFILE and ENFILE, ENXIO
  // and ENODEV.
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
    case EBUSY:
      return "Das Ger\xE4t oder die Datei ist belegt";
    case ETXTBSY:
      return "Die Datei wird gerade ausgef\xFChrt";
    case EINVAL:
      return "Ung\xFCltiges Argument";
    case ENXIO:
    case ENODEV:
      return "Kein solches Ger\xE4t";
    case EXDEV:
      return "Verschieben zwischen verschiedenen Datentr\xE4gern nicht m\xF6glich";
    case EFBIG:
      return "Die Datei ist zu gro\xDF";
    case EDQUOT:
      return "Das Speicherkontingent ist ersch\xF6pft";
    case ELOOP:
      return "Zu viele Ebenen symbolischer Verkn\xFCpfungen";
    case EMLINK:
      return "Zu viele Verkn\xFCpfungen";
    case EPIPE:
      return "Die Gegenseite der Pipe ist geschlossen";
    case ESPIPE:
      return "Kein wahlfreier Zugriff m\xF6glich (Pipe oder Ger\xE4t)";
    case EBADF:
      return "Die Datei ist nicht ge\366ffnet";
    case ENOMEM:
      return "Nicht gen\xFCgend Arbeitsspeicher";
    case EAGAIN:
      // The literal is split after the escape because the following 'b' would be read as one more
      // hex digit of it; the same holds for the ETIMEDOUT text below.
      return "Die Datei ist vor\xFC" "bergehend nicht verf\xFCgbar";
    case EINTR:
      return "Der Zugriff wurde unterbrochen";
    case ETIMEDOUT:
      return "Zeit\xFC" "berschreitung beim Zugriff";
    case ESTALE:
      return "Die Datei auf dem Netzlaufwerk ist nicht mehr g\xFCltig";
    case EOVERFLOW:
      return "Der Wert ist f\xFCr den Datentyp zu gro\xDF";
    case EOPNOTSUPP:
      return "Der Vorgang wird nicht unterst\xFCtzt";
    // Unlisted values leave the switch here and get the number text, so 9999 gives "Unbekannter
    // Fehler (Nummer 9999)".
    default:
      break;
  }
  // Errors the table does not know: the number, never an English text.
  return "Unbekannter Fehler (Nummer " + std::to_string(errorNumber) + ")";
}

}  // namespace velumbra
