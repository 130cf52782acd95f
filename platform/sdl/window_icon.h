// The app's own icon, for the window's title bar and the task switcher.
#pragma once
#include <SDL.h>

namespace sdl {

// The icon as an RGBA surface (free it with SDL_FreeSurface), or null when the
// embedded picture is missing or unreadable.
SDL_Surface* load_window_icon();

}  // namespace sdl
