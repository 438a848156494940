#pragma once
// A picture of the whole screen, as the window system's screen device gives
// it. Where the platform cannot read the screen (the offscreen platform, some
// Wayland sessions), the program's own visible top-level windows are drawn
// at their screen positions on a white picture of the screen's size instead.
#include "platform/surface.h"

namespace velumbra {

Surface CaptureScreen();

}  // namespace velumbra
