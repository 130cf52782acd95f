#include "wheel/toggle_button.h"

#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "common/taps.h"
#include "lexicon/texts.h"
#include "runtime/world.h"
#include "wheel/wheel_unavailable.h"

namespace wheel {

namespace {
constexpr double shadow_offset = 8;
constexpr rt::Colour dimmed{110, 110, 110};  // the tint of a tab that cannot switch
}  // namespace

void toggle_button::setup(int sprite, int edge, std::string_view next_scene) {
  sprite_index = sprite;
  v_edge = edge;
  v_next_scene = next_scene;
  v_button_state = common::slide_entering;
  v_xoffset = v_edge * world().assets().sprites[sprite_index].width;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  hidden = true;  // placed by its first update
}

void toggle_button::on_update() {
  if (v_button_state == common::slide_resting) {
    if (common::tapped_on(*this, sprite_index)) {
      if (v_unavailable)
        say_unavailable();
      else
        switch_now();
    }
  } else if (common::slide_update(v_button_state, v_sin_angle, v_sin_angle_speed) ==
             common::Slide::gone) {
    switch_scene();
    return;
  }
  const double b = world().assets().sprites[sprite_index].width;
  const double W = common::globals(world()).W;
  const double rest = v_edge < 0 ? b / 2 : W - b / 2;
  x = rest + v_xoffset * (1 - rt::dsin(v_sin_angle));
  hidden = false;
}

bool toggle_button::switch_now() {
  if (v_button_state != common::slide_resting || v_unavailable) return false;
  // Everything leaves to the right, whichever side it came from; the wheel
  // goes its own way.
  world().send_out(rt::LeaveSide::right);
  v_button_state = common::slide_leaving;
  return true;
}

bool toggle_button::on_claim(double px, double py) const {
  return !hidden && rt::point_in_bbox(world().assets().sprites[sprite_index], x, y, px, py);
}

// One card at a time: a second tap before it opens adds none.
void toggle_button::say_unavailable() {
  rt::World& w = world();
  if (w.first<wheel_unavailable>()) return;
  const rt::Rect& v = w.view().view;
  w.create<wheel_unavailable>(v.x + v.w / 2, v.y + v.h / 2);
}

void toggle_button::switch_scene() {
  rt::World& w = world();
  remove();
  w.view().view.y = 0;
  if (auto& trail = common::globals(w).history) {
    trail->clear();
    trail->emplace_back("Home");
  }
  w.goto_scene(v_next_scene);
}

// The switch to the wheel, or back to the lists, by what it leads to.
void toggle_button::on_describe(rt::Semantics& out) const {
  rt::SemanticNode n = rt::node_over(
      world().assets().sprites[sprite_index], x, y, rt::Role::button,
      lexicon::text(v_edge < 0 ? lexicon::Text::flavour_wheel : lexicon::Text::back_to_lists));
  n.activatable = v_button_state == common::slide_resting;
  n.leads = rt::Leads::screen;
  out.add(n);
}

void toggle_button::on_draw(rt::Canvas& canvas) {
  // The right-hand button is the left-hand art mirrored; its shadow still
  // falls to the right and down.
  const double xscale = v_edge < 0 ? 1 : -1;
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, xscale, 1, 0,
                               v_unavailable ? dimmed : rt::c_white, shadow_offset);
}

}  // namespace wheel
