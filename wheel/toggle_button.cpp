#include "wheel/toggle_button.h"

#include "app/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "runtime/world.h"
#include "tree/button.h"
#include "tree/controller_camera.h"
#include "tree/history.h"
#include "tree/textbox.h"

namespace wheel {

namespace {
constexpr double shadow_offset = 8;
}

void toggle_button::on_create() {
  sprite_index = traits_.sprite;
  v_button_state = 0;
  v_xoffset = traits_.edge * world().assets().sprites[sprite_index].width;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  hidden = true;  // placed by its first update
}

void toggle_button::on_update() {
  switch (v_button_state) {
    case 0:
      v_sin_angle = common::slide_step(v_sin_angle, v_sin_angle_speed, 90);
      if (v_sin_angle == 90) v_button_state = 1;
      break;
    case 1:
      if (tapped()) send_screen_out();
      break;
    case 2:
      v_sin_angle = common::slide_step(v_sin_angle, v_sin_angle_speed, 180);
      if (v_sin_angle == 180) {
        switch_scene();
        return;
      }
      break;
    default:
      break;
  }
  const double b = world().assets().sprites[sprite_index].width;
  const double W = app::globals(world()).W;
  const double rest = traits_.edge < 0 ? b / 2 : W - b / 2;
  x = rest + v_xoffset * (1 - rt::dsin(v_sin_angle));
  hidden = false;
}

bool toggle_button::tapped() {
  rt::World& w = world();
  const rt::PointerSample& p = w.pointer();
  if (!p.released) return false;
  if (!rt::point_in_bbox(w.assets().sprites[sprite_index], x, y, p.x, p.y)) return false;
  return !traits_.respects_drag || tree::camera_dragged(w) == 0;
}

// Everything leaves to the right, whichever side it came from; a chosen list
// button becomes an ordinary leaving one, so it builds nothing.
void toggle_button::send_screen_out() {
  rt::World& w = world();
  w.with<tree::button>([](tree::button& b) {
    b.v_button_state = 2;
    b.v_button_side = +1;
  });
  w.with<tree::textbox>([](tree::textbox& t) {
    t.v_textbox_state = 2;
    t.v_textbox_side = +1;
  });
  v_button_state = 2;
  if (tree::history* bar = w.first<tree::history>()) bar->v_button_state = 2;
  send_own_scene_out();
}

void toggle_button::switch_scene() {
  rt::World& w = world();
  remove();
  w.view().view.y = 0;
  if (auto& trail = app::globals(w).history) {
    trail->clear();
    trail->emplace_back("Home");
  }
  w.goto_scene(traits_.next_scene);
}

void toggle_button::on_draw(rt::Canvas& canvas) {
  // The right-hand button is the left-hand art mirrored; its shadow still
  // falls to the right and down.
  const double xscale = traits_.edge < 0 ? 1 : -1;
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, xscale, 1, 0, rt::c_white,
                               shadow_offset);
}

}  // namespace wheel
