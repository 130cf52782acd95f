/*
 * Holds the keyboard's focus as a node's role and label, and looks its index up again in each
 * frame's description, where the node may have moved. before_frame takes in pointer presses and a
 * screen reader's focus. after_frame then describes the frame just run, tells a new screen by its
 * title's hash, steps or settles the focus, stores its place for that screen, draws the ring and
 * returns the tap due, if any. While the ring is hidden it returns before describing, so the index
 * and screen stay as they last were.
 */
#include "app/keyboard.h"

#include <algorithm>

#include "runtime/draw_hash.h"

namespace app {

namespace {

// Nothing is sliding: every button and dialog can be acted on.
bool at_rest(const rt::Semantics& s) {
  return std::all_of(s.nodes.begin(), s.nodes.end(), [](const rt::SemanticNode& n) {
    return n.activatable || (n.role != rt::Role::button && n.role != rt::Role::dialog);
  });
}

}  // namespace

int Keyboard::find(const rt::Semantics& s, const Mark& m) {
  if (!m.set) return -1;
  for (std::size_t i = 0; i < s.nodes.size(); ++i) {
    const rt::SemanticNode& n = s.nodes[i];
    // The first match wins where two nodes share role and label.
    if (n.role == m.role && n.label == m.label && rt::takes_focus(n)) return static_cast<int>(i);
  }
  return -1;
}

void Keyboard::take(const rt::Semantics& s, int index) {
  index_ = index;
  const rt::SemanticNode& n = s.nodes[static_cast<std::size_t>(index)];
  focus_ = {true, n.role, n.label};
}

void Keyboard::before_frame(const rt::FrameInput& in, bool own_press, const rt::World& world,
                            rt::Semantics& s) {
  // Only the ring goes: focus_ stays, so a later key can pick up from the same node.
  if (in.pressed && !own_press) shown_ = false;
  if (in.focus < 0) return;
  // The host read the description as the last frame left it: so is it now.
  world.describe(s);
  if (static_cast<std::size_t>(in.focus) < s.nodes.size() &&
      rt::takes_focus(s.nodes[static_cast<std::size_t>(in.focus)])) {
    take(s, in.focus);
    shown_ = true;
    // Marks this screen as already arrived at, or after_frame would take it for a new one and
    // settle the focus elsewhere.
    screen_ = rt::hash_text_bytes(s.title);
    arriving_ = false;
  }
}

// Where the focus was on this screen, if that is still here; else the
// screen's first button that is its own (not the mode switch, nor the
// breadcrumb's way up); else nowhere.
void Keyboard::settle(const rt::Semantics& s) {
  for (const Place& p : places_)
    if (p.screen == screen_ && p.mark.set) {
      const int i = find(s, p.mark);
      if (i >= 0) return take(s, i);
    }
  for (std::size_t i = 0; i < s.nodes.size(); ++i) {
    const rt::SemanticNode& n = s.nodes[i];
    if (rt::takes_focus(n) && !(n.parent < 0 && n.leads == rt::Leads::screen) &&
        n.leads != rt::Leads::up)
      return take(s, static_cast<int>(i));
  }
  index_ = -1;
  focus_ = {};
}

// A dialog's place is not kept: once it closes the screen beneath gets its own back.
void Keyboard::remember() {
  if (index_ < 0 || focus_.role == rt::Role::dialog) return;
  for (Place& p : places_)
    if (p.screen == screen_) {
      p.mark = focus_;
      return;
    }
  // Slots are reused in turn: with 16 of them, the seventeenth screen stored replaces the first.
  places_[next_place_] = {screen_, focus_};
  next_place_ = (next_place_ + 1) % places_.size();
}

void Keyboard::move(const rt::Semantics& s, int step) {
  const int n = static_cast<int>(s.nodes.size());
  int i = index_;
  for (int tried = 0; tried < n; ++tried) {
    // With no focus, a forward step starts at the first node and a backward one at the last.
    // Adding n keeps the remainder from going negative: of 5 nodes, back from 0 gives (0 - 1 + 5)
    // % 5 = 4. After n tries without a taker the focus stays put.
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (rt::takes_focus(s.nodes[static_cast<std::size_t>(i)])) return take(s, i);
  }
}

int Keyboard::acting(const rt::FrameInput& in, const rt::Semantics& s) const {
  if (!shown_ || !(in.key(rt::key_enter) || in.key(rt::key_space))) return -1;
  const int i = find(s, focus_);
  return i >= 0 && s.nodes[static_cast<std::size_t>(i)].activatable ? i : -1;
}

Keyboard::Tap Keyboard::after_frame(const rt::FrameInput& in, rt::World& world, rt::Semantics& s,
                                    bool typing) {
  const bool act = in.key(rt::key_enter) || in.key(rt::key_space);
  const bool arrow =
      in.key(rt::key_left) || in.key(rt::key_up) || in.key(rt::key_right) || in.key(rt::key_down);
  if ((act && !typing) || arrow || in.key(rt::key_tab) || in.key(rt::key_tab_back) ||
      in.key(rt::key_home))
    shown_ = true;
  if (!shown_) return {};

  world.describe(s);
  const std::uint64_t screen = rt::hash_text_bytes(s.title);
  if (screen != screen_) {
    screen_ = screen;
    arriving_ = true;
  }
  index_ = find(s, focus_);
  // Read before the focus moves, so an Enter or Space that merely brings it onto a new screen does
  // not also activate the button it lands on.
  const bool was_on_a_node = index_ >= 0 && !arriving_;
  // One node that claims the arrows keeps them from moving the focus; Tab still does.
  const bool arrows_taken = std::any_of(s.nodes.begin(), s.nodes.end(),
                                        [](const rt::SemanticNode& n) { return n.arrows; });
  const bool arrows_move = !arrows_taken && arrow;
  const int step =
      in.key(rt::key_tab) || (arrows_move && (in.key(rt::key_right) || in.key(rt::key_down))) ? 1
      : in.key(rt::key_tab_back) || (arrows_move && (in.key(rt::key_left) || in.key(rt::key_up)))
          ? -1
          : 0;
  if (step != 0) {
    move(s, step);
    // A step does not wait for the slide to end, and cancels the settling that would override it.
    arriving_ = false;
  } else if ((arriving_ || index_ < 0) && at_rest(s)) {
    settle(s);
    arriving_ = false;
  }
  // While arriving, focus_ is still the previous screen's and would be stored under the new one's
  // hash.
  if (!arriving_) remember();
  if (index_ < 0) return {};

  const rt::SemanticNode& n = s.nodes[static_cast<std::size_t>(index_)];
  draw(world, n);
  if (!act || !was_on_a_node || step != 0 || !n.activatable) return {};
  return {true, (n.x0 + n.x1) / 2, (n.y0 + n.y1) / 2};
}

void Keyboard::draw(rt::World& world, const rt::SemanticNode& n) const {
  // Kept on the screen, so a ring round a button wider than it shows whole.
  const rt::Rect& v = world.view().view;
  const double x0 = std::max(n.x0, v.x), y0 = std::max(n.y0, v.y);
  const double x1 = std::min(n.x1, v.x + v.w), y1 = std::min(n.y1, v.y + v.h);
  // Three bands on each of two sides need 6 * 3 = 18 px; in less they would overlap.
  if (x1 - x0 < 6 * ring_band || y1 - y0 < 6 * ring_band) return;
  rt::Canvas& c = world.overlay();
  const rt::Colour bands[] = {rt::c_black, rt::c_white, rt::c_black};
  for (int b = 0; b < 3; ++b) {
    const double i = b * ring_band, o = i + ring_band;
    c.rect(x0 + i, y0 + i, x1 - i, y0 + o, bands[b]);  // top
    c.rect(x0 + i, y1 - o, x1 - i, y1 - i, bands[b]);  // bottom
    // The sides run between the top and bottom strips, which already cover the corners.
    c.rect(x0 + i, y0 + o, x0 + o, y1 - o, bands[b]);  // left
    c.rect(x1 - o, y0 + o, x1 - i, y1 - o, bands[b]);  // right
  }
}

}  // namespace app
