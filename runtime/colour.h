// RGB colours with 8-bit channels, and the conversions the app draws with.
#pragma once
#include <cstdint>

namespace rt {

struct Colour {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour c_white{255, 255, 255};
inline constexpr Colour c_black{0, 0, 0};

// A colour's value is its largest channel.
constexpr int colour_get_value(Colour c) {
  int v = c.r;
  if (c.g > v) v = c.g;
  if (c.b > v) v = c.b;
  return v;
}

// Hue, saturation and value on 0-255 scales; a hue of 255 is a full turn.
// Hues outside 0..255 wrap around the colour circle.
Colour make_colour_hsv(double hue, double sat, double val);

}  // namespace rt
