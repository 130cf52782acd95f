// Fonts measured and rasterised with stb_truetype into a glyph atlas, and the
// text layout every element relies on: '#' line breaks, wrapping at word
// boundaries, the font's own line spacing.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad, px from the pen on the baseline
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, 0..1
  float advance = 0;                     // px
};

struct Font {
  static constexpr int first_char = 32, last_char = 126;
  static constexpr int ascii_count = last_char - first_char + 1;

  std::string name;
  double size = 0;         // declared size: the em square in px
  double ascent = 0;       // px above the baseline
  double line_height = 0;  // the font's own line spacing, px
  // Printable ASCII first, a glyph a character from first_char on, then the
  // characters beyond it in the order of `codes`.
  std::vector<Glyph> glyphs = std::vector<Glyph>(ascii_count);
  std::vector<char32_t> codes;  // the characters beyond ASCII, ascending
  int atlas_width = 0, atlas_height = 0;
  std::vector<std::uint8_t> atlas;  // coverage, one byte a pixel
  int texture = -1;                 // the platform's handle, set when uploaded

  // The glyph drawn for c; a character the font was not made with draws as '?'.
  const Glyph& glyph(char32_t c) const { return glyphs[static_cast<std::size_t>(glyph_index(c))]; }
  // Its place in glyphs.
  int glyph_index(char32_t c) const;
  // Whether c was rasterised: it draws as itself, not as '?'.
  bool has(char32_t c) const;
  // Width of one line of UTF-8 text, px, at scale 1.
  double line_width(std::string_view line) const;
};

// Loads a TrueType or OpenType font from memory at a pixel size. Returns false
// (and leaves out empty) when the data is not a usable font. Printable ASCII
// is rasterised, and the characters of `extra` (UTF-8) beyond it. With `only`
// (UTF-8), just those characters (and '?') are, for a small atlas; the others
// draw nothing. A character the font has no glyph for is taken from `more`,
// a second face of the same design (the browser's download of a language's
// letters beside its ASCII), or else left out: it draws as '?'.
bool load_font(std::span<const std::uint8_t> data, double size, std::string name, Font& out,
               std::string_view only = {}, std::string_view extra = {},
               std::span<const std::uint8_t> more = {});

// One laid-out line: [begin, end) of the text, and its width at scale 1.
struct TextLine {
  std::size_t begin = 0, end = 0;
  double width = 0;
};

// Steps through the lines of a text: '#' always starts a new line; with a
// wrap width above 0 a line also breaks at the last space that keeps it within
// that width (a single word wider than the width stays whole on its line), or
// between two characters of Chinese or Japanese where a line may break there.
class LineBreaker {
 public:
  LineBreaker(const Font& font, std::string_view text, double wrap_width);
  bool next(TextLine& line);

 private:
  const Font& font_;
  std::string_view text_;
  double wrap_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

// Whether a line of Chinese or Japanese may break before text[at] (the start
// of a character), as LineBreaker breaks them.
bool may_break_before(std::string_view text, std::size_t at);

int text_line_count(const Font& font, std::string_view text, double wrap_width);
// Height of the text at scale 1: its line count times the line spacing.
double text_height(const Font& font, std::string_view text, double wrap_width);
// Width of the widest line at scale 1.
double text_width(const Font& font, std::string_view text, double wrap_width);

}  // namespace rt
