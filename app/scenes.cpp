#include "app/scenes.h"

#include "ambience/controller_background.h"
#include "app/display.h"
#include "common/globals.h"
#include "notices/check_latest.h"
#include "notices/disclaimer.h"
#include "search/button_search.h"
#include "tree/builders.h"
#include "tree/controller_camera.h"
#include "tree/history.h"
#include "wheel/button_toggle_to_classic.h"
#include "wheel/button_toggle_to_new.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_unavailable.h"

namespace app {

void add_scenes(rt::World& world) {
  world.add_scene("rm_init", [&world] { rm_init_startup(world); });
  world.add_scene("rm_main", [&world] { rm_main_startup(world); });
  world.add_scene("rm_main_classic", [&world] { rm_main_classic_startup(world); });
}

// Start-up: the logical screen and the global state, then the long-lived
// elements, then on to the tree (or the wheel, when a link asks for it). The
// release notes, when due, are made after the disclaimer, so the disclaimer
// always opens first.
void rm_init_startup(rt::World& world) {
  init_display(world);
  common::init_history(world);
  common::globals(world).height_room = 0;
  world.create<ambience::controller_background>(0, 0);
  world.create<notices::disclaimer>(common::globals(world).W / 2, common::globals(world).H / 2);
  notices::check_latest(world);
  if (common::globals(world).start_in_wheel && wheel::wheel_available(world))
    world.goto_scene("rm_main_classic");
  else
    world.goto_next_scene();
  common::globals(world).start_in_wheel = false;
}

// The tree scene: the camera first, since list buttons read its drag flag,
// then the breadcrumb bar, the root screen (or the list a tap on the wheel
// asked for), the search's tab and the switch to the wheel (read in that order).
void rm_main_startup(rt::World& world) {
  world.create<tree::controller_camera>(0, 0);
  world.create<tree::history>(0, 0);
  common::Globals& g = common::globals(world);
  if (g.open_on_entry >= 0)
    tree::open_at(world, g.open_on_entry);
  else
    tree::run_builder(world, "tree_0");
  g.open_on_entry = -1;
  world.create<search::button_search>(0, 0);
  world.create<wheel::button_toggle_to_classic>(0, common::globals(world).H / 2);
}

// The wheel scene: the wheel, the search's tab and its mode switch button.
// The wheel's art may still be in the making: it is put in place first, so
// the scene draws and grabs the same however soon the art was ready.
void rm_main_classic_startup(rt::World& world) {
  rt::finish_late_art(world.assets());
  world.create<wheel::controller_flavour_wheel_classic>(0, common::globals(world).H / 2);
  world.create<search::button_search>(0, 0);
  world.create<wheel::button_toggle_to_new>(0, common::globals(world).H / 2);
}

}  // namespace app
