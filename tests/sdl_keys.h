// A key going down and up as the keyboard (or the phone's back button) sends
// it to a window, for the desktop tests: false when SDL's queue refused it.
#pragma once
#include <SDL.h>

namespace sdl_test {

inline bool push_key(SDL_Window* window, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    if (SDL_PushEvent(&e) != 1) return false;
  }
  return true;
}

}  // namespace sdl_test
