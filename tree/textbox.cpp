#include "tree/textbox.h"

#include "app/assets.h"
#include "app/globals.h"
#include "common/card_text.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "runtime/world.h"

namespace tree {

void textbox::on_create() {
  sprite_index = app::spr_textbox;
  v_textbox_state = 0;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  hidden = true;
}

void textbox::on_update() {
  switch (v_textbox_state) {
    case 0:
      v_sin_angle = common::slide_step(v_sin_angle, v_sin_angle_speed, 90);
      if (v_sin_angle == 90) v_textbox_state = 1;
      break;
    case 2:
      v_sin_angle = common::slide_step(v_sin_angle, v_sin_angle_speed, 180);
      if (v_sin_angle == 180) remove();
      break;
    default:
      break;
  }
  const double W = app::globals(world()).W;
  x = common::slide_x(W / 2, W, v_sin_angle, v_textbox_side);
  hidden = false;
}

void textbox::on_draw(rt::Canvas& canvas) {
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, 1, 1, 0, v_textbox_colour);
  common::draw_card_text(canvas, sprite_index, {app::font_textbox_header, app::font_textbox_body},
                         x, y, v_textbox_header, v_textbox_body, v_textbox_colour);
}

}  // namespace tree
