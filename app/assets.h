// The app's sprites and fonts, by the names the elements use.
#pragma once
#include <cstdint>
#include <span>

#include "common/art.h"
#include "runtime/assets.h"

namespace app {

using common::ArtName;
using common::font_count;
using common::font_names;
using common::sprite_count;
using common::sprite_names;
using common::SpriteId;

// A sprite's image made by the platform itself (the browser rasterises the
// wheel from its SVG), used instead of the embedded files: straight-alpha
// RGBA, the sprite's frames stacked downward.
struct ProvidedImage {
  SpriteId id = sprite_count;
  int width = 0, height = 0;           // the whole image, px
  std::span<const std::uint8_t> rgba;  // width * height * 4 bytes
};

// The sprites the app can run without: with no wheel image, neither
// embedded nor provided (the browser could not load it), the wheel's sprite
// is left empty and the lists' tab says the wheel is unavailable; with no
// plain wheel the zoomed wheel shows its image as it is, names and all.
inline constexpr SpriteId optional_sprite = common::spr_flavour_wheel_classic;
inline constexpr bool optional(SpriteId id) {
  return id == optional_sprite || id == common::spr_flavour_wheel_plain;
}

class ArtDecoder;  // art_decoder.h
// The plain decoder: the art as the browser's build embeds it.
const ArtDecoder& plain_decoder();

// Decodes the embedded art, takes the provided images and sets the fonts, in
// id order. Returns false, with a reason in error, when an embedded file
// (other than the wheel's, above) is missing or unreadable or a provided
// image does not fit its sprite. The desktop build stores its art in forms
// of its own, which its decoder reads (platform/desktop_art/desktop_art.h).
bool load_assets(rt::Assets& out, const char** error = nullptr,
                 std::span<const ProvidedImage> provided = {},
                 const ArtDecoder& decoder = plain_decoder());

}  // namespace app
