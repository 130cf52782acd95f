/*
 * Runs the tab that opens the search screen. Each update moves it through its slide states: while
 * it rests it watches for a link's request, a tap or typed text, and otherwise the slide advances
 * until the tab is gone and removes itself. All three ways in end in the same open step, which
 * feeds the text to the new screen one character at a time. Position is worked out afresh from the
 * slide angle on each update.
 */
#include "search/button_search.h"

#include <array>

#include "common/art.h"
#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "common/taps.h"
#include "lexicon/texts.h"
#include "runtime/utf8.h"
#include "runtime/world.h"
#include "search/search_screen.h"
#include "wheel/toggle_button.h"

namespace search {

namespace {
// Typing opens the search only with a letter or a digit: the keys that
// zoom the wheel (+ and -) and Space (which acts on the focus) type too.
bool starts_a_name(char32_t c) {
  // From 0xC0 up no finer test is made, so é (0xE9) opens the search and £ (0xA3) does not.
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
         c >= 0xC0;
}
}  // namespace

void button_search::on_create() {
  sprite_index = common::spr_button_search;
  v_button_state = common::slide_entering;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  v_xoffset = world().assets().sprites[sprite_index].width;
  y = tab_y;
  hidden = true;  // placed by its first update
}

void button_search::on_update() {
  rt::World& w = world();
  // It leaves with the mode switch, which sends the screen away.
  if (v_button_state == common::slide_resting) {
    const wheel::toggle_button* tab = nullptr;
    w.with<wheel::toggle_button>([&](wheel::toggle_button& t) { tab = &t; });
    // Set before the branches below, so the slide out starts in this same update and no tap or
    // link is taken.
    if (tab && tab->v_button_state == common::slide_leaving) v_button_state = common::slide_leaving;
  }
  // Read only at rest: a link that comes during the slide in keeps its flag until the tab settles.
  if (v_button_state == common::slide_resting && common::globals(w).open_search) {
    open_linked();
  } else if (v_button_state == common::slide_resting) {
    const rt::FrameInput& in = w.input();
    if (common::tapped_on(*this, sprite_index))
      open(nullptr, 0);
    else if (in.text_count > 0 && starts_a_name(in.text[0]))
      open(in.text.data(), in.text_count);
  } else if (common::slide_update(v_button_state, v_sin_angle, v_sin_angle_speed) ==
             common::Slide::gone) {
    remove();
    return;
  }
  const double b = w.assets().sprites[sprite_index].width;
  // With a width of 80, x runs from W + 40 (sine 0, just past the edge) to W - 40 (sine 1, flush
  // with it).
  x = common::globals(w).W - b / 2 + v_xoffset * (1 - rt::dsin(v_sin_angle));
  hidden = false;
}

bool button_search::on_claim(double px, double py) const {
  return v_button_state == common::slide_resting &&
         rt::point_in_bbox(world().assets().sprites[sprite_index], x, y, px, py);
}

// Does nothing while a search screen exists, and the text is dropped. typed may be null only when
// count is 0.
void button_search::open(const char32_t* typed, int count) {
  rt::World& w = world();
  if (w.first<search_screen>()) return;
  const rt::Rect& v = w.view().view;
  auto* s = w.create<search_screen>(v.x, v.y);
  for (int i = 0; i < count; ++i) s->type(typed[i]);
}

// A link to the search opens it with the link's text, as if typed.
void button_search::open_linked() {
  common::Globals& g = common::globals(world());
  // Cleared first, so one link opens at most once.
  g.open_search = false;
  std::array<char32_t, max_query> typed{};
  int count = 0;
  for (std::size_t i = 0; i < g.open_query.size() && count < static_cast<int>(typed.size());)
    typed[static_cast<std::size_t>(count++)] = rt::utf8_next(g.open_query, i);
  open(typed.data(), count);
}

void button_search::on_describe(rt::Semantics& out) const {
  rt::SemanticNode n = rt::node_over(world().assets().sprites[sprite_index], x, y, rt::Role::button,
                                     lexicon::text(lexicon::Text::search_flavours));
  n.activatable = v_button_state == common::slide_resting;
  n.leads = rt::Leads::screen;
  out.add(n);
}

void button_search::on_draw(rt::Canvas& canvas) {
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, 1, 1, 0, rt::c_white, 8);
}

}  // namespace search
