// The app's sprites and fonts, by the names the elements use.
#pragma once
#include <cstdint>
#include <span>

#include "common/art.h"
#include "runtime/assets.h"

namespace app {

using common::font_count;
using common::sprite_count;
using common::SpriteId;

// A sprite's image made by the platform itself (the browser rasterises the
// wheel from its SVG), used instead of the embedded files: straight-alpha
// RGBA, the sprite's frames stacked downward.
struct ProvidedImage {
  SpriteId id = sprite_count;
  int width = 0, height = 0;           // the whole image, px
  std::span<const std::uint8_t> rgba;  // width * height * 4 bytes
};

// Decodes the embedded art, takes the provided images and sets the fonts, in
// id order. Returns false, with a reason in error, when an embedded file is
// missing or unreadable or a provided image does not fit its sprite.
bool load_assets(rt::Assets& out, const char** error = nullptr,
                 std::span<const ProvidedImage> provided = {});

}  // namespace app
