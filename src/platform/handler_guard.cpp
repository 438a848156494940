/*
 * Runs a command and shows any IoError, bad_alloc or other std::exception it throws in a message
 * box; the result is true only when the command finished.
 */
#include "platform/handler_guard.h"

#include <new>

#include "platform/dialogs.h"
#include "platform/io_error.h"

namespace velumbra {

bool Guarded(Dialogs& dialogs, const std::function<void()>& command)
{
  try {
    command();
    return true;
  } catch (const IoError& error) {
    // This catch must come before the std::exception one, which would otherwise also take IoError.
    dialogs.Message(error.UserText());
  } catch (const std::bad_alloc&) {
    dialogs.Message("Nicht genug Arbeitsspeicher f\xFCr diesen Befehl.");
  } catch (const std::exception& error) {
    dialogs.Message(std::string("Der Befehl wurde abgebrochen: ") + error.what());
  }
  return false;
}

}  // namespace velumbra
