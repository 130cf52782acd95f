// Fonts rasterised at build time: the glyph metrics and atlases that
// rt::load_font makes, written out once so a launch reads them instead of
// rasterising every font again.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "runtime/font.h"

namespace desktop_art {

// The fonts as bytes, in the order given.
std::string bake_fonts(std::span<const rt::Font> fonts);

// Reads fonts [first, last) of baked bytes into out[first, last), without
// their atlases' bytes unless asked (the sizes are read either way). False,
// with out untouched, when the bytes are not a whole bake of at least last
// fonts.
bool read_baked_fonts(std::span<const std::uint8_t> baked, int first, int last,
                      std::vector<rt::Font>& out, bool atlases = true);

}  // namespace desktop_art
