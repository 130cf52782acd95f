// The app's sprites and fonts, by the names the elements use.
#pragma once
#include <cstdint>
#include <span>

#include "runtime/assets.h"

namespace app {

enum SpriteId : int {
  spr_button,
  spr_button_mask,
  spr_button_arrow,  // frame 0: the target is a branch; frame 1: a leaf
  spr_textbox,
  spr_flavour_wheel_classic,  // origin at the wheel's centre
  spr_button_toggle_to_classic,
  spr_button_toggle_to_new,  // drawn mirrored, against the right edge
  sprite_count
};

enum FontId : int { font_button, font_textbox_header, font_textbox_body, font_history, font_count };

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
