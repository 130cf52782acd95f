#include "wheel/button_toggle_to_new.h"

#include "app/assets.h"
#include "runtime/world.h"
#include "wheel/controller_flavour_wheel_classic.h"

namespace wheel {

button_toggle_to_new::button_toggle_to_new()
    : toggle_button({app::spr_button_toggle_to_new, +1, false, "rm_main"}) {}

void button_toggle_to_new::send_own_scene_out() {
  world().with<controller_flavour_wheel_classic>(
      [](controller_flavour_wheel_classic& c) { c.v_state = 2; });
}

}  // namespace wheel
