#include "wheel/controller_flavour_wheel_classic.h"

#include <algorithm>
#include <cmath>

#include "common/art.h"
#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "runtime/input.h"
#include "runtime/math.h"
#include "runtime/world.h"
#include "tree/content.h"

namespace wheel {

namespace {
constexpr double ease = 0.1;  // share of the gap to the target the drawn angle covers a frame
}

void controller_flavour_wheel_classic::on_create() {
  sprite_index = common::spr_flavour_wheel_classic;
  const double w = world().assets().sprites[sprite_index].width;
  const double W = common::globals(world()).W;
  v_anglecurrent = 0;
  v_angle = 0;
  v_angle_old = 0;
  v_flicking = 0;
  v_flick_angle_start = 0;
  v_flickvelocity = 0;
  v_flickvelocity_max = 20;
  v_flickfriction = 0.05;
  v_flicktime = 0;
  v_flicktime_cut = 45;
  v_scale = 2 / w * (W / 6 * 5);
  mask_scale = v_scale;
  v_xmove_sin = 0;
  v_xmove_sin_speed = 4;
  v_state = common::slide_entering;
  v_xoffset = -(w * v_scale);
}

void controller_flavour_wheel_classic::on_update() {
  // It leaves back out to the left, where it waits for the scene to change.
  if (v_state == common::slide_resting) {
    spin();
    return;
  }
  common::slide_update(v_state, v_xmove_sin, v_xmove_sin_speed, common::SlideExit::back);
  slide();
}

void controller_flavour_wheel_classic::slide() { x = v_xoffset * (1 - rt::dsin(v_xmove_sin)); }

void controller_flavour_wheel_classic::spin() {
  rt::World& w = world();
  const rt::PointerSample& p = w.pointer();

  // Grab: only on the disc itself, as it was drawn last frame.
  if (p.pressed && rt::point_in_mask_precise(w.assets().sprites[sprite_index], 0, x, y, mask_scale,
                                             mask_scale, mask_angle, p.x, p.y)) {
    v_flicking = 1;
    v_angle_old = v_angle;
    v_flick_angle_start = rt::point_direction(x, y, p.x, p.y);
    v_flick_angle_last = v_flick_angle_start;
    v_flick_turn = 0;
    v_flicktime = 0;
    v_flickvelocity = 0;
  }

  // Follow: the target turns as far as the finger has turned about the centre.
  if (v_flicking == 1) {
    ++v_flicktime;
    const double flickcurrentangle = rt::point_direction(x, y, p.x, p.y);
    follow_finger(flickcurrentangle);
    const double flickanglediff = v_flick_turn;
    if (!p.held) {
      // A quick hold leaves the wheel coasting at its average speed.
      if (v_flicktime < v_flicktime_cut)
        v_flickvelocity =
            std::clamp(flickanglediff / v_flicktime, -v_flickvelocity_max, v_flickvelocity_max);
      v_flicking = 0;
    }
    v_angle = v_angle_old - flickanglediff;
  }

  // Coast, slowing by a constant step a frame.
  if (v_flickvelocity != 0) {
    v_angle -= v_flickvelocity;
    if (std::abs(v_flickvelocity) > v_flickfriction)
      v_flickvelocity -= std::copysign(v_flickfriction, v_flickvelocity);
    else
      v_flickvelocity = 0;
  }

  v_anglecurrent += (v_angle - v_anglecurrent) * ease;
}

// The turn so far goes on by this frame's step, so it can pass half a turn
// and keep going. It is then snapped to the direct difference plus whole
// turns: under half a turn it is exactly that difference.
void controller_flavour_wheel_classic::follow_finger(double direction) {
  const double carried = v_flick_turn + rt::angle_difference(v_flick_angle_last, direction);
  const double direct = rt::angle_difference(v_flick_angle_start, direction);
  v_flick_turn = direct + 360 * std::round((carried - direct) / 360);
  v_flick_angle_last = direction;
}

// An image of the whole lexicon, its nine categories listed within it.
void controller_flavour_wheel_classic::on_describe(rt::Semantics& out) const {
  const double r = world().assets().sprites[sprite_index].width * v_scale / 2;
  rt::SemanticNode image;
  image.role = rt::Role::image;
  image.label = "Flavour wheel: the whole lexicon on one disc";
  image.x0 = x - r;
  image.y0 = y - r;
  image.x1 = x + r;
  image.y1 = y + r;
  image.arrows = true;
  if (out.title.empty()) out.title = "Flavour wheel";
  const int parent = out.add(image);
  const tree::Node* root = tree::find_node(tree::root_id);
  for (int i = 0; root && i < root->child_count; ++i) {
    rt::SemanticNode category = image;
    category.role = rt::Role::text;
    category.arrows = false;
    category.label = tree::find_node(root->children[i])->label;
    category.parent = parent;
    out.add(category);
  }
}

void controller_flavour_wheel_classic::on_draw(rt::Canvas& canvas) {
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, v_scale, v_scale, v_anglecurrent,
                               rt::c_white);
  mask_angle = v_anglecurrent;
}

// The back key ends the app; at rest, the arrows turn the wheel by one
// attribute's share (down and right clockwise, up and left back), easing
// there as it does after a drag, and Home brings it back to rest upright.
void controller_flavour_wheel_classic::on_key(int code) {
  if (code == rt::key_back) return world().end_app();
  if (v_state != common::slide_resting || v_flicking == 1) return;
  static const double segment = [] {
    int attributes = 0;
    for (const tree::Node& n : tree::nodes) attributes += n.kind == tree::NodeKind::leaf;
    return 360.0 / attributes;
  }();
  if (code == rt::key_down || code == rt::key_right) v_angle -= segment;
  if (code == rt::key_up || code == rt::key_left) v_angle += segment;
  if (code == rt::key_home) v_angle = 360 * std::round(v_angle / 360);
  if (code == rt::key_home || code == rt::key_down || code == rt::key_right || code == rt::key_up ||
      code == rt::key_left) {
    // A key takes the wheel out of a coast, on a whole number of shares.
    v_flickvelocity = 0;
    if (code != rt::key_home) v_angle = segment * std::round(v_angle / segment);
  }
}

}  // namespace wheel
