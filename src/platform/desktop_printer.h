#pragma once
// The desktop's printer, shared by the printer set-up dialog and printing.
class QPrinter;

namespace velumbra {

QPrinter& DesktopPrinter();

}  // namespace velumbra
