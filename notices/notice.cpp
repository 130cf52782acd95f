#include "notices/notice.h"

#include "common/art.h"
#include "common/card_text.h"
#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "lexicon/language.h"
#include "runtime/input.h"
#include "runtime/math.h"
#include "runtime/world.h"

namespace notices {

namespace {
constexpr double dimming = 0.75;  // black over the frozen screen
constexpr common::CardFonts card_fonts{common::font_textbox_header, common::font_textbox_body};
}  // namespace

void notice::setup(int delay, std::string_view header, std::string_view body, rt::Colour colour) {
  sprite_index = common::spr_textbox;
  v_textbox_state = common::slide_waiting;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  hidden = true;
  set_timer(0, delay);
  v_textbox_side = +1;
  v_textbox_header = header;
  v_textbox_body = body;
  v_textbox_colour = colour;
  v_surface = -1;
  persistent = true;  // it opens over whichever scene is current by then
  depth = -100;
}

void notice::on_timer(int) { open(); }

// The screen as the user saw it last becomes the backdrop, and everything
// else stands still until the notice has gone.
void notice::open() {
  rt::World& w = world();
  const rt::Rect& v = w.view().view;
  v_surface = w.surfaces().create(static_cast<int>(v.w), static_cast<int>(std::ceil(v.h)));
  w.surfaces().copy_last_frame(v_surface);
  w.deactivate_all_but(this);
  // The view stands still from now on: the card is centred on the screen as
  // it is, wherever the list was scrolled to.
  y = v.y + v.h / 2;
  v_textbox_state = common::slide_entering;
}

void notice::on_update() {
  rt::World& w = world();
  if (v_textbox_state == common::slide_resting) {
    const rt::PointerSample& p = w.pointer();
    if (const std::string_view page = p.tapped() ? on_page_at(p.x, p.y) : ""; !page.empty())
      w.open_page(page);
    else if (p.tapped() && rt::point_in_bbox(w.assets().sprites[sprite_index], x, y, p.x, p.y))
      v_textbox_state = common::slide_leaving;
    if (w.key_pressed(rt::key_escape)) v_textbox_state = common::slide_leaving;
  } else if (common::slide_update(v_textbox_state, v_sin_angle, v_sin_angle_speed) ==
             common::Slide::gone) {
    close();
    return;
  }
  const double W = common::globals(w).W;
  x = common::slide_x(w.view().view.x + W / 2, W, v_sin_angle, v_textbox_side);
  hidden = false;
}

bool notice::on_link(double px, double py) const {
  if (v_link_text.empty()) return false;
  return common::card_body_box(world().assets(), sprite_index, card_fonts, x, y,
                               lexicon::shown(v_textbox_body), v_link_text)
      .contains(px, py);
}

// Only the resting card's link opens its page.
std::string_view notice::on_page_at(double px, double py) const {
  return v_textbox_state == common::slide_resting && on_link(px, py) ? v_link_page : "";
}

void notice::close() {
  rt::World& w = world();
  remove();
  if (v_surface >= 0) w.surfaces().free(v_surface);
  v_surface = -1;
  w.reactivate_all();
}

// Once open, a dialog with its header as its name and its body as its text;
// a tap at its centre closes it once it rests.
void notice::on_describe(rt::Semantics& out) const {
  if (v_textbox_state == common::slide_waiting) return;
  const rt::Sprite& card = world().assets().sprites[sprite_index];
  // Set in English before a language came (the browser's arrives after the
  // first frame), a notice shows in it all the same.
  const std::string_view header = lexicon::shown(v_textbox_header);
  const std::string_view body = lexicon::shown(v_textbox_body);
  rt::SemanticNode dialog = rt::node_over(card, x, y, rt::Role::dialog, header);
  dialog.activatable = v_textbox_state == common::slide_resting;
  out.title = header;  // the notice is the whole screen while it shows
  const int d = out.add(dialog);
  rt::SemanticNode text = rt::node_over(card, x, y, rt::Role::text, body);
  text.parent = d;
  out.add(text);
  if (v_link_text.empty()) return;
  // The link is a button of its own, over the words a tap opens the page on.
  const rt::TextBox box =
      common::card_body_box(world().assets(), sprite_index, card_fonts, x, y, body, v_link_text);
  rt::SemanticNode link;
  link.role = rt::Role::button;
  link.label = v_link_text;
  link.x0 = box.x0;
  link.y0 = box.y0;
  link.x1 = box.x1;
  link.y1 = box.y1;
  link.activatable = dialog.activatable && box.x1 > box.x0;
  link.leads = rt::Leads::page;
  link.parent = d;
  out.add(link);
}

void notice::on_draw(rt::Canvas& canvas) {
  rt::World& w = world();
  if (v_surface >= 0 && w.surfaces().exists(v_surface)) {
    // The copy holds the screen, so it goes where the screen is in the scene.
    const rt::Rect& v = w.view().view;
    canvas.surface(v_surface, v.x, v.y);
    canvas.rect(v.x, v.y, v.x + v.w, v.y + v.h, rt::c_black, dimming);
  }
  common::draw_shadowed_sprite(canvas, sprite_index, 0, x, y, 1, 1, 0, v_textbox_colour);
  common::draw_card_text(canvas, text_, sprite_index, card_fonts, x, y,
                         lexicon::shown(v_textbox_header), lexicon::shown(v_textbox_body),
                         v_textbox_colour);
}

}  // namespace notices
