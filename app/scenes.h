// The scene table: rm_init, rm_main and rm_main_classic, in that order, and
// what each one creates when it is entered.
#pragma once
#include "runtime/world.h"

namespace app {

void add_scenes(rt::World& world);

void rm_init_startup(rt::World& world);
void rm_main_startup(rt::World& world);
void rm_main_classic_startup(rt::World& world);

}  // namespace app
