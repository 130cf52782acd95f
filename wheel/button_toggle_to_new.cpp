/*
 * Sets up the tab that leads to rm_main and lets other code switch through it.
 */
#include "wheel/button_toggle_to_new.h"

#include "common/art.h"
#include "common/globals.h"
#include "runtime/world.h"

namespace wheel {

void button_toggle_to_new::on_create() { setup(common::spr_button_toggle_to_new, +1, "rm_main"); }

bool switch_to_lists_at(rt::World& world, int id) {
  auto* tab = world.first<button_toggle_to_new>();
  if (!tab || !tab->switch_now()) return false;
  // Set only once the switch is accepted, so a refusal leaves it untouched.
  common::globals(world).open_on_entry = id;
  return true;
}

}  // namespace wheel
