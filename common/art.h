// The app's sprites and fonts, by the names the elements draw them with. The
// app shell loads them in this order.
#pragma once
#include <span>

namespace common {

// A name for a run of ids: a sprite, or a font face at each of its sizes.
// The browser host finds the ids it needs by these names (ft_layout), so
// that it cannot upload or look for art in the wrong slot.
struct ArtName {
  int id, count;     // the first id, and how many from it
  const char* name;  // the enumerator's, without its prefix
};

// Whether the names cover the ids 0..count-1, each exactly once.
constexpr bool names_each_once(std::span<const ArtName> names, int count) {
  for (const ArtName& n : names)
    if (n.count < 1 || n.id < 0 || n.id + n.count > count) return false;
  for (int id = 0; id < count; ++id) {
    int named = 0;
    for (const ArtName& n : names) named += id >= n.id && id < n.id + n.count;
    if (named != 1) return false;
  }
  return true;
}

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

// Each sprite's name, made from its enumerator.
#define FT_SPRITE(name) \
  { spr_##name, 1, #name }
inline constexpr ArtName sprite_names[] = {
    FT_SPRITE(button),
    FT_SPRITE(button_mask),
    FT_SPRITE(button_arrow),
    FT_SPRITE(textbox),
    FT_SPRITE(flavour_wheel_classic),
    FT_SPRITE(button_toggle_to_classic),
    FT_SPRITE(button_toggle_to_new),
    FT_SPRITE(flavour_wheel_plain),
    FT_SPRITE(button_search),
};
#undef FT_SPRITE
static_assert(names_each_once(sprite_names, sprite_count), "name each sprite once");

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
  // Each language's own name, for the list that chooses one.
  font_language = font_wheel_semibold + label_font_levels,
  font_count
};

// Each font's name, made from its enumerator; a face's sizes share one.
#define FT_FONT(name, sizes) \
  { font_##name, sizes, #name }
inline constexpr ArtName font_names[] = {
    FT_FONT(button, 1),
    FT_FONT(textbox_header, 1),
    FT_FONT(textbox_body, 1),
    FT_FONT(history, 1),
    FT_FONT(wheel_bold, label_font_levels),
    FT_FONT(wheel_semibold, label_font_levels),
    FT_FONT(language, 1),
};
#undef FT_FONT
static_assert(names_each_once(font_names, font_count), "name each font once");

}  // namespace common
