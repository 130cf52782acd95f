// The logical screen: 720 px wide, as high as the display's shape demands.
#pragma once
#include "runtime/world.h"

namespace app {

inline constexpr double logical_width = 720;

// Sets up the logical screen size, every scene's size and view, the drawing
// surface, the GUI layer, the window's size and centred position, and the
// low-profile system UI.
void init_display(rt::World& world);

}  // namespace app
