/*
 * Sets up the tab and adds the wheel's exit to the shared switch.
 */
#include "wheel/button_toggle_to_new.h"

#include "common/art.h"
#include "common/slide.h"
#include "runtime/world.h"
#include "wheel/controller_flavour_wheel_classic.h"

namespace wheel {

void button_toggle_to_new::on_create() {
  setup(common::spr_button_toggle_to_new, +1, false, "rm_main");
}

// Called by switch_now, as the common screen exit does not reach the wheel.
void button_toggle_to_new::send_own_scene_out() {
  world().with<controller_flavour_wheel_classic>(
      [](controller_flavour_wheel_classic& c) { c.v_state = common::slide_leaving; });
}

}  // namespace wheel
