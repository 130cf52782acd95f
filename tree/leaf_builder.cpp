// The leaf builder: a leaf's screen is one definition card entering from the
// right, its top edge level with the centre line of a list's first button.
#include "common/art.h"
#include "common/globals.h"
#include "tree/builders.h"
#include "tree/controller_return.h"
#include "tree/screen.h"

namespace tree {

void build_leaf(rt::World& world, const lexicon::Node& node) {
  show_card(world, node);
  common::globals(world).height_room = 0;

  auto* r = world.create<controller_return>(0, 0);
  r->v_button_tree = node.parent;
}

}  // namespace tree
