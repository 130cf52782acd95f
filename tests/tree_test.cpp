// The tree browser through the headless platform: list buttons, screen
// builders, definition cards and the card text layout, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ambience/controller_background.h"
#include "app/assets.h"
#include "app/embedded.h"
#include "browse.h"
#include "common/card_text.h"
#include "fixture.h"
#include "runtime/math.h"
#include "search/button_search.h"
#include "tree/builders.h"
#include "tree/button.h"
#include "tree/history.h"
#include "tree/textbox.h"
#include "wheel/button_toggle_to_classic.h"

namespace {

using tree::button;
using tree::textbox;

using browse::buttons;
using browse::history;
using browse::labels;
using browse::slide;
using browse::tap_slot;

TEST(RootScreen, NineButtonsFromAlternatingSidesEnterIn23Updates) {
  fixture::App p;
  std::vector<button*> bs = buttons(p);
  ASSERT_EQ(bs.size(), 9u);
  EXPECT_EQ(labels(p),
            (std::vector<std::string>{"FLORAL", "FRUITY", "SOUR/FERMENTED", "GREEN/VEGETATIVE",
                                      "OTHER", "ROASTED", "SPICES", "NUTTY/COCOA", "SWEET"}));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(bs[i]->y, 160 + 128 * i);
    EXPECT_EQ(bs[i]->x, 360);  // as created, never drawn
    EXPECT_EQ(bs[i]->v_button_side, i % 2 == 0 ? 1 : -1);
    EXPECT_TRUE(bs[i]->hidden);
  }
  EXPECT_EQ(bs[0]->v_button_colour, (rt::Colour{218, 13, 104}));
  EXPECT_EQ(p.globals().height_room, 1344);
  EXPECT_EQ(history(p), (std::vector<std::string>{"START"}));

  p.step();  // the first update places each button one screen width off its side
  EXPECT_FALSE(bs[0]->hidden);
  EXPECT_NEAR(bs[0]->x, 312 + 720 * (1 - rt::dsin(4)), 1e-9);
  EXPECT_NEAR(bs[1]->x, 312 - 720 * (1 - rt::dsin(4)), 1e-9);
  p.step(slide - 2);
  EXPECT_EQ(bs[0]->v_button_state, 0);
  p.step();
  for (button* b : bs) {
    EXPECT_EQ(b->v_button_state, 1);
    EXPECT_EQ(b->x, 312);
  }
}

TEST(ListButton, TapSendsEveryButtonOutAndNavigatesIn23rdUpdateAfter) {
  fixture::App p;
  p.step(slide);
  std::vector<button*> old = buttons(p);
  p.world().view().view.y = 40;  // wherever the view stood, the next screen starts at the top
  p.press(150, 288 - 40);
  p.step();
  p.release(150, 288 - 40);
  p.step();  // the tap frame
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(old[i]->v_button_state, i == 1 ? 3 : 2);
    EXPECT_EQ(old[i]->v_button_side, i % 2 == 0 ? -1 : 1);  // leaves to the other edge
  }
  p.step(slide - 1);
  EXPECT_EQ(history(p).size(), 1u);
  // The buttons updated after the chosen one in the tap frame left a frame
  // earlier; FLORAL, updated before it, leaves in the same frame as it.
  EXPECT_EQ(labels(p), (std::vector<std::string>{"FLORAL", "FRUITY"}));
  EXPECT_EQ(old[1]->v_button_state, 3);
  p.step();
  EXPECT_EQ(labels(p),
            (std::vector<std::string>{"BERRY", "DRIED FRUIT", "OTHER FRUIT", "CITRUS FRUIT"}));
  EXPECT_EQ(history(p), (std::vector<std::string>{"START", "FRUITY"}));
  EXPECT_EQ(p.world().view().view.y, 0);
  // The builder's 704, raised to the screen height by the camera in the same frame.
  EXPECT_EQ(p.globals().height_room, 1280);
  std::vector<button*> fresh = buttons(p);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fresh[i]->y, 160 + 128 * i);
    EXPECT_EQ(fresh[i]->v_button_side, i % 2 == 0 ? 1 : -1);
    EXPECT_EQ(fresh[i]->v_button_state, 0);
  }
}

TEST(ListButton, ReleasesThatAreNoTap) {
  struct Case {
    const char* what;
    int frames_before;  // frames run before the frame of the release
    double x, y;
  };
  // On a 720 x 1344 screen the bottom-right corner starts past x 560, y 1184,
  // SWEET's centre line.
  const Case cases[] = {
      {"while entering", slide - 1, 150, 288},
      {"inside the dead corner", slide, 561, 1185},
      {"below the bar", slide, 150, 1240},
      {"right of the tap area", slide, 697, 160},
  };
  for (const Case& c : cases) {
    fixture::App p(1080, 2016);
    p.step(c.frames_before);
    p.press(c.x, c.y);
    p.release(c.x, c.y);
    p.step();
    for (button* b : buttons(p)) {
      EXPECT_LE(b->v_button_state, 1) << c.what;
      EXPECT_LT(b->v_button_size, 1.0001) << c.what;  // not even a pulse
    }
  }
}

TEST(ListButton, DeadCornerBoundsAreStrict) {
  const struct { double x, y; } edges[] = {{560, 1185}, {561, 1184}};
  for (auto e : edges) {
    fixture::App p(1080, 2016);
    ASSERT_DOUBLE_EQ(p.globals().H, 1344);
    p.step(slide);
    p.tap(e.x, e.y);
    EXPECT_EQ(buttons(p).back()->v_button_state, 3) << e.x << ", " << e.y;
  }
}

TEST(ListButton, PressPulseAndAButtonWithoutTarget) {
  fixture::App p;
  p.step(slide);
  // A placeholder button: it only pulses.
  button* none = p.world().create<button>(360, 160 + 128 * 9);
  none->v_button_tree = -1;
  none->v_button_text = "Test";
  p.step(slide);
  p.tap(150, 160 + 128 * 9);
  EXPECT_EQ(none->v_button_state, 1);
  EXPECT_EQ(history(p).size(), 1u);
  for (button* b : buttons(p)) EXPECT_EQ(b->v_button_state, 1);
  for (int n = 0; n <= 30; ++n) {
    EXPECT_NEAR(none->v_button_size, 1 + 0.475 * std::pow(0.95, n), 1e-12) << n;
    p.step();
  }
  // A chosen button keeps its pulse while it slides out.
  p.tap(150, 160);
  const button* chosen = buttons(p).front();
  EXPECT_EQ(chosen->v_button_state, 3);
  EXPECT_DOUBLE_EQ(chosen->v_button_size, 1.475);
  p.step(5);
  EXPECT_NEAR(chosen->v_button_size, 1 + 0.475 * std::pow(0.95, 5), 1e-12);
}

// The commands a lone button draws, at rest.
std::vector<rt::DrawCmd> draw_of_lone_button(rt::Colour colour, int target) {
  fixture::App p;
  for (button* b : buttons(p)) b->remove();
  p.world().with<tree::history>([](tree::history& bar) { bar.remove(); });
  p.world().with<wheel::button_toggle_to_classic>([](auto& t) { t.remove(); });
  p.world().with<search::button_search>([](auto& t) { t.remove(); });
  p.world().with<ambience::controller_background>([](auto& bg) { bg.remove(); });
  button* b = p.world().create<button>(360, 416);
  b->v_button_colour = colour;
  b->v_button_tree = target;
  b->v_button_text = "ROSE";
  p.step(slide);
  return p.draw_list().cmds;
}

TEST(ListButton, DrawsShadowedBarAndArrowThenALabelByTheContrastRule) {
  struct Case {
    rt::Colour colour;
    int target;
    int arrow_frame;
    rt::Colour text;
  };
  const Case cases[] = {
      {{99, 20, 99}, 113, 0, rt::c_white},  // value 99, a branch target
      {{100, 99, 0}, 108, 1, rt::c_black},  // value 100, a leaf target
      {{12, 200, 40}, -1, 1, rt::c_black},
  };
  for (const Case& c : cases) {
    const std::vector<rt::DrawCmd> cmds = draw_of_lone_button(c.colour, c.target);
    ASSERT_EQ(cmds.size(), 5u);
    const int sprites[] = {common::spr_button, common::spr_button, common::spr_button_arrow,
                           common::spr_button_arrow};
    for (int i = 0; i < 4; ++i) {
      const bool shadow = i % 2 == 0;
      EXPECT_EQ(cmds[i].resource, sprites[i]);
      EXPECT_EQ(cmds[i].frame, i < 2 ? 0 : c.arrow_frame);
      EXPECT_EQ(cmds[i].x, 312 + (shadow ? 4 : 0));
      EXPECT_EQ(cmds[i].y, 416 + (shadow ? 4 : 0));
      EXPECT_EQ(cmds[i].colour, shadow ? rt::c_black : c.colour);
      EXPECT_EQ(cmds[i].alpha, shadow ? 0.5f : 1.0f);
    }
    EXPECT_EQ(cmds[4].type, rt::CmdType::glyphs);
    EXPECT_EQ(cmds[4].resource, common::font_button);
    EXPECT_EQ(cmds[4].colour, c.text);
  }
}

TEST(Navigation, ExamplePathEndsOnTheMolassesCard) {
  fixture::App p;
  p.step(slide);
  tap_slot(p, 8);  // SWEET
  p.step(2 * slide);
  EXPECT_EQ(buttons(p)[0]->v_button_colour, (rt::Colour{212, 90, 89}));
  tap_slot(p, 0);  // BROWN SUGAR
  p.step(2 * slide);
  const button* molasses_button = buttons(p)[0];
  EXPECT_EQ(molasses_button->v_button_text, "MOLASSES");
  const auto first_label =
      std::find_if(p.draw_list().cmds.begin(), p.draw_list().cmds.end(), [](const rt::DrawCmd& c) {
        return c.type == rt::CmdType::glyphs && c.resource == common::font_button;
      });
  ASSERT_NE(first_label, p.draw_list().cmds.end());
  EXPECT_EQ(first_label->colour, rt::c_white);  // its label on the dark tint
  tap_slot(p, 0);                               // MOLASSES
  p.step(slide - 1);
  EXPECT_EQ(history(p), (std::vector<std::string>{"START", "SWEET", "BROWN SUGAR"}));
  p.step();
  EXPECT_EQ(history(p), (std::vector<std::string>{"START", "SWEET", "BROWN SUGAR", "MOLASSES"}));
  EXPECT_TRUE(buttons(p).empty());

  textbox* card = p.world().first<textbox>();
  ASSERT_TRUE(card);
  EXPECT_EQ(p.world().count<textbox>(), 1);
  const double Hc = p.world().assets().sprites[common::spr_textbox].height;
  EXPECT_EQ(card->y, 160 + Hc / 2);
  EXPECT_EQ(card->v_textbox_side, 1);
  EXPECT_EQ(card->v_textbox_header, "MOLASSES");
  EXPECT_EQ(card->v_textbox_colour, (rt::Colour{49, 13, 15}));
  EXPECT_EQ(card->v_textbox_body.size(), 112u);
  p.step();
  EXPECT_NEAR(card->x, 360 + 720 * (1 - rt::dsin(4)), 1e-9);  // from the right
  p.step(slide - 1);
  EXPECT_EQ(card->v_textbox_state, 1);
  EXPECT_EQ(card->x, 360);

  // The card at rest: shadow, tinted card, header, body; white text on its
  // dark tint; then the breadcrumb over it all (the backdrop and the switch
  // tab aside).
  p.world().with<wheel::button_toggle_to_classic>([](auto& t) { t.remove(); });
  p.world().with<search::button_search>([](auto& t) { t.remove(); });
  p.world().with<ambience::controller_background>([](auto& bg) { bg.remove(); });
  p.step();
  const auto& cmds = p.draw_list().cmds;
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[4].resource, common::font_history);
  EXPECT_EQ(cmds[0].x, 364);
  EXPECT_EQ(cmds[0].colour, rt::c_black);
  EXPECT_EQ(cmds[1].colour, card->v_textbox_colour);
  EXPECT_EQ(cmds[2].colour, rt::c_white);
  EXPECT_EQ(cmds[3].colour, rt::c_white);

  // A tap on the card changes nothing.
  p.tap(360, 400);
  EXPECT_EQ(card->v_textbox_state, 1);
  EXPECT_EQ(card->x, 360);
}

TEST(Navigation, SameLabelTwiceAndEveryScreenReachableByTaps) {
  fixture::App p;
  p.step(slide);
  tap_slot(p, 0);
  p.step(2 * slide);
  tap_slot(p, 1);  // FLORAL inside FLORAL
  p.step(2 * slide);
  EXPECT_EQ(history(p), (std::vector<std::string>{"START", "FLORAL", "FLORAL"}));
  EXPECT_EQ(labels(p), (std::vector<std::string>{"CHAMOMILE", "ROSE", "JASMINE"}));

  // Every node: follow its path from a fresh launch and check the screen built.
  for (const lexicon::Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) continue;
    std::vector<int> slots;
    for (const lexicon::Node* c = &n; c->parent != -1; c = lexicon::find_node(c->parent)) {
      const lexicon::Node* parent = lexicon::find_node(c->parent);
      for (int i = 0; i < parent->child_count; ++i)
        if (parent->children[i] == c->id) slots.insert(slots.begin(), i);
    }
    fixture::App q;
    q.step(slide);
    for (int s : slots) {
      tap_slot(q, s);
      q.step(2 * slide);
    }
    ASSERT_EQ(history(q).size(), slots.size() + 1) << n.name;
    EXPECT_EQ(history(q).back(), n.label);
    if (n.kind == lexicon::NodeKind::branch) {
      std::vector<std::string> want;
      for (int i = 0; i < n.child_count; ++i)
        want.emplace_back(lexicon::find_node(n.children[i])->label);
      EXPECT_EQ(labels(q), want) << n.name;
      EXPECT_EQ(q.globals().height_room, std::max(192.0 + 128 * n.child_count, q.globals().H))
          << n.name;
    } else {
      const textbox* card = q.world().first<textbox>();
      ASSERT_TRUE(card) << n.name;
      EXPECT_EQ(card->v_textbox_header, n.label);
      EXPECT_EQ(card->v_textbox_body, n.definition);
      EXPECT_EQ(card->v_textbox_colour, n.colour);
    }
    // The builder's own scroll extent, before any camera raises it.
    tree::run_builder(q.world(), n.id);
    EXPECT_EQ(q.globals().height_room,
              n.kind == lexicon::NodeKind::branch ? 192 + 128 * n.child_count : 0)
        << n.name;
  }
}

TEST(CardTextLayout, HeaderAndBodyFollowTheFontSizesAndWrapToThreeQuartersOfTheCard) {
  // Fonts of declared sizes 20 and 10, so the offsets are easy to read.
  rt::Assets a;
  a.sprites = headless::shared_assets().sprites;
  a.fonts.resize(2);
  ASSERT_TRUE(rt::load_font(app::embedded("Inter-Bold.otf"), 20, "header", a.fonts[0]));
  ASSERT_TRUE(rt::load_font(app::embedded("Inter-Regular.otf"), 10, "body", a.fonts[1]));
  rt::DrawList list;
  rt::Canvas canvas(a, list);
  const rt::Sprite& card = a.sprites[common::spr_textbox];
  const double x = 360, y = 500, T = y - card.height / 2.0;
  const std::string body(
      "A body long enough to wrap over several lines of the card, every line centred on the "
      "card's centre line, running on below the card when it has to.");
  common::CardTextCache cache;
  common::draw_card_text(canvas, cache, common::spr_textbox, {0, 1}, x, y, "HEADER", body,
                         {99, 99, 99});
  ASSERT_EQ(list.cmds.size(), 2u);
  const rt::DrawCmd& header = list.cmds[0];
  const rt::DrawCmd& text = list.cmds[1];
  EXPECT_EQ(header.y, T + 40);
  EXPECT_EQ(text.y, T + 80);
  EXPECT_EQ(header.colour, rt::c_white);
  // The header's glyphs are vertically centred on its line around T + 40.
  float top = 1e9f, bottom = -1e9f;
  for (int i = header.first; i < header.first + header.count; ++i) {
    top = std::min(top, list.quads[i].y0);
    bottom = std::max(bottom, list.quads[i].y1);
  }
  EXPECT_NEAR((top + bottom) / 2, T + 40, 3);
  // The body: several lines, none wider than 3/4 of the card, each centred on x.
  const rt::Font& f = a.fonts[1];
  rt::LineBreaker lb(f, body, card.width * 0.75);
  rt::TextLine l;
  int lines = 0;
  while (lb.next(l)) {
    ++lines;
    EXPECT_LE(l.width, card.width * 0.75);
  }
  EXPECT_GT(lines, 1);
  const rt::GlyphQuad& first = list.quads[text.first];
  EXPECT_GE(first.y0, T + 80);  // the text block's top edge
  EXPECT_LT(first.y0, T + 80 + f.line_height);
}

TEST(CardTextLayout, LongestTextsFitTheirBars) {
  // The widest label fits the list button's bar, and the longest definition fits the card.
  const rt::Assets& a = headless::shared_assets();
  const rt::Sprite& bar = a.sprites[common::spr_button];
  const rt::Sprite& card = a.sprites[common::spr_textbox];
  const double body_top = 8 * a.fonts[common::font_textbox_body].size;
  for (const lexicon::Node& n : lexicon::nodes) {
    if (n.id == lexicon::root_id) continue;
    EXPECT_LT(a.fonts[common::font_button].line_width(n.label), bar.width - 48) << n.label;
    EXPECT_LT(a.fonts[common::font_textbox_header].line_width(n.label), card.width - 32) << n.label;
    if (n.kind == lexicon::NodeKind::leaf) {
      EXPECT_LT(body_top + rt::text_height(a.fonts[common::font_textbox_body], n.definition,
                                           card.width * 0.75),
                card.height - 24)
          << n.name;
    }
  }
}

}  // namespace
