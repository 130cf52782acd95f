// The largest rectangle of a sprite's frame that is wholly opaque: whatever a
// later draw of it covers there is overwritten, so the renderer can leave
// that part of the draw beneath unmade (a button's shadow, mostly hidden).
#pragma once
#include <SDL.h>

#include <cstdint>

namespace sdl {

// Straight-alpha RGBA, width x height px, rows pitch_px apart; an empty rect
// when no pixel is opaque.
SDL_Rect largest_opaque_rect(const std::uint8_t* rgba, int width, int height, int pitch_px);

}  // namespace sdl
