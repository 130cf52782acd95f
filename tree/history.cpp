#include "tree/history.h"

#include <algorithm>
#include <vector>

#include "common/art.h"
#include "common/globals.h"
#include "common/slide.h"
#include "lexicon/content.h"
#include "lexicon/language.h"
#include "lexicon/texts.h"
#include "runtime/font.h"
#include "runtime/input.h"
#include "runtime/math.h"
#include "runtime/world.h"
#include "tree/controller_return.h"

namespace tree {

namespace {

// The breadcrumb as drawn: every entry followed by the separator.
void append_trail(const std::vector<std::string>& trail, std::string& out) {
  for (const std::string& entry : trail) {
    out += lexicon::shown(entry);
    out += breadcrumb_separator;
  }
}

// "Up to FRUITY": what a reader says of the entry's way up, kept for the
// app's lifetime as every label of a description is.
std::string_view up_label(std::string_view entry) {
  if (const lexicon::Language* language = lexicon::language()) {
    // Each language's, made once: the languages outlive the app's screens.
    static std::vector<std::pair<const lexicon::Language*, std::vector<std::string>>> made;
    auto it =
        std::find_if(made.begin(), made.end(), [&](const auto& m) { return m.first == language; });
    if (it == made.end()) {
      std::vector<std::string> out;
      const std::string_view up = lexicon::text(lexicon::Text::up_to);
      out.push_back(lexicon::fill(up, lexicon::text(lexicon::Text::start)));
      out.push_back(lexicon::fill(up, lexicon::text(lexicon::Text::home)));
      for (const lexicon::Node& n : lexicon::nodes)
        out.push_back(n.label.empty() ? std::string() : lexicon::fill(up, lexicon::shown(n.label)));
      made.emplace_back(language, std::move(out));
      it = made.end() - 1;
    }
    const std::vector<std::string>& l = it->second;
    if (entry == "START") return l[0];
    if (entry == "Home") return l[1];
    for (std::size_t i = 0; i < lexicon::nodes.size(); ++i)
      if (!lexicon::nodes[i].label.empty() && lexicon::nodes[i].label == entry) return l[i + 2];
    return lexicon::text(lexicon::Text::up_a_level);
  }
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> out{"Up to START", "Up to Home"};
    for (const lexicon::Node& n : lexicon::nodes)
      if (!n.label.empty()) out.push_back("Up to " + std::string(n.label));
    return out;
  }();
  constexpr std::string_view up = "Up to ";
  for (const std::string& l : labels)
    if (std::string_view(l).substr(up.size()) == entry) return l;
  return "Up a level";
}

}  // namespace

void history::on_create() {
  v_button_state = common::slide_entering;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  depth = -1;  // over the lists, which scroll beneath it
  text_.reserve(256);
  drawn_.reserve(256);
}

void history::on_update() {
  if (v_button_state == common::slide_resting) take_tap_if_any();
  // Once sunk it rises again, in time for the next screen.
  if (common::slide_update(v_button_state, v_sin_angle, v_sin_angle_speed,
                           common::SlideExit::back) == common::Slide::gone)
    v_button_state = common::slide_entering;
}

// The back controller goes up in its own update, later in this frame, as it
// does for the back key: the slides are the back key's.
void history::take_tap_if_any() {
  rt::World& w = world();
  const rt::PointerSample& p = w.pointer();
  if (!p.tapped() || w.pointer_owned_by_other(*this)) return;
  const int levels = levels_at(p.x, p.y);
  if (levels == 0) return;
  if (controller_return* r = w.first<controller_return>()) r->go_up(levels);
}

bool history::on_claim(double px, double py) const { return levels_at(px, py) > 0; }

// It dips out of sight and rises again with the next screen; a screen built
// in place at once keeps it up.
void history::on_leave(rt::LeaveSide side) {
  if (side != rt::LeaveSide::at_once) v_button_state = common::slide_leaving;
}

int history::levels_at(double px, double py) const {
  if (v_button_state != common::slide_resting) return 0;
  for (std::size_t i = 0; i < target_count_; ++i)
    if (targets_[i].box.contains(px, py)) return targets_[i].levels;
  return 0;
}

void history::on_draw(rt::Canvas& canvas) {
  rt::World& w = world();
  target_count_ = 0;
  const auto& trail = common::globals(w).history;
  if (!trail || trail->empty()) return;
  text_.clear();
  append_trail(*trail, text_);

  const rt::Rect& v = w.view().view;
  const rt::Font& font = canvas.assets().fonts[common::font_history];
  rt::TextStyle style;
  style.wrap_width = v.w;
  const double h = drawn_.height(font, text_, style);
  const double dy = h - h * rt::dsin(v_sin_angle);
  const double top = v.y + v.h + dy - h;
  // Placed by its top edge: the height is known, so the canvas need not measure it again.
  canvas.text(drawn_, common::font_history, v.x, top, text_, style, rt::c_black);
  place_targets(font, v.x, top, v.w, trail->size());
}

// Each entry's area spans its words and half the separators beside it, and
// the line's height, the top line's reaching up to breadcrumb_target; narrow
// ones widen about their middle to breadcrumb_target. Lines lie
// line_height apart, so a wrapped breadcrumb's lower line keeps its own
// height: the lines above it take the taps above it.
void history::place_targets(const rt::Font& font, double left, double top, double wrap,
                            std::size_t entries) {
  const std::size_t n = std::min(entries, max_entries);
  if (n < 2) return;
  const std::string_view text = text_;
  const std::string_view sep = breadcrumb_separator;
  const double half_gap = font.line_width(sep) / 2;
  // Where each entry's words begin and end in the text.
  std::array<std::size_t, max_entries> begin{}, end{};
  std::size_t at = 0;
  for (std::size_t j = 0; j < n; ++j) {
    begin[j] = at;
    end[j] = text.find(sep, at);
    if (end[j] == std::string_view::npos) return;
    at = end[j] + sep.size();
  }
  rt::LineBreaker lines(font, text, wrap);
  rt::TextLine line;
  for (int k = 0; lines.next(line); ++k) {
    double y0 = top + k * font.line_height;
    const double y1 = y0 + font.line_height;
    if (k == 0) y0 = std::min(y0, y1 - breadcrumb_target);
    for (std::size_t j = 0; j + 1 < n; ++j) {
      const std::size_t b = std::max(begin[j], line.begin), e = std::min(end[j], line.end);
      if (b >= e || target_count_ == targets_.size()) continue;
      double x0 = left + font.line_width(text.substr(line.begin, b - line.begin));
      double x1 = left + font.line_width(text.substr(line.begin, e - line.begin));
      x0 = std::max(left, x0 - half_gap);
      x1 += half_gap;
      if (x1 - x0 < breadcrumb_target) {
        const double mid = (x0 + x1) / 2;
        x0 = std::max(left, mid - breadcrumb_target / 2);
        x1 = x0 + breadcrumb_target;
      }
      targets_[target_count_++] = {static_cast<int>(n - 1 - j), j, {x0, y0, x1, y1}};
    }
  }
}

// Runs before the frame's updates, so it sees the list as the last frame left it.
void history::on_key(int code) {
  if (code != rt::key_back) return;
  const auto& trail = common::globals(world()).history;
  if (trail && trail->size() <= 1) world().end_app();
}

// The screen's title is the breadcrumb path, entries joined as drawn; the
// entries that go up are the buttons of a navigation landmark.
void history::on_describe(rt::Semantics& out) const {
  const auto& trail = common::globals(world()).history;
  if (!trail || trail->empty()) return;
  append_trail(*trail, out.title);
  out.title.resize(out.title.size() - std::string_view(breadcrumb_separator).size());
  if (target_count_ == 0) return;

  rt::SemanticNode nav;
  nav.role = rt::Role::navigation;
  nav.label = lexicon::text(lexicon::Text::breadcrumb);
  nav.x0 = nav.y0 = 1e300;
  nav.x1 = nav.y1 = -1e300;
  for (std::size_t i = 0; i < target_count_; ++i) {
    const common::Box& b = targets_[i].box;
    nav.x0 = std::min(nav.x0, b.left);
    nav.y0 = std::min(nav.y0, b.top);
    nav.x1 = std::max(nav.x1, b.right);
    nav.y1 = std::max(nav.y1, b.bottom);
  }
  const int parent = out.add(nav);
  const controller_return* r = world().first<controller_return>();
  const bool armed = v_button_state == common::slide_resting && r && r->armed();
  std::size_t last_entry = max_entries;
  for (std::size_t i = 0; i < target_count_; ++i) {
    const Target& t = targets_[i];
    if (t.entry == last_entry) continue;  // the first line's part stands for a wrapped entry
    last_entry = t.entry;
    rt::SemanticNode b;
    b.role = rt::Role::button;
    b.label = up_label((*trail)[t.entry]);
    b.x0 = t.box.left;
    b.y0 = t.box.top;
    b.x1 = t.box.right;
    b.y1 = t.box.bottom;
    b.activatable = armed;
    b.leads = rt::Leads::up;
    b.parent = parent;
    out.add(b);
  }
}

void history::on_app_end() { common::destroy_history(world()); }

}  // namespace tree
