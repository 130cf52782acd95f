// The largest rectangle of a sprite's frame that is wholly opaque: whatever a
// later draw of it covers there is overwritten, so the renderer can leave
// that part of the draw beneath unmade (a button's shadow, mostly hidden).
// And the part that is not wholly clear, the only part worth drawing.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>

namespace sdl {

// Straight-alpha RGBA, width x height px, rows pitch_px apart; an empty rect
// when no pixel is opaque.
SDL_Rect largest_opaque_rect(const std::uint8_t* rgba, int width, int height, int pitch_px);

// The box of the pixels that are not wholly clear, a pixel wider each side
// (within the image) for the smoothing of a scaled or shifted draw; empty
// when every pixel is clear.
SDL_Rect visible_rect(const std::uint8_t* rgba, int width, int height, int pitch_px);

// What is left of whole around hole, a part of it: the bands above and below
// it, full width, and those left and right of it; some may be empty.
std::array<SDL_Rect, 4> bands_around(const SDL_Rect& whole, const SDL_Rect& hole);

}  // namespace sdl
