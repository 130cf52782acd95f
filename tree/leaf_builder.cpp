// The leaf builder: a leaf's screen is one definition card entering from the
// right, its top edge level with the centre line of a list's first button.
#include "common/art.h"
#include "common/globals.h"
#include "tree/builders.h"
#include "tree/controller_return.h"
#include "tree/textbox.h"

namespace tree {

void build_leaf(rt::World& world, const lexicon::Node& node) {
  common::Globals& g = common::globals(world);
  const int _textbox_side = +1;
  const double _border_size = 320;
  const double _textbox_height = world.assets().sprites[common::spr_textbox].height / 2.0;

  const std::string_view v_header = node.label;
  const std::string_view v_body = node.definition;
  const rt::Colour v_colour = node.colour;

  auto* t = world.create<textbox>(g.W / 2, _border_size / 2 + _textbox_height);
  t->v_textbox_side = _textbox_side;
  t->v_textbox_header = v_header;
  t->v_textbox_body = v_body;
  t->v_textbox_colour = v_colour;

  g.height_room = 0;

  auto* r = world.create<controller_return>(0, 0);
  r->v_button_tree = node.parent;
}

}  // namespace tree
