/*
 * Records drawing calls as commands in one draw list, in call order, with the glyphs' quads in a
 * second list that a glyph command points into by first and count. Text is split by LineBreaker
 * and laid out by put_line; the overload with a TextCache keeps lines and quads between calls.
 * text_box repeats that layout to find where a range of the text lies, without drawing. Between
 * begin_finer and end_finer, which have to come in pairs, the same calls fill the finer lists
 * instead.
 */
#include "runtime/canvas.h"

#include <cmath>

#include "runtime/math.h"
#include "runtime/text_cache.h"
#include "runtime/utf8.h"

namespace rt {

namespace {

// Where a text's first line box starts above y, unscaled. Top-aligned text
// needs no height, so it is broken into lines only once.
double text_top(const Font& font, std::string_view str, const TextStyle& style) {
  if (style.valign == VAlign::top) return 0;
  const double height = text_height(font, str, style.wrap_width);
  return style.valign == VAlign::middle ? -height / 2 : -height;
}

// Where a line's pen starts, relative to the text's x, unscaled.
double line_start(const TextLine& line, HAlign halign) {
  if (halign == HAlign::center) return -line.width / 2;
  if (halign == HAlign::right) return -line.width;
  return 0;
}

// The quads of one line of a text drawn at (x, y), appended to out.
void put_line(const Font& font, double x, double y, std::string_view str, const TextLine& line,
              double baseline, const TextStyle& style, std::vector<GlyphQuad>& out) {
  const bool unscaled = style.xscale == 1 && style.yscale == 1;
  double pen = line_start(line, style.halign);
  // i counts bytes and is moved on by utf8_next, which is why the loop has no step of its own.
  for (std::size_t i = line.begin; i < line.end;) {
    const int index = font.glyph_index(utf8_next(str, i));
    const Glyph& g = font.glyphs[static_cast<std::size_t>(index)];
    if (g.x1 > g.x0) {
      GlyphQuad q;
      q.x0 = static_cast<float>(x + (pen + g.x0) * style.xscale);
      q.x1 = static_cast<float>(x + (pen + g.x1) * style.xscale);
      q.y0 = static_cast<float>(y + (baseline + g.y0) * style.yscale);
      q.y1 = static_cast<float>(y + (baseline + g.y1) * style.yscale);
      if (unscaled) {
        // Whole pixels keep unscaled text as crisp as the atlas it comes from.
        const float w = q.x1 - q.x0, h = q.y1 - q.y0;
        // Only the corner is rounded and the size is added back: edges at 10.4 and 15.6 become 10
        // and 15.2, where rounding both would stretch the quad to 16.
        q.x0 = round_float(q.x0);
        q.y0 = round_float(q.y0);
        q.x1 = q.x0 + w;
        q.y1 = q.y0 + h;
      }
      q.u0 = g.u0;
      q.v0 = g.v0;
      q.u1 = g.u1;
      q.v1 = g.v1;
      // Left unrounded, so that the glyph's exact place can be worked out again from pen, scale
      // and glyph index.
      q.pen_x = static_cast<float>(x + pen * style.xscale);
      q.pen_y = static_cast<float>(y + baseline * style.yscale);
      q.xscale = static_cast<float>(style.xscale);
      q.yscale = static_cast<float>(style.yscale);
      q.glyph = index;
      out.push_back(q);
    }
    pen += g.advance;
  }
}

// A glyph run's command, its quads to follow from first on.
DrawCmd glyph_cmd(int font_id, double x, double y, Colour colour, double alpha, std::size_t first) {
  DrawCmd c;
  c.type = CmdType::glyphs;
  c.resource = font_id;
  c.x = static_cast<float>(x);
  c.y = static_cast<float>(y);
  c.colour = colour;
  c.alpha = static_cast<float>(alpha);
  // This is the length of the quad list before the run's quads go in, so callers make the command
  // first and set count afterwards.
  c.first = static_cast<int>(first);
  return c;
}

}  // namespace

void Canvas::sprite(int sprite, int frame, double x, double y, double xscale, double yscale,
                    double rotation, Colour colour, double alpha) {
  DrawCmd c;
  c.type = CmdType::sprite;
  c.resource = sprite;
  c.frame = frame;
  c.x = static_cast<float>(x);
  c.y = static_cast<float>(y);
  c.xscale = static_cast<float>(xscale);
  c.yscale = static_cast<float>(yscale);
  c.rotation = static_cast<float>(rotation);
  c.colour = colour;
  c.alpha = static_cast<float>(alpha);
  list_.cmds.push_back(c);
}

void Canvas::rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) {
  DrawCmd c;
  c.type = CmdType::rect;
  c.x = static_cast<float>(x1);
  c.y = static_cast<float>(y1);
  c.x2 = static_cast<float>(x2);
  c.y2 = static_cast<float>(y2);
  c.colour = colour;
  c.alpha = static_cast<float>(alpha);
  list_.cmds.push_back(c);
}

void Canvas::circle(double x, double y, double radius, Colour colour, double alpha) {
  DrawCmd c;
  c.type = CmdType::circle;
  c.x = static_cast<float>(x);
  c.y = static_cast<float>(y);
  // The radius travels in x2; y2 is not set for a circle.
  c.x2 = static_cast<float>(radius);
  c.colour = colour;
  c.alpha = static_cast<float>(alpha);
  list_.cmds.push_back(c);
}

void Canvas::glyphs(int font_id, double x, double y, Colour colour, double alpha,
                    const GlyphQuad* quads, std::size_t count) {
  DrawCmd c = glyph_cmd(font_id, x, y, colour, alpha, list_.quads.size());
  // The quads are copied as they are: x and y do not move them. quads must not point into
  // list_.quads, since insert does not allow a range from the vector itself.
  list_.quads.insert(list_.quads.end(), quads, quads + count);
  c.count = static_cast<int>(count);
  list_.cmds.push_back(c);
}

void Canvas::text(int font_id, double x, double y, std::string_view str, const TextStyle& style,
                  Colour colour, double alpha) {
  DrawCmd c = glyph_cmd(font_id, x, y, colour, alpha, list_.quads.size());
  const Font& font = assets_.fonts[font_id];
  LineBreaker lines(font, str, style.wrap_width);
  TextLine line;
  // With top alignment, an ascent of 12 and a line height of 16, the baselines fall at 12, 28, 44.
  double baseline = text_top(font, str, style) + font.ascent;  // relative to y, unscaled
  while (lines.next(line)) {
    put_line(font, x, y, str, line, baseline, style, list_.quads);
    baseline += font.line_height;
  }
  c.count = static_cast<int>(list_.quads.size()) - c.first;
  list_.cmds.push_back(c);
}

void Canvas::text(TextCache& cache, int font_id, double x, double y, std::string_view str,
                  const TextStyle& style, Colour colour, double alpha) {
  const Font& font = assets_.fonts[font_id];
  // The lines depend on font, text and style, the quads also on x and y, so each has its own
  // check. shape has to make placed answer false, or the former text's quads would be drawn again.
  if (!cache.shaped(font, str, style)) cache.shape(font, str, style);
  if (!cache.placed(x, y, style)) {
    cache.quads_.clear();
    double baseline = cache.top_ + font.ascent;
    for (const TextLine& line : cache.lines_) {
      put_line(font, x, y, cache.text_, line, baseline, style, cache.quads_);
      baseline += font.line_height;
    }
    cache.place(x, y, style);
  }
  // Colour and alpha are in neither check, so a fade reuses the cached quads.
  glyphs(font_id, x, y, colour, alpha, cache.quads_.data(), cache.quads_.size());
}

void Canvas::turned_line(int font_id, double pivot_x, double pivot_y, double rotation, double x,
                         double y, std::string_view line, double scale, Colour colour,
                         double alpha) {
  const Font& font = assets_.fonts[font_id];
  DrawCmd c = glyph_cmd(font_id, pivot_x, pivot_y, colour, alpha, list_.quads.size());
  c.rotation = static_cast<float>(rotation);
  // y is the baseline itself, and the line is neither wrapped nor aligned. The pen is already
  // scaled, unlike put_line's: an advance of 10 at scale 2 moves it by 20. The quads are laid out
  // unturned; the rotation only travels in the command.
  double pen = x;
  for (std::size_t i = 0; i < line.size();) {
    const int index = font.glyph_index(utf8_next(line, i));
    const Glyph& g = font.glyphs[static_cast<std::size_t>(index)];
    if (g.x1 > g.x0)
      list_.quads.push_back(
          {static_cast<float>(pen + g.x0 * scale), static_cast<float>(y + g.y0 * scale),
           static_cast<float>(pen + g.x1 * scale), static_cast<float>(y + g.y1 * scale), g.u0, g.v0,
           g.u1, g.v1, static_cast<float>(pen), static_cast<float>(y), static_cast<float>(scale),
           static_cast<float>(scale), index});
    pen += g.advance * scale;
  }
  c.count = static_cast<int>(list_.quads.size()) - c.first;
  list_.cmds.push_back(c);
}

// The finer draw's commands go to their own lists while it draws: swapped
// in, and out again after, so the frame's own lists are as they were.
void Canvas::begin_finer() {
  // New commands land after those of earlier pairs, and glyph commands count first within
  // finer_quads. A second begin_finer before end_finer would swap the frame's own lists back in.
  list_.cmds.swap(list_.finer_cmds);
  list_.quads.swap(list_.finer_quads);
}

void Canvas::end_finer(int plain) {
  list_.cmds.swap(list_.finer_cmds);
  list_.quads.swap(list_.finer_quads);
  FinerDraw f;
  // With the lists swapped back, this is the index of the frame's last command before begin_finer,
  // or -1 when there was none.
  f.at = static_cast<int>(list_.cmds.size()) - 1;
  f.sprite = plain;
  // Each entry starts where the one before ended: three commands give first 0, count 3, and two
  // more give first 3, count 2. finer has to be emptied together with finer_cmds, or the ranges no
  // longer match.
  f.first = list_.finer.empty() ? 0 : list_.finer.back().first + list_.finer.back().count;
  f.count = static_cast<int>(list_.finer_cmds.size()) - f.first;
  list_.finer.push_back(f);
}

// The same layout as Canvas::text, unscaled parts only: the lines, each
// aligned about x, one line height apart.
TextBox text_box(const Font& font, double x, double y, std::string_view str, const TextStyle& style,
                 std::size_t begin, std::size_t end) {
  const double top = text_top(font, str, style);
  LineBreaker lines(font, str, style.wrap_width);
  TextLine line;
  for (int n = 0; lines.next(line); ++n) {
    // Only a line holding the whole range counts: an empty range, or one that crosses a line
    // break, ends in the default box returned at the bottom.
    if (begin < line.begin || end > line.end || begin >= end) continue;
    double pen = line_start(line, style.halign);
    const double x0 =
        x + (pen + font.line_width(str.substr(line.begin, begin - line.begin))) * style.xscale;
    const double y0 = y + (top + n * font.line_height) * style.yscale;
    return {x0, y0, x0 + font.line_width(str.substr(begin, end - begin)) * style.xscale,
            y0 + font.line_height * style.yscale};
  }
  return {};
}

void Canvas::surface(int id, double x, double y) {
  DrawCmd c;
  c.type = CmdType::surface;
  c.resource = id;
  c.x = static_cast<float>(x);
  c.y = static_cast<float>(y);
  list_.cmds.push_back(c);
}

}  // namespace rt
