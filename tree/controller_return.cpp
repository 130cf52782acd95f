#include "tree/controller_return.h"

#include "app/globals.h"
#include "common/slide.h"
#include "runtime/input.h"
#include "runtime/world.h"
#include "tree/builders.h"
#include "tree/button.h"
#include "tree/history.h"
#include "tree/textbox.h"

namespace tree {

void controller_return::on_create() {
  v_button_state = 0;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  hidden = true;
}

void controller_return::on_update() {
  switch (v_button_state) {
    case 0:
      // Armed once the screen's own elements have finished entering.
      v_sin_angle = common::slide_step(v_sin_angle, v_sin_angle_speed, 90);
      if (v_sin_angle == 90) v_button_state = 1;
      break;
    case 1:
      if (world().key_pressed(rt::key_back)) send_screen_out();
      break;
    case 2:
      // The screen's elements leave over the same 23 updates.
      v_sin_angle = common::slide_step(v_sin_angle, v_sin_angle_speed, 180);
      if (v_sin_angle == 180) return_to_parent();
      break;
    default:
      break;
  }
}

// Everything leaves toward the edge opposite to the one it came from.
void controller_return::send_screen_out() {
  rt::World& w = world();
  w.with<button>([](button& b) {
    b.v_button_state = 2;
    b.v_button_side = -b.v_button_side;
  });
  w.with<textbox>([](textbox& t) {
    t.v_textbox_state = 2;
    t.v_textbox_side = -t.v_textbox_side;
  });
  v_button_state = 2;
  if (history* bar = w.first<history>()) bar->v_button_state = 2;
}

void controller_return::return_to_parent() {
  rt::World& w = world();
  remove();
  w.view().view.y = 0;
  run_builder(w, v_button_tree);
  auto& trail = app::globals(w).history;
  if (trail && !trail->empty()) trail->pop_back();
}

}  // namespace tree
