#include "tree/history.h"

#include <algorithm>

#include "app/assets.h"
#include "app/globals.h"
#include "common/slide.h"
#include "runtime/font.h"
#include "runtime/input.h"
#include "runtime/math.h"
#include "runtime/world.h"

namespace tree {

void history::on_create() {
  v_button_state = 0;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  depth = -1;  // over the lists, which scroll beneath it
  text_.reserve(256);
}

void history::on_update() {
  switch (v_button_state) {
    case 0:
      v_sin_angle = common::slide_step(v_sin_angle, v_sin_angle_speed, 90);
      if (v_sin_angle == 90) v_button_state = 1;
      break;
    case 2:
      v_sin_angle = std::max(v_sin_angle - v_sin_angle_speed, 0.0);
      if (v_sin_angle == 0) v_button_state = 0;
      break;
    default:
      break;
  }
}

void history::on_draw(rt::Canvas& canvas) {
  rt::World& w = world();
  const auto& trail = app::globals(w).history;
  if (!trail || trail->empty()) return;
  text_.clear();
  for (const std::string& entry : *trail) {
    text_ += entry;
    text_ += breadcrumb_separator;
  }

  const rt::Rect& v = w.view().view;
  const rt::Font& font = canvas.assets().fonts[app::font_history];
  const double h = rt::text_height(font, text_, v.w);
  const double dy = h - h * rt::dsin(v_sin_angle);
  rt::TextStyle style;
  style.wrap_width = v.w;
  // Placed by its top edge: the height is known, so the canvas need not measure it again.
  canvas.text(app::font_history, v.x, v.y + v.h + dy - h, text_, style, rt::c_black);
}

// Runs before the frame's updates, so it sees the list as the last frame left it.
void history::on_key(int code) {
  if (code != rt::key_back) return;
  const auto& trail = app::globals(world()).history;
  if (trail && trail->size() <= 1) world().end_app();
}

void history::on_app_end() { app::destroy_history(world()); }

}  // namespace tree
