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
  spr_flavour_wheel_plain,   // the wheel without its names, for the zoomed wheel
  spr_button_search,         // the search's tab, against the right edge
  sprite_count
};

// The sizes of the zoomed wheel's name fonts, px: each a step of a square
// root of two up, so a name is drawn from the one nearest above its size.
inline constexpr int label_font_levels = 5;
inline constexpr double label_font_sizes[label_font_levels] = {16, 23, 32, 45, 64};

enum FontId : int {
  font_button,
  font_textbox_header,
  font_textbox_body,
  font_history,
  // The zoomed wheel's names, each face at label_font_levels sizes, smallest first.
  font_wheel_bold,
  font_wheel_semibold = font_wheel_bold + label_font_levels,
  font_count = font_wheel_semibold + label_font_levels
};

}  // namespace common
