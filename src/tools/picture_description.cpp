/*
 * Builds the description lines for a square picture of byte channels; only the columns and rows
 * lines carry the given side, all other lines are fixed text, and WriteScreenRgb writes them once
 * for each channel file.
 */
#include "tools/picture_description.h"

namespace velumbra {

std::vector<std::string> ScreenPictureDescriptionLines(int side)
{
  // Side 480 gives "columns     : 480" and the same number on the rows line.
  const std::string size = std::to_string(side);
  return {
      "file title  : TESTBILD",
      "data type   : byte",
      "file type   : binary",
      "columns     : " + size,
      "rows        : " + size,
      "ref. system : plane",
      "ref. units  : m",
      "unit dist.  : 0000.0000",
      "min. X      : 000",
      "max. X      : 000",
      "min. Y      : 0.0000000",
      "max. Y      : 000000.000000",
      "pos.n error : unknown",
      "resolution  : 0000.00000",
      "min. value  : 0",
      "max. value  : 255",
      "value units : unspecified",
      "value error : unknown",
      "flag value  : none",
      "flag def.n  : none",
      "legend cats : 0",
  };
}

}  // namespace velumbra
