// The base of every element kind: position, hidden flag, timers and the
// handlers the world runs in the frame's phases.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace rt {

class Canvas;
class World;
struct Semantics;

using KindId = const void*;

// How an element goes when its screen is sent away (World::send_out).
enum class LeaveSide {
  opposite,  // slides out to the edge opposite to the one it came in from
  right,     // slides out to the right, whichever side it came from
  at_once,   // is gone at once: a screen is built in its place this frame
};

template <class T>
KindId kind_of() {
  static const char tag = 0;
  return &tag;
}

class Element {
 public:
  virtual ~Element() = default;
  Element() = default;
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Handlers. on_create runs inside World::create, with x and y already set.
  virtual void on_create() {}
  virtual void on_update() {}
  virtual void on_late_update() {}
  virtual void on_draw(Canvas&) {}
  virtual void on_timer(int /*index*/) {}
  virtual void on_key(int /*code*/) {}
  virtual void on_app_end() {}
  // Says what the element is on the screen, for screen readers and the
  // keyboard; nothing by default. Not a frame phase: hosts ask between frames.
  virtual void on_describe(Semantics&) const {}
  // The page of the app's own that a tap released at (x, y), scene
  // coordinates, would ask the host to open in the next frame; empty for
  // none. Not a frame phase either: a browser asks inside the user's own
  // input, the only place some let a page open a window.
  virtual std::string_view on_page_at(double /*x*/, double /*y*/) const { return {}; }
  // Whether a press at (x, y), scene coordinates, is this element's. Asked
  // at each press, before the frame's timers, of the live, active elements
  // in creation order: the first that says yes owns the gesture the press
  // starts, and the others leave its release alone. A release whose press
  // nobody owned is offered the same way where it lands.
  virtual bool on_claim(double /*x*/, double /*y*/) const { return false; }
  // Its screen is being sent away: each kind goes its own way, or stays (the
  // default: tabs, the camera, the backdrop).
  virtual void on_leave(LeaveSide) {}

  static constexpr int timer_count = 4;
  // Fires on_timer(index) in phase 2 of the frames-th frame from now; 0 or
  // less turns the timer off. An index outside 0 to timer_count - 1 is a
  // checked error.
  void set_timer(int index, int frames);
  // Frames left, -1 when off; 0 when it ran out while the element was set aside.
  int timer(int index) const;

  // Removes the element at once: no later handler of it runs; its fields stay
  // readable until the frame ends.
  void remove();
  bool live() const { return !dead_; }
  bool active() const { return active_; }

  World& world() const { return *world_; }
  KindId kind() const { return kind_; }
  std::uint64_t serial() const { return serial_; }

  double x = 0, y = 0;
  bool hidden = false;      // a hidden element draws nothing
  bool persistent = false;  // outlives scene changes
  int depth = 0;            // larger depths are drawn first

 private:
  friend class World;
  World* world_ = nullptr;
  KindId kind_ = nullptr;
  std::uint64_t serial_ = 0;
  std::uint64_t joined_phase_ = 0;  // the phase in which it was created or reactivated
  std::array<int, timer_count> timers_{-1, -1, -1, -1};
  std::array<std::uint64_t, timer_count> timer_set_frame_{};
  bool dead_ = false;
  bool active_ = true;
  int set_aside_ = 0;  // the depth of the set-aside that took it, 0 none
};

}  // namespace rt
