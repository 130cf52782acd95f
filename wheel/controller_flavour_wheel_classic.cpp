#include "wheel/controller_flavour_wheel_classic.h"

#include <algorithm>
#include <cmath>

#include "common/art.h"
#include "common/contrast.h"
#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "common/taps.h"
#include "lexicon/content.h"
#include "lexicon/language.h"
#include "lexicon/texts.h"
#include "runtime/input.h"
#include "runtime/math.h"
#include "runtime/world.h"
#include "tree/screen.h"
#include "wheel/button_toggle_to_new.h"
#include "wheel/wheel_layout.h"

namespace wheel {

namespace {
// A hold is a tap while it turns the wheel less than this many degrees and
// the finger strays less than a tap may from where it went down.
constexpr double tap_turn = 2;
using common::tap_stray;
// A + or - key zooms by this much: three steps from 1x to 3x.
const double key_zoom_step = rt::power(max_zoom, 1.0 / 3);
// Share of the way to the asked-for zoom the wheel covers a frame.
constexpr double zoom_ease = 0.3;

double distance(double x0, double y0, double x1, double y1) {
  return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

const std::vector<Segment>& segments() {
  static const std::vector<Segment> all = wheel_segments();
  return all;
}
}  // namespace

void controller_flavour_wheel_classic::on_create() {
  sprite_index = common::spr_flavour_wheel_classic;
  const double w = world().assets().sprites[sprite_index].width;
  const double W = common::globals(world()).W;
  v_scale = 2 / w * (W / 6 * 5);
  mask_scale = v_scale;
  v_xmove_sin = 0;
  v_xmove_sin_speed = 4;
  v_state = common::slide_entering;
  v_xoffset = -(w * v_scale);
  zoom = WheelZoom(W, common::globals(world()).H);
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

  zoom_input();
  const double cx = zoom.to_screen_x(x), cy = zoom.to_screen_y(y);

  // An open card takes the taps on it: one closes it.
  const std::optional<tree::ShownCard> card = tree::shown_card(w);
  const bool on_card = card && card->box.contains(p.x, p.y);
  if (on_card && p.tapped() && v_hold != Hold::pinching && card->resting) tree::close_card(w);

  // Grab: only on the disc itself, as it was drawn last frame. Zoomed, the
  // disc reaches under the tabs, which own their presses. A press that
  // stops a coast is no tap.
  if (p.pressed && !on_card && v_hold != Hold::pinching && !w.pointer_owned_by_other(*this) &&
      rt::point_in_mask_precise(w.assets().sprites[sprite_index], 0, mask_x, mask_y,
                                mask_scale * mask_zoom, mask_scale * mask_zoom, mask_angle, p.x,
                                p.y)) {
    set_hold(v_flickvelocity == 0 ? Hold::pressed : Hold::turning);
    v_tap_x = p.x;
    v_tap_y = p.y;
    grab(rt::point_direction(cx, cy, p.x, p.y));
  }

  if (held()) {
    follow(rt::point_direction(cx, cy, p.x, p.y));
    if (std::abs(v_flick_turn) >= tap_turn || distance(v_tap_x, v_tap_y, p.x, p.y) >= tap_stray)
      set_hold(Hold::turning);
    if (!p.held) {
      if (v_hold == Hold::pressed && p.tapped())
        if (const lexicon::Node* node = node_at(p.x, p.y)) read(*node);
      release();
      set_hold(Hold::none);
    }
  }

  step();
}

void controller_flavour_wheel_classic::set_hold(Hold hold) {
  v_hold = hold;
  v_flicking = held() ? 1 : 0;
}

// Two fingers zoom and pan at once; the mouse wheel and the keys ask for a
// zoom the wheel eases to. Nothing zooms while one finger turns the wheel.
void controller_flavour_wheel_classic::zoom_input() {
  rt::World& w = world();
  const rt::PointerSample& p = w.pointer();
  const rt::FrameInput& in = w.input();
  const double sx = in.second_x + w.view().view.x, sy = in.second_y + w.view().view.y;
  const double mx = (p.x + sx) / 2, my = (p.y + sy) / 2;
  const double spread = std::max(distance(p.x, p.y, sx, sy), 1.0);
  if (p.held && in.second_held) {
    // A finger that comes down anew starts the pinch from where things stand.
    if (v_hold != Hold::pinching || p.pressed || in.second_pressed) {
      // A second finger ends a hold where the wheel stands: no coast, no tap.
      set_hold(Hold::pinching);
      v_flickvelocity = 0;
      v_pinch_distance = spread;
      v_pinch_zoom = zoom.zoom();
      v_pinch_x = zoom.from_screen_x(mx);
      v_pinch_y = zoom.from_screen_y(my);
    }
    zoom.place(v_pinch_x, v_pinch_y, mx, my, v_pinch_zoom * spread / v_pinch_distance);
    v_zoom_goal = zoom.zoom();
    return;
  }
  if (v_hold == Hold::pinching) {
    if (!p.held && !in.second_held) set_hold(Hold::none);
    return;
  }
  if (held()) return;
  if (in.zoom != 1) {
    v_zoom_goal = clamp_zoom(v_zoom_goal * in.zoom);
    v_zoom_focus_x = in.zoom_x + w.view().view.x;
    v_zoom_focus_y = in.zoom_y + w.view().view.y;
  }
  if (zoom.zoom() != v_zoom_goal) {
    double next = zoom.zoom() * rt::power(v_zoom_goal / zoom.zoom(), zoom_ease);
    if (std::abs(rt::ln(v_zoom_goal / next)) < 0.002) next = v_zoom_goal;
    zoom.zoom_about(v_zoom_focus_x, v_zoom_focus_y, next);
  }
}

const lexicon::Node* controller_flavour_wheel_classic::node_at(double px, double py) const {
  const Segment* s =
      segment_at(segments(), distance(mask_x, mask_y, px, py) / (mask_scale * mask_zoom),
                 rt::point_direction(mask_x, mask_y, px, py) - mask_angle);
  return s ? s->node : nullptr;
}

// An attribute's card opens over the wheel, in place of any other; a
// category or sub-group opens the lists at its own list, by the mode switch.
void controller_flavour_wheel_classic::read(const lexicon::Node& node) {
  rt::World& w = world();
  if (node.kind == lexicon::NodeKind::branch) {
    switch_to_lists_at(w, node.id);
    return;
  }
  if (const auto card = tree::shown_card(w)) {
    if (card->header == node.label) return;
    tree::close_card(w);
  }
  // Where a leaf's card stands in the lists.
  tree::show_card(w, node, w.view().view.y);
}

void controller_flavour_wheel_classic::on_leave(rt::LeaveSide side) {
  if (side == rt::LeaveSide::at_once) return remove();
  v_state = common::slide_leaving;
}

// An image of the whole lexicon, its nine categories listed within it.
void controller_flavour_wheel_classic::on_describe(rt::Semantics& out) const {
  const double r = world().assets().sprites[sprite_index].width * v_scale * zoom.zoom() / 2;
  const double cx = zoom.to_screen_x(x), cy = zoom.to_screen_y(y);
  rt::SemanticNode image;
  image.role = rt::Role::image;
  image.label = lexicon::text(lexicon::Text::wheel_image);
  image.x0 = cx - r;
  image.y0 = cy - r;
  image.x1 = cx + r;
  image.y1 = cy + r;
  image.arrows = true;
  if (out.title.empty()) out.title = lexicon::text(lexicon::Text::flavour_wheel);
  const int parent = out.add(image);
  const lexicon::Node* root = lexicon::find_node(lexicon::root_id);
  for (int i = 0; root && i < root->child_count; ++i) {
    rt::SemanticNode category = image;
    category.role = rt::Role::text;
    category.arrows = false;
    category.label = lexicon::shown(lexicon::find_node(root->children[i])->label);
    category.parent = parent;
    out.add(category);
  }
}

// Zoomed, the disc is drawn without its names and they are set over it as
// text at the size they are shown, so they stay sharp.
void controller_flavour_wheel_classic::on_draw(rt::Canvas& canvas) {
  const double z = zoom.zoom();
  const double cx = zoom.to_screen_x(x), cy = zoom.to_screen_y(y);
  // The art's names are English: another language sets its own over the
  // plain disc at rest too.
  const bool plain = (z != 1 || lexicon::language()) &&
                     canvas.assets().sprites[common::spr_flavour_wheel_plain].width > 0;
  common::draw_shadowed_sprite(canvas, plain ? common::spr_flavour_wheel_plain : sprite_index, 0,
                               cx, cy, v_scale * z, v_scale * z, v_anglecurrent, rt::c_white);
  if (plain) draw_labels(canvas, cx, cy, v_scale * z);
  // At rest the names are in the wheel's art, and set as text as well for
  // hosts that show the wheel at more pixels than its art has.
  else if (canvas.assets().sprites[common::spr_flavour_wheel_plain].width > 0)
    canvas.finer(common::spr_flavour_wheel_plain, [&] { draw_labels(canvas, cx, cy, v_scale); });
  mask_angle = v_anglecurrent;
  mask_x = cx;
  mask_y = cy;
  mask_zoom = z;
}

// Each name from the font nearest above its shown size, turned with its
// segment; names wholly off the screen are left out.
void controller_flavour_wheel_classic::draw_labels(rt::Canvas& canvas, double cx, double cy,
                                                   double scale) {
  const rt::Assets& a = canvas.assets();
  constexpr int top = common::label_font_levels - 1;
  if (labels_.empty() || labels_language_ != lexicon::language()) {
    labels_language_ = lexicon::language();
    labels_ = wheel_labels(segments(), [&](LabelFace f, std::string_view text, double size) {
      const int id = (f == LabelFace::bold ? common::font_wheel_bold : common::font_wheel_semibold);
      return a.fonts[id + top].line_width(text) * size / common::label_font_sizes[top];
    });
    label_middles_.clear();
    for (const Label& l : labels_)
      label_middles_.push_back({rt::dcos(l.segment->mid()), rt::dsin(l.segment->mid())});
  }
  const double W = common::globals(world()).W, H = common::globals(world()).H;
  // Where each name lies, for leaving out those off the screen: its
  // segment's middle turned by the wheel, one sine and cosine a frame.
  const double ca = rt::dcos(v_anglecurrent), sa = rt::dsin(v_anglecurrent);
  for (std::size_t k = 0; k < labels_.size(); ++k) {
    const Label& l = labels_[k];
    const Segment& s = *l.segment;
    const double turn = s.mid() + v_anglecurrent;
    const double along = (s.inner + s.outer) / 2 * scale;
    const double reach = ((s.outer - s.inner) / 2 + l.size) * scale;
    const auto [cm, sm] = label_middles_[k];
    const double px = cx + along * (cm * ca - sm * sa), py = cy - along * (sm * ca + cm * sa);
    if (px + reach < 0 || px - reach > W || py + reach < 0 || py - reach > H) continue;
    const double shown = l.size * scale;
    int level = 0;
    while (level < top && common::label_font_sizes[level] < shown * 0.9) ++level;
    const int font =
        (l.face == LabelFace::bold ? common::font_wheel_bold : common::font_wheel_semibold) + level;
    const rt::Colour colour = common::text_colour_over(s.node->colour);
    for (int i = 0; i < l.line_count; ++i)
      canvas.turned_line(font, cx, cy, turn, cx + l.lines[i].x * scale,
                         cy + l.lines[i].baseline * scale, l.lines[i].text,
                         shown / common::label_font_sizes[level], colour);
  }
}

// The back key ends the app; at rest, the arrows turn the wheel by one
// attribute's share (down and right clockwise, up and left back), easing
// there as it does after a drag, and Home brings it back to rest upright.
void controller_flavour_wheel_classic::on_key(int code) {
  if (const auto card = tree::shown_card(world())) {
    // A card over the wheel is closed first, by back or Escape.
    if ((code == rt::key_back || code == rt::key_escape) && card->resting)
      tree::close_card(world());
    if (code == rt::key_back || code == rt::key_escape) return;
  }
  if (code == rt::key_back) return world().end_app();
  if (v_state != common::slide_resting || held()) return;
  static const double segment = attribute_share();
  if (code == rt::key_down || code == rt::key_right) v_angle -= segment;
  if (code == rt::key_up || code == rt::key_left) v_angle += segment;
  if (code == rt::key_home) v_angle = 360 * std::round(v_angle / 360);
  if (code == rt::key_zoom_in || code == rt::key_zoom_out) {
    // About the middle of the screen.
    v_zoom_goal =
        clamp_zoom(v_zoom_goal * (code == rt::key_zoom_in ? key_zoom_step : 1 / key_zoom_step));
    v_zoom_focus_x = common::globals(world()).W / 2;
    v_zoom_focus_y = common::globals(world()).H / 2;
    return;
  }
  if (code == rt::key_home || code == rt::key_down || code == rt::key_right || code == rt::key_up ||
      code == rt::key_left) {
    // A key takes the wheel out of a coast, on a whole number of shares.
    v_flickvelocity = 0;
    if (code != rt::key_home) v_angle = segment * std::round(v_angle / segment);
  }
}

}  // namespace wheel
