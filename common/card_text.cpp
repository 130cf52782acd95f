#include "common/card_text.h"

#include "common/contrast.h"

namespace common {

namespace {

rt::TextStyle body_style(const rt::Sprite& card) {
  rt::TextStyle bs;
  bs.halign = rt::HAlign::center;
  bs.valign = rt::VAlign::top;
  bs.wrap_width = card.width * 3.0 / 4.0;
  return bs;
}

double body_top(const rt::Assets& a, int card_sprite, CardFonts fonts, double y) {
  return y - a.sprites[card_sprite].height / 2.0 + 8 * a.fonts[fonts.body].size;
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
  const double room = card.width - 32, wide = a.fonts[fonts.header].line_width(header);
  if (wide > room) hs.xscale = hs.yscale = room / wide;
  canvas.text(cache.header, fonts.header, x, top + 2 * header_size, header, hs, colour);

  canvas.text(cache.body, fonts.body, x, body_top(a, card_sprite, fonts, y), body, body_style(card),
              colour);
}

rt::TextBox card_body_box(const rt::Assets& a, int card_sprite, CardFonts fonts, double x, double y,
                          std::string_view body, std::string_view part) {
  const std::size_t at = part.empty() ? std::string_view::npos : body.find(part);
  if (at == std::string_view::npos) return {};
  return rt::text_box(a.fonts[fonts.body], x, body_top(a, card_sprite, fonts, y), body,
                      body_style(a.sprites[card_sprite]), at, at + part.size());
}

}  // namespace common
