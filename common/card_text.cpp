/*
 * Places a card's header and body on its sprite, shrinking text that is too big. Drawing keeps the
 * fitted scale and style in the caller's cache and measures again only when a text or font
 * changes. The box lookup has no cache and fits the body afresh, but both go through body_top and
 * body_style, so a box matches the drawn text.
 */
#include "common/card_text.h"

#include "common/contrast.h"

namespace common {

namespace {

double body_top(const rt::Assets& a, int card_sprite, CardFonts fonts, double y) {
  return y - a.sprites[card_sprite].height / 2.0 + 8 * a.fonts[fonts.body].size;
}

// Wrapped to 3/4 of the card. A body longer than any English one (a
// language's) is set smaller, in steps, until it fits above the card's foot.
rt::TextStyle body_style(const rt::Assets& a, int card_sprite, CardFonts fonts,
                         std::string_view body) {
  const rt::Sprite& card = a.sprites[card_sprite];
  const rt::Font& font = a.fonts[fonts.body];
  rt::TextStyle bs;
  bs.halign = rt::HAlign::center;
  bs.valign = rt::VAlign::top;
  bs.wrap_width = card.width * 3.0 / 4.0;
  // Leaves 24 px clear at the foot, below the body's top offset.
  const double room = card.height - 24 - 8 * font.size;
  if (rt::text_height(font, body, bs.wrap_width) <= room) return bs;
  for (double s = 0.95; s > 0.7; s -= 0.05) {
    bs.xscale = bs.yscale = s;
    // Wrapping is measured before scaling, so the width grows as the text shrinks: a 400 px card
    // at 0.8 wraps at 375, drawn 300 wide. If no step fits, the last one tried stands.
    bs.wrap_width = card.width * 3.0 / 4.0 / s;
    if (rt::text_height(font, body, bs.wrap_width) * s <= room) break;
  }
  return bs;
}

}  // namespace

void draw_card_text(rt::Canvas& canvas, CardTextCache& cache, int card_sprite, CardFonts fonts,
                    double x, double y, std::string_view header, std::string_view body,
                    rt::Colour tint) {
  const rt::Assets& a = canvas.assets();
  const rt::Sprite& card = a.sprites[card_sprite];
  const double top = y - card.height / 2.0;
  const double header_size = a.fonts[fonts.header].size;
  const rt::Colour colour = text_colour_over(tint);

  rt::TextStyle hs;
  hs.halign = rt::HAlign::center;
  hs.valign = rt::VAlign::middle;
  // A header longer than any English one narrows to the card's width.
  const rt::FontStamp header_font = rt::FontStamp::of(a.fonts[fonts.header]);
  // Compares address and length, not characters, so text changed in place at the same length keeps
  // its old fit. The sprite isn't compared either: keep one cache per card.
  if (cache.fitted_header.data() != header.data() || cache.fitted_header.size() != header.size() ||
      !(cache.header_font == header_font)) {
    cache.fitted_header = header;
    cache.header_font = header_font;
    const double room = card.width - 32, wide = a.fonts[fonts.header].line_width(header);
    // Only ever shrinks: with 400 px of room, a 500 px header gets 0.8.
    cache.header_scale = wide > room ? room / wide : 1;
  }
  hs.xscale = hs.yscale = cache.header_scale;
  canvas.text(cache.header, fonts.header, x, top + 2 * header_size, header, hs, colour);

  const rt::FontStamp body_font = rt::FontStamp::of(a.fonts[fonts.body]);
  if (cache.fitted.data() != body.data() || cache.fitted.size() != body.size() ||
      !(cache.body_font == body_font)) {
    cache.fitted = body;
    cache.body_font = body_font;
    cache.fitted_style = body_style(a, card_sprite, fonts, body);
  }
  canvas.text(cache.body, fonts.body, x, body_top(a, card_sprite, fonts, y), body,
              cache.fitted_style, colour);
}

rt::TextBox card_body_box(const rt::Assets& a, int card_sprite, CardFonts fonts, double x, double y,
                          std::string_view body, std::string_view part) {
  // An empty part would be found at 0, so it is ruled out first.
  const std::size_t at = part.empty() ? std::string_view::npos : body.find(part);
  if (at == std::string_view::npos) return {};
  return rt::text_box(a.fonts[fonts.body], x, body_top(a, card_sprite, fonts, y), body,
                      body_style(a, card_sprite, fonts, body), at, at + part.size());
}

}  // namespace common
