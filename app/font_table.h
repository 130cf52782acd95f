// Which font face at which size each of the app's fonts is, in id order: the
// one table the app's start-up and the build's font baking both read.
#pragma once
#include <array>

#include "common/art.h"

namespace app {

struct FontDef {
  common::FontId id;
  const char* name;
  const char* file;  // an embedded font file
  double size;       // px
  bool names_only;   // just the characters of the wheel's names, or of the languages'
};

inline constexpr std::array<FontDef, common::font_count> font_table = [] {
  using namespace common;
  std::array<FontDef, font_count> t{{
      {font_button, "font_button", "Inter-SemiBold.otf", 40, false},
      {font_textbox_header, "font_textbox_header", "Inter-Bold.otf", 48, false},
      {font_textbox_body, "font_textbox_body", "Inter-Regular.otf", 28, false},
      {font_history, "font_history", "Inter-Medium.otf", 28, false},
  }};
  // Noto Sans CJK's bold, cut down to the languages' names, in every
  // language: the list shows each name in its own script.
  t[font_language] = {font_language, "font_language", "NotoSansCJK-Bold-names.otf", 40, true};
  for (int level = 0; level < label_font_levels; ++level) {
    t[font_wheel_bold + level] = {static_cast<FontId>(font_wheel_bold + level), "font_wheel_bold",
                                  "Inter-Bold.otf", label_font_sizes[level], true};
    t[font_wheel_semibold + level] = {static_cast<FontId>(font_wheel_semibold + level),
                                      "font_wheel_semibold", "Inter-SemiBold.otf",
                                      label_font_sizes[level], true};
  }
  return t;
}();

}  // namespace app
