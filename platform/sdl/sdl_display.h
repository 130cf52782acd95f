// Where the window goes: the display the app is told it runs on (the real one
// when it is portrait, an emulated phone on a landscape monitor) and the
// window's box on the real desktop.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sdl {

struct Size {
  double w = 0, h = 0;
};

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

inline constexpr Size default_phone{1080, 1920};
inline constexpr const char* display_variable = "FLAVOUR_TREE_DISPLAY";
// The phone shapes the app accepts: portrait (or square), of a sane size.
inline constexpr int min_phone_width = 320;
inline constexpr int max_phone_height = 16384;

// "WIDTHxHEIGHT" with both whole numbers above 0; nothing when malformed.
std::optional<Size> parse_size(std::string_view text);

struct DisplayChoice {
  Size display;      // what the app sees
  bool emulated;     // a phone, not this desktop
  std::string note;  // why the setting was refused or ignored; empty when all is as asked
};

// The display the app sees on a desktop of this size: the desktop's own size
// when it is portrait, otherwise the phone that setting (FLAVOUR_TREE_DISPLAY,
// null when unset) names, or the default phone when it names none the app
// can show.
DisplayChoice choose_display(int desktop_w, int desktop_h, const char* setting);

// The box the window gets inside the usable area: the wanted box when it lies
// within it; otherwise the wanted size, shrunk to fit keeping its shape where
// it is too big, centred in the area.
Box fit_window(Box wanted, Box usable);

}  // namespace sdl
