#include "tree/controller_return.h"

#include "common/globals.h"
#include "common/slide.h"
#include "runtime/input.h"
#include "runtime/world.h"
#include "tree/builders.h"
#include "tree/screen_exit.h"

namespace tree {

void controller_return::on_create() {
  v_button_state = common::slide_entering;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  hidden = true;
}

void controller_return::on_update() {
  // It counts the screen's slides: armed once the screen's own elements have
  // finished entering; the screen leaves over the same 23 updates.
  if (v_button_state == common::slide_resting) {
    if (world().key_pressed(rt::key_back)) {
      // Everything leaves toward the edge opposite to the one it came from.
      send_screen_out(world(), ExitSide::opposite, false);
      v_button_state = common::slide_leaving;
    }
  } else if (common::slide_update(v_button_state, v_sin_angle, v_sin_angle_speed) ==
             common::Slide::gone) {
    return_to_parent();
  }
}

void controller_return::return_to_parent() {
  rt::World& w = world();
  remove();
  w.view().view.y = 0;
  run_builder(w, v_button_tree);
  auto& trail = common::globals(w).history;
  if (trail && !trail->empty()) trail->pop_back();
}

}  // namespace tree
