// The keyboard's way round a screen. A focus moves over the screen's buttons
// in reading order: Tab and the arrow keys go on, Shift+Tab goes back, Enter
// or Space acts as a tap at the focused button's centre would. A ring drawn
// over the scene shows it from the first such key until the next press of
// the pointer. A screen reader's focus moves it too. When a new screen comes
// to rest the focus goes to where it last was on that screen, or else to the
// screen's first button (a notice, a list's first entry, the wheel).
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/input.h"
#include "runtime/semantics.h"
#include "runtime/world.h"

namespace app {

// The ring: three bands inside the node's rectangle, dark, light, dark, so
// it stands out against any colour beneath it.
inline constexpr double ring_band = 3;  // px of each band

class Keyboard {
 public:
  // Before the frame runs: a press of the pointer that the keyboard did not
  // make hides the ring; a screen reader's focus event takes the focus to
  // that node of the description the host last read.
  void before_frame(const rt::FrameInput& in, bool own_press, const rt::World& world,
                    rt::Semantics& s);

  // Whether the frame's Enter or Space will act on the focused button: the
  // frame then runs without them, so nothing else also takes them (the
  // search's Enter opens its first result only when no result has the focus).
  bool acts_on(const rt::FrameInput& in, const rt::Semantics& s) const {
    return acting(in, s) >= 0;
  }
  // The node of s they act on, -1 for none.
  int acting(const rt::FrameInput& in, const rt::Semantics& s) const;

  // After it: the frame's keys move the focus or act on it, and the ring is
  // drawn over the frame. A tap at `x, y` (scene coordinates) is due when
  // Enter or Space acted on a button that can be activated.
  struct Tap {
    bool due = false;
    double x = 0, y = 0;
  };
  // While `typing` (a text field has the keys), Enter and Space are the
  // field's and do not bring up the ring.
  Tap after_frame(const rt::FrameInput& in, rt::World& world, rt::Semantics& s, bool typing);

  // The focused node of the last description, -1 for none; whether the ring shows.
  int focused() const { return index_; }
  bool shown() const { return shown_; }

 private:
  struct Mark {
    bool set = false;
    rt::Role role = rt::Role::button;
    std::string_view label;
  };
  static int find(const rt::Semantics& s, const Mark& m);
  void take(const rt::Semantics& s, int index);
  void settle(const rt::Semantics& s);  // the focus finds its place on this screen
  void move(const rt::Semantics& s, int step);
  void remember();
  void draw(rt::World& world, const rt::SemanticNode& n) const;

  Mark focus_;      // the node the focus is on, by what it is
  int index_ = -1;  // where that node is in the last description
  bool shown_ = false;
  std::uint64_t screen_ = 0;  // the title's hash: which screen this is
  bool arriving_ = false;     // the screen changed; the focus moves once it rests
  // Where the focus last was on the screens seen most recently.
  struct Place {
    std::uint64_t screen = 0;
    Mark mark;
  };
  std::array<Place, 16> places_{};
  std::size_t next_place_ = 0;
};

}  // namespace app
