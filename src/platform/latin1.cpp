/*
 * Checks whether a QString fits Latin-1: any UTF-16 unit above 0xFF fails.
 */
#include "platform/latin1.h"

namespace velumbra {

bool IsLatin1(const QString& text)
{
  for (const QChar c : text) {
    if (c.unicode() > 0xFF) return false;
  }
  return true;
}

}  // namespace velumbra
