// The card text layout: where a card's header and body go on its sprite.
// Definition cards and notices draw their text through this one routine.
#pragma once
#include <string_view>

#include "runtime/canvas.h"
#include "runtime/text_cache.h"

namespace common {

struct CardFonts {
  int header = 0;
  int body = 0;
};

// A card's header and body as last laid out, kept by the card.
struct CardTextCache {
  rt::TextCache header, body;
  // The header's scale and the body's style as last fitted to the card, and
  // for which texts in which fonts.
  std::string_view fitted_header, fitted;
  rt::FontStamp header_font, body_font;
  double header_scale = 1;
  rt::TextStyle fitted_style;
};

// (x, y) is the centre of the card sprite. The header is centred on
// (x, T + 2 * header size) and the body's top edge is at T + 8 * body size,
// its lines centred on x and wrapped to 3/4 of the card width, T being the
// card's top edge. A body too long for the card (a language's, never an
// English one) is set smaller until it fits. Text colour follows the
// contrast rule; nothing is clipped.
void draw_card_text(rt::Canvas& canvas, CardTextCache& cache, int card_sprite, CardFonts fonts,
                    double x, double y, std::string_view header, std::string_view body,
                    rt::Colour tint);

// Where the first place part stands in the body is drawn, laid out as
// draw_card_text lays it; empty when it is not there or breaks across lines.
rt::TextBox card_body_box(const rt::Assets& assets, int card_sprite, CardFonts fonts, double x,
                          double y, std::string_view body, std::string_view part);

}  // namespace common
