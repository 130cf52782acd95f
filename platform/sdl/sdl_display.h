// Where the window goes: the display the app is told it runs on (the real one
// when it is portrait, an emulated phone on a landscape monitor) and the
// window's box on the real desktop.
#pragma once
#include <optional>
#include <string_view>

namespace sdl {

struct Size {
  double w = 0, h = 0;
};

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

inline constexpr Size default_phone{1080, 1920};

// "WIDTHxHEIGHT" with both whole numbers above 0; nothing when malformed.
std::optional<Size> parse_size(std::string_view text);

// The display the app sees: the desktop's own size when it is portrait,
// otherwise the phone it emulates.
Size app_display(int desktop_w, int desktop_h, Size phone, bool* emulated);

// The box the window gets inside the usable area: the wanted box when it lies
// within it; otherwise the wanted size, shrunk to fit keeping its shape where
// it is too big, centred in the area.
Box fit_window(Box wanted, Box usable);

}  // namespace sdl
