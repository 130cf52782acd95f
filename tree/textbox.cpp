/*
 * Slides a definition card to the middle of the screen and out again, then removes it. on_leave
 * changes only the state and the side; the updates that follow do the moving, deriving x afresh
 * from the angle and the side.
 */
#include "tree/textbox.h"

#include "common/art.h"
#include "common/card_text.h"
#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "lexicon/language.h"
#include "runtime/world.h"

namespace tree {

void textbox::on_create() {
  sprite_index = common::spr_textbox;
  v_textbox_state = common::slide_entering;
  v_sin_angle = 0;
  // An entry covers 90 in steps of 4, so 23 updates, the same pace as controller_return's.
  v_sin_angle_speed = 4;
  // Hidden until the first update has set x; show_card creates it at the middle, where it would
  // otherwise flash before sliding in.
  hidden = true;
}

void textbox::on_update() {
  if (common::slide_update(v_textbox_state, v_sin_angle, v_sin_angle_speed) == common::Slide::gone)
    remove();
  const double W = common::globals(world()).W;
  x = common::slide_x(W / 2, W, v_sin_angle, v_textbox_side);
  hidden = false;
}

// The card: its attribute's name as a heading, the definition as its text.
void textbox::on_leave(rt::LeaveSide side) {
  if (side == rt::LeaveSide::at_once) return remove();
  v_textbox_state = common::slide_leaving;
  v_textbox_side = common::leave_side(v_textbox_side, side);
}

void textbox::on_describe(rt::Semantics& out) const {
  const rt::Sprite& card = world().assets().sprites[sprite_index];
  const int heading =
      out.add(rt::node_over(card, x, y, rt::Role::heading, lexicon::shown(v_textbox_header)));
  rt::SemanticNode text = rt::node_over(card, x, y, rt::Role::text, lexicon::shown(v_textbox_body));
  // The heading is added first because the text needs its index as parent.
  text.parent = heading;
  out.add(text);
}

void textbox::on_draw(rt::Canvas& canvas) {
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, 1, 1, 0, v_textbox_colour);
  common::draw_card_text(
      canvas, text_, sprite_index, {common::font_textbox_header, common::font_textbox_body}, x, y,
      lexicon::shown(v_textbox_header), lexicon::shown(v_textbox_body), v_textbox_colour);
}

}  // namespace tree
