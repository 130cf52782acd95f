// The app's sprites and fonts, by the names the elements draw them with. The
// app shell loads them in this order.
#pragma once

namespace common {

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

}  // namespace common
