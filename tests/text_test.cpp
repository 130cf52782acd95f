// Text layout with the app's real fonts: '#' breaks, word wrapping, line
// spacing and the height of a wrapped text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/assets.h"
#include "app/embedded.h"
#include "fixture.h"
#include "runtime/canvas.h"
#include "runtime/text_cache.h"
#include "tree/history.h"

namespace {

const rt::Font& history_font() { return headless::shared_assets().fonts[common::font_history]; }

std::vector<std::string> lines_of(const rt::Font& f, std::string_view text, double wrap) {
  std::vector<std::string> out;
  rt::LineBreaker lb(f, text, wrap);
  rt::TextLine l;
  while (lb.next(l)) out.emplace_back(text.substr(l.begin, l.end - l.begin));
  return out;
}

TEST(Text, HashStartsANewLineAndWrapsAtWordBoundaries) {
  const rt::Font& f = history_font();
  EXPECT_EQ(lines_of(f, "one#two", -1), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(lines_of(f, "end! # # # #Regards", -1),
            (std::vector<std::string>{"end! ", " ", " ", " ", "Regards"}));
  const double one_word = f.line_width("alpha");
  const double two_words = f.line_width("alpha beta");
  // Room for exactly two words: the third goes to the next line.
  EXPECT_EQ(lines_of(f, "alpha beta gamma", two_words),
            (std::vector<std::string>{"alpha beta", "gamma"}));
  EXPECT_EQ(lines_of(f, "alpha beta gamma", two_words - 1),
            (std::vector<std::string>{"alpha", "beta", "gamma"}));
  // A word wider than the width stays whole on a line of its own.
  EXPECT_EQ(lines_of(f, "a extraordinarily b", one_word),
            (std::vector<std::string>{"a", "extraordinarily", "b"}));
  // Wrapping and '#' together.
  EXPECT_EQ(lines_of(f, "alpha beta gamma#delta", two_words),
            (std::vector<std::string>{"alpha beta", "gamma", "delta"}));
  // A trailing space that alone crosses the width makes no empty line after
  // it, at the end of the text or before a '#'.
  EXPECT_EQ(lines_of(f, "alpha beta ", two_words), (std::vector<std::string>{"alpha beta"}));
  EXPECT_EQ(lines_of(f, "alpha beta  #gamma", two_words),
            (std::vector<std::string>{"alpha beta", "gamma"}));
  EXPECT_EQ(rt::text_line_count(f, "alpha beta ", two_words), 1);
  // Unwrapped, the count is the lines the breaker gives.
  for (std::string_view text : {"", "#", "a#", "#a", "a##b", "end! # # # #Regards", "  "})
    EXPECT_EQ(rt::text_line_count(f, text, -1), static_cast<int>(lines_of(f, text, -1).size()))
        << text;
}

TEST(Text, CharactersBeyondAsciiDrawAsThemselvesOrAsAQuestionMark) {
  rt::Font f;
  ASSERT_TRUE(rt::load_font(app::embedded("Inter-Regular.otf"), 28, "latin", f, {}, "éẫ日"));
  EXPECT_TRUE(f.has(U'é'));
  EXPECT_TRUE(f.has(U'ẫ')) << "a letter with two marks stacked";
  EXPECT_FALSE(f.has(U'日')) << "Inter has no Han: left out, not drawn as its empty box";
  EXPECT_FALSE(f.has(U'ü')) << "not asked for";
  EXPECT_EQ(f.glyph_index(U'日'), f.glyph_index('?'));
  EXPECT_NE(f.glyph_index(U'é'), f.glyph_index('e'));
  // A character is its UTF-8 sequence, measured once; a broken one is a '?'.
  EXPECT_FLOAT_EQ(f.line_width("é"), f.glyph(U'é').advance);
  EXPECT_FLOAT_EQ(f.line_width("\xC3"), f.glyph('?').advance);
}

TEST(Text, ChineseAndJapaneseBreakBetweenCharactersWhereTheyMay) {
  // Inter has none of these but "Aroma": each other one is a '?' of one
  // width, enough to show where lines break.
  const rt::Font& f = history_font();
  struct Case {
    const char* text;
    const char* widest;  // a line may be as wide as this
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"日本語の文章です。", "????", {"日本語の", "文章で", "す。"}},  // no line starts "。"
      {"「コーヒー」", "??", {"「コー", "ヒー」"}},  // nor after "「", nor before "ー" or "」"
      {"花香，果香", "???", {"花香，", "果香"}},
      {"커피 맛이 좋다", "??", {"커피", "맛이", "좋다"}},  // Korean breaks at its spaces
      {"커피맛", "?", {"커피맛"}},
      {"Aroma 香り", "Aroma ?", {"Aroma 香", "り"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lines_of(f, c.text, f.line_width(c.widest) + 0.5), c.lines) << c.text;
}

TEST(Text, WrappedLinesStayWithinTheWidthAndHeightCountsLines) {
  const rt::Font& f = history_font();
  const std::string text =
      "START ~ SOUR/FERMENTED ~ ALCOHOL/FERMENTED ~ OVERRIPE ~ and a few more words ~ ";
  for (double width : {200.0, 360.0, 720.0}) {
    rt::LineBreaker lb(f, text, width);
    rt::TextLine l;
    int n = 0;
    std::string joined;
    while (lb.next(l)) {
      ++n;
      const std::string_view line = std::string_view(text).substr(l.begin, l.end - l.begin);
      // Only a single word wider than the width may run past it.
      if (line.find(' ') != std::string_view::npos) {
        EXPECT_LE(l.width, width) << line;
      }
      joined += std::string(text.substr(l.begin, l.end - l.begin)) + " ";
    }
    EXPECT_EQ(rt::text_line_count(f, text, width), n);
    EXPECT_DOUBLE_EQ(rt::text_height(f, text, width), n * f.line_height);
    // Nothing is lost: every word comes out once, in order.
    auto squash = [](std::string s) {
      std::erase(s, ' ');
      return s;
    };
    EXPECT_EQ(squash(joined), squash(text));
  }
  EXPECT_GT(rt::text_line_count(f, text, 200), rt::text_line_count(f, text, 720));
  EXPECT_GT(f.line_height, f.size);  // the font's own spacing, a little above its em size
}

TEST(Text, AlignmentPlacesTheBlockAboutItsAnchor) {
  const rt::Assets& a = headless::shared_assets();
  const rt::Font& f = a.fonts[common::font_history];
  rt::DrawList list;
  rt::Canvas canvas(a, list);
  rt::TextStyle s;
  s.halign = rt::HAlign::center;
  s.valign = rt::VAlign::bottom;
  canvas.text(common::font_history, 300, 500, "AB#CD", s, rt::c_black);
  ASSERT_EQ(list.cmds.size(), 1u);
  const rt::DrawCmd& c = list.cmds[0];
  ASSERT_EQ(c.count, 4);
  // Each line is centred on x; the second line's glyphs sit one line lower.
  const rt::GlyphQuad& a0 = list.quads[0];
  const rt::GlyphQuad& c0 = list.quads[2];
  const double left = 300 - f.line_width("AB") / 2;
  EXPECT_NEAR(a0.x0, left + f.glyph('A').x0, 0.5);  // snapped to whole pixels
  EXPECT_NEAR(c0.y0 - a0.y0, f.line_height + f.glyph('C').y0 - f.glyph('A').y0, 1);
  // Bottom alignment: the last baseline sits one descent above the anchor.
  const double last_baseline = 500 - 2 * f.line_height + f.ascent + f.line_height;
  EXPECT_NEAR(c0.y1, last_baseline + f.glyph('C').y1, 0.5);
  EXPECT_LT(c0.y1, 500);
}

// A text drawn: its command and its quads.
struct Drawn {
  rt::DrawCmd cmd;
  std::vector<rt::GlyphQuad> quads;
};
Drawn last_text(const rt::DrawList& list) {
  const rt::DrawCmd& c = list.cmds.back();
  return {c, {list.quads.begin() + c.first, list.quads.begin() + c.first + c.count}};
}
bool same(const Drawn& a, const Drawn& b) {
  return a.cmd.resource == b.cmd.resource && a.cmd.x == b.cmd.x && a.cmd.y == b.cmd.y &&
         a.cmd.colour == b.cmd.colour && a.cmd.alpha == b.cmd.alpha && a.cmd.count == b.cmd.count &&
         std::memcmp(a.quads.data(), b.quads.data(), a.quads.size() * sizeof(rt::GlyphQuad)) == 0;
}

// A text drawn through a cache, then drawn again with one thing changed,
// draws as the same text laid out afresh would: nothing the layout depends
// on is kept past its change, a text edited in place in the same buffer
// included. Its height follows the change too.
TEST(Text, ACachedTextIsLaidOutAgainWhenAnythingItDependsOnChanges) {
  const rt::Assets& a = headless::shared_assets();
  struct Case {
    const char* what;
    void (*change)(std::string& text, int& font, double& x, double& y, rt::TextStyle& s);
  };
  const Case cases[] = {
      {"nothing", [](std::string&, int&, double&, double&, rt::TextStyle&) {}},
      {"a letter, in place",
       [](std::string& t, int&, double&, double&, rt::TextStyle&) { t[3] = 'X'; }},
      {"longer",
       [](std::string& t, int&, double&, double&, rt::TextStyle&) { t += " and more words"; }},
      {"shorter", [](std::string& t, int&, double&, double&, rt::TextStyle&) { t.resize(5); }},
      {"the font",
       [](std::string&, int& f, double&, double&, rt::TextStyle&) { f = common::font_button; }},
      {"x by a part of a pixel",
       [](std::string&, int&, double& x, double&, rt::TextStyle&) { x += 0.4; }},
      {"y", [](std::string&, int&, double&, double& y, rt::TextStyle&) { y -= 37.6; }},
      {"the wrap width",
       [](std::string&, int&, double&, double&, rt::TextStyle& s) { s.wrap_width = 90; }},
      {"no wrapping",
       [](std::string&, int&, double&, double&, rt::TextStyle& s) { s.wrap_width = -1; }},
      {"across", [](std::string&, int&, double&, double&,
                    rt::TextStyle& s) { s.halign = rt::HAlign::right; }},
      {"up and down", [](std::string&, int&, double&, double&,
                         rt::TextStyle& s) { s.valign = rt::VAlign::bottom; }},
      {"the scale",
       [](std::string&, int&, double&, double&, rt::TextStyle& s) { s.xscale = s.yscale = 1.25; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "Lemon, lime and grapefruit#all at once";
    int font = common::font_history;
    double x = 300, y = 500;
    rt::TextStyle style;
    style.halign = rt::HAlign::center;
    style.valign = rt::VAlign::middle;
    style.wrap_width = 240;
    rt::TextCache cache;
    rt::DrawList list;
    rt::Canvas canvas(a, list);
    canvas.text(cache, font, x, y, text, style, rt::c_black);
    c.change(text, font, x, y, style);
    EXPECT_EQ(cache.height(a.fonts[font], text, style),
              rt::text_height(a.fonts[font], text, style.wrap_width));
    canvas.text(cache, font, x, y, text, style, rt::c_black);
    const Drawn cached = last_text(list);
    rt::DrawList fresh;
    rt::Canvas plain(a, fresh);
    plain.text(font, x, y, text, style, rt::c_black);
    EXPECT_TRUE(same(cached, last_text(fresh)));
  }
}

// The breadcrumb, its trail changed under it while it shows (its text is
// rebuilt in the same buffer), draws what a breadcrumb that showed that
// trail from the start draws: longer, wrapping onto more lines, shorter, or
// other words of the same length.
TEST(Text, TheBreadcrumbRedrawsAChangedTrail) {
  const std::vector<std::string> shorter = {"START", "FRUITY"};
  const std::vector<std::string> longer = {"START",    "SOUR/FERMENTED",   "ALCOHOL/FERMENTED",
                                           "OVERRIPE", "GREEN/VEGETATIVE", "NUTTY/COCOA"};
  const auto breadcrumb = [](fixture::App& p) {
    const rt::DrawList& list = p.draw_list();
    for (const rt::DrawCmd& c : list.cmds)
      if (c.type == rt::CmdType::glyphs && c.resource == common::font_history)
        return Drawn{c, {list.quads.begin() + c.first, list.quads.begin() + c.first + c.count}};
    return Drawn{};
  };
  const std::vector<std::string> as_long = {"START", "FLORAL"};  // as many letters as shorter
  for (const auto& [before, after] :
       {std::pair{shorter, longer}, std::pair{longer, shorter}, std::pair{as_long, shorter}}) {
    fixture::App changed;
    *changed.globals().history = before;
    changed.step(30);
    *changed.globals().history = after;
    changed.step();
    fixture::App from_start;
    *from_start.globals().history = after;
    from_start.step(31);
    const Drawn drawn = breadcrumb(changed);
    EXPECT_GT(drawn.cmd.count, 0);
    EXPECT_TRUE(same(drawn, breadcrumb(from_start))) << after.size();
  }
}

}  // namespace
