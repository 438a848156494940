#include "workspace/cursor_setup.h"

#include "platform/cursors.h"

namespace velumbra {

void RegisterProgramCursors()
{
  // Slot <- resource number; windows select cursors by slot.
  static constexpr int Table[][2] = {{1, 133}, {2, 131}, {3, 103}, {4, 6},  {11, 8}, {6, 12},
                                     {7, 1},   {8, 104}, {9, 110}, {10, 3}, {12, 4}};
  for (const auto& [slot, resource] : Table) RegisterCursorSlot(slot, resource);
}

}  // namespace velumbra
