// The art at more (or fewer) pixels than the core's, for a host that draws at
// its screen's own pixels: each sprite as the build rasterised it again at a
// few scales, and the fonts rasterised at a scale (from a bake the build made
// for the usual one, otherwise from the embedded font files now). What the
// core measures and hit-tests stays the 1x art.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/font.h"

namespace desktop_art {

// The scales the build rasterises the sprites at, smallest first; the
// wheel's images only at those listed in assets/CMakeLists.txt.
inline constexpr double art_scales[] = {1.5, 2, 3};
// The scale whose fonts the build bakes: the emulated phone's on a desktop
// with room for it (1080 px across a 720 px screen).
inline constexpr double baked_font_scale = 1.5;

// The name of an embedded frame's PNG at a scale, stored raw:
// "spr_button.png" at 1.5 is "spr_button@1.5x.rgba.zst".
std::string scaled_name(std::string_view png, double scale);

// A sprite's frames, stacked, at the smallest stored scale at or above
// `scale` (the largest stored one if none is): straight-alpha RGBA, edges
// bled, width x height a frame.
struct ScaledSprite {
  double scale = 1;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
// False when the build stored it at no scale above 1.
bool scaled_sprite(int sprite, double scale, ScaledSprite& out);

// The fonts of the font table whose wanted[id] is set, at their sizes times
// scale, into out[id], each with the characters its 1x font in base has
// (the wheel's names' fonts only those of the names); the others are left
// as they are. False if one cannot be made.
bool fonts_at(double scale, std::span<const rt::Font> base, const std::vector<bool>& wanted,
              std::vector<rt::Font>& out);

}  // namespace desktop_art
