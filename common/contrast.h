// Text over a tinted sprite is white on dark tints and black on light ones.
#pragma once
#include "runtime/colour.h"

namespace common {

inline constexpr int contrast_threshold = 100;

constexpr rt::Colour text_colour_over(rt::Colour tint) {
  return rt::colour_get_value(tint) < contrast_threshold ? rt::c_white : rt::c_black;
}

}  // namespace common
