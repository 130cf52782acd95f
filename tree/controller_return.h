// The back controller of a screen below the root: once the screen has come to
// rest it takes the back key, sends the screen out, then builds the parent's
// screen and drops the last breadcrumb entry. A tap on the breadcrumb, or a
// swipe in from the left edge, goes up the same way: the same slides, and
// the breadcrumb that pressing the back key as many times would leave.
#pragma once
#include <cstdint>

#include "runtime/element.h"

namespace tree {

// A swipe that goes up: a press within this many px of the left edge...
inline constexpr double edge_swipe_start = 20;
// ...that moves right by a quarter of the screen's width while held, no
// more than half as far up or down as it goes right.
inline constexpr double edge_swipe_slope = 0.5;

class controller_return : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  // It goes only with a screen replaced at once; one that slides away keeps
  // it until its own slide or the next screen removes it.
  void on_leave(rt::LeaveSide side) override;

  int v_button_state = 0;  // a slide state: entering is waiting, resting is armed
  double v_sin_angle = 0;  // counts the entry and the exit, 0 to 180
  double v_sin_angle_speed = 0;
  // Set by the builder right after creation:
  int v_button_tree = -1;  // the parent screen

  // Whether it takes the back key, a breadcrumb tap or a swipe now.
  bool armed() const;
  // Asks it to go up this many levels (1: to the parent) in its update of
  // this frame, if it is armed then.
  void go_up(int levels) { v_levels_asked = levels; }

 private:
  void follow_swipe();
  void return_to_parent();

  int v_levels_asked = 0;  // a breadcrumb tap's, for this frame
  int v_levels = 1;        // how many levels the change under way goes up
  // The gesture that may be a swipe from the left edge, in screen px.
  bool v_swipe = false;
  double v_swipe_x = 0, v_swipe_y = 0;
  std::uint64_t v_swipe_frame = 0;  // the last frame it was followed in
  bool v_swiped = false;            // it went far enough this frame
};

}  // namespace tree
