#include "tree/history.h"

#include <algorithm>

#include "common/art.h"
#include "common/globals.h"
#include "common/slide.h"
#include "runtime/font.h"
#include "runtime/input.h"
#include "runtime/math.h"
#include "runtime/world.h"

namespace tree {

namespace {

// The breadcrumb as drawn: every entry followed by the separator.
void append_trail(const std::vector<std::string>& trail, std::string& out) {
  for (const std::string& entry : trail) {
    out += entry;
    out += breadcrumb_separator;
  }
}

}  // namespace

void history::on_create() {
  v_button_state = common::slide_entering;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  depth = -1;  // over the lists, which scroll beneath it
  text_.reserve(256);
  drawn_.reserve(256);
}

void history::on_update() {
  // Once sunk it rises again, in time for the next screen.
  if (common::slide_update(v_button_state, v_sin_angle, v_sin_angle_speed,
                           common::SlideExit::back) == common::Slide::gone)
    v_button_state = common::slide_entering;
}

void history::on_draw(rt::Canvas& canvas) {
  rt::World& w = world();
  const auto& trail = common::globals(w).history;
  if (!trail || trail->empty()) return;
  text_.clear();
  append_trail(*trail, text_);

  const rt::Rect& v = w.view().view;
  const rt::Font& font = canvas.assets().fonts[common::font_history];
  rt::TextStyle style;
  style.wrap_width = v.w;
  const double h = drawn_.height(font, text_, style);
  const double dy = h - h * rt::dsin(v_sin_angle);
  // Placed by its top edge: the height is known, so the canvas need not measure it again.
  canvas.text(drawn_, common::font_history, v.x, v.y + v.h + dy - h, text_, style, rt::c_black);
}

// Runs before the frame's updates, so it sees the list as the last frame left it.
void history::on_key(int code) {
  if (code != rt::key_back) return;
  const auto& trail = common::globals(world()).history;
  if (trail && trail->size() <= 1) world().end_app();
}

// The screen's title is the breadcrumb path, entries joined as drawn.
void history::on_describe(rt::Semantics& out) const {
  const auto& trail = common::globals(world()).history;
  if (!trail || trail->empty()) return;
  append_trail(*trail, out.title);
  out.title.resize(out.title.size() - std::string_view(breadcrumb_separator).size());
}

void history::on_app_end() { common::destroy_history(world()); }

}  // namespace tree
