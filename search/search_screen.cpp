#include "search/search_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ambience/controller_background.h"
#include "common/art.h"
#include "common/contrast.h"
#include "common/globals.h"
#include "common/shadowed_sprite.h"
#include "common/slide.h"
#include "common/taps.h"
#include "lexicon/everyday_words.h"
#include "lexicon/language.h"
#include "lexicon/texts.h"
#include "notices/disclaimer.h"
#include "notices/whats_new.h"
#include "runtime/input.h"
#include "runtime/utf8.h"
#include "runtime/world.h"
#include "search/language_choice.h"
#include "tree/screen.h"
#include "wheel/button_toggle_to_new.h"

namespace search {

namespace {

constexpr rt::Colour ink{40, 36, 32};       // the field's text
constexpr rt::Colour faint{130, 124, 118};  // its hint
constexpr rt::Colour tab_dark{52, 48, 43};  // as the tabs are drawn
constexpr double bar_half_height = 52;
constexpr double bar_half_width = 288;
constexpr double arrow_room = 96;  // the arrow's part of a list button's tap area
constexpr double close_radius = 28;
constexpr double text_left = 52;   // where the typed text starts, px from the screen's left
constexpr double text_room = 510;  // how wide it may run before its start scrolls away

constexpr std::string_view hint =
    "Type a flavour's name, or an everyday word such as smoke, toast or wine.";
// Above results found once a word was corrected, before the query as taken.
constexpr std::string_view corrected_lead = "Showing results for ";
constexpr double corrected_y = 170;  // its middle, between the field and the first result
// Room for the longest label and second line (a path, or a note that found
// the result), so a new screen of results does not grow the rows' caches as
// it draws.
std::size_t longest_label() {
  static const std::size_t n = [] {
    std::size_t most = 0;
    for (const lexicon::Node& node : lexicon::nodes) most = std::max(most, node.label.size());
    return most;
  }();
  return n;
}
std::size_t longest_second_line() {
  static const std::size_t n = [] {
    std::size_t most = 0;
    for (const lexicon::Node& node : lexicon::nodes) most = std::max(most, path_of(node).size());
    for (const lexicon::EverydayWord& e : lexicon::everyday_words())
      most = std::max(most, std::string_view("like ").size() + e.words.size());
    return most;
  }();
  return n;
}

double close_x(double W) { return W - 40; }
// Where the bars' anchors rest, as a list's buttons do, their arrows beside them.
double bar_x(double W) { return tree::list_x(W); }

}  // namespace

void search_screen::on_create() {
  rt::World& w = world();
  depth = -1000;  // over everything else
  v_state = common::slide_entering;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  v_side = +1;
  v_chosen = -1;
  v_query.reserve(max_query + 4);
  // A language's texts run longer than the English, in bytes at least.
  for (rt::TextCache& c : label_text_) c.reserve(4 * longest_label());
  for (rt::TextCache& c : path_text_) c.reserve(4 * longest_second_line());
  field_text_.reserve(2 * max_query);
  note_text_.reserve(4 * hint.size());
  language_text_.reserve(64);
  language_note_.reserve(64);
  corrected_text_.reserve(corrected_lead.size() + max_query);
  corrected_line_.reserve(corrected_lead.size() + max_query);
  for (std::string& line : corrected_said_) line.reserve(corrected_lead.size() + max_query);
  v_count = 0;
  v_scroll = 0;
  v_blink = 0;
  v_born = w.frame();
  const rt::Rect& v = w.view().view;
  v_surface = w.surfaces().create(static_cast<int>(v.w), static_cast<int>(std::ceil(v.h)));
  w.surfaces().copy_last_frame(v_surface);
  // The screen beneath waits, exactly as it is, behind the live backdrop;
  // the start-up notices keep their time and open over the search.
  const rt::Element* kept[] = {w.first<ambience::controller_background>(),
                               w.first<notices::disclaimer>(), w.first<notices::whats_new>()};
  w.deactivate_all_but(this, kept);
}

double search_screen::left() const {
  return x + v_side * common::globals(world()).W * (1 - rt::dsin(v_sin_angle));
}

double search_screen::row_y(std::size_t i) const {
  return y + first_row + static_cast<double>(i) * row_gap - v_scroll;
}

void search_screen::on_update() {
  rt::World& w = world();
  ++v_blink;
  if (v_state != common::slide_resting) {
    if (common::slide_update(v_state, v_sin_angle, v_sin_angle_speed) == common::Slide::gone)
      return finish();
  }
  if (v_state == common::slide_leaving) return;
  // Typing counts from the frame after the one that opened the screen: a
  // letter that opened it is in already.
  const rt::FrameInput& in = w.input();
  if (w.frame() != v_born) {
    if (in.text_cleared && !v_query.empty()) {
      v_query.clear();
      search();
    }
    for (int i = 0; i < in.text_count; ++i) type(in.text[static_cast<std::size_t>(i)]);
  }
  if (v_state == common::slide_resting) take_pointer();
}

void search_screen::type(char32_t c) {
  if (!rt::typable(static_cast<int>(c))) return;
  v_choosing = false;
  char bytes[4];
  const std::size_t n = rt::utf8_encode(c, bytes);
  if (v_query.size() + n > max_query) return;  // the field is full
  v_query.append(bytes, n);
  v_blink = 0;
  search();
}

// The last character, all its bytes.
void search_screen::erase() {
  while (!v_query.empty() && (static_cast<unsigned char>(v_query.back()) & 0xC0) == 0x80)
    v_query.pop_back();
  if (!v_query.empty()) v_query.pop_back();
  v_blink = 0;
  search();
}

void search_screen::search() {
  v_count = find(v_query, v_results, &v_corrected);
  v_scroll = 0;
  corrected_line_.clear();
  if (v_corrected.size > 0) corrected_line_.assign(corrected_lead).append(v_corrected.view());
}

std::string_view search_screen::second_line(std::size_t i) const {
  const Result& r = v_results[i];
  return r.match == Match::everyday ? r.reason : path_of(*r.node);
}

// What a reader hears of a result: its name and where it is, or what found it.
std::string_view search_screen::spoken(std::size_t i) const {
  const Result& r = v_results[i];
  return r.match == Match::everyday ? r.spoken : spoken_of(*r.node);
}

void search_screen::on_key(int code) {
  if (v_state == common::slide_leaving) return;
  if (code == rt::key_back) {
    if (choosing())
      v_choosing = false;  // back to the hint
    else if (v_query.empty())
      close();
    else
      erase();
  } else if (code == rt::key_escape) {
    close();
  } else if (code == rt::key_enter && v_count > 0) {
    choose(0);
  }
}

// Still sliding in, it goes back out the way it came, from where it is.
void search_screen::close() {
  v_chosen = -1;
  leave(+1);
}

// It leaves to the left, the way a list leaves for the next one (to the
// right while it is still sliding in).
void search_screen::choose(int index) {
  v_chosen = v_results[static_cast<std::size_t>(index)].node->id;
  leave(v_state == common::slide_resting ? -1 : v_side);
}

void search_screen::leave(int side) {
  if (v_state == common::slide_entering) v_sin_angle = 180 - v_sin_angle;
  v_side = side;
  v_state = common::slide_leaving;
}

// Drags scroll the results; a tap on one opens it, on the close button
// closes the screen.
void search_screen::take_pointer() {
  rt::World& w = world();
  const rt::PointerSample& p = w.pointer();
  const double H = common::globals(w).H, W = common::globals(w).W;
  if (p.pressed) {
    v_press_y = p.y;
    v_press_scroll = v_scroll;
    v_dragging = false;
  }
  if (p.held || p.released) {
    if (std::abs(p.y - v_press_y) >= common::tap_stray) v_dragging = true;
    const double bottom = first_row + static_cast<double>(row_count()) * row_gap - row_gap / 2 + 24;
    const double most = std::max(0.0, bottom - H);
    if (v_dragging) v_scroll = std::clamp(v_press_scroll - (p.y - v_press_y), 0.0, most);
  }
  if (!p.tapped() || v_dragging) return;
  const double sx = p.x - x, sy = p.y - y;
  const double cx = sx - close_x(W), cy = sy - field_y;
  if (std::sqrt(cx * cx + cy * cy) <= close_radius + 8) return close();
  if (v_query.empty()) return tap_language(sx, sy);
  // A result takes taps over its bar and its arrow, as a list button does.
  if (sy < first_row - row_gap / 2 || sx < bar_x(W) - bar_half_width ||
      sx >= bar_x(W) + bar_half_width + arrow_room)
    return;
  for (std::size_t i = 0; i < v_count; ++i)
    if (std::abs(p.y - row_y(i)) <= bar_half_height) return choose(static_cast<int>(i));
}

// Back to the screen beneath, and on to a chosen result: in the lists its
// screen is built as browsing there would, from the wheel the mode switch
// takes the lists there.
void search_screen::finish() {
  rt::World& w = world();
  const int chosen = v_chosen;
  if (v_surface >= 0) w.surfaces().free(v_surface);
  v_surface = -1;
  w.reactivate_all();
  remove();
  if (chosen < 0) return;
  if (tree::lists_shown(w))
    tree::open_lists_at(w, chosen);
  else
    wheel::switch_to_lists_at(w, chosen);
}

void search_screen::on_draw(rt::Canvas& canvas) {
  rt::World& w = world();
  const double W = common::globals(w).W, H = common::globals(w).H;
  const double l = left();
  const rt::Assets& a = canvas.assets();
  // The screen it covers slides away to the left as it comes, and back as
  // it goes; not when a result takes the search away to the left.
  const bool covered =
      v_state == common::slide_resting || (v_state == common::slide_leaving && v_side < 0);
  if (!covered && v_surface >= 0 && w.surfaces().exists(v_surface))
    canvas.surface(v_surface, x - W * rt::dsin(v_sin_angle), y);
  rt::TextStyle centred;
  centred.halign = rt::HAlign::center;
  centred.valign = rt::VAlign::middle;

  // The results, then the field over any that scroll beneath it.
  for (std::size_t i = 0; i < v_count; ++i) {
    const double ry = row_y(i);
    if (ry < y + first_row - row_gap / 2 || ry - bar_half_height > y + H) continue;
    const lexicon::Node& n = *v_results[i].node;
    const double cx = l + bar_x(W);
    common::draw_shadowed_sprite(canvas, common::spr_button, 0, cx, ry, 1, 1, 0, n.colour);
    common::draw_shadowed_sprite(canvas, common::spr_button_arrow,
                                 n.kind == lexicon::NodeKind::branch ? 0 : 1, cx, ry, 1, 1, 0,
                                 n.colour);
    const rt::Colour text = common::text_colour_over(n.colour);
    const std::string_view path = second_line(i);
    rt::TextCache& label = label_text_[i % row_slots];
    if (path.empty()) {
      canvas.text(label, common::font_button, cx, ry, lexicon::shown(n.label), centred, text);
      continue;
    }
    rt::TextStyle small = centred;
    small.xscale = small.yscale = 0.85;
    canvas.text(label, common::font_button, cx, ry - 15, lexicon::shown(n.label), small, text);
    small.xscale = small.yscale = 0.8;
    canvas.text(path_text_[i % row_slots], common::font_history, cx, ry + 26, path, small, text);
  }

  // The field: a white bar, the text (its start scrolled away when it runs
  // long) and the caret, or a hint while it is empty.
  const double fy = y + field_y;
  common::draw_shadowed_sprite(canvas, common::spr_button, 0, l + bar_x(W), fy, 1, 1, 0,
                               rt::c_white);
  // In English the fonts hold printable ASCII alone, and a letter with an
  // accent shows as its plain one; a language's fonts hold its own letters.
  std::array<char, max_query * 2> shown{};
  std::string_view text =
      lexicon::language()
          ? std::string_view(v_query)
          : std::string_view(shown.data(), plain_text(v_query, shown.data(), shown.size()));
  const rt::Font& font = a.fonts[common::font_button];
  while (!text.empty() && font.line_width(text) > text_room) {
    std::size_t next = 0;
    rt::utf8_next(text, next);  // a whole character at a time
    text.remove_prefix(next);
  }
  rt::TextStyle field;
  field.valign = rt::VAlign::middle;
  if (text.empty())
    canvas.text(field_text_, common::font_button, l + text_left, fy,
                lexicon::text(lexicon::Text::find_a_flavour), field, faint);
  else
    canvas.text(field_text_, common::font_button, l + text_left, fy, text, field, ink);
  if (v_blink % 60 < 30) {
    const double cx = l + text_left + font.line_width(text) + 3;
    canvas.rect(cx, fy - 24, cx + 3, fy + 24, ink);
  }
  // The close button: a dark disc with a cross.
  canvas.circle(l + close_x(W), fy, close_radius, tab_dark);
  const rt::Font& cross = a.fonts[common::font_button];
  const rt::Glyph& plus = cross.glyph('+');
  const double gx = (plus.x0 + plus.x1) / 2, gy = (plus.y0 + plus.y1) / 2;
  canvas.turned_line(common::font_button, l + close_x(W), fy, 45, l + close_x(W) - gx, fy - gy, "+",
                     1, rt::c_white);

  // What the search has to say when it lists nothing, and the languages.
  rt::TextStyle note = centred;
  note.wrap_width = 2 * bar_half_width - 40;
  if (v_query.empty()) {
    draw_languages(canvas, l, W, H);
    if (!choosing())
      canvas.text(note_text_, common::font_textbox_body, l + bar_x(W), y + first_row,
                  lexicon::text(lexicon::Text::search_hint), note, ink);
  } else if (v_count == 0)
    canvas.text(note_text_, common::font_textbox_body, l + bar_x(W), y + first_row,
                lexicon::text(lexicon::Text::no_match), note, ink);
  else if (v_corrected.size > 0 && v_scroll <= 0) {
    canvas.text(corrected_text_, common::font_history, l + bar_x(W), y + corrected_y,
                corrected_line_, centred, ink);
  }
}

// A search box, its results as a list of buttons, and the close button.
void search_screen::on_describe(rt::Semantics& out) const {
  rt::World& w = world();
  const double W = common::globals(w).W, H = common::globals(w).H;
  const double l = left();
  out.title = lexicon::text(lexicon::Text::search);
  rt::SemanticNode box;
  box.role = rt::Role::search_box;
  box.label = lexicon::text(lexicon::Text::find_a_flavour);
  box.x0 = l + bar_x(W) - bar_half_width;
  box.x1 = l + bar_x(W) + bar_half_width;
  box.y0 = y + field_y - bar_half_height;
  box.y1 = y + field_y + bar_half_height;
  out.add(box);
  if (v_count == 0 && !choosing()) {
    rt::SemanticNode none = box;
    none.role = rt::Role::text;
    none.label =
        lexicon::text(v_query.empty() ? lexicon::Text::search_hint : lexicon::Text::no_match);
    none.y0 = y + first_row - bar_half_height;
    none.y1 = y + first_row + bar_half_height;
    out.add(none);
  }
  if (v_query.empty()) describe_languages(out, l, W, H);
  if (v_count > 0 && v_corrected.size > 0) {
    // A description keeps the last one's labels to compare: each is written
    // in the other of two lines, so the last stays as it was.
    std::string& said = corrected_said_[said_ = 1 - said_];
    said = corrected_line_;
    rt::SemanticNode note = box;
    note.role = rt::Role::text;
    note.label = said;
    note.y0 = y + corrected_y - 20;
    note.y1 = y + corrected_y + 20;
    out.add(note);
  }
  if (v_count > 0) {
    rt::SemanticNode list = box;
    list.role = rt::Role::list;
    list.label = lexicon::text(lexicon::Text::results);
    list.y0 = y + first_row - row_gap / 2;
    list.y1 = y + H;
    const int parent = out.add(list);
    for (std::size_t i = 0; i < v_count; ++i) {
      const double ry = row_y(i);
      if (ry < y + first_row - row_gap / 2 || ry + bar_half_height > y + H) continue;
      const lexicon::Node& n = *v_results[i].node;
      rt::SemanticNode b;
      b.role = rt::Role::button;
      b.label = spoken(i);
      b.x0 = l + bar_x(W) - bar_half_width;
      b.x1 = l + bar_x(W) + bar_half_width + arrow_room;
      b.y0 = ry - bar_half_height;
      b.y1 = ry + bar_half_height;
      b.activatable = v_state == common::slide_resting;
      b.leads = n.kind == lexicon::NodeKind::branch ? rt::Leads::list : rt::Leads::definition;
      b.parent = parent;
      out.add(b);
    }
  }
  rt::SemanticNode close;
  close.role = rt::Role::button;
  close.label = lexicon::text(lexicon::Text::close_search);
  close.x0 = l + close_x(W) - close_radius;
  close.x1 = l + close_x(W) + close_radius;
  close.y0 = y + field_y - close_radius;
  close.y1 = y + field_y + close_radius;
  close.activatable = v_state == common::slide_resting;
  close.leads = rt::Leads::screen;
  out.add(close);
}

std::size_t search_screen::row_count() const {
  return choosing() ? lexicon::languages.size() : v_count;
}

namespace {

constexpr rt::Colour language_tint{214, 208, 198};  // the languages' bars; the one on is white

// "Language: English": the button's name for a reader, made once for each
// language, as a description's labels live as long as the app.
std::string_view language_button_label() {
  static std::array<std::string, lexicon::languages.size()> made;
  std::string& m = made[static_cast<std::size_t>(language_on())];
  if (m.empty())
    m = lexicon::fill("{}: {}", lexicon::text(lexicon::Text::language),
                      lexicon::languages[static_cast<std::size_t>(language_on())].own_name);
  return m;
}

}  // namespace

// The button under the hint opens the list; a language's bar chooses it and
// closes the list (the one on changes nothing).
void search_screen::tap_language(double sx, double sy) {
  const double W = common::globals(world()).W;
  if (sx < bar_x(W) - bar_half_width || sx >= bar_x(W) + bar_half_width + arrow_room) return;
  if (!choosing()) {
    if (std::abs(sy - language_row) <= bar_half_height) {
      v_choosing = true;
      v_scroll = 0;
    }
    return;
  }
  for (std::size_t i = 0; i < lexicon::languages.size(); ++i)
    if (std::abs(y + sy - row_y(i)) <= bar_half_height) {
      // The list closes on the button, which then names the language chosen.
      v_choosing = false;
      choose_language(world(), static_cast<int>(i));
      return;
    }
}

void search_screen::draw_languages(rt::Canvas& canvas, double l, double W, double H) {
  rt::TextStyle name;
  name.halign = rt::HAlign::center;
  name.valign = rt::VAlign::middle;
  const double cx = l + bar_x(W);
  if (!choosing()) {
    const double ry = y + language_row;
    common::draw_shadowed_sprite(canvas, common::spr_button, 0, cx, ry, 1, 1, 0, language_tint);
    common::draw_shadowed_sprite(canvas, common::spr_button_arrow, 0, cx, ry, 1, 1, 0,
                                 language_tint);
    const rt::Colour text = common::text_colour_over(language_tint);
    name.xscale = name.yscale = 0.85;
    canvas.text(language_text_, common::font_language, cx, ry - 15,
                lexicon::languages[static_cast<std::size_t>(language_on())].own_name, name, text);
    name.xscale = name.yscale = 0.8;
    canvas.text(language_note_, common::font_history, cx, ry + 26,
                lexicon::text(lexicon::Text::language), name, text);
    return;
  }
  for (std::size_t i = 0; i < lexicon::languages.size(); ++i) {
    const double ry = row_y(i);
    if (ry < y + first_row - row_gap / 2 || ry - bar_half_height > y + H) continue;
    const rt::Colour tint = static_cast<int>(i) == language_on() ? rt::c_white : language_tint;
    common::draw_shadowed_sprite(canvas, common::spr_button, 0, cx, ry, 1, 1, 0, tint);
    canvas.text(label_text_[i % row_slots], common::font_language, cx, ry,
                lexicon::languages[i].own_name, name, common::text_colour_over(tint));
  }
}

void search_screen::describe_languages(rt::Semantics& out, double l, double W, double H) const {
  const bool resting = v_state == common::slide_resting;
  rt::SemanticNode b;
  b.role = rt::Role::button;
  b.x0 = l + bar_x(W) - bar_half_width;
  b.x1 = l + bar_x(W) + bar_half_width + arrow_room;
  b.activatable = resting;
  if (!choosing()) {
    b.label = language_button_label();
    b.y0 = y + language_row - bar_half_height;
    b.y1 = y + language_row + bar_half_height;
    b.leads = rt::Leads::list;
    out.add(b);
    return;
  }
  rt::SemanticNode list = b;
  list.role = rt::Role::list;
  list.label = lexicon::text(lexicon::Text::choose_language);
  list.activatable = false;
  list.y0 = y + first_row - row_gap / 2;
  list.y1 = y + H;
  b.parent = out.add(list);
  b.leads = rt::Leads::screen;
  for (std::size_t i = 0; i < lexicon::languages.size(); ++i) {
    const double ry = row_y(i);
    if (ry < y + first_row - row_gap / 2 || ry + bar_half_height > y + H) continue;
    b.label = lexicon::languages[i].own_name;
    b.y0 = ry - bar_half_height;
    b.y1 = ry + bar_half_height;
    out.add(b);
  }
}

}  // namespace search
