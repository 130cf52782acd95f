// A list button: a coloured bar with a label and an arrow that slides in,
// rests, takes a tap and slides out; the tapped one builds the next screen.
#pragma once
#include <string_view>

#include "runtime/colour.h"
#include "runtime/element.h"
#include "runtime/text_cache.h"

namespace tree {

// Leaving because it was tapped: it builds the next screen when it has gone.
inline constexpr int button_chosen = 3;
// A resting button's anchor lies this far left of the screen's middle, so
// its arrow fits beside it.
inline constexpr double button_rest_shift = 48;

class button : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_describe(rt::Semantics& out) const override;
  void on_leave(rt::LeaveSide side) override;

  int sprite_index = 0;    // the drawn bar
  int mask_index = 0;      // the area that takes taps
  int v_button_state = 0;  // a slide state, or button_chosen
  double v_sin_angle = 0;  // slide angle, degrees
  double v_sin_angle_speed = 0;
  double v_button_size = 0;  // draw scale, the press pulse
  double v_button_size_min = 0;
  double v_button_size_max = 0;
  double v_button_size_lerp = 0;
  // Set by the builder right after creation:
  int v_button_side = +1;  // +1: enters from and leaves to the right edge
  int v_button_tree = -1;  // the node a tap opens; -1: none
  std::string_view v_button_text;
  rt::Colour v_button_colour = rt::c_white;

 private:
  void take_tap_if_any();
  void navigate();

  rt::TextCache label_;
  // How the label last fitted the bar, for which text in which font: a
  // label longer than any English one narrows (fit_ below 1) or wraps.
  std::string_view fitted_;
  rt::FontStamp fitted_font_;
  double fit_ = 1, fit_wrap_ = -1;
};

}  // namespace tree
