#include "runtime/font.h"

#include <algorithm>
#include <cmath>

#include "runtime/stb.h"
#include "runtime/utf8.h"

namespace rt {

int Font::glyph_index(char32_t c) const {
  static constexpr int missing = '?' - first_char;
  if (c >= static_cast<char32_t>(first_char) && c <= static_cast<char32_t>(last_char))
    return static_cast<int>(c) - first_char;
  if (c < 0x80) return missing;
  const auto at = std::lower_bound(codes.begin(), codes.end(), c);
  if (at == codes.end() || *at != c) return missing;
  return ascii_count + static_cast<int>(at - codes.begin());
}

bool Font::has(char32_t c) const {
  const int i = glyph_index(c);
  return (i != '?' - first_char || c == '?') && glyphs[static_cast<std::size_t>(i)].advance > 0;
}

double Font::line_width(std::string_view line) const {
  double w = 0;
  for (std::size_t i = 0; i < line.size();) w += glyph(utf8_next(line, i)).advance;
  return w;
}

bool load_font(std::span<const std::uint8_t> data, double size, std::string name, Font& out,
               std::string_view only, std::string_view extra, std::span<const std::uint8_t> more) {
  out = Font{};
  if (data.empty() || size <= 0) return false;
  stbtt_fontinfo info, more_info;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return false;
  const int more_offset = more.empty() ? -1 : stbtt_GetFontOffsetForIndex(more.data(), 0);
  const bool has_more =
      more_offset >= 0 && stbtt_InitFont(&more_info, more.data(), more_offset) != 0;

  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));

  // The characters to rasterise: printable ASCII and the extra ones, or the
  // chosen few; beyond ASCII only those a face has a glyph for, from the
  // second face those the first lacks.
  std::vector<int> codes, more_codes;
  for (int c = Font::first_char; c <= Font::last_char; ++c)
    if (only.empty() || c == '?' || only.find(static_cast<char>(c)) != std::string_view::npos)
      codes.push_back(c);
  const std::string_view beyond = only.empty() ? extra : only;
  for (std::size_t i = 0; i < beyond.size();) {
    const unsigned c = utf8_next(beyond, i);
    if (c >= 0x80 && (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0 ||
                      (has_more && stbtt_FindGlyphIndex(&more_info, static_cast<int>(c)) != 0)))
      out.codes.push_back(c);
  }
  std::sort(out.codes.begin(), out.codes.end());
  out.codes.erase(std::unique(out.codes.begin(), out.codes.end()), out.codes.end());
  for (const char32_t c : out.codes)
    (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0 ? codes : more_codes)
        .push_back(static_cast<int>(c));
  out.glyphs.resize(Font::ascii_count + out.codes.size());

  std::vector<stbtt_packedchar> packed(codes.size()), more_packed(more_codes.size());
  std::array<stbtt_pack_range, 2> ranges{};
  ranges[0].font_size = ranges[1].font_size = STBTT_POINT_SIZE(static_cast<float>(size));
  const bool all_ascii = only.empty() && out.codes.empty();
  if (all_ascii)
    ranges[0].first_unicode_codepoint_in_range = Font::first_char;  // as stbtt_PackFontRange
  else
    ranges[0].array_of_unicode_codepoints = codes.data();
  ranges[0].num_chars = static_cast<int>(codes.size());
  ranges[0].chardata_for_range = packed.data();
  ranges[1].array_of_unicode_codepoints = more_codes.data();
  ranges[1].num_chars = static_cast<int>(more_codes.size());
  ranges[1].chardata_for_range = more_packed.data();

  // Pack into a square-ish atlas, growing until everything fits.
  int side = only.empty() ? 256 : 64;
  for (;;) {
    out.atlas.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, out.atlas.data(), side, side, 0, 1, nullptr)) return false;
    int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges.data(), 1);
    if (ok && !more_codes.empty()) ok = stbtt_PackFontRanges(&pc, more.data(), 0, &ranges[1], 1);
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (side >= 4096) {
      out = Font{};
      return false;
    }
    side *= 2;
  }
  out.name = std::move(name);
  out.size = size;
  out.ascent = ascent * scale;
  out.line_height = (ascent - descent + gap) * scale;
  out.atlas_width = out.atlas_height = side;
  const auto place = [&](const std::vector<int>& from, const std::vector<stbtt_packedchar>& got) {
    for (std::size_t i = 0; i < from.size(); ++i) {
      const stbtt_packedchar& p = got[i];
      Glyph& g =
          out.glyphs[static_cast<std::size_t>(out.glyph_index(static_cast<char32_t>(from[i])))];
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
  };
  place(codes, packed);
  place(more_codes, more_packed);
  return true;
}

namespace {

// Chinese and Japanese set lines without spaces: a line may break between
// two of their characters (and between one of them and any other), but
// not before closing punctuation, small kana or the prolonged-sound mark,
// nor after opening punctuation. Korean breaks at its spaces.
bool sets_without_spaces(unsigned c) {
  return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) ||
         (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFF60);
}

bool starts_no_line(unsigned c) {
  static constexpr std::u32string_view closing =
      U"、。，．：；？！）」』】〕〉》〙〗〟ー…・゛゜ヽヾゝゞ々〻"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
      U"！），．：；？］｝｠｣％゙゚,.:;!?)]}%";
  return closing.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

bool ends_no_line(unsigned c) {
  static constexpr std::u32string_view opening = U"（「『【〔〈《〘〖〝（［｛｟｢([{";
  return opening.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

struct Word {
  std::size_t end;  // where the word ends
  bool at_space;    // it ends at a space, which the line may break at
};

// The word from i: up to the next space, the paragraph's end, or a place
// between two characters where a line of Chinese or Japanese may break.
Word next_word(std::string_view text, std::size_t i, std::size_t para_end) {
  unsigned prev = 0;
  while (i < para_end) {
    if (text[i] == ' ') return {i, true};
    std::size_t next = i;
    const unsigned c = utf8_next(text, next);
    if (prev != 0 && (sets_without_spaces(prev) || sets_without_spaces(c)) && !starts_no_line(c) &&
        !ends_no_line(prev))
      return {i, false};
    prev = c;
    i = next;
  }
  return {para_end, false};
}

}  // namespace

bool may_break_before(std::string_view text, std::size_t at) {
  if (at == 0 || at >= text.size()) return false;
  std::size_t before = at - 1;
  while (before > 0 && (static_cast<unsigned char>(text[before]) & 0xC0) == 0x80) --before;
  std::size_t i = before;
  const unsigned prev = utf8_next(text, i);
  i = at;
  const unsigned c = utf8_next(text, i);
  return (sets_without_spaces(prev) || sets_without_spaces(c)) && !starts_no_line(c) &&
         !ends_no_line(prev);
}

// Keeps a reference to the font and a view of the text, so both must outlive the breaker.
LineBreaker::LineBreaker(const Font& font, std::string_view text, double wrap_width)
    : font_(font), text_(text), wrap_(wrap_width) {}

bool LineBreaker::next(TextLine& line) {
  if (done_) return false;
  const std::size_t start = pos_;
  std::size_t para_end = text_.find('#', start);
  if (para_end == std::string_view::npos) para_end = text_.size();

  std::size_t end = para_end;
  bool end_at_space = false;
  if (wrap_ > 0 && font_.line_width(text_.substr(start, para_end - start)) > wrap_) {
    // Take words while the line stays within the wrap width.
    std::size_t fit = std::string_view::npos;
    double w = 0;
    std::size_t i = start;
    bool after_space = false;
    while (i < para_end) {
      const Word word = next_word(text_, i, para_end);
      const double word_w = font_.line_width(text_.substr(i, word.end - i));
      const double space_w = after_space ? font_.glyph(' ').advance : 0.0;
      if (fit != std::string_view::npos && w + space_w + word_w > wrap_) break;
      w += space_w + word_w;
      fit = word.end;
      end_at_space = word.at_space;
      i = word.at_space ? word.end + 1 : word.end;
      after_space = word.at_space;
      if (word.end == para_end) break;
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
    pos_ = end_at_space ? end + 1 : end;  // skip the space the line broke at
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
