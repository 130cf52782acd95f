// A sprite drawn twice: a half-transparent black shadow offset down and to the
// right, then the sprite itself in its tint.
#pragma once
#include "runtime/canvas.h"

namespace common {

inline constexpr double shadow_offset = 4;
inline constexpr double shadow_alpha = 0.5;

void draw_shadowed_sprite(rt::Canvas& canvas, int sprite, int frame, double x, double y,
                          double xscale, double yscale, double rotation, rt::Colour tint,
                          double offset = shadow_offset);

}  // namespace common
