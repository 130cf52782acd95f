#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace sdl {

namespace {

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
  const auto w = parse_dimension(text.substr(0, x));
  const auto h = parse_dimension(text.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return Size{static_cast<double>(*w), static_cast<double>(*h)};
}

Size app_display(int desktop_w, int desktop_h, Size phone, bool* emulated) {
  const bool portrait = desktop_h > desktop_w;
  if (emulated) *emulated = !portrait;
  if (portrait) return {static_cast<double>(desktop_w), static_cast<double>(desktop_h)};
  return phone;
}

Box fit_window(Box wanted, Box usable) {
  const bool inside = wanted.x >= usable.x && wanted.y >= usable.y &&
                      wanted.x + wanted.w <= usable.x + usable.w &&
                      wanted.y + wanted.h <= usable.y + usable.h;
  if (inside) return wanted;
  Box b = wanted;
  if (b.w > usable.w || b.h > usable.h) {
    const double scale = std::min(static_cast<double>(usable.w) / wanted.w,
                                  static_cast<double>(usable.h) / wanted.h);
    b.w = std::clamp(static_cast<int>(std::lround(wanted.w * scale)), 1, std::max(1, usable.w));
    b.h = std::clamp(static_cast<int>(std::lround(wanted.h * scale)), 1, std::max(1, usable.h));
  }
  b.x = usable.x + (usable.w - b.w) / 2;
  b.y = usable.y + (usable.h - b.h) / 2;
  return b;
}

}  // namespace sdl
