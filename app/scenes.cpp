#include "app/scenes.h"

#include "app/display.h"
#include "app/globals.h"
#include "tree/builders.h"
#include "tree/controller_camera.h"
#include "tree/history.h"

namespace app {

void add_scenes(rt::World& world) {
  world.add_scene("rm_init", [&world] { rm_init_startup(world); });
  world.add_scene("rm_main", [&world] { rm_main_startup(world); });
  world.add_scene("rm_main_classic", [&world] { rm_main_classic_startup(world); });
}

// Start-up: the logical screen and the global state, then the long-lived
// elements (the background and the notices join here), then on to the tree.
void rm_init_startup(rt::World& world) {
  init_display(world);
  init_history(world);
  globals(world).height_room = 0;
  world.goto_next_scene();
}

// The tree scene: the camera first, since list buttons read its drag flag,
// then the breadcrumb bar and the root screen; the mode switch button joins
// after it.
void rm_main_startup(rt::World& world) {
  world.create<tree::controller_camera>(0, 0);
  world.create<tree::history>(0, 0);
  tree::run_builder(world, "tree_0");
}

// The wheel scene: the wheel and its mode switch button.
void rm_main_classic_startup(rt::World&) {}

}  // namespace app
