// The branch builder: a branch's children become list buttons, top to
// bottom, entering from alternating sides.
#include <array>
#include <string_view>

#include "common/globals.h"
#include "tree/builders.h"
#include "tree/button.h"
#include "tree/controller_return.h"

namespace tree {

namespace {

// One slot of a branch screen's table; unused slots hold the placeholder.
struct Slot {
  std::string_view v_text = "Test";
  rt::Colour v_colour = rt::c_white;
  int v_tree = -1;
};

constexpr int slot_count = 20;

}  // namespace

void build_branch(rt::World& world, const lexicon::Node& node) {
  common::Globals& g = common::globals(world);
  int _button_side = +1;
  const double _border_size = 320;
  double _height = _border_size;
  const int _button_count = node.child_count;

  std::array<Slot, slot_count> slots{};
  for (int i = 0; i < _button_count && i < slot_count; ++i) {
    const lexicon::Node* child = lexicon::find_node(node.children[i]);
    slots[i] = {child->label, child->colour, child->id};
  }

  for (int i = 0; i < _button_count && i < slot_count; ++i) {
    auto* b = world.create<button>(g.W / 2, _border_size / 2 + 128.0 * i);
    b->v_button_side = _button_side;
    b->v_button_tree = slots[i].v_tree;
    b->v_button_text = slots[i].v_text;
    b->v_button_colour = slots[i].v_colour;
    _button_side = -_button_side;
    _height += 128;
  }
  _height -= 128;
  g.height_room = _height;

  if (node.parent != -1) {
    auto* r = world.create<controller_return>(0, 0);
    r->v_button_tree = node.parent;
  }
}

}  // namespace tree
