// The drawing calls elements make; each records plain commands in the frame's
// draw list. Positions are scene coordinates.
#pragma once
#include <string_view>

#include "runtime/assets.h"
#include "runtime/draw_list.h"

namespace rt {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

struct TextStyle {
  HAlign halign = HAlign::left;
  VAlign valign = VAlign::top;
  double wrap_width = -1;  // <= 0: no wrapping ('#' still breaks lines)
  double xscale = 1, yscale = 1;
  bool operator==(const TextStyle&) const = default;
};

// Where part of a text lies when it is drawn at (x, y): text[begin, end),
// which must sit on one line. Empty (x0 == x1) when it does not.
struct TextBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool contains(double px, double py) const { return px >= x0 && px < x1 && py >= y0 && py < y1; }
};
TextBox text_box(const Font& font, double x, double y, std::string_view text,
                 const TextStyle& style, std::size_t begin, std::size_t end);

class TextCache;

class Canvas {
 public:
  Canvas(const Assets& assets, DrawList& list) : assets_(assets), list_(list) {}

  void sprite(int sprite, int frame, double x, double y, double xscale = 1, double yscale = 1,
              double rotation = 0, Colour colour = c_white, double alpha = 1);
  void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha = 1);
  void circle(double x, double y, double radius, Colour colour, double alpha = 1);
  // Lays the text out and emits its glyph quads, scaled about (x, y).
  void text(int font, double x, double y, std::string_view text, const TextStyle& style,
            Colour colour, double alpha = 1);
  // The same, its quads kept in cache and laid out again only when the
  // font, the text, its style or its place differ from the cache's.
  void text(TextCache& cache, int font, double x, double y, std::string_view text,
            const TextStyle& style, Colour colour, double alpha = 1);
  // One line turned `rotation` degrees counterclockwise about (pivot_x,
  // pivot_y): laid out unturned with its baseline starting at (x, y), scaled
  // by `scale`; the glyphs command carries the pivot and the turn, and the
  // platform turns each quad's corners about it.
  void turned_line(int font, double pivot_x, double pivot_y, double rotation, double x, double y,
                   std::string_view line, double scale, Colour colour, double alpha = 1);
  void surface(int id, double x, double y);
  // Where the host wants it, the text that the last sprite drawn holds in
  // its art, drawn by `draw` as glyphs, for the host to draw that sprite as
  // `plain` (its art without the text) with these over it (FinerDraw).
  template <class Draw>
  void finer(int plain, Draw&& draw) {
    if (!list_.finer_wanted || list_.cmds.empty()) return;
    begin_finer();
    draw();
    end_finer(plain);
  }

  const Assets& assets() const { return assets_; }

 private:
  void glyphs(int font, double x, double y, Colour colour, double alpha, const GlyphQuad* quads,
              std::size_t count);
  void begin_finer();
  void end_finer(int plain);

  const Assets& assets_;
  DrawList& list_;
};

}  // namespace rt
