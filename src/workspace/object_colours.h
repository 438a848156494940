#pragma once
// Classes and marking objects 1..8 have fixed colours everywhere: red, blue,
// green, yellow, aqua, fuchsia, olive, lime (entry 0 unused).
#include <array>

#include "platform/colour.h"

namespace velumbra {

inline constexpr std::array<TColor, 9> ObjectColours = {clBlack, clRed,     clBlue,  clGreen, clYellow,
                                                        clAqua,  clFuchsia, clOlive, clLime};

}  // namespace velumbra
