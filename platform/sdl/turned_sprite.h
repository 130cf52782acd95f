// A turned sprite drawn by the CPU, for SDL's software renderer: its own
// rotated copy resamples the whole image at every angle, several passes and
// allocations a frame, where this samples each covered pixel once, the way
// a GPU samples two textured triangles (bilinear, clamped at the edges).
#pragma once
#include <SDL.h>

#include <cstdint>

namespace sdl {

// The image as stored: straight-alpha RGBA, top row first, one frame of
// width x height starting at row first_row.
struct TurnSource {
  const std::uint8_t* rgba = nullptr;
  int width = 0, height = 0, first_row = 0;
};

// Where it goes: the sprite's origin (texels from its top-left) lands on the
// anchor (output px), scaled (mirrored when negative), then turned degrees
// counterclockwise on screen, y growing downward; tinted by colour and alpha.
struct TurnPlacement {
  float anchor_x = 0, anchor_y = 0;
  float origin_x = 0, origin_y = 0;
  float xscale = 1, yscale = 1, degrees = 0;
  std::uint8_t r = 255, g = 255, b = 255;
  float alpha = 1;
  bool operator==(const TurnPlacement&) const = default;
};

// The part of a width x height output the turned sprite covers, clipped to
// it; empty (w or h 0) when it covers none.
SDL_Rect turned_bounds(const TurnSource& src, const TurnPlacement& at, int width, int height);

// Puts the turned sprite beneath what a layer of ARGB8888 pixels (straight
// alpha) already holds, within area (as turned_bounds gives it): every pixel
// whose centre lies on the turned image gets its bilinear sample, showing
// where the layer is not opaque. out points at the area's top-left pixel.
// Sprites drawn in turn, each over the last, make the same layer when put
// beneath one another from the last back to the first; opaque pixels of the
// upper ones then need no sampling beneath.
void draw_turned_under(const TurnSource& src, const TurnPlacement& at, const SDL_Rect& area,
                       std::uint32_t* out, int pitch_px);

}  // namespace sdl
