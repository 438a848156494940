#pragma once
// Registers the program's eleven cursors in their slots, once at program start.
namespace velumbra {

void RegisterProgramCursors();

}  // namespace velumbra
