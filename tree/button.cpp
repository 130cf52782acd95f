#include "tree/button.h"

#include <algorithm>

#include "common/art.h"
#include "common/contrast.h"
#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "common/taps.h"
#include "lexicon/language.h"
#include "runtime/world.h"
#include "tree/builders.h"
#include "tree/controller_return.h"

namespace tree {

namespace {

constexpr double dead_corner = 160;  // bottom-right square of the screen that takes no tap

}  // namespace

void button::on_create() {
  sprite_index = common::spr_button;
  mask_index = common::spr_button_mask;
  v_button_state = common::slide_entering;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  v_button_size = 1;
  v_button_size_min = 1;
  v_button_size_max = 1.5;
  v_button_size_lerp = 0.05;
  // Stays hidden until the first update has worked out x from the slide.
  hidden = true;
}

void button::on_update() {
  if (v_button_state == common::slide_resting)
    take_tap_if_any();
  else if (common::slide_update(v_button_state, v_sin_angle, v_sin_angle_speed) ==
           common::Slide::gone) {
    if (v_button_state == button_chosen) {
      navigate();
      return;
    }
    remove();
  }
  const double W = common::globals(world()).W;
  x = common::slide_x(W / 2 - button_rest_shift, W, v_sin_angle, v_button_side);
  // A tap in this same update has already set 1.5, so the first size drawn is 1.475, then 1.45125:
  // each step closes a twentieth of the gap.
  v_button_size += (v_button_size_min - v_button_size) * v_button_size_lerp;
  hidden = false;
}

void button::take_tap_if_any() {
  // A drag of the list, the breadcrumb's entries and the tabs own their
  // gestures: their releases are no tap here.
  if (!common::tapped_on(*this, mask_index)) return;
  rt::World& w = world();
  const rt::PointerSample& p = w.pointer();
  const rt::View& v = w.view();
  if (p.x > v.view.x + v.view.w - dead_corner && p.y > v.view.y + v.view.h - dead_corner) return;

  if (v_button_tree != -1) {
    // Everything leaves toward the edge opposite to the one it came from; a
    // chosen button is an ordinary leaving one there, then marked chosen.
    w.send_out(rt::LeaveSide::opposite);
    w.with<controller_return>([](controller_return& r) { r.remove(); });
    v_button_state = button_chosen;
  }
  v_button_size = v_button_size_max;
}

void button::on_leave(rt::LeaveSide side) {
  if (side == rt::LeaveSide::at_once) return remove();
  v_button_state = common::slide_leaving;
  v_button_side = common::leave_side(v_button_side, side);
}

void button::navigate() {
  rt::World& w = world();
  // Members are still read below, so this relies on remove() leaving the object alive until the
  // method returns.
  remove();
  w.view().view.y = 0;
  run_builder(w, v_button_tree);
  if (auto& history = common::globals(w).history) history->emplace_back(v_button_text);
}

// Its tap area, labelled; it acts once it has come to rest.
void button::on_describe(rt::Semantics& out) const {
  rt::SemanticNode n = rt::node_over(world().assets().sprites[mask_index], x, y, rt::Role::button,
                                     lexicon::shown(v_button_text));
  n.activatable = v_button_state == common::slide_resting && v_button_tree != -1;
  n.leads = check_istree(v_button_tree) == 1 ? rt::Leads::list : rt::Leads::definition;
  out.add(n);
}

void button::on_draw(rt::Canvas& canvas) {
  const int f = check_istree(v_button_tree) == 1 ? 0 : 1;
  const double s = v_button_size;
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, s, s, 0, v_button_colour);
  common::draw_shadowed_sprite(canvas, common::spr_button_arrow, f, x, y, s, s, 0, v_button_colour);
  rt::TextStyle style;
  style.halign = rt::HAlign::center;
  style.valign = rt::VAlign::middle;
  style.xscale = style.yscale = s;
  const std::string_view label = lexicon::shown(v_button_text);
  // A label longer than any English one narrows to the bar, down to two
  // thirds of its size, and beyond that takes two lines: measured once.
  const rt::Font& font = canvas.assets().fonts[common::font_button];
  if (fitted_.data() != label.data() || fitted_.size() != label.size() ||
      !(fitted_font_ == rt::FontStamp::of(font))) {
    fitted_ = label;
    fitted_font_ = rt::FontStamp::of(font);
    const double room = canvas.assets().sprites[sprite_index].width - 48,
                 wide = font.line_width(label);
    fit_ = wide > room ? std::max(room / wide, 2.0 / 3.0) : 1;
    fit_wrap_ = wide > room && room / wide < fit_ ? room / fit_ : -1;
  }
  style.xscale = style.yscale = s * fit_;
  style.wrap_width = fit_wrap_;
  canvas.text(label_, common::font_button, x, y, label, style,
              common::text_colour_over(v_button_colour));
}

}  // namespace tree
