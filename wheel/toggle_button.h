// What the two mode switch buttons share: an arrow tab flush against a screen
// edge that slides in, takes a tap, sends the screen away, slides out and then
// switches scene with the breadcrumb reset to "Home".
#pragma once
#include <string_view>

#include "runtime/element.h"

namespace wheel {

class toggle_button : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;

  int sprite_index = 0;    // drawn, and also the collision mask
  int v_button_state = 0;  // 0 entering, 1 idle, 2 leaving
  double v_xoffset = 0;    // slide travel: the sprite's width, toward its edge
  double v_sin_angle = 0;
  double v_sin_angle_speed = 0;

 protected:
  struct Traits {
    int sprite;
    int edge;            // -1 rests against the left edge, +1 the right
    bool respects_drag;  // a release that ends a drag is no tap
    std::string_view next_scene;
  };
  explicit toggle_button(Traits traits) : traits_(traits) {}
  // What a tap sends away besides the tree's elements.
  virtual void send_own_scene_out() {}

 private:
  bool tapped();
  void send_screen_out();
  void switch_scene();

  Traits traits_;
};

}  // namespace wheel
