#include "runtime/font.h"

#include <algorithm>
#include <cmath>

#include "runtime/stb.h"

namespace rt {

int Font::glyph_index(char c) {
  const int i = static_cast<unsigned char>(c);
  return i < first_char || i > last_char ? '?' - first_char : i - first_char;
}

const Glyph& Font::glyph(char c) const { return glyphs[static_cast<std::size_t>(glyph_index(c))]; }

double Font::line_width(std::string_view line) const {
  double w = 0;
  for (char c : line) w += glyph(c).advance;
  return w;
}

bool load_font(std::span<const std::uint8_t> data, double size, std::string name, Font& out,
               std::string_view only) {
  out = Font{};
  if (data.empty() || size <= 0) return false;
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return false;

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));

  constexpr int count = Font::last_char - Font::first_char + 1;
  // The characters to rasterise: all of printable ASCII, or the chosen few.
  std::array<int, count + 1> codes{};
  int n = 0;
  for (int c = Font::first_char; c <= Font::last_char; ++c)
    if (only.empty() || c == '?' || only.find(static_cast<char>(c)) != std::string_view::npos)
      codes[n++] = c;
  std::array<stbtt_packedchar, count> packed{};
  stbtt_pack_range range{};
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(size));
  if (only.empty())
    range.first_unicode_codepoint_in_range = Font::first_char;  // as stbtt_PackFontRange
  else
    range.array_of_unicode_codepoints = codes.data();
  range.num_chars = n;
  range.chardata_for_range = packed.data();

  // Pack into a square-ish atlas, growing until everything fits.
  int side = only.empty() ? 256 : 64;
  for (;;) {
    out.atlas.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, out.atlas.data(), side, side, 0, 1, nullptr)) return false;
    const int ok = stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1);
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (side >= 4096) return false;
    side *= 2;
  }
  out.name = std::move(name);
  out.size = size;
  out.ascent = ascent * scale;
  out.line_height = (ascent - descent + gap) * scale;
  out.atlas_width = out.atlas_height = side;
  for (int i = 0; i < n; ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph& g = out.glyphs[codes[i] - Font::first_char];
    g.x0 = p.xoff;
    g.y0 = p.yoff;
    g.x1 = p.xoff2;
    g.y1 = p.yoff2;
    g.u0 = static_cast<float>(p.x0) / side;
    g.v0 = static_cast<float>(p.y0) / side;
    g.u1 = static_cast<float>(p.x1) / side;
    g.v1 = static_cast<float>(p.y1) / side;
    g.advance = p.xadvance;
  }
  return true;
}

LineBreaker::LineBreaker(const Font& font, std::string_view text, double wrap_width)
    : font_(font), text_(text), wrap_(wrap_width) {}

bool LineBreaker::next(TextLine& line) {
  if (done_) return false;
  const std::size_t start = pos_;
  std::size_t para_end = text_.find('#', start);
  if (para_end == std::string_view::npos) para_end = text_.size();

  std::size_t end = para_end;
  if (wrap_ > 0 && font_.line_width(text_.substr(start, para_end - start)) > wrap_) {
    // Take words while the line stays within the wrap width.
    std::size_t fit = std::string_view::npos;
    double w = 0;
    std::size_t i = start;
    while (i < para_end) {
      std::size_t word_end = text_.find(' ', i);
      if (word_end == std::string_view::npos || word_end > para_end) word_end = para_end;
      const double word_w = font_.line_width(text_.substr(i, word_end - i));
      const double space_w = i > start ? font_.glyph(' ').advance : 0.0;
      if (fit != std::string_view::npos && w + space_w + word_w > wrap_) break;
      w += space_w + word_w;
      fit = word_end;
      i = word_end + 1;
      if (word_end == para_end) break;
    }
    end = fit;
  }

  line.begin = start;
  line.end = end;
  // Trailing spaces do not count towards the width used for alignment.
  std::size_t visible_end = end;
  while (visible_end > start && text_[visible_end - 1] == ' ') --visible_end;
  line.width = font_.line_width(text_.substr(start, visible_end - start));
  if (visible_end == start) line.width = font_.line_width(text_.substr(start, end - start));

  if (end == para_end) {
    if (para_end == text_.size()) done_ = true;
    pos_ = para_end + 1;
  } else {
    pos_ = end + 1;  // skip the space the line broke at
    // Further spaces at the break would start the next line; drop them too.
    while (pos_ < para_end && text_[pos_] == ' ') ++pos_;
    // Only spaces were left of the paragraph: it ends with this line, not
    // with an empty one after it.
    if (pos_ >= para_end) {
      if (para_end == text_.size()) done_ = true;
      pos_ = para_end + 1;
    }
  }
  return true;
}

int text_line_count(const Font& font, std::string_view text, double wrap_width) {
  // Unwrapped, only '#' breaks lines: one line more than it has.
  if (wrap_width <= 0) return 1 + static_cast<int>(std::count(text.begin(), text.end(), '#'));
  LineBreaker lb(font, text, wrap_width);
  TextLine l;
  int n = 0;
  while (lb.next(l)) ++n;
  return n;
}

double text_height(const Font& font, std::string_view text, double wrap_width) {
  return text_line_count(font, text, wrap_width) * font.line_height;
}

double text_width(const Font& font, std::string_view text, double wrap_width) {
  LineBreaker lb(font, text, wrap_width);
  TextLine l;
  double w = 0;
  while (lb.next(l)) w = std::max(w, l.width);
  return w;
}

}  // namespace rt
