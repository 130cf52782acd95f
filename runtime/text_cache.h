// A text as it was last laid out, kept by the element that draws it: its
// lines, kept while the font, the words, the wrap width and the vertical
// alignment stay, and its glyph quads, kept while its place and scale stay
// too. A text drawn again just as before is copied into the frame's list; one
// that only moved is placed again without breaking its lines again. The cache
// keeps its own copy of the words, so a text changed in place is told from
// the same one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/font.h"

namespace rt {

// A font by its place and by what loading it again would change in it, for
// telling whether something measured with it still holds.
struct FontStamp {
  const Font* font = nullptr;
  double size = 0, line_height = 0;
  const void* atlas = nullptr;
  static FontStamp of(const Font& f) { return {&f, f.size, f.line_height, f.atlas.data()}; }
  bool operator==(const FontStamp&) const = default;
};

class TextCache {
 public:
  // Room for a text of this many bytes, so that one growing to it later
  // allocates nothing while it draws.
  void reserve(std::size_t bytes);
  // The text's height at scale 1 in this style, as text_height gives it; its
  // lines are kept for drawing it.
  double height(const Font& font, std::string_view text, const TextStyle& style);

 private:
  friend class Canvas;
  bool shaped(const Font& font, std::string_view text, const TextStyle& style) const {
    return font_ == FontStamp::of(font) && wrap_width_ == style.wrap_width &&
           valign_ == style.valign && text_ == text;
  }
  // Breaks the text into lines and finds where the first starts above y.
  void shape(const Font& font, std::string_view text, const TextStyle& style);
  bool placed(double x, double y, const TextStyle& style) const {
    return placed_ && x_ == x && y_ == y && halign_ == style.halign && xscale_ == style.xscale &&
           yscale_ == style.yscale;
  }
  void place(double x, double y, const TextStyle& style) {
    placed_ = true;
    x_ = x;
    y_ = y;
    halign_ = style.halign;
    xscale_ = style.xscale;
    yscale_ = style.yscale;
  }

  FontStamp font_;
  std::string text_;
  double wrap_width_ = 0;
  VAlign valign_ = VAlign::top;
  std::vector<TextLine> lines_;
  double top_ = 0;  // where the first line box starts above y, unscaled

  bool placed_ = false;
  double x_ = 0, y_ = 0;
  HAlign halign_ = HAlign::left;
  double xscale_ = 1, yscale_ = 1;
  std::vector<GlyphQuad> quads_;
};

}  // namespace rt
