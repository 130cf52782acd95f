#include "common/card_text.h"

#include "common/contrast.h"

namespace common {

void draw_card_text(rt::Canvas& canvas, int card_sprite, CardFonts fonts, double x, double y,
                    std::string_view header, std::string_view body, rt::Colour tint) {
  const rt::Assets& a = canvas.assets();
  const rt::Sprite& card = a.sprites[card_sprite];
  const double top = y - card.height / 2.0;
  const double header_size = a.fonts[fonts.header].size;
  const double body_size = a.fonts[fonts.body].size;
  const rt::Colour colour = text_colour_over(tint);

  rt::TextStyle hs;
  hs.halign = rt::HAlign::center;
  hs.valign = rt::VAlign::middle;
  canvas.text(fonts.header, x, top + 2 * header_size, header, hs, colour);

  rt::TextStyle bs;
  bs.halign = rt::HAlign::center;
  bs.valign = rt::VAlign::top;
  bs.wrap_width = card.width * 3.0 / 4.0;
  canvas.text(fonts.body, x, top + 8 * body_size, body, bs, colour);
}

}  // namespace common
