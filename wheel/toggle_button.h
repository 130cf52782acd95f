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
  // Switches as a tap on the tab does, if it rests and can switch; false if not.
  bool switch_now();

  int sprite_index = 0;    // drawn, and also the collision mask
  int v_button_state = 0;  // a slide state
  double v_xoffset = 0;    // slide travel: the sprite's width, toward its edge
  double v_sin_angle = 0;
  double v_sin_angle_speed = 0;
  int v_edge = -1;               // -1 rests against the left edge, +1 the right
  bool v_respects_drag = false;  // a release that ends a drag is no tap
  std::string_view v_next_scene;
  // The other scene cannot be shown (its art was not loaded): the tab is
  // drawn dimmed and a tap opens a card that says so.
  bool v_unavailable = false;

 protected:
  // The shared creation, run by each switch's own with what makes it itself.
  void setup(int sprite, int edge, bool respects_drag, std::string_view next_scene);
  // What a tap sends away besides the tree's elements.
  virtual void send_own_scene_out() {}

 private:
  bool tapped();
  void say_unavailable();
  void claim_taps();
  void switch_scene();
};

}  // namespace wheel
