// Text over a tinted sprite is white on dark tints and black on light ones.
#pragma once
#include "runtime/colour.h"

namespace common {

inline constexpr int contrast_threshold = 100;

constexpr rt::Colour text_colour_over(rt::Colour tint) {
  return rt::colour_get_value(tint) < contrast_threshold ? rt::c_white : rt::c_black;
}

// How far apart two colours stand for a reader, from 1 (the same) to 21
// (black on white): the ratio of their relative luminances, each plus 0.05,
// on the sRGB scale the web's readability guidelines use.
double contrast_ratio(rt::Colour a, rt::Colour b);

}  // namespace common
