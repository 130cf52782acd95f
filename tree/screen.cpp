/*
 * Puts up, reports on and dismisses the definition card, and swaps the lists' screen for another
 * node's. The card is looked up among the world's elements each time, and its slide state decides
 * whether it still counts as shown.
 */
#include "tree/screen.h"

#include "common/art.h"
#include "common/globals.h"
#include "common/slide.h"
#include "tree/builders.h"
#include "tree/button.h"
#include "tree/history.h"
#include "tree/textbox.h"

namespace tree {

double list_x(double W) { return W / 2 - button_rest_shift; }

// The leaf builder's card: _border_size / 2 is the centre of a list's first
// button.
void show_card(rt::World& world, const lexicon::Node& leaf, double view_top) {
  const int _textbox_side = +1;
  const double _border_size = 320;
  // Half the sprite's height, added to y so that the card's top edge, not its middle, lies at
  // view_top + 160.
  const double _textbox_height = world.assets().sprites[common::spr_textbox].height / 2.0;

  auto* t = world.create<textbox>(common::globals(world).W / 2,
                                  view_top + _border_size / 2 + _textbox_height);
  t->v_textbox_side = _textbox_side;
  // The card holds views of the leaf's texts, so these must outlive it.
  t->v_textbox_header = leaf.label;
  t->v_textbox_body = leaf.definition;
  t->v_textbox_colour = leaf.colour;
}

std::optional<ShownCard> shown_card(rt::World& world) {
  std::optional<ShownCard> shown;
  world.with<textbox>([&](textbox& t) {
    if (t.v_textbox_state >= common::slide_leaving) return;
    shown = ShownCard{t.v_textbox_header, t.v_textbox_state == common::slide_resting,
                      common::box_over(world.assets().sprites[t.sprite_index], t.x, t.y)};
  });
  return shown;
}

void close_card(rt::World& world) {
  world.with<textbox>([](textbox& t) {
    // A card already leaving is passed over, since on_leave would work out its side again from the
    // changed one.
    if (t.v_textbox_state < common::slide_leaving) t.on_leave(rt::LeaveSide::opposite);
  });
}

bool lists_shown(rt::World& world) { return world.first<history>() != nullptr; }

bool open_lists_at(rt::World& world, int id) {
  // Checked before anything is sent out, so an unknown id leaves the present screen standing.
  if (!lexicon::find_node(id)) return false;
  world.send_out(rt::LeaveSide::at_once);
  world.view().view.y = 0;
  return open_at(world, id);
}

}  // namespace tree
