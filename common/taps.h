// Taps as the elements take them: on a sprite's box, in a gesture that no
// other element owns, and the stray a press may make and still be a tap.
#pragma once
#include "runtime/sprite.h"
#include "runtime/world.h"

namespace common {

// px a press may stray from where it went down and still be a tap, where a
// drag of the element's own would tell the two apart (the wheel, the results).
inline constexpr double tap_stray = 12;

// An upright box in scene px, right and bottom edges outside it; empty until set.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool contains(double x, double y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

// The box of a sprite drawn at (x, y), scale 1: the one its taps are tested on.
Box box_over(const rt::Sprite& s, double x, double y);

// A release this frame inside the box of sprite drawn at the element's
// place (the press may have been anywhere), not taken from the system, in a
// gesture that no other element owns: a drag of the list owns its gesture,
// as does a tab whose press it was.
bool tapped_on(const rt::Element& e, int sprite);

}  // namespace common
