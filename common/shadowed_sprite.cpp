/*
 * Draws one sprite frame twice with the same scale and rotation, the shadow first, since drawn
 * second it would darken the sprite.
 */
#include "common/shadowed_sprite.h"

namespace common {

void draw_shadowed_sprite(rt::Canvas& canvas, int sprite, int frame, double x, double y,
                          double xscale, double yscale, double rotation, rt::Colour tint,
                          double offset) {
  canvas.sprite(sprite, frame, x + offset, y + offset, xscale, yscale, rotation, rt::c_black,
                shadow_alpha);
  canvas.sprite(sprite, frame, x, y, xscale, yscale, rotation, tint, 1);
}

}  // namespace common
