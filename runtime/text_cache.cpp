#include "runtime/text_cache.h"

namespace rt {

void TextCache::reserve(std::size_t bytes) {
  text_.reserve(bytes);
  quads_.reserve(bytes);
  lines_.reserve(bytes / 16 + 1);
}

void TextCache::shape(const Font& font, std::string_view text, const TextStyle& style) {
  font_ = FontStamp::of(font);
  text_.assign(text);
  wrap_width_ = style.wrap_width;
  valign_ = style.valign;
  lines_.clear();
  quads_.reserve(text.size());  // a quad a byte at most: grown once, not step by step
  LineBreaker breaker(font, text, style.wrap_width);
  for (TextLine line; breaker.next(line);) lines_.push_back(line);
  // As text_height and Canvas::text work it out, to the bit.
  const double height = static_cast<int>(lines_.size()) * font.line_height;
  top_ = style.valign == VAlign::top ? 0 : style.valign == VAlign::middle ? -height / 2 : -height;
  placed_ = false;
}

double TextCache::height(const Font& font, std::string_view text, const TextStyle& style) {
  if (!shaped(font, text, style)) shape(font, text, style);
  return static_cast<int>(lines_.size()) * font.line_height;
}

}  // namespace rt
