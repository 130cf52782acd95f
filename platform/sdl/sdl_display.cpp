/*
 * Two independent decisions: what display size the app is told, and where its window fits on the
 * desktop. choose_display reads the user's setting through parse_size and falls back to the
 * default phone with a note when it cannot be used. fit_window is pure box arithmetic in desktop
 * coordinates and knows nothing of that choice.
 */
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sdl {

namespace {

// The whole text must be consumed: "10a" stops at the a and fails, as do an empty text, a number
// too big for int, and 0.
std::optional<int> parse_dimension(std::string_view text) {
  int v = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (err != std::errc{} || end != text.data() + text.size() || v <= 0) return std::nullopt;
  return v;
}

}  // namespace

std::optional<Size> parse_size(std::string_view text) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  // A second x ends up in the height, so "1x2x3" fails on "2x3".
  const auto w = parse_dimension(text.substr(0, x));
  const auto h = parse_dimension(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return Size{static_cast<double>(*w), static_cast<double>(*h)};
}

DisplayChoice choose_display(int desktop_w, int desktop_h, const char* setting) {
  const bool asked = setting && *setting;
  char buffer[160];
  if (desktop_h > desktop_w) {
    DisplayChoice c{{static_cast<double>(desktop_w), static_cast<double>(desktop_h)}, false, {}};
    if (asked) {
      std::snprintf(buffer, sizeof buffer,
                    "%s is ignored: this monitor is portrait (%dx%d), and the app takes its shape",
                    display_variable, desktop_w, desktop_h);
      c.note = buffer;
    }
    return c;
  }
  DisplayChoice c{default_phone, true, {}};
  if (!asked) return c;
  const auto size = parse_size(setting);
  char fault[64] = "";
  // The null test comes first because the later ones read through size; the first fault found is
  // the one reported.
  if (!size)
    std::snprintf(fault, sizeof fault, "is not WIDTHxHEIGHT");
  else if (size->w > size->h)
    std::snprintf(fault, sizeof fault, "is wider than tall, and the app is portrait");
  else if (size->w < min_phone_width)
    std::snprintf(fault, sizeof fault, "is narrower than %d px", min_phone_width);
  else if (size->h > max_phone_height)
    std::snprintf(fault, sizeof fault, "is taller than %d px", max_phone_height);
  if (!*fault) {
    c.display = *size;
    return c;
  }
  // The setting is shown cut short: it is outside text of any length.
  std::snprintf(buffer, sizeof buffer, "%s=%.40s %s; emulating %gx%g", display_variable, setting,
                fault, default_phone.w, default_phone.h);
  c.note = buffer;
  return c;
}

Box fit_window(Box wanted, Box usable) {
  const bool inside = wanted.x >= usable.x && wanted.y >= usable.y &&
                      wanted.x + wanted.w <= usable.x + usable.w &&
                      wanted.y + wanted.h <= usable.y + usable.h;
  if (inside) return wanted;
  Box b = wanted;
  if (b.w > usable.w || b.h > usable.h) {
    // The tighter side sets the scale: 1080x1920 in a 1920x1040 area gives 0.5417, so 585x1040,
    // centred at x 667.
    const double scale = std::min(static_cast<double>(usable.w) / wanted.w,
                                  static_cast<double>(usable.h) / wanted.h);
    // The outer max keeps the clamp's bounds in order when the usable area is empty.
    b.w = std::clamp(static_cast<int>(std::lround(wanted.w * scale)), 1, std::max(1, usable.w));
    b.h = std::clamp(static_cast<int>(std::lround(wanted.h * scale)), 1, std::max(1, usable.h));
  }
  b.x = usable.x + (usable.w - b.w) / 2;
  b.y = usable.y + (usable.h - b.h) / 2;
  return b;
}

}  // namespace sdl
