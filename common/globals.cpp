#include "common/globals.h"

namespace common {

Globals& globals(rt::World& world) { return *static_cast<Globals*>(world.user); }

void init_history(rt::World& world) {
  auto& list = globals(world).history;
  list = std::make_unique<std::vector<std::string>>();
  list->reserve(8);  // the tree is four levels deep
  list->push_back("START");
}

void destroy_history(rt::World& world) { globals(world).history.reset(); }

}  // namespace common
