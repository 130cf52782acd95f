#include "runtime/world.h"

#include <algorithm>

#include "runtime/check.h"

namespace rt {

void Element::set_timer(int index, int frames) {
  FT_CHECK(index >= 0 && index < timer_count, "set_timer: no such timer");
  timers_[index] = frames > 0 ? frames : -1;  // a count of 0 or less turns it off
  timer_set_frame_[index] = world_ ? world_->frame() : 0;
}

int Element::timer(int index) const {
  FT_CHECK(index >= 0 && index < timer_count, "timer: no such timer");
  return timers_[index];
}

void Element::remove() { dead_ = true; }

World::World(const Assets& assets, std::uint64_t seed, double display_w, double display_h,
             SettingsStore* settings)
    : assets_(assets),
      random_(seed),
      settings_(settings),
      canvas_(assets, draw_list_),
      surfaces_(draw_list_),
      display_w_(display_w),
      display_h_(display_h) {
  elements_.reserve(64);
  draw_order_.reserve(64);
}

World::~World() = default;

int World::add_scene(std::string name, std::function<void()> startup) {
  FT_CHECK(!busy_, "add_scene during a frame or a scene's start-up");
  Scene s;
  s.name = std::move(name);
  s.startup = std::move(startup);
  scenes_.push_back(std::move(s));
  return static_cast<int>(scenes_.size()) - 1;
}

void World::enter_first() {
  FT_CHECK(!busy_, "enter_first during a frame or a scene's start-up");
  FT_CHECK(!scenes_.empty(), "enter_first without scenes");
  busy_ = true;
  enter_scene(0);
  busy_ = false;
}

void World::goto_scene(std::string_view name) {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) pending_scene_ = static_cast<int>(i);
}

void World::goto_next_scene() {
  if (scene_ + 1 < static_cast<int>(scenes_.size())) pending_scene_ = scene_ + 1;
}

// Leaving a scene drops its elements without running any handler; the new
// scene starts with its own view, top edge 0. A change asked for by a
// start-up is carried out as soon as that start-up returns.
void World::enter_scene(int index) {
  while (index >= 0) {
    for (auto& e : elements_)
      if (!e->persistent) e->dead_ = true;
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->dead_; });
    scene_ = index;
    pending_scene_ = -1;
    view_ = scenes_[index].view0;
    view_.view.y = 0;
    if (scenes_[index].startup) scenes_[index].startup();
    index = pending_scene_;
    if (end_requested_) break;
  }
}

void World::adopt(std::unique_ptr<Element> e, KindId kind, double x, double y) {
  e->world_ = this;
  e->kind_ = kind;
  e->serial_ = next_serial_++;
  e->joined_phase_ = phase_serial_;
  e->x = x;
  e->y = y;
  elements_.push_back(std::move(e));
}

template <class F>
void World::phase(F&& f) {
  ++phase_serial_;
  const std::size_t n = elements_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Element* e = elements_[i].get();
    if (e->dead_ || !e->active_ || e->joined_phase_ == phase_serial_) continue;
    f(*e);
    if (ended_) return;
  }
}

bool World::key_pressed(int code) const { return input_.key(code); }

void World::step(const FrameInput& input) {
  FT_CHECK(!busy_, "step during a frame or a scene's start-up");
  if (ended_) return;
  busy_ = true;
  page_.clear();
  ++frame_;
  // Render-target work the platform has done is dropped; work asked for
  // between frames stays for the platform to do with this frame.
  auto& ops = draw_list_.surface_ops;
  ops.erase(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(surface_ops_done_));
  draw_list_.cmds.clear();
  draw_list_.quads.clear();
  draw_list_.finer.clear();
  draw_list_.finer_cmds.clear();
  draw_list_.finer_quads.clear();
  draw_list_.frame = frame_;

  // Phase 1: one pointer sample for the whole frame.
  input_ = input;
  pointer_.pressed = input.pressed;
  pointer_.released = input.released;
  pointer_.held = input.held;
  pointer_.cancelled = input.cancelled;
  pointer_.x = input.x + view_.view.x;
  pointer_.y = input.y + view_.view.y;
  // A press is given its owner; a release whose press nobody owned is given
  // one where it lands, so that a tab's or the bar's taps stay theirs
  // wherever the press was.
  if (pointer_.pressed) pointer_owner_ = 0;
  if (pointer_.pressed || (pointer_.released && pointer_owner_ == 0))
    for (const auto& e : elements_)
      if (!e->dead_ && e->active_ && e->on_claim(pointer_.x, pointer_.y)) {
        pointer_owner_ = e->serial_;
        break;
      }

  // Phase 2: timers, then key handlers. Every timer counts down first, then
  // those that ran out fire in creation order: an element that a handler sets
  // aside has still counted this frame, and a timer of its that ran out fires
  // once it is back.
  phase([&](Element& e) {
    for (int t = 0; t < Element::timer_count; ++t)
      if (e.timers_[t] > 0 && e.timer_set_frame_[t] != frame_) --e.timers_[t];
  });
  phase([&](Element& e) {
    for (int t = 0; t < Element::timer_count; ++t) {
      if (e.timers_[t] != 0) continue;
      e.timers_[t] = -1;
      e.on_timer(t);
      if (e.dead_ || !e.active_) return;
    }
  });
  // Back and Escape first, as they always went; then the rest by code.
  auto keys = [&](int code) {
    if (key_pressed(code)) phase([&](Element& e) { e.on_key(code); });
  };
  keys(key_back);
  keys(key_escape);
  if (input.keys.any())
    for (int code = 0; code < key_count; ++code)
      if (code != key_back && code != key_escape) keys(code);

  // Phases 3 and 4.
  phase([](Element& e) { e.on_update(); });
  phase([](Element& e) { e.on_late_update(); });

  // Phase 5: the draw, larger depths first, creation order among equals.
  draw_list_.view_x = view_.view.x;
  draw_list_.view_y = view_.view.y;
  draw_list_.view_w = view_.view.w;
  draw_list_.view_h = view_.view.h;
  draw_order_.clear();
  ++phase_serial_;
  for (auto& owned : elements_) {
    Element* e = owned.get();
    if (e->dead_ || !e->active_ || e->joined_phase_ == phase_serial_) continue;
    std::size_t i = draw_order_.size();
    draw_order_.push_back(e);
    while (i > 0 && draw_order_[i - 1]->depth < e->depth) {
      draw_order_[i] = draw_order_[i - 1];
      --i;
    }
    draw_order_[i] = e;
  }
  for (Element* e : draw_order_)
    if (!e->dead_ && e->active_ && !e->hidden) e->on_draw(canvas_);

  end_frame();
  surface_ops_done_ = draw_list_.surface_ops.size();
  busy_ = false;
}

void World::end_frame() {
  bool any_dead = false;
  for (auto& e : elements_) any_dead |= e->dead_;
  if (any_dead)
    std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return e->dead_; });
  if (end_requested_) {
    run_app_end();
    return;
  }
  if (pending_scene_ >= 0) enter_scene(pending_scene_);
  if (end_requested_) run_app_end();
}

Canvas& World::overlay() {
  FT_CHECK(!busy_, "overlay drawing during a frame");
  return canvas_;
}

void World::end_now() {
  FT_CHECK(!busy_, "end_now during a frame: ask with end_app");
  if (ended_) return;
  run_app_end();
}

// Every live element's app-end handler runs, set-aside ones included: they
// still own what they hold.
void World::run_app_end() {
  const std::size_t n = elements_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!elements_[i]->dead_) elements_[i]->on_app_end();
  ended_ = true;
}

void World::describe(Semantics& out) const {
  out.begin();
  for (const auto& e : elements_)
    if (!e->dead_ && e->active_) e->on_describe(out);
  out.finish();
}

std::string_view World::page_at(double x, double y) const {
  for (const auto& e : elements_) {
    if (e->dead_ || !e->active_) continue;
    if (const std::string_view page = e->on_page_at(x, y); !page.empty()) return page;
  }
  return {};
}

void World::send_out(LeaveSide side) {
  const std::size_t n = elements_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Element* e = elements_[i].get();
    if (!e->dead_ && e->active_) e->on_leave(side);
  }
}

std::size_t World::element_count() const {
  std::size_t n = 0;
  for (auto& e : elements_) n += !e->dead_;
  return n;
}

void World::deactivate_all_but(const Element* caller, std::span<const Element* const> kept) {
  ++set_aside_depth_;
  for (auto& e : elements_)
    if (e.get() != caller && std::find(kept.begin(), kept.end(), e.get()) == kept.end() &&
        !e->dead_ && e->active_) {
      e->active_ = false;
      e->set_aside_ = set_aside_depth_;
    }
}

// Only the latest set-aside comes back: one made before it (the search
// screen's, under a notice) stays until its own caller brings it back.
void World::reactivate_all() {
  if (set_aside_depth_ == 0) return;
  for (auto& e : elements_)
    if (e->set_aside_ == set_aside_depth_) {
      e->set_aside_ = 0;
      e->active_ = true;
      e->joined_phase_ = phase_serial_;
    }
  --set_aside_depth_;
}

}  // namespace rt
