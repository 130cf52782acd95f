/*
 * Sets up the tab that leads to rm_main_classic, marked unavailable when wheel_available says so.
 */
#include "wheel/button_toggle_to_classic.h"

#include "common/art.h"
#include "wheel/wheel_unavailable.h"

namespace wheel {

void button_toggle_to_classic::on_create() {
  setup(common::spr_button_toggle_to_classic, -1, "rm_main_classic");
  v_unavailable = !wheel_available(world());
}

}  // namespace wheel
