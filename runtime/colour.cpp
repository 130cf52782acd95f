/*
 * Converts hue, saturation and value to RGB by finding which sixth of the hue circle the hue falls
 * in and blending between that sector's two ends, then rounding each channel to a byte.
 */
#include "runtime/colour.h"

#include <cmath>

namespace rt {

namespace {
std::uint8_t channel(double v) {
  if (v <= 0) return 0;
  if (v >= 255) return 255;
  return static_cast<std::uint8_t>(std::lround(v));
}
}  // namespace

Colour make_colour_hsv(double hue, double sat, double val) {
  // Wrap the hue onto 0..255 so negative hues continue the colour circle.
  double h = std::fmod(hue, 255.0);
  if (h < 0) h += 255.0;
  const double s = std::fmin(std::fmax(sat, 0.0), 255.0) / 255.0;
  const double v = std::fmin(std::fmax(val, 0.0), 255.0);
  const double sector = h / 255.0 * 6.0;
  // Adding 255 to a tiny negative remainder can round to exactly 255, which is sector 6; the
  // modulo takes it back to 0.
  const int i = static_cast<int>(sector) % 6;
  const double f = sector - std::floor(sector);
  // Hue 63.75 with sat and val 255 is sector 1.5, so q is 127.5 and the result (128, 255, 0).
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {channel(v), channel(t), channel(p)};
    case 1:
      return {channel(q), channel(v), channel(p)};
    case 2:
      return {channel(p), channel(v), channel(t)};
    case 3:
      return {channel(p), channel(q), channel(v)};
    case 4:
      return {channel(t), channel(p), channel(v)};
    default:
      return {channel(v), channel(p), channel(q)};
  }
}

}  // namespace rt
