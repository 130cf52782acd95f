// What the two mode switch buttons share: an arrow tab flush against a screen
// edge that slides in, takes a tap, sends the screen away, slides out and then
// switches scene with the breadcrumb reset to "Home".
#pragma once
#include <string_view>

#include "runtime/element.h"

namespace wheel {

class toggle_button : public rt::Element {
 public:
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_describe(rt::Semantics& out) const override;
  // Presses on the tab are its own, dimmed or not: neither the wheel nor a
  // list button beneath takes them.
  bool on_claim(double px, double py) const override;
  // Switches as a tap on the tab does, if it rests and can switch; false if not.
  bool switch_now();

  int sprite_index = 0;    // drawn, and also the collision mask
  int v_button_state = 0;  // a slide state
  double v_xoffset = 0;    // slide travel: the sprite's width, toward its edge
  double v_sin_angle = 0;
  double v_sin_angle_speed = 0;
  int v_edge = -1;  // -1 rests against the left edge, +1 the right
  std::string_view v_next_scene;
  // The other scene cannot be shown (its art was not loaded): the tab is
  // drawn dimmed and a tap opens a card that says so.
  bool v_unavailable = false;

 protected:
  // The shared creation, run by each switch's own with what makes it itself.
  void setup(int sprite, int edge, std::string_view next_scene);

 private:
  void say_unavailable();
  void switch_scene();
};

}  // namespace wheel
